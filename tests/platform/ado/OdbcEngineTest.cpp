// The ODBC engine against real drivers: the SQLite ODBC driver for the working paths, FreeTDS for a refused server.
#include "Raised.h"
#include "TestEnv.h"

#include "platform/ado/Connection.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/Transaction.h"
#include "platform/vb/Conversions.h"

using namespace ado;

namespace {

// The drivers are named by the full path of their library, so unixODBC loads them without an entry
// in its driver list. The tests need both files at exactly these paths.
const QString kSqliteDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";
const QString kTdsDriver = "/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so";

// Gives each test an open connection to a SQLite file with an empty MOVIL table. The plain CREATE
// TABLE fails if the table is already there, so the path from tempFile must not lead to a file
// that holds one.
class OdbcEngineTest : public UnidariosTest {
protected:
    void SetUp() override {
        UnidariosTest::SetUp();
        cn.Open("Driver=" + kSqliteDriver + ";Database=" + tempFile("odbc.db") + ";");
        // The declared types matter as much as the names: the tests expect VARCHAR(7) to come back
        // as adVarChar of size 7 and MONEY as adCurrency. The UNIQUE on PATENTE is what the
        // refused insert runs into.
        cn.Execute("CREATE TABLE MOVIL (ID INTEGER PRIMARY KEY, PATENTE VARCHAR(7) NOT NULL UNIQUE, "
                   "MARCA VARCHAR(30), KILOS DOUBLE, IMPORTE MONEY, ALTA TIMESTAMP, NOTAS TEXT)");
    }
    void TearDown() override {
        // A test may leave the connection closed, hence the check. Closing comes before the base
        // TearDown because cn is a member and would otherwise stay open until the fixture is
        // destroyed.
        if (cn.State() == adStateOpen) cn.Close();
        UnidariosTest::TearDown();
    }
    // The condition is pasted into the SQL as it stands; the default 1=1 counts the whole table.
    int count(const QString& where = "1=1") {
        return vb::CLng(cn.Execute("SELECT COUNT(*) FROM MOVIL WHERE " + where).Fields(0).Value());
    }
    Connection cn;
};

}  // namespace

TEST_F(OdbcEngineTest, ExecutesAndReadsTypesNullsAndAccentedText) {
    // Starts at -1 so that a count that was not written cannot pass for a real one.
    int32_t affected = -1;
    cn.Execute("INSERT INTO MOVIL (ID, PATENTE, MARCA, KILOS, IMPORTE, ALTA) VALUES "
               "(1, 'AB123CD', 'Citroën ñandú', 1500.5, 1234.5678, '2024-01-31 10:20:30')",
               &affected);
    EXPECT_EQ(affected, 1);
    // The columns left out here become the nulls read back from the second row.
    cn.Execute("INSERT INTO MOVIL (ID, PATENTE) VALUES (2, 'XY999ZZ')");

    Recordset rs;
    rs.Open("SELECT ID, PATENTE, MARCA, KILOS, IMPORTE, ALTA, NOTAS FROM MOVIL ORDER BY ID", cn, adOpenStatic,
            adLockReadOnly);
    EXPECT_EQ(rs.RecordCount(), 2);
    // Asked for in lower case on purpose: field names are found whatever their case.
    EXPECT_EQ(rs.Fields("id").Type(), adInteger);
    EXPECT_EQ(rs.Fields("PATENTE").Type(), adVarChar);
    EXPECT_EQ(rs.Fields("PATENTE").DefinedSize(), 7);
    EXPECT_EQ(rs.Fields("KILOS").Type(), adDouble);
    EXPECT_EQ(rs.Fields("IMPORTE").Type(), adCurrency);
    EXPECT_EQ(rs.Fields("ALTA").Type(), adDBTimeStamp);

    EXPECT_EQ(rs.Fields("MARCA").Value().stringValue(), "Citroën ñandú");
    EXPECT_EQ(rs.Fields("KILOS").Value().doubleValue(), 1500.5);
    // The raw currency value is an integer in ten-thousandths, so 1234.5678 is held as 12345678
    // with no rounding.
    EXPECT_EQ(rs.Fields("IMPORTE").Value().currencyValue().raw(), 12345678);
    EXPECT_EQ(rs.Fields("ALTA").Value().dateValue(), QDateTime(QDate(2024, 1, 31), QTime(10, 20, 30)));
    EXPECT_TRUE(rs.Fields("NOTAS").Value().isNull());

    rs.MoveNext();
    for (const char* f : {"MARCA", "KILOS", "IMPORTE", "ALTA"}) EXPECT_TRUE(rs.Fields(f).Value().isNull()) << f;
    rs.MoveNext();
    EXPECT_TRUE(rs.Eof());
    // Past the last row a known field raises NoCurrentRecord, while an unknown name still raises
    // ItemNotFound, so a caller can tell the two apart.
    EXPECT_EQ(errorOf([&] { rs.Fields("MARCA").Value(); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs.Fields("NO_HAY"); }), err::ItemNotFound);
}

