#include "platform/tsql/Session.h"

#include "platform/tsql/Dates.h"
#include "platform/tsql/Errors.h"
#include "platform/tsql/Keys.h"
#include "platform/tsql/Rewriter.h"
#include "platform/tsql/RewriterParts.h"
#include "platform/tsql/Runtime.h"
#include "platform/tsql/Schema.h"
#include "platform/tsql/Types.h"

#include <QHash>
#include <QSet>
#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace tsql {

using namespace detail;

namespace {

// Catalog views of SQL Server answered from SQLite's schema.
const char* const catalogViews[] = {
    "CREATE TEMP VIEW IF NOT EXISTS sysobjects AS SELECT rowid AS id, name COLLATE CI_AS AS name, "
    "(CASE type WHEN 'table' THEN 'U' WHEN 'view' THEN 'V' ELSE 'TR' END) COLLATE CI_AS AS xtype, "
    "(CASE type WHEN 'table' THEN 'U' WHEN 'view' THEN 'V' ELSE 'TR' END) COLLATE CI_AS AS type, "
    "1 AS uid, 0 AS parent_obj FROM main.sqlite_master WHERE type IN ('table', 'view', 'trigger') "
    "AND substr(name, 1, 7) <> 'sqlite_' AND substr(name, 1, 7) <> '__tsql_'",
    "CREATE TEMP VIEW IF NOT EXISTS syscolumns AS SELECT m.rowid AS id, p.name COLLATE CI_AS AS name, p.cid + 1 AS colid "
    "FROM main.sqlite_master m JOIN pragma_table_info(m.name) p WHERE m.type IN ('table', 'view') "
    "AND substr(m.name, 1, 7) <> 'sqlite_' AND substr(m.name, 1, 7) <> '__tsql_'",
    "CREATE TEMP VIEW IF NOT EXISTS sys_objects AS SELECT id AS object_id, name, xtype AS type FROM sysobjects",
    "CREATE TEMP VIEW IF NOT EXISTS sys_tables AS SELECT id AS object_id, name FROM sysobjects WHERE xtype = 'U'",
    "CREATE TEMP VIEW IF NOT EXISTS sys_views AS SELECT id AS object_id, name FROM sysobjects WHERE xtype = 'V'",
    "CREATE TEMP VIEW IF NOT EXISTS sys_columns AS SELECT id AS object_id, name, colid AS column_id FROM syscolumns",
    "CREATE TEMP VIEW IF NOT EXISTS information_schema_tables AS SELECT 'dbo' AS TABLE_SCHEMA, name AS TABLE_NAME, "
    "(CASE xtype WHEN 'U' THEN 'BASE TABLE' ELSE 'VIEW' END) AS TABLE_TYPE FROM sysobjects WHERE xtype IN ('U', 'V')",
    "CREATE TEMP VIEW IF NOT EXISTS information_schema_columns AS SELECT 'dbo' AS TABLE_SCHEMA, "
    "m.name COLLATE CI_AS AS TABLE_NAME, p.name COLLATE CI_AS AS COLUMN_NAME, p.cid + 1 AS ORDINAL_POSITION, "
    "p.dflt_value AS COLUMN_DEFAULT, (CASE WHEN p.\"notnull\" THEN 'NO' ELSE 'YES' END) AS IS_NULLABLE, "
    "lower(rtrim(substr(p.type, 1, instr(p.type || '(', '(') - 1), ' TEXT')) AS DATA_TYPE "
    "FROM main.sqlite_master m JOIN pragma_table_info(m.name) p WHERE m.type IN ('table', 'view') "
    "AND substr(m.name, 1, 7) <> 'sqlite_' AND substr(m.name, 1, 7) <> '__tsql_'",
};

QString columnText(sqlite3_stmt* st, int i) {
    const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? QString::fromUtf8(p) : QString();
}

}  // namespace

namespace detail {

// A prepared statement with its columns described once: the description (names, declared types, base
// columns, nullability) costs more than running a short query, and stays the same until SQLite recompiles it.
// Finalized when the last holder lets go: a statement running stays valid while the cache is emptied (a
// statement prepared for its values may fill the cache).
struct Prepared {
    sqlite3_stmt* st = nullptr;
    bool described = false;
    int compiledAs = 0;          // SQLite's recompilation count when described
    QList<Column> columns;
    QList<TypeSpec> types;       // of each column, as declared
    std::vector<RecentValue> recent;   // the last values read from each column, kept from one run to the next
    // The columns as typed by the plan that ran the statement last (its list of types, held, tells it).
    bool typed = false;
    QStringList typedBy;
    bool typedOver = false;
    QList<Column> typedColumns;
    QList<TypeSpec> typedTypes;

    Prepared() = default;
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
    ~Prepared() { sqlite3_finalize(st); }
};

// The SQLite statement a plan's first statement was last prepared as, with its text as run: a statement run again
// finds it without its text being hashed and compared in the cache. It holds while the caches it was made from
// were not forgotten (generation at) and the statement was not finalized.
struct Ready {
    std::weak_ptr<Prepared> prepared;
    const Plan* plan = nullptr;
    quint64 at = 0;
    QString sql;
    bool drawn = false;   // the identity value drawn in the statement
};

// What a session learnt of one statement of a batch it keeps: its shape, which holds whatever the schema, and its
// plans, which hold while the caches they were made from were not forgotten since (the generation they were made in).
struct Known {
    bool shaped = false;
    std::shared_ptr<const Shape> shape;        // null: no values taken out
    std::shared_ptr<const Plan> shapePlan;     // null: the shape runs as written
    quint64 shapePlanAt = 0;                   // 0: not made yet
    std::shared_ptr<const Plan> plan;
    quint64 planAt = 0;
    // A statement split from a kept skeleton: its shape is the skeleton's with this statement's values (ownShape,
    // without tokens), and only the shape plan is known (the text plan of the skeleton's text is not this text's).
    bool own = false;
    Shape ownShape;
    std::shared_ptr<Ready> shapeReady;         // shared by the statements of a skeleton
    Ready ready;                               // of the text plan
};

// A batch kept by its skeleton: its text with every text and number literal replaced by a mark of its kind. A batch
// of the same skeleton whose literals taken out as values are of the same classes, and whose other literals are the
// same, splits as the kept one did, each statement with the kept shape and plan and its own values: the cash save and
// the ledger staging write such batches over and over, with new numbers, amounts and dates.
struct Skeleton {
    struct Part {                               // one statement of the batch
        int pos = 0;                            // its characters in the batch
        int end = 0;
        int firstLiteral = 0;                   // the literals within it
        int endLiteral = 0;
        QString text;
        std::shared_ptr<Known> known;           // what its run taught; used as it is by a statement taking no value
        std::shared_ptr<const Shape> shape;     // null: the statement takes no value (its text never changes)
        QList<int> values;                      // the literal each value of the shape is
        std::shared_ptr<const Plan> plan;       // the shape's plan, made at generation planAt
        quint64 planAt = 0;
        std::shared_ptr<Ready> ready;
    };
    QString text;
    QList<Literal> literals;
    QList<quint64> classes;                     // of each literal taken as a value; 0 for one left in the text
    QList<Part> parts;
    bool complete = false;                      // learnt from the statements' first run
    bool usable = false;
};

}  // namespace detail

struct Session::Impl {
    using Prepared = detail::Prepared;

