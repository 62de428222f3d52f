// SQL Server's rules beyond single constructs, run on the embedded engine: the types of expressions over money and
// decimal, comparisons under the text collation wherever texts meet, names and values read as the server reads
// them, and nesting limits. The expected column is SQL Server's documented answer.
#include "CaseName.h"
#include "TsqlFixture.h"

#include "platform/vb/Error.h"

#include <QElapsedTimer>

#include <ctime>

namespace {

struct SemanticCase {
    const char* rule;
    const char* query;
    const char* expected;  // show() of the first value, or "#n" for a failure with native error n
    int adoType;           // of the first column; 0 when the case is not about the type
};

const SemanticCase semanticCases[] = {
    // Money in expressions: money by type precedence, exact to four decimals.
    {"money times int is money", "SELECT Importe * 3 FROM MV_ASIENTOSCCOSTO WHERE NUMERO = '00000003'", "0.3", 6},
    {"money times money is money", "SELECT Importe * Importe FROM MV_ASIENTOSCCOSTO WHERE NUMERO = '00000001'",
     "1000200.01", 6},
    {"SUM of money whose values are whole is money",
     "SELECT SUM(Importe * 10) FROM MV_ASIENTOSCCOSTO WHERE NUMERO = '00000003'", "1", 6},
    {"AVG of money is money", "SELECT AVG(Importe) FROM MV_ASIENTOSCCOSTO WHERE CCOSTO = 'V001'", "500.15", 6},
    {"money divided by int is money", "SELECT Importe / 2 FROM MV_ASIENTOSCCOSTO WHERE NUMERO = '00000001'", "500.05",
     6},
    {"CASE of money and 0 is money when the row gives 0",
     "SELECT CASE WHEN [DEBE-HABER] = 'H' THEN Importe ELSE 0 END FROM MV_ASIENTOSCCOSTO WHERE NUMERO = '00000001'",
     "0", 6},
    {"ISNULL of money over an outer join is money",
     "SELECT ISNULL(a.Importe, 0) FROM TA_CCOSTO c LEFT JOIN MV_ASIENTOSCCOSTO a ON a.CCOSTO = c.CODIGO AND a.Importe "
     "> 5000 "
     "WHERE c.CODIGO = 'V001'",
     "0", 6},
    {"ROUND of money is money", "SELECT ROUND(Importe, 0) FROM MV_ASIENTOSCCOSTO WHERE NUMERO = '00000001'", "1000", 6},
    {"money times a decimal literal is decimal",
     "SELECT Importe * 1.5 FROM MV_ASIENTOSCCOSTO WHERE NUMERO = '00000003'", "0.15", 131},
    {"a product compared with a literal is exact", "SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE Importe * 3 = 0.3",
     "1", 0},
    {"a sum compared with a literal is exact", "SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE Importe + 0.2 = 0.3", "1",
     0},
    {"CONVERT of money to text has two decimals",
     "SELECT CONVERT(NVARCHAR, Importe) FROM MV_ASIENTOSCCOSTO WHERE NUMERO = '00000001'", "1000.10", 0},
    {"CAST of money to text has two decimals",
     "SELECT CAST(Importe AS varchar(20)) FROM MV_ASIENTOSCCOSTO WHERE NUMERO = '00000003'", "0.10", 0},
    {"CONVERT of money with style 1 has thousands commas",
     "SELECT CONVERT(varchar(20), Importe * 10, 1) FROM MV_ASIENTOSCCOSTO WHERE NUMERO = '00000001'", "10,001.00", 0},
    {"the grid's search over CONVERT(NVARCHAR, money) finds what is shown",
     "SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE CONVERT(NVARCHAR, Importe) LIKE '%1000.10%'", "1", 0},
    {"the grid's page finds money by its text inside and outside the derived table",
     "SELECT  [Importe]  FROM (SELECT TOP 2 *  FROM MV_ASIENTOSCCOSTO WHERE ID NOT IN (SELECT TOP 0 ID FROM "
     "MV_ASIENTOSCCOSTO "
     "WHERE  CONVERT(NVARCHAR,[Importe]) LIKE '%1000.10%' ORDER BY ID) and  CONVERT(NVARCHAR,[Importe]) LIKE "
     "'%1000.10%' ORDER BY ID) "
     "AS Paginacion WHERE  CONVERT(NVARCHAR,[Importe]) LIKE '%1000.10%' ORDER BY ID",
     "1000.1", 6},
    {"ISNULL(int column, '') is 0", "SELECT ISNULL(CAP_KILOS, '') FROM MA_UNIDARIOS WHERE PATENTE = 'ccc333'", "0", 3},

    // Comparison rules everywhere: case and trailing blanks ignored.
    {"UNION of texts differing in case and blanks", "SELECT COUNT(*) FROM (SELECT 'abc' AS x UNION SELECT 'ABC  ') u",
     "1", 0},
    {"DISTINCT over expressions",
     "SELECT COUNT(DISTINCT x) FROM (SELECT PATENTE + '' AS x FROM MA_UNIDARIOS UNION ALL SELECT UPPER(PATENTE) FROM "
     "MA_UNIDARIOS) u",
     "3", 0},
    {"GROUP BY an expression",
     "SELECT COUNT(*) FROM (SELECT 'k' + DESCRIPCION AS g FROM TA_CCOSTO GROUP BY 'k' + DESCRIPCION) x", "4", 0},
    {"IN with an expression on the left", "SELECT COUNT(*) FROM TA_CCOSTO WHERE 'k' + DESCRIPCION IN ('KABC')", "2", 0},
    {"MIN of an expression", "SELECT MIN('k' + DESCRIPCION) FROM TA_CCOSTO WHERE CODIGO IN ('X1', 'X3')", "kabc", 0},
    {"LIKE ignores a char value's trailing blanks", "SELECT COUNT(*) FROM AUX_ANCHO WHERE FIJO LIKE '%b'", "1", 0},
    {"LIKE keeps the pattern's trailing blanks", "SELECT COUNT(*) FROM AUX_ANCHO WHERE VARIABLE LIKE 'ab '", "0", 0},
    {"a text compared with a number is converted", "SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE NUMERO = 3", "1", 0},
    {"a text column IN numbers is converted", "SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE NUMERO IN (1, 2)", "2", 0},
    {"a number column compared with a text", "SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE PERIODO = '02024'", "3", 0},
    {"a text that is no number compared with a number", "SELECT COUNT(*) FROM MA_UNIDARIOS WHERE PATENTE = 5", "#245",
     0},
    {"a date out of range", "SELECT CAST('31/02/2024' AS datetime)", "#242", 0},
    {"a text that is no date", "SELECT CAST('mañana' AS datetime)", "#241", 0},

    // Names and values as SQL Server reads them.
    {"unknown bracketed column", "SELECT [NOPE] FROM MA_UNIDARIOS", "#207", 0},
    {"unknown quoted column", "SELECT \"NOPE\" FROM MA_UNIDARIOS", "#207", 0},
    {"sort on an unknown quoted column", "SELECT PATENTE FROM MA_UNIDARIOS ORDER BY \"NOPE\"", "#207", 0},
    {"search on an unknown quoted column", "SELECT COUNT(*) FROM MA_UNIDARIOS WHERE \"NOPE\" LIKE '%a%'", "#207", 0},
    {"CONVERT of decimal(18,2) to text keeps the scale",
     "SELECT CONVERT(varchar(20), CANTIDAD) FROM AUX_MV_CPTE WHERE TC = 'C0'", "0.00", 0},
    {"decimal times int is decimal", "SELECT CANTIDAD * 2 FROM AUX_MV_CPTE WHERE TC = 'C1'", "5", 131},
    {"SUM of decimal is decimal", "SELECT SUM(CANTIDAD) FROM AUX_MV_CPTE", "2.5", 131},
};

void PrintTo(const SemanticCase& c, std::ostream* os) { *os << c.rule; }

class Semantics : public TsqlTest, public ::testing::WithParamInterface<SemanticCase> {
protected:
    void SetUp() override {
        TsqlTest::SetUp();
        run(
            QStringLiteral("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('X1', 'abc')\n"
                           "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('X2', 'ABC  ')\n"
                           "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('X3', 'Abd')\n"
                           "INSERT INTO AUX_MV_CPTE (TC, IMPORTE, CANTIDAD) VALUES ('C0', 1000.1, 0)\n"
                           "INSERT INTO AUX_MV_CPTE (TC, IMPORTE, CANTIDAD) VALUES ('C1', 0.5, 2.5)\n"
                           "CREATE TABLE AUX_ANCHO (FIJO char(10) NULL, VARIABLE varchar(10) NULL)\n"
                           "INSERT INTO AUX_ANCHO (FIJO, VARIABLE) VALUES ('ab', 'ab')"));
    }
};

TEST_P(Semantics, GivesSqlServersAnswer) {
    const SemanticCase& c = GetParam();
    expectAnswer(c.rule, c.query, c.expected, c.adoType);
}

INSTANTIATE_TEST_SUITE_P(Tsql, Semantics, ::testing::ValuesIn(semanticCases),
                         [](const auto& info) { return caseName(info.index, info.param.rule); });

TEST_F(TsqlTest, ExpressionColumnsCarryTheirScale) {
    const tsql::BatchResult r =
        run(QStringLiteral("SELECT a.Importe * 2 AS m, c.CANTIDAD * 2 AS d, a.Importe * 1.5 AS x FROM "
                           "MV_ASIENTOSCCOSTO a, AUX_MV_CPTE c WHERE 1 = 0"));
    const QList<tsql::Column>& c = r.resultSets.value(0).columns;
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[0].declaredType.toStdString(), "money");
    EXPECT_EQ(c[0].numericScale, 4);
    EXPECT_EQ(c[1].declaredType.toStdString(), "decimal(29,2)");  // p1 + p2 + 1, s1 + s2, the int as decimal(10,0)
    EXPECT_EQ(c[1].numericScale, 2);
    EXPECT_EQ(c[2].declaredType.toStdString(), "decimal(22,5)");  // money as decimal(19,4) times decimal(2,1)
}

