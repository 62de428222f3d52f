// The HTML reports' statements held against the demo schema: each one built with the arguments its caller passes,
// run on the demo database and rolled back.
#include "EsquemaDemo.h"
#include "FormTest.h"
#include "PlanesGrandes.h"

#include "htmlreports/InformesHTMLSentencias.h"

using EsquemaSentenciasInformes = BaseDemoTest;

TEST_F(EsquemaSentenciasInformes, InformesHTMLSentencias) {
    using namespace informe;
    ArgumentosCptesVtas v;
    v.Fecha_Desde = QStringLiteral("01/03/2026");
    v.Fecha_Hasta = QStringLiteral("31/03/2026");
    v.Cuenta_Desde = QStringLiteral("112001");
    v.Cuenta_Hasta = QStringLiteral("112999");
    v.NombreLike = QStringLiteral("Per*");
    v.Tc_Origen = QStringLiteral("FC");
    v.Suc_Origen = QStringLiteral("1");
    v.Numero_Origen = QStringLiteral("15");
    v.Letra_Origen = QStringLiteral("A");
    v.Usuario = QStringLiteral("ADMIN");
    v.Vendedor = QStringLiteral("7");
    ArgumentosTarq t;
    t.Fecha_Desde = v.Fecha_Desde;
    t.Fecha_Hasta = v.Fecha_Hasta;
    t.Cuenta_Desde = v.Cuenta_Desde;
    t.NombreLike = QStringLiteral("Perez");
    t.Tc_Origen = QStringLiteral("FC");
    t.Suc_Origen = QStringLiteral("0001");
    t.Numero_Origen = QStringLiteral("00000015");
    t.Letra_Origen = QStringLiteral("A");
    t.Estados = {QStringLiteral("0"), QStringLiteral("2")};
    EsperaQueCorranEnDemo({
        {"ventas sin filtro", SentenciaCptesVtas(FiltroCptesVtas({}), false)},
        {"ventas con cada filtro", SentenciaCptesVtas(FiltroCptesVtas(v), false)},
        {"ventas con detalle", SentenciaCptesVtas(FiltroCptesVtas(v), true)},
        {"NCPE sin filtro", SentenciaTarq(FiltroTarq({}))},
        {"NCPE con cada filtro", SentenciaTarq(FiltroTarq(t))},
    });
}

// On a company of thousands of vouchers, the sales report joins each voucher to its article lines through an index,
// and a period's report reads only that period's vouchers.
TEST_F(EsquemaSentenciasInformes, ReportsOfALargeCompanyAreServedByIndexes) {
    using namespace informe;
    GeneraEmpresaGrande();
    ArgumentosCptesVtas mes;
    mes.Fecha_Desde = QStringLiteral("01/03/2026");
    mes.Fecha_Hasta = QStringLiteral("31/03/2026");
    ArgumentosTarq pendientesDelMes;
    pendientesDelMes.Fecha_Desde = mes.Fecha_Desde;
    pendientesDelMes.Fecha_Hasta = mes.Fecha_Hasta;
    EsperaPlanesConIndices({
        {"ventas con artículos", SentenciaCptesVtas(FiltroCptesVtas({}), true, 10001)},
        {"ventas de un mes con artículos", SentenciaCptesVtas(FiltroCptesVtas(mes), true, 10001), true},
        {"ventas de un mes", SentenciaCptesVtas(FiltroCptesVtas(mes), false, 10001), true},
        {"ventas", SentenciaCptesVtas(FiltroCptesVtas({}), false, 10001)},
        {"NCPE sin conciliar", SentenciaTarq(FiltroTarq({}), 10001)},
        {"NCPE sin conciliar de un mes", SentenciaTarq(FiltroTarq(pendientesDelMes), 10001), true},
    });
}
