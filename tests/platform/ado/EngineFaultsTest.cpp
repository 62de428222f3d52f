// The embedded engine when the file fails under it: a full disk in the middle of a transaction, a second
// workstation holding the write lock, and database files left empty or half-made.
#include "Raised.h"
#include "TestEnv.h"

#include "platform/ado/Connection.h"
#include "platform/ado/Transaction.h"
#include "platform/tsql/Session.h"
#include "platform/vb/Conversions.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ado;

namespace {

QString embedded(const QString& db) {
    return "PROVIDER=SQLOLEDB;Server=(embebido);Database =" + db + ";UId=" + db + ";Pwd=" + db + ";";
}

// Runs `body` in a forked process and gives its exit code (128 + signal when it was killed).
template <typename F>
int inChildProcess(F body) {
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 100;
        try {
            code = body();
        } catch (...) {
        }
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class EngineFaultsTest : public UnidariosTest {
protected:
    void SetUp() override {
        savedResources_ = qgetenv("UNIDARIOS_RESOURCES");
        qputenv("UNIDARIOS_RESOURCES", ADO_FIXTURES);
        UnidariosTest::SetUp();
    }
    void TearDown() override {
        UnidariosTest::TearDown();
        qputenv("UNIDARIOS_RESOURCES", savedResources_);
    }
    static Connection open(const QString& db = "FLOTA") {
        Connection cn;
        cn.Open(embedded(db));
        return cn;
    }
    static int scalar(Connection& cn, const QString& sql) { return vb::CLng(cn.Execute(sql).Fields(0).Value()); }
    QString file() const { return programFolder() + "/FLOTA.db"; }

private:
    QByteArray savedResources_;
};

}  // namespace

TEST_F(EngineFaultsTest, AFullDiskInsideTheBatchLeavesNothingOfItAfterTheRollback) {
    open().Close();   // made, and its log folded into the file

    // The batch writes more than the page cache holds, so SQLite spills it to the file half way, where the size
    // limit stops it and SQLite ends the transaction on its own.
    QString batch = "BEGIN TRANSACTION\nINSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('A', 1)\n";
    for (int i = 0; i < 16; ++i) batch += "INSERT INTO AUX_NOTAS (USUARIO, TEXTO, MONTO) SELECT USUARIO, TEXTO, MONTO FROM AUX_NOTAS\n";
    batch += "INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('Z', 1)";

    const int child = inChildProcess([&] {
        signal(SIGXFSZ, SIG_IGN);
        sqlite3_soft_heap_limit64(256 * 1024);
        const rlim_t limit = rlim_t(QFileInfo(file()).size() + 256 * 1024);
        const rlimit fsize{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &fsize) != 0) return 10;
        Connection cn = open();
        cn.Execute(batch);
        const Errors& errors = cn.Errors();
        if (errors.Count() < 2) return 11;   // the failure, then the statements refused after it
        const int failure = errors[0].NativeError;
        if (failure != 823 && failure != 1105) return 12;
        for (int i = 1; i < errors.Count(); ++i)
            if (errors[i].NativeError != 3930) return 13;
        // Refused until the caller's ROLLBACK, also in a later Execute; then work goes on.
        if (errorOf([&] { cn.Execute("INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('Y', 1)"); }) == 0) return 14;
        if (cn.Errors()[0].NativeError != 3930) return 15;
        if (errorOf([&] { cn.Execute("COMMIT TRANSACTION"); }) == 0) return 16;
        cn.Execute("ROLLBACK TRANSACTION");
        if (cn.Errors().Count() != 0) return 17;
        return scalar(cn, "SELECT COUNT(*) FROM TA_TALONARIOS") == 1 ? 0 : 18;
    });
    EXPECT_EQ(child, 0);

    Connection cn = open();
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM TA_TALONARIOS"), 1);   // only the row of the fixture
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM AUX_NOTAS"), 2);
}

