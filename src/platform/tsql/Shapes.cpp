#include "platform/tsql/Rewriter.h"

#include "platform/tsql/Errors.h"
#include "platform/tsql/Lexer.h"
#include "platform/tsql/RewriterParts.h"
#include "platform/tsql/Runtime.h"
#include "platform/tsql/Session.h"
#include "platform/tsql/Types.h"

#include <QHash>
#include <algorithm>
#include <charconv>
#include <QMutex>
#include <QSet>
#include <QVarLengthArray>

namespace tsql::detail {

// ---- caches ------------------------------------------------------------------------------------------------------

qsizetype charsOf(const Plan& p) {
    qsizetype n = p.table.size() + p.condition.size();
    for (const QString& s : p.sql) n += s.size();
    for (const Plan& b : p.body) n += charsOf(b);
    for (const Plan& b : p.otherwise) n += charsOf(b);
    return n;
}

qsizetype charsOf(const QStringList& l) {
    qsizetype n = 0;
    for (const QString& s : l) n += s.size();
    return n;
}

bool seenBefore(QSet<size_t>& seen, size_t hash) {
    if (seen.contains(hash)) return true;
    if (seen.size() >= CacheEntries) seen.clear();
    seen.insert(hash);
    return false;
}

Cache& cache() {
    static Cache c;
    return c;
}

namespace {

void renderInto(const Plan& p, QStringList& out, const QString& indent) {
    switch (p.kind) {
    case Plan::Kind::Sql:
        for (int i = 0; i < p.sql.size(); ++i) {
            QString s = p.sql[i];
            if (i == 0 && p.columnListAt >= 0) s.insert(p.columnListAt, QStringLiteral("(<columnas>) "));
            out << indent + s;
        }
        break;
    case Plan::Kind::Begin: out << indent + QStringLiteral("BEGIN"); break;
    case Plan::Kind::Commit: out << indent + QStringLiteral("COMMIT"); break;
    case Plan::Kind::Rollback: out << indent + QStringLiteral("ROLLBACK"); break;
    case Plan::Kind::Nop: break;
    case Plan::Kind::NoCount: out << indent + QStringLiteral("-- NOCOUNT %1").arg(p.on ? QStringLiteral("ON") : QStringLiteral("OFF")); break;
    case Plan::Kind::IdentityInsert:
        out << indent + QStringLiteral("-- IDENTITY_INSERT %1 %2").arg(p.table, p.on ? QStringLiteral("ON") : QStringLiteral("OFF"));
        break;
    case Plan::Kind::If:
        out << indent + QStringLiteral("-- IF ") + p.condition;
        for (const Plan& b : p.body) renderInto(b, out, indent + QStringLiteral("  "));
        if (!p.otherwise.isEmpty()) {
            out << indent + QStringLiteral("-- ELSE");
            for (const Plan& b : p.otherwise) renderInto(b, out, indent + QStringLiteral("  "));
        }
        break;
    case Plan::Kind::Block:
        for (const Plan& b : p.body) renderInto(b, out, indent);
        break;
    }
}

// ---- shapes ------------------------------------------------------------------------------------------------------

bool comparison(const Token& t) {
    return t.kind == Tok::Op && (t.text == QLatin1String("=") || t.text == QLatin1String("<>") || t.text == QLatin1String("!=") ||
                                 t.text == QLatin1String("<") || t.text == QLatin1String(">") || t.text == QLatin1String("<=") ||
                                 t.text == QLatin1String(">=") || t.text == QLatin1String("!<") || t.text == QLatin1String("!>"));
}

// A literal the rewrite treats by its kind alone and SQLite reads as it would read a bound value of that kind: a text
// that is not blank (blank texts are compared as the empty text), a whole number within 64 bits, a decimal number.
bool takeableValue(Tok kind, QStringView text) {
    if (kind == Tok::String) {
        for (QChar c : text)
            if (c != u' ') return true;
        return false;
    }
    if (kind != Tok::Number) return false;
    bool digitsOnly = true;
    for (QChar c : text) digitsOnly = digitsOnly && c.isDigit();
    if (!digitsOnly) return true;
    bool ok = false;
    (void)text.toLongLong(&ok);
    return ok;
}

bool takeable(const Token& t) { return t.param <= 0 && takeableValue(t.kind, t.text); }

bool shapeFrom(const QString& statement, QList<Token>&& lexed, Shape& shape);

}  // namespace

quint64 valueClass(Tok kind, bool national, QStringView text) {
    if (!takeableValue(kind, text)) return 0;
    if (kind == Tok::String) return national ? 2 : 1;
    return 4 | (quint64(numberType(text).code()) << 8);
}

bool shapeOf(const QString& statement, Shape& shape) {
    QList<Token> lexed;
    try {
        lexed = lex(statement);
    } catch (const vb::Error&) {
        return false;
    }
    return shapeFrom(statement, std::move(lexed), shape);
}

bool shapeOf(const Statement& statement, Shape& shape) {
    if (statement.tokens.isEmpty()) return shapeOf(statement.text, shape);
    return shapeFrom(statement.text, QList<Token>(statement.tokens), shape);
}

bool shapeOf(Statement&& statement, Shape& shape) {
    if (statement.tokens.isEmpty()) return shapeOf(statement.text, shape);
    return shapeFrom(statement.text, std::move(statement.tokens), shape);
}

namespace {

bool shapeFrom(const QString& statement, QList<Token>&& lexed, Shape& shape) {
    const QList<Token>& toks = lexed;   // read without the detach check of each access
    if (toks.isEmpty() || !toks[0].is(Tok::Ident)) return false;
    const bool insert = toks[0].isWord("INSERT"), update = toks[0].isWord("UPDATE");
    if (!insert && !update && !toks[0].isWord("SELECT") && !toks[0].isWord("DELETE")) return false;
    QStringList columns;
    QList<int> taken;
    // Values are numbered once the scan is done: the tokens are written only then, in place when they are the
    // caller's own (a batch's statement hands them over), so a statement's tokens are not copied to be numbered.
    QVarLengthArray<int, 256> number(toks.size(), 0);
    auto take = [&](int i, const QString& column) {
        if (i < 0 || i >= toks.size() || number[i] > 0 || !takeable(toks[i])) return;
        number[i] = int(taken.size()) + 1;
        taken << i;
        columns << column;
    };
    const int n = int(toks.size());
    // INSERT [INTO] T [(columns)] VALUES (v, ...), ...: each value that is a literal alone.
    if (insert) {
        int i = 1;
        if (i < n && toks[i].isWord("INTO")) ++i;
        if (i < n && (toks[i].is(Tok::Ident) || toks[i].is(Tok::QIdent))) {
            while (i + 2 < n && toks[i + 1].is(Tok::Dot)) i += 2;   // dbo.T
            shape.table = toks[i].text;
            ++i;
        }
        QStringList names;
        if (i < n && toks[i].is(Tok::LParen)) {
            for (++i; i < n && !toks[i].is(Tok::RParen); ++i)
                if (toks[i].is(Tok::Ident) || toks[i].is(Tok::QIdent)) names << toks[i].text;
            ++i;
        }
        if (i < n && toks[i].isWord("VALUES")) {
            for (++i; i < n && toks[i].is(Tok::LParen);) {
                // Items are split at the row's own commas, not at those of a call inside an item.
                int item = 0, start = i + 1, depth = 0, j = i + 1;
                for (; j < n; ++j) {
                    if (toks[j].is(Tok::LParen)) ++depth;
                    if (depth > 0) {
                        if (toks[j].is(Tok::RParen)) --depth;
                        continue;
                    }
                    if (!toks[j].is(Tok::Comma) && !toks[j].is(Tok::RParen)) continue;
                    const int len = j - start;
                    const QString column = names.value(item);
                    if (len == 1) take(start, column);
                    else if (len == 2 && (toks[start].isOp("-") || toks[start].isOp("+")) && toks[start + 1].is(Tok::Number))
                        take(start + 1, column);
                    ++item;
                    start = j + 1;
                    if (toks[j].is(Tok::RParen)) break;
                }
                i = j + 1;
                if (i < n && toks[i].is(Tok::Comma)) ++i;
                else break;
            }
        }
    }
    // UPDATE T SET c = v, ...: each value that is a literal alone.
    if (update) {
        int depth = 0, i = 1;
        while (i < n && !(depth == 0 && toks[i].isWord("SET"))) {
            if (toks[i].is(Tok::LParen)) ++depth;
            else if (toks[i].is(Tok::RParen)) --depth;
            ++i;
        }
        if (i > 1 && i < n) shape.table = toks[i - 1].text;
        for (int start = i + 1, j = i + 1; j <= n; ++j) {
            if (j < n && toks[j].is(Tok::LParen)) ++depth;
            else if (j < n && toks[j].is(Tok::RParen)) --depth;
            if (depth > 0) continue;
            const bool end = j == n || toks[j].isWord("WHERE") || toks[j].isWord("FROM");
            if (!end && !toks[j].is(Tok::Comma)) continue;
            // [T.]c = literal, or c = -number
            int eq = start;
            while (eq < j && !toks[eq].isOp("=")) ++eq;
            if (eq > start && eq < j && (toks[eq - 1].is(Tok::Ident) || toks[eq - 1].is(Tok::QIdent))) {
                const QString column = toks[eq - 1].text;
                if (j - eq == 2) take(eq + 1, column);
                else if (j - eq == 3 && (toks[eq + 1].isOp("-") || toks[eq + 1].isOp("+")) && toks[eq + 2].is(Tok::Number))
                    take(eq + 2, column);
            }
            if (end) break;
            start = j + 1;
        }
    }
    // Comparisons of WHERE, ON and HAVING, at every depth (subqueries have their own).
    QList<bool> condition{false};
    for (int i = 0; i < n; ++i) {
        const Token& t = toks[i];
        if (t.is(Tok::LParen)) {
            condition.append(condition.last());
            continue;
        }
        if (t.is(Tok::RParen)) {
            if (condition.size() > 1) condition.removeLast();
            continue;
        }
        if (t.is(Tok::Ident)) {
            // TOP n (not PERCENT, whose share the rewrite works out): the grid's pages differ only there.
            if (t.isWord("TOP") && i + 1 < n && toks[i + 1].is(Tok::Number) && !(i + 2 < n && toks[i + 2].isWord("PERCENT"))) {
                bool whole = true;
                for (QChar c : toks[i + 1].text) whole = whole && c.isDigit();
                if (whole) take(i + 1, QString());
            }
            if (t.isWord("WHERE") || t.isWord("ON") || t.isWord("HAVING")) condition.last() = true;
            else if (t.isWord("SELECT") || t.isWord("FROM") || t.isWord("GROUP") || t.isWord("ORDER") || t.isWord("UNION") ||
                     t.isWord("EXCEPT") || t.isWord("INTERSECT") || t.isWord("JOIN") || t.isWord("INNER") ||
                     t.isWord("LEFT") || t.isWord("RIGHT") || t.isWord("FULL") || t.isWord("CROSS") || t.isWord("SET") ||
                     t.isWord("VALUES"))
                condition.last() = false;
            continue;
        }
        if (!condition.last() || !comparison(t)) continue;
        take(i - 1, QString());
        int j = i + 1;
        if (j + 1 < n && (toks[j].isOp("-") || toks[j].isOp("+")) && toks[j + 1].is(Tok::Number)) ++j;
        take(j, QString());
    }
    if (taken.isEmpty()) return false;
    shape.tokens = std::move(lexed);
    for (int i : std::as_const(taken)) shape.tokens[i].param = number[i];
    const QList<Token>& numbered = shape.tokens;
    // The key: the text with each value replaced by a marker of its kind, in source order.
    QList<int> order = taken;
    std::sort(order.begin(), order.end());
    QString key;
    key.reserve(statement.size());
    int at = 0;
    for (int i : order) {
        const Token& t = numbered[i];
        key += QStringView(statement).mid(at, t.pos - at);
        key += QLatin1Char('\x01');
        key += t.is(Tok::Number) ? QLatin1Char('n') : t.national ? QLatin1Char('N') : QLatin1Char('s');
        char digits[24];
        const auto written = std::to_chars(digits, digits + sizeof digits, t.param).ptr;
        key += QLatin1StringView(digits, written - digits);
        // Numbers of one shape have the type SQL Server gives the literal, so a rewrite that types expressions by
        // their literals types them alike.
        if (t.is(Tok::Number)) {
            key += QLatin1Char(':');
            const auto typed = std::to_chars(digits, digits + sizeof digits, numberType(t.text).code()).ptr;
            key += QLatin1StringView(digits, typed - digits);
        }
        at = t.end;
    }
    key += QStringView(statement).mid(at);
    shape.key = key;
    shape.values.reserve(taken.size());
    for (int i : std::as_const(taken)) shape.values << numbered[i];
    shape.columns = columns;
    return true;
}

}  // namespace

std::shared_ptr<const Plan> planForShape(const Shape& shape, const SchemaLookup& schema, const KeyLookup* keys) {
    Context cx(&schema, keys);
    auto p = std::make_shared<const Plan>(dmlPlan(cx, shape.tokens));
    checkPlan(*p);
    // A page read whose rewrite rests on the conditions' values is planned for each statement with its values.
    if (cx.pageNeedsValues) return nullptr;
    // Every value must reach the statement as its parameter: a rewrite that read a value into the text instead
    // would give every statement of the shape the first one's value. Such a shape runs as written, each time.
    const QString& sql = p->sql.value(0);
    for (int n = 1; n <= shape.values.size(); ++n) {
        const QString mark = QLatin1Char('?') + QString::number(n);
        qsizetype at = sql.indexOf(mark);
        while (at >= 0 && at + mark.size() < sql.size() && sql[at + mark.size()].isDigit()) at = sql.indexOf(mark, at + 1);
        if (at < 0) return nullptr;
    }
    return p;
}

QString render(const Plan& p) {
    QStringList out;
    renderInto(p, out, QString());
    return out.join(QLatin1Char('\n'));
}

}  // namespace tsql::detail
