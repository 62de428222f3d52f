#include "platform/ado/SqliteEngine.h"

#include "platform/ado/Connection.h"
#include "platform/ado/EmbeddedDatabase.h"
#include "platform/ado/ProgresoLectura.h"
#include "platform/tsql/Errors.h"
#include "platform/tsql/Schema.h"
#include "platform/vb/Error.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <mutex>
#include <optional>
#include <climits>
#include <cstdint>
#include <sqlite3.h>
#include <sys/stat.h>

namespace ado {

namespace {
std::function<bool()>& progresoLectura() {
    static std::function<bool()> paso;
    return paso;
}
}  // namespace

void SetProgresoLectura(std::function<bool()> paso) { progresoLectura() = std::move(paso); }

}  // namespace ado

namespace ado::detail {

namespace {

constexpr int kCannotOpenDatabase = 4060;   // SQL Server's "cannot open database requested by the login"
constexpr int kLockTimeout = 1222;
constexpr int kFileGone = 5120;   // SQL Server's "unable to open the physical file"
const char* const kLogSuffixes[] = {"-wal", "-shm"};

// The engines open in the process (closed together at its end), and the files this run found deleted, moved or
// replaced: a name once left is not opened again in the same run, so no write lands in a new file made there or
// in a backup put back.
std::mutex registryMutex;
QSet<SqliteEngine*>& openEngines() {
    static QSet<SqliteEngine*> engines;
    return engines;
}
QSet<QString>& movedFiles() {
    static QSet<QString> files;
    return files;
}

// Not a lost connection (no SQLSTATE of class 08): reconnecting would open, or make, another file under the name.
Outcome movedFailure(const QString& file) {
    return Outcome::failure(kFileGone, QStringLiteral("HY000"),
                            QStringLiteral("El archivo de la base de datos %1 fue borrado, movido o reemplazado "
                                           "mientras el programa lo tenía abierto: no se grabó nada. Cierre el "
                                           "programa y vuelva a entrar.")
                                .arg(file));
}

QString quoted(const QString& name) { return quoteIdentifier(name, u'"', u'"'); }

// The primary key of a table as declared; nothing for a view.
QStringList declaredKey(tsql::Session& s, const QString& table) {
    const tsql::BatchResult r = s.executeNative(
        QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"), {vb::Variant(table)});
    QStringList key;
    if (!r.resultSets.isEmpty())
        for (const auto& row : r.resultSets.front().rows)
            if (!row.isEmpty() && row.front().isString()) key << row.front().stringValue();
    return key;
}

// A view written through (its INSTEAD OF triggers pass the row on to one table): that table, and the view's name
// for each of the table's columns it shows.
struct ViewOrigin {
    bool view = false;
    QString table;                    // empty when the view shows several tables or none
    QHash<QString, QString> columns;  // table column, lower case -> view column

    QString viewColumn(const QString& tableColumn) const { return columns.value(tableColumn.toLower()); }
};

ViewOrigin viewOrigin(tsql::Session& s, const QString& name) {
    ViewOrigin o;
    const tsql::BatchResult type = s.executeNative(
        QStringLiteral("SELECT type FROM sqlite_master WHERE name = ? COLLATE NOCASE"), {vb::Variant(name)});
    o.view = !type.resultSets.isEmpty() && !type.resultSets.front().rows.isEmpty() &&
             type.resultSets.front().rows.front().value(0).isString() &&
             type.resultSets.front().rows.front().value(0).stringValue() == u"view";
    if (!o.view) return o;
    const tsql::BatchResult shape = s.executeNative(QStringLiteral("SELECT * FROM %1 WHERE 0").arg(quoted(name)), {});
    if (shape.resultSets.isEmpty()) return o;
    for (const tsql::Column& c : shape.resultSets.front().columns) {
        if (c.baseTable.isEmpty()) continue;
        if (o.table.isEmpty()) o.table = c.baseTable;
        if (o.table.compare(c.baseTable, Qt::CaseInsensitive) != 0) return ViewOrigin{true, {}, {}};
        o.columns.insert(c.baseColumn.toLower(), c.name);
    }
    return o;
}

// An integer of SQLite (a rowid, an identity) as a Long, or a Decimal beyond it.
vb::Variant integerValue(long long v) {
    if (v >= INT32_MIN && v <= INT32_MAX) return vb::Variant(int32_t(v));
    return vb::Variant(vb::Decimal::fromInt(v));
}

// The key values of the row an insert stored: the values given, and the identity drawn for a key column left out
// (`identity`, under the name the write used). False when some key value is not known (a default of the table).
bool insertedKey(tsql::Session& s, const RowWrite& w, const QStringList& key, const QString& identity,
                 QList<vb::Variant>& values) {
    for (const QString& k : key) {
        const qsizetype i = w.columns.indexOf(k, Qt::CaseInsensitive);
        if (i >= 0 && !w.values[i].isNull() && !w.values[i].isEmpty()) values << w.values[i];
        else if (!identity.isEmpty() && k.compare(identity, Qt::CaseInsensitive) == 0) values << integerValue(s.lastIdentity());
        else return false;
    }
    return !key.isEmpty();
}

bool oneRow(const tsql::BatchResult& r) { return !r.resultSets.isEmpty() && r.resultSets.front().rows.size() == 1; }

}  // namespace

// A table's facts, each read when first asked.
struct SqliteEngine::TableFacts {
    std::optional<ViewOrigin> origin;
    std::optional<QStringList> key;        // as primaryKey answers
    std::optional<QString> identity;       // under the name a write uses (the view's, for a view)
};

// Every row a recordset writes asks the same of its table; the answers hold while neither the file's schema nor
// the temporary one changes (a table or view made, altered or dropped, here or on another workstation) and no
// transaction that may have changed them is rolled back.
struct SqliteEngine::SchemaFacts {
    QHash<QString, TableFacts> tables;     // by the name as asked
    int versions[2] = {-1, -1};            // main, temp
    sqlite3_stmt* version[2] = {nullptr, nullptr};

