#pragma once
// Fixture of the cash tests: the demo database (cash vouchers CJA numbered from talonario 1, letter X, branch
// 0001, posted in subdiary CAJ) and the worked expense: 150,50 paid from 111 against 521 for vehicle 7.
#include "../numbering/NumeracionTest.h"

#include "cash/GrabarMovimientoCaja.h"

class CajaTest : public NumeracionTest {
public:
    static MovimientoCaja gasto() {
        MovimientoCaja m;
        m.TC = QStringLiteral("CJA");
        m.Sucursal = QStringLiteral("0001");
        m.Numero = QStringLiteral("00000001");
        m.Letra = QStringLiteral("X");
        m.Fecha = QStringLiteral("14/12/2026");
        m.Importe = QStringLiteral("150,50");
        m.Cuenta = QStringLiteral("111");
        m.CuentaContra = QStringLiteral("521");
        m.Observaciones = QStringLiteral("Gasto de combustible");
        m.TipoMovimiento = QStringLiteral("Egresos");
        m.Unidario = QStringLiteral("AB123CD - Scania R450") + QString(500, QLatin1Char(' ')) + QStringLiteral("@7");
        m.UNegocio = QStringLiteral("   1 Casa central");
        return m;
    }

protected:

    static int lineas(const QString& tabla = QStringLiteral("MV_ASIENTOS")) {
        return cuenta(QStringLiteral("SELECT COUNT(*) FROM ") + tabla);
    }
    static int auditorias() { return cuenta("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE TIPO_ACCION = 'A'"); }
    static int posicionTalonario() { return cuenta("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = ' CJA'"); }

    // Another workstation has saved voucher `numero` whole: its control row and its talonario position.
    static void otroPuestoGuardo(int numero) {
        ejecuta(QStringLiteral("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES (' CJA', '0001', '%1', 'X')")
                    .arg(numero, 8, 10, QLatin1Char('0')));
        ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = %1 WHERE CODIGO = ' CJA'").arg(numero + 1));
    }
};
