// Failures carry SQL Server's native numbers and SQLSTATEs; a batch goes on after a failed statement and a
// transaction stays open across calls until COMMIT or ROLLBACK.
#include "CaseName.h"
#include "TsqlFixture.h"

#include "platform/vb/Error.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <sqlite3.h>
#include <thread>

namespace {

// A statement expected to fail with exactly one diagnostic, and the two codes by which calling
// code can recognize the failure.
struct ErrorCase {
    const char* what;
    const char* statement;
    // The finer of the two codes: 2627, 2601, 547, 515 and 544 all share SQLSTATE 23000, so only
    // this number tells a duplicate key from a missing parent row or a refused Null.
    int native;
    const char* sqlState;
};

// Some rows differ from a neighbour by one detail that decides the number. A duplicate in the
// primary key gives 2627, in a unique index 2601. 'ayer' has no date form and gives 241, while
// '32/01/2024' has the form but no such day and gives 242. A misplaced keyword gives 156, another
// stray token 102. 'ABCDEFGHIJK' has 11 characters, one more than PATENTE takes.
const ErrorCase errorCases[] = {
    {"duplicate primary key (case and trailing blanks ignored)", "INSERT INTO MA_UNIDARIOS (PATENTE) VALUES ('aaa111 ')", 2627, "23000"},
    {"duplicate in a unique index", "INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, [DEBE-HABER], Importe, FECHA, NUMERO) VALUES ('V001', 'D', 1, '01/01/2024', '00000001')", 2601, "23000"},
    {"foreign key", "INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, [DEBE-HABER], Importe, FECHA) VALUES ('ZZZZ', 'D', 1, '01/01/2024')", 547, "23000"},
    {"NULL into NOT NULL", "INSERT INTO MA_UNIDARIOS (PATENTE, ACTIVO) VALUES ('XXX999', NULL)", 515, "23000"},
    {"text longer than the declared length", "UPDATE MA_UNIDARIOS SET PATENTE = 'ABCDEFGHIJK' WHERE PATENTE = 'AAA111'", 8152, "22001"},
    {"invalid column", "SELECT NOPE FROM MA_UNIDARIOS", 207, "42S22"},
    {"invalid object", "SELECT * FROM dbo.NOPE WITH(NOLOCK)", 208, "42S02"},
    {"syntax near a keyword", "SELECT * FROM WHERE PATENTE = 'x'", 156, "42000"},
    {"syntax", "SELECT * FROM MA_UNIDARIOS WHERE PATENTE = 'x' )", 102, "42000"},
    {"division by zero", "SELECT CAP_KILOS / 0 FROM MA_UNIDARIOS", 8134, "22012"},
    {"text that is no number", "SELECT CAST('abc' AS int)", 245, "22018"},
    {"text that is no date into a date column", "UPDATE MA_UNIDARIOS SET VTO_SEGURO = 'ayer'", 241, "22007"},
    {"date out of range into a date column", "UPDATE MA_UNIDARIOS SET VTO_SEGURO = '32/01/2024'", 242, "22008"},
    {"text that is no number into an int column", "UPDATE MA_UNIDARIOS SET CAP_KILOS = 'mucho'", 245, "22018"},
    {"unknown function", "SELECT FOO(1)", 195, "42000"},
    {"explicit identity value", "INSERT INTO AUX_MV_CPTE (ID, TC) VALUES (7, 'FC')", 544, "23000"},
    {"COMMIT without a transaction", "COMMIT TRANSACTION", 3902, "25000"},
    {"a construct the embedded database lacks", "EXEC sp_who", 50000, "42000"},
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.what; }

class Errors : public TsqlTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(Errors, CarrySqlServersNumbers) {
    const ErrorCase& c = GetParam();
    // execute reports a failing statement in the result's error list, so the test needs no try
    // block.
    const tsql::BatchResult r = session->execute(QString::fromUtf8(c.statement));
    // ASSERT and not EXPECT, because the lines below read errors[0]. Exactly one is required: a
    // failure must not be reported twice.
    ASSERT_EQ(r.errors.size(), 1) << c.what;
    EXPECT_EQ(r.errors[0].nativeError, c.native) << c.what << ": " << r.errors[0].message.toStdString();
    EXPECT_EQ(r.errors[0].sqlState.toStdString(), c.sqlState) << c.what;
    EXPECT_FALSE(r.errors[0].message.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Tsql, Errors, ::testing::ValuesIn(errorCases),
                         [](const auto& info) { return caseName(info.index, info.param.what); });

// The results of both writes are ignored on purpose: what matters here is the state of the table
// afterwards, while the error numbers are checked by the table above.
TEST_F(TsqlTest, FailedWritesLeaveNothingBehind) {
    session->execute(QStringLiteral("UPDATE MA_UNIDARIOS SET VTO_SEGURO = 'nunca' WHERE PATENTE = 'AAA111'"));
    session->execute(QStringLiteral("INSERT INTO MA_UNIDARIOS (PATENTE, MODELO) VALUES ('ABCDEFGHIJK', 'x')"));
    // The date still being the one from before the update shows that the refused text was not
    // stored, nor a Null in its place.
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT CONVERT(varchar(10), VTO_SEGURO, 103) FROM MA_UNIDARIOS WHERE PATENTE = 'AAA111'"))),
              QStringLiteral("31/01/2024"));
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT COUNT(*) FROM MA_UNIDARIOS"))), QStringLiteral("3"));
    // Blanks past the declared length are dropped, not refused.
    run(QStringLiteral("INSERT INTO MA_UNIDARIOS (PATENTE) VALUES ('ABCDEFGHIJ    ')"));
}

// Calls rewrite directly, without the session: these constructs are refused while the text is
// translated, before the database sees them.
TEST_F(TsqlTest, UnsupportedConstructIsNamed) {
    struct { const char* statement; const char* named; } cases[] = {
        {"DECLARE @n int", "DECLARE"},
        {"SELECT @n", "@n"},
        {"UPDATE T SET A = B.A FROM T INNER JOIN B ON T.K = B.K", "UPDATE ... FROM"},
        {"SELECT TOP 5 WITH TIES PATENTE FROM MA_UNIDARIOS ORDER BY TIPO", "WITH TIES"},
        {"SET DATEFORMAT mdy", "DATEFORMAT"},
        {"CREATE PROCEDURE P AS SELECT 1", "CREATE PROCEDURE"},
    };
    for (const auto& c : cases) {
        try {
            tsql::rewrite(QString::fromUtf8(c.statement));
            // Reached only when rewrite returned normally. ADD_FAILURE records the failure without
            // leaving the loop, so the remaining constructs are still tried.
            ADD_FAILURE() << "accepted: " << c.statement;
        } catch (const vb::Error& e) {
            // Only the construct's name is required, so the rest of the message can be reworded
            // freely.
            EXPECT_TRUE(e.description.contains(QString::fromUtf8(c.named))) << e.description.toStdString();
        }
    }
}

// The statements are separated by bare carriage returns, with no semicolons, so this also checks
// that the batch is split there. 'v001' collides with the existing 'V001' because the key ignores
// case.
TEST_F(TsqlTest, BatchGoesOnAfterAnErrorAndTheTransactionStaysOpen) {
    const tsql::BatchResult r = session->execute(QStringLiteral(
        "BEGIN TRANSACTION \r\r\r"
        "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('V003', 'CCC333')\r"
        "INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('v001', 'duplicada')\r"
        "UPDATE TA_CCOSTO SET DESCRIPCION = 'cambiada' WHERE CODIGO = 'V002'\r"));
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_EQ(r.errors[0].nativeError, 2627);
    // One row from the first INSERT plus one from the UPDATE; the refused INSERT adds nothing and
    // does not reset the count.
    EXPECT_EQ(r.recordsAffected, 2);
    EXPECT_TRUE(session->inTransaction());
    // Read inside the open transaction, so both changes are visible: V003 was inserted and V002
    // renamed. After the rollback the same query must give 0.
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT COUNT(*) FROM TA_CCOSTO WHERE CODIGO = 'V003' OR DESCRIPCION = 'cambiada'"))),
              QStringLiteral("2"));

