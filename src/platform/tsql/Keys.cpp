#include "platform/tsql/Keys.h"

#include "platform/tsql/Lexer.h"
#include "platform/tsql/Schema.h"

#include <sqlite3.h>

namespace tsql::detail {

namespace {

QString text(sqlite3_stmt* st, int i) {
    const unsigned char* t = sqlite3_column_text(st, i);
    return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
}

struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement(sqlite3* db, const char* sql, const QList<QByteArray>& args = {}) {
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
            sqlite3_finalize(st);
            st = nullptr;
            return;
        }
        for (int i = 0; i < args.size(); ++i)
            sqlite3_bind_text(st, i + 1, args[i].constData(), int(args[i].size()), SQLITE_TRANSIENT);
    }
    ~Statement() { sqlite3_finalize(st); }
    bool row() { return st && sqlite3_step(st) == SQLITE_ROW; }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
};

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool tableKey(sqlite3* db, const QString& table, const QString& column) {
    const QByteArray t = table.toUtf8(), c = column.toUtf8();
    const char* type = nullptr;
    const char* collation = nullptr;
    int notNull = 0, primaryKey = 0, autoIncrement = 0;
    if (sqlite3_table_column_metadata(db, nullptr, t.constData(), c.constData(), &type, &collation, &notNull,
                                      &primaryKey, &autoIncrement) != SQLITE_OK)
        return false;
    const QString exact = QString::fromUtf8(t), declared = QString::fromUtf8(type ? type : "");
    const QString collate = QString::fromUtf8(collation ? collation : "BINARY");
    int keyColumns = 0;
    bool withoutRowid = false;
    {
        Statement st(db, "SELECT count(*) FROM pragma_table_info(?1) WHERE pk > 0", {t});
        if (st.row()) keyColumns = sqlite3_column_int(st.st, 0);
    }
    {
        Statement st(db, "SELECT 1 FROM pragma_index_list(?1) WHERE origin = 'pk'", {t});
        // A rowid table's INTEGER PRIMARY KEY has no index; WITHOUT ROWID's has one (taken below).
        withoutRowid = st.row() && same(declared, QStringLiteral("INTEGER"));
    }
    if (primaryKey && keyColumns == 1 && same(declared, QStringLiteral("INTEGER")) && !withoutRowid) return true;
    if (!notNull && !same(identityColumn(db, exact), column)) return false;
    Statement indexes(db, "SELECT name FROM pragma_index_list(?1) WHERE \"unique\" = 1 AND partial = 0", {t});
    while (indexes.row()) {
        Statement cols(db, "SELECT name, coll FROM pragma_index_xinfo(?1) WHERE key = 1",
                       {text(indexes.st, 0).toUtf8()});
        int n = 0;
        bool match = false;
        while (cols.row()) {
            ++n;
            match = same(text(cols.st, 0), column) && same(text(cols.st, 1), collate);
        }
        if (n == 1 && match) return true;
    }
    return false;
}

bool nameToken(const Token& t) { return t.is(Tok::QIdent) || (t.is(Tok::Ident) && !t.keyword); }

