// SQL Server's result types through every level of a query: derived tables, views (over views), CTEs, the arms of
// UNION and scalar subqueries wherever they stand, money and decimal through outer joins, ISNULL (in its first
// argument's type and length), COALESCE and CASE; money meeting text and divided; a date compared with a date that
// does not exist; CASE nested past SQL Server's limit. Each table holds the statement, SQL Server's documented
// answer (the first value, or "#n" for its error number) and the ADO type of the first column (0 when the case is
// not about the type).
#include "CaseName.h"
#include "TsqlFixture.h"

#include "platform/tsql/Rewriter.h"

namespace {

// One row of a table. The rule text labels the case in failure messages and goes into its test
// name, so it should tell the case apart from its neighbours.
struct Case {
    const char* rule;
    const char* query;
    // Typing reads this as the first value of the first row, or as "#n" for an error. TypingRows
    // reads it as the first value of every row joined by " | "; there "#" has no special meaning
    // and any error fails the case.
    const char* expected;
    // Taken from the result's column and not from its value, so it can be checked even where the
    // answer is NULL. A "#n" case never reaches this check.
    int adoType;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing parameter would be printed as the raw bytes of its pointers.
void PrintTo(const Case& c, std::ostream* os) { *os << c.rule; }

// ADO type codes as the result columns report them. The tables also write two codes straight in:
// 135 where the answer is a date and 200 where it is a text.
constexpr int Money = 6, Numeric = 131, Int = 3;

// Money 1000.1, 0.2 (V001) and 0.1 (V002) in MV_ASIENTOSCCOSTO; V003 has none (an outer join gives it Nulls).
const Case levels[] = {
    {"SUM of a money expression of a derived table",
     "SELECT SUM(x) FROM (SELECT Importe * 1 AS x FROM MV_ASIENTOSCCOSTO) d", "1000.4", Money},
    {"AVG of a money expression of a derived table",
     "SELECT AVG(x) FROM (SELECT Importe + 0 AS x FROM MV_ASIENTOSCCOSTO WHERE CCOSTO = 'V001') d", "500.15", Money},
    {"arithmetic on a derived table's expression column",
     "SELECT x * 2 FROM (SELECT x = Importe - 0.1 FROM MV_ASIENTOSCCOSTO WHERE NUMERO = '00000001') d", "2000",
     Numeric},
    {"SUM of a decimal expression of a derived table",
     "SELECT SUM(q) FROM (SELECT CANTIDAD * 2 AS q FROM AUX_MV_CPTE) d", "5", Numeric},
    {"SUM over an outer join with Nulls in a derived table",
     "SELECT SUM(d.m) FROM (SELECT c.CODIGO, a.Importe * 1 AS m FROM TA_CCOSTO c LEFT JOIN MV_ASIENTOSCCOSTO a "
     "ON a.CCOSTO = c.CODIGO) d",
     "1000.4", Money},
    {"a Null of an outer join read through a derived table is still money",
     "SELECT ISNULL(d.m, 0) FROM (SELECT c.CODIGO, a.Importe * 1 AS m FROM TA_CCOSTO c LEFT JOIN MV_ASIENTOSCCOSTO a "
     "ON a.CCOSTO = c.CODIGO) d WHERE d.CODIGO = 'V003'",
     "0", Money},
    {"COALESCE of a derived money column and 0",
     "SELECT MAX(COALESCE(m, 0)) FROM (SELECT a.Importe * 1 AS m FROM TA_CCOSTO c LEFT JOIN MV_ASIENTOSCCOSTO a "
     "ON a.CCOSTO = c.CODIGO) d",
     "1000.1", Money},
    {"CASE over a derived money column",
     "SELECT SUM(CASE WHEN m > 1 THEN m ELSE 0 END) FROM (SELECT Importe * 1 AS m FROM MV_ASIENTOSCCOSTO) d", "1000.1",
     Money},
    {"a nested derived table three levels deep",
     "SELECT SUM(z) FROM (SELECT y * 2 AS z FROM (SELECT x + 1 AS y FROM (SELECT Importe * 1 AS x FROM "
     "MV_ASIENTOSCCOSTO) a) b) c",
     "2006.8", Money},
    {"SUM of a view's money expression over a join", "SELECT SUM(Total) FROM V_GASTO", "1000.4", Money},
    {"a view's column read straight", "SELECT Total FROM V_GASTO WHERE CODIGO = 'V002'", "0.1", Money},
    {"a view over a view", "SELECT SUM(Mitad) FROM V_GASTO_MITAD", "500.2", Money},
    {"a view's grouped total", "SELECT Total FROM V_GASTO_CC WHERE CODIGO = 'V001'", "1000.3", Money},
    {"SUM through a CTE", "WITH t AS (SELECT CCOSTO, SUM(Importe) AS Total FROM MV_ASIENTOSCCOSTO GROUP BY CCOSTO) "
                          "SELECT SUM(Total * 2) FROM t",
     "2000.8", Money},
    {"a CTE's column list", "WITH t (c, m) AS (SELECT CCOSTO, Importe * 1 FROM MV_ASIENTOSCCOSTO) SELECT MAX(m) FROM t",
     "1000.1", Money},
    {"the second arm of a UNION decides a derived column",
     "SELECT SUM(x) FROM (SELECT 1 AS x UNION ALL SELECT Importe FROM MV_ASIENTOSCCOSTO WHERE NUMERO = '00000003') u",
     "1.1", Money},
    {"the third arm of a UNION decides a derived column",
     "SELECT MAX(x) FROM (SELECT 1 AS x UNION ALL SELECT Importe FROM MV_ASIENTOSCCOSTO WHERE NUMERO = '00000003' "
     "UNION ALL SELECT CANTIDAD FROM AUX_MV_CPTE WHERE TC = 'C1') u",
     "2.5", Numeric},
    {"a UNION of int, money and decimal arms is decimal",
     "SELECT 1 UNION ALL SELECT Importe FROM MV_ASIENTOSCCOSTO WHERE NUMERO = '00000003' UNION ALL SELECT CANTIDAD "
     "FROM AUX_MV_CPTE WHERE TC = 'C1'",
     "1", Numeric},
    {"a UNION whose first arm is an int column takes the money of the second",
     "SELECT CAP_KILOS FROM MA_UNIDARIOS WHERE PATENTE = 'BBB222' UNION ALL SELECT Importe FROM MV_ASIENTOSCCOSTO "
     "WHERE NUMERO = '00000003'",
     "28000", Money},
};

// Money outranks text, so '+' turns the text into an amount: '$1,000.50' + 0.1 is 1000.6, while
// 'Total: ' can't be converted and gives 235. Quotients are expected at four decimals with halves
// away from zero: 0.0003 / 2 is 0.00015, hence 0.0002, and 462330.105 / 20 is 23116.50525, hence
// 23116.5053. Such exact halves catch a division done in binary floating point, which can land
// just under the half. show() drops money's trailing zeros (1000.1), whereas conversion to text
// with style 0 keeps two decimals (1000.10).
const Case moneyAndText[] = {
    {"a text that is an amount meeting money is money", "SELECT '1.5' + Importe FROM MV_ASIENTOSCCOSTO WHERE NUMERO = '00000003'",
     "1.6", Money},
    {"an amount with a currency sign and commas is money",
     "SELECT '$1,000.50' + Importe FROM MV_ASIENTOSCCOSTO WHERE NUMERO = '00000003'", "1000.6", Money},
    {"a text that is no amount meeting money fails",
     "SELECT 'Total: ' + Importe FROM MV_ASIENTOSCCOSTO WHERE NUMERO = '00000003'", "#235", 0},
    {"money converted to text joins text, with style 0",
     "SELECT 'Total: ' + CONVERT(varchar(20), Importe) FROM MV_ASIENTOSCCOSTO WHERE NUMERO = '00000001'",
     "Total: 1000.10", 0},
    {"CONCAT converts money with style 0", "SELECT CONCAT('Total: ', Importe) FROM MV_ASIENTOSCCOSTO WHERE NUMERO = '00000003'",
     "Total: 0.10", 0},
    {"money divided by int", "SELECT Importe / 3 FROM MV_ASIENTOSCCOSTO WHERE NUMERO = '00000001'", "333.3667", Money},
    {"money divided by int, half away from zero", "SELECT CAST(0.0003 AS money) / 2", "0.0002", Money},
    {"negative money divided by int, half away from zero", "SELECT CAST(-0.0003 AS money) / 2", "-0.0002", Money},
    {"money divided by money", "SELECT CAST(2 AS money) / CAST(3 AS money)", "0.6667", Money},
    {"money divided by money, half away from zero",
     "SELECT CAST(4879264044.0053 AS money) / CAST(2 AS money)", "2439632022.0027", Money},
    {"money divided by int, half away from zero where a double falls short",
     "SELECT CAST(462330.105 AS money) / 20", "23116.5053", Money},
    {"money divided by int, a third", "SELECT CAST(830167.1745 AS money) / 6", "138361.1958", Money},
    {"money divided by zero", "SELECT Importe / 0 FROM MV_ASIENTOSCCOSTO", "#8134", 0},
};

// The text has to become a date before it is compared, so a bad one must raise an error and not
// quietly count 0 rows. '31/02/2026' has the shape of a date but names no real day (242); 'mañana'
// has no such shape (241). The CASE limit is on depth, not number: ten open at once pass, an
// eleventh gives 125, in a WHERE as well as in the select list, and eleven in a row add up to 11
// because each is closed before the next opens.
const Case datesAndCases[] = {
    {"a date column equal to a date that does not exist",
     "SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE FECHA = '31/02/2026'", "#242", 0},
    {"a date column after a date that does not exist",
     "SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE FECHA > '30/02/2024' AND CCOSTO = 'V001'", "#242", 0},
    {"a date that does not exist before the column", "SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE '31/04/2024' < FECHA",
     "#242", 0},
    {"a date column compared with a text that is no date", "SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE FECHA = 'mañana'",
     "#241", 0},
    {"a date column compared with a date", "SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE FECHA >= '06/01/2024'", "2", 0},
    {"CASE nested 10 levels",
     "SELECT CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN "
     "CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN 7 "
     "END END END END END END END END END END",
     "7", Int},
    {"CASE nested 11 levels",
     "SELECT CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN "
     "CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN "
     "CASE WHEN 1 = 1 THEN 7 END END END END END END END END END END END",
     "#125", 0},
    {"CASE nested 11 levels in a condition",
     "SELECT COUNT(*) FROM MA_UNIDARIOS WHERE CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN CASE WHEN "
     "1 = 1 THEN CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 "
     "THEN CASE WHEN 1 = 1 THEN CASE WHEN 1 = 1 THEN 7 END END END END END END END END END END END = 7",
     "#125", 0},
    {"eleven CASEs side by side are no nesting",
     "SELECT CASE WHEN 1 = 1 THEN 1 END + CASE WHEN 1 = 1 THEN 1 END + CASE WHEN 1 = 1 THEN 1 END + CASE WHEN 1 = 1 "
     "THEN 1 END + CASE WHEN 1 = 1 THEN 1 END + CASE WHEN 1 = 1 THEN 1 END + CASE WHEN 1 = 1 THEN 1 END + CASE WHEN "
     "1 = 1 THEN 1 END + CASE WHEN 1 = 1 THEN 1 END + CASE WHEN 1 = 1 THEN 1 END + CASE WHEN 1 = 1 THEN 1 END",
     "11", Int},
};

// A scalar subquery wherever it stands has the type of its one column; ISNULL the type and length of its first
// argument, COALESCE the type of the highest precedence. Each case gives every row's first value, joined by " | ".
const Case subqueries[] = {
    {"the main window's expense summary: a correlated SUM of a money CASE is money",
     " select (SELECT SUM(CASE WHEN [DEBE-HABER] = 'H' THEN Importe * - 1 ELSE Importe END) AS IMPORTE  FROM        "
     "dbo.MV_ASIENTOSCCOSTO WHERE     CCOSTO = c.CODIGO   )  AS Total , PATENTE, MODELO, c.CODIGO  as ccosto from "
     "MA_UNIDARIOS  V INNER JOIN dbo.TA_CCOSTO AS c ON v.PATENTE  = c.DESCRIPCION and c.CODIGO like 'V%' ORDER BY PATENTE",
     "999.9 | 0.1", Money},
    {"the summary over a period without lines: Null money, not text",
     " select (SELECT SUM(CASE WHEN [DEBE-HABER] = 'H' THEN Importe * - 1 ELSE Importe END) AS IMPORTE  FROM        "
     "dbo.MV_ASIENTOSCCOSTO WHERE     CCOSTO = c.CODIGO    and fecha >= '20250101' and fecha <= '20250131' )  AS Total "
     ", PATENTE from MA_UNIDARIOS  V INNER JOIN dbo.TA_CCOSTO AS c ON v.PATENTE  = c.DESCRIPCION and c.CODIGO like "
     "'V%' ORDER BY PATENTE",
     "NULL | NULL", Money},
    {"a balance view's subquery: money less money, Null money where no line",
     "SELECT SALDO FROM V_SALDO ORDER BY CODIGO", "-0.2 | 0 | NULL", Money},
    {"SUM of decimal(18,2) is decimal", "SELECT (SELECT SUM(CANTIDAD) FROM AUX_MV_CPTE)", "2.5", Numeric},
    {"SUM of int reading no row is a Null int", "SELECT (SELECT SUM(CAP_KILOS) FROM MA_UNIDARIOS WHERE PATENTE = 'X')",
     "NULL", Int},
    {"COUNT is int", "SELECT (SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO a WHERE a.CCOSTO = c.CODIGO) FROM TA_CCOSTO c ORDER BY c.CODIGO",
     "2 | 1 | 0", Int},
    {"MAX keeps money", "SELECT (SELECT MAX(Importe) FROM MV_ASIENTOSCCOSTO a WHERE a.CCOSTO = c.CODIGO) FROM TA_CCOSTO c "
     "ORDER BY c.CODIGO", "1000.1 | 0.1 | NULL", Money},
    {"MIN of a date reading no row is a Null date",
     "SELECT (SELECT MIN(FECHA) FROM MV_ASIENTOSCCOSTO a WHERE a.CCOSTO = c.CODIGO) FROM TA_CCOSTO c WHERE c.CODIGO = "
     "'V003'", "NULL", 135},
    {"TOP 1 of a money column", "SELECT (SELECT TOP 1 Importe FROM MV_ASIENTOSCCOSTO ORDER BY FECHA DESC)", "0.1", Money},
    {"the arms of a UNION meet in money", "SELECT (SELECT 1 WHERE 1 = 0 UNION ALL SELECT MAX(Importe) FROM MV_ASIENTOSCCOSTO)",
     "1000.1", Money},
    {"a subquery inside a subquery", "SELECT (SELECT SUM(Importe) FROM MV_ASIENTOSCCOSTO WHERE Importe < (SELECT "
     "MAX(Importe) FROM MV_ASIENTOSCCOSTO))", "0.3", Money},
    {"in WHERE: a text meeting a subquery's int is read as a number",
     "SELECT NUMERO FROM MV_ASIENTOSCCOSTO WHERE NUMERO = (SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO)", "00000003", 0},
    {"inside CASE: int and money make money",
     "SELECT CASE WHEN c.CODIGO = 'V003' THEN 0 ELSE (SELECT SUM(Importe) FROM MV_ASIENTOSCCOSTO a WHERE a.CCOSTO = "
     "c.CODIGO) END FROM TA_CCOSTO c ORDER BY c.CODIGO",
     "1000.3 | 0.1 | 0", Money},
    {"inside ISNULL: money", "SELECT ISNULL((SELECT SUM(Importe) FROM MV_ASIENTOSCCOSTO a WHERE a.CCOSTO = c.CODIGO), 0) "
     "FROM TA_CCOSTO c ORDER BY c.CODIGO", "1000.3 | 0.1 | 0", Money},
    {"inside COALESCE: money meeting a decimal is decimal",
     "SELECT COALESCE((SELECT MAX(Importe) FROM MV_ASIENTOSCCOSTO a WHERE a.CCOSTO = c.CODIGO), 0.5) FROM TA_CCOSTO c "
     "ORDER BY c.CODIGO", "1000.1 | 0.1 | 0.5", Numeric},
    {"in arithmetic: money divided by int, to four decimals",
     "SELECT (SELECT MAX(Importe) FROM MV_ASIENTOSCCOSTO) / 3", "333.3667", Money},
    {"in a SET: money converted to text keeps two decimals",
     "UPDATE AUX_MV_CPTE SET COLUMNA1 = CONVERT(varchar(20), (SELECT MAX(Importe) FROM MV_ASIENTOSCCOSTO)) WHERE TC = "
     "'C0'\nSELECT COLUMNA1 FROM AUX_MV_CPTE WHERE TC = 'C0'", "1000.10", 0},
};

// Pairs that differ only in whose type wins. ISNULL converts its second argument to the first
// one's type: 'SIN ORIGEN' in a varchar(4) becomes "SIN " with its trailing blank, and 1.5 in an
// int becomes 1. COALESCE takes the type of highest precedence, so 1.5 stays whole and the int
// rows beside it turn decimal as well, though they still show as 0 and 28000. V001 appears twice
// in the first case because it has two expense lines; a.ID settles their order.
const Case isnulls[] = {
    {"ISNULL cuts the second argument to a varchar(4) first",
     "SELECT ISNULL(a.CCOSTO, 'SIN ORIGEN') FROM TA_CCOSTO c LEFT JOIN MV_ASIENTOSCCOSTO a ON a.CCOSTO = c.CODIGO "
     "ORDER BY c.CODIGO, a.ID", "V001 | V001 | V002 | SIN ", 200},
    {"ISNULL of a char(1) first", "SELECT ISNULL(a.[DEBE-HABER], 'NADA') FROM TA_CCOSTO c LEFT JOIN MV_ASIENTOSCCOSTO a "
     "ON a.CCOSTO = c.CODIGO WHERE c.CODIGO = 'V003'", "N", 200},
    {"COALESCE keeps the longer text", "SELECT COALESCE(a.CCOSTO, 'SIN ORIGEN') FROM TA_CCOSTO c LEFT JOIN "
     "MV_ASIENTOSCCOSTO a ON a.CCOSTO = c.CODIGO WHERE c.CODIGO = 'V003'", "SIN ORIGEN", 200},
    {"ISNULL of an int and a decimal is int", "SELECT ISNULL(CAP_KILOS, 1.5) FROM MA_UNIDARIOS ORDER BY PATENTE",
     "0 | 28000 | 1", Int},
    {"COALESCE of an int and a decimal is decimal", "SELECT COALESCE(CAP_KILOS, 1.5) FROM MA_UNIDARIOS ORDER BY PATENTE",
     "0 | 28000 | 1.5", Numeric},
    {"ISNULL of a date and '' is the first day", "SELECT ISNULL(a.FECHA, '') FROM TA_CCOSTO c LEFT JOIN "
     "MV_ASIENTOSCCOSTO a ON a.CCOSTO = c.CODIGO WHERE c.CODIGO = 'V003'", "1900-01-01 00:00:00", 135},
};

// WithParamInterface adds only GetParam(). TestWithParam would bring in a second ::testing::Test
// base next to the one TsqlTest already has.
class Typing : public TsqlTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        TsqlTest::SetUp();
        // These rows are part of the expected answers. V003 has no expense line, so outer joins
        // give it a Null, and its description matches no PATENTE, which keeps it out of the
        // expense summary. The quantities 0 and 2.5 are what SUM(CANTIDAD) adds up to 2.5. GO is
        // needed because CREATE VIEW must be the first statement of its batch, and V_GASTO has to
        // exist before the two views that read it. V_GASTO_MITAD sums to 500.05 + 0.1 + 0.05 =
        // 500.2; V_SALDO gives 1000.1 - 1000.3 = -0.2 for V001, 0 for V002 and Null for V003.
        run(QStringLiteral(
            "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('V003', 'sin gastos')\n"
            "INSERT INTO AUX_MV_CPTE (TC, IMPORTE, CANTIDAD) VALUES ('C0', 1000.1, 0)\n"
            "INSERT INTO AUX_MV_CPTE (TC, IMPORTE, CANTIDAD) VALUES ('C1', 0.5, 2.5)\n"
            "GO\n"
            "CREATE VIEW V_GASTO AS SELECT c.CODIGO, a.Importe * 1 AS Total FROM TA_CCOSTO c "
            "LEFT JOIN MV_ASIENTOSCCOSTO a ON a.CCOSTO = c.CODIGO\n"
            "GO\n"
            "CREATE VIEW V_GASTO_MITAD AS SELECT CODIGO, Total / 2 AS Mitad FROM V_GASTO\n"
            "GO\n"
            "CREATE VIEW V_GASTO_CC AS SELECT CODIGO, SUM(Total) AS Total FROM V_GASTO GROUP BY CODIGO\n"
            "GO\n"
            "CREATE VIEW V_SALDO AS SELECT c.CODIGO, (SELECT MAX(a.Importe) - SUM(a.Importe) FROM MV_ASIENTOSCCOSTO a "
            "WHERE a.CCOSTO = c.CODIGO) AS SALDO FROM TA_CCOSTO c\n"));
    }
};

