/*
 * Passes the calls of a Connection to the engine its connection string picks, and turns the
 * Outcome that comes back into ADO errors. The state sits in a ConnectionData that copies share:
 * Open puts an engine there and Close drops it, while the settings outlive both. A statement or
 * transaction call checks that the connection is open, clears the errors, runs the engine and ends
 * in take, which may throw. Whatever a caller must receive even on failure therefore has to be
 * stored before take.
 */
#include "platform/ado/Connection.h"

#include "platform/ado/ConnectionString.h"
#include "platform/ado/Internals.h"
#include "platform/ado/OdbcEngine.h"
#include "platform/ado/SqliteEngine.h"
#include "platform/vb/Error.h"

#include <algorithm>

namespace ado {

using detail::Outcome;

// Adds to the error list without clearing it; that is left to the caller. The source falls back to
// the engine's, then to "ADODB", which is why Open, with no engine in place yet, names its own.
void detail::ConnectionData::take(const Outcome& o, const QString& source) {
    const QString src = !source.isEmpty() ? source : engine ? engine->source() : QStringLiteral("ADODB");
    for (const tsql::Diagnostic& d : o.errors)
        errors.Append({hresultFor(d.sqlState), d.message, src, d.sqlState, d.nativeError});
    // Every diagnostic is already listed when this throws, so a handler sees them all. In a batch
    // whose first statement works and whose second fails, the list holds the error but nothing is
    // raised.
    if (o.firstFailed && !o.errors.isEmpty()) {
        const tsql::Diagnostic& first = o.errors.front();
        throw vb::Error(hresultFor(first.sqlState), first.message, src);
    }
}

namespace {

detail::ConnectionData& requireOpen(const std::shared_ptr<detail::ConnectionData>& d) {
    if (!d->isOpen()) ado::raise(err::ObjectClosed);
    return *d;
}

tsql::Column schemaColumn(const char* name, int adoType, int size = 128) {
    tsql::Column c;
    c.name = QString::fromLatin1(name);
    c.adoType = adoType;
    c.definedSize = size;
    return c;
}

// This and isNumericType decide which size columns OpenSchema fills. A type in neither list, such
// as adBoolean, gets null for length, precision and scale.
bool isTextType(int t) {
    return t == adChar || t == adWChar || t == adVarChar || t == adVarWChar || t == adLongVarChar ||
           t == adLongVarWChar || t == adBSTR;
}

bool isNumericType(int t) {
    return t == adNumeric || t == adDecimal || t == adCurrency || t == adInteger || t == adSmallInt ||
           t == adTinyInt || t == adUnsignedTinyInt || t == adBigInt || t == adSingle || t == adDouble;
}

// What a connection lost under the program answers to everything until it is closed. The transaction it held
// is gone with the server's session; it is still reported open until the program ends it.
class LostEngine : public detail::Engine {
public:
    LostEngine(QString source, QString database, bool heldTransaction, tsql::Diagnostic diagnostic)
        : source_(std::move(source)), database_(std::move(database)), held_(heldTransaction),
          diagnostic_(std::move(diagnostic)) {}
    QString source() const override { return source_; }
    QString databaseName() const override { return database_; }
    // A text that ends the transaction counts as ending it although the call fails, just as
    // commitTrans and rollbackTrans do. Otherwise InTransaction would stay true after the program
    // had given the transaction up.
    Outcome execute(const QString& text) override {
        if (text.contains(u"COMMIT", Qt::CaseInsensitive) || text.contains(u"ROLLBACK", Qt::CaseInsensitive))
            held_ = false;
        return lost();
    }
    Outcome beginTrans() override { return lost(); }
    Outcome commitTrans() override { held_ = false; return lost(); }
    Outcome rollbackTrans() override { held_ = false; return lost(); }
    bool inTransaction() const override { return held_; }
    void setCommandTimeout(int) override {}
    Outcome setIsolationLevel(int) override { return lost(); }
    Outcome setDatabase(const QString&) override { return lost(); }
    QList<detail::TableEntry> tables(Outcome& out) override { out = lost(); return {}; }
    QList<tsql::Column> columnsOf(const QString&, Outcome& out) override { out = lost(); return {}; }
    QStringList primaryKey(const QString&) override { return {}; }
    Outcome write(const detail::RowWrite&) override { return lost(); }
    Outcome executeParameters(const QString&, const QList<vb::Variant>&) override { return lost(); }

private:
    Outcome lost() const { return Outcome::failure(diagnostic_.nativeError, diagnostic_.sqlState, diagnostic_.message); }
    QString source_, database_;
    bool held_;
    tsql::Diagnostic diagnostic_;
};

}  // namespace

// The shared data exists from the start, so the methods use d without a null test, even on a
// connection never opened.
Connection::Connection() : d(std::make_shared<detail::ConnectionData>()) {}

// The new engine reaches the shared data only after every check has passed. A refused open
// therefore leaves the connection closed and its stored string as it was.
void Connection::Open(const QString& connectionString, const QString& userId, const QString& password, int) {
    if (d->isOpen()) ado::raise(err::ObjectOpen);
    // With no string given, the stored one is used. After an earlier successful Open that text has
    // lost its password, so a login that needs one must get it through the argument.
    const QString text = connectionString.isEmpty() ? d->connectionString : connectionString;
    d->errors.Clear();
    if (d->refusedOpens > 0) {
        // Counted down before take throws, so with refusedOpens at 2 two opens fail and the third
        // goes on to the real engine.
        --d->refusedOpens;
        d->take(Outcome::failure(17, QStringLiteral("08001"),
                                 QStringLiteral("El servidor no existe o se denegó el acceso.")),
                QStringLiteral("ODBC"));
    }
    const ConnectionTarget target = resolveConnectionString(text, userId, password);
    Outcome out;
    std::unique_ptr<detail::Engine> engine;
    switch (target.kind) {
    case ConnectionTarget::Unavailable: ado::raise(err::ProviderNotFound, target.message);
    case ConnectionTarget::Embedded:
        engine = detail::SqliteEngine::open(target.database, d->commandTimeout, out, target.user);
        d->take(out, QStringLiteral("SQLite"));
        break;
    default:
        engine = detail::OdbcEngine::open(target, d->connectionTimeout, d->commandTimeout, out);
        d->take(out, QStringLiteral("ODBC"));
        break;
    }
    // Covers an engine that did not open and yet gave no failure for take to raise.
    if (!engine) ado::raise(err::E_FAIL_, QStringLiteral("No se pudo abrir la conexión."));
    d->engine = std::move(engine);
    if (d->sharedTimeouts > 0) d->engine->shareTimeout(true);  // reopened under a guard
    d->connectionString = withoutPassword(text);
    // Cursor stability is ADO's other name for read committed; only a different level is sent to
    // the new engine.
    if (d->isolationLevel != adXactCursorStability) {   // a level the server refuses is told, not raised, at open
        Outcome isolation = d->engine->setIsolationLevel(d->isolationLevel);
        // With the flag cleared, take lists the diagnostics without throwing, and the connection
        // stays open.
        isolation.firstFailed = false;
        d->take(isolation);
    }
}

// Closes it for every copy of this Connection, as they share the engine. Time-outs, isolation
// level and the error list remain.
void Connection::Close() {
    requireOpen(d);
    d->engine.reset();
}

void Connection::SimulateLostConnection(int refusedOpens, int nativeError, const QString& sqlState,
                                        const QString& description) {
    // Set even on a closed connection, where it is the only effect.
    d->refusedOpens = refusedOpens;
    if (!d->isOpen()) return;
    // The arguments read the old engine's names and transaction state before the assignment
    // destroys it.
    d->engine = std::make_unique<LostEngine>(d->engine->source(), d->engine->databaseName(),
                                             d->engine->inTransaction(),
                                             tsql::Diagnostic{nativeError, sqlState, description});
}

bool Connection::InTransaction() const { return d->isOpen() && d->engine->inTransaction(); }

int Connection::State() const { return d->isOpen() ? adStateOpen : adStateClosed; }

Recordset Connection::Execute(const QString& commandText, int32_t* recordsAffected, int) {
    detail::ConnectionData& c = requireOpen(d);
    c.errors.Clear();
    Outcome out = c.engine->execute(commandText);
    // Stored ahead of take so that it survives a throw. The engine's wider count is held to the
    // 32-bit range: 3000000000 becomes 2147483647, and -1 stays -1.
    if (recordsAffected)
        *recordsAffected = int32_t(std::clamp<long long>(out.recordsAffected, -1, INT32_MAX));
    c.take(out);
    Recordset rs;
    // Only the first result set is kept. The recordset receives the shared connection data, not
    // this Connection object.
    if (!out.resultSets.isEmpty())
        rs.openResult(d, commandText, std::move(out.resultSets.front()), adOpenForwardOnly, adLockReadOnly);
    return rs;
}

// Leaves Errors as it was, so a text can be inspected without losing the diagnostics of the last
// call.
tsql::QueryKind Connection::InspectQuery(const QString& commandText) const {
    return requireOpen(d).engine->inspect(commandText);
}

int Connection::BeginTrans() {
    detail::ConnectionData& c = requireOpen(d);
    c.errors.Clear();
    // A refused start throws here, before the level is returned.
    c.take(c.engine->beginTrans());
    return 1;
}

void Connection::CommitTrans() {
    detail::ConnectionData& c = requireOpen(d);
    c.errors.Clear();
    c.take(c.engine->commitTrans());
}

void Connection::RollbackTrans() {
    detail::ConnectionData& c = requireOpen(d);
    c.errors.Clear();
    c.take(c.engine->rollbackTrans());
}

Recordset Connection::OpenSchema(int schema, const QList<vb::Variant>& restrictions) {
    detail::ConnectionData& c = requireOpen(d);
    c.errors.Clear();
    // A restriction that is missing, not a string or blank becomes empty, which matches
    // everything.
    const auto restriction = [&](int i) {
        return i < restrictions.size() && restrictions[i].isString() ? restrictions[i].stringValue().trimmed()
                                                                     : QString();
    };
    const auto matches = [](const QString& wanted, const QString& value) {
        return wanted.isEmpty() || wanted.compare(value.trimmed(), Qt::CaseInsensitive) == 0;
    };
    const QString catalog = c.engine->databaseName();
    // The engine is asked only about its current database, so another catalog gives the right
    // columns and no rows.
    const bool otherCatalog = !matches(restriction(0), catalog);
    const auto text = [](const QString& s) { return s.isEmpty() ? vb::Variant::null() : vb::Variant(s); };

    Outcome out;
    tsql::ResultSet rs;
    if (schema == adSchemaTables) {
        rs.columns = {schemaColumn("TABLE_CATALOG", adVarWChar), schemaColumn("TABLE_SCHEMA", adVarWChar),
                      schemaColumn("TABLE_NAME", adVarWChar), schemaColumn("TABLE_TYPE", adVarWChar, 32)};
        if (!otherCatalog)
            for (const detail::TableEntry& t : c.engine->tables(out)) {
                const QString type = t.view ? QStringLiteral("VIEW") : QStringLiteral("TABLE");
                if (matches(restriction(1), t.schema) && matches(restriction(2), t.name) &&
                    matches(restriction(3), type))
                    rs.rows.append({text(catalog), text(t.schema), vb::Variant(t.name), vb::Variant(type)});
            }
    } else if (schema == adSchemaColumns) {
        rs.columns = {schemaColumn("TABLE_CATALOG", adVarWChar),
                      schemaColumn("TABLE_SCHEMA", adVarWChar),
                      schemaColumn("TABLE_NAME", adVarWChar),
                      schemaColumn("COLUMN_NAME", adVarWChar),
                      schemaColumn("ORDINAL_POSITION", adInteger, 4),
                      schemaColumn("IS_NULLABLE", adBoolean, 2),
                      schemaColumn("DATA_TYPE", adInteger, 4),
                      schemaColumn("CHARACTER_MAXIMUM_LENGTH", adInteger, 4),
                      schemaColumn("NUMERIC_PRECISION", adInteger, 4),
                      schemaColumn("NUMERIC_SCALE", adInteger, 4)};
        QList<detail::TableEntry> tables;
        if (otherCatalog) {
        } else if (!restriction(2).isEmpty()) {
            // A named table goes straight to columnsOf without listing the others. Its schema is
            // unknown here and is reported as "dbo" below.
            tables.append({restriction(2), QString(), false});
        } else {
            tables = c.engine->tables(out);
        }
        for (const detail::TableEntry& t : tables) {
            const QList<tsql::Column> cols = c.engine->columnsOf(t.name, out);
            // The position is counted before the column filter: asking only for the third column
            // still reports ORDINAL_POSITION 3.
            for (int i = 0; i < cols.size(); ++i) {
                const tsql::Column& col = cols[i];
                if (!matches(restriction(3), col.name)) continue;
                const bool isText = isTextType(col.adoType), isNumber = isNumericType(col.adoType);
                rs.rows.append({text(catalog), text(t.schema.isEmpty() ? QStringLiteral("dbo") : t.schema),
                                vb::Variant(col.baseTable.isEmpty() ? t.name : col.baseTable), vb::Variant(col.name),
                                vb::Variant(int32_t(i + 1)), vb::Variant(col.nullable),
                                vb::Variant(int32_t(col.adoType)),
                                isText ? vb::Variant(int32_t(col.definedSize)) : vb::Variant::null(),
                                isNumber ? vb::Variant(int32_t(col.precision)) : vb::Variant::null(),
                                isNumber ? vb::Variant(int32_t(col.numericScale)) : vb::Variant::null()});
            }
        }
    } else if (schema == adSchemaPrimaryKeys) {
        rs.columns = {schemaColumn("TABLE_CATALOG", adVarWChar), schemaColumn("TABLE_SCHEMA", adVarWChar),
                      schemaColumn("TABLE_NAME", adVarWChar), schemaColumn("COLUMN_NAME", adVarWChar),
                      schemaColumn("ORDINAL", adInteger, 4)};
        const QString table = restriction(2);
        // Without a table name the result has its columns but no rows. For a key of two columns
        // ORDINAL runs 1, 2 in the engine's order.
        if (!otherCatalog && !table.isEmpty()) {
            const QStringList key = c.engine->primaryKey(table);
            for (int i = 0; i < key.size(); ++i)
                rs.rows.append({text(catalog), vb::Variant::null(), vb::Variant(table), vb::Variant(key[i]),
                                vb::Variant(int32_t(i + 1))});
        }
    } else {
        ado::raise(err::NotUpdatable, QStringLiteral("Esquema %1 no disponible.").arg(schema));
    }
    // Several engine calls may have written to the same Outcome, so any diagnostic is made to
    // raise instead of returning a partial list.
    out.firstFailed = !out.errors.isEmpty();
    c.take(out);
    Recordset r;
    r.openResult(d, QString(), std::move(rs), adOpenStatic, adLockReadOnly);
    return r;
}

// The list itself, not a copy: the next call that clears it empties it for whoever still holds the
// reference.
ado::Errors& Connection::Errors() { return d->errors; }
const ado::Errors& Connection::Errors() const { return d->errors; }

QString Connection::ConnectionString() const { return d->connectionString; }

void Connection::setConnectionString(const QString& text) {
    if (d->isOpen()) ado::raise(err::ObjectOpen);
    d->connectionString = text;
}

int Connection::CommandTimeout() const { return d->commandTimeout; }

// Kept for the next Open as well as passed to the engine in use.
void Connection::setCommandTimeout(int seconds) {
    d->commandTimeout = seconds;
    if (d->isOpen()) d->engine->setCommandTimeout(seconds);
}

// Only the first on and the last off reach the engine: on, on, off, off counts 1, 2, 1, 0 and
// tells it twice. A surplus off stays at 0. The count is kept while closed, so Open can apply it
// to a new engine.
void Connection::ShareTimeout(bool on) {
    const int before = d->sharedTimeouts;
    d->sharedTimeouts = std::max(0, d->sharedTimeouts + (on ? 1 : -1));
    if (d->isOpen() && (before == 0) != (d->sharedTimeouts == 0)) d->engine->shareTimeout(d->sharedTimeouts > 0);
}

int Connection::ConnectionTimeout() const { return d->connectionTimeout; }
// Read by the next Open, and only for a server through ODBC; a connection already open is not
// affected.
void Connection::setConnectionTimeout(int seconds) { d->connectionTimeout = seconds; }
int Connection::CursorLocation() const { return d->cursorLocation; }
void Connection::setCursorLocation(int location) { d->cursorLocation = location; }

QString Connection::DefaultDatabase() const { return d->isOpen() ? d->engine->databaseName() : d->defaultDatabase; }

void Connection::setDefaultDatabase(const QString& name) {
    if (!d->isOpen()) {
        d->defaultDatabase = name;
        return;
    }
    d->errors.Clear();
    d->take(d->engine->setDatabase(name));
}

int Connection::IsolationLevel() const { return d->isolationLevel; }

void Connection::setIsolationLevel(int level) {
    // Stored before the engine is asked, so a level set while closed is applied by Open, and one
    // refused here is tried again at the next Open.
    d->isolationLevel = level;
    if (!d->isOpen()) return;
    d->errors.Clear();
    d->take(d->engine->setIsolationLevel(level));
}

}  // namespace ado
