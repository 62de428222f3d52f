// Batches split as SQL Server reads them, the statements that change data and schema, and the values read back.
#include "TsqlFixture.h"

#include "platform/tsql/Rewriter.h"

#include <QRegularExpression>

#include <sqlite3.h>

namespace {

TEST(TsqlRewrite, SplitsStatementsJoinedByLineBreaks) {
    // Keywords inside a text, a bracketed name or a comment must not split. In the second batch
    // both 'a\nSELECT b' and [x\nSELECT] hold a line break followed by SELECT, yet the answer is
    // 2: the INSERT, and the SELECT that reads FROM T.
    struct { const char* batch; int statements; } cases[] = {
        {"BEGIN TRANSACTION \r\r\rINSERT INTO T (A) VALUES ('x')\rUPDATE T SET A = 'y' WHERE A = 'x'\r", 3},
        {"INSERT INTO T (A) VALUES ('a\nSELECT b')\nSELECT [x\nSELECT]\nFROM T", 2},
        {"SELECT 1 -- SELECT 2\nSELECT /* UPDATE T SET A = 1 */ 3", 2},
        {"SELECT CASE WHEN A = 1 THEN 'x' ELSE 'y' END FROM T\nDELETE T", 2},
        {"INSERT INTO T (A) SELECT A FROM U UNION SELECT A FROM V\nSELECT 1", 2},
        {"if not exists(select 1 from T where A = 'b') INSERT INTO T (A) VALUES ('b') SELECT 2", 2},
        {"IF EXISTS (SELECT 1 FROM T) BEGIN DELETE T UPDATE U SET A = 1 END ELSE SELECT 3\nSELECT 4", 2},
        {"SET NOCOUNT ON SELECT 1; SELECT 2", 3},
        {"ALTER TABLE T ADD C INT NULL CONSTRAINT DF_T_C DEFAULT (0)\nALTER TABLE T DROP COLUMN D", 2},
        {"CREATE VIEW [dbo].[V]\r\nAS\r\n SELECT A FROM T UNION SELECT B FROM U", 1},
        {"COMMIT TRANSACTION\nROLLBACK\nBEGIN TRAN SELECT 1", 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tsql::splitBatch(QString::fromUtf8(c.batch)).size(), c.statements) << c.batch;
}

// TOP 1 has to move to the end as LIMIT 1, after the WHERE, because SQLite takes its row limit
// last. The nolock hint has to vanish, since SQLite has no such table hint. A repeated call with
// the same text must give the same SQL.
TEST(TsqlRewrite, IsCachedByStatementText) {
    const QString s = QStringLiteral("SELECT TOP 1  * FROM MA_UNIDARIOS with(nolock)  WHERE LTRIM(RTRIM(PATENTE)) ='A'");
    const QString first = tsql::rewrite(s);
    EXPECT_EQ(tsql::rewrite(s), first);
    EXPECT_TRUE(first.endsWith(QLatin1String("LIMIT 1")));
    EXPECT_FALSE(first.contains(QLatin1String("nolock"), Qt::CaseInsensitive));
}

// LTRIM directly inside RTRIM, or the reverse, folds into one call, whatever the case and blanks.
// Two trims of the same side stay two calls, and so does a pair with something between them: in
// RTRIM(LTRIM(A) + 'x') the outer trim works on another value. Four alternating trims fold pair by
// pair, which leaves 2.
TEST(TsqlRewrite, BothTrimsOfOneValueAreOneCall) {
    const struct {
        const char* expression;
        int calls;
    } cases[] = {{"RTRIM(LTRIM(A))", 1}, {"ltrim ( Rtrim(A) )", 1}, {"RTRIM(LTRIM(A) + 'x')", 2},
                 {"RTRIM(RTRIM(A))", 2}, {"RTRIM(LTRIM(RTRIM(LTRIM(A))))", 2}};
    for (const auto& c : cases) {
        const QString sql = tsql::rewrite(QStringLiteral("SELECT B FROM T WHERE %1 = 'x'").arg(QLatin1String(c.expression)));
        // The pattern counts tsql_trim, tsql_ltrim and tsql_rtrim alike, so a folded pair counts
        // once and an unfolded one twice.
        EXPECT_EQ(sql.count(QRegularExpression(QStringLiteral("tsql_[lr]?trim\\("))), c.calls) << c.expression << "\n"
                                                                                               << sql.toStdString();
    }
}

// The text is read day first with a two-digit year: '5/2/24 14:30' is 5 February 2024 and is
// stored as 2024-02-05 14:30:00.000. Year first and with a fixed width, stored dates sort and
// compare correctly as plain text, which holds only while every write goes through this
// conversion.
TEST_F(TsqlTest, DatesAreStoredInOneFormAndReadFromEveryText) {
    run(QStringLiteral("UPDATE MA_UNIDARIOS SET VTO_SEGURO = '5/2/24 14:30' WHERE PATENTE = 'AAA111'"));
    sqlite3_stmt* st = nullptr;
    // Read straight through SQLite, not the session, so the stored text is seen before any
    // conversion to a date value.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT VTO_SEGURO FROM MA_UNIDARIOS ORDER BY PATENTE", -1, &st, nullptr), SQLITE_OK);
    QStringList stored;
    while (sqlite3_step(st) == SQLITE_ROW) stored << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // sqlite3_close refuses with SQLITE_BUSY while a statement is still open, so it is released
    // before the checks. The texts were already copied, as SQLite's pointer is good only until the
    // next step or finalize.
    sqlite3_finalize(st);
    EXPECT_EQ(stored, QStringList({"2024-02-05 14:30:00.000", "2023-12-01 00:00:00.000", "2024-01-02 08:30:00.000"}));

    // Day first, compact, with a T, and the stored form itself: each literal must be brought to
    // the stored form before comparing, or it would not equal the row written above.
    for (const char* text : {"05/02/2024 14:30", "20240205 14:30:00", "2024-02-05T14:30:00", "2024-02-05 14:30:00.000"})
        EXPECT_EQ(show(scalar(QStringLiteral("SELECT PATENTE FROM MA_UNIDARIOS WHERE VTO_SEGURO = '%1'").arg(QLatin1String(text)))),
                  QStringLiteral("AAA111")) << text;
    // Compared as plain text, "2024-..." sorts before "31/12/2023" and the count would be 0. Read
    // as a date, the literal lies before the rows of 2 January and 5 February 2024, giving 2.
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT COUNT(*) FROM MA_UNIDARIOS WHERE VTO_SEGURO > '31/12/2023'"))), QStringLiteral("2"));
    // A number added to a datetime counts days, so the limit is about a hundred years ahead and
    // all three rows fall before it.
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT COUNT(*) FROM MA_UNIDARIOS WHERE VTO_SEGURO < GETDATE() + 36500"))), QStringLiteral("3"));
}

// The two tables are joined without a condition between them, and the WHERE picks one row of each,
// so a single row carries both the stored columns and the computed ones. Types must come from the
// declarations where there is a column and from the expression where there is none.
TEST_F(TsqlTest, ValuesComeBackAsTheDeclaredTypes) {
    const tsql::BatchResult r = run(QStringLiteral(
        "SELECT PATENTE, TIPO, CAP_KILOS, VTO_SEGURO, ACTIVO, Importe, FECHA, Importe * 2 AS Doble, GETDATE() AS Hoy, "
        "'abc' AS Texto FROM MA_UNIDARIOS, MV_ASIENTOSCCOSTO WHERE PATENTE = 'AAA111' AND NUMERO = '00000002'"));
    ASSERT_EQ(r.resultSets.size(), 1);
    const tsql::ResultSet& rs = r.resultSets[0];
    // In the order of the select list, which is how the loop below pairs them. A computed column
    // counts as nullable even when its source is not: Importe is NOT NULL, Importe * 2 is
    // nullable. The literal 'abc' has no declared type and takes its own length, 3, as its size.
    struct { const char* name; int ado; int size; const char* declared; bool nullable; vb::VarType value; } expected[] = {
        {"PATENTE", 200, 10, "varchar(10)", false, vb::VarType::String},
        {"TIPO", 129, 1, "char(1)", true, vb::VarType::String},
        {"CAP_KILOS", 3, 4, "int", true, vb::VarType::Long},
        {"VTO_SEGURO", 135, 16, "datetime", true, vb::VarType::Date},
        {"ACTIVO", 11, 2, "bit", false, vb::VarType::Boolean},
        {"Importe", 6, 8, "money", false, vb::VarType::Currency},
        {"FECHA", 135, 16, "datetime", false, vb::VarType::Date},
        {"Doble", 6, 8, "money", true, vb::VarType::Currency},   // money * int is money, as SQL Server types it
        {"Hoy", 135, 16, "datetime", true, vb::VarType::Date},   // typed as a date even where it is Null
        {"Texto", 200, 3, "", true, vb::VarType::String},
    };
    // Both sizes are asserted, not just expected, because the loop indexes the expected array and
    // the first row by column number.
    ASSERT_EQ(rs.columns.size(), int(std::size(expected)));
    ASSERT_EQ(rs.rows.size(), 1);
    for (int i = 0; i < rs.columns.size(); ++i) {
        const tsql::Column& c = rs.columns[i];
        EXPECT_EQ(c.name.toStdString(), expected[i].name);
        EXPECT_EQ(c.adoType, expected[i].ado) << c.name.toStdString();
        EXPECT_EQ(c.definedSize, expected[i].size) << c.name.toStdString();
        EXPECT_EQ(c.declaredType.toStdString(), expected[i].declared);
        EXPECT_EQ(c.nullable, expected[i].nullable) << c.name.toStdString();
        EXPECT_EQ(rs.rows[0][i].type(), expected[i].value) << c.name.toStdString();
    }
    // A plain column can be traced back to the table and column it was read from.
    EXPECT_EQ(rs.columns[0].baseTable, QStringLiteral("MA_UNIDARIOS"));
    EXPECT_EQ(rs.columns[5].baseColumn, QStringLiteral("Importe"));
    EXPECT_EQ(show(rs.rows[0][5]), QStringLiteral("0.2"));
    EXPECT_EQ(show(rs.rows[0][6]), QStringLiteral("2024-01-06 10:15:00"));
}

// Amounts are rounded when they are stored, to the scale of the column. raw() counts
// ten-thousandths, so '1234.56789', given here as a text, becomes 1234.5679 and reads back as
// 12345679.
TEST_F(TsqlTest, MoneyStaysExactToFourDecimals) {
    run(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, IMPORTE, CANTIDAD) VALUES ('FC', 0.1, 1.005)\n"
                       "INSERT INTO AUX_MV_CPTE (TC, IMPORTE, CANTIDAD) VALUES ('FC', 0.2, 2)\n"
                       "INSERT INTO AUX_MV_CPTE (TC, IMPORTE, CANTIDAD) VALUES ('FC', '1234.56789', 3)"));
    const tsql::BatchResult r = run(QStringLiteral("SELECT IMPORTE, CANTIDAD FROM AUX_MV_CPTE ORDER BY ID"));
    ASSERT_EQ(r.resultSets[0].rows.size(), 3);
    EXPECT_EQ(r.resultSets[0].rows[2][0].type(), vb::VarType::Currency);
    EXPECT_EQ(r.resultSets[0].rows[2][0].currencyValue().raw(), 12345679);
    EXPECT_EQ(r.resultSets[0].rows[0][1].type(), vb::VarType::Decimal);
    // 1.005 has no exact binary form and lies just below it as a double, so rounding the double
    // would give 1.00. The decimal column has to round the digits as written, half up, to 1.01.
    EXPECT_EQ(show(r.resultSets[0].rows[0][1]), QStringLiteral("1.01"));
    // 0.1 + 0.2 summed as amounts, not as binary fractions.
    const vb::Variant sum = scalar(QStringLiteral("SELECT SUM(IMPORTE) FROM AUX_MV_CPTE WHERE IMPORTE < 1"));
    // The filter leaves the third row out. As doubles 0.1 + 0.2 is 0.30000000000000004; as amounts
    // it is 1000 + 2000 = 3000 ten-thousandths, and the sum must still be typed as money.
    EXPECT_EQ(sum.type(), vb::VarType::Currency);
    EXPECT_EQ(sum.currencyValue().raw(), 3000);
    // SQL Server averages an int column as an int, while SQLite's own avg() gives a floating
    // value; the result must show as a whole number.
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT AVG(CAP_KILOS) FROM MA_UNIDARIOS"))), QStringLiteral("14000"));
}

