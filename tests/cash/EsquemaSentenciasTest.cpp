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
    ValoresAsiento v = CajaTest::valores();
    v.Mes = 12;
    v.NumeroAsiento = 9001;  // a number the demo journal has not given
    MovimientoCaja gasto = CajaTest::gasto();
    gasto.Numero = QStringLiteral("00009001");
    MovimientoCaja conIVA = gasto;
    conIVA.DatosIVA = CajaTest::libroIVA(QStringLiteral("FCC"));
    EsperaQueCorranEnDemo({
        {"línea de pago", SentenciaLineaAsiento(gasto, v, 1)},
        {"línea de pago con libro de IVA", SentenciaLineaAsiento(conIVA, v, 1)},
        {"línea contraria", SentenciaLineaAsiento(gasto, v, 2)},
        {"línea de centro de costo", SentenciaLineaCentroCosto(gasto, v)},
        {"lote", LoteMovimientoCaja(ListaMovimientoCaja(conIVA, v, QString()))},
    });
}