// The FROM clause of a view from toks[from] (its FROM) on: `table` named first, once, and every other table joined
// (INNER or LEFT) on its own key, a condition `alias.key = <expression of the tables before>` among the ON's
// conditions joined by AND: each row of `table` then stays one row at most. The position after the clause in end;
// false for anything else.
bool joinsKeepRows(sqlite3* db, const QList<Token>& toks, int from, const QString& table, int& end) {
    int i = from + 1;
    const int n = int(toks.size());
    auto name = [&](QString& out, QString& alias) {
        if (i >= n || !(toks[i].is(Tok::Ident) || toks[i].is(Tok::QIdent))) return false;
        if (i + 1 < n && toks[i + 1].is(Tok::Dot)) return false;   // another schema or database
        out = toks[i++].text;
        alias = out;
        if (i < n && toks[i].isWord("AS")) ++i;
        if (i < n && nameToken(toks[i])) alias = toks[i++].text;
        return true;
    };
    QString first, firstAlias;
    if (!name(first, firstAlias) || !same(first, table)) return false;
    while (i < n && !toks[i].isWord("WHERE") && !toks[i].is(Tok::RParen) && !toks[i].is(Tok::Semi)) {
        if (toks[i].isWord("INNER")) ++i;
        else if (toks[i].isWord("LEFT")) {
            ++i;
            if (i < n && toks[i].isWord("OUTER")) ++i;
        }
        if (i >= n || !toks[i].isWord("JOIN")) return false;   // a comma, RIGHT, FULL, CROSS, APPLY
        ++i;
        QString joined, alias;
        if (!name(joined, alias) || same(joined, table) || i >= n || !toks[i].isWord("ON")) return false;
        // The ON's conditions up to the next join or the end of the clause.
        int depth = 0, start = ++i;
        bool byKey = false;
        auto conjunct = [&](int a, int b) {
            // alias.key = expression, the key first so that its collation, the one of its unique index, compares.
            if (b - a < 5 || !same(toks[a].text, alias) || !toks[a + 1].is(Tok::Dot) || !toks[a + 3].isOp("=")) return;
            for (int k = a + 4; k < b; ++k)
                if (toks[k].isWord("COLLATE") || (same(toks[k].text, alias) && k + 1 < b && toks[k + 1].is(Tok::Dot)))
                    return;
            if (tableKey(db, joined, toks[a + 2].text)) byKey = true;
        };
        for (; i <= n; ++i) {
            const bool atEnd = i == n;
            const Token* t = atEnd ? nullptr : &toks[i];
            if (t && t->is(Tok::LParen)) ++depth;
            if (t && t->is(Tok::RParen) && depth-- == 0) break;
            if (depth > 0) continue;
            const bool clauseEnd = atEnd || t->isWord("WHERE") || t->isWord("INNER") || t->isWord("LEFT") ||
                                   t->isWord("JOIN") || t->isWord("RIGHT") || t->isWord("FULL") ||
                                   t->isWord("CROSS") || t->isWord("GROUP") || t->isWord("ORDER") ||
                                   t->is(Tok::Comma) || t->is(Tok::Semi);
            if (!clauseEnd && t->isWord("OR")) return false;
            if (clauseEnd || t->isWord("AND")) {
                conjunct(start, i);
                start = i + 1;
            }
            if (clauseEnd) break;
        }
        if (!byKey) return false;
    }
    end = i;
    return true;
}

// The table and column a view's column reads straight, when the view reads that one table by its name, alone or
// with other tables joined on their keys (joinsKeepRows).
bool viewSource(sqlite3* db, const QString& view, const QString& column, QString& table, QString& base) {
    const QString body = viewText(db, view);
    if (body.isEmpty()) return false;
    {
        const QByteArray sql = (QStringLiteral("SELECT * FROM ") + quoteName(view)).toUtf8();
        Statement st(db, sql.constData());
        if (!st.st) return false;
        for (int i = 0; i < sqlite3_column_count(st.st); ++i) {
            if (!same(QString::fromUtf8(sqlite3_column_name(st.st, i)), column)) continue;
            const char* t = sqlite3_column_table_name(st.st, i);
            const char* o = sqlite3_column_origin_name(st.st, i);
            if (!t || !o || !table.isEmpty()) return false;  // an expression, or two columns of that name
            table = QString::fromUtf8(t);
            base = QString::fromUtf8(o);
        }
    }
    if (table.isEmpty()) return false;
    // The view's own text: one SELECT of that table named right after FROM, nothing that adds or merges rows.
    QList<Token> toks;
    try {
        toks = lex(body);
    } catch (...) {
        return false;
    }
    int depth = 0, selects = 0;
    for (int i = 0; i < toks.size(); ++i) {
        const Token& t = toks[i];
        if (t.is(Tok::LParen))
            ++depth;
        else if (t.is(Tok::RParen))
            --depth;
        if (depth > 0) continue;
        if (t.isWord("SELECT")) ++selects;
        if (t.isWord("FROM")) {
            int end = 0;
            if (!joinsKeepRows(db, toks, i, table, end)) return false;
            i = end - 1;
            continue;
        }
        // A comma in FROM (tables joined) ends joinsKeepRows' clause with false; the select list's are fine.
        if (mergesRows(t)) return false;
    }
    return selects == 1;
}

}  // namespace

bool uniqueNotNull(sqlite3* db, const QString& table, const QString& column, bool* view) {
    if (view) *view = false;
    if (tableKey(db, table, column)) return true;
    QString base, baseColumn;
    if (!viewSource(db, table, column, base, baseColumn) || !tableKey(db, base, baseColumn)) return false;
    if (view) *view = true;
    return true;
}

}  // namespace tsql::detail
