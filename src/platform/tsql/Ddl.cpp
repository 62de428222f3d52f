/*
 * Turns the tokens of CREATE, ALTER, DROP and SET statements into a Plan: SQLite statements in the
 * order they must run, with the table concerned and, in after, the follow-up work the change calls
 * for. Nothing is executed here. The builders, setPlan() apart, run cleanup() first and then read
 * nodes by position, splitting lists at their commas; columns and constraints go through
 * columnDef() and tableConstraint(). Storage options are read and dropped, a form that is not
 * handled ends in unsupported() and malformed input in syntaxNear(), neither of which returns.
 */
#include "platform/tsql/Rewriter.h"

#include "platform/tsql/Errors.h"
#include "platform/tsql/Lexer.h"
#include "platform/tsql/RewriterParts.h"
#include "platform/tsql/Runtime.h"
#include "platform/tsql/Session.h"
#include "platform/tsql/Types.h"

#include <QHash>
#include <algorithm>
#include <QMutex>
#include <QSet>
#include <QVarLengthArray>

namespace tsql::detail {

namespace {

// ---- CREATE TABLE and columns ------------------------------------------------------------------------------------

struct ColumnDef {
    QString sql;
    bool identity = false;
    qint64 seed = 1, increment = 1;
    bool nullable = true;
    bool hasDefault = false;
    // WITH VALUES was given: alterTable() then lets the default fill the rows already there.
    bool withValues = false;
    // Lets alterTable() refuse the column, as SQLite's ADD COLUMN takes neither PRIMARY KEY nor
    // UNIQUE.
    bool keyOrUnique = false;
};

// Serves key, index and view column lists alike. DESC is kept and ASC, being the default, is left
// out; an empty item, as in (a,,b), is an error.
QString namesList(const Seq& kids) {
    QStringList names;
    for (const Seq& item : splitCommas(kids)) {
        if (item.isEmpty()) syntaxNear(QStringLiteral(","));
        QString n = quoteName(nameOf(item[0]));
        if (item.size() > 1 && item[1].isWord("DESC")) n += QStringLiteral(" DESC");
        names << n;
    }
    return names.join(QStringLiteral(", "));
}

// "REFERENCES T (c) [ON DELETE ...]" from position i of item; returns the SQL and moves i past it.
QString referencesClause(const Seq& item, int& i) {
    QString out = QStringLiteral("REFERENCES ") + quoteName(nameOf(item.value(i + 1)));
    i += 2;
    if (i < item.size() && item[i].group) {
        out += QStringLiteral(" (") + namesList(item[i].kids) + QLatin1Char(')');
        ++i;
    }
    // ON DELETE / ON UPDATE followed by CASCADE, NO ACTION, SET NULL or SET DEFAULT.
    while (i + 1 < item.size() && item[i].isWord("ON")) {
        // Copies DELETE or UPDATE as written; the action after it is one word for CASCADE and two
        // for NO ACTION or SET NULL.
        out += QStringLiteral(" ON ") + item[i + 1].upper();
        i += 2;
        if (i + 1 < item.size() && (item[i].isWord("NO") || item[i].isWord("SET"))) {
            out += QLatin1Char(' ') + item[i].upper() + QLatin1Char(' ') + item[i + 1].upper();
            i += 2;
        } else if (i < item.size() && item[i].isWord("CASCADE")) {
            out += QStringLiteral(" CASCADE");
            ++i;
        }
    }
    if (i < item.size() && item[i].isWord("NOT")) i += 3;   // NOT FOR REPLICATION
    return out;
}

// Takes only as many nodes as a default can fill (one literal or group, a sign with its operand, a
// name with its arguments) and leaves i on the next one, so that columnDef() reads a following NOT
// NULL itself.
QString defaultExpr(Context& cx, const Seq& item, int& i) {
    Seq expr;
    const Node& n = item.value(i);
    if (n.group || n.is(Tok::String) || n.is(Tok::Number) || n.is(Tok::Binary) || n.isWord("NULL")) {
        expr.append(n);
        ++i;
    } else if (n.is(Tok::Op) && i + 1 < item.size()) {
        expr.append(n);
        expr.append(item[i + 1]);
        i += 2;
    } else if (n.is(Tok::Ident)) {
        expr.append(n);
        ++i;
        if (i < item.size() && item[i].group) expr.append(item[i++]);
    } else {
        syntaxNear(QStringLiteral("DEFAULT"));
    }
    // SQLite takes an expression as a default only in parentheses, so they are put around literals
    // too.
    return QLatin1Char('(') + expressionSql(cx, expr) + QLatin1Char(')');
}

// Reads name and type at the front, then loops over the options in whatever order they come. Flags
// go into c, constraints with text of their own into parts, and the SQL is put together at the
// end, so type, collation and NOT NULL come first wherever they were written.
ColumnDef columnDef(Context& cx, const Seq& item) {
    ColumnDef c;
    const QString name = nameOf(item.value(0));
    int i = 1;
    // A computed column has no type: what follows AS up to PERSISTED is its expression.
    if (i < item.size() && item[i].isWord("AS")) {
        Seq expr;
        for (++i; i < item.size() && !item[i].isWord("PERSISTED"); ++i) expr.append(item[i]);
        c.sql = quoteName(name) + QStringLiteral(" AS (") + expressionSql(cx, expr) + QLatin1Char(')');
        return c;
    }
    if (i >= item.size() || !item[i].isName()) syntaxNear(name);
    Seq typeSeq = {item[i++]};
    if (i < item.size() && item[i].group) typeSeq.append(item[i++]);
    const QString typeName = typeText(typeSeq);
    const TypeSpec t = parseType(typeName, false);
    if (t.kind == Kind::Unknown) unsupported(QStringLiteral("el tipo de datos %1").arg(typeName));
    // Text and date columns get a collation even when none is written, so comparisons and indexes
    // on them follow it.
    QString collation = t.isText() ? QString::fromLatin1(TextCollation) : t.isDate() ? QString::fromLatin1(DateCollation) : QString();
    QStringList parts;
    QString constraintName;
    // Gives the pending CONSTRAINT name once and forgets it, so it goes to the constraint right
    // after it and to no other.
    auto named = [&]() {
        QString s = constraintName.isEmpty() ? QString() : QStringLiteral("CONSTRAINT ") + quoteName(constraintName) + QLatin1Char(' ');
        constraintName.clear();
        return s;
    };
    while (i < item.size()) {
        const Node& n = item[i];
        if (n.isWord("IDENTITY")) {
            c.identity = true;
            ++i;
            if (i < item.size() && item[i].group) {
                const QList<Seq> a = splitCommas(item[i].kids);
                // A signed number: IDENTITY(1000, -1) counts down.
                auto number = [](const Seq& n) {
                    if (n.size() == 2 && (n[0].isOp("-") || n[0].isOp("+")))
                        return n[0].isOp("-") ? -n[1].t.text.toLongLong() : n[1].t.text.toLongLong();
                    return n.value(0).t.text.toLongLong();
                };
                c.seed = number(a.value(0));
                if (a.size() > 1) c.increment = number(a[1]);
                ++i;
            }
        } else if (n.isWord("NULL")) {
            ++i;
        } else if (n.isWord("NOT") && i + 1 < item.size() && item[i + 1].isWord("NULL")) {
            c.nullable = false;
            i += 2;
        } else if (n.isWord("NOT") && i + 2 < item.size() && item[i + 1].isWord("FOR")) {
            i += 3;
        } else if (n.isWord("CONSTRAINT")) {
            constraintName = nameOf(item.value(i + 1));
            i += 2;
        } else if (n.isWord("PRIMARY") && i + 1 < item.size() && item[i + 1].isWord("KEY")) {
            parts << named() + QStringLiteral("PRIMARY KEY");
            c.keyOrUnique = true;
            i += 2;
            // Read and dropped here; ASC or DESC left in place would end in syntaxNear() below.
            while (i < item.size() && (item[i].isWord("CLUSTERED") || item[i].isWord("NONCLUSTERED") ||
                                       item[i].isWord("ASC") || item[i].isWord("DESC")))
                ++i;
        } else if (n.isWord("UNIQUE")) {
            parts << named() + QStringLiteral("UNIQUE");
            c.keyOrUnique = true;
            ++i;
            while (i < item.size() && (item[i].isWord("CLUSTERED") || item[i].isWord("NONCLUSTERED"))) ++i;
        } else if (n.isWord("DEFAULT")) {
            ++i;
            // A default's name is dropped; clearing it keeps it from sticking to the next
            // constraint, as in CONSTRAINT a DEFAULT 0 UNIQUE.
            constraintName.clear();
            parts << QStringLiteral("DEFAULT ") + defaultExpr(cx, item, i);
            c.hasDefault = true;
        } else if (n.isWord("WITH") && i + 1 < item.size() && item[i + 1].isWord("VALUES")) {
            c.withValues = true;
            i += 2;
        } else if (n.isWord("CHECK") && i + 1 < item.size() && item[i + 1].group) {
            parts << named() + QStringLiteral("CHECK (") + expressionSql(cx, item[i + 1].kids) + QLatin1Char(')');
            i += 2;
        } else if (n.isWord("FOREIGN") && i + 1 < item.size() && item[i + 1].isWord("KEY")) {
            i += 2;
        } else if (n.isWord("REFERENCES")) {
            const QString pre = named();
            parts << pre + referencesClause(item, i);
        } else if (n.isWord("COLLATE") && i + 1 < item.size()) {
            // A written COLLATE replaces the one chosen from the type; a date column keeps its own
            // whatever is asked.
            collation = collationFor(item[i + 1].t.text);
            if (t.isDate()) collation = QString::fromLatin1(DateCollation);
            i += 2;
        } else if (n.isWord("ROWGUIDCOL") || n.isWord("SPARSE") || n.isWord("CLUSTERED") || n.isWord("NONCLUSTERED")) {
            ++i;
        } else {
            syntaxNear(n.t.text);
        }
    }
    QString sql = quoteName(name) + QLatin1Char(' ') + t.sqliteDecl();
    if (!collation.isEmpty()) sql += QStringLiteral(" COLLATE ") + collation;
    // An identity column is filled after the row is in, so SQLite must accept it empty for a moment.
    if (!c.nullable && !c.identity) sql += QStringLiteral(" NOT NULL");
    for (const QString& part : parts) sql += QLatin1Char(' ') + part;
    c.sql = sql;
    return c;
}

// Table constraint at item position i (after an optional CONSTRAINT name); empty for INDEX (added to extra).
QString tableConstraint(Context& cx, const Seq& item, int i, const QString& name, const QString& table, QStringList& extra) {
    // i stands on the constraint's first keyword, past CONSTRAINT and its name; an empty name
    // means none was given.
    const QString pre = name.isEmpty() ? QString() : QStringLiteral("CONSTRAINT ") + quoteName(name) + QLatin1Char(' ');
    // Skips words such as CLUSTERED up to the parentheses and leaves k after them, where the
    // foreign key expects REFERENCES.
    auto columnsAt = [&](int& k) {
        while (k < item.size() && !item[k].group) ++k;
        if (k >= item.size()) syntaxNear(QStringLiteral("("));
        return namesList(item[k++].kids);
    };
    if (item.value(i).isWord("PRIMARY") || item.value(i).isWord("UNIQUE")) {
        const QString kind = item[i].isWord("PRIMARY") ? QStringLiteral("PRIMARY KEY") : QStringLiteral("UNIQUE");
        int k = i + 1;
        return pre + kind + QStringLiteral(" (") + columnsAt(k) + QLatin1Char(')');
    }
    if (item.value(i).isWord("FOREIGN")) {
        int k = i + 2;
        const QString cols = columnsAt(k);
        return pre + QStringLiteral("FOREIGN KEY (") + cols + QStringLiteral(") ") + referencesClause(item, k);
    }
    if (item.value(i).isWord("CHECK") && i + 1 < item.size() && item[i + 1].group)
        return pre + QStringLiteral("CHECK (") + expressionSql(cx, item[i + 1].kids) + QLatin1Char(')');
    if (item.value(i).isWord("INDEX")) {
        const QString index = nameOf(item.value(i + 1));
        int k = i + 2;
        const bool unique = findWord(item, "UNIQUE", i) >= 0;
        extra << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                     .arg(unique ? QStringLiteral("UNIQUE ") : QString(), quoteName(index), quoteName(table), columnsAt(k));
        // SQLite has no INDEX inside CREATE TABLE, so the index goes to extra as a statement of
        // its own and the empty result adds no definition to the table.
        return QString();
    }
    syntaxNear(item.value(i).t.text);
}

// A table-level item is told from a column by its first word alone.
bool constraintStart(const Node& n) {
    return n.isWord("CONSTRAINT") || n.isWord("PRIMARY") || n.isWord("UNIQUE") || n.isWord("FOREIGN") ||
           n.isWord("CHECK") || n.isWord("INDEX");
}

// Accepts storage options and semicolons from position from and stops at anything else, so that a
// clause with meaning is not lost in silence. The ++i steps over the operand: ON takes a name,
// WITH its parentheses.
void trailingOptionsOnly(const Seq& seq, int from) {
    for (int i = from; i < seq.size(); ++i) {
        if (seq[i].isWord("ON") || seq[i].isWord("TEXTIMAGE_ON") || seq[i].isWord("FILESTREAM_ON")) { ++i; continue; }
        if (seq[i].isWord("WITH") && i + 1 < seq.size() && seq[i + 1].group) { ++i; continue; }
        if (seq[i].is(Tok::Semi)) continue;
        syntaxNear(seq[i].t.text);
    }
}

}  // namespace

Plan createTable(Context& cx, Seq seq) {
    cleanup(seq);
    // Positions count from after cleanup(): 0 CREATE, 1 TABLE, 2 the name, 3 the parentheses. The
    // size test lets seq[2] and seq[3] be read directly.
    if (seq.size() < 4 || !seq[3].group) syntaxNear(QStringLiteral("CREATE TABLE"));
    const QString table = nameOf(seq[2]);
    Plan p;
    p.kind = Plan::Kind::Sql;
    p.table = table;
    p.after = Plan::After::RefreshTable;
    QStringList defs, extra;
    for (const Seq& item : splitCommas(seq[3].kids)) {
        if (item.isEmpty()) continue;
        if (constraintStart(item[0])) {
            const bool named = item[0].isWord("CONSTRAINT");
            // With CONSTRAINT and a name in front the keyword is third, hence 2; otherwise it is
            // the first word.
            const QString c = tableConstraint(cx, item, named ? 2 : 0, named ? nameOf(item.value(1)) : QString(), table, extra);
            if (!c.isEmpty()) defs << c;
            continue;
        }
        const ColumnDef c = columnDef(cx, item);
        if (c.identity) {
            // Plan holds a single identity, and SQL Server allows one per table too.
            if (p.identity) unsupported(QStringLiteral("dos columnas IDENTITY en una tabla"));
            p.identity = Plan::Identity{nameOf(item[0]), c.seed, c.increment};
        }
        defs << c.sql;
    }
    trailingOptionsOnly(seq, 4);
    // A # name marks a temporary table; it keeps the # and becomes a TEMP table, seen by its
    // connection alone.
    const bool temp = table.startsWith(QLatin1Char('#'));
    p.sql << QStringLiteral("CREATE %1TABLE %2 (%3)").arg(temp ? QStringLiteral("TEMP ") : QString(), quoteName(table), defs.join(QStringLiteral(", ")));
    // The indexes name the table, so they must follow its CREATE.
    p.sql += extra;
    return p;
}

Plan createIndex(Context& cx, Seq seq) {
    cleanup(seq);
    int i = 1;
    bool unique = false;
    // Reads the words between CREATE and INDEX, leaving i on INDEX; the name, ON, the table and
    // the columns are then at i + 1 to i + 4.
    for (; i < seq.size() && !seq[i].isWord("INDEX"); ++i) {
        if (seq[i].isWord("UNIQUE")) unique = true;
        else if (!seq[i].isWord("CLUSTERED") && !seq[i].isWord("NONCLUSTERED")) syntaxNear(seq[i].t.text);
    }
    const QString index = nameOf(seq.value(i + 1));
    if (!seq.value(i + 2).isWord("ON")) syntaxNear(index);
    const QString table = nameOf(seq.value(i + 3));
    if (!seq.value(i + 4).group) syntaxNear(table);
    QString sql = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                      .arg(unique ? QStringLiteral("UNIQUE ") : QString(), quoteName(index), quoteName(table),
                           namesList(seq[i + 4].kids));
    Plan p;
    if (!unique) {
        // The position of the parenthesis that closes the column list: sql ends with it at this
        // point, and a WHERE is appended later, so the position stays right. A unique index leaves
        // it unset.
        p.keyColumnAt = int(sql.size()) - 1;
        for (const Seq& item : splitCommas(seq[i + 4].kids)) p.indexColumns << nameOf(item.value(0));
    }
    int k = i + 5;
    // INCLUDE columns only save SQL Server a lookup and change no result, so they are dropped.
    if (k < seq.size() && seq[k].isWord("INCLUDE") && k + 1 < seq.size() && seq[k + 1].group) k += 2;
    if (k < seq.size() && seq[k].isWord("WHERE")) {
        Seq filter;
        for (++k; k < seq.size() && !seq[k].isWord("WITH") && !seq[k].isWord("ON"); ++k) filter.append(seq[k]);
        sql += QStringLiteral(" WHERE ") + expressionSql(cx, filter);
    }
    trailingOptionsOnly(seq, k);
    p.kind = Plan::Kind::Sql;
    p.table = table;
    p.sql << sql;
    return p;
}

// CREATE VIEW name [(columns)] [WITH options] AS body; the view's statements (ALTER VIEW replaces it).
Plan createView(Context& cx, Seq seq, int nameAt, bool replace) {
    cleanup(seq);
    const QString view = nameOf(seq.value(nameAt));
    int i = nameAt + 1;
    QString columns;
    if (i < seq.size() && seq[i].group) columns = QStringLiteral(" (") + namesList(seq[i++].kids) + QLatin1Char(')');
    if (i < seq.size() && seq[i].isWord("WITH")) {
        ++i;
        while (i < seq.size() && !seq[i].isWord("AS")) ++i;
    }
    if (!seq.value(i).isWord("AS")) syntaxNear(view);
    Seq body = seq.mid(i + 1);
    // WITH CHECK OPTION only guards writes through the view, which the embedded database does not take.
    if (body.size() >= 3 && body[body.size() - 3].isWord("WITH") && body[body.size() - 2].isWord("CHECK")) body.resize(body.size() - 3);
    // functions() and selects() change body in place and transformExprs() takes what they leave,
    // so they must run before it.
    functions(body);
    selects(cx, body);
    Plan p;
    p.kind = Plan::Kind::Sql;
    p.table = view;
    p.after = Plan::After::WritableView;
    // SQLite has no ALTER VIEW, so the old one is dropped first; IF EXISTS lets a missing one
    // pass.
    if (replace) p.sql << QStringLiteral("DROP VIEW IF EXISTS ") + quoteName(view);
    p.sql << QStringLiteral("CREATE VIEW ") + quoteName(view) + columns + QStringLiteral(" AS ") + toSql(transformExprs(cx, body));
    return p;
}

Plan alterTable(Context& cx, Seq seq) {
    cleanup(seq);
    const QString table = nameOf(seq.value(2));
    Plan p;
    p.kind = Plan::Kind::Sql;
    p.table = table;
    p.after = Plan::After::AlterTable;   // the row triggers, and the triggers of views writing the table
    const Node& verb = seq.value(3);
    const Seq rest = seq.mid(4);
    if (verb.isWord("ADD")) {
        // Each item gets statements of its own, as SQLite adds one column per ALTER TABLE.
        for (const Seq& item : splitCommas(rest)) {
            if (item.isEmpty()) syntaxNear(QStringLiteral(","));
            if (constraintStart(item[0])) {
                const bool named = item[0].isWord("CONSTRAINT");
                const int at = named ? 2 : 0;
                const QString name = named ? nameOf(item.value(1)) : QString();
                // SQLite cannot add a key to a table that exists, so it becomes a unique index
                // under the constraint's name, the name DROP CONSTRAINT later looks for.
                if (item.value(at).isWord("PRIMARY") || item.value(at).isWord("UNIQUE")) {
                    int k = at + 1;
                    while (k < item.size() && !item[k].group) ++k;
                    if (k >= item.size()) syntaxNear(name);
                    const QString index = name.isEmpty() ? QStringLiteral("UQ_") + table : name;
                    p.sql << QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)").arg(quoteName(index), quoteName(table), namesList(item[k].kids));
                    continue;
                }
                unsupported(QStringLiteral("ALTER TABLE ADD CONSTRAINT %1").arg(item.value(at).upper()));
            }
            const ColumnDef c = columnDef(cx, item);
            if (c.identity) unsupported(QStringLiteral("ALTER TABLE ADD de una columna IDENTITY"));
            if (c.keyOrUnique) unsupported(QStringLiteral("ALTER TABLE ADD de una columna PRIMARY KEY o UNIQUE"));
            p.sql << QStringLiteral("ALTER TABLE ") + quoteName(table) + QStringLiteral(" ADD COLUMN ") + c.sql;
            // SQL Server leaves the rows already there empty in a nullable column unless WITH VALUES is given.
            if (c.hasDefault && c.nullable && !c.withValues)
                p.sql << QStringLiteral("UPDATE ") + quoteName(table) + QStringLiteral(" SET ") + quoteName(nameOf(item[0])) + QStringLiteral(" = NULL");
        }
        return p;
    }
    if (verb.isWord("DROP")) {
        p.dropsRowTriggers = true;
        // The counterpart of ADD CONSTRAINT above, which made an index of that name.
        if (rest.value(0).isWord("CONSTRAINT")) {
            for (const Seq& item : splitCommas(rest.mid(1)))
                p.sql << QStringLiteral("DROP INDEX ") + quoteName(nameOf(item.value(0)));
            return p;
        }
        // One COLUMN may head a whole list: DROP COLUMN a, b gives two statements.
        const Seq cols = rest.value(0).isWord("COLUMN") ? rest.mid(1) : rest;
        for (const Seq& item : splitCommas(cols))
            p.sql << QStringLiteral("ALTER TABLE ") + quoteName(table) + QStringLiteral(" DROP COLUMN ") + quoteName(nameOf(item.value(0)));
        return p;
    }
    unsupported(QStringLiteral("ALTER TABLE %1").arg(verb.upper()));
}