    // What the session keeps from one statement to the next. Most of it rests on the schema as it stood when it
    // was read, and is forgotten at one point (forget) when the schema changes, here or on another connection; the
    // rest (shapes of texts, decimal readings) holds whatever the schema, bounded only by its size.
    struct Caches {
        QHash<QString, std::shared_ptr<Prepared>> statements;   // prepared statements by SQL text
        qsizetype statementChars = 0;               // their texts' length: a prepared statement grows with its text
        // Plans typed by this database's columns, by statement text (and of shapes, by shape key, null for a shape
        // run as written); they go with the prepared statements.
        QHash<QString, std::shared_ptr<const Plan>> plans;
        QHash<QString, std::shared_ptr<const Plan>> shapePlans;
        qsizetype planChars = 0;
        QHash<QString, ColumnTypes> columnTypes;    // declared columns by table, as far as asked
        QHash<QString, QString> identities;         // identity column by table, as far as asked
        QHash<QString, qint64> increments;          // identity increments by table, as far as asked
        QHash<QString, QList<TypeSpec>> shapeTypes; // by shape key: the type of each value's column
        QHash<QString, int> uniqueKeys;             // "table\ncolumn": 0 no, 1 unique and never Null, 2 so in a view
        int schemaVersion = -1;                     // the schema version all of the above was read at

        QHash<QString, std::shared_ptr<const Shape>> shapes;   // by statement text; null: the statement has no values
        QSet<size_t> seenOnce;                      // hashes of statement texts run once
        QHash<QString, double> reals;               // decimal literals as SQLite reads them

        // Batches split before, by their text, their statements with what is Known of them.
        QHash<QString, Batch> batches;
        qsizetype batchChars = 0;
        QSet<size_t> batchesSeen;
        // Batches by the hash of their skeleton, kept from the second time a skeleton comes.
        QHash<size_t, Skeleton> skeletons;
        qsizetype skeletonChars = 0;
        QSet<size_t> skeletonsSeen;
        quint64 generation = 1;                     // counts the times all of the above was forgotten
    };

    sqlite3* db = nullptr;
    SessionState state;
    bool noCount = false;                       // SET NOCOUNT ON: no counts of rows affected
    Caches caches;
    const KeyLookup keyLookup = [this](const QString& table, const QString& column, bool* view) {
        return uniqueKey(table, column, view);
    };

    // The one point where what rests on the schema is forgotten: after this session's DDL, when the schema changed
    // on another connection, and when the prepared statements outgrow their bound. A statement or plan running
    // stays valid (its holder keeps it).
    void forget() {
        caches.statements.clear();
        caches.statementChars = 0;
        caches.identities.clear();
        caches.plans.clear();
        caches.shapePlans.clear();
        caches.planChars = 0;
        caches.columnTypes.clear();
        caches.shapeTypes.clear();
        caches.increments.clear();
        caches.uniqueKeys.clear();
        caches.batches.clear();
        caches.batchChars = 0;
        caches.skeletons.clear();
        caches.skeletonChars = 0;
        ++caches.generation;   // plans a running batch holds are made again
    }

    long long skeletonRuns = 0;   // batches split from a kept skeleton

    Batch split(const QString& text) {
        if (const auto it = caches.batches.constFind(text); it != caches.batches.constEnd()) return it.value();
        QVarLengthArray<Literal, 64> literals;
        const bool scanned = scanLiterals(text, literals);   // a text lex refuses is split below, which tells why
        size_t skeleton = 0;
        if (scanned) {
            skeleton = skeletonHash(text, literals);
            if (const auto it = caches.skeletons.find(skeleton); it != caches.skeletons.end()) {
                if (!it->complete && !complete(*it)) {
                    caches.skeletonChars -= it->text.size();
                    caches.skeletons.erase(it);
                } else if (Batch out; fromSkeleton(*it, text, literals, out)) {
                    ++skeletonRuns;
                    return out;
                }
            }
        }
        QList<int> starts;
        Batch out = splitText(text, scanned ? &starts : nullptr);
        const bool keep = seenBefore(caches.batchesSeen, qHash(text));
        const bool learn = scanned && !caches.skeletons.contains(skeleton) && seenBefore(caches.skeletonsSeen, skeleton);
        if (!keep && !learn) return out;
        for (Statement& st : out) st.known = std::make_shared<Known>();
        if (keep) {
            Batch kept;
            kept.reserve(out.size());
            for (const Statement& st : std::as_const(out)) kept << Statement{st.text, {}, st.known};
            // Bound as the process-wide split cache: a staging runs thousands of texts between two runs of one.
            remember(caches.batches, caches.batchChars, text, kept, 0);
        }
        if (learn) learnSkeleton(skeleton, text, literals, out, starts);
        return out;
    }

    static size_t skeletonHash(const QString& text, const QVarLengthArray<Literal, 64>& literals) {
        size_t h = size_t(literals.size());
        int at = 0;
        for (const Literal& l : literals) {
            h = qHash(QStringView(text).mid(at, l.pos - at), h);
            h = (h ^ size_t(l.kind + 1)) * size_t(0x100000001b3ULL);
            at = l.end;
        }
        return qHash(QStringView(text).mid(at), h);
    }

    // The characters of a literal that tell its class: a text's between its quotes, a number's as written.
    static QStringView classed(const QString& text, const Literal& l) {
        const int from = l.pos + (l.kind == Literal::Number ? 0 : l.kind == Literal::National ? 2 : 1);
        const int to = l.kind == Literal::Number ? l.end : l.end - 1;
        return QStringView(text).mid(from, to - from);
    }

    static quint64 classOf(const QString& text, const Literal& l) {
        return valueClass(l.kind == Literal::Number ? Tok::Number : Tok::String, l.kind == Literal::National, classed(text, l));
    }

    // Notes a batch's skeleton with the statements it split into; what they learn when they run (their shapes and
    // plans) completes it at the next batch of the skeleton.
    void learnSkeleton(size_t hash, const QString& text, const QVarLengthArray<Literal, 64>& literals, const Batch& out,
                       const QList<int>& starts) {
        if (text.size() > CacheChars / 8 || starts.size() != out.size()) return;
        auto& skeletons = caches.skeletons;
        if (skeletons.size() >= 256 || caches.skeletonChars + text.size() > CacheChars) {
            skeletons.clear();
            caches.skeletonChars = 0;
        }
        Skeleton k;
        k.text = text;
        k.literals = QList<Literal>(literals.cbegin(), literals.cend());
        auto firstFrom = [&](int pos) {
            return int(std::lower_bound(literals.cbegin(), literals.cend(), pos,
                                        [](const Literal& l, int p) { return l.pos < p; }) -
                       literals.cbegin());
        };
        k.parts.reserve(out.size());
        for (int i = 0; i < out.size(); ++i) {
            Skeleton::Part& p = k.parts.emplaceBack();
            p.pos = starts[i];
            p.end = starts[i] + int(out[i].text.size());
            p.firstLiteral = firstFrom(p.pos);
            p.endLiteral = firstFrom(p.end);
            p.text = out[i].text;
            p.known = out[i].known;
        }
        caches.skeletonChars += text.size();
        skeletons.insert(hash, std::move(k));
    }