TEST_F(EngineFaultsTest, ABusyFileFailsTheWholeBatchAfterOneCommandTimeOut) {
    open().Close();
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    // The other workstation: a process holding the write lock until told to let go.
    const pid_t holder = fork();
    if (holder == 0) {
        close(ready[0]);
        close(release[1]);
        sqlite3* db = nullptr;
        char c = 0;
        if (sqlite3_open_v2(QFile::encodeName(file()).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK)
            c = 1;
        if (write(ready[1], &c, 1) != 1) _exit(1);
        while (read(release[0], &c, 1) > 0) {
        }
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        _exit(0);
    }
    close(ready[1]);
    close(release[0]);
    char held = 0;
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 1);

    Connection cn = open();
    cn.setCommandTimeout(1);
    QString updates;
    for (int i = 0; i < 20; ++i) updates += "\nUPDATE TA_TALONARIOS SET ULTIMO = ULTIMO + 1 WHERE CODIGO = 'FA'";
    for (const QString& batch : {"BEGIN TRANSACTION" + updates, updates.mid(1)}) {
        SCOPED_TRACE(batch.left(20).toStdString());
        QElapsedTimer clock;
        clock.start();
        EXPECT_NE(errorOf([&] { cn.Execute(batch); }), 0);
        const qint64 waited = clock.elapsed();
        EXPECT_GE(waited, 900);
        EXPECT_LT(waited, 3000);
        ASSERT_EQ(cn.Errors().Count(), 1);   // the rest of the batch was not run
        EXPECT_EQ(cn.Errors()[0].NativeError, 1222);
    }
    EXPECT_EQ(errorOf([&] { cn.Execute("ROLLBACK TRANSACTION"); }) != 0, true);   // the failed BEGIN opened none

    close(release[1]);
    int status = 0;
    waitpid(holder, &status, 0);
    close(ready[0]);
    cn.Execute("BEGIN TRANSACTION" + updates + "\nCOMMIT TRANSACTION");
    EXPECT_EQ(cn.Errors().Count(), 0);
    EXPECT_EQ(scalar(cn, "SELECT ULTIMO FROM TA_TALONARIOS WHERE CODIGO = 'FA'"), 20);
}

TEST_F(EngineFaultsTest, AnEmptyFileIsMadeAgainAndALeftOverOfAKilledRunGoes) {
    const QString leftover = programFolder() + "/.nueva-a1B2c3.db";
    for (const QString& f : {file(), leftover}) {
        QFile touched(f);
        ASSERT_TRUE(touched.open(QIODevice::WriteOnly));
        if (f == leftover) touched.write("half made");
    }
    Connection cn = open();
    EXPECT_EQ(scalar(cn, "SELECT COUNT(*) FROM MA_MOVILES"), 3);
    EXPECT_FALSE(QFileInfo::exists(leftover));
}

TEST_F(EngineFaultsTest, FailuresOfTheFileItselfAreToldInSpanishWithTheServersNumbers) {
    {   // not a database at all
        QFile junk(file());
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write(QByteArray(8192, 'x'));
    }
    Connection cn;
    EXPECT_NE(errorOf([&] { cn.Open(embedded("FLOTA")); }), 0);
    ASSERT_EQ(cn.Errors().Count(), 1);
    EXPECT_EQ(cn.Errors()[0].NativeError, 824);
    EXPECT_TRUE(cn.Errors()[0].Description.contains("dañado")) << cn.Errors()[0].Description.toStdString();
    QFile::remove(file());

    // A file SQLite can only read (as for a user without write permission on it).
    open().Close();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file()).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    {
        tsql::Session session(db);
        const tsql::BatchResult r = session.execute("INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('RC', 1)");
        ASSERT_EQ(r.errors.size(), 1);
        EXPECT_EQ(r.errors[0].nativeError, 3906);
        EXPECT_EQ(r.errors[0].message, "No se puede actualizar la base de datos porque es de solo lectura.");
    }
    sqlite3_close(db);
}

TEST_F(EngineFaultsTest, ATransactionOfCodeIsRolledBackOnEveryPathButItsCommit) {
    Connection cn = open();
    const auto talonarios = [&] { return scalar(cn, "SELECT COUNT(*) FROM TA_TALONARIOS"); };
    {
        Transaction t(cn);
        cn.Execute("INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('RC', 1)");
        t.Commit();
    }
    EXPECT_EQ(talonarios(), 2);

    // An error leaves the scope: undone, and the error is still in Errors for whoever reports it.
    EXPECT_EQ(errorOf([&] {
                  Transaction t(cn);
                  cn.Execute("INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('NC', 1)");
                  cn.Execute("INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('RC', 2)");
                  t.Commit();
              }),
              err::DB_E_INTEGRITYVIOLATION);
    EXPECT_FALSE(cn.InTransaction());
    ASSERT_EQ(cn.Errors().Count(), 1);
    EXPECT_EQ(cn.Errors()[0].NativeError, 2627);
    EXPECT_EQ(talonarios(), 2);

    {   // the connection is lost inside: nothing to undo on this side, and nothing raised from the destructor
        Transaction t(cn);
        cn.Execute("INSERT INTO TA_TALONARIOS (CODIGO, ULTIMO) VALUES ('ND', 1)");
        cn.SimulateLostConnection();
    }
    cn.Close();
    cn.Open(embedded("FLOTA"));
    EXPECT_EQ(talonarios(), 2);
}