TEST_F(OdbcEngineTest, RefusedStatementsFillErrorsWithTheirDiagnostics) {
    // The IDs of the two rows differ, so the second insert collides on PATENTE and not on the
    // primary key.
    cn.Execute("INSERT INTO MOVIL (ID, PATENTE) VALUES (1, 'AB123CD')");
    // The driver's own SQLSTATE and native number reach Errors as they are; the raised number follows the state.
    const int number = errorOf([&] { cn.Execute("INSERT INTO MOVIL (ID, PATENTE) VALUES (2, 'AB123CD')"); });
    ASSERT_EQ(cn.Errors().Count(), 1);
    // The expected number is worked out from the state the driver gave, so the test fixes the
    // mapping and not the driver's choice of SQLSTATE.
    EXPECT_EQ(number, hresultFor(cn.Errors()[0].SQLState));
    EXPECT_EQ(cn.Errors()[0].Number, number);
    EXPECT_EQ(cn.Errors()[0].SQLState.size(), 5);
    EXPECT_NE(cn.Errors()[0].NativeError, 0);
    EXPECT_TRUE(cn.Errors()[0].Description.contains("UNIQUE", Qt::CaseInsensitive));

    EXPECT_NE(errorOf([&] { cn.Execute("SELECT * FROM NO_EXISTE"); }), 0);
    ASSERT_GE(cn.Errors().Count(), 1);
    EXPECT_FALSE(cn.Errors()[0].SQLState.isEmpty());
    EXPECT_TRUE(cn.Errors()[0].Description.contains("NO_EXISTE"));

    cn.Execute("SELECT 1");   // the list tells of the last operation only
    EXPECT_EQ(cn.Errors().Count(), 0);
}

TEST_F(OdbcEngineTest, TransactionsCommitAndRollBack) {
    // Set before BeginTrans, since ODBC does not let the isolation level change while a
    // transaction is open.
    cn.setIsolationLevel(adXactReadUncommitted);
    cn.BeginTrans();
    cn.Execute("INSERT INTO MOVIL (ID, PATENTE) VALUES (1, 'AB123CD')");
    cn.RollbackTrans();
    EXPECT_EQ(count(), 0);

    cn.BeginTrans();
    // The same ID and PATENTE as the row rolled back: had that row stayed, this insert would be
    // refused.
    cn.Execute("INSERT INTO MOVIL (ID, PATENTE) VALUES (1, 'AB123CD')");
    cn.CommitTrans();
    EXPECT_EQ(count(), 1);
    // With no transaction open, a second commit raises and leaves one entry in Errors.
    EXPECT_NE(errorOf([&] { cn.CommitTrans(); }), 0);
    EXPECT_EQ(cn.Errors().Count(), 1);
}