    // Completes a skeleton from its statements' first run: usable when each statement that took values out ran by
    // its shape's one SQLite statement, each value being one of the batch's literals. False when some statement did
    // not run (it is noted again at the next batch).
    bool complete(Skeleton& k) {
        for (const Skeleton::Part& p : std::as_const(k.parts))
            if (!p.known->shaped) return false;
        k.complete = true;
        k.classes.fill(0, k.literals.size());
        for (Skeleton::Part& p : k.parts) {
            const Known& known = *p.known;
            if (!known.shape) continue;
            const Plan* plan = known.shapePlan.get();
            if (!plan || known.shapePlanAt != caches.generation || plan->kind != Plan::Kind::Sql || plan->sql.size() != 1 ||
                plan->keyed)
                return true;
            for (const Token& v : known.shape->values) {
                const int at = p.pos + v.pos;
                const auto l = std::lower_bound(k.literals.cbegin() + p.firstLiteral, k.literals.cbegin() + p.endLiteral, at,
                                                [](const Literal& x, int pos) { return x.pos < pos; });
                if (l == k.literals.cbegin() + p.endLiteral || l->pos != at || l->end != p.pos + v.end) return true;
                const Literal::Kind kind = v.is(Tok::Number) ? Literal::Number : v.national ? Literal::National : Literal::Text;
                const int index = int(l - k.literals.cbegin());
                const quint64 c = classOf(k.text, *l);
                if (l->kind != kind || c == 0 || k.classes[index] != 0) return true;
                k.classes[index] = c;
                p.values << index;
            }
            p.shape = known.shape;
            p.plan = known.shapePlan;
            p.planAt = known.shapePlanAt;
            p.ready = known.shapeReady ? known.shapeReady : std::make_shared<Ready>();
        }
        k.usable = true;
        return true;
    }

    // The statements of text from the kept skeleton k, when text is k's text but for the values k's statements take
    // out, each of the class it had there. Compared in place: the hash only found k.
    bool fromSkeleton(const Skeleton& k, const QString& text, const QVarLengthArray<Literal, 64>& literals, Batch& out) {
        const qsizetype count = literals.size();
        if (!k.usable || count != k.literals.size()) return false;
        const QChar* a = text.constData();
        const QChar* b = k.text.constData();
        auto same = [](const QChar* x, const QChar* y, int n) { return std::memcmp(x, y, size_t(n) * sizeof(QChar)) == 0; };
        QVarLengthArray<int, 65> shift(count + 1);   // what the literals before each one added to the text's length
        shift[0] = 0;
        int atA = 0, atB = 0;
        for (qsizetype i = 0; i < count; ++i) {
            const Literal& x = literals[i];
            const Literal& y = k.literals[i];
            if (x.kind != y.kind || x.pos - atA != y.pos - atB || !same(a + atA, b + atB, x.pos - atA)) return false;
            const int nx = x.end - x.pos, ny = y.end - y.pos;
            if (k.classes[i] == 0) {
                if (nx != ny || !same(a + x.pos, b + y.pos, nx)) return false;
            } else if (classOf(text, x) != k.classes[i]) {
                return false;
            }
            shift[i + 1] = shift[i] + nx - ny;
            atA = x.end;
            atB = y.end;
        }
        if (text.size() - atA != k.text.size() - atB || !same(a + atA, b + atB, int(text.size()) - atA)) return false;
        for (const Skeleton::Part& p : k.parts)
            if (p.shape && p.planAt != caches.generation) return false;
        out.reserve(k.parts.size());
        for (const Skeleton::Part& p : k.parts) {
            if (!p.shape) {
                out << Statement{p.text, {}, p.known};
                continue;
            }
            const int from = p.pos + shift[p.firstLiteral];
            const int to = p.end + shift[p.endLiteral];
            auto known = std::make_shared<Known>();
            known->shaped = true;
            known->own = true;
            known->shapePlan = p.plan;
            known->shapePlanAt = p.planAt;
            known->shapeReady = p.ready;
            Shape& shape = known->ownShape;
            shape.key = p.shape->key;
            shape.columns = p.shape->columns;
            shape.table = p.shape->table;
            shape.values.reserve(p.values.size());
            for (int j = 0; j < p.values.size(); ++j) {
                const Literal& l = literals[p.values[j]];
                const Token& model = p.shape->values[j];
                Token& t = shape.values.emplaceBack();
                t.kind = model.kind;
                t.national = model.national;
                t.param = model.param;
                t.pos = l.pos - from;
                t.end = l.end - from;
                t.text = literalText(text, l);
            }
            out << Statement{from == 0 && to == text.size() ? text : text.mid(from, to - from), {}, std::move(known)};
        }
        return true;
    }

    // Asked before every write of typed columns: prepared once, not looked up by its text each time.
    sqlite3_stmt* versionStatement = nullptr;