TEST_F(TsqlTest, TextBeyondItsWidthOnlyByBlanksIsCut) {
    run(QStringLiteral("INSERT INTO MA_UNIDARIOS (PATENTE, MODELO, TIPO) VALUES ('ABCDEFGHIJ    ', 'x', 'T ')"));
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT DATALENGTH(PATENTE) FROM MA_UNIDARIOS WHERE PATENTE = 'ABCDEFGHIJ'"))),
              QStringLiteral("10"));
    run(QStringLiteral("UPDATE MA_UNIDARIOS SET MODELO = 'Scania' + SPACE(40) WHERE PATENTE = 'ABCDEFGHIJ'"));
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT DATALENGTH(MODELO) FROM MA_UNIDARIOS WHERE PATENTE = 'ABCDEFGHIJ'"))),
              QStringLiteral("30"));
    const tsql::BatchResult r =
        session->execute(QStringLiteral("UPDATE MA_UNIDARIOS SET MODELO = REPLICATE('x', 31) + ' '"));
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_EQ(r.errors[0].nativeError, 8152);
}

TEST_F(TsqlTest, NoCountHidesTheCountsUntilTurnedOff) {
    const QString update = QStringLiteral("UPDATE TA_CCOSTO SET DESCRIPCION = DESCRIPCION");
    EXPECT_EQ(run(update).recordsAffected, 2);
    EXPECT_EQ(run(QStringLiteral("SET NOCOUNT ON\n") + update).recordsAffected, -1);
    EXPECT_EQ(run(update).recordsAffected, -1) << "the option lasts for the connection";
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT @@ROWCOUNT"))), QStringLiteral("2")) << "@@ROWCOUNT still counts";
    EXPECT_EQ(run(QStringLiteral("SET NOCOUNT OFF\n") + update).recordsAffected, 2);
}