// The steps build on each other, since every expected identity follows from the inserts before it:
// 1 and 2 singly, 3 and 4 by the copy, 10 by hand, 11 after it, and 1 again once the table is
// truncated.
TEST_F(TsqlTest, IdentityFillsTheColumnAndAnswersAtAtIdentity) {
    run(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, USUARIO, COLUMNA1) VALUES ('FC', 'PC1|juan', 'uno')"));
    EXPECT_EQ(session->lastIdentity(), 1);
    run(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, USUARIO, COLUMNA1) VALUES ('FC', 'PC1|juan', 'dos')"));
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT @@IDENTITY AS ID FROM AUX_MV_CPTE"))), QStringLiteral("2"));
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT SCOPE_IDENTITY()"))), QStringLiteral("2"));

    // Without a column list the identity is left out, as SQL Server does.
    const tsql::BatchResult copy = run(QStringLiteral(
        " INSERT INTO AUX_MV_CPTE SELECT TC, USUARIO, 'copia', IMPORTE, CANTIDAD FROM AUX_MV_CPTE WHERE TC = 'FC' "));
    // The five selected values fill the columns after the identity in table order, so 'copia'
    // lands in COLUMNA1. The two rows get 3 and 4, and the last identity is that of the last row
    // inserted.
    EXPECT_EQ(copy.recordsAffected, 2);
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT MAX(ID) FROM AUX_MV_CPTE WHERE COLUMNA1 = 'copia'"))), QStringLiteral("4"));
    EXPECT_EQ(session->lastIdentity(), 4);

    // An explicit identity is taken only while the option is ON. The counter must follow the value
    // given, so the next plain insert gets 11, not 5. Turning the option OFF again matters: on the
    // server an insert without the ID is refused while it is ON.
    run(QStringLiteral("SET IDENTITY_INSERT AUX_MV_CPTE ON\nINSERT INTO AUX_MV_CPTE (ID, TC) VALUES (10, 'NC')\nSET IDENTITY_INSERT AUX_MV_CPTE OFF"));
    run(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC) VALUES ('NC')"));
    EXPECT_EQ(session->lastIdentity(), 11);
    // An identity column can be filled but not updated; the server refuses that with 8102.
    EXPECT_EQ(session->execute(QStringLiteral("UPDATE AUX_MV_CPTE SET ID = 99 WHERE ID = 11")).errors.value(0).nativeError, 8102);

    // TRUNCATE starts the identity again from its seed. A DELETE of all rows would go on counting
    // from 11.
    run(QStringLiteral("TRUNCATE TABLE AUX_MV_CPTE"));
    run(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC) VALUES ('FC')"));
    EXPECT_EQ(session->lastIdentity(), 1);
}

