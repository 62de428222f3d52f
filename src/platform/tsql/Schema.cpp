/*
 * Keeps SQLite triggers and a counter table in step with declared column types, identity columns
 * and single-table views. For a table, the columns are read from the schema and turned into
 * generated trigger text; for a view, its result columns are traced to a base table and three
 * INSTEAD OF triggers are generated from that. All state lives in the database, in __tsql_identity
 * and in triggers whose names start with __tsql_, so nothing is cached between calls. The trigger
 * bodies call functions such as tsql_store and tsql_view_row, which must be registered on a
 * connection before a write there fires them. ensureCatalog has to run before an identity is
 * registered.
 */
#include "platform/tsql/Schema.h"

#include "platform/tsql/Errors.h"
#include "platform/tsql/Lexer.h"
#include "platform/tsql/Types.h"

#include <sqlite3.h>

namespace tsql::detail {

namespace {

// Names spliced into generated SQL go through q and text values through lit, because SQLite takes
// no bound parameters for identifiers or inside trigger bodies.
QString q(const QString& name) { return quoteName(name); }
QString lit(const QString& text) { return quoteLiteral(text); }

struct ColumnInfo {
    QString name;
    QString decl;
    int hidden = 0;
};

// The schema ("main" or "temp") holding table, with its exact name.
bool locate(sqlite3* db, const QString& table, QString& schema, QString& exact) {
    // temp comes first because SQLite resolves an unqualified name there before main; a temporary
    // table thus shadows a permanent one here too.
    for (const char* s : {"temp", "main"}) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE")
                                   .arg(QLatin1String(s)).toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) continue;
        const QByteArray t = table.toUtf8();
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        const bool found = sqlite3_step(st) == SQLITE_ROW;
        if (found) {
            // Copied before the finalize below, which frees the text SQLite returned. When no
            // table is found, schema and exact keep what they held.
            exact = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            schema = QLatin1String(s);
        }
        sqlite3_finalize(st);
        if (found) return true;
    }
    return false;
}

QList<ColumnInfo> columnsOf(sqlite3* db, const QString& schema, const QString& table) {
    QList<ColumnInfo> out;
    sqlite3_stmt* st = nullptr;
    // The xinfo form also lists generated columns, which table_info leaves out; callers filter
    // them by hidden.
    const QByteArray sql = QStringLiteral("SELECT name, type, hidden FROM pragma_table_xinfo(?1, ?2)").toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) return out;
    const QByteArray t = table.toUtf8(), s = schema.toUtf8();
    sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, s.constData(), int(s.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
        ColumnInfo c;
        c.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        c.decl = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        c.hidden = sqlite3_column_int(st, 2);
        out << c;
    }
    sqlite3_finalize(st);
    return out;
}

}  // namespace

QString identityColumn(sqlite3* db, const QString& table) {
    sqlite3_stmt* st = nullptr;
    QString col;
    // When the catalog table is missing the prepare fails and the result is empty, the same answer
    // as for a table without an identity. The tbl column is declared NOCASE, so any ASCII casing
    // of the name matches.
    if (sqlite3_prepare_v2(db, "SELECT col FROM __tsql_identity WHERE tbl = ?1", -1, &st, nullptr) == SQLITE_OK) {
        const QByteArray t = table.toUtf8();
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) col = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    return col;
}

void exec(sqlite3* db, const QString& sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK) {
        const Diagnostic d = fromSqlite(db, rc, sql);
        throwSql(d.nativeError, d.sqlState, d.message);
    }
}

// last holds the latest number given out, not the next one. The result is ignored: on a read-only
// database lacking the table this returns quietly, and identityColumn then finds no identity.
void ensureCatalog(sqlite3* db) {
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS __tsql_identity (tbl TEXT PRIMARY KEY COLLATE NOCASE, col TEXT NOT NULL, "
                 "seed INTEGER NOT NULL, increment INTEGER NOT NULL, last INTEGER NOT NULL)",
                 nullptr, nullptr, nullptr);
}

void dropRowTriggers(sqlite3* db, const QString& table) {
    QString schema, exact;
    if (!locate(db, table, schema, exact)) return;
    sqlite3_stmt* st = nullptr;
    QStringList names;
    // The seven-character prefix separates generated triggers from the user's own, which stay.
    // tbl_name is compared with case, hence the exact name from locate is bound and not the
    // caller's spelling.
    const QByteArray sql = QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'trigger' AND tbl_name = ?1 "
                                          "AND substr(name, 1, 7) = '__tsql_'").arg(schema).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK) {
        const QByteArray t = exact.toUtf8();
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) names << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    // Dropped only after the query is finalized, so the schema table is not being read while it
    // changes.
    for (const QString& n : names) exec(db, QStringLiteral("DROP TRIGGER %1.%2").arg(schema, q(n)));
}