// Texts from outside may nest without end: refused with 191, never a stack overflow; CASE past SQL Server's own
// limit of 10 levels is refused with 125 as soon as it is read.
TEST_F(TsqlTest, DeepNestingIsRefusedNotOverflowed) {
    auto repeat = [](const char* s, int n) { return QString::fromLatin1(s).repeated(n); };
    const QString deep[] = {
        QStringLiteral("SELECT ") + repeat("(", 5000) + QStringLiteral("1") + repeat(")", 5000),
        repeat("IF 1 = 1 ", 5000) + QStringLiteral("SELECT 1"),
        repeat("BEGIN ", 5000) + QStringLiteral("SELECT 1") + repeat(" END", 5000),
        QStringLiteral("SELECT ") + repeat("- ", 5000) + QStringLiteral("1"),
        QStringLiteral("SELECT 1") + repeat(" + 1", 5000),
    };
    for (const QString& s : deep) {
        const tsql::BatchResult r = session->execute(s);
        ASSERT_EQ(r.errors.size(), 1) << s.left(40).toStdString();
        EXPECT_EQ(r.errors[0].nativeError, 191) << r.errors[0].message.toStdString();
    }
    // Nested TOP n PERCENT doubles the text at each level: refused as too complex, at once.
    QString percent = QStringLiteral("SELECT TOP 50 PERCENT PATENTE FROM MA_UNIDARIOS");
    for (int n = 0; n < 30; ++n)
        percent = QStringLiteral("SELECT TOP 50 PERCENT PATENTE FROM (%1) x%2").arg(percent).arg(n);
    QElapsedTimer percentClock;
    percentClock.start();
    EXPECT_EQ(session->execute(percent).errors.value(0).nativeError, 8623);
    EXPECT_LT(percentClock.elapsed(), 5000);  // a bound against hanging, loose for loaded test machines

    // Within the limits it runs (SQLite's parser takes fewer levels than the rewriter, and says so with 191 too).
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT ") + repeat("CASE WHEN 1 = 1 THEN ", 10) + QStringLiteral("7") +
                          repeat(" END", 10))),
              QStringLiteral("7"));
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT ") + repeat("(", 30) + QStringLiteral("1") + repeat(")", 30))),
              QStringLiteral("1"));
    EXPECT_EQ(session->execute(QStringLiteral("SELECT ") + repeat("(", 300) + QStringLiteral("1") + repeat(")", 300))
                  .errors.value(0)
                  .nativeError,
              191);
    // 5000 nested CASEs are refused at the eleventh, without reading on (a loose bound against hanging).
    // Measured in this thread's CPU time: a loaded test machine stretches the wall clock, not the work.
    const auto cpuMs = [] {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return qint64(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
    };
    const qint64 inicio = cpuMs();
    const tsql::BatchResult cases = session->execute(QStringLiteral("SELECT ") + repeat("CASE WHEN 1 = 1 THEN ", 5000) +
                                                     QStringLiteral("7") + repeat(" END", 5000));
    EXPECT_EQ(cases.errors.value(0).nativeError, 125);
    EXPECT_LT(cpuMs() - inicio, 5000);
}

}  // namespace