// T-SQL lets DELETE name its table without FROM, which SQLite's grammar does not accept.
TEST_F(TsqlTest, DeleteWithoutFromAndConditionalStatements) {
    const tsql::BatchResult del = run(QStringLiteral("DELETE MA_UNIDARIOS WHERE PATENTE = 'ccc333'"));
    EXPECT_EQ(del.recordsAffected, 1);

    const QString once = QStringLiteral(
        "if not exists(select PATENTE from MA_UNIDARIOS where PATENTE = 'DDD444')  INSERT INTO MA_UNIDARIOS (PATENTE, MODELO) "
        "VALUES ('DDD444', 'nuevo')");
    // The first run finds no DDD444 and inserts it; the second finds it and does nothing. A
    // condition ignored the second time would insert the row again.
    run(once);
    run(once);
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT COUNT(*) FROM MA_UNIDARIOS WHERE PATENTE = 'DDD444'"))), QStringLiteral("1"));

    // One row was deleted and one added, so the table is back to three rows, the condition is
    // false and the ELSE runs. Its block holds two UPDATEs with only a blank between them, and
    // both must run. A text joined with Null is Null, so 'pocosT' can only come out when MODELO
    // and TIPO are both set.
    run(QStringLiteral("IF (SELECT COUNT(*) FROM MA_UNIDARIOS) > 5 SELECT 'muchos' ELSE BEGIN UPDATE MA_UNIDARIOS SET MODELO = 'pocos' "
                       "WHERE PATENTE = 'DDD444' UPDATE MA_UNIDARIOS SET TIPO = 'T' WHERE PATENTE = 'DDD444' END"));
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT MODELO + TIPO FROM MA_UNIDARIOS WHERE PATENTE = 'DDD444'"))), QStringLiteral("pocosT"));
}