// Makes up to four triggers: ai and au bring inserted and updated values to their stored form, id
// numbers new rows, and iu refuses changes to the identity. The old ones go first, since CREATE
// TRIGGER fails on a name in use. Nothing here is atomic; Session's runSql wraps the call in a
// savepoint so that a failure halfway restores the previous triggers.
void refreshRowTriggers(sqlite3* db, const QString& table) {
    QString schema, exact;
    if (!locate(db, table, schema, exact)) return;
    dropRowTriggers(db, exact);
    const QString temp = schema == QLatin1String("temp") ? QStringLiteral("TEMP ") : QString();
    const QString identity = identityColumn(db, exact);
    QStringList checked, dirtyArgs, assignments, watched;
    for (const ColumnInfo& c : columnsOf(db, schema, exact)) {
        // Generated columns cannot be assigned, so the UPDATE in the trigger body must not name
        // them.
        if (c.hidden) continue;
        const TypeSpec t = parseType(c.decl);
        // A text type with length 10 stays in even if its values are stored as given, because the
        // length must be checked; with length 0 and stored as given it is skipped. A table where
        // every column is skipped gets no ai or au trigger.
        const bool lengthChecked = t.isText() && t.length > 0;
        if (!lengthChecked && t.storedAsGiven()) continue;
        const QString code = QString::number(t.code());
        // tsql_dirty takes alternating type codes and values: code 7 and column fecha add "7,
        // NEW.fecha", with the name quoted.
        dirtyArgs << code + QStringLiteral(", NEW.") + q(c.name);
        watched << q(c.name);
        if (!t.storedAsGiven() || lengthChecked)
            assignments << q(c.name) + QStringLiteral(" = tsql_store(") + code + QStringLiteral(", ") + q(c.name) + QLatin1Char(')');
    }
    const QString tbl = q(exact);
    // The marker is filled per trigger, so table Gastos gets __tsql_ai_Gastos, __tsql_au_Gastos
    // and so on. The prefix is what dropRowTriggers searches for.
    const QString trig = QStringLiteral("__tsql_%1_") + exact;
    if (!dirtyArgs.isEmpty()) {
        // The condition spares a second write for rows that tsql_dirty does not flag. The UPDATE
        // run by ai sets watched columns and so reaches the au trigger, which puts the same
        // question to the values just stored. Rows are found by rowid, so the table must have one.
        const QString when = QStringLiteral("WHEN tsql_dirty(") + dirtyArgs.join(QStringLiteral(", ")) + QLatin1Char(')');
        const QString body = assignments.isEmpty()
                                 ? QStringLiteral("SELECT NULL;")
                                 : QStringLiteral("UPDATE %1 SET %2 WHERE rowid = NEW.rowid;").arg(tbl, assignments.join(QStringLiteral(", ")));
        exec(db, QStringLiteral("CREATE %1TRIGGER %2 AFTER INSERT ON %3 %4 BEGIN %5 END")
                     .arg(temp, q(trig.arg(QStringLiteral("ai"))), tbl, when, body));
        exec(db, QStringLiteral("CREATE %1TRIGGER %2 AFTER UPDATE OF %3 ON %4 %5 BEGIN %6 END")
                     .arg(temp, q(trig.arg(QStringLiteral("au"))), watched.join(QStringLiteral(", ")), tbl, when, body));
    }
    if (!identity.isEmpty()) {
        const QString id = q(identity);
        // A subquery, evaluated where it stands: placed after the counter's UPDATE, it reads the
        // new number.
        const QString counter = QStringLiteral("(SELECT last FROM __tsql_identity WHERE tbl = %1)").arg(lit(exact));
        // The order matters: the guard may refuse the row before the counter moves, the counter
        // moves before the row is numbered, and the number is reported last. NEW keeps the values
        // as inserted, so it is still NULL at the end and coalesce falls back to the counter. With
        // last 10 and increment 1, a NULL gives 11; an explicit 20 then moves last to 20, and an
        // explicit 5 leaves it there. A number already drawn by Session as last + increment takes
        // the explicit path and gives the same counter.
        exec(db, QStringLiteral(
                     "CREATE %1TRIGGER %2 AFTER INSERT ON %3 BEGIN "
                     "SELECT tsql_identity_guard(%4, NEW.%5); "
                     "UPDATE __tsql_identity SET last = CASE WHEN NEW.%5 IS NULL THEN last + increment "
                     "WHEN NEW.%5 > last THEN NEW.%5 ELSE last END WHERE tbl = %4; "
                     "UPDATE %3 SET %5 = %6 WHERE rowid = NEW.rowid AND NEW.%5 IS NULL; "
                     "SELECT tsql_set_identity(coalesce(NEW.%5, %6)); END")
                     .arg(temp, q(trig.arg(QStringLiteral("id"))), tbl, lit(exact), id, counter));
        // RAISE carries only a text, so the error number and SQLSTATE are packed into the message.
        const QString refused = encode(8102, QStringLiteral("23000"),
                                       QStringLiteral("No se puede actualizar la columna de identidad '%1'.").arg(identity));
        // OLD being NULL lets the id trigger fill in the number of a new row. IS NOT also catches
        // a change to NULL, while writing the same value back passes.
        exec(db, QStringLiteral("CREATE %1TRIGGER %2 BEFORE UPDATE OF %3 ON %4 WHEN OLD.%3 IS NOT NULL AND NEW.%3 IS NOT OLD.%3 "
                                "BEGIN SELECT RAISE(ABORT, %5); END")
                     .arg(temp, q(trig.arg(QStringLiteral("iu"))), id, tbl, lit(refused)));
    }
}

