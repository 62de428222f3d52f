#include "platform/ado/SqliteEngine.h"

#include "platform/ado/EmbeddedDatabase.h"
#include "platform/vb/Error.h"

#include <QFile>
#include <climits>
#include <sqlite3.h>

namespace ado::detail {

namespace {
constexpr int kCannotOpenDatabase = 4060;   // SQL Server's "cannot open database requested by the login"
}

std::unique_ptr<SqliteEngine> SqliteEngine::open(const QString& name, int commandTimeout, Outcome& out) {
    QString problem;
    const QString file = embedded::fileFor(name, &problem);
    if (file.isEmpty()) {
        out = Outcome::failure(kCannotOpenDatabase, QStringLiteral("08004"),
                               QStringLiteral("No se puede abrir la base de datos: %1.").arg(problem));
        return nullptr;
    }
    tsql::Diagnostic failure;
    if (!embedded::ensureCreated(file, name.trimmed(), &failure)) {
        out = Outcome::failure(failure.nativeError ? failure.nativeError : kCannotOpenDatabase, failure.sqlState,
                               failure.message);
        return nullptr;
    }
    std::unique_ptr<SqliteEngine> e(new SqliteEngine);
    e->name_ = name.trimmed();
    e->file_ = file;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &e->db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        out = Outcome::failure(kCannotOpenDatabase, QStringLiteral("08004"),
                               QStringLiteral("No se puede abrir la base de datos %1: %2")
                                   .arg(e->name_, QString::fromUtf8(sqlite3_errmsg(e->db_))));
        return nullptr;
    }
    // The busy time-out first: switching to WAL already needs the file's lock.
    e->setCommandTimeout(commandTimeout);
    sqlite3_exec(e->db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    e->session_ = std::make_unique<tsql::Session>(e->db_);
    return e;
}

SqliteEngine::~SqliteEngine() {
    session_.reset();   // its prepared statements go before the handle
    if (db_) sqlite3_close_v2(db_);
}

Outcome SqliteEngine::run(const QString& tsqlText) {
    Outcome out;
    try {
        out.add(session_->execute(tsqlText));
    } catch (const vb::Error& e) {
        out.errors.append({0, QStringLiteral("42000"), e.description});
    }
    out.firstFailed = !out.errors.isEmpty();
    return out;
}

Outcome SqliteEngine::execute(const QString& text) {
    // Statement by statement, so that a failure of the first one is told from failures later in the batch.
    QStringList statements;
    try {
        statements = tsql::splitBatch(text);
    } catch (const vb::Error& e) {
        return Outcome::failure(102, QStringLiteral("42000"), e.description);
    }
    Outcome out;
    for (int i = 0; i < statements.size(); ++i) {
        Outcome one = run(statements[i]);
        if (i == 0) out.firstFailed = one.firstFailed;
        out.add(std::move(one));
    }
    return out;
}

Outcome SqliteEngine::beginTrans() { return run(QStringLiteral("BEGIN TRANSACTION")); }
Outcome SqliteEngine::commitTrans() { return run(QStringLiteral("COMMIT TRANSACTION")); }
Outcome SqliteEngine::rollbackTrans() { return run(QStringLiteral("ROLLBACK TRANSACTION")); }
bool SqliteEngine::inTransaction() const { return session_->inTransaction(); }

void SqliteEngine::setCommandTimeout(int seconds) {
    // A time-out of 0 waits for ever, as on the server; a busy file is waited for instead of failing at once.
    const long long ms = seconds <= 0 ? INT_MAX : std::min<long long>(seconds * 1000LL, INT_MAX);
    sqlite3_busy_timeout(db_, int(ms));
}

Outcome SqliteEngine::setIsolationLevel(int) {
    // WAL readers never wait for writers and see committed rows: every level reads without blocking.
    return {};
}

Outcome SqliteEngine::setDatabase(const QString& name) {
    if (name.trimmed().compare(name_, Qt::CaseInsensitive) == 0) return {};
    return Outcome::failure(911, QStringLiteral("42000"),
                            QStringLiteral("La base de datos '%1' no es la de esta conexión (%2): abra otra conexión "
                                           "para usarla.")
                                .arg(name.trimmed(), name_));
}

QList<TableEntry> SqliteEngine::tables(Outcome&) {
    const QStringList all = session_->tables(true);
    const QStringList base = session_->tables(false);
    QList<TableEntry> out;
    for (const QString& t : all) out.append({t, QStringLiteral("dbo"), !base.contains(t, Qt::CaseInsensitive)});
    return out;
}

QList<tsql::Column> SqliteEngine::columnsOf(const QString& table, Outcome&) { return session_->columnsOf(table); }

QStringList SqliteEngine::primaryKey(const QString& table) {
    const tsql::BatchResult r = session_->executeNative(
        QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"), {vb::Variant(table)});
    QStringList key;
    if (!r.resultSets.isEmpty())
        for (const auto& row : r.resultSets.front().rows)
            if (!row.isEmpty() && row.front().isString()) key << row.front().stringValue();
    return key;
}

Outcome SqliteEngine::write(const RowWrite& w) {
    QList<vb::Variant> params;
    const QString sql = writeStatement(w, u'"', u'"', true, params);
    Outcome out;
    out.add(session_->executeNative(sql, params));
    out.firstFailed = !out.errors.isEmpty();
    if (w.kind == RowWrite::Insert && !out.firstFailed) {
        // Read the stored row back: defaults and identity values show in the recordset, as the server's do.
        tsql::BatchResult back = session_->executeNative(
            QStringLiteral("SELECT * FROM %1 WHERE rowid = last_insert_rowid()")
                .arg(quoteIdentifier(w.table, u'"', u'"')),
            {});
        if (back.errors.isEmpty()) out.resultSets = std::move(back.resultSets);
    }
    return out;
}

}  // namespace ado::detail