// In the select list ID = 1 names a column ID with the value 1; it is not a comparison. The view's
// name holds a blank, so it must stay quoted all the way to SQLite.
TEST_F(TsqlTest, ViewScriptOfTheDesignerRunsTwice) {
    // The batches a saved view is created with, GO lines taken out.
    const QStringList batches = {
        QStringLiteral("SET QUOTED_IDENTIFIER ON "),
        QStringLiteral("SET ANSI_NULLS ON "),
        QStringLiteral("if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[CC_VISTA 1]') and "
                       "OBJECTPROPERTY(id, N'IsView') = 1) \r\ndrop view [dbo].[CC_VISTA 1]"),
        QStringLiteral("CREATE VIEW [dbo].[CC_VISTA 1]\r\nAS\r\n SELECT PATENTE, MODELO, ID = 1 FROM MA_UNIDARIOS WHERE TIPO = 'S' "),
        QStringLiteral("SET QUOTED_IDENTIFIER OFF"),
    };
    // The first pass has nothing to drop. In the second the view exists, so the drop must really
    // happen, or CREATE VIEW would find its name taken. That depends on sysobjects, object_id and
    // OBJECTPROPERTY agreeing on the bracketed name.
    for (int pass = 0; pass < 2; ++pass)
        for (const QString& b : batches) run(b);
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT COUNT(*) FROM [CC_VISTA 1] WHERE MODELO LIKE 'cam%'"))), QStringLiteral("1"));
    // tables(true) gives the views and tables(false) must leave them out.
    EXPECT_TRUE(session->tables(true).contains(QStringLiteral("CC_VISTA 1")));
    EXPECT_FALSE(session->tables(false).contains(QStringLiteral("CC_VISTA 1")));
    // The new definition replaces the old one whole. The filter on TIPO is gone, so all three rows
    // are seen.
    run(QStringLiteral("ALTER VIEW dbo.[CC_VISTA 1] AS SELECT PATENTE FROM MA_UNIDARIOS"));
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT COUNT(*) FROM [CC_VISTA 1]"))), QStringLiteral("3"));
}