namespace {

// A view reads one table straight: no join, grouping, DISTINCT or compound, every column a column of that table.
bool singleTable(sqlite3* db, const QString& view, QString& table, QStringList& viewCols, QStringList& baseCols) {
    sqlite3_stmt* st = nullptr;
    // Prepared but never stepped: SQLite ties each result column to its table and column at
    // prepare time, looking through nested views. This needs a library built with column metadata.
    const QByteArray sql = (QStringLiteral("SELECT * FROM ") + q(view)).toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) return false;
    bool ok = true;
    for (int i = 0; i < sqlite3_column_count(st) && ok; ++i) {
        // Both names are null for an expression, which makes the view read-only. The caller must
        // pass table empty, as a name already in it counts as the table seen so far.
        const char* t = sqlite3_column_table_name(st, i);
        const char* o = sqlite3_column_origin_name(st, i);
        if (!t || !o || (!table.isEmpty() && table != QString::fromUtf8(t))) ok = false;
        else {
            table = QString::fromUtf8(t);
            viewCols << QString::fromUtf8(sqlite3_column_name(st, i));
            baseCols << QString::fromUtf8(o);
        }
    }
    sqlite3_finalize(st);
    // A base column shown twice, as in SELECT a, a AS b, gives two entries but a set of one and is
    // rejected: an INSERT or UPDATE would name it twice.
    if (!ok || table.isEmpty() || baseCols.size() != QSet<QString>(baseCols.begin(), baseCols.end()).size()) return false;
    int depth = 0;
    bool inFrom = false;
    // The columns alone do not reveal a joined table that contributes none: SELECT a.x FROM a, b
    // passes the test above and fails here on the comma. Commas outside FROM are ordinary list
    // separators, and tokens within parentheses are skipped, so a grouped subquery in a condition
    // does not count.
    for (const Token& t : lex(viewText(db, view))) {
        if (t.is(Tok::LParen)) ++depth;
        else if (t.is(Tok::RParen)) --depth;
        if (depth > 0) continue;
        if (t.isWord("FROM")) inFrom = true;
        else if (t.isWord("WHERE") || t.isWord("ORDER")) inFrom = false;
        if (mergesRows(t) || (inFrom && t.is(Tok::Comma))) return false;
    }
    return true;
}

}  // namespace

QString viewText(sqlite3* db, const QString& view) {
    sqlite3_stmt* def = nullptr;
    QString body;
    // Only main is searched, so a temporary view yields an empty text.
    if (sqlite3_prepare_v2(db, "SELECT sql FROM main.sqlite_master WHERE type = 'view' AND name = ?1 COLLATE NOCASE",
                           -1, &def, nullptr) == SQLITE_OK) {
        const QByteArray v = view.toUtf8();
        sqlite3_bind_text(def, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(def) == SQLITE_ROW) body = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(def, 0)));
    }
    sqlite3_finalize(def);
    return body;
}

