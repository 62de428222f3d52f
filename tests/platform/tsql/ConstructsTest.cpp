// Each construct the system's statements use, run on the fixture database and compared with the result SQL Server
// documents for it.
#include "CaseName.h"
#include "TsqlFixture.h"

namespace {

// One row of the table below. It holds only pointers to string literals, so copies made by the
// test framework stay valid for the whole run.
struct Case {
    // Serves three times: as the source of the test's name, as the printed parameter and as the
    // failure message. Changing it therefore renames the test.
    const char* construct;
    // Must leave its answer in one value. Rows about how many records come back wrap the select in
    // SELECT COUNT(*) FROM (...) x for that reason, as the TOP rows do.
    const char* query;
    // Compared character by character, so blanks count: "ccc333 " keeps the blank stored in the
    // column, though the = comparisons in other rows ignore it. A Null is expected as the text
    // "NULL", and a binary as 0x with upper-case digits.
    const char* expected;   // show() of the first value
};

// Rows with arithmetic pack several checks into one value. LEN('abc   ') * 10 + LEN('  abc') is 3
// * 10 + 5 = 35, and the DATEDIFF row gives 1 year * 100 + 2 months = 102. TOP 50 PERCENT of three
// rows is 1.5, rounded up to 2. Date texts are read day first: '01/03/2024' less one day is 29
// February. In the trim rows a closing '|' makes trailing blanks visible, and ISNULL turns a Null
// into 'nulo' so that it cannot pass for an empty text. The shadowing row gives 2 because the two
// 'D' entries stay in separate groups; grouping by the alias would merge them and give 1.
const Case cases[] = {
    {"TOP n", "SELECT COUNT(*) FROM (SELECT TOP 2 PATENTE FROM MA_UNIDARIOS) x", "2"},
    {"TOP (n)", "SELECT COUNT(*) FROM (SELECT TOP (1) PATENTE FROM MA_UNIDARIOS) x", "1"},
    {"TOP n PERCENT rounds up", "SELECT COUNT(*) FROM (SELECT TOP 50 PERCENT PATENTE FROM MA_UNIDARIOS ORDER BY PATENTE) x", "2"},
    {"TOP 100 PERCENT", "SELECT COUNT(*) FROM (SELECT TOP 100 PERCENT PATENTE FROM MA_UNIDARIOS ORDER BY PATENTE) x", "3"},
    {"TOP 0", "SELECT COUNT(*) FROM (SELECT TOP 0 PATENTE FROM MA_UNIDARIOS) x", "0"},
    {"TOP in a paging sub-select with ORDER BY",
     "SELECT  [PATENTE]  FROM (SELECT TOP 1 *  FROM MA_UNIDARIOS WHERE PATENTE NOT IN (SELECT TOP 1 PATENTE FROM "
     "MA_UNIDARIOS   ORDER BY PATENTE  )   ORDER BY PATENTE  ) AS Paginacion   ORDER BY PATENTE",
     "BBB222"},
    {"WITH(NOLOCK)", "SELECT COUNT(*) FROM MA_UNIDARIOS with(nolock)  WHERE TIPO = 'S'", "2"},
    {"hints in any case and spacing", "SELECT COUNT(*) FROM MA_UNIDARIOS With ( NoLock , ReadUncommitted ) v", "3"},
    {"old-style hint", "SELECT COUNT(*) FROM MA_UNIDARIOS (NOLOCK)", "3"},
    {"N'' literal", "SELECT MODELO FROM MA_UNIDARIOS WHERE PATENTE = N'AAA111'", "Scania R450"},
    {"dbo. and [dbo]. prefixes",
     "SELECT COUNT(*) FROM [dbo].[MA_UNIDARIOS] v INNER JOIN dbo.TA_CCOSTO AS c ON v.PATENTE = c.DESCRIPCION", "2"},
    {"bracketed name with a hyphen", "SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE [DEBE-HABER] = 'D'", "2"},
    {"+ joins texts", "SELECT 'V' + '001' + CAST(7 AS varchar(2))", "V0017"},
    {"+ adds numbers", "SELECT 1 + 2 * 3 - 4 / 2", "5"},
    {"+ reads a text meeting a number as a number", "SELECT '10' + 5", "15"},
    {"+ with a Null is Null", "SELECT 'A' + NULL", "NULL"},
    {"alias = expression", "SELECT Total = 2 * 3", "6"},
    {"alias = expression shadowing a column: GROUP BY names the column",
     "SELECT SUM(Importe) FROM (SELECT Importe = CASE WHEN [DEBE-HABER] = 'H' THEN 0 ELSE 1 END FROM MV_ASIENTOSCCOSTO "
     "GROUP BY Importe, [DEBE-HABER]) x",
     "2"},
    {"CONVERT(INT, x) in GROUP BY",
     "SELECT COUNT(*) FROM (SELECT CONVERT(INT, ACTIVO) AS ACTIVO FROM MA_UNIDARIOS GROUP BY CONVERT(INT, ACTIVO)) x", "2"},
    {"CONVERT style 103", "SELECT CONVERT(NVARCHAR, VTO_SEGURO, 103) FROM MA_UNIDARIOS WHERE PATENTE = 'AAA111'", "31/01/2024"},
    {"CONVERT style 112", "SELECT CONVERT(VARCHAR(8), VTO_SEGURO, 112) FROM MA_UNIDARIOS WHERE PATENTE = 'AAA111'", "20240131"},
    {"CONVERT style 120", "SELECT CONVERT(VARCHAR(19), VTO_SEGURO, 120) FROM MA_UNIDARIOS WHERE PATENTE = 'ccc333'",
     "2024-01-02 08:30:00"},
    {"CONVERT without style", "SELECT CONVERT(NVARCHAR, VTO_SEGURO) FROM MA_UNIDARIOS WHERE PATENTE = 'ccc333'",
     "Jan  2 2024  8:30AM"},
    {"NVARCHAR without a length is 30 characters", "SELECT LEN(CONVERT(NVARCHAR, REPLICATE('x', 40)))", "30"},
    {"CONVERT(INT, bit)", "SELECT CONVERT(INT, ACTIVO) FROM MA_UNIDARIOS WHERE PATENTE = 'ccc333'", "0"},
    {"CAST to datetime", "SELECT CAST('25/12/2023 10:05' AS datetime)", "2023-12-25 10:05:00"},
    {"CAST to int", "SELECT CAST('  42 ' AS int) + 1", "43"},
    {"CAST to money rounds to 4 decimals", "SELECT CAST('1234.56785' AS money)", "1234.5679"},
    {"ISNULL", "SELECT ISNULL(MODELO, 'sin modelo') FROM MA_UNIDARIOS WHERE PATENTE = 'ccc333'", "sin modelo"},
    {"GETDATE", "SELECT DATEDIFF(second, GETDATE(), GETDATE())", "0"},
    {"LEN does not count trailing blanks", "SELECT LEN('abc   ') * 10 + LEN('  abc')", "35"},
    {"CHARINDEX ignores case", "SELECT CHARINDEX('NIA', 'Scania R450')", "4"},
    {"LEFT and RIGHT", "SELECT LEFT('Scania', 3) + RIGHT('R450', 2)", "Sca50"},
    {"SUBSTRING from position 0", "SELECT SUBSTRING('abcdef', 0, 3)", "ab"},
    {"REPLICATE and SPACE", "SELECT REPLICATE('0', 3) + SPACE(2) + 'x'", "000  x"},
    {"STR", "SELECT STR(123.456, 8, 2)", "  123.46"},
    {"DATEADD: 31/01 plus one month is the end of February", "SELECT DATEADD(month, 1, '31/01/2023')", "2023-02-28 00:00:00"},
    {"DATEADD of days", "SELECT DATEADD(dd, -1, '01/03/2024')", "2024-02-29 00:00:00"},
    {"DATEDIFF counts boundaries", "SELECT DATEDIFF(year, '31/12/2023', '01/01/2024') * 100 + DATEDIFF(month, '31/01/2024', '01/03/2024')", "102"},
    {"DATEPART weekday (Sunday is 1)", "SELECT DATEPART(weekday, '07/01/2024')", "1"},
    {"YEAR, MONTH, DAY", "SELECT YEAR(VTO_SEGURO) * 10000 + MONTH(VTO_SEGURO) * 100 + DAY(VTO_SEGURO) FROM MA_UNIDARIOS WHERE PATENTE = 'BBB222'", "20231201"},
    {"CHAR and ASCII in the Windows code page", "SELECT ASCII(CHAR(128)) * 1000 + ASCII('ñ')", "128241"},
    {"UPPER beyond ASCII", "SELECT UPPER('camión ñandú')", "CAMIÓN ÑANDÚ"},
    {"LOWER beyond ASCII", "SELECT LOWER('ÁÉÍ')", "áéí"},
    {"DBO.FN_SOLO_FECHA", "SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE DBO.FN_SOLO_FECHA(FECHA) = '06/01/2024'", "1"},
    {"dbo.sysobjects, object_id, OBJECTPROPERTY",
     "SELECT COUNT(*) FROM dbo.sysobjects WHERE id = object_id(N'[dbo].[MA_UNIDARIOS]') AND OBJECTPROPERTY(id, N'IsView') = 0", "1"},
    {"text equal ignoring case", "SELECT COUNT(*) FROM MA_UNIDARIOS WHERE MODELO = 'CAMIÓN JOSÉ'", "1"},
    {"accents are not ignored", "SELECT COUNT(*) FROM MA_UNIDARIOS WHERE MODELO = 'camion jose'", "0"},
    {"trailing blanks are ignored", "SELECT COUNT(*) FROM MA_UNIDARIOS WHERE PATENTE = 'CCC333'", "1"},
    {"trimmed text function compared with a text", "SELECT COUNT(*) FROM MA_UNIDARIOS WHERE LTRIM(RTRIM(PATENTE)) ='ccc333'", "1"},
    {"trims of an empty or blank text are empty, not Null",
     "SELECT ISNULL(LTRIM(''), 'nulo') + '|' + ISNULL(RTRIM('   '), 'nulo') + '|' + LTRIM(RTRIM('  a b  ')) + '|'", "||a b|"},
    {"both trims of Null, blanks and a padded text",
     "SELECT ISNULL(RTRIM(LTRIM(NULL)), 'nulo') + '|' + ISNULL(rtrim(ltrim('   ')), 'nulo') + '|' + "
     "LTRIM(RTRIM('')) + '|' + RTRIM(LTRIM('  a b  ')) + '|'",
     "nulo|||a b|"},
    {"a trim of a joined trim trims only its own end", "SELECT LTRIM(RTRIM('  a  ') + '  ') + '|'", "a  |"},
    {"LIKE ignores case beyond ASCII", "SELECT COUNT(*) FROM MA_UNIDARIOS WHERE MODELO LIKE '%JOSÉ'", "1"},
    {"LIKE keeps accents", "SELECT COUNT(*) FROM MA_UNIDARIOS WHERE MODELO LIKE '%jose'", "0"},
    {"LIKE with [...] and _", "SELECT COUNT(*) FROM MA_UNIDARIOS WHERE PATENTE LIKE '[a-b]__[^0]%'", "2"},
    {"'' equals 0 on an INT column", "SELECT COUNT(*) FROM MA_UNIDARIOS WHERE CAP_KILOS = ''", "1"},
    {"'' on a text column", "SELECT COUNT(*) FROM MA_UNIDARIOS WHERE MODELO <> ''", "2"},
    {"a numeric column against '02024'", "SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE PERIODO = '02024'", "3"},
    {"a text column against a number", "SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE NUMERO = 2", "1"},
    {"LTRIM of a number compared with a number", "SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE RTRIM(LTRIM(PERIODO)) = 2024", "3"},
    {"CASE in an aggregate", "SELECT SUM(CASE WHEN [DEBE-HABER] = 'H' THEN Importe * - 1 ELSE Importe END) FROM MV_ASIENTOSCCOSTO WHERE CCOSTO = 'V001'", "999.9"},
    {"date column ordered chronologically", "SELECT TOP 1 PATENTE FROM MA_UNIDARIOS ORDER BY VTO_SEGURO", "BBB222"},
    {"BETWEEN on a date column with mixed date texts", "SELECT COUNT(*) FROM MA_UNIDARIOS WHERE VTO_SEGURO BETWEEN '01/01/2024' AND '20240131'", "2"},
    {"date column against a date text of CONVERT", "SELECT COUNT(*) FROM MA_UNIDARIOS WHERE VTO_SEGURO = CONVERT(varchar(10), '31/01/2024', 103)", "1"},
    {"grid search on a date converted to text", "SELECT COUNT(*) FROM MA_UNIDARIOS WHERE CONVERT(NVARCHAR, VTO_SEGURO, 103) LIKE '%/01/2024%'", "2"},
    {"MAX of a text column uses the collation", "SELECT MAX(PATENTE) FROM MA_UNIDARIOS", "ccc333 "},
    {"0x binary literal", "SELECT 0x0a1B", "0x0A1B"},
    {"0x with an odd count of digits", "SELECT 0xABC", "0x0ABC"},
    {"binary + binary joins", "SELECT 0x01 + 0x02FF", "0x0102FF"},
    {"binary + number adds", "SELECT 0x0102 + 1", "259"},
    {"0x alone is an empty binary", "SELECT DATALENGTH(0x) * 10 + DATALENGTH(0x00FF)", "2"},
    {"CONVERT of a text to binary(n) pads with zeros", "SELECT CONVERT(binary(4), 'añ')", "0x61F10000"},
    {"CONVERT of a number to varbinary", "SELECT CONVERT(varbinary(8), 258)", "0x00000102"},
    {"CONVERT of binary to a text reads the code page", "SELECT CONVERT(varchar(10), 0x41F1)", "Añ"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Case. Without it a parameter would be printed as the raw bytes of the struct, which here are
// just pointers.
void PrintTo(const Case& c, std::ostream* os) { *os << c.construct; }

// Joins the database fixture with the parameter. WithParamInterface is used and not TestWithParam
// because TsqlTest already brings in ::testing::Test, and a second copy of that base would make
// the class ambiguous. Each row runs in a fixture object of its own.
class Constructs : public TsqlTest, public ::testing::WithParamInterface<Case> {};

// Runs once per row of cases, so adding a construct needs only a new row. A row that fails does
// not stop the others, because each one is a separate test.
TEST_P(Constructs, GivesSqlServersResult) {
    // The reference points into the parameter that GoogleTest keeps for this test, so it is valid
    // throughout the body.
    const Case& c = GetParam();
    // Texts are UTF-8 on both sides: fromUtf8 decodes the query, and toStdString encodes the
    // result again before it meets the literal. Rows with ñ or É depend on this, and on the source
    // file being saved and compiled as UTF-8. The query is repeated in the message because the
    // construct alone does not show what was run.
    EXPECT_EQ(show(scalar(QString::fromUtf8(c.query))).toStdString(), c.expected) << c.construct << "\n" << c.query;
}

// GoogleTest accepts only letters, digits and underscores in a test name and demands that names be
// unique within the suite. The construct texts hold signs such as + and [...], and "TOP n" differs
// from "TOP (n)" only in its parentheses, so caseName receives the row's index as well, which is
// different for each row.
INSTANTIATE_TEST_SUITE_P(Tsql, Constructs, ::testing::ValuesIn(cases),
                         [](const auto& info) { return caseName(info.index, info.param.construct); });

}  // namespace
