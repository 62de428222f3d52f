// The Oracle dialect as golden texts: ORACLE_Dicc, the access record's smaller rewrite and the batch rules.
#include "BaseDemoTest.h"

#include "data/DialectoOracle.h"
#include "platform/vb/Error.h"

namespace {

// Each test below takes the Oracle branch through the provider named in this string; no connection
// is opened with it.
const QString kOracle = "Provider=OraOLEDB.Oracle.1;Data Source=EMPRESA;User Id=EMPRESA;Password=EMPRESA;";

// The DB_Dll here is a local object given nothing but a connection string, because ORACLE_Dicc
// works on text alone and chooses its dialect from that string.
TEST(DialectoOracleTest, OracleDiccGoldenTexts) {
    DB_Dll db;
    db.gConnString = kOracle;
    struct Caso {
        const char* entrada;
        const char* salida;
    };
    // For TOP without sorting or grouping, the limit goes at the end: WHERE ROWNUM <= 10 when the
    // statement has no WHERE, AND ROWNUM <= 1 when it has one. ORDER BY needs the outer SELECT
    // because Oracle numbers rows before it sorts them. A date literal is converted only if the
    // day exists, so '1/2/2024' becomes 01/02/2024 and '31/02/2024' stays text. Comparison with ''
    // becomes IS NULL, since Oracle stores an empty string as null, while '' in the select list is
    // kept.
    const QList<Caso> casos = {
        {"len", "LENGTH"},
        {"LEN(CODIGO)", "LEN(CODIGO)"},
        {"LEN(CODIGO) > 3 AND X = 1", "LEN(CODIGO) > 3 AND X = 1"},
        {"SELECT LEN (CODIGO), len(X) FROM T", "SELECT LENGTH(CODIGO), LENGTH(X) FROM T"},
        {"SELECT TOP 10 CODIGO FROM MA_CUENTAS", "SELECT  CODIGO FROM MA_CUENTAS  WHERE ROWNUM <= 10  "},
        {"SELECT TOP 1 * FROM T WHERE A = 1", "SELECT  * FROM T WHERE A = 1  AND ROWNUM <= 1  "},
        // Ordered and grouped queries are limited after sorting and grouping.
        {"SELECT TOP 5 CODIGO FROM MA_CUENTAS WHERE TITULO = 0 ORDER BY CODIGO DESC",
         "SELECT * FROM (SELECT  CODIGO FROM MA_CUENTAS WHERE TITULO = 0    ORDER BY CODIGO DESC) WHERE ROWNUM <= 5"},
        // The statement's own clauses: not the words inside a literal or a sub-query.
        {"SELECT TOP 5 A, (SELECT MAX(B) FROM U WHERE C = 1) FROM T WHERE D = 'x order by y' ORDER BY A",
         "SELECT * FROM (SELECT  A, (SELECT MAX(B) FROM U WHERE C = 1) FROM T WHERE D = 'x order by y'    ORDER BY A) "
         "WHERE ROWNUM <= 5"},
        {"SELECT TOP 2 A FROM T WHERE D = 'x group by y'", "SELECT  A FROM T WHERE D = 'x group by y'  AND ROWNUM <= 2  "},
        {"SELECT 'laptop ' AS X FROM T", "SELECT 'laptop ' AS X FROM T"},
        {"SELECT TOP 3 CUENTA, SUM(IMPORTE) FROM MV_ASIENTOS GROUP BY CUENTA ORDER BY 2",
         "SELECT * FROM (SELECT  CUENTA, SUM(IMPORTE) FROM MV_ASIENTOS    GROUP BY CUENTA ORDER BY 2 ) WHERE ROWNUM "
         "<= 3"},
        {"SELECT [NUMERO ASIENTO], [DEBE-HABER] FROM MV_ASIENTOS",
         "SELECT \"NUMERO ASIENTO\", \"DEBE-HABER\" FROM MV_ASIENTOS"},
        {"SELECT * FROM MV_ASIENTOS WHERE FECHA BETWEEN '1/2/2024' AND '29/02/2024' AND CUENTA = '111001' AND "
         "FECHASUBDIARIO = '1/2/2024'",
         "SELECT * FROM MV_ASIENTOS WHERE FECHA BETWEEN TO_DATE('01/02/2024','DD/MM/YYYY') AND "
         "TO_DATE('29/02/2024','DD/MM/YYYY') AND CUENTA = '111001' AND FECHASUBDIARIO = "
         "TO_DATE('01/02/2024','DD/MM/YYYY')"},
        {"SELECT * FROM T WHERE F = '2024-03-15' AND G = '31/02/2024' AND H = '1.1.01'",
         "SELECT * FROM T WHERE F = TO_DATE('15/03/2024','DD/MM/YYYY') AND G = '31/02/2024' AND H = '1.1.01'"},
        {"SELECT * FROM T WHERE CHARINDEX('-', CODIGO) > 0 AND charindex('x',SUBSTRING(A, 2, 3), 4) = 1",
         "SELECT * FROM T WHERE InStr(CODIGO, '-') > 0 AND InStr(SUBSTR(A, 2, 3), 'x', 4) = 1"},
        {"SELECT CONVERT(NVARCHAR, FECHA, 103), convert(int, NUMERO) FROM MV_ASIENTOS",
         "SELECT TO_CHAR( FECHA, 'DD/MM/YYYY'), TO_NUMBER( NUMERO) FROM MV_ASIENTOS"},
        {"SELECT '' AS X FROM T WHERE A = '' AND B='' AND C = 103",
         "SELECT '' AS X FROM T WHERE A  IS NULL  AND B IS NULL  AND C = 103"},
        {"SELECT SUBSTRING(CODIGO,1,2), ISNULL(DESCRIPCION,'x') FROM T",
         "SELECT SUBSTR(CODIGO,1,2), NVL(DESCRIPCION,'x') FROM T"},
    };
    // The match is exact, so the doubled and trailing blanks in the expected texts count too.
    for (const Caso& c : casos) EXPECT_EQ(db.ORACLE_Dicc(c.entrada).toStdString(), c.salida) << c.entrada;

    // A TOP with no column list after its number and a literal that is never closed raise
    // vb::Error instead of returning a text.
    EXPECT_THROW(db.ORACLE_Dicc("SELECT TOP 5"), vb::Error);
    EXPECT_THROW(db.ORACLE_Dicc("SELECT * FROM T WHERE A = 'abierta"), vb::Error);

    // The same object changes dialect as soon as its string changes, so the provider is looked at
    // on each call and brackets and TOP come back untouched.
    db.gConnString = "PROVIDER=SQLOLEDB;Server=S;Database =D;UId=D;Pwd=D;";
    EXPECT_EQ(db.ORACLE_Dicc("SELECT TOP 1 [A] FROM T"), "SELECT TOP 1 [A] FROM T");
}

TEST(AdaptaSQLOracleTest, ForTheAccessRecordByTheGivenConnectionString) {
    // Only its arguments count: no shared object is read.
    const QString sql = "Select TOP 1 * from Control_Acceso  with(nolock) ";
    // Without the Oracle provider the text returns as it came, trailing blank included.
    EXPECT_EQ(AdaptaSQLOracle(sql, "PROVIDER=SQLOLEDB;Server=srv;"), sql);
    // TOP 1 is taken out and its number reappears in the ROWNUM condition at the very end, behind
    // the with(nolock) hint, which stays.
    EXPECT_EQ(AdaptaSQLOracle(sql, kOracle), "Select  *  from Control_Acceso  with(nolock)  WHERE ROWNUM <=  1 ");
    EXPECT_EQ(AdaptaSQLOracle("len", kOracle), "LENGTH");
    EXPECT_EQ(AdaptaSQLOracle("len", ""), "len");
    // This rewrite is narrower than ORACLE_Dicc, which accepts TOP with a column list.
    EXPECT_THROW(AdaptaSQLOracle("Select top 1 CODIGO from T", kOracle), vb::Error);
}

TEST(DialectoOracleTest, BatchStatements) {
    // The preparation drops SET NOCOUNT ON and GO, shortens the transaction statements and turns
    // each CR LF pair into a blank. The lone line feed inside the DELETE survives, and so do the
    // brackets and the date literal: the dictionary rewrite is no part of this step.
    const QString lote = PreparaLoteOracle(
        "SET NOCOUNT ON\r\nBEGIN TRANSACTION\r\nIF NOT EXISTS (SELECT * FROM T WHERE A = 1)\r\n"
        "INSERT INTO T (A) VALUES (1)\r\nGO\r\nupdate T SET A = 2 WHERE [B] = '01/02/2024'\r\nDELETE FROM U\nWHERE X = "
        "1\r\n"
        "COMMIT TRANSACTION");
    EXPECT_EQ(lote.toStdString(),
              " SET TRANSACTION IF NOT EXISTS (SELECT * FROM T WHERE A = 1) INSERT INTO T (A) VALUES (1) update T SET "
              "A = 2 WHERE [B] = '01/02/2024' DELETE FROM U\nWHERE X = 1 COMMIT");
    QStringList partes;
    QString resto = lote;
    int inicio = 0, fin = 0;
    // Both limits are positions in resto, not in lote, so the text must be cut at fin before the
    // next search. The first pass takes SET TRANSACTION and leaves a text that starts at IF; the
    // loop ends when no statement is found.
    while (LimitesSentenciaOracle(resto, &inicio, &fin)) {
        partes << resto.mid(inicio, fin - inicio).trimmed();
        resto = resto.mid(fin).trimmed();
    }
    // The SELECT inside the IF condition and the SET inside the UPDATE do not start pieces of
    // their own, whereas the IF condition and the INSERT after it are two pieces.
    EXPECT_EQ(partes, QStringList({"SET TRANSACTION", "IF NOT EXISTS (SELECT * FROM T WHERE A = 1)",
                                   "INSERT INTO T (A) VALUES (1)", "update T SET A = 2 WHERE [B] = '01/02/2024'",
                                   "DELETE FROM U\nWHERE X = 1", "COMMIT"}));
    // An empty answer marks a piece with nothing to execute; other statements, such as the INSERT,
    // come back unchanged.
    EXPECT_EQ(FiltroSentenciaOracle(partes[1]), "");
    EXPECT_EQ(FiltroSentenciaOracle("SET NOCOUNT OFF"), "");
    EXPECT_EQ(FiltroSentenciaOracle(partes[2]), partes[2]);

    int a = 0, b = 0;
    EXPECT_FALSE(LimitesSentenciaOracle("SELECT 1", &a, &b)) << "text without a keyword never runs";
}

}  // namespace
