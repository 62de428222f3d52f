// The cash statements held against the demo schema: each one built with the arguments its form passes, run on the
// demo database and rolled back. A lookup condition goes in the statement the lookup builds around it.
#include "CajaTest.h"
#include "EsquemaDemo.h"

#include "cash/FrmMantProvEventSentencias.h"
#include "cash/FrmSalidaCajaSentencias.h"
#include "cash/SentenciasMovimientoCaja.h"

using EsquemaSentenciasCaja = BaseDemoTest;

TEST_F(EsquemaSentenciasCaja, FrmMantProvEventSentencias) {
    EsperaQueCorranEnDemo({
        {"grilla", SentenciaGrillaProvEvent()},
        {"consulta", SentenciaConsultaProvEvent()},
        {"modifica", SentenciaModificarProvEvent("Transportes Sur", "1", "30-70000000-7", 1)},
        {"borra", SentenciaBorrarProvEvent(1)},
    });
}

TEST_F(EsquemaSentenciasCaja, FrmSalidaCajaSentencias) {
    EsperaQueCorranEnDemo({
        {"unidad de un código", SentenciaUNegocioCodigo("1")},
        {"unidad del usuario", SentenciaUNegocioUsuario("ADMIN")},
        {"unidades", SentenciaUNegocios()},
        {"unidades A", SentenciaUNegociosA()},
        {"unidarios", SentenciaUnidarios()},
        {"unidario con centro de costo", SentenciaUnidarioConCentroCosto(7, "V  7")},
        {"cuentas de caja", QStringLiteral("SELECT CODIGO FROM MA_CUENTAS WHERE ") + CondicionCuentasCaja()},
        {"medios de pago", QStringLiteral("SELECT CODIGO FROM MA_CUENTAS WHERE ") + CondicionMediosDePago()},
    });
}

TEST_F(EsquemaSentenciasCaja, SentenciasMovimientoCaja) {
    ValoresAsiento v;
    v.Periodo = 2026;
    v.Mes = 12;
    v.TipoReg = QStringLiteral("CAJ");
    v.NumeroAsiento = 9001;  // a number the demo journal has not given
    v.FechaHora = QStringLiteral("14/12/2026 10:30:00");
    v.Caja = QStringLiteral("1");
    v.Usuario = QStringLiteral("OPERADOR");
    MovimientoCaja gasto = CajaTest::gasto();
    gasto.Numero = QStringLiteral("00009001");
    MovimientoCaja conIVA = gasto;
    QStringList iva(23, QStringLiteral("0.00"));
    iva[0] = QStringLiteral("Estación del Sur SA");
    iva[1] = QStringLiteral("   1");
    iva[2] = QStringLiteral("30-70000000-7");
    iva[3] = QStringLiteral("21");
    iva[4] = QStringLiteral("26,12");
    iva[18] = QStringLiteral("FCC");
    iva[19] = QStringLiteral("12");
    iva[20] = QStringLiteral("345");
    iva[21] = QStringLiteral("A");
    conIVA.DatosIVA = iva;
    EsperaQueCorranEnDemo({
        {"línea de pago", SentenciaLineaAsiento(gasto, v, 1)},
        {"línea de pago con libro de IVA", SentenciaLineaAsiento(conIVA, v, 1)},
        {"línea contraria", SentenciaLineaAsiento(gasto, v, 2)},
        {"línea de centro de costo", SentenciaLineaCentroCosto(gasto, v)},
        {"lote", LoteMovimientoCaja(ListaMovimientoCaja(conIVA, v, QString()))},
    });
}