// SQLite refuses writes to a view unless triggers carry them out, while SQL Server passes them to
// the table beneath when they touch only one. The GO lines keep each CREATE VIEW at the start of
// its own batch.
TEST_F(TsqlTest, ViewOfOneTableTakesWritesLikeOnTheServer) {
    run(QStringLiteral("CREATE TABLE dbo.MV_CPTEACCIONES (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, TC varchar(4) NOT NULL, "
                       "ACCION varchar(20) NULL, FECHAHORA datetime NULL CONSTRAINT DF_ACC_FECHA DEFAULT (getdate()), "
                       "ORIGEN varchar(10) NOT NULL CONSTRAINT DF_ACC_ORIGEN DEFAULT ('flota'))\nGO\n"
                       "CREATE VIEW dbo.V_MV_CPTEACCIONES AS SELECT ID, TC, ACCION, FECHAHORA, ORIGEN FROM dbo.MV_CPTEACCIONES\nGO\n"
                       "CREATE VIEW dbo.V_UNIDARIOS_CC AS SELECT v.PATENTE, c.CODIGO FROM MA_UNIDARIOS v JOIN TA_CCOSTO c ON "
                       "c.DESCRIPCION = v.PATENTE"));
    // Columns left out of the insert take the table's defaults, so ORIGEN becomes 'flota' and
    // FECHAHORA the current time, and the identity is the table's own. The leading blanks of '
    // FC' are part of the value: only trailing ones are ignored in comparisons, and the DELETE
    // below has to repeat them.
    const tsql::BatchResult ins = run(QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES (TC,ACCION) VALUES ('  FC','ALTA')"));
    EXPECT_EQ(ins.recordsAffected, 1);
    EXPECT_EQ(session->lastIdentity(), 1);
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT ORIGEN + '|' + ACCION FROM MV_CPTEACCIONES WHERE ID = 1"))), QStringLiteral("flota|ALTA"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT FECHAHORA FROM V_MV_CPTEACCIONES")).type(), vb::VarType::Date);
    EXPECT_EQ(run(QStringLiteral("UPDATE V_MV_CPTEACCIONES SET ACCION = 'BAJA' WHERE ID = 1")).recordsAffected, 1);
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT ACCION FROM MV_CPTEACCIONES"))), QStringLiteral("BAJA"));
    // The text has 26 characters and ACCION takes 20: a write through the view is held to the
    // table's widths.
    EXPECT_EQ(session->execute(QStringLiteral("UPDATE V_MV_CPTEACCIONES SET ACCION = 'una acción demasiado larga'")).errors.value(0).nativeError,
              8152);
    EXPECT_EQ(run(QStringLiteral("DELETE V_MV_CPTEACCIONES WHERE TC = '  FC'")).recordsAffected, 1);
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT COUNT(*) FROM MV_CPTEACCIONES"))), QStringLiteral("0"));
    // A view over a join has no single table to delete from, which the server refuses with 4405.
    EXPECT_EQ(session->execute(QStringLiteral("DELETE V_UNIDARIOS_CC")).errors.value(0).nativeError, 4405);
}

// A NOT NULL column needs its default to fill the rows already there. A nullable one leaves them
// Null even with a default, and there SQLite differs: it shows the default of an added column in
// the old rows too.
TEST_F(TsqlTest, AlterTableAddsColumnsAsSqlServerDoes) {
    run(QStringLiteral("ALTER TABLE dbo.MA_UNIDARIOS ADD ID INT Null "));
    run(QStringLiteral("ALTER TABLE dbo.MA_UNIDARIOS ADD P_COLOR varchar(5) Null  CONSTRAINT DF_MA_UNIDARIOS_P_COLOR DEFAULT ('rojo')"));
    run(QStringLiteral("ALTER TABLE dbo.MA_UNIDARIOS ADD P_EJES int Not Null  CONSTRAINT DF_MA_UNIDARIOS_P_EJES DEFAULT (2)"));
    // Rows already there: a nullable column stays empty, a NOT NULL one takes the default.
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT COUNT(*) FROM MA_UNIDARIOS where id  is null  or id = '' "))), QStringLiteral("3"));
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT COUNT(*) FROM MA_UNIDARIOS WHERE P_COLOR IS NULL AND P_EJES = 2"))), QStringLiteral("3"));
    // A row inserted afterwards does take the default, even for the nullable column.
    run(QStringLiteral("INSERT INTO MA_UNIDARIOS (PATENTE) VALUES ('EEE555')"));
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT P_COLOR FROM MA_UNIDARIOS WHERE PATENTE = 'EEE555'"))), QStringLiteral("rojo"));
    run(QStringLiteral("update MA_UNIDARIOS set id =1 where PATENTE = 'AAA111'"));
    // The new column is held to its declared type and length like the others.
    EXPECT_EQ(session->execute(QStringLiteral("UPDATE MA_UNIDARIOS SET P_COLOR = 'amarillo'")).errors.value(0).nativeError, 8152);
    // A column name already in use is refused with 2705, without regard to case.
    EXPECT_EQ(session->execute(QStringLiteral("ALTER TABLE MA_UNIDARIOS ADD ID INT NULL")).errors.value(0).nativeError, 2705);

    // The table is found although its name comes in lower case. The three added columns follow the
    // original six in the order they were added, so ID is at index 6, P_COLOR at 7 and P_EJES at
    // 8.
    const QList<tsql::Column> cols = session->columnsOf(QStringLiteral("ma_unidarios"));
    ASSERT_EQ(cols.size(), 9);
    EXPECT_EQ(cols[6].name, QStringLiteral("ID"));
    EXPECT_EQ(cols[7].declaredType, QStringLiteral("varchar(5)"));
    EXPECT_EQ(cols[7].definedSize, 5);
    EXPECT_FALSE(cols[8].nullable);
}