// A class of its own because gtest runs each TEST_P of a class against every table instantiated
// for that class. Sharing Typing would send the joined-row tables through expectAnswer(), which
// looks at the first row alone.
class TypingRows : public Typing {};

TEST_P(Typing, GivesSqlServersAnswer) {
    const Case& c = GetParam();
    expectAnswer(c.rule, c.query, c.expected, c.adoType);
}

TEST_P(TypingRows, GivesSqlServersRows) {
    const Case& c = GetParam();
    // Calls the session and not run(), so that a failure names the rule.
    const tsql::BatchResult r = session->execute(QString::fromUtf8(c.query));
    ASSERT_TRUE(r.errors.isEmpty()) << c.rule << ": " << r.errors.value(0).message.toStdString();
    // Also holds for the case that runs an UPDATE before its SELECT: a statement without rows must
    // add no result set. It has to be fatal, as the loop below indexes the first set.
    ASSERT_EQ(r.resultSets.size(), 1) << c.rule;
    QStringList rows;
    // A Null adds the word NULL and not a gap, so the number of rows is compared too. Row order
    // counts, so a query with several rows needs an ORDER BY that leaves no ties between different
    // values.
    for (const auto& row : r.resultSets[0].rows) rows << show(row.value(0));
    EXPECT_EQ(rows.join(QStringLiteral(" | ")).toStdString(), c.expected) << c.rule << "\n" << c.query;
    if (c.adoType) {
        // value(0) gives a default column when there is none, so the check can fail without an
        // out-of-range access.
        EXPECT_EQ(r.resultSets[0].columns.value(0).adoType, c.adoType) << c.rule << "\n" << c.query;
    }
}