    int schemaVersion() {
        if (!versionStatement && sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &versionStatement, nullptr) != SQLITE_OK) {
            sqlite3_finalize(versionStatement);
            versionStatement = nullptr;
            return -1;
        }
        const int version = sqlite3_step(versionStatement) == SQLITE_ROW ? sqlite3_column_int(versionStatement, 0) : -1;
        sqlite3_reset(versionStatement);
        return version;
    }

    // Whether what the caches hold still rests on the schema as it is: not once an index, table or view changed,
    // here or on another connection (it is then forgotten, and plans are made again).
    bool schemaCurrent() {
        const int version = schemaVersion();
        if (version == caches.schemaVersion) return true;
        forget();
        caches.schemaVersion = version;
        return false;
    }

    bool uniqueKey(const QString& table, const QString& column, bool* view) {
        if (caches.uniqueKeys.isEmpty()) schemaCurrent();
        auto& uniqueKeys = caches.uniqueKeys;
        const QString k = table.toLower() + QLatin1Char('\n') + column.toLower();
        auto it = uniqueKeys.constFind(k);
        if (it == uniqueKeys.constEnd()) {
            bool throughView = false;
            const bool unique = uniqueNotNull(db, table, column, &throughView);
            it = uniqueKeys.insert(k, unique ? (throughView ? 2 : 1) : 0);
        }
        if (view) *view = it.value() == 2;
        return it.value() != 0;
    }

    QString identityOf(const QString& table) {
        auto& identities = caches.identities;
        auto it = identities.constFind(table);
        if (it == identities.constEnd()) it = identities.insert(table, detail::identityColumn(db, table));
        return it.value();
    }

    // The increment of a table's identity counter, as far as asked (0 when it has none).
    qint64 identityStep(const QString& table) {
        auto& increments = caches.increments;
        auto it = increments.constFind(table);
        if (it != increments.constEnd()) return it.value();
        qint64 step = 0;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT increment FROM __tsql_identity WHERE tbl = ?1", -1, &st, nullptr) == SQLITE_OK) {
            const QByteArray t = table.toUtf8();
            sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st) == SQLITE_ROW) step = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
        return increments.insert(table, step).value();
    }

    // The primary key of table when it is one column; empty otherwise.
    QString singleColumnKey(const QString& table) {
        sqlite3_stmt* st = nullptr;
        QStringList key;
        if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?1) WHERE pk > 0", -1, &st, nullptr) == SQLITE_OK) {
            const QByteArray t = table.toUtf8();
            sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW) key << columnText(st, 0);
        }
        sqlite3_finalize(st);
        return key.size() == 1 ? key.front() : QString();
    }

    // The prepared statement of sql, kept for the next time (the caller holds it while it runs).
    std::shared_ptr<Prepared> prepare(const QString& sql, int& rc) {
        auto& statements = caches.statements;
        auto it = statements.constFind(sql);
        if (it != statements.constEnd()) {
            rc = SQLITE_OK;
            return it.value();
        }
        sqlite3_stmt* st = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &st, nullptr);
        if (rc != SQLITE_OK || !st) {
            sqlite3_finalize(st);
            return nullptr;
        }
        if (statements.size() >= 256 || caches.statementChars + sql.size() > (1 << 20)) forget();
        auto p = std::make_shared<Prepared>();
        p->st = st;
        statements.insert(sql, p);
        caches.statementChars += sql.size();
        return p;
    }

    Column describeColumn(sqlite3_stmt* st, int i, TypeSpec& type) {
        Column c;
        type = TypeSpec();
        c.name = QString::fromUtf8(sqlite3_column_name(st, i));
        const char* decl = sqlite3_column_decltype(st, i);
        const char* table = sqlite3_column_table_name(st, i);
        const char* origin = sqlite3_column_origin_name(st, i);
        if (table) c.baseTable = QString::fromUtf8(table);
        if (origin) c.baseColumn = QString::fromUtf8(origin);
        if (decl) {
            const TypeSpec t = parseType(QString::fromUtf8(decl));
            if (t.kind != Kind::Unknown) {
                describe(t, c);
                type = t;
            }
        }
        if (table && origin) {
            int notNull = 0, pk = 0, autoinc = 0;
            const char* dbName = sqlite3_column_database_name(st, i);
            if (sqlite3_table_column_metadata(db, dbName, table, origin, nullptr, nullptr, &notNull, &pk, &autoinc) == SQLITE_OK)
                c.nullable = !notNull && c.baseColumn.compare(identityOf(c.baseTable), Qt::CaseInsensitive) != 0;
        }
        return c;
    }

    // The columns of p's rows, described when first asked and again after SQLite recompiled the statement (the
    // schema changed under it).
    const QList<Column>& columnsOf(Prepared& p) {
        const int compiled = sqlite3_stmt_status(p.st, SQLITE_STMTSTATUS_REPREPARE, 0);
        if (!p.described || p.compiledAs != compiled) {
            p.columns.clear();
            p.types.clear();
            p.recent.clear();
            p.typed = false;
            const int n = sqlite3_column_count(p.st);
            for (int i = 0; i < n; ++i) {
                TypeSpec t;
                p.columns << describeColumn(p.st, i, t);
                p.types << t;
            }
            p.described = true;
            p.compiledAs = compiled;
        }
        return p.columns;
    }

    // SQLite ended the open transaction on its own (disk full, I/O error): as SQL Server's uncommittable
    // transaction, nothing runs until the caller's ROLLBACK, so no later statement of the batch lands in autocommit.
    bool doomed = false;

    void fail(BatchResult& r, const Diagnostic& d) {
        r.errors << d;
        state.lastError = d.nativeError;
        if (state.tranCount > 0 && sqlite3_get_autocommit(db)) doomed = true;
    }

    void refuseDoomed(BatchResult& r) {
        r.errors << Diagnostic{3930, QStringLiteral("25000"),
                               QStringLiteral("La transacción actual no se puede confirmar y no admite operaciones que "
                                              "escriban en el archivo de registro. Revierta la transacción.")};
        state.lastError = 3930;
    }

    // Steps p to its end; its columns and rows go into rs when given, expression columns typed as the plan worked
    // them out (planTypes; over the declared types too for a compound query, whose declared ones are its first
    // arm's). SQLITE_DONE or the failing code.
    int run(Prepared& p, ResultSet* rs, const QStringList* planTypes = nullptr, bool overDeclared = false) {
        sqlite3_stmt* st = p.st;
        int rc = sqlite3_step(st);
        if (!rs) {
            while (rc == SQLITE_ROW) rc = sqlite3_step(st);
            return rc;
        }
        // Described after the first step: a schema changed by another connection recompiles the statement there.
        rs->columns = columnsOf(p);
        const QList<TypeSpec>* typesOf = &p.types;
        if (planTypes && planTypes->size() == p.types.size()) {
            // Typed once for the plan that runs the statement, not at every run. The list is held, so the same
            // list is the same plan's.
            if (!p.typed || p.typedBy.constData() != planTypes->constData() || p.typedOver != overDeclared) {
                ResultSet typed;
                typed.columns = p.columns;
                typeColumns(typed, *planTypes, overDeclared);
                QList<TypeSpec> types = p.types;
                for (int i = 0; i < types.size(); ++i)
                    if ((types[i].kind == Kind::Unknown || overDeclared) && !planTypes->at(i).isEmpty())
                        types[i] = parseType(planTypes->at(i));
                p.typedColumns = std::move(typed.columns);
                p.typedTypes = std::move(types);
                p.typedBy = *planTypes;
                p.typedOver = overDeclared;
                p.typed = true;
            }
            rs->columns = p.typedColumns;
            typesOf = &p.typedTypes;
        }
        const QList<TypeSpec>& types = *typesOf;
        const int n = int(types.size());
        // The statement keeps the last values it read: run again, it mostly reads the same row.
        std::vector<RecentValue>& recent = p.recent;
        if (recent.size() != size_t(n)) recent.assign(size_t(n), RecentValue{});
        // The connection's lock taken once for the rows, not by every call that reads a value.
        sqlite3_mutex* lock = sqlite3_db_mutex(db);
        sqlite3_mutex_enter(lock);
        for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) {
            QList<vb::Variant> row;
            row.reserve(n);
            for (int i = 0; i < n; ++i) row << columnVariant(st, i, types[i], &recent[size_t(i)]);
            rs->rows << std::move(row);
        }
        sqlite3_mutex_leave(lock);
        return rc;
    }

    // Expression columns whose type the plan worked out.
    static void typeColumns(ResultSet& rs, const QStringList& types, bool overDeclared) {
        if (types.size() != rs.columns.size()) return;
        for (int i = 0; i < types.size(); ++i) {
            // Read first: the columns are shared with the prepared statement's description until one is typed here.
            if ((!overDeclared && !std::as_const(rs.columns)[i].declaredType.isEmpty()) || types[i].isEmpty()) continue;
            Column& c = rs.columns[i];
            const TypeSpec t = parseType(types[i]);
            if (t.kind != Kind::Unknown) describe(t, c);
        }
    }

    // Expression columns take their type from the first value they hold.
    static void typeExpressionColumns(ResultSet& rs) {
        for (int i = 0; i < rs.columns.size(); ++i) {
            // Read first: the columns are shared with the prepared statement's description until one is typed here.
            if (!std::as_const(rs.columns)[i].declaredType.isEmpty()) continue;
            Column& c = rs.columns[i];
            const vb::Variant* first = nullptr;
            int longest = 0;
            for (const auto& row : std::as_const(rs.rows)) {
                const vb::Variant& v = row[i];
                if (!first && !v.isNull()) first = &v;
                if (v.isString()) longest = std::max(longest, int(v.stringValue().size()));
                if (v.isBytes()) longest = std::max(longest, int(v.bytesValue().size()));
            }
            c.adoType = 200;
            c.definedSize = std::max(longest, 1);
            if (!first) continue;
            switch (first->type()) {
            case vb::VarType::Long: c.adoType = 3; c.definedSize = 4; c.precision = 10; break;
            case vb::VarType::Decimal: c.adoType = 20; c.definedSize = 8; c.precision = 19; break;
            case vb::VarType::Double: c.adoType = 5; c.definedSize = 8; c.precision = 15; break;
            case vb::VarType::Date: c.adoType = 135; c.definedSize = 16; c.precision = 23; c.numericScale = 3; break;
            case vb::VarType::ByteArray:   // varbinary up to 8000 bytes, image beyond, as the server describes them
                if (longest > 8000) { c.adoType = 205; c.definedSize = 2147483647; }
                else c.adoType = 204;
                break;
            default: break;
            }
        }
    }

    // Runs a plan's statements. With a shape, the plan is the shape's and its values are bound; false when its
    // statement does not prepare (nothing ran: the caller runs the statement as written, which reports the fault).
    bool runSql(const Plan& p, BatchResult& r, const Shape* shape = nullptr, Ready* ready = nullptr) {
        const bool guardedDdl = p.sql.size() > 1 || p.after != Plan::After::None || p.dropsRowTriggers;
        if (guardedDdl && control(Savepoint) != SQLITE_OK) {
            fail(r, fromSqlite(db, sqlite3_errcode(db), QStringLiteral("SAVEPOINT")));
            return true;
        }
        auto undo = [&](const Diagnostic& d) {
            if (guardedDdl) {
                control(RollbackToSavepoint);
                control(ReleaseSavepoint);
            }
            fail(r, d);
            return true;
        };
        long long affected = 0;
        try {
            if (p.dropsRowTriggers) {
                dropRowTriggers(db, p.table);
                dropViewTriggers(db, p.table);
            }
            for (int i = 0; i < p.sql.size(); ++i) {
                QString sql;
                QString drawn;
                int rc = SQLITE_OK;
                std::shared_ptr<Prepared> prepared;
                if (i == 0 && ready && ready->plan == &p && ready->at == caches.generation) prepared = ready->prepared.lock();
                if (prepared) {
                    sql = ready->sql;
                    if (ready->drawn) drawn = p.table;
                } else {
                    sql = p.sql[i];
                    if (i == 0 && p.columnListAt >= 0) {
                        const QStringList cols = insertColumns(db, p.table);
                        if (cols.isEmpty()) throwSql(208, QStringLiteral("42S02"), QStringLiteral("El nombre de objeto '%1' no es válido.").arg(p.table));
                        sql.insert(p.columnListAt, QLatin1Char('(') + cols.join(QStringLiteral(", ")) + QStringLiteral(") "));
                    }
                    if (i == 0 && p.identityValueAt >= 0 && !p.table.isEmpty()) {
                        // The identity value drawn here, in the statement itself (so within its transaction), when
                        // the counter only grows: the trigger then finds the row numbered and leaves it as written.
                        const QString id = identityOf(p.table);
                        if (!id.isEmpty() && !p.insertColumns.contains(id, Qt::CaseInsensitive) && identityStep(p.table) > 0) {
                            sql.insert(p.identityValueAt,
                                       QStringLiteral(", (SELECT last + increment FROM __tsql_identity WHERE tbl = %1)").arg(quoteLiteral(p.table)));
                            sql.insert(p.identityColumnAt, QStringLiteral(", ") + quoteName(id));
                            drawn = p.table;
                        }
                    }
                    if (i == 0 && p.keyColumnAt >= 0) {
                        const QString key = singleColumnKey(p.table);
                        if (!key.isEmpty() && !p.indexColumns.contains(key, Qt::CaseInsensitive))
                            sql.insert(p.keyColumnAt, QStringLiteral(", ") + quoteName(key));
                    }
                    prepared = prepare(sql, rc);
                    if (!prepared && rc == SQLITE_OK) continue;   // nothing left to run once comments went
                    if (!prepared && shape) return false;
                    if (!prepared) return undo(fromSqlite(db, rc, sql));
                    // Kept unless the text is made anew at every run (the table's columns as they now are).
                    if (i == 0 && ready && p.columnListAt < 0 && p.keyColumnAt < 0)
                        *ready = Ready{prepared, &p, caches.generation, sql, !drawn.isEmpty()};
                }
                sqlite3_stmt* st = prepared->st;
                if (shape) bindValues(st, *shape);
                state.viewRows = 0;
                const bool hasColumns = sqlite3_column_count(st) > 0;
                ResultSet rs;
                state.drawnIdentityTable = drawn;
                rc = run(*prepared, hasColumns ? &rs : nullptr, p.rows && i == 0 ? &p.columnTypes : nullptr, p.compound);
                state.drawnIdentityTable.clear();
                sqlite3_reset(st);
                if (rc != SQLITE_DONE) return undo(fromSqlite(db, rc, sql));
                if (hasColumns && p.rows) {
                    typeExpressionColumns(rs);
                    r.resultSets << std::move(rs);
                }
                // Rows written through a view's INSTEAD OF triggers are the view's rows, as the server counts them.
                if (p.counts && i == 0) affected += sqlite3_changes64(db) + state.viewRows;
            }
            if (p.identity) registerIdentity(db, p.table, *p.identity);
            if (p.after == Plan::After::RefreshTable || p.after == Plan::After::AlterTable) refreshRowTriggers(db, p.table);
            if (p.after == Plan::After::AlterTable) refreshViewTriggers(db, p.table);
            if (p.after == Plan::After::DropTable) forgetIdentity(db, p.table);
            if (p.after == Plan::After::WritableView) makeViewWritable(db, p.table);
        } catch (const vb::Error& e) {
            return undo(fromError(e));
        }
        if (guardedDdl) control(ReleaseSavepoint);
        if (p.after != Plan::After::None || p.dropsRowTriggers) forget();
        if (p.counts && !noCount) r.recordsAffected = (r.recordsAffected < 0 ? 0 : r.recordsAffected) + affected;
        state.lastError = 0;
        return true;
    }

    // The declared type of a table's column, as far as asked (Unknown when there is no such column).
    TypeSpec columnType(const QString& table, const QString& column) {
        if (table.isEmpty() || column.isEmpty()) return {};
        for (const auto& c : declaredColumns(table))
            if (c.first.compare(column, Qt::CaseInsensitive) == 0) return c.second;
        return {};
    }

    // A decimal literal read exactly as SQLite reads it in a statement's text.
    // Its answers are kept: the amounts of a save repeat from one to the next, and SQLite reads a text always alike.
    double realOf(const QString& text) {
        auto& reals = caches.reals;
        if (const auto known = reals.constFind(text); known != reals.constEnd()) return known.value();
        int rc;
        const std::shared_ptr<Prepared> p = prepare(QStringLiteral("SELECT CAST(?1 AS REAL)"), rc);
        if (!p) return text.toDouble();
        const QByteArray t = text.toUtf8();
        sqlite3_bind_text(p->st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        const bool read = sqlite3_step(p->st) == SQLITE_ROW;
        const double d = read ? sqlite3_column_double(p->st, 0) : text.toDouble();
        sqlite3_reset(p->st);
        if (read) {
            if (reals.size() >= 4096) reals.clear();
            reals.insert(text, d);
        }
        return d;
    }

    // The values of a shape, bound as the literals they were: texts, whole numbers, decimals. A text stored into a
    // date column is bound in the stored form the column's row trigger would give it (when it is a date at all:
    // otherwise as written, for the trigger to refuse), which spares rewriting the row just written.
    void bindValues(sqlite3_stmt* st, const Shape& shape) {
        const bool stored = std::any_of(shape.columns.cbegin(), shape.columns.cend(), [](const QString& c) { return !c.isEmpty(); });
        if (stored) {
            // Column types known from before another connection changed the schema are taken again.
            schemaCurrent();
        }
        // The types of the columns the values go into, once per shape.
        static const QList<TypeSpec> none;
        const QList<TypeSpec>* types = &none;
        if (stored) {
            auto& shapeTypes = caches.shapeTypes;
            auto known = shapeTypes.constFind(shape.key);
            if (known == shapeTypes.constEnd()) {
                QList<TypeSpec> list;
                for (const QString& column : shape.columns) list << columnType(shape.table, column);
                if (shapeTypes.size() >= 512) shapeTypes.clear();
                known = shapeTypes.insert(shape.key, list);
            }
            types = &known.value();
        }
        char asciiText[256];
        for (int k = 0; k < shape.values.size(); ++k) {
            const Token& t = shape.values[k];
            const int at = k + 1;
            if (t.is(Tok::String)) {
                const TypeSpec type = types->value(k);
                // Nearly every value is a short ASCII text, bound from the stack rather than a new array each.
                if (!type.isDate() && t.text.size() <= qsizetype(sizeof asciiText)) {
                    const qsizetype n = t.text.size();
                    const QChar* p = t.text.constData();
                    qsizetype i = 0;
                    for (; i < n && p[i].unicode() < 0x80; ++i) asciiText[i] = char(p[i].unicode());
                    if (i == n) {
                        sqlite3_bind_text(st, at, asciiText, int(n), SQLITE_TRANSIENT);
                        continue;
                    }
                }
                QByteArray text = t.text.toUtf8();
                if (type.isDate()) {
                    try {
                        text = convert(Value::ofText(text), type).s;
                    } catch (const vb::Error&) {
                    }
                }
                sqlite3_bind_text(st, at, text.constData(), int(text.size()), SQLITE_TRANSIENT);
                continue;
            }
            bool whole = false;
            const qlonglong i = t.text.toLongLong(&whole);
            if (whole) sqlite3_bind_int64(st, at, i);
            else sqlite3_bind_double(st, at, realOf(t.text));
        }
    }

    // The transaction statements the session runs itself, prepared once per session: run as texts, SQLite would
    // parse them again at every save. Each is reset after it ran, so none stays pending.
    enum Control { BeginImmediate, BeginDeferred, Commit, Rollback, Savepoint, RollbackToSavepoint, ReleaseSavepoint, ControlCount };
    static constexpr const char* controlText[ControlCount] = {
        "BEGIN IMMEDIATE", "BEGIN", "COMMIT", "ROLLBACK",
        "SAVEPOINT tsql_statement", "ROLLBACK TO tsql_statement", "RELEASE tsql_statement"};
    sqlite3_stmt* controls[ControlCount] = {};

    // SQLITE_OK, or the failing code (the connection's error stays the statement's: reset hands it over).
    int control(Control c) {
        sqlite3_stmt*& st = controls[c];
        if (!st) {
            const int rc = sqlite3_prepare_v2(db, controlText[c], -1, &st, nullptr);
            if (rc != SQLITE_OK) {
                sqlite3_finalize(st);
                st = nullptr;
                return rc;
            }
        }
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? SQLITE_OK : rc;
    }

    void finalizeControls() {
        for (sqlite3_stmt*& st : controls) {
            sqlite3_finalize(st);
            st = nullptr;
        }
        sqlite3_finalize(versionStatement);
        versionStatement = nullptr;
    }

    void exec(Control c, BatchResult& r) {
        const int rc = control(c);
        if (rc != SQLITE_OK) fail(r, fromSqlite(db, rc, QString::fromLatin1(controlText[c])));
    }

    void begin(BatchResult& r) {
        if (state.tranCount == 0) {
            // Taking the write lock at BEGIN makes a second workstation wait here (busy time-out) rather than fail
            // half way. A busy file fails the BEGIN (1222): a deferred transaction would wait again at every write.
            // Any other refusal (a read-only file) still opens a transaction for reading.
            const int rc = control(BeginImmediate);
            if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
                return fail(r, fromSqlite(db, rc, QStringLiteral("BEGIN TRANSACTION")));
            if (rc != SQLITE_OK) {
                const int before = int(r.errors.size());
                exec(BeginDeferred, r);
                if (r.errors.size() > before) return;
            }
        }
        ++state.tranCount;
        state.lastError = 0;
    }

    void commit(BatchResult& r) {
        if (state.tranCount == 0) {
            return fail(r, {3902, QStringLiteral("25000"),
                            QStringLiteral("La solicitud COMMIT TRANSACTION no tiene la correspondiente BEGIN TRANSACTION.")});
        }
        if (state.tranCount == 1) {
            const int before = int(r.errors.size());
            exec(Commit, r);
            if (r.errors.size() > before) return;   // still open: the caller may ROLLBACK
        }
        --state.tranCount;
        state.lastError = 0;
    }

    void rollback(BatchResult& r) {
        if (state.tranCount == 0 && sqlite3_get_autocommit(db)) {
            return fail(r, {3903, QStringLiteral("25000"),
                            QStringLiteral("La solicitud ROLLBACK TRANSACTION no tiene la correspondiente BEGIN TRANSACTION.")});
        }
        // Pending reads would keep SQLite from undoing; every statement here has been run to its end and reset.
        if (!sqlite3_get_autocommit(db)) exec(Rollback, r);
        state.tranCount = 0;
        doomed = false;
    }

    void runPlan(const Plan& p, BatchResult& r) {
        switch (p.kind) {
        case Plan::Kind::Sql: runSql(p, r); return;
        case Plan::Kind::Begin: return begin(r);
        case Plan::Kind::Commit: return commit(r);
        case Plan::Kind::Rollback: return rollback(r);
        case Plan::Kind::Nop: return;
        case Plan::Kind::NoCount:
            noCount = p.on;
            return;
        case Plan::Kind::IdentityInsert:
            state.identityInsertTable = p.on ? p.table : QString();
            return;
        case Plan::Kind::Block:
            for (const Plan& b : p.body) runPlan(b, r);
            return;
        case Plan::Kind::If: {
            int rc;
            const std::shared_ptr<Prepared> prepared = prepare(p.condition, rc);
            if (!prepared) return fail(r, fromSqlite(db, rc == SQLITE_OK ? SQLITE_ERROR : rc, p.condition));
            sqlite3_stmt* st = prepared->st;
            bool truth = false;
            rc = sqlite3_step(st);
            if (rc == SQLITE_ROW) {
                truth = sqlite3_column_int(st, 0) != 0;
                rc = sqlite3_step(st);
            }
            sqlite3_reset(st);
            if (rc != SQLITE_DONE) return fail(r, fromSqlite(db, rc, p.condition));
            for (const Plan& b : truth ? p.body : p.otherwise) runPlan(b, r);
            return;
        }
        }
    }

    QSet<QString> typingViews;   // views whose columns are being typed (a view read through itself is not)

    ColumnTypes declaredColumns(const QString& table) {
        auto& columnTypes = caches.columnTypes;
        auto it = columnTypes.constFind(table.toLower());
        if (it != columnTypes.constEnd()) return it.value();
        ColumnTypes out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info(?1)", -1, &st, nullptr) == SQLITE_OK) {
            const QByteArray t = table.toUtf8();
            sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            while (sqlite3_step(st) == SQLITE_ROW) out << qMakePair(columnText(st, 0), parseType(columnText(st, 1)));
        }
        sqlite3_finalize(st);
        // A view's columns that are expressions have no declared type: typed from the view's own SELECT (views
        // over views in turn, each kept here until the schema changes).
        const bool untyped = std::any_of(out.cbegin(), out.cend(), [](const auto& c) { return c.second.kind == Kind::Unknown; });
        if (untyped && !typingViews.contains(table.toLower())) {
            const QString text = viewText(db, table);
            if (!text.isEmpty()) {
                typingViews.insert(table.toLower());
                const QList<TypeSpec> types =
                    viewColumnTypes(text, [this](const QString& t) { return declaredColumns(t); });
                typingViews.remove(table.toLower());
                if (types.size() == out.size())
                    for (int k = 0; k < out.size(); ++k)
                        if (out[k].second.kind == Kind::Unknown) out[k].second = types[k];
            }
        }
        caches.columnTypes.insert(table.toLower(), out);
        return out;
    }

    std::shared_ptr<const Plan> planOf(const QString& statement) {
        auto& plans = caches.plans;
        auto it = plans.constFind(statement);
        if (it != plans.constEnd()) return it.value();
        auto plan = planFor(statement, [this](const QString& table) { return declaredColumns(table); }, &keyLookup);
        if (plans.size() >= 1024 || caches.planChars + statement.size() > (4 << 20)) {
            plans.clear();
            caches.shapePlans.clear();
            caches.planChars = 0;
        }
        plans.insert(statement, plan);
        caches.planChars += statement.size();
        return plan;
    }

    // The plan of a shape, kept by its key; null when it is to be run as written (the rewrite needs the values, or
    // refuses the statement: the statement as written then reports it).
    std::shared_ptr<const Plan> shapePlanOf(const Shape& shape) {
        auto& shapePlans = caches.shapePlans;
        auto it = shapePlans.constFind(shape.key);
        if (it != shapePlans.constEnd()) return it.value();
        std::shared_ptr<const Plan> plan;
        try {
            plan = planForShape(shape, [this](const QString& table) { return declaredColumns(table); }, &keyLookup);
        } catch (const vb::Error&) {
        }
        if (shapePlans.size() >= 1024 || caches.planChars + shape.key.size() > (4 << 20)) {
            shapePlans.clear();
            caches.plans.clear();
            caches.planChars = 0;
        }
        shapePlans.insert(shape.key, plan);
        caches.planChars += shape.key.size();
        return plan;
    }

    // A statement handed over gives its tokens to its shape; a statement lent keeps them (they are copied).
    void runStatement(const Statement& split, BatchResult& r) { runStatement(Statement(split), r); }

    void runStatement(Statement&& split, BatchResult& r) {
        Known* known = split.known.get();
        if (known && known->own) {
            // Planned for its skeleton: once that plan is made again, the statement is read as any other.
            if (known->shapePlanAt != caches.generation) return runStatement(Statement{split.text, {}}, r);
            return runShaped(split.text, &known->ownShape, r, known);
        }
        if (known && known->shaped) return runShaped(split.text, known->shape.get(), r, known);
        std::shared_ptr<const Shape> shape = shapeOf(std::move(split));
        if (known) {
            known->shape = shape;
            known->shaped = true;
        }
        runShaped(split.text, shape.get(), r, known);
    }

    std::shared_ptr<const Shape> shapeOf(Statement&& split) {
        // Statements differing only in their values share a plan and a prepared statement. A text run again
        // (a lookup, a grid page) finds its shape without being read again.
        const QString& statement = split.text;
        auto& shapes = caches.shapes;
        auto known = shapes.constFind(statement);
        if (known != shapes.constEnd()) return known.value();
        std::shared_ptr<const Shape> shape;
        auto made = std::make_shared<Shape>();
        if (detail::shapeOf(std::move(split), *made)) shape = made;
        // Kept from the second time a text runs (most texts of an insert run once), a statement without values
        // as such too.
        if (seenBefore(caches.seenOnce, qHash(statement))) {
            if (shapes.size() >= 512) shapes.clear();
            shapes.insert(statement, shape);
        }
        return shape;
    }

    // The plan of a shape, from what is known of its statement while it holds.
    std::shared_ptr<const Plan> shapePlanOf(const Shape& shape, Known* known) {
        if (known && known->shapePlanAt == caches.generation) return known->shapePlan;
        const quint64 at = caches.generation;   // planning may find the schema changed: then it holds no longer
        std::shared_ptr<const Plan> plan = shapePlanOf(shape);
        if (known) {
            known->shapePlan = plan;
            known->shapePlanAt = at;
        }
        return plan;
    }

    std::shared_ptr<const Plan> planOf(const QString& statement, Known* known) {
        if (known && known->planAt == caches.generation) return known->plan;
        const quint64 at = caches.generation;
        std::shared_ptr<const Plan> plan = planOf(statement);   // a statement refused is not kept: it tells again
        if (known) {
            known->plan = plan;
            known->planAt = at;
        }
        return plan;
    }

    void runShaped(const QString& statement, const Shape* shape, BatchResult& r, Known* known) {
        if (shape && !doomed) {
            std::shared_ptr<const Plan> plan = shapePlanOf(*shape, known);
            if (plan && plan->keyed && !schemaCurrent()) plan = shapePlanOf(*shape, known);
            if (plan && plan->kind == Plan::Kind::Sql && plan->sql.size() == 1) {
                Ready* ready = nullptr;
                if (known) {
                    if (!known->shapeReady) known->shapeReady = std::make_shared<Ready>();
                    ready = known->shapeReady.get();
                }
                if (runSql(*plan, r, shape, ready)) return;
            }
        }
        std::shared_ptr<const Plan> plan;
        try {
            plan = planOf(statement, known);
            if (plan->keyed && !schemaCurrent()) plan = planOf(statement, known);
        } catch (const vb::Error& e) {
            return fail(r, fromError(e));
        }
        if (doomed && plan->kind != Plan::Kind::Rollback && plan->kind != Plan::Kind::Nop) return refuseDoomed(r);
        if (plan->kind == Plan::Kind::Sql) runSql(*plan, r, nullptr, known ? &known->ready : nullptr);
        else runPlan(*plan, r);
    }
};