// These statements are in SQLite's own syntax, with one value bound to each ? in order. The rules
// of the columns still hold for bound values: 'aaa111' has to find AAA111, because the text
// collation ignores case.
TEST_F(TsqlTest, NativeStatementsBindVariants) {
    const tsql::BatchResult w = session->executeNative(
        QStringLiteral("UPDATE \"MA_UNIDARIOS\" SET \"VTO_SEGURO\" = ?, \"CAP_KILOS\" = ?, \"ACTIVO\" = ? WHERE \"PATENTE\" = ?"),
        {vb::Variant(QDateTime(QDate(2025, 3, 4), QTime(9, 0))), vb::Variant(int32_t(1500)), vb::Variant(false),
         vb::Variant(QStringLiteral("aaa111"))});
    ASSERT_TRUE(w.errors.isEmpty());
    EXPECT_EQ(w.recordsAffected, 1);
    const tsql::BatchResult r = session->executeNative(
        QStringLiteral("SELECT VTO_SEGURO, CAP_KILOS, ACTIVO FROM MA_UNIDARIOS WHERE PATENTE = ?"), {vb::Variant("AAA111")});
    ASSERT_EQ(r.resultSets.value(0).rows.size(), 1);
    EXPECT_EQ(show(r.resultSets[0].rows[0][0]), QStringLiteral("2025-03-04 09:00:00"));
    EXPECT_EQ(show(r.resultSets[0].rows[0][1]), QStringLiteral("1500"));
    EXPECT_EQ(show(r.resultSets[0].rows[0][2]), QStringLiteral("false"));
    // A text bound into a date column is read as the server reads it.
    session->executeNative(QStringLiteral("UPDATE MA_UNIDARIOS SET VTO_SEGURO = ? WHERE PATENTE = 'AAA111'"), {vb::Variant("15/06/2025")});
    // Day first, as 15 can be no month, and midnight where no time is given.
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT VTO_SEGURO FROM MA_UNIDARIOS WHERE PATENTE = 'AAA111'"))), QStringLiteral("2025-06-15 00:00:00"));
    // BBB222 is already the key of another row. SQLite's constraint failure has to come back under
    // the server's number, 2627.
    EXPECT_EQ(session->executeNative(QStringLiteral("UPDATE MA_UNIDARIOS SET PATENTE = ? WHERE PATENTE = 'AAA111'"),
                                     {vb::Variant("BBB222")}).errors.value(0).nativeError, 2627);
}

// Covers the three ways bytes get in: bound as a byte array, written as a 0x literal, and given as
// a text.
TEST_F(TsqlTest, BinaryColumnsKeepEveryByte) {
    run(QStringLiteral("CREATE TABLE AUX_FOTOS (ID int NOT NULL PRIMARY KEY, FOTO image NULL, HUELLA binary(4) NULL, "
                       "CLAVE varbinary(3) NULL)"));
    QByteArray all;
    // Every byte value once. The zero comes first, so any step that treated the data as a C string
    // would keep nothing of it.
    for (int i = 0; i < 256; ++i) all.append(char(i));
    const QString insert = QStringLiteral("INSERT INTO AUX_FOTOS (ID, FOTO, HUELLA, CLAVE) VALUES (?, ?, ?, ?)");
    ASSERT_TRUE(session->executeNative(insert, {vb::Variant(int32_t(1)), vb::Variant::bytes(all), vb::Variant::bytes("\x01"),
                                                vb::Variant::bytes(QByteArray())}).errors.isEmpty());
    // HUELLA is left out and must read back as Null, unlike the empty CLAVE of the first row. The
    // ñ of 'añ' is the single byte F1 in the code page; in UTF-8 it would take two, C3 B1.
    run(QStringLiteral("INSERT INTO AUX_FOTOS (ID, FOTO, CLAVE) VALUES (2, 0x00FF, 'añ')"));

    // ISNULL makes COPIA an expression, so it has no column to take its type from and reports 204
    // where FOTO itself reports 205. The first row's FOTO is not Null, so its copy must hold the
    // same 256 bytes.
    const tsql::BatchResult r = run(QStringLiteral("SELECT FOTO, HUELLA, CLAVE, ISNULL(FOTO, 0x) AS COPIA FROM AUX_FOTOS ORDER BY ID"));
    ASSERT_EQ(r.resultSets.value(0).rows.size(), 2);
    const auto& cols = r.resultSets[0].columns;
    EXPECT_EQ(cols[0].adoType, 205);
    EXPECT_EQ(cols[1].adoType, 128);
    EXPECT_EQ(cols[1].definedSize, 4);
    EXPECT_EQ(cols[2].adoType, 204);
    EXPECT_EQ(cols[3].adoType, 204);   // an expression holding blobs
    const auto& first = r.resultSets[0].rows[0];
    ASSERT_TRUE(first[0].isBytes());
    EXPECT_EQ(first[0].bytesValue(), all);
    EXPECT_EQ(show(first[1]), QStringLiteral("0x01000000"));   // binary(n) is padded as the server pads it
    ASSERT_TRUE(first[2].isBytes());                            // an empty array is kept, not made Null
    EXPECT_TRUE(first[2].bytesValue().isEmpty());
    EXPECT_EQ(first[3].bytesValue(), all);
    const auto& second = r.resultSets[0].rows[1];
    EXPECT_EQ(show(second[0]), QStringLiteral("0x00FF"));
    EXPECT_TRUE(second[1].isNull());
    EXPECT_EQ(show(second[2]), QStringLiteral("0x61F1"));   // a text is stored as its bytes in the code page
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT COUNT(*) FROM AUX_FOTOS WHERE CLAVE = 0x61F1"))), QStringLiteral("1"));

    // Four bytes for a varbinary(3), then five bound for a binary(4): short values are padded,
    // long ones refused, and bound values are checked like literals. The refused update leaves
    // CLAVE as it was.
    EXPECT_EQ(session->execute(QStringLiteral("UPDATE AUX_FOTOS SET CLAVE = 0x01020304 WHERE ID = 2")).errors.value(0).nativeError, 8152);
    EXPECT_EQ(session->executeNative(QStringLiteral("UPDATE AUX_FOTOS SET HUELLA = ? WHERE ID = 2"), {vb::Variant::bytes("12345")})
                  .errors.value(0).nativeError, 8152);
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT CLAVE FROM AUX_FOTOS WHERE ID = 2"))), QStringLiteral("0x61F1"));
}