    run(QStringLiteral("ROLLBACK TRANSACTION"));
    EXPECT_FALSE(session->inTransaction());
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT COUNT(*) FROM TA_CCOSTO WHERE CODIGO = 'V003' OR DESCRIPCION = 'cambiada'"))),
              QStringLiteral("0"));
}

// The nesting count goes 1, 2 and, after the inner COMMIT, back to 1. An inner COMMIT only lowers
// it; the work is made permanent when it reaches 0.
TEST_F(TsqlTest, NestedTransactionsCommitAtTheOutermost) {
    run(QStringLiteral("BEGIN TRAN\nBEGIN TRANSACTION\nINSERT INTO TA_CCOSTO (CODIGO) VALUES ('V009')\nCOMMIT TRAN"));
    EXPECT_TRUE(session->inTransaction());
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT @@TRANCOUNT"))), QStringLiteral("1"));
    run(QStringLiteral("COMMIT"));
    EXPECT_FALSE(session->inTransaction());
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT COUNT(*) FROM TA_CCOSTO WHERE CODIGO = 'V009'"))), QStringLiteral("1"));
}

TEST_F(TsqlTest, SecondConnectionGetsDuplicateKeyAndRollsBackCleanly) {
    sqlite3* other = openSecond(2000);
    {
        // The session borrows the sqlite3 handle, which the test closes itself. The inner block
        // ends the session first, since sqlite3_close refuses to close a connection that still has
        // unfinalized statements.
        tsql::Session second(other);
        // The first INSERT succeeds and the second hits the duplicate key. The first one stays
        // pending in the open transaction, so there is something for the ROLLBACK to take back.
        const tsql::BatchResult r = second.execute(QStringLiteral(
            "BEGIN TRANSACTION\n"
            "INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, [DEBE-HABER], Importe, FECHA, NUMERO) VALUES ('V002', 'D', 5, '08/01/2024', '00000009')\n"
            "INSERT INTO MA_UNIDARIOS (PATENTE, MODELO) VALUES ('BBB222', 'otro')"));
        ASSERT_EQ(r.errors.size(), 1);
        EXPECT_EQ(r.errors[0].nativeError, 2627);
        EXPECT_EQ(r.errors[0].sqlState, QStringLiteral("23000"));
        EXPECT_TRUE(second.execute(QStringLiteral("ROLLBACK TRANSACTION")).errors.isEmpty());
    }
    sqlite3_close(other);
    // Counted from the first connection: still three entries, so the row numbered 00000009 has
    // gone along with the failed one.
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO"))), QStringLiteral("3"));
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT MODELO FROM MA_UNIDARIOS WHERE PATENTE = 'BBB222'"))), QStringLiteral("Camión José"));
}