// Tracks no nesting: the caller must skip tokens in parentheses itself. A comma join has no word
// to match, so singleTable tests for it separately.
bool mergesRows(const Token& t) {
    return t.isWord("JOIN") || t.isWord("GROUP") || t.isWord("DISTINCT") || t.isWord("UNION") || t.isWord("EXCEPT") ||
           t.isWord("INTERSECT") || t.isWord("LIMIT") || t.isWord("WINDOW");
}

namespace {

// Indexes 0, 1 and 2 stand for insert, update and delete. staleViewTriggers pairs statements with
// names by index, so the order here and in the returned list must change together.
const QString kViewTriggers[] = {QStringLiteral("__tsql_vi_"), QStringLiteral("__tsql_vu_"), QStringLiteral("__tsql_vd_")};

// The statements making a view writable, in the order of kViewTriggers; none for a view of several tables.
// `table` is the table it writes.
QStringList viewTriggerStatements(sqlite3* db, const QString& view, QString& table) {
    QStringList viewCols, baseCols;
    if (!singleTable(db, view, table, viewCols, baseCols)) return {};
    QStringList newValues, assignments, key;
    QStringList pk;
    // Default expressions as SQL text, ready to be spliced in: a default of 0 makes the new value
    // coalesce(NEW.x, 0). NEW cannot tell an omitted column from an explicit NULL, so both take
    // the default.
    QHash<QString, QString> defaults;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, pk, dflt_value FROM pragma_table_info(?1) ORDER BY pk", -1, &st, nullptr) == SQLITE_OK) {
        const QByteArray t = table.toUtf8();
        sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
            if (sqlite3_column_int(st, 1) > 0) pk << name;
            if (sqlite3_column_type(st, 2) != SQLITE_NULL)
                defaults.insert(name, QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))));
        }
    }
    sqlite3_finalize(st);
    // viewCols and baseCols run in parallel: NEW and OLD know a column by the view's name, the
    // table by its own.
    for (int i = 0; i < viewCols.size(); ++i) {
        const QString nv = QStringLiteral("NEW.") + q(viewCols[i]);
        // A column the INSERT leaves out takes the table's default, as through a view on the server.
        newValues << (defaults.contains(baseCols[i]) ? QStringLiteral("coalesce(%1, %2)").arg(nv, defaults[baseCols[i]]) : nv);
        assignments << q(baseCols[i]) + QStringLiteral(" = ") + nv;
    }
    // The key serves only if the view shows all of it. With key (a, b) and a view showing just a,
    // every view column is compared instead, by IS, since = would never match a NULL; rows alike
    // in all those columns are then written together.
    const bool keyed = !pk.isEmpty() && std::all_of(pk.begin(), pk.end(), [&](const QString& c) { return baseCols.contains(c); });
    for (int i = 0; i < viewCols.size(); ++i)
        if (!keyed || pk.contains(baseCols[i]))
            key << q(baseCols[i]) + (keyed ? QStringLiteral(" = OLD.") : QStringLiteral(" IS OLD.")) + q(viewCols[i]);
    QStringList base;
    for (const QString& c : baseCols) base << q(c);
    const QString where = key.join(QStringLiteral(" AND "));
    // tsql_view_row runs once per view row because SQLite's change count leaves out rows handled
    // by INSTEAD OF triggers; Session adds that tally. The inner writes fire the table's own row
    // triggers as usual. These texts are compared with the stored ones, so even a changed space
    // here makes every writable view stale.
    return {QStringLiteral("CREATE TRIGGER %1 INSTEAD OF INSERT ON %2 BEGIN SELECT tsql_view_row(); INSERT INTO %3 (%4) VALUES (%5); END")
                .arg(q(kViewTriggers[0] + view), q(view), q(table), base.join(QStringLiteral(", ")),
                     newValues.join(QStringLiteral(", "))),
            QStringLiteral("CREATE TRIGGER %1 INSTEAD OF UPDATE ON %2 BEGIN SELECT tsql_view_row(); UPDATE %3 SET %4 WHERE %5; END")
                .arg(q(kViewTriggers[1] + view), q(view), q(table), assignments.join(QStringLiteral(", ")), where),
            QStringLiteral("CREATE TRIGGER %1 INSTEAD OF DELETE ON %2 BEGIN SELECT tsql_view_row(); DELETE FROM %3 WHERE %4; END")
                .arg(q(kViewTriggers[2] + view), q(view), q(table), where)};
}