// 'abc' and 'ABC  ' are one value, as case and trailing blanks do not count, while 'Abd' and 'abé'
// stay apart: three distinct values in four rows. DISTINCT, GROUP BY, <, MIN and ORDER BY must all
// agree on this.
TEST_F(TsqlTest, OneCollationForEveryTextComparison) {
    run(QStringLiteral("SET NOCOUNT ON\nSET DATEFORMAT dmy\n"
                       "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('X1', 'abc')\n"
                       "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('X2', 'ABC  ')\n"
                       "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('X3', 'Abd')\n"
                       "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('X4', 'abé')"));
    // Keeps the rows the fixture put in TA_CCOSTO out of the counts.
    const QString x = QStringLiteral(" FROM TA_CCOSTO WHERE CODIGO LIKE 'X%'");
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT COUNT(DISTINCT DESCRIPCION)") + x)), QStringLiteral("3"));
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT DESCRIPCION") + x + QStringLiteral(" GROUP BY DESCRIPCION) g"))),
              QStringLiteral("3"));
    // Both spellings of abc lie before 'ABD'; 'Abd' equals it and 'abé' sorts after it, so 2.
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT COUNT(*)") + x + QStringLiteral(" AND DESCRIPCION < 'ABD'"))), QStringLiteral("2"));
    // The value comes back as it was stored, in capitals and with its two trailing blanks: the
    // collation decides the comparison and does not change the text.
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT MIN(DESCRIPCION)") + x + QStringLiteral(" AND CODIGO <> 'X1'"))), QStringLiteral("ABC  "));
    // X1 and X2 tie on DESCRIPCION, so CODIGO settles their order. Sorted by bytes, the capitals
    // of X2 and X3 would come first.
    const tsql::BatchResult r = run(QStringLiteral("SELECT CODIGO") + x + QStringLiteral(" ORDER BY DESCRIPCION, CODIGO"));
    QStringList order;
    for (const auto& row : r.resultSets[0].rows) order << show(row[0]);
    EXPECT_EQ(order, QStringList({"X1", "X2", "X3", "X4"}));
    // An assignment of '' is a value, not a comparison.
    run(QStringLiteral("UPDATE TA_CCOSTO SET DESCRIPCION = '' WHERE DESCRIPCION = 'abd'"));
    // 'abd' matched 'Abd' in X3, and that row alone now holds the empty text.
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT CODIGO") + x + QStringLiteral(" AND DESCRIPCION = ''"))), QStringLiteral("X3"));
}

// The script adds the column only when the catalog does not list it, so it can run again and
// again. The second run must see what the first one added, or the ALTER would fail on the repeated
// name.
TEST_F(TsqlTest, CatalogQueriesOfMigrationScripts) {
    const QString add = QStringLiteral(
        "IF NOT EXISTS (SELECT * FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'ma_unidarios' AND COLUMN_NAME = 'P_EJES') "
        "ALTER TABLE MA_UNIDARIOS ADD P_EJES int NULL");
    run(add);
    run(add);
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT DATA_TYPE FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'MA_UNIDARIOS' "
                                         "AND COLUMN_NAME = 'VTO_SEGURO'"))), QStringLiteral("datetime"));
    // Six columns at first, plus P_EJES added once. The id in syscolumns has to be the number
    // OBJECT_ID gives for the same table.
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT COUNT(*) FROM syscolumns WHERE id = OBJECT_ID('MA_UNIDARIOS')"))), QStringLiteral("7"));
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT COUNT(*) FROM sys.tables WHERE name = 'ta_ccosto'"))), QStringLiteral("1"));
    // OBJECT_ID of an unknown name is Null, not an error, which is what lets scripts test for it.
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT ISNULL(OBJECT_ID('NO_EXISTE'), -1)"))), QStringLiteral("-1"));
}

// SYSTEM_USER is written without parentheses, so it has to be told apart from a column name.
TEST_F(TsqlTest, SystemUserIsTheLogin) {
    session->setLoginName(QStringLiteral("operador"));
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT SYSTEM_USER"))), QStringLiteral("operador"));
}

}  // namespace

