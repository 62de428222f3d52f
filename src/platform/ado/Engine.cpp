/*
 * Builds the SQL text for writing one row, with identifiers quoted and values left as "?"
 * placeholders. Each value is appended to the caller's parameter list as its placeholder is
 * produced, so the list's order must follow the text's. Inserts return early; updates and deletes
 * share the key condition.
 */
#include "platform/ado/Engine.h"

namespace ado::detail {

QString quoteIdentifier(const QString& name, QChar open, QChar close) {
    // A plain name (no part, bracket, quote or edge blank) is only enclosed: every row written quotes each of its
    // columns.
    bool plain = !name.isEmpty() && !name.front().isSpace() && !name.back().isSpace();
    // The closing character is looked for because it would end the quoting early.
    for (const QChar c : name)
        if (c == u'.' || c == u'[' || c == close) {
            plain = false;
            break;
        }
    if (plain) {
        QString quoted;
        quoted.reserve(name.size() + 2);
        quoted += open;
        quoted += name;
        quoted += close;
        return quoted;
    }
    QStringList parts;
    // With brackets, "dbo.[Order Items]" becomes [dbo].[Order Items]. A part's own brackets come
    // off before closing characters are doubled, so they are not doubled too; a]b becomes [a]]b].
    for (QString p : name.split(u'.')) {
        p = p.trimmed();
        if (p.startsWith(u'[') && p.endsWith(u']')) p = p.mid(1, p.size() - 2);
        p.replace(close, QString(close) + close);
        parts << open + p + close;
    }
    return parts.join(u'.');
}

namespace {

QString whereClause(const RowWrite& w, QChar open, QChar close, QList<vb::Variant>& params) {
    QStringList conds;
    for (int i = 0; i < w.keyColumns.size(); ++i) {
        const QString c = quoteIdentifier(w.keyColumns[i], open, close);
        // "= NULL" is never true in SQL, so such a key takes IS NULL and adds no parameter. Keys
        // A=5 and B null give [A] = ? AND [B] IS NULL with one parameter.
        if (w.keyValues[i].isNull() || w.keyValues[i].isEmpty()) {
            conds << c + QStringLiteral(" IS NULL");
        } else {
            conds << c + QStringLiteral(" = ?");
            params << w.keyValues[i];
        }
    }
    return conds.join(QStringLiteral(" AND "));
}

}  // namespace

// Parameters are appended, not cleared first, and columns and values must run in parallel.
QString writeStatement(const RowWrite& w, QChar open, QChar close, bool rowidLimit, QList<vb::Variant>& params) {
    const QString table = quoteIdentifier(w.table, open, close);
    if (w.kind == RowWrite::Insert) {
        // An empty column list is not valid in every SQL dialect, so the row is made from
        // defaults.
        if (w.columns.isEmpty()) return QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table);
        // Written in one text: a staging inserts thousands of rows this way.
        QString sql;
        sql.reserve(table.size() + 32 + 20 * w.columns.size());
        sql += QLatin1String("INSERT INTO ") + table + QLatin1String(" (");
        for (int i = 0; i < w.columns.size(); ++i) {
            if (i) sql += QLatin1String(", ");
            sql += quoteIdentifier(w.columns[i], open, close);
            params << w.values[i];
        }
        sql += QLatin1String(") VALUES (");
        for (int i = 0; i < w.columns.size(); ++i) sql += i ? QLatin1String(", ?") : QLatin1String("?");
        sql += QLatin1Char(')');
        return sql;
    }
    QString sql;
    if (w.kind == RowWrite::Update) {
        QStringList sets;
        for (int i = 0; i < w.columns.size(); ++i) {
            sets << quoteIdentifier(w.columns[i], open, close) + QStringLiteral(" = ?");
            params << w.values[i];
        }
        // One arg call fills both markers together, so a "%1" inside a name is not replaced.
        sql = QStringLiteral("UPDATE %1 SET %2").arg(table, sets.join(u", "));
    } else {
        sql = QStringLiteral("DELETE FROM %1").arg(table);
    }
    // Runs after the SET values are appended, since its placeholders come later in the text.
    const QString where = whereClause(w, open, close, params);
    // When the whole row is the key, identical rows all match; the subselect limits the write to
    // one of them.
    if (w.wholeRowKey && rowidLimit)
        return sql + QStringLiteral(" WHERE rowid = (SELECT rowid FROM %1 WHERE %2 LIMIT 1)").arg(table, where);
    return sql + QStringLiteral(" WHERE ") + where;
}

}  // namespace ado::detail
