// The HTML reports' filters, exact to the blank, and the arguments they refuse; the schema the statements name is
// held by EsquemaSentenciasTest.
#include "CaseName.h"
#include "htmlreports/InformeHTML.h"
#include "htmlreports/InformesHTMLSentencias.h"
#include "platform/vb/Error.h"

#include <gtest/gtest.h>
#include <functional>

using namespace informe;

namespace {

// Types are held right-aligned in four characters, so the blanks inside the quotes are part of the
// value. The filter puts this condition where a type condition would stand, after the name and
// before the branch, when no type is given or the type is exactly PG, OPG or PGFP.
const char* const kSinPagos = "  V_MV_CPTE.tc<>'  PG' AND V_MV_CPTE.tc<>' OPG' AND V_MV_CPTE.tc<>'PGFP'";

struct CasoVentas {
    const char* caso;
    ArgumentosCptesVtas a;
    std::string esperado;
};

// Each pair names a field by pointer to member, so a case sets just the fields it is about; the
// others keep their defaults and must add no condition. If a field is listed twice, the later
// value wins.
ArgumentosCptesVtas ventas(std::initializer_list<std::pair<QString ArgumentosCptesVtas::*, QString>> valores) {
    ArgumentosCptesVtas a;
    for (const auto& [campo, valor] : valores) a.*campo = valor;
    return a;
}

using V = ArgumentosCptesVtas;
// The conditions carry their own leading blanks, one or two, on top of those here: W before "
// FECHA" gives two blanks, Y before "  CUENTA" gives three. These constants must stay above the
// tables, because initialisation runs from top to bottom and the expected texts are built from
// them.
const std::string W = " WHERE ";
const std::string Y = " AND ";

// The conditions come out in one fixed order, whatever the order of the pairs. A name or user with
// * or % is compared with like, anything else with =. Numbers are padded to their stored width:
// branch 2 becomes '0002', number 15 becomes '00000015', and seller " 7 " is trimmed and
// right-aligned to '   7'. The check against the payment types comes before upper-casing, so "pg"
// passes it and ends as '  PG'.
const CasoVentas casosVentas[] = {
    {"nothing given lists every type but the payments", {}, W + kSinPagos},
    {"first date, read as a date", ventas({{&V::Fecha_Desde, "1/3/2026"}}), W + " FECHA>='20260301'" + Y + kSinPagos},
    {"last date with a time",
     ventas({{&V::Fecha_Hasta, "31/03/2026 18:30"}}),
     W + "  FECHA<='20260331 18:30:00'" + Y + kSinPagos},
    {"account range",
     ventas({{&V::Cuenta_Desde, "112001"}, {&V::Cuenta_Hasta, "112999"}}),
     W + "  CUENTA>='112001'" + Y + "  CUENTA<='112999'" + Y + kSinPagos},
    {"name pattern: * becomes %", ventas({{&V::NombreLike, "Per*"}}), W + "  nombre like 'Per%'" + Y + kSinPagos},
    {"name pattern with % kept", ventas({{&V::NombreLike, "%ez"}}), W + "  nombre like '%ez'" + Y + kSinPagos},
    {"name without a wildcard: equality, apostrophe doubled",
     ventas({{&V::NombreLike, "O'Brien <script>"}}),
     W + "  nombre = 'O''Brien <script>'" + Y + kSinPagos},
    {"voucher type in its stored form", ventas({{&V::Tc_Origen, "FC"}}), W + "  V_MV_CPTE.tc='  FC'"},
    {"PG is no type", ventas({{&V::Tc_Origen, "PG"}}), W + kSinPagos},
    {"OPG is no type", ventas({{&V::Tc_Origen, "OPG"}}), W + kSinPagos},
    {"PGFP is no type", ventas({{&V::Tc_Origen, "PGFP"}}), W + kSinPagos},
    {"the payment types are compared exactly", ventas({{&V::Tc_Origen, "pg"}}), W + "  V_MV_CPTE.tc='  PG'"},
    {"branch and number zero-padded",
     ventas({{&V::Suc_Origen, "2"}, {&V::Numero_Origen, "15"}}),
     W + kSinPagos + Y + "  substring(V_MV_CPTE.IDCOMPROBANTE,1,4)='0002'" + Y +
         " substring(V_MV_CPTE.IDCOMPROBANTE,5,8)='00000015'"},
    {"letter", ventas({{&V::Letra_Origen, "A"}}), W + kSinPagos + Y + "  substring(V_MV_CPTE.IDCOMPROBANTE,13,1)='A'"},
    {"user pattern", ventas({{&V::Usuario, "ad*"}}), W + kSinPagos + Y + "  USUARIO like 'ad%'"},
    {"user", ventas({{&V::Usuario, "ADMIN"}}), W + kSinPagos + Y + "  USUARIO = 'ADMIN'"},
    {"seller four wide", ventas({{&V::Vendedor, " 7 "}}), W + kSinPagos + Y + "  idvendedor = '   7'"},
    {"every condition in order",
     ventas({{&V::Fecha_Desde, "01/03/2026"},
             {&V::Fecha_Hasta, "31/03/2026"},
             {&V::Cuenta_Desde, "1"},
             {&V::Cuenta_Hasta, "2"},
             {&V::NombreLike, "P*"},
             {&V::Tc_Origen, "NC"},
             {&V::Suc_Origen, "1"},
             {&V::Numero_Origen, "3"},
             {&V::Letra_Origen, "A"},
             {&V::Usuario, "ADMIN"},
             {&V::Vendedor, "7"}}),
     W + " FECHA>='20260301'" + Y + "  FECHA<='20260331'" + Y + "  CUENTA>='1'" + Y + "  CUENTA<='2'" + Y +
         "  nombre like 'P%'" + Y + "  V_MV_CPTE.tc='  NC'" + Y + "  substring(V_MV_CPTE.IDCOMPROBANTE,1,4)='0001'" +
         Y + " substring(V_MV_CPTE.IDCOMPROBANTE,5,8)='00000003'" + Y +
         "  substring(V_MV_CPTE.IDCOMPROBANTE,13,1)='A'" + Y + "  USUARIO = 'ADMIN'" + Y + "  idvendedor = '   7'"},
};

class FiltroVentas : public ::testing::TestWithParam<CasoVentas> {};

TEST_P(FiltroVentas, GivesItsWhereText) {
    // The comparison is of the whole text, so one blank more or less in a condition fails the
    // case.
    EXPECT_EQ(FiltroCptesVtas(GetParam().a).toStdString(), GetParam().esperado);
}

// gtest takes only letters, digits and underscores in a test name and wants each name unique, so
// the free-text caption goes through caseName together with its index.
INSTANTIATE_TEST_SUITE_P(InformesHTML, FiltroVentas, ::testing::ValuesIn(casosVentas),
                         [](const auto& info) { return caseName(info.index, info.param.caso); });

struct CasoTarq {
    const char* caso;
    ArgumentosTarq a;
    std::string esperado;
};

// The states are a list, not a QString, so the pairs cannot reach them and they come as a separate
// argument; an empty list adds no condition.
ArgumentosTarq tarq(std::initializer_list<std::pair<QString ArgumentosTarq::*, QString>> valores,
                    const QStringList& estados = {}) {
    ArgumentosTarq a;
    for (const auto& [campo, valor] : valores) a.*campo = valor;
    a.Estados = estados;
    return a;
}

using T = ArgumentosTarq;
// These fixed conditions are present in every case, so each further one is simply appended with "
// AND ".
const std::string B = " where mv_asientos.tc='NCPE' AND mv_asientos.SECUENCIA=1 and (conciliado = 0)";

// A first account alone gets fifteen nines as its upper end, while a last account alone is
// ignored. The range may match either of two columns, and the outer parentheses keep that OR from
// undoing the conditions before it; the states are grouped in the same way. Unlike the sales
// filter, branch and number are not padded here: "1" stays '1'.
const CasoTarq casosTarq[] = {
    {"nothing given: the fixed start", {}, B},
    {"dates",
     tarq({{&T::Fecha_Desde, "01/03/2026"}, {&T::Fecha_Hasta, "31/03/2026"}}),
     B + " AND mv_asientos.FECHA>='20260301' AND mv_asientos.FECHA<='20260331'"},
    {"account range up to fifteen nines",
     tarq({{&T::Cuenta_Desde, "6"}}),
     B + " AND ((mv_asientos.cabCUENTA>='6' AND mv_asientos.cabCUENTA<='999999999999999') OR (mv_asientos.CUENTA>='6' "
         "AND mv_asientos.CUENTA<='999999999999999'))"},
    {"account range given whole",
     tarq({{&T::Cuenta_Desde, "1"}, {&T::Cuenta_Hasta, "2"}}),
     B + " AND ((mv_asientos.cabCUENTA>='1' AND mv_asientos.cabCUENTA<='2') OR (mv_asientos.CUENTA>='1' AND "
         "mv_asientos.CUENTA<='2'))"},
    {"last account alone adds nothing", tarq({{&T::Cuenta_Hasta, "2"}}), B},
    {"name pattern", tarq({{&T::NombreLike, "*Hijos"}}), B + " AND mv_asientos.cabnombre like '%Hijos'"},
    {"two-word name", tarq({{&T::NombreLike, "Perez Hijos"}}), B + " AND mv_asientos.cabnombre = 'Perez Hijos'"},
    {"origin voucher: type stored, branch, number and letter as given",
     tarq({{&T::Tc_Origen, "FC"}, {&T::Suc_Origen, "1"}, {&T::Numero_Origen, "15"}, {&T::Letra_Origen, "A"}}),
     B + " AND  mv_asientos.tc_origen='  FC' AND  substring(mv_asientos.cpte_origen,1,4)='1' AND  "
         "substring(mv_asientos.cpte_origen,5,8)='15' AND  substring(mv_asientos.cpte_origen,13,1)='A'"},
    {"states as numbers", tarq({}, {"0", "2"}), B + " AND ( mv_asientos.estado=0 OR  mv_asientos.estado=2)"},
    {"a state with blanks around it", tarq({}, {" 3 "}), B + " AND ( mv_asientos.estado=3)"},
};

// The suffix is needed: a class named FiltroTarq in this namespace would hide the function that
// the test calls.
class FiltroTarqTest : public ::testing::TestWithParam<CasoTarq> {};

TEST_P(FiltroTarqTest, GivesItsWhereText) { EXPECT_EQ(FiltroTarq(GetParam().a).toStdString(), GetParam().esperado); }

INSTANTIATE_TEST_SUITE_P(InformesHTML, FiltroTarqTest, ::testing::ValuesIn(casosTarq),
                         [](const auto& info) { return caseName(info.index, info.param.caso); });

// Arguments that cannot be read stop the filter with error 13 and a message that names them.
TEST(InformesHTMLFiltros, RefuseUnreadableDatesAndStates) {
    // Each call is wrapped in a lambda so that it throws inside the try below, not while the table
    // is being built. A single blank counts as a given date and is refused, and so is an empty
    // state within a list, although an empty list is accepted.
    const struct {
        std::function<QString()> filtro;
        const char* mensaje;
    } casos[] = {
        {[] { return FiltroCptesVtas(ventas({{&V::Fecha_Desde, "31/02/2026"}})); }, "La fecha desde «31/02/2026»"},
        {[] { return FiltroCptesVtas(ventas({{&V::Fecha_Hasta, "2026-03-01"}})); }, "La fecha hasta «2026-03-01»"},
        {[] { return FiltroTarq(tarq({{&T::Fecha_Desde, "1/3/26' OR 1=1 --"}})); }, "no es una fecha válida"},
        {[] { return FiltroTarq(tarq({{&T::Fecha_Hasta, " "}})); }, "La fecha hasta « »"},
        {[] { return FiltroTarq(tarq({}, {"1", "2 OR 1=1"})); }, "El estado «2 OR 1=1» no es un número entero"},
        {[] { return FiltroTarq(tarq({}, {"1.5"})); }, "El estado «1.5»"},
        {[] { return FiltroTarq(tarq({}, {""})); }, "El estado «»"},
    };
    for (const auto& c : casos) {
        try {
            const QString w = c.filtro();
            // Reached only if the filter did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted: " << w.toStdString();
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number, 13);
            // Only a fragment is looked for, in most cases the argument as typed between « and ».
            EXPECT_TRUE(e.description.contains(QString::fromUtf8(c.mensaje))) << e.description.toStdString();
        }
    }
}