Plan dropPlan(Seq seq) {
    cleanup(seq);
    const QString what = seq.value(1).upper();
    int i = 2;
    bool ifExists = false;
    // IF EXISTS moves the names from position 2 to 4 and is repeated in each statement through
    // guard.
    if (seq.value(2).isWord("IF") && seq.value(3).isWord("EXISTS")) {
        ifExists = true;
        i = 4;
    }
    Plan p;
    p.kind = Plan::Kind::Sql;
    const QList<Seq> items = splitCommas(seq.mid(i));
    const QString guard = ifExists ? QStringLiteral("IF EXISTS ") : QString();
    if (what == QLatin1String("TABLE")) {
        // table and after speak of a single table, so a list cannot be expressed in one Plan.
        if (items.size() != 1) unsupported(QStringLiteral("DROP TABLE de varias tablas"));
        p.table = nameOf(items[0].value(0));
        p.after = Plan::After::DropTable;
        p.sql << QStringLiteral("DROP TABLE ") + guard + quoteName(p.table);
        return p;
    }
    if (what == QLatin1String("VIEW")) {
        for (const Seq& item : items) p.sql << QStringLiteral("DROP VIEW ") + guard + quoteName(nameOf(item.value(0)));
        return p;
    }
    if (what == QLatin1String("INDEX")) {
        for (const Seq& item : items) {
            // T.index, or index ON T.
            const QString index = item.size() >= 3 && item[1].is(Tok::Dot) ? nameOf(item[2]) : nameOf(item.value(0));
            // The table is left out because SQLite index names are unique in the whole database,
            // not per table.
            p.sql << QStringLiteral("DROP INDEX ") + guard + quoteName(index);
        }
        return p;
    }
    unsupported(QStringLiteral("DROP %1").arg(what));
}