// gtest accepts only letters, digits and underscores in a test name and wants it unique within the
// suite, so caseName() gets the index along with the rule. The answers follow from the three
// amounts: three levels deep, (1001.1 + 1.2 + 1.1) * 2 = 2006.8. In the UNION cases decimal
// outranks money and money outranks int, whichever arm comes first: 1 with 0.1 sums to 1.1 as
// money, and a third arm of 2.5 makes the column decimal.
INSTANTIATE_TEST_SUITE_P(Levels, Typing, ::testing::ValuesIn(levels),
                         [](const auto& info) { return caseName(info.index, info.param.rule); });
INSTANTIATE_TEST_SUITE_P(MoneyAndText, Typing, ::testing::ValuesIn(moneyAndText),
                         [](const auto& info) { return caseName(info.index, info.param.rule); });
INSTANTIATE_TEST_SUITE_P(DatesAndCases, Typing, ::testing::ValuesIn(datesAndCases),
                         [](const auto& info) { return caseName(info.index, info.param.rule); });
// In the expense summary V001 comes to 1000.1 - 0.2 = 999.9, as its 'H' line counts negative. The
// nested subquery leaves out the largest amount, so 0.2 + 0.1 = 0.3. In the WHERE case the count
// is 3, and '00000003' equals it only when read as a number.
INSTANTIATE_TEST_SUITE_P(ScalarSubqueries, TypingRows, ::testing::ValuesIn(subqueries),
                         [](const auto& info) { return caseName(info.index, info.param.rule); });