// The statements of a batch are shaped from the batch's own tokens: each keeps its own columns and values, whatever
// stands between them (comments, semicolons, blanks), as when the batch comes again and its split is remembered.
TEST_F(TsqlTest, StatementsOfABatchKeepTheirOwnValues) {
    run(QStringLiteral("CREATE TABLE LOTE_PRUEBA (N int NULL, T varchar(20) NULL, F datetime NULL)"));
    // Made to mix statements up: a semicolon and a text inside a comment, the same columns in
    // another order, a text after --, a negative number, an N'' text, and a closing ;; that must
    // not count as a fifth statement.
    const QString lote = QStringLiteral("INSERT INTO LOTE_PRUEBA (N, T, F) VALUES (1, 'uno', '20261214') /* ; 'x' */\n"
                                        "INSERT INTO LOTE_PRUEBA (T, N) VALUES ('dos', 2);\n"
                                        "  UPDATE LOTE_PRUEBA SET T = 'DOS' WHERE N = 2 -- 'y'\n"
                                        "INSERT INTO LOTE_PRUEBA (N, T) VALUES (-3, N'tres');;");
    // Split here first, each statement is shaped from the tokens handed on; shaped again afterwards, from its own.
    const QStringList partes = tsql::splitBatch(lote);
    ASSERT_EQ(partes.size(), 4);
    QList<tsql::detail::Shape> entregadas;
    for (const QString& p : partes) {
        tsql::detail::Shape s;
        EXPECT_TRUE(tsql::detail::shapeOf(p, s)) << p.toStdString();
        entregadas << s;
    }
    // Shaped from the split's tokens, lent (the statement keeps them as they were) and handed over (numbered in
    // place): the same shape as from the text, values numbered alike.
    const tsql::Batch lentas = tsql::splitBatch(lote);
    // The number each token carries, for all tokens of a shape, so two shapes compare equal only
    // when the same tokens were numbered in the same order.
    const auto numeros = [](const tsql::detail::Shape& s) {
        QList<int> n;
        for (const auto& t : s.tokens) n << t.param;
        return n;
    };
    for (int i = 0; i < partes.size(); ++i) {
        SCOPED_TRACE(i);
        tsql::detail::Shape propia, prestada, cedida;
        tsql::detail::shapeOf(partes[i], propia);
        const QList<tsql::detail::Token> antes = lentas[i].tokens;
        ASSERT_FALSE(antes.isEmpty());
        ASSERT_TRUE(tsql::detail::shapeOf(lentas[i], prestada));
        // Built from iterators, the list gets storage of its own. A plain copy of a QList shares
        // it until one side writes, and here shapeOf is handed a statement whose tokens it may
        // number in place.
        tsql::Statement propio{lentas[i].text, QList<tsql::detail::Token>(antes.cbegin(), antes.cend())};
        ASSERT_TRUE(tsql::detail::shapeOf(std::move(propio), cedida));
        // Zero means not numbered yet: shaping a lent statement must leave its tokens untouched,
        // so the batch can be used again.
        for (const auto& t : lentas[i].tokens) EXPECT_EQ(t.param, 0);
        for (const tsql::detail::Shape* s : {&entregadas[i], &prestada, &cedida}) {
            EXPECT_EQ(s->key, propia.key);
            EXPECT_EQ(s->table, propia.table);
            EXPECT_EQ(s->columns, propia.columns);
            EXPECT_EQ(numeros(*s), numeros(propia));
            ASSERT_EQ(s->values.size(), propia.values.size());
            for (int k = 0; k < propia.values.size(); ++k) {
                EXPECT_EQ(s->values[k].text, propia.values[k].text);
                // Values are numbered from 1 in the order they stand, as SQLite numbers its
                // parameters. The first INSERT gives 1, 'uno' and '20261214' the numbers 1, 2 and
                // 3.
                EXPECT_EQ(s->values[k].param, k + 1);
            }
        }
    }
    // The second turn sends the same text again and must leave the same rows. The table is emptied
    // first, so three rows are expected each time.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        run(QStringLiteral("DELETE FROM LOTE_PRUEBA"));
        run(lote);
        const tsql::BatchResult r = run(QStringLiteral("SELECT N, T, F FROM LOTE_PRUEBA ORDER BY N"));
        ASSERT_EQ(r.resultSets.value(0).rows.size(), 3);
        const auto& filas = r.resultSets[0].rows;
        // Columns not named in an INSERT are Null. The row of 2 shows both that (T, N) was not
        // filled as (N, T) and that the UPDATE ran between the inserts, turning 'dos' into 'DOS'.
        EXPECT_EQ(show(filas[0][0]) + u'|' + show(filas[0][1]) + u'|' + show(filas[0][2]), QStringLiteral("-3|tres|NULL"));
        EXPECT_EQ(show(filas[1][0]) + u'|' + show(filas[1][1]), QStringLiteral("1|uno"));
        EXPECT_EQ(filas[1][2].dateValue().date(), QDate(2026, 12, 14));
        EXPECT_EQ(show(filas[2][0]) + u'|' + show(filas[2][1]) + u'|' + show(filas[2][2]), QStringLiteral("2|DOS|NULL"));
    }
}
