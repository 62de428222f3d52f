// The main window's statement texts: a plate with an apostrophe, the vehicle combo and condition, the lookup limit
// taken out, the period and vehicle of the fixed views, and the expiry colours. The schema they name is held by
// EsquemaSentenciasTest.
#include "FormTest.h"
#include "fleet/FrmPrincipalUnidariosSentencias.h"

using namespace flota;

namespace {

const QDate k1Ene = QDate(2024, 1, 1);
const QDate k31Dic = QDate(2024, 12, 31);

}  // namespace

TEST(SentenciasPrincipal, NumberingAndTheVehicleCombo) {
    EXPECT_EQ(SentenciaNumeraUnidario(3, "O'HIG"), "update MA_UNIDARIOS set id =3 where PATENTE = 'O''HIG'");
    EXPECT_EQ(ItemComboUnidario("AB123CD", "Scania R450"), "AB123CD - Scania R450");
    EXPECT_EQ(ItemComboUnidario("AB123CD", ""), "AB123CD - ");

    // The plate of an entry: before the first "-", trimmed; a right-justified plate too; no "-", no plate.
    EXPECT_EQ(PatenteDelCombo("AB123CD - Scania R450"), QString("AB123CD"));
    EXPECT_EQ(PatenteDelCombo("   AAA111 - Iveco - Stralis"), QString("AAA111"));
    EXPECT_EQ(PatenteDelCombo("AAA111"), std::nullopt);
}

TEST(SentenciasPrincipal, VehicleConditionComparesTrimmedPlates) {
    // Appended to the statement the grid keeps with its blank; AND when a WHERE stands anywhere in it.
    EXPECT_EQ(AgregaCondicionUnidario("SELECT * FROM VT_UNIDARIOS ", "PATENTE", "AB123CD "),
              "SELECT * FROM VT_UNIDARIOS WHERE LTRIM(RTRIM(PATENTE)) = 'AB123CD'");
    EXPECT_EQ(AgregaCondicionUnidario("SELECT * FROM X where a = 1 ", "PATENTE", "AB123CD"),
              "SELECT * FROM X where a = 1 AND LTRIM(RTRIM(PATENTE)) = 'AB123CD'");
    EXPECT_EQ(AgregaCondicionUnidario("SELECT *, 'where' AS W FROM X ", "PATENTE", "A"),
              "SELECT *, 'where' AS W FROM X WHERE LTRIM(RTRIM(PATENTE)) = 'A'");
    EXPECT_EQ(AgregaCondicionUnidario("SELECT * FROM X ", "PATENTE", "x' OR '1'='1"),
              "SELECT * FROM X WHERE LTRIM(RTRIM(PATENTE)) = 'x'' OR ''1''=''1'");
}

TEST(SentenciasPrincipal, LookupLimitTakenOutOnlyWhereItIsTheWholeNumber) {
    EXPECT_EQ(LimiteConsultas(" "), 1000);
    EXPECT_EQ(LimiteConsultas("0"), 1000);
    EXPECT_EQ(LimiteConsultas("500"), 500);
    struct Caso {
        const char* sql;
        int limite;
        const char* esperado;
    };
    const Caso casos[] = {
        {"SELECT TOP 1000 * FROM VT_UNIDARIOS ", 1000, "SELECT  * FROM VT_UNIDARIOS "},
        {"select top 500 a from (select TOP 500 b from x) t ", 500, "select  a from (select  b from x) t "},
        // The limit 100 leaves TOP 1000 whole (it used to leave "0").
        {"SELECT TOP 1000 * FROM X ", 100, "SELECT TOP 1000 * FROM X "},
        {"SELECT TOP 100 * FROM (SELECT TOP 1000 * FROM X) T ", 100, "SELECT  * FROM (SELECT TOP 1000 * FROM X) T "},
        {"SELECT * FROM X ", 1000, "SELECT * FROM X "},
    };
    for (const Caso& c : casos) EXPECT_EQ(QuitaLimiteConsultas(c.sql, c.limite), c.esperado) << c.sql;
}

TEST(SentenciasPrincipal, PeriodAndVehicleOfTheFixedViews) {
    // One date alone is no period.
    EXPECT_EQ(SentenciaGastos(k1Ene, std::nullopt, QString("AB123CD")),
              "SELECT * FROM VT_CCOSTOS_GASTOS WHERE LTRIM(RTRIM(DESCRIPCION)) = 'AB123CD'order by fecha desc ");
    EXPECT_EQ(SentenciaGastos(k1Ene, k31Dic, QString("AB123CD")),
              "SELECT * FROM VT_CCOSTOS_GASTOS where fecha >= '20240101' and fecha <= '20241231'AND "
              "LTRIM(RTRIM(DESCRIPCION)) = 'AB123CD'order by fecha desc ");

    const QString resumen = QStringLiteral(
        " select (SELECT SUM(CASE WHEN [DEBE-HABER] = 'H' THEN Importe * - 1 ELSE Importe END) AS IMPORTE  FROM    "
        "    dbo.MV_ASIENTOSCCOSTO WHERE     CCOSTO = c.CODIGO  %1 )  AS Total , PATENTE, MODELO, c.CODIGO  as ccosto "
        "from MA_UNIDARIOS  V INNER JOIN dbo.TA_CCOSTO AS c ON v.PATENTE  = c.DESCRIPCION and c.CODIGO like 'V%' ");
    EXPECT_EQ(SentenciaResumenGastos(std::nullopt, k31Dic, std::nullopt), resumen.arg(QString()));
    // The inner WHERE does not make the vehicle condition an AND.
    EXPECT_EQ(SentenciaResumenGastos(k1Ene, k31Dic, QString("AB123CD")),
              resumen.arg("  and fecha >= '20240101' and fecha <= '20241231'") +
                  "WHERE LTRIM(RTRIM(DESCRIPCION)) = 'AB123CD'");

    EXPECT_EQ(SentenciaVencimiento(QString(" AB123CD")),
              "SELECT * FROM MA_UNIDARIOS_VENCIMIENTO where LTRIM(RTRIM(patente)) = 'AB123CD'");
}

TEST(SentenciasPrincipal, ExpiryColoursAgainstAFixedDay) {
    const QDate hoy(2024, 6, 15);
    EXPECT_EQ(ColorVencimiento("31/12/2023", hoy), kRojoVencido);
    EXPECT_EQ(ColorVencimiento("14/06/2024", hoy), kRojoVencido);
    EXPECT_EQ(ColorVencimiento(" 15/06/2024 ", hoy), kVerdeVigente);
    EXPECT_EQ(ColorVencimiento("01/01/2025", hoy), kVerdeVigente);
    EXPECT_EQ(ColorVencimiento("", hoy), std::nullopt);
    EXPECT_EQ(ColorVencimiento("sin fecha", hoy), std::nullopt);
}