// The first column of a query's rows, with one value bound.
QStringList textColumn(sqlite3* db, const char* sql, const QString& value = QString()) {
    QStringList out;
    sqlite3_stmt* st = nullptr;
    // A query that fails to prepare gives an empty list, just like one without rows.
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return out;
    const QByteArray v = value.toUtf8();
    if (sqlite3_bind_parameter_count(st) > 0) sqlite3_bind_text(st, 1, v.constData(), int(v.size()), SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
        out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

QStringList views(sqlite3* db) { return textColumn(db, "SELECT name FROM main.sqlite_master WHERE type = 'view'"); }

void dropTriggersOfView(sqlite3* db, const QString& view) {
    // IF EXISTS covers views that never got triggers or have only some of them.
    for (const QString& prefix : kViewTriggers) exec(db, QStringLiteral("DROP TRIGGER IF EXISTS main.%1").arg(q(prefix + view)));
}

// The views writing `table` (a view of a view of it too).
QStringList viewsWriting(sqlite3* db, const QString& table) {
    QStringList out;
    for (const QString& v : views(db)) {
        QString written;
        QStringList viewCols, baseCols;
        // Judged from the view's definition, not its triggers, so a view is still found after
        // dropViewTriggers has removed them.
        if (singleTable(db, v, written, viewCols, baseCols) && written.compare(table, Qt::CaseInsensitive) == 0) out << v;
    }
    return out;
}

}  // namespace

void makeViewWritable(sqlite3* db, const QString& view) {
    QString table;
    // A view that is not writable yields no statements and is left alone. Triggers already present
    // make the CREATE throw, which is why remakeViewTriggers drops them first.
    for (const QString& sql : viewTriggerStatements(db, view, table)) exec(db, sql);
}

void dropViewTriggers(sqlite3* db, const QString& table) {
    // Must run before the table is altered: SQLite refuses to drop a column that a trigger still
    // names.
    for (const QString& v : viewsWriting(db, table)) dropTriggersOfView(db, v);
}

void refreshViewTriggers(sqlite3* db, const QString& table) { remakeViewTriggers(db, viewsWriting(db, table)); }

QStringList staleViewTriggers(sqlite3* db) {
    QStringList stale;
    for (const QString& v : views(db)) {
        QString table;
        const QStringList wanted = viewTriggerStatements(db, v, table);
        // An unwritable view has nothing to compare with and is never reported.
        if (wanted.isEmpty()) continue;
        for (int i = 0; i < wanted.size(); ++i) {
            const QStringList stored = textColumn(
                db, "SELECT sql FROM main.sqlite_master WHERE type = 'trigger' AND name = ?1", kViewTriggers[i] + v);
            // A missing trigger gives an empty list and so counts as different. One difference is
            // enough, and the break keeps each view listed once.
            if (stored != QStringList{wanted[i]}) {
                stale << v;
                break;
            }
        }
    }
    return stale;
}

void remakeViewTriggers(sqlite3* db, const QStringList& views) {
    for (const QString& v : views) {
        dropTriggersOfView(db, v);
        makeViewWritable(db, v);
    }
}

void registerIdentity(sqlite3* db, const QString& table, const Plan::Identity& identity) {
    // The counter starts one step before the seed because the trigger adds the increment first:
    // seed 100 and increment 10 store 90, and the first row gets 100. REPLACE restarts the counter
    // of a table already registered.
    exec(db, QStringLiteral("INSERT OR REPLACE INTO __tsql_identity (tbl, col, seed, increment, last) VALUES (%1, %2, %3, %4, %5)")
                 .arg(lit(table), lit(identity.column))
                 .arg(identity.seed)
                 .arg(identity.increment)
                 .arg(identity.seed - identity.increment));
}

void forgetIdentity(sqlite3* db, const QString& table) {
    // Without this, a table later created under the same name would inherit the old identity
    // column and counter.
    exec(db, QStringLiteral("DELETE FROM __tsql_identity WHERE tbl = %1").arg(lit(table)));
}

// Names come back quoted and in table order, to line up with positional values: for id (identity),
// nombre and importe, an INSERT supplies two values. An empty list also means an unknown table,
// which runSql reports as error 208.
QStringList insertColumns(sqlite3* db, const QString& table) {
    QString schema, exact;
    if (!locate(db, table, schema, exact)) return {};
    const QString identity = identityColumn(db, exact);
    QStringList out;
    for (const ColumnInfo& c : columnsOf(db, schema, exact))
        if (c.hidden == 0 && c.name.compare(identity, Qt::CaseInsensitive) != 0) out << q(c.name);
    return out;
}

}  // namespace tsql::detail