    ~SchemaFacts() {
        for (sqlite3_stmt* st : version) sqlite3_finalize(st);
    }
};

void SqliteEngine::schemaChecked() {
    if (!schema_) schema_ = std::make_unique<SchemaFacts>();
    static const char* const texts[] = {"PRAGMA main.schema_version", "PRAGMA temp.schema_version"};
    bool same = true;
    for (int i = 0; i < 2; ++i) {
        sqlite3_stmt*& st = schema_->version[i];
        if (!st && sqlite3_prepare_v2(db_, texts[i], -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            st = nullptr;
        }
        const int v = st && sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
        if (st) sqlite3_reset(st);
        // A version not read vouches for nothing.
        if (v < 0 || v != schema_->versions[i]) same = false;
        schema_->versions[i] = v;
    }
    if (!same || schema_->tables.size() > 512) schema_->tables.clear();
}

void SqliteEngine::forgetSchema() {
    if (schema_) schema_->tables.clear();
}

SqliteEngine::TableFacts& SqliteEngine::factsOf(const QString& table) {
    TableFacts& f = schema_->tables[table];
    if (!f.origin) f.origin = viewOrigin(*session_, table);
    return f;
}

std::unique_ptr<SqliteEngine> SqliteEngine::open(const QString& name, int commandTimeout, Outcome& out,
                                                 const QString& login) {
    // A statement that a trigger makes undoable on its own keeps the pages it changes in a statement journal. Past
    // SQLite's default of 64 KiB the journal goes to a temporary file, and stays there for every later statement of
    // the transaction (a staging of thousands of rows then writes each row's pages twice). Kept in memory up to
    // 16 MiB instead. Only settable before SQLite's first use in the process; otherwise the default stays.
    static const bool journalsInMemory = sqlite3_config(SQLITE_CONFIG_STMTJRNL_SPILL, 16 << 20) == SQLITE_OK;
    (void)journalsInMemory;
    QString problem;
    const QString file = embedded::fileFor(name, &problem);
    if (file.isEmpty()) {
        out = Outcome::failure(kCannotOpenDatabase, QStringLiteral("08004"),
                               QStringLiteral("No se puede abrir la base de datos: %1.").arg(problem));
        return nullptr;
    }
    {
        const std::lock_guard<std::mutex> lock(registryMutex);
        if (movedFiles().contains(file)) {
            out = movedFailure(file);
            return nullptr;
        }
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
    // A connection is used by one thread at a time (its session's caches are not shared between threads either):
    // without a lock of its own, SQLite does not take one around every call, every value read among them.
    const int opened = sqlite3_open_v2(QFile::encodeName(file).constData(), &e->db_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
        out = Outcome::failure(kCannotOpenDatabase, QStringLiteral("08004"),
                               QStringLiteral("No se puede abrir la base de datos %1: %2")
                                   .arg(e->name_, tsql::detail::fromSqlite(e->db_, opened, QString()).message));
        return nullptr;
    }
    // The busy time-out first: switching to WAL already needs the file's lock.
    sqlite3_busy_handler(e->db_, &SqliteEngine::waitForBusyFile, e.get());
    // Every few thousand virtual-machine steps: a long read answers its window within a fraction of a second.
    sqlite3_progress_handler(e->db_, 20000, &SqliteEngine::onProgress, e.get());
    e->setCommandTimeout(commandTimeout);
    e->startCall();
    const int rc = sqlite3_exec(e->db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT) {   // told at the open, not at first use
        const tsql::Diagnostic d = tsql::detail::fromSqlite(e->db_, rc, QString());
        out = Outcome::failure(d.nativeError, d.sqlState,
                               QStringLiteral("No se puede abrir la base de datos %1: %2").arg(e->name_, d.message));
        return nullptr;
    }
    // A first read opens the log and the shared memory (a file already in WAL mode opens them only then).
    sqlite3_exec(e->db_, "SELECT 1 FROM sqlite_master LIMIT 1", nullptr, nullptr, nullptr);
    e->database_ = fileId(file);
    for (int i = 0; i < 2; ++i) e->logs_[i] = fileId(file + QLatin1String(kLogSuffixes[i]));
    embedded::holdLog(e->logs_[1]);
    {
        const std::lock_guard<std::mutex> lock(registryMutex);
        openEngines().insert(e.get());
    }
    sqlite3_commit_hook(e->db_, &SqliteEngine::refuseCommitOfMovedFile, e.get());
    e->session_ = std::make_unique<tsql::Session>(e->db_);
    if (!login.isEmpty()) e->session_->setLoginName(login);
    e->bringViewTriggersUpToDate();
    e->bringIndexesUpToDate();
    return e;
}

bool SqliteEngine::fileMoved() {
    if (!db_) return true;
    int moved = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || !moved) return false;
    // SQLite asks the path it resolved at the open; the program's name for the file may lead to it still.
    return !database_.known() || fileId(file_) != database_;
}

int SqliteEngine::refuseCommitOfMovedFile(void* engine) {
    auto* e = static_cast<SqliteEngine*>(engine);
    if (!e->fileMoved()) return 0;
    e->commitRefused_ = true;
    return 1;   // SQLite rolls the transaction back
}

Outcome SqliteEngine::movedFileFailure() const {
    if (gone_) return movedFailure(file_);
    return Outcome::failure(0, QStringLiteral("08003"),
                            QStringLiteral("La conexión con la base de datos %1 está cerrada.").arg(name_));
}

void SqliteEngine::tellMovedFile(Outcome& out) {
    if (!commitRefused_) return;
    commitRefused_ = false;
    out.errors = movedFailure(file_).errors;
    out.firstFailed = true;
    out.recordsAffected = -1;
    leaveMovedFile();
}

void SqliteEngine::leaveMovedFile() {
    if (!db_ || gone_) return;
    gone_ = true;
    {
        const std::lock_guard<std::mutex> lock(registryMutex);
        movedFiles().insert(file_);
    }
    schema_.reset();    // its prepared statements and the session's go before the handle
    session_.reset();
    leftOpen_ = db_;
    db_ = nullptr;
    finishLeaving(false);
}

void SqliteEngine::finishLeaving(bool closing) {
    if (!leftOpen_) return;
    // A file replaced under the name: its log may now be read by the new file's connections, which opened it while
    // this one held it, and a checkpoint from here would mark their rows as copied into the old file.
    const FileId now = fileId(file_);
    const bool replaced = now.known() && now != database_;
    // Else what was committed goes into the file this connection has (kept where it was moved to). A reader that
    // began before some of it keeps the checkpoint from copying it: the handle, and the log, stay until the read is
    // over (tried again as the connection closes).
    int logFrames = -1, copied = -1;
    const bool whole = !replaced &&
                       sqlite3_wal_checkpoint_v2(leftOpen_, "main", SQLITE_CHECKPOINT_PASSIVE, &logFrames, &copied) ==
                           SQLITE_OK &&
                       logFrames == copied;
    if (!whole && !replaced && !closing) return;
    sqlite3_close_v2(leftOpen_);
    leftOpen_ = nullptr;
    embedded::releaseLog(logs_[1]);
    // The log and shared memory leave the name, so that the file now there, or a new one, never opens with them:
    // only this connection's (by inode), only when no connection of any process uses them, and never while they
    // hold rows the file lacks.
    if (whole || replaced) embedded::removeUnusedLog(file_, logs_[0], logs_[1]);
}

void SqliteEngine::close() {
    finishLeaving(true);
    if (!db_) return;
    // A moved file's log leaves its name even when nothing was written since.
    if (fileMoved()) {
        leaveMovedFile();
        finishLeaving(true);
        return;
    }
    if (session_) {
        // Closing never waits for another workstation's write: without the file, no statistics this time.
        sqlite3_busy_handler(db_, nullptr, nullptr);
        session_->gatherStatistics();
    }
    schema_.reset();    // its prepared statements and the session's go before the handle
    session_.reset();
    sqlite3_close_v2(db_);
    db_ = nullptr;
    embedded::releaseLog(logs_[1]);
}

namespace {

bool inSchema(sqlite3* db, const char* type, const QString& name) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM main.sqlite_master WHERE type = ?1 AND name = ?2 COLLATE NOCASE", -1,
                           &st, nullptr) != SQLITE_OK)
        return false;
    const QByteArray n = name.toUtf8();
    sqlite3_bind_text(st, 1, type, -1, SQLITE_STATIC);
    sqlite3_bind_text(st, 2, n.constData(), int(n.size()), SQLITE_STATIC);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    sqlite3_finalize(st);
    return found;
}

}  // namespace