TEST_F(OdbcEngineTest, UpdatableRecordsetWritesBackByKey) {
    cn.Execute("INSERT INTO MOVIL (ID, PATENTE, MARCA) VALUES (1, 'AB123CD', 'Fiat')");
    cn.Execute("INSERT INTO MOVIL (ID, PATENTE, MARCA) VALUES (2, 'XY999ZZ', 'Ford')");
    Recordset rs;
    rs.Open("SELECT * FROM MOVIL ORDER BY ID", cn, adOpenDynamic, adLockOptimistic);
    // The recordset opens on its first row, ID 1, so this edit needs no move before it.
    rs.Fields("MARCA").setValue("Mercedes-Benz");
    rs.Update();
    rs.AddNew();
    rs.Fields("ID").setValue(3);
    rs.Fields("PATENTE").setValue("AC001ZZ");
    rs.Fields("MARCA").setValue("Iveco – Señal");
    rs.Fields("IMPORTE").setValue("1234,5");   // a text read under the regional settings, as ADO converts it
    rs.Fields("ALTA").setValue(QDate(2025, 2, 28));
    rs.Update();
    // The new row goes after the two that were read, and the cursor stays on it after Update.
    EXPECT_EQ(rs.AbsolutePosition(), 3);
    rs.MoveFirst();
    rs.MoveNext();
    // Deletes ID 2. The cursor stays on the deleted row, so the MoveNext below lands on ID 3; if
    // Delete moved on by itself, that step would run past the end.
    rs.Delete();
    rs.MoveNext();
    EXPECT_EQ(rs.Fields("ID").Value().longValue(), 3);

    // A fresh query, so the checks see what reached the database and not the values held by rs.
    Recordset check = cn.Execute("SELECT ID, MARCA, IMPORTE, ALTA FROM MOVIL ORDER BY ID");
    EXPECT_EQ(check.Fields("MARCA").Value().stringValue(), "Mercedes-Benz");
    check.MoveNext();
    EXPECT_EQ(check.Fields("ID").Value().longValue(), 3);
    EXPECT_EQ(check.Fields("MARCA").Value().stringValue(), "Iveco – Señal");
    // The comma was taken as the decimal sign: 1234.5 times 10,000 is 12345000.
    EXPECT_EQ(check.Fields("IMPORTE").Value().currencyValue().raw(), 12345000);
    EXPECT_EQ(check.Fields("ALTA").Value().dateValue().date(), QDate(2025, 2, 28));
    check.MoveNext();
    EXPECT_TRUE(check.Eof());

    Recordset ro;
    // Opened without cursor or lock type, the recordset is read-only, and the refusal comes from
    // setValue itself, before any Update.
    ro.Open("SELECT * FROM MOVIL", cn);
    EXPECT_EQ(errorOf([&] { ro.Fields("MARCA").setValue("x"); }), err::NotUpdatable);
}

using UnreachableServerTest = UnidariosTest;

TEST_F(UnreachableServerTest, ClosedPortAndMissingProviderAreReportedWithoutCrash) {
    // The connection string below names a provider but no ODBC driver; this setting supplies it.
    OdbcDrivers::setSqlServer(kTdsDriver);
    Connection cn;
    cn.setConnectionTimeout(5);
    const int number =
        errorOf([&] { cn.Open("PROVIDER=SQLOLEDB;Server=127.0.0.1,1;Database =EMPRESA;UId=EMPRESA;Pwd=EMPRESA;"); });
    // Changed back before the first check, because a failed ASSERT leaves the test at once and
    // later tests would keep the path.
    OdbcDrivers::setSqlServer("FreeTDS");
    EXPECT_EQ(number, err::E_FAIL_);
    EXPECT_EQ(cn.State(), adStateClosed);
    ASSERT_GE(cn.Errors().Count(), 1);
    // SQLSTATE class 08 covers connection failures.
    EXPECT_TRUE(cn.Errors()[0].SQLState.startsWith("08")) << cn.Errors()[0].SQLState.toStdString();
    EXPECT_FALSE(cn.Errors()[0].Description.isEmpty());

    // An unknown provider is refused with an empty Errors list, so the entries of the failed
    // connection above are gone too.
    EXPECT_EQ(errorOf([&] { cn.Open("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =C:\\x.mdb;"); }),
              err::ProviderNotFound);
    EXPECT_EQ(cn.Errors().Count(), 0);
    EXPECT_EQ(errorOf([&] { cn.Execute("SELECT 1"); }), err::ObjectClosed);
}