Session::Session(sqlite3* db) : d(std::make_unique<Impl>()) {
    d->db = db;
    d->state.db = db;
    d->state.login = QString::fromLocal8Bit(qgetenv("USER"));
    sqlite3_extended_result_codes(db, 1);
    // An unknown name in double quotes is an unknown column (207), never a text literal.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    registerRuntime(db, &d->state);
    sqlite3_exec(db, "PRAGMA foreign_keys = ON; PRAGMA recursive_triggers = OFF", nullptr, nullptr, nullptr);
    // A page cache of up to 64 MiB (SQLite's default is 2 MB): an office database of 100,000 expense lines and its
    // indexes stays in memory once read. Pages are taken as they are read, not up front.
    sqlite3_exec(db, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
    ensureCatalog(db);
    for (const char* v : catalogViews) sqlite3_exec(db, v, nullptr, nullptr, nullptr);
    d->caches.schemaVersion = d->schemaVersion();
}

Session::~Session() {
    d->forget();
    d->finalizeControls();
    unregisterRuntime(d->db);
}

Batch Session::split(const QString& batch) { return d->split(batch); }

long long Session::skeletonRuns() const { return d->skeletonRuns; }

BatchResult Session::execute(const QString& batch) {
    BatchResult r;
    Batch statements;
    try {
        statements = d->split(batch);
    } catch (const vb::Error& e) {
        d->fail(r, fromError(e));
        return r;
    }
    for (Statement& s : statements) d->runStatement(std::move(s), r);
    return r;
}

BatchResult Session::executeStatement(const Statement& statement) {
    BatchResult r;
    d->runStatement(statement, r);
    return r;
}

BatchResult Session::executeStatement(Statement&& statement) {
    BatchResult r;
    d->runStatement(std::move(statement), r);
    return r;
}

BatchResult Session::executeStatement(const QString& statement) { return executeStatement(Statement{statement, {}}); }

QueryKind inspectText(const QString& text) {
    try {
        const Batch statements = splitBatch(text);
        if (statements.size() > 1) return QueryKind::Several;
        if (statements.isEmpty()) return QueryKind::Unreadable;
        const std::shared_ptr<const Plan> plan = planFor(statements.front().text);
        return plan->kind == Plan::Kind::Sql && plan->rows ? QueryKind::ReadOnly : QueryKind::Writes;
    } catch (const vb::Error&) {
        return QueryKind::Unreadable;
    }
}

QueryKind Session::inspect(const QString& text) {
    const QueryKind kind = inspectText(text);
    if (kind != QueryKind::ReadOnly) return kind;
    std::shared_ptr<const Plan> plan;
    try {
        plan = d->planOf(splitBatch(text).front().text);
    } catch (const vb::Error&) {
        return QueryKind::Unreadable;
    }
    // The rewrite's own statements, each prepared alone: a tail left over is a second statement, and SQLite says
    // whether the statement can change the file.
    for (const QString& sql : plan->sql) {
        const QByteArray utf8 = sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(d->db, utf8.constData(), int(utf8.size()), &st, &tail) != SQLITE_OK || !st) {
            sqlite3_finalize(st);
            return QueryKind::Unreadable;
        }
        const bool readOnly = sqlite3_stmt_readonly(st) != 0;
        sqlite3_finalize(st);
        if (tail && !QByteArray(tail).trimmed().isEmpty()) return QueryKind::Several;
        if (!readOnly) return QueryKind::Writes;
    }
    return QueryKind::ReadOnly;
}