void SqliteEngine::bringIndexesUpToDate() {
    // A file made before the schema scripts gained an index (by an earlier version) would read its large tables
    // without it: the index is made as the scripts make it, at the first open that misses it. Another workstation
    // writing leaves it to a later open.
    const QList<embedded::SchemaIndex> wanted = embedded::schemaIndexes(name_);
    const auto missing = [&] {
        QList<embedded::SchemaIndex> out;
        for (const embedded::SchemaIndex& i : wanted)
            if (inSchema(db_, "table", i.table) && !inSchema(db_, "index", i.name)) out << i;
        return out;
    };
    if (missing().isEmpty()) return;
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return;
    bool made = true;
    QStringList tables;
    for (const embedded::SchemaIndex& i : missing()) {   // as found under the lock
        try {
            made = session_->execute(i.batch).errors.isEmpty();
        } catch (const vb::Error&) {
            made = false;
        }
        if (!made) break;
        if (!tables.contains(i.table, Qt::CaseInsensitive)) tables << i.table;
    }
    // The planner's statistics of the tables given new indexes, from a sample as the close's gathering takes them:
    // without them a new index would be weighed against its table's measured ones by guesses.
    sqlite3_exec(db_, "PRAGMA analysis_limit = 1000", nullptr, nullptr, nullptr);
    for (const QString& t : std::as_const(tables))
        if (made) made = sqlite3_exec(db_, QStringLiteral("ANALYZE main.\"%1\"").arg(t).toUtf8().constData(), nullptr,
                                      nullptr, nullptr) == SQLITE_OK;
    sqlite3_exec(db_, made ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

bool SqliteEngine::bringViewTriggersUpToDate() {
    // Writable views made before columns were added to their table (by an earlier version, or straight through
    // SQLite) would drop the new columns' values without a word.
    QStringList stale;
    try {
        stale = tsql::detail::staleViewTriggers(db_);
    } catch (const vb::Error&) {
        return true;
    }
    viewsStale_ = !stale.isEmpty();
    if (!viewsStale_) return true;
    // Inside the caller's transaction the remake goes with it: a rollback brings the old triggers back, so they are
    // looked at again before the next write.
    const bool own = sqlite3_get_autocommit(db_);
    if (sqlite3_exec(db_, own ? "BEGIN IMMEDIATE" : "SAVEPOINT remake_view_triggers", nullptr, nullptr, nullptr) !=
        SQLITE_OK)
        return false;
    bool done = false;
    try {
        tsql::detail::remakeViewTriggers(db_, tsql::detail::staleViewTriggers(db_));   // as found under the lock
        done = sqlite3_exec(db_, own ? "COMMIT" : "RELEASE remake_view_triggers", nullptr, nullptr, nullptr) ==
               SQLITE_OK;
    } catch (const vb::Error&) {
    }
    if (!done && !own)
        sqlite3_exec(db_, "ROLLBACK TO remake_view_triggers; RELEASE remake_view_triggers", nullptr, nullptr, nullptr);
    if (own && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    if (done) forgetSchema();
    viewsStale_ = !done || !own;
    return done;
}

bool SqliteEngine::viewsReadyForWrite(Outcome& out) {
    if (!viewsStale_ || bringViewTriggersUpToDate()) return true;
    out = Outcome::failure(kLockTimeout, QStringLiteral("HYT00"),
                           QStringLiteral("Otro puesto tiene tomada la base de datos %1: sus vistas no se pudieron "
                                          "poner al día para grabar a través de ellas, y no se grabó nada. Intente "
                                          "nuevamente.")
                               .arg(name_));
    if (commitRefused_) {
        out = {};
        tellMovedFile(out);
    }
    return false;
}

SqliteEngine::~SqliteEngine() {
    {
        const std::lock_guard<std::mutex> lock(registryMutex);
        openEngines().remove(this);
    }
    close();
}

Outcome SqliteEngine::run(tsql::Statement statement) {
    Outcome out;
    try {
        out.add(session_->executeStatement(std::move(statement)));
    } catch (const vb::Error& e) {
        out.errors.append({0, QStringLiteral("42000"), e.description});
    }
    out.firstFailed = !out.errors.isEmpty();
    tellMovedFile(out);
    return out;
}

int SqliteEngine::onProgress(void* engine) {
    auto* e = static_cast<SqliteEngine*>(engine);
    const std::function<bool()>& paso = progresoLectura();
    if (!paso || e->inProgress_) return 0;
    e->inProgress_ = true;
    bool stop = false;
    try {
        stop = paso();
    } catch (...) {
        e->kept_ = std::current_exception();
        stop = true;
    }
    e->inProgress_ = false;
    return stop ? 1 : 0;
}

bool SqliteEngine::refusedInProgress(Outcome& out) const {
    if (!inProgress_) return false;
    out = Outcome::failure(0, QStringLiteral("HY010"),
                           QStringLiteral("La conexión está ocupada con otra lectura: la sentencia no se ejecutó."));
    return true;
}

bool SqliteEngine::unavailable(Outcome& out) const {
    if (refusedInProgress(out)) return true;
    if (db_) return false;
    out = movedFileFailure();
    return true;
}

void SqliteEngine::throwKept() {
    if (!kept_) return;
    std::exception_ptr e;
    std::swap(e, kept_);
    std::rethrow_exception(e);
}

void SqliteEngine::startCall() {
    if (sharedDeadline_) return;
    deadline_ = timeoutMs_ > 0 ? QDeadlineTimer::current().deadline() + timeoutMs_ : LLONG_MAX;
}

void SqliteEngine::shareTimeout(bool on) {
    sharedDeadline_ = false;
    if (on) startCall();
    sharedDeadline_ = on;
}

int SqliteEngine::waitForBusyFile(void* engine, int attempt) {
    const auto* e = static_cast<const SqliteEngine*>(engine);
    const long long left = e->deadline_ - QDeadlineTimer::current().deadline();
    if (left <= 0) return 0;
    // Short naps first, as SQLite's own busy time-out does, so a lock held for a moment costs little.
    const long long nap = std::min<long long>({left, attempt < 10 ? 2LL * (attempt + 1) : 50LL, 50LL});
    sqlite3_sleep(int(std::max<long long>(nap, 1)));
    return 1;
}

tsql::QueryKind SqliteEngine::inspect(const QString& text) {
    Outcome refused;
    if (refusedInProgress(refused)) return {};
    if (!db_) return tsql::QueryKind::Unreadable;   // running it tells why
    startCall();
    return session_->inspect(text);
}

Outcome SqliteEngine::execute(const QString& text) {
    Outcome refused;
    if (unavailable(refused)) return refused;
    startCall();
    if (viewsStale_ && session_->inspect(text) != tsql::QueryKind::ReadOnly && !viewsReadyForWrite(refused))
        return refused;
    // Statement by statement, so that a failure of the first one is told from failures later in the batch.
    tsql::Batch statements;
    try {
        statements = session_->split(text);
    } catch (const vb::Error& e) {
        return Outcome::failure(102, QStringLiteral("42000"), e.description);
    }
    Outcome out;
    const bool wasInTransaction = inTransaction();
    // A batch the session split before comes shared with its cache, its statements without tokens: each is lent
    // rather than the list copied to move one out of it.
    const bool own = statements.isDetached();
    for (int i = 0; i < statements.size(); ++i) {
        Outcome one = run(own ? std::move(statements[i]) : tsql::Statement(statements.at(i)));
        if (i == 0) out.firstFailed = one.firstFailed;
        // The command's time ran out waiting for the file: the rest of the batch is cancelled and Execute raises,
        // as with the server's command time-out; it would otherwise run outside the transaction it was written for.
        const bool timedOut = std::any_of(one.errors.cbegin(), one.errors.cend(),
                                          [](const tsql::Diagnostic& d) { return d.nativeError == kLockTimeout; });
        out.add(std::move(one));
        if (timedOut) {
            out.firstFailed = true;
            break;
        }
        if (!db_) break;   // the file was found moved: the connection is left, the rest refused with it
    }
    // A batch that ended a transaction may have rolled it back (see rollbackTrans).
    if (db_ && wasInTransaction && !inTransaction()) forgetSchema();
    throwKept();
    return out;
}

Outcome SqliteEngine::beginTrans() {
    Outcome refused;
    if (unavailable(refused)) return refused;
    startCall();
    if (fileMoved()) {
        leaveMovedFile();
        return movedFileFailure();
    }
    return run(tsql::Statement{QStringLiteral("BEGIN TRANSACTION"), {}});
}

Outcome SqliteEngine::commitTrans() {
    Outcome refused;
    if (unavailable(refused)) return refused;
    startCall();
    return run(tsql::Statement{QStringLiteral("COMMIT TRANSACTION"), {}});
}

Outcome SqliteEngine::rollbackTrans() {
    Outcome refused;
    if (refusedInProgress(refused)) return refused;
    if (!db_) return {};   // a transaction of a connection left was rolled back as it left
    startCall();
    // Undone schema changes take the file's schema version back: a version reached again later is another schema.
    forgetSchema();
    return run(tsql::Statement{QStringLiteral("ROLLBACK TRANSACTION"), {}});
}

bool SqliteEngine::inTransaction() const { return db_ && session_->inTransaction(); }

void SqliteEngine::setCommandTimeout(int seconds) {
    // A time-out of 0 waits for ever, as on the server; a busy file is waited for instead of failing at once.
    timeoutMs_ = seconds <= 0 ? 0 : seconds * 1000LL;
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

QList<TableEntry> SqliteEngine::tables(Outcome& out) {
    if (unavailable(out)) return {};
    startCall();
    const QStringList all = session_->tables(true);
    const QStringList base = session_->tables(false);
    QList<TableEntry> entries;
    for (const QString& t : all) entries.append({t, QStringLiteral("dbo"), !base.contains(t, Qt::CaseInsensitive)});
    return entries;
}

QList<tsql::Column> SqliteEngine::columnsOf(const QString& table, Outcome& out) {
    if (unavailable(out)) return {};
    startCall();
    return session_->columnsOf(table);
}

// A view's key is the key of the table it shows, under the view's names, when the view shows all of it.
QStringList SqliteEngine::primaryKey(const QString& table) {
    Outcome refused;
    if (refusedInProgress(refused)) return {};
    if (!db_) return {};
    schemaChecked();
    return keyOf(table);
}

QStringList SqliteEngine::keyOf(const QString& table) {
    TableFacts& f = factsOf(table);
    if (f.key) return *f.key;
    QStringList key = declaredKey(*session_, table);
    if (key.isEmpty() && !f.origin->table.isEmpty()) {
        for (const QString& k : declaredKey(*session_, f.origin->table)) {
            const QString column = f.origin->viewColumn(k);
            if (column.isEmpty()) {
                key.clear();
                break;
            }
            key << column;
        }
    }
    f.key = key;
    return key;
}

Outcome SqliteEngine::executeParameters(const QString& text, const QList<vb::Variant>& params) {
    Outcome refused;
    if (unavailable(refused)) return refused;
    startCall();
    Outcome out;
    if (viewsStale_ && session_->inspect(text) != tsql::QueryKind::ReadOnly && !viewsReadyForWrite(out)) return out;
    out.add(session_->executeNative(text, params));
    out.firstFailed = !out.errors.isEmpty();
    tellMovedFile(out);
    throwKept();
    return out;
}

Outcome SqliteEngine::write(const RowWrite& w) {
    Outcome refused;
    if (unavailable(refused)) return refused;
    startCall();
    Outcome out;
    if (!viewsReadyForWrite(out)) return out;
    schemaChecked();
    const ViewOrigin origin = *factsOf(w.table).origin;
    QList<vb::Variant> params;
    // A view has no rowid of its own to single out one of several equal rows.
    const QString sql = writeStatement(w, u'"', u'"', !origin.view, params);
    out.add(session_->executeNative(sql, params));
    out.firstFailed = !out.errors.isEmpty();
    tellMovedFile(out);
    if (!db_) return out;
    if (w.kind == RowWrite::Insert && !out.firstFailed) {
        // Read the stored row back: defaults and identity values show in the recordset, as the server's do. A
        // table's row by the rowid the insert gave it; a view's by its key, since after an insert through a view's
        // trigger SQLite's last rowid is the one from before it.
        const QString table = quoted(w.table);
        tsql::BatchResult back;
        if (!origin.view && out.recordsAffected > 0)
            back = session_->executeNative(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(table),
                                           {integerValue(sqlite3_last_insert_rowid(db_))});
        if (!oneRow(back)) {
            back = {};
            const QStringList keyColumns = keyOf(w.table);
            TableFacts& f = factsOf(w.table);
            if (!f.identity) {
                const QString identity = session_->identityColumn(origin.view ? origin.table : w.table);
                f.identity = origin.view && !identity.isEmpty() ? origin.viewColumn(identity) : identity;
            }
            QList<vb::Variant> key;
            if (insertedKey(*session_, w, keyColumns, *f.identity, key)) {
                QStringList where;
                for (const QString& k : keyColumns) where << quoted(k) + QStringLiteral(" = ?");
                back = session_->executeNative(
                    QStringLiteral("SELECT * FROM %1 WHERE %2").arg(table, where.join(QStringLiteral(" AND "))), key);
            }
        }
        if (back.errors.isEmpty()) out.resultSets = std::move(back.resultSets);
    }
    throwKept();
    return out;
}

}  // namespace ado::detail

namespace ado {

void CloseEmbeddedConnections() {
    QList<detail::SqliteEngine*> engines;
    {
        const std::lock_guard<std::mutex> lock(detail::registryMutex);
        engines = detail::openEngines().values();
    }
    for (detail::SqliteEngine* e : engines) e->close();
}

void ForgetMovedFiles() {
    const std::lock_guard<std::mutex> lock(detail::registryMutex);
    detail::movedFiles().clear();
}

}  // namespace ado