INSTANTIATE_TEST_SUITE_P(IsNullAndCoalesce, TypingRows, ::testing::ValuesIn(isnulls),
                         [](const auto& info) { return caseName(info.index, info.param.rule); });

// A view's column types are worked out from its SELECT once and kept, until the schema changes: a view made again
// over other types is read by its new ones.
TEST_F(TsqlTest, ViewTypesFollowTheSchema) {
    run(QStringLiteral("CREATE VIEW V_TIPO AS SELECT Importe * 1 AS x FROM MV_ASIENTOSCCOSTO"));
    // The same text runs before and after the change, so nothing remembered for this query may
    // outlive the old view either.
    const QString sum = QStringLiteral("SELECT SUM(x) FROM V_TIPO");
    // This first read makes the view's types be worked out and kept. Without it the ALTER below
    // would find nothing stale and the test would prove nothing.
    EXPECT_EQ(run(sum).resultSets.value(0).columns.value(0).adoType, Money);
    run(QStringLiteral("ALTER VIEW V_TIPO AS SELECT CAP_KILOS * 1 AS x FROM MA_UNIDARIOS"));
    const tsql::BatchResult r = run(sum);
    EXPECT_EQ(r.resultSets.value(0).columns.value(0).adoType, Int);
    // The value is checked as well as the type: the capacities are 0, 28000 and a Null that SUM
    // skips.
    EXPECT_EQ(show(r.resultSets.value(0).rows.value(0).value(0)), QStringLiteral("28000"));
}