// What FreeTDS reports when the server goes away under a session, and failures that are no lost link.
TEST(LostConnectionTest, TheDriversDiagnosticsOfALostLinkAreRecognised) {
    struct Case {
        const char* state;
        int native;
        const char* text;
        bool lost;
    };
    // Neither column decides alone. HY000 counts as lost with 20047 but not with 0, and 11 counts
    // without any state. 08001 shares its class with the lost links, yet means that no session was
    // ever made.
    const Case cases[] = {
        {"08S01", 20004, "Read from the server failed", true},
        {"08S01", 20006, "Write to the server failed", true},
        {"08S01", 20017, "Unexpected EOF from the server", true},
        {"HY000", 20047, "DBPROCESS is dead or not enabled", true},
        {"08003", 0, "Connection not open", true},
        {"08007", 0, "Connection failure during transaction", true},
        {"08S01", 0, "Communication link failure", true},
        {"", 11, "General network error", true},
        {"HYT00", 20003, "Adaptive Server connection timed out", false},
        {"08001", 20009, "Unable to connect: Adaptive Server is unavailable or does not exist", false},
        {"23000", 2627, "Violation of PRIMARY KEY constraint", false},
        {"42S02", 208, "Invalid object name 'X'", false},
        {"HY000", 0, "General error", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isLostConnection(ado::Error{hresultFor(c.state), c.text, "ODBC", c.state, c.native}), c.lost);
    }
}

TEST_F(OdbcEngineTest, ATransactionOpenedByAStatementTextIsKnownToTheConnection) {
    EXPECT_FALSE(cn.InTransaction());
    cn.Execute("BEGIN TRANSACTION");
    // No BeginTrans was called, so the connection has to learn of the transaction from the
    // statement, and of its end likewise.
    EXPECT_TRUE(cn.InTransaction());
    cn.Execute("INSERT INTO MOVIL (ID, PATENTE) VALUES (7, 'AA000AA')");
    cn.Execute("ROLLBACK TRANSACTION");
    EXPECT_FALSE(cn.InTransaction());
    cn.BeginTrans();
    EXPECT_TRUE(cn.InTransaction());
    cn.RollbackTrans();
    EXPECT_FALSE(cn.InTransaction());
    EXPECT_EQ(count(), 0);
}

TEST_F(OdbcEngineTest, AnAdoptedTransactionIsEndedTheWayItWasOpened) {
    {   // opened by a statement text: committed by the statement
        // The guard is made before the BEGIN here and after BeginTrans in the next block, so
        // adopting does not need a transaction already open.
        Transaction t(cn, Transaction::Adopt);
        cn.Execute("BEGIN TRANSACTION");
        cn.Execute("INSERT INTO MOVIL (ID, PATENTE) VALUES (1, 'AA000AA')");
        t.Commit();
    }
    EXPECT_FALSE(cn.InTransaction());
    EXPECT_EQ(count(), 1);
    {   // opened by the provider, as a batch translated for Oracle opens it: rolled back by the provider
        cn.BeginTrans();
        // No Commit follows, so leaving the block makes the destructor roll back and row 2 is
        // dropped.
        Transaction t(cn, Transaction::Adopt);
        cn.Execute("INSERT INTO MOVIL (ID, PATENTE) VALUES (2, 'BB000BB')");
    }
    EXPECT_FALSE(cn.InTransaction());
    {   // opened by a statement text and left: rolled back by the statement
        Transaction t(cn, Transaction::Adopt);
        cn.Execute("BEGIN TRANSACTION");
        cn.Execute("INSERT INTO MOVIL (ID, PATENTE) VALUES (3, 'CC000CC')");
    }
    EXPECT_FALSE(cn.InTransaction());
    // Row 1, the committed one, is left; rows 2 and 3 went with their guards.
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(cn.Errors().Count(), 0);
}
