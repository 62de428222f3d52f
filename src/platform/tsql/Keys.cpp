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

// The table and column a view's column reads straight, when the view reads that one table alone by its name.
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
            const Token* name = i + 1 < toks.size() ? &toks[i + 1] : nullptr;
            if (!name || !(name->is(Tok::Ident) || name->is(Tok::QIdent)) || !same(name->text, table)) return false;
            if (i + 2 < toks.size() && toks[i + 2].is(Tok::Dot)) return false;
        }
        if (mergesRows(t)) return false;
        if (t.is(Tok::Comma)) {
            // Commas of the select list are fine; one in FROM joins tables.
            for (int k = i - 1; k >= 0; --k) {
                if (toks[k].isWord("FROM")) return false;
                if (toks[k].isWord("SELECT")) break;
            }
        }
    }
    return selects == 1;
}

}  // namespace

bool uniqueNotNull(sqlite3* db, const QString& table, const QString& column) {
    if (tableKey(db, table, column)) return true;
    QString base, baseColumn;
    return viewSource(db, table, column, base, baseColumn) && tableKey(db, base, baseColumn);
}

}  // namespace tsql::detail
