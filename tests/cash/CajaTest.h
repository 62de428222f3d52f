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

    // The values a save of the worked expense reads once.
    static ValoresAsiento valores() {
        ValoresAsiento v;
        v.Periodo = 2026;
        v.TipoReg = QStringLiteral("CAJ");
        v.NumeroAsiento = 1;
        v.FechaHora = QStringLiteral("14/12/2026 10:30:00");
        v.Caja = QStringLiteral("1");
        v.Usuario = QStringLiteral("OPERADOR");
        return v;
    }

    // The 23 boxes of a confirmed VAT-book form for voucher type `tc`.
    static QStringList libroIVA(const QString& tc) {
        QStringList f(23, QStringLiteral("0.00"));
        f[0] = QStringLiteral(" Estación del Sur SA ");
        f[1] = QStringLiteral("   1");
        f[2] = QStringLiteral("30-70000000-7");
        f[3] = QStringLiteral("21");
        f[4] = QStringLiteral("26,12");
        f[11] = QStringLiteral("1,00");
        f[12] = QStringLiteral("124,38");
        f[13] = QStringLiteral("2,00");
        f[14] = QStringLiteral("3,00");
        f[15] = QStringLiteral("4,00");
        f[17] = QStringLiteral("160,50");
        f[18] = tc;
        f[19] = QStringLiteral("12");
        f[20] = QStringLiteral("345");
        f[21] = QStringLiteral("A");
        return f;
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