TEST(InformesHTMLSentencias, CaptionsMatchTheRowsCells) {
    EXPECT_EQ(ColumnasCptesVtas(false).size(), 10);
    EXPECT_EQ(ColumnasCptesVtas(true).size(), 17);
    // The detail columns are added after the ten common ones, which keep their places.
    EXPECT_EQ(ColumnasCptesVtas(true).mid(0, 10), ColumnasCptesVtas(false));
    EXPECT_EQ(ColumnasTarq().size(), 11);
}

// Latin-1 bytes, a numeric reference for anything beyond, CR LF after every line.
TEST(InformesHTMLEscritura, LineIsLatin1WithReferencesAndCrLf) {
    // ñ is F1 in Latin-1 and stays one byte; € is U+20AC, hence 8364. The last character lies
    // beyond 16 bits and takes two QChars, which must be joined into the single reference 128666,
    // not written as two.
    EXPECT_EQ(LineaLatin1(QString::fromUtf8("Añil €5 \xF0\x9F\x9A\x9A")),
              QByteArray("A\xF1il &#8364;5 &#128666;\r\n"));
    // A null string still yields its line end.
    EXPECT_EQ(LineaLatin1(QString()), QByteArray("\r\n"));
}

TEST(InformesHTMLEscritura, DataAndTokensAreEscaped) {
    EXPECT_EQ(EscapaHTML("<b>Perez</b> & \"Hijos\"").toStdString(),
              "&lt;b&gt;Perez&lt;/b&gt; &amp; &quot;Hijos&quot;");
    // The token stands inside a quoted attribute, so its own quote must be escaped or it would end
    // the HREF early. Blanks are kept as they are.
    EXPECT_EQ(Enlace("_TCorigen_  FC_CpteOrigen_x\">y").toStdString(),
              "<A HREF=\"_TCorigen_  FC_CpteOrigen_x&quot;&gt;y\">");
}

}  // namespace