TEST_F(TsqlTest, SecondConnectionWaitsForTheFirstsWriteTransaction) {
    // Leaves the first connection holding SQLite's write lock, which covers the whole database:
    // the other connection has to wait although it updates a different row.
    run(QStringLiteral("BEGIN TRANSACTION\nUPDATE TA_CCOSTO SET DESCRIPCION = 'primera' WHERE CODIGO = 'V001'"));
    sqlite3* other = openSecond(5000);
    // Held by pointer so that it can be destroyed after the join and before its handle is closed.
    auto second = std::make_unique<tsql::Session>(other);
    tsql::BatchResult r;
    QElapsedTimer clock;
    clock.start();
    // The lambda writes r by reference. The main thread reads it only after join, which is what
    // makes the access free of a data race.
    std::thread writer([&] {
        r = second->execute(QStringLiteral("BEGIN TRANSACTION\nUPDATE TA_CCOSTO SET DESCRIPCION = 'segunda' WHERE CODIGO = 'V002'\nCOMMIT"));
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // Must come before the join: the writer may be waiting for this lock, and joining first would
    // hold it until the writer gave up.
    run(QStringLiteral("COMMIT TRANSACTION"));
    writer.join();
    EXPECT_GE(clock.elapsed(), 250);
    // value(0) yields a default-constructed diagnostic for an empty list, where errors[0] would be
    // out of range.
    EXPECT_TRUE(r.errors.isEmpty()) << r.errors.value(0).message.toStdString();
    second.reset();
    sqlite3_close(other);
    EXPECT_EQ(show(scalar(QStringLiteral("SELECT COUNT(*) FROM TA_CCOSTO WHERE DESCRIPCION IN ('primera', 'segunda')"))),
              QStringLiteral("2"));
}

TEST_F(TsqlTest, SecondConnectionGivesUpWithLockTimeout) {
    run(QStringLiteral("BEGIN TRANSACTION\nUPDATE TA_CCOSTO SET DESCRIPCION = 'primera' WHERE CODIGO = 'V001'"));
    sqlite3* other = openSecond(100);
    {
        tsql::Session second(other);
        // BEGIN TRANSACTION alone must fail, so the write lock is asked for at this point and not
        // at the first write.
        const tsql::BatchResult r = second.execute(QStringLiteral("BEGIN TRANSACTION"));
        ASSERT_EQ(r.errors.size(), 1);
        EXPECT_EQ(r.errors[0].nativeError, 1222);
        EXPECT_FALSE(second.inTransaction());   // no deferred transaction that waits again at every write
        // Without a transaction the UPDATE needs the lock just for itself and meets the same
        // refusal. The ROLLBACK after it gives 3903 because the failed BEGIN opened nothing.
        EXPECT_EQ(second.execute(QStringLiteral("UPDATE TA_CCOSTO SET DESCRIPCION = 'x'")).errors.value(0).nativeError, 1222);
        EXPECT_EQ(second.execute(QStringLiteral("ROLLBACK")).errors.value(0).nativeError, 3903);
    }
    sqlite3_close(other);
    run(QStringLiteral("COMMIT"));
}

// Statements of the system cut and spliced at random: each either runs or fails with a numbered diagnostic.
TEST_F(TsqlTest, MutatedStatementsFailCleanly) {
    // The seeds cover paging, a conditional INSERT, a transaction batch, aggregates and schema
    // changes, so that the cuts reach many paths of the translator.
    const QStringList seeds = {
        "SELECT TOP 1  * FROM MA_UNIDARIOS with(nolock)  WHERE LTRIM(RTRIM(PATENTE)) ='AAA111'",
        "SELECT  [PATENTE]  FROM (SELECT TOP 1 *  FROM MA_UNIDARIOS WHERE PATENTE NOT IN (SELECT TOP 1 PATENTE FROM "
        "MA_UNIDARIOS ORDER BY PATENTE) ORDER BY PATENTE) AS Paginacion ORDER BY PATENTE",
        "if not exists(select PATENTE from MA_UNIDARIOS where PATENTE = 'DDD444')  INSERT INTO MA_UNIDARIOS (PATENTE, "
        "MODELO) VALUES ('DDD444', 'nuevo')",
        "BEGIN TRANSACTION \r\rINSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('V003', 'CCC333')\rUPDATE TA_CCOSTO SET "
        "DESCRIPCION = 'x' + CONVERT(NVARCHAR, GETDATE(), 103) WHERE CODIGO = 'V002'\rCOMMIT TRANSACTION",
        "SELECT SUM(CASE WHEN [DEBE-HABER] = 'H' THEN Importe * - 1 ELSE Importe END), DATEADD(month, 1, FECHA) FROM "
        "MV_ASIENTOSCCOSTO WHERE CCOSTO LIKE 'V%' GROUP BY FECHA",
        "CREATE VIEW [dbo].[V1] AS SELECT PATENTE, x = LEN(MODELO) / 2 FROM MA_UNIDARIOS",
        "ALTER TABLE dbo.MA_UNIDARIOS ADD P_X varchar(5) NULL CONSTRAINT DF_X DEFAULT ('a')",
    };
    // Many pieces open something they do not close, such as a quote, a bracket, a comment or a
    // CASE, and so leave the rest of the statement unbalanced.
    const QStringList pieces = {"(", ")", "'", "[", "]", ",", " SELECT ", " END ", " CASE ", " WHEN ", " + ", " / 0",
                                " TOP ", " BEGIN ", " IF ", " ELSE ", "--", "/*", "*/", " GO\n", " N'x'", " = ''", " 5",
                                " AND ", " dbo.", " WITH(NOLOCK) ", ";", "\"", " @@IDENTITY", " EXISTS", " NULL"};
    // A fixed seed gives the same statements on every run, so a failure can be reproduced.
    QRandomGenerator rng(777);
    for (int n = 0; n < 1500; ++n) {
        QString s = seeds[rng.bounded(int(seeds.size()))];
        // bounded excludes its limit, so this makes 1 to 4 edits: a draw of 3 starts e at 4 and
        // the body runs four times.
        for (int e = 1 + rng.bounded(4); e > 0; --e) {
            // The + 1 allows a position just past the last character, and keeps the limit above
            // zero if earlier edits emptied the text.
            const int at = rng.bounded(int(s.size()) + 1);
            // Half of the edits insert a piece; the others cut 0 to 5 characters, fewer when the
            // end of the text comes first.
            if (rng.bounded(2)) s.insert(at, pieces[rng.bounded(int(pieces.size()))]);
            else s.remove(at, rng.bounded(6));
        }
        // A statement that runs has no errors and skips the loop. The list belongs to a temporary
        // result, whose life the range-for extends until the loop ends. All statements share one
        // session, so a change made by one is seen by the next.
        for (const tsql::Diagnostic& d : session->execute(s).errors) {
            EXPECT_NE(d.nativeError, 0) << s.toStdString();
            EXPECT_FALSE(d.sqlState.isEmpty() || d.message.isEmpty()) << s.toStdString();
            // HY000 is the general SQLSTATE; finding it would mean a failure reached the caller
            // without being classified.
            EXPECT_FALSE(d.sqlState == QLatin1String("HY000")) << d.message.toStdString() << "\n" << s.toStdString();
        }
    }
    // A mutated batch may have left a transaction open. The result is ignored because with none
    // open this fails with 3903.
    session->execute(QStringLiteral("ROLLBACK"));
}

// UPDATE or DELETE alone inside parentheses names no table: a numbered syntax error, as any other misplaced word.
TEST_F(TsqlTest, UpdateOrDeleteAloneInParenthesesIsASyntaxError) {
    for (const char* sql : {"SELECT (UPDATE)", "SELECT (DELETE FROM)", "SELECT * FROM TA_CCOSTO WHERE CODIGO IN (DELETE)"}) {
        // The list is copied out of the temporary result, so it can still be read after this
        // statement.
        const QList<tsql::Diagnostic> errors = session->execute(QString::fromLatin1(sql)).errors;
        // At least one error is enough here, since the exact count and number are not fixed for
        // these texts; the check also guards the errors[0] below.
        ASSERT_FALSE(errors.isEmpty()) << sql;
        EXPECT_NE(errors[0].nativeError, 0) << sql;
        EXPECT_NE(errors[0].sqlState, QLatin1String("HY000")) << sql;
    }
}

}  // namespace