// A text from outside may read a derived column many times at many levels: each column is typed once, not once
// for every path down to it (3^15 paths here; the rewrite alone, as SQLite would flatten the text past its depth).
TEST(TsqlTyping, ManyReadsOfDerivedColumnsAreTypedOnce) {
    QString query = QStringLiteral("SELECT Importe * 1 AS x FROM MV_ASIENTOSCCOSTO");
    // Each round wraps the last query and reads its x three times, so the text grows by a fixed
    // piece while the paths down to Importe triple: 3, 9, 27 and so on to 14,348,907. The first
    // arg() fills %1 with the inner query and the second fills %2, so the inner text must hold no
    // place marker of its own.
    for (int n = 0; n < 15; ++n) query = QStringLiteral("SELECT x + x + x AS x FROM (%1) d%2").arg(query).arg(n);
    // Stands in for the database, which this test doesn't open. It knows one table with one
    // column; any other name gets an empty list.
    const tsql::detail::SchemaLookup schema = [](const QString& table) {
        tsql::detail::ColumnTypes columns;
        if (table == QLatin1String("MV_ASIENTOSCCOSTO"))
            columns << qMakePair(QStringLiteral("Importe"), tsql::detail::parseType(QStringLiteral("money")));
        return columns;
    };
    // A sum of money stays money through all fifteen levels, and the outer query has one column,
    // hence one type. No time is measured: typing by path would show as a run that takes very
    // long, not as a failed comparison.
    EXPECT_EQ(tsql::detail::planFor(query, schema)->columnTypes, QStringList{QStringLiteral("money")});
}

}  // namespace