namespace {

void bind(sqlite3_stmt* st, int i, const vb::Variant& v) {
    switch (v.type()) {
    case vb::VarType::Empty:
    case vb::VarType::Null: sqlite3_bind_null(st, i); break;
    case vb::VarType::Integer: sqlite3_bind_int(st, i, v.integerValue()); break;
    case vb::VarType::Long: sqlite3_bind_int(st, i, v.longValue()); break;
    case vb::VarType::Byte: sqlite3_bind_int(st, i, v.byteValue()); break;
    case vb::VarType::Boolean: sqlite3_bind_int(st, i, v.boolValue() ? 1 : 0); break;
    case vb::VarType::Single: sqlite3_bind_double(st, i, v.singleValue()); break;
    case vb::VarType::Double: sqlite3_bind_double(st, i, v.doubleValue()); break;
    case vb::VarType::Currency: sqlite3_bind_double(st, i, v.currencyValue().toDouble()); break;
    case vb::VarType::Decimal: {
        const vb::Decimal& x = v.decimalValue();
        if (x.scale() == 0 && x.mantissa() >= INT64_MIN && x.mantissa() <= INT64_MAX) sqlite3_bind_int64(st, i, int64_t(x.mantissa()));
        else sqlite3_bind_double(st, i, x.toDouble());
        break;
    }
    case vb::VarType::Date: {
        const QByteArray s = DateTime::fromQt(v.dateValue()).canonical();
        sqlite3_bind_text(st, i, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        break;
    }
    case vb::VarType::String: {
        const QByteArray s = v.stringValue().toUtf8();
        sqlite3_bind_text(st, i, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        break;
    }
    case vb::VarType::ByteArray: {
        // An empty array is an empty blob, not Null (a null pointer would bind Null).
        const QByteArray& b = v.bytesValue();
        if (b.isEmpty()) sqlite3_bind_zeroblob(st, i, 0);
        else sqlite3_bind_blob64(st, i, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
        break;
    }
    default: sqlite3_bind_null(st, i); break;
    }
}

}  // namespace

BatchResult Session::executeNative(const QString& sql, const QList<vb::Variant>& params) {
    BatchResult r;
    int rc;
    const std::shared_ptr<Impl::Prepared> prepared = d->prepare(sql, rc);
    if (!prepared) {
        if (rc != SQLITE_OK) d->fail(r, fromSqlite(d->db, rc, sql));
        return r;
    }
    sqlite3_stmt* st = prepared->st;
    if (d->doomed && !sqlite3_stmt_readonly(st)) {
        d->refuseDoomed(r);
        return r;
    }
    sqlite3_clear_bindings(st);
    for (int i = 0; i < params.size(); ++i) bind(st, i + 1, params[i]);
    const bool hasColumns = sqlite3_column_count(st) > 0;
    ResultSet rs;
    d->state.viewRows = 0;
    rc = d->run(*prepared, hasColumns ? &rs : nullptr);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) {
        d->fail(r, fromSqlite(d->db, rc, sql));
        return r;
    }
    if (hasColumns) {
        Impl::typeExpressionColumns(rs);
        r.resultSets << std::move(rs);
    } else if (!sqlite3_stmt_readonly(st)) {
        r.recordsAffected = sqlite3_changes64(d->db) + d->state.viewRows;
    }
    d->state.lastError = 0;
    return r;
}

bool Session::inTransaction() const { return d->state.tranCount > 0 || !sqlite3_get_autocommit(d->db); }

long long Session::lastIdentity() const { return d->state.hasIdentity ? d->state.lastIdentity : 0; }

QStringList Session::tables(bool includeViews) const {
    QStringList out;
    sqlite3_stmt* st = nullptr;
    const char* sql = includeViews
                          ? "SELECT name FROM main.sqlite_master WHERE type IN ('table', 'view') AND substr(name, 1, 7) <> 'sqlite_' "
                            "AND substr(name, 1, 7) <> '__tsql_' ORDER BY name COLLATE NOCASE"
                          : "SELECT name FROM main.sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_' "
                            "AND substr(name, 1, 7) <> '__tsql_' ORDER BY name COLLATE NOCASE";
    if (sqlite3_prepare_v2(d->db, sql, -1, &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW) out << columnText(st, 0);
    sqlite3_finalize(st);
    return out;
}

QList<Column> Session::columnsOf(const QString& table) const {
    QList<Column> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(d->db, "SELECT name, type, \"notnull\", hidden FROM pragma_table_xinfo(?1)", -1, &st, nullptr) != SQLITE_OK)
        return out;
    const QByteArray t = table.toUtf8();
    sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    const QString identity = detail::identityColumn(d->db, table);
    while (sqlite3_step(st) == SQLITE_ROW) {
        if (sqlite3_column_int(st, 3) == 1) continue;
        Column c;
        c.name = columnText(st, 0);
        const TypeSpec ts = parseType(columnText(st, 1));
        if (ts.kind != Kind::Unknown) describe(ts, c);
        c.nullable = sqlite3_column_int(st, 2) == 0 && c.name.compare(identity, Qt::CaseInsensitive) != 0;
        c.baseTable = table;
        c.baseColumn = c.name;
        out << c;
    }
    sqlite3_finalize(st);
    return out;
}

void Session::gatherStatistics() {
    sqlite3_exec(d->db, "PRAGMA analysis_limit = 1000; PRAGMA optimize", nullptr, nullptr, nullptr);
}

void Session::setLoginName(const QString& login) { d->state.login = login; }

QString Session::identityColumn(const QString& table) const { return detail::identityColumn(d->db, table); }

}  // namespace tsql