// Works on plain tokens, unlike the others: 0 is SET, 1 the option, 2 usually its value. Options
// are matched without regard to case, and one that is not listed is refused rather than ignored.
Plan setPlan(const QList<Token>& toks) {
    Plan p;
    const QString option = toks.value(1).text.toUpper();
    auto value = [&](int i) { return toks.value(i).text.toUpper(); };
    static const QSet<QString> noops = wordSet(
        "QUOTED_IDENTIFIER ANSI_NULLS ANSI_WARNINGS ANSI_PADDING ARITHABORT "
        "CONCAT_NULL_YIELDS_NULL NUMERIC_ROUNDABORT ANSI_NULL_DFLT_ON ANSI_NULL_DFLT_OFF DATEFIRST "
        "LANGUAGE LOCK_TIMEOUT DEADLOCK_PRIORITY TRANSACTION TEXTSIZE STATISTICS SHOWPLAN_TEXT "
        "SHOWPLAN_ALL CURSOR_CLOSE_ON_COMMIT ANSI_DEFAULTS");
    if (toks.value(1).is(Tok::Variable)) unsupported(QStringLiteral("la variable %1").arg(toks[1].text));
    // Such an option is accepted and gives a Plan with no SQL in it.
    if (noops.contains(option)) return p;
    if (option == QLatin1String("NOCOUNT")) {
        if (value(2) != QLatin1String("ON") && value(2) != QLatin1String("OFF")) syntaxNear(QStringLiteral("NOCOUNT"));
        p.kind = Plan::Kind::NoCount;
        p.on = value(2) == QLatin1String("ON");
        return p;
    }
    if (option == QLatin1String("DATEFORMAT")) {
        // The embedded database reads day/month/year texts; any other order would read them wrongly.
        if (value(2) != QLatin1String("DMY")) unsupported(QStringLiteral("SET DATEFORMAT %1").arg(toks.value(2).text));
        return p;
    }
    if (option == QLatin1String("XACT_ABORT") || option == QLatin1String("IMPLICIT_TRANSACTIONS")) {
        // OFF is SQL Server's default for both, so asking for it changes nothing; ON would alter
        // how transactions begin or end.
        if (value(2) != QLatin1String("OFF")) unsupported(QStringLiteral("SET %1 ON").arg(option));
        return p;
    }
    if (option == QLatin1String("ROWCOUNT")) {
        // 0 means no limit; a real limit is refused.
        if (toks.value(2).text != QLatin1String("0")) unsupported(QStringLiteral("SET ROWCOUNT"));
        return p;
    }
    if (option == QLatin1String("IDENTITY_INSERT")) {
        int i = 2;
        QString table;
        // Each name read overwrites the last, so dbo.T ON leaves T.
        for (; i < toks.size() && !toks[i].isWord("ON") && !toks[i].isWord("OFF"); ++i)
            if (toks[i].is(Tok::Ident) || toks[i].is(Tok::QIdent)) table = toks[i].text;
        p.kind = Plan::Kind::IdentityInsert;
        p.table = table;
        p.on = toks.value(i).isWord("ON");
        // ON or OFF must be the last token. When neither is there, i equals the size and this test
        // fails the statement as well.
        if (table.isEmpty() || i + 1 != toks.size()) syntaxNear(QStringLiteral("IDENTITY_INSERT"));
        return p;
    }
    unsupported(QStringLiteral("SET %1").arg(toks.value(1).text));
}

}  // namespace tsql::detail
