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

// ---- pass 4: expressions -----------------------------------------------------------------------------------------

int binaryPrecedence(const Node& n) {
    if (!n.is(Tok::Op) || n.assign) return -1;
    const QString& o = n.t.text;
    if (o == QLatin1String("*") || o == QLatin1String("/") || o == QLatin1String("%")) return 3;
    if (o == QLatin1String("+") || o == QLatin1String("-") || o == QLatin1String("&") || o == QLatin1String("|") ||
        o == QLatin1String("^") || o == QLatin1String("||"))
        return 2;
    if (o == QLatin1String("=") || o == QLatin1String("<>") || o == QLatin1String("<") || o == QLatin1String(">") ||
        o == QLatin1String("<=") || o == QLatin1String(">="))
        return 1;
    return -1;
}

// An expression's nodes, given back to the pool once it is written.
struct ExprScope {
    explicit ExprScope(ExprPool& pool) : pool(pool), mark(pool.top()) {}
    ~ExprScope() { pool.release(mark); }
    ExprScope(const ExprScope&) = delete;
    ExprScope& operator=(const ExprScope&) = delete;
    ExprPool& pool;
    const qsizetype mark;
};

// ---- static types ------------------------------------------------------------------------------------------------
// SQL Server gives an expression the type its operands' declared types make by its precedence rules, whatever the
// values are; SQLite types values one by one. Where the session tells the columns' declared types, the rewriter
// works the expression's type out and makes it explicit: money and decimal arithmetic rounded to its scale, ISNULL
// converting to its first argument's type, money and decimal written as text with their decimals, a text meeting a
// number converted to it. Unknown types leave the expression as SQLite reads it.

QList<Source> sourcesOf(const Seq& in, int selectAt);
TypeSpec derivedColumn(Context& cx, const Seq& query, const QString& column, const Scope* outer, int position = -1);
TypeSpec common(const TypeSpec& a, const TypeSpec& b);

// A query named by WITH, when a source names it (a CTE being typed names itself only in its recursive arm).
TypeSpec cteColumn(Context& cx, Cte& cte, const QString& column, const Scope* outer) {
    if (cte.typing) return {};
    cte.typing = true;
    struct Done {
        Cte& c;
        ~Done() { c.typing = false; }
    } done{cte};
    int position = -1;
    for (int k = 0; k < cte.columns.size(); ++k)
        if (cte.columns[k].compare(column, Qt::CaseInsensitive) == 0) position = k;
    if (!cte.columns.isEmpty() && position < 0) return {};
    return derivedColumn(cx, *cte.query, column, outer, position);
}

TypeSpec columnType(Context& cx, const QString& qualifier, const QString& column) {
    if (!cx.schema) return {};
    for (const Scope* s = cx.scope; s; s = s->outer) {
        for (const Source& src : s->sources) {
            const bool named = qualifier.compare(src.alias, Qt::CaseInsensitive) == 0 ||
                               qualifier.compare(src.table, Qt::CaseInsensitive) == 0;
            if (!qualifier.isEmpty() && !named) continue;
            if (src.derived) {
                const TypeSpec t = derivedColumn(cx, *src.derived, column, s->outer);
                if (t.kind != Kind::Unknown || !qualifier.isEmpty()) return t;
                continue;
            }
            if (src.table.isEmpty()) return {};
            Cte* cte = nullptr;
            for (Cte& c : cx.ctes)
                if (c.name.compare(src.table, Qt::CaseInsensitive) == 0) cte = &c;
            if (cte) {
                const TypeSpec t = cteColumn(cx, *cte, column, s->outer);
                if (t.kind != Kind::Unknown || !qualifier.isEmpty()) return t;
                continue;
            }
            const ColumnTypes* columns = nullptr;
            for (const auto& known : std::as_const(cx.knownTables))
                if (known.first.compare(src.table, Qt::CaseInsensitive) == 0) columns = &known.second;
            if (!columns) {
                cx.knownTables.append({src.table, (*cx.schema)(src.table)});
                columns = &cx.knownTables.last().second;
            }
            for (const auto& c : *columns)
                if (c.first.compare(column, Qt::CaseInsensitive) == 0) return c.second;
            if (!qualifier.isEmpty()) return {};
        }
    }
    return {};
}

// The sources of the SELECT at selectAt (FROM t [AS] a, JOIN ..., derived tables).
QList<Source> sourcesOf(const Seq& in, int selectAt) {
    QList<Source> out;
    int k = selectAt + 1;
    for (; k < in.size() && !in[k].isWord("FROM"); ++k)
        if (in[k].isWord("UNION") || in[k].isWord("EXCEPT") || in[k].isWord("INTERSECT")) return out;
    bool expect = true;
    for (++k; k < in.size(); ++k) {
        const Node& n = in[k];
        if (n.isWord("WHERE") || n.isWord("GROUP") || n.isWord("HAVING") || n.isWord("ORDER") || n.isWord("UNION") ||
            n.isWord("EXCEPT") || n.isWord("INTERSECT") || n.isRawWord("LIMIT"))
            break;
        if (n.is(Tok::Comma) || n.isWord("JOIN")) { expect = true; continue; }
        if (!expect || !(n.group || n.isName())) continue;
        Source s;
        if (n.group) s.derived = &n.kids;
        else {
            s.table = n.t.text;
            while (k + 2 < in.size() && in[k + 1].is(Tok::Dot) && in[k + 2].isName()) s.table = in[k += 2].t.text;
        }
        int a = k + 1;
        if (a < in.size() && in[a].isWord("AS")) ++a;
        if (a < in.size() && in[a].isName() && !boundaryWord(in[a])) {
            s.alias = in[a].t.text;
            k = a;
        }
        out << s;
        expect = false;
    }
    return out;
}

bool compoundWord(const Node& n) { return n.isWord("UNION") || n.isWord("EXCEPT") || n.isWord("INTERSECT"); }

// The items of the select list of the SELECT at `at` (its positions, end excluded), and whether it holds a star.
QList<QPair<int, int>> selectItems(const Seq& q, int at, bool& starred) {
    QList<QPair<int, int>> items;
    starred = false;
    int start = nodeAt(q, at + 1).isWord("DISTINCT") || nodeAt(q, at + 1).isWord("ALL") ? at + 2 : at + 1;
    for (int k = start; k <= q.size(); ++k) {
        const bool end = k == q.size() || clauseWord(q[k]) || q[k].isRawWord("LIMIT");
        if (!end && !q[k].is(Tok::Comma)) continue;
        if (k > start && q[k - 1].isOp("*")) starred = true;
        items.append({start, k});
        if (end) break;
        start = k + 1;
    }
    return items;
}

// An item's expression without its alias (expression AS alias, expression alias), and the name it gives its column.
Seq itemExpression(const Seq& q, const QPair<int, int>& item, QString& name) {
    const Seq s = q.mid(item.first, item.second - item.first);
    const int n = int(s.size());
    name.clear();
    if (n >= 3 && s[n - 2].isRawWord("AS") && s[n - 1].isName()) {   // raw: written by alias = expression
        name = s[n - 1].t.text;
        return s.mid(0, n - 2);
    }
    if (n >= 2 && s[n - 1].isName() && s[n - 2].isName() && !boundaryWord(s[n - 1])) {
        name = s[n - 1].t.text;
        return s.mid(0, n - 1);
    }
    if (n >= 1 && s[n - 1].isName()) name = s[n - 1].t.text;   // a column by its name, qualified or not
    return s;
}

// The type of an expression read in the scope set: a column by its declared type, any other by its rewrite.
TypeSpec expressionType(Context& cx, const Seq& expr) {
    if (expr.size() == 1 && expr[0].isName()) return columnType(cx, QString(), expr[0].t.text);
    if (expr.size() == 3 && expr[1].is(Tok::Dot) && expr[0].isName() && expr[2].isName())
        return columnType(cx, expr[0].t.text, expr[2].t.text);
    Typing typing;
    int j = 0;
    transformRange(cx, expr, j, false, &typing);
    return typing.expressions == 1 ? typing.last : TypeSpec{};
}

// A column of a derived table, a CTE or a view's query: through *, t.*, a column or an alias of any expression.
// A compound query's column takes the type all its arms meet in, by SQL Server's precedence of types; its name
// (or its position, for a CTE's column list) comes from the first arm.
TypeSpec derivedColumnOf(Context& cx, const Seq& query, const QString& column, const Scope* outer, int position) {
    const Deeper guard(cx);
    if (!nodeAt(query, 0).isWord("SELECT")) return {};
    QList<int> arms = {0};
    for (int k = 1; k < query.size(); ++k) {
        if (!compoundWord(query[k])) continue;
        int at = k + 1;
        if (nodeAt(query, at).isWord("ALL")) ++at;
        if (!nodeAt(query, at).isWord("SELECT")) return {};
        arms << at;
    }
    TypeSpec result;
    for (int arm = 0; arm < arms.size(); ++arm) {
        const Scope inner{sourcesOf(query, arms[arm]), outer};
        ScopeGuard scope(cx);
        scope.enter(&inner);
        bool starred = false;
        const QList<QPair<int, int>> items = selectItems(query, arms[arm], starred);
        TypeSpec t;
        if (arm == 0 && position < 0) {
            for (int k = 0; k < items.size(); ++k) {
                const int from = items[k].first, n = items[k].second - from;
                if (n == 1 && query[from].isOp("*")) {
                    t = columnType(cx, QString(), column);
                    if (t.kind != Kind::Unknown) break;
                } else if (n == 3 && query[from + 1].is(Tok::Dot) && query[from + 2].isOp("*")) {
                    t = columnType(cx, query[from].t.text, column);
                    if (t.kind != Kind::Unknown) break;
                } else {
                    QString name;
                    const Seq expr = itemExpression(query, items[k], name);
                    if (name.compare(column, Qt::CaseInsensitive) != 0) continue;
                    if (!starred) position = k;
                    t = expressionType(cx, expr);
                    break;
                }
            }
            // Past a star the positions are not those of the columns: the other arms cannot be matched.
            if (starred || position < 0) return t;
        } else {
            if (starred || position >= items.size()) return {};
            QString name;
            t = expressionType(cx, itemExpression(query, items[position], name));
        }
        result = arm == 0 ? t : common(result, t);
    }
    return result;
}

// The same, worked out once per query and column of a statement: a column read several times at each of many
// levels would otherwise be typed again for every path down to it.
TypeSpec derivedColumn(Context& cx, const Seq& query, const QString& column, const Scope* outer, int position) {
    for (const DerivedType& d : std::as_const(cx.derivedTypes))
        if (d.query == &query && d.position == position && d.column.compare(column, Qt::CaseInsensitive) == 0) return d.type;
    const TypeSpec t = derivedColumnOf(cx, query, column, outer, position);
    cx.derivedTypes.append({&query, column, position, t});
    return t;
}

int precedence(Kind k) {
    static const Kind order[] = {Kind::Binary, Kind::VarBinary, Kind::Char, Kind::VarChar, Kind::NChar, Kind::NVarChar,
                                 Kind::Guid, Kind::Image, Kind::Text, Kind::NText, Kind::Bit, Kind::TinyInt,
                                 Kind::SmallInt, Kind::Int, Kind::BigInt, Kind::SmallMoney, Kind::Money, Kind::Decimal,
                                 Kind::Real, Kind::Float, Kind::Date, Kind::SmallDateTime, Kind::DateTime};
    for (int i = 0; i < int(std::size(order)); ++i)
        if (order[i] == k) return i + 1;
    return 0;
}

// An exact number as decimal(p,s), as SQL Server widens it for decimal arithmetic.
TypeSpec asDecimal(const TypeSpec& t) {
    TypeSpec d{Kind::Decimal};
    switch (t.kind) {
    case Kind::Bit: d.precision = 1; break;
    case Kind::TinyInt: d.precision = 3; break;
    case Kind::SmallInt: d.precision = 5; break;
    case Kind::Int: d.precision = 10; break;
    case Kind::BigInt: d.precision = 19; break;
    case Kind::SmallMoney: d.precision = 10; d.scale = 4; break;
    case Kind::Money: d.precision = 19; d.scale = 4; break;
    default: return t;
    }
    return d;
}

TypeSpec decimalOf(int p, int s) {
    if (p > 38) {   // the integral digits are kept; the scale gives way, down to 6
        s = std::max(38 - (p - s), std::min(s, 6));
        p = 38;
    }
    TypeSpec d{Kind::Decimal};
    d.precision = std::max(p, 1);
    d.scale = std::clamp(s, 0, d.precision);
    return d;
}

// The type two results of a CASE, COALESCE or UNION meet in: the higher precedence (decimals widened to hold both).
TypeSpec common(const TypeSpec& a, const TypeSpec& b) {
    if (a.kind == Kind::Unknown) return b;
    if (b.kind == Kind::Unknown) return a;
    const TypeSpec& hi = precedence(a.kind) >= precedence(b.kind) ? a : b;
    if (hi.kind == Kind::Decimal && a.isExactNumber() && b.isExactNumber()) {
        const TypeSpec x = asDecimal(a), y = asDecimal(b);
        const int s = std::max(x.scale, y.scale);
        return decimalOf(std::max(x.precision - x.scale, y.precision - y.scale) + s, s);
    }
    if (hi.isText() && a.isText() && b.isText())
        return TypeSpec{hi.kind, a.length < 0 || b.length < 0 ? -1 : std::max(a.length, b.length)};
    return hi;
}

TypeSpec arithmeticType(const QString& op, const TypeSpec& a, const TypeSpec& b) {
    if (a.kind == Kind::Unknown || b.kind == Kind::Unknown) return {};
    if (a.isText() && b.isText()) return op == QLatin1String("+") ? TypeSpec{Kind::VarChar, -1} : TypeSpec{};
    if (a.isDate() || b.isDate()) return op == QLatin1String("+") || op == QLatin1String("-") ? TypeSpec{Kind::DateTime} : TypeSpec{};
    // A text meeting a number is converted to the number's type.
    const TypeSpec x = a.isText() ? b : a, y = b.isText() ? a : b;
    if (!x.isNumber() || !y.isNumber()) return {};
    if (x.kind == Kind::Float || x.kind == Kind::Real || y.kind == Kind::Float || y.kind == Kind::Real) return TypeSpec{Kind::Float};
    if (x.kind == Kind::Decimal || y.kind == Kind::Decimal) {
        const TypeSpec d1 = asDecimal(x), d2 = asDecimal(y);
        const int p1 = d1.precision, s1 = d1.scale, p2 = d2.precision, s2 = d2.scale;
        if (op == QLatin1String("*")) return decimalOf(p1 + p2 + 1, s1 + s2);
        if (op == QLatin1String("/")) {
            const int s = std::max(6, s1 + p2 + 1);
            return decimalOf(p1 - s1 + s2 + s, s);
        }
        if (op == QLatin1String("%")) return decimalOf(std::min(p1 - s1, p2 - s2) + std::max(s1, s2), std::max(s1, s2));
        const int s = std::max(s1, s2);
        return decimalOf(std::max(p1 - s1, p2 - s2) + s + 1, s);
    }
    if (x.kind == Kind::SmallMoney && y.kind == Kind::SmallMoney) return TypeSpec{Kind::SmallMoney};
    if (x.kind == Kind::Money || y.kind == Kind::Money || x.kind == Kind::SmallMoney || y.kind == Kind::SmallMoney)
        return TypeSpec{Kind::Money};
    const Kind k = precedence(x.kind) >= precedence(y.kind) ? x.kind : y.kind;
    return TypeSpec{k == Kind::Bit || k == Kind::TinyInt || k == Kind::SmallInt ? Kind::Int : k};
}

}  // namespace

TypeSpec numberType(QStringView s) {
    if (s.contains(u'e') || s.contains(u'E')) return TypeSpec{Kind::Float};
    const qsizetype dot = s.indexOf(u'.');
    const QStringView whole = dot < 0 ? s : s.left(dot);
    qsizetype zeros = 0;   // leading zeros are no digits of the precision
    while (zeros < whole.size() && whole[zeros] == u'0') ++zeros;
    const int digits = int(whole.size() - zeros);
    if (dot < 0) {
        bool ok = false;
        const qlonglong v = s.toLongLong(&ok);
        if (ok && v <= std::numeric_limits<int32_t>::max()) return TypeSpec{Kind::Int};
        if (ok) return TypeSpec{Kind::BigInt};
        return decimalOf(digits, 0);
    }
    const int scale = int(s.size() - dot - 1);
    return decimalOf(digits + scale, scale);
}

namespace {

// Result types of the functions as the functions pass named them.
TypeSpec functionType(const QString& fn, const QList<Seq>& args, const QList<TypeSpec>& types) {
    const QString f = fn.toLower();
    const TypeSpec a = types.value(0);
    static const QSet<QString> ints = wordSet(
        "TSQL_LEN TSQL_DATALENGTH TSQL_CHARINDEX TSQL_DATEDIFF TSQL_DATEPART TSQL_YEAR TSQL_MONTH TSQL_DAY TSQL_ASCII "
        "TSQL_UNICODE TSQL_ISNUMERIC TSQL_ISDATE TSQL_OBJECT_ID TSQL_COL_LENGTH TSQL_OBJECTPROPERTY COUNT");
    static const QSet<QString> dates = wordSet(
        "TSQL_GETDATE TSQL_GETUTCDATE TSQL_DATEADD TSQL_DATE_ONLY TSQL_EOMONTH TSQL_DATEFROMPARTS");
    static const QSet<QString> texts = wordSet(
        "TSQL_LEFT TSQL_RIGHT TSQL_SUBSTRING TSQL_UPPER TSQL_LOWER TSQL_LTRIM TSQL_RTRIM TSQL_TRIM TSQL_REPLACE "
        "TSQL_REPLICATE TSQL_SPACE TSQL_STR TSQL_REVERSE TSQL_STUFF TSQL_CHAR TSQL_NCHAR TSQL_CONCAT TSQL_DATENAME "
        "TSQL_SYSTEM_USER TSQL_DB_NAME TSQL_HOST_NAME TSQL_NEWID");
    const QString u = f.toUpper();
    if (ints.contains(u)) return TypeSpec{Kind::Int};
    if (dates.contains(u)) return TypeSpec{Kind::DateTime};
    if (texts.contains(u)) return TypeSpec{Kind::VarChar, -1};
    if (f == QLatin1String("tsql_convert")) {
        const Seq& t = args.value(0);
        return t.size() == 1 && t[0].is(Tok::String) ? parseType(t[0].t.text, true) : TypeSpec{};
    }
    if (f == QLatin1String("ifnull")) return a.kind != Kind::Unknown ? a : types.value(1);
    if (f == QLatin1String("coalesce")) {
        TypeSpec t;
        for (const TypeSpec& x : types) t = common(t, x);
        return t;
    }
    if (f == QLatin1String("min") || f == QLatin1String("max") || f == QLatin1String("abs") || f == QLatin1String("tsql_sign"))
        return a;
    const bool sum = f == QLatin1String("tsql_sum"), avg = f == QLatin1String("tsql_avg"), round = f == QLatin1String("tsql_round");
    if (!sum && !avg && !round) return {};
    switch (a.kind) {
    case Kind::Bit:
    case Kind::TinyInt:
    case Kind::SmallInt:
    case Kind::Int: return TypeSpec{Kind::Int};
    case Kind::BigInt: return a;
    case Kind::Money:
    case Kind::SmallMoney: return TypeSpec{Kind::Money};
    case Kind::Decimal: return round ? a : decimalOf(38, avg ? std::max(a.scale, 6) : a.scale);
    case Kind::Float:
    case Kind::Real: return TypeSpec{Kind::Float};
    default: return {};
    }
}

// expr made exact at its type's scale: money and decimal results rounded as SQL Server keeps them.
Seq exactAs(const TypeSpec& t, const Seq& expr) {
    if (t.kind != Kind::Money && t.kind != Kind::SmallMoney && t.kind != Kind::Decimal) return expr;
    return {groupNode(callSeq(QStringLiteral("tsql_convert"), {{stringNode(t.tsqlName())}, expr}))};
}

constexpr int MaxCaseNesting = 10;

class ExprParser {
public:
    ExprParser(Context& cx, const Seq& s, int& i) : cx_(cx), s_(s), i_(i) {}

    bool canStart(int i) const {
        if (i >= s_.size()) return false;
        const Node& n = s_[i];
        if (n.group) return true;
        switch (n.t.kind) {
        case Tok::Number:
        case Tok::Binary:
        case Tok::String:
        case Tok::QIdent:
        case Tok::Param: return true;
        case Tok::Ident: return n.raw || !boundaryWord(n) || n.isWord("CASE") || n.isWord("NULL");
        case Tok::Op:
            return (n.t.text == QLatin1String("-") || n.t.text == QLatin1String("+") || n.t.text == QLatin1String("~")) &&
                   canStart(i + 1);
        default: return false;
        }
    }

    ExprP parse(int minPrec) {
        ExprP lhs = primary();
        for (;;) {
            if (i_ >= s_.size()) break;
            const int p = binaryPrecedence(s_[i_]);
            if (p < 0 || p < minPrec || !canStart(i_ + 1)) break;
            Expr* e = cx_.pool.make();
            e->type = Expr::Binary;
            e->op = s_[i_++];
            e->l = lhs;
            e->r = parse(p + 1);
            lhs = e;
        }
        return lhs;
    }

private:
    ExprP primary() {
        const Deeper guard(cx_);
        Expr* e = cx_.pool.make();
        const Node& n = s_[i_];
        if (n.is(Tok::Op)) {
            e->type = Expr::Unary;
            e->op = n;
            ++i_;
            e->l = primary();
            return e;
        }
        e->leaf.reserve(4);   // a name, qualifier.name, a call, with COLLATE: one list, not grown
        if (n.isWord("CASE")) {
            // SQL Server nests CASE expressions 10 deep at most.
            if (cx_.cases >= MaxCaseNesting)
                throwSql(125, QStringLiteral("42000"),
                         QStringLiteral("Las expresiones CASE solo se pueden anidar hasta el nivel %1.").arg(MaxCaseNesting));
            ++cx_.cases;
            struct Close {
                int& cases;
                ~Close() { --cases; }
            } close{cx_.cases};
            // Rewritten here up to its own END: nested CASEs take one pass over the text, not one each.
            e->leaf.append(n);
            ++i_;
            Typing typing;
            e->leaf += transformRange(cx_, s_, i_, true, &typing);
            if (i_ >= s_.size()) syntaxNear(QStringLiteral("CASE"));
            e->leaf.append(s_[i_++]);
            e->done = true;
            for (const TypeSpec& b : std::as_const(typing.branches)) e->caseType = common(e->caseType, b);
        } else {
            e->leaf.append(n);
            ++i_;
            if (n.isName()) {
                while (i_ + 1 < s_.size() && s_[i_].is(Tok::Dot) && (s_[i_ + 1].isName() || s_[i_ + 1].isOp("*"))) {
                    e->leaf.append(s_[i_]);
                    e->leaf.append(s_[i_ + 1]);
                    i_ += 2;
                }
                if (i_ < s_.size() && s_[i_].group) e->leaf.append(s_[i_++]);
            }
        }
        if (i_ + 1 < s_.size() && s_[i_].isRawWord("COLLATE") && s_[i_ + 1].is(Tok::Ident)) {
            e->leaf.append(s_[i_]);
            e->leaf.append(s_[i_ + 1]);
            i_ += 2;
        }
        return e;
    }

    Context& cx_;
    const Seq& s_;
    int& i_;
};

bool isEmptyText(const ExprP& e) {
    if (e->type != Expr::Leaf || e->leaf.size() != 1 || !e->leaf.at(0).is(Tok::String)) return false;
    for (QChar c : e->leaf.at(0).t.text)
        if (c != u' ') return false;
    return true;
}

bool isNumberLiteral(const ExprP& e) {
    if (e->type == Expr::Unary) return (e->op.isOp("-") || e->op.isOp("+")) && isNumberLiteral(e->l);
    return e->type == Expr::Leaf && e->leaf.size() == 1 && e->leaf.at(0).is(Tok::Number);
}

Seq emitExpr(Context& cx, const ExprP& e, TypeSpec& t);

bool isStringLiteral(const ExprP& e) {
    return e->type == Expr::Leaf && e->leaf.size() == 1 && e->leaf.at(0).is(Tok::String);
}

bool hasCollate(const Seq& s) {
    for (const Node& n : s)
        if (n.isRawWord("COLLATE")) return true;
    return false;
}

// Whether ISNULL(a, b) converts b to a's type: b of any other type, or a text or binary b that may be longer than
// a varying a (a fixed-length a pads it).
bool convertsSecond(const TypeSpec& a, const TypeSpec& b) {
    if (a.kind == Kind::Unknown) return false;
    const bool varying = a.kind == Kind::VarChar || a.kind == Kind::NVarChar || a.kind == Kind::Text ||
                         a.kind == Kind::NText || a.kind == Kind::VarBinary || a.kind == Kind::Image;
    if (varying && (a.isText() ? b.isText() : b.isBinary())) return a.length > 0 && !(b.length > 0 && b.length <= a.length);
    return b.kind != a.kind || b.length != a.length || b.precision != a.precision || b.scale != a.scale;
}

// A leaf: literal, name, call, parenthesized expression or subquery, CASE (already rewritten), with its type.
Seq emitLeaf(Context& cx, const Expr& e, TypeSpec& t) {
    const Seq& leaf = e.leaf;
    if (e.done) {
        t = e.caseType;
        // A text result compares under the text collation (DISTINCT, GROUP BY, UNION, IN, MIN and MAX).
        if ((t.isText() || t.kind == Kind::Unknown) && !hasCollate(leaf)) return {collated(leaf, ExprCollation)};
        return leaf;
    }
    t = {};
    const Node& first = nodeAt(leaf, 0);
    if (leaf.size() == 1 && first.is(Tok::Number)) t = numberType(first.t.text);
    else if (leaf.size() == 1 && first.is(Tok::String)) t = TypeSpec{first.t.national ? Kind::NVarChar : Kind::VarChar, std::max(int(first.t.text.size()), 1)};
    // A leaf without a group is written as it stands: shared, not copied.
    const bool plain = std::none_of(leaf.begin(), leaf.end(), [](const Node& n) { return n.group; });
    Seq out;
    if (plain) out = leaf;
    else out.reserve(leaf.size());
    for (int k = 0; !plain && k < leaf.size(); ++k) {
        Node n = leaf[k];
        if (!n.group) {
            out.append(std::move(n));
            continue;
        }
        if (k > 0 && leaf[k - 1].isName()) {
            // A call: each argument read on its own, for its type.
            QList<Seq> args = splitCommas(n.kids);
            QList<TypeSpec> types;
            for (Seq& a : args) {
                Typing typing;
                int j = 0;
                a = transformRange(cx, a, j, false, &typing);
                types << (typing.expressions == 1 ? typing.last : TypeSpec{});
            }
            const QString fn = leaf[k - 1].t.text;
            // CONCAT writes money and decimal as CONVERT to text does (style 0: their own decimals).
            if (fn.compare(QLatin1String("tsql_concat"), Qt::CaseInsensitive) == 0)
                for (int m = 0; m < args.size(); ++m)
                    if (types[m].kind == Kind::Money || types[m].kind == Kind::SmallMoney || types[m].kind == Kind::Decimal)
                        args[m] = {groupNode(callSeq(QStringLiteral("tsql_convert"),
                                                     {{stringNode(QStringLiteral("varchar(8000)"))}, args[m],
                                                      {rawNode(QStringLiteral("NULL"))}, {stringNode(types[m].tsqlName())}}))};
            const QString f = fn.toLower();
            // ISNULL answers in its first argument's type and length: the second is converted to it ('' is 0 for
            // a number, a longer text is cut); it is read only where the first is Null.
            if (f == QLatin1String("ifnull") && args.size() == 2 && convertsSecond(types[0], types[1]))
                args[1] = {groupNode(callSeq(QStringLiteral("tsql_convert"), {{stringNode(types[0].tsqlName())}, args[1]}))};
            n.kids = joinArgs(args);
            t = functionType(fn, splitCommas(leaf[k].kids), types);
            out.append(std::move(n));
            if (f == QLatin1String("tsql_avg") || f == QLatin1String("tsql_sum")) out = exactAs(t, out);
            // Money and decimal turn into text with their own decimals.
            else if (f == QLatin1String("tsql_convert") && t.isText() && types.size() >= 2 &&
                     (types[1].kind == Kind::Money || types[1].kind == Kind::SmallMoney || types[1].kind == Kind::Decimal)) {
                QList<Seq> a4 = args;
                if (a4.size() == 2) a4 << Seq{rawNode(QStringLiteral("NULL"))};
                a4 << Seq{stringNode(types[1].tsqlName())};
                out.last().kids = joinArgs(a4);
            }
            continue;
        }
        // A subquery has the type of its one column, met over its arms as a derived table's column is.
        Typing typing;
        QList<TypeSpec> columns;
        const bool subquery = nodeAt(n.kids, 0).isWord("SELECT");
        if (subquery) typing.items = &columns;
        int j = 0;
        n.kids = transformRange(cx, n.kids, j, false, &typing);
        if (leaf.size() == 1 || (k == 0 && hasCollate(leaf))) {
            if (subquery) t = columns.size() == 1 && !typing.starred ? columns[0] : TypeSpec{};
            else t = typing.expressions == 1 ? typing.last : TypeSpec{};
        }
        out.append(std::move(n));
    }
    if (t.kind == Kind::Unknown && first.isName() && !nodeAt(leaf, 1).group) {
        // A column: name or qualifier.name.
        if (leaf.size() == 1) t = columnType(cx, QString(), first.t.text);
        else if (leaf.size() == 3 && leaf[1].is(Tok::Dot) && leaf[2].isName()) t = columnType(cx, first.t.text, leaf[2].t.text);
    }
    return out;
}

// A number compared with an expression gets numeric affinity, so a text meeting it is read as a number
// ('0002' = 2, LTRIM(x) = 5), as SQL Server converts a text meeting a number.
Seq numericLiteral(const Seq& lit) {
    Seq inner = lit;
    inner.append(rawNode(QStringLiteral("AS")));
    inner.append(rawNode(QStringLiteral("NUMERIC")));
    return {rawNode(QStringLiteral("CAST")), groupNode(inner)};
}

Seq operand(Context& cx, const ExprP& e, TypeSpec& t) {
    Seq s = emitExpr(cx, e, t);
    if (e->type == Expr::Binary) return {groupNode(s)};
    return s;
}

// A text meeting a number is read as that number's type; one that is no number fails (245).
Seq asNumber(const Seq& text, const TypeSpec& number) {
    const QString target = number.isInteger() ? QStringLiteral("int") : QString::fromLatin1(number.kind == Kind::Decimal ? "numeric" : "float");
    return {groupNode(callSeq(QStringLiteral("tsql_number"), {text, {stringNode(target)}}))};
}

Seq emitExpr(Context& cx, const ExprP& e, TypeSpec& t) {
    const Deeper guard(cx);
    t = {};
    switch (e->type) {
    case Expr::Leaf: return emitLeaf(cx, *e, t);
    case Expr::Unary: {
        Seq out = {e->op};
        out += operand(cx, e->l, t);
        return out;
    }
    case Expr::Binary: break;
    }
    const QString op = e->op.t.text;
    TypeSpec lt, rt;
    if (binaryPrecedence(e->op) == 1) {
        const bool eq = op == QLatin1String("="), ne = op == QLatin1String("<>");
        if ((eq || ne) && (isEmptyText(e->r) || isEmptyText(e->l))) {
            const ExprP other = isEmptyText(e->r) ? e->l : e->r;
            return callSeq(eq ? QStringLiteral("tsql_eq_empty") : QStringLiteral("tsql_ne_empty"), {emitExpr(cx, other, lt)});
        }
        Seq l = operand(cx, e->l, lt), r = operand(cx, e->r, rt);
        // A text compared with a date is read as a date, as SQL Server converts it: one that is none fails (241, 242).
        if (lt.isDate() && isStringLiteral(e->r)) r = callSeq(QStringLiteral("tsql_date_text"), {r, {stringNode(lt.tsqlName())}});
        if (rt.isDate() && isStringLiteral(e->l)) l = callSeq(QStringLiteral("tsql_date_text"), {l, {stringNode(rt.tsqlName())}});
        if (lt.isText() && rt.isNumber()) {
            l = asNumber(l, rt);
        } else if (rt.isText() && lt.isNumber()) {
            r = asNumber(r, lt);
        } else {
            const bool ln = isNumberLiteral(e->l), rn = isNumberLiteral(e->r);
            if (ln && !rn) l = numericLiteral(l);
            if (rn && !ln) r = numericLiteral(r);
        }
        Seq out = std::move(l);
        out.append(e->op);
        out += r;
        return out;
    }
    if (op == QLatin1String("^")) unsupported(QStringLiteral("el operador ^"));
    Seq out;
    if (op == QLatin1String("+") && isStringLiteral(e->l) && isStringLiteral(e->r)) {
        out = {e->l->leaf.at(0), opNode(QStringLiteral("||")), e->r->leaf.at(0)};
        lt = rt = TypeSpec{Kind::VarChar, -1};
        t = arithmeticType(op, lt, rt);
    } else {
        const bool called = op == QLatin1String("+") || op == QLatin1String("-") || op == QLatin1String("/") || op == QLatin1String("%");
        Seq l = called ? emitExpr(cx, e->l, lt) : operand(cx, e->l, lt);
        Seq r = called ? emitExpr(cx, e->r, rt) : operand(cx, e->r, rt);
        t = arithmeticType(op, lt, rt);
        const bool money = t.kind == Kind::Money || t.kind == Kind::SmallMoney;
        // A text meeting money is read as money, as SQL Server converts it (235 when it is no amount).
        if (money && lt.isText()) l = {groupNode(callSeq(QStringLiteral("tsql_convert"), {{stringNode(t.tsqlName())}, l}))};
        if (money && rt.isText()) r = {groupNode(callSeq(QStringLiteral("tsql_convert"), {{stringNode(t.tsqlName())}, r}))};
        if (called) {
            // Money divided by money or a whole number: the quotient of the exact amounts, rounded to 4 decimals.
            const char* fn = op == QLatin1String("+") ? "tsql_add" : op == QLatin1String("-") ? "tsql_sub"
                             : op == QLatin1String("%") ? "tsql_mod" : money ? "tsql_div_money" : "tsql_div";
            out = callSeq(QString::fromLatin1(fn), {l, r});
        } else {
            out = std::move(l);
            out.append(e->op);
            out += r;
        }
    }
    if (t.kind == Kind::Money || t.kind == Kind::SmallMoney || t.kind == Kind::Decimal) return exactAs(t, out);
    if (op == QLatin1String("+") && (t.isText() || t.kind == Kind::Unknown)) return {collated(out, ExprCollation)};
    return out;
}

}  // namespace

Seq transformExprs(Context& cx, const Seq& in) {
    int i = 0;
    return transformRange(cx, in, i, false);
}

namespace {

bool isStar(const ExprP& e) { return e->type == Expr::Leaf && !e->leaf.isEmpty() && e->leaf.constLast().isOp("*"); }

bool followedBy(const Seq& in, int i, const char* word) {
    return nodeAt(in, i).isWord(word) || (nodeAt(in, i).isWord("NOT") && nodeAt(in, i + 1).isWord(word));
}

}  // namespace

// Rewrites the expressions of in from i; with toEnd, stops at an END that closes the CASE being read.
Seq transformRange(Context& cx, const Seq& in, int& i, bool toEnd, Typing* typing) {
    const Deeper guard(cx);
    ScopeGuard entered(cx);
    const Scope* const outer = entered.outer();
    Scope scope;   // of the SELECT, UPDATE or DELETE read at this level
    if (i == 0 && !toEnd && (nodeAt(in, 0).isWord("UPDATE") || nodeAt(in, 0).isWord("DELETE"))) {
        const int at = nodeAt(in, 1).isWord("FROM") ? 2 : 1;
        if (at < in.size() && in[at].isName()) {   // UPDATE alone in parentheses names no table
            scope.sources = {Source{QString(), in[at].t.text}};
            scope.outer = outer;
            entered.enter(&scope);
        }
    }
    if (i == 0 && !toEnd && nodeAt(in, 0).isWord("WITH")) {
        // WITH name [(columns)] AS (query), ...: the queries the statement reads by name.
        for (int k = 1; nodeAt(in, k).isName();) {
            Cte cte;
            cte.name = in[k].t.text;
            if (nodeAt(in, k + 1).group) {
                for (const Seq& c : splitCommas(in[k + 1].kids)) cte.columns << nodeAt(c, 0).t.text;
                ++k;
            }
            if (!nodeAt(in, k + 1).isWord("AS") || !nodeAt(in, k + 2).group) break;
            cte.query = &in[k + 2].kids;
            cx.ctes << cte;
            if (!nodeAt(in, k + 3).is(Tok::Comma)) break;
            k += 4;
        }
    }
    Seq out;
    if (!toEnd) out.reserve(in.size() - i);
    int between = 0;   // 1: after BETWEEN, 2: after its AND
    int list = 0;      // a select list: 1 where an item begins, 2 inside an item
    int selects = 0;
    int itemAt = 0;    // the item of the select list being read
    while (i < in.size()) {
        if (toEnd && in[i].isWord("END")) break;
        ExprParser p(cx, in, i);
        if (p.canStart(i)) {
            const ExprScope nodes(cx.pool);
            const bool item = list == 1;
            const bool branch = i > 0 && (in[i - 1].isWord("THEN") || in[i - 1].isWord("ELSE"));
            ExprP e = p.parse(0);
            TypeSpec t;
            Seq s = emitExpr(cx, e, t);
            if (between && isNumberLiteral(e)) s = numericLiteral(s);
            // A fixed-length text's blanks at the end do not count against a LIKE pattern.
            if ((t.kind == Kind::Char || t.kind == Kind::NChar) && followedBy(in, i, "LIKE"))
                s = callSeq(QStringLiteral("rtrim"), {s, {stringNode(QStringLiteral(" "))}});
            // A text literal as a result column or before IN compares under the text collation.
            if (isStringLiteral(e) && (item || followedBy(in, i, "IN"))) s = {collated(s, ExprCollation)};
            // A text before IN (numbers) is read as a number, as it is against each of them.
            if (t.isText() && followedBy(in, i, "IN")) {
                const Node& list = nodeAt(in, nodeAt(in, i).isWord("NOT") ? i + 2 : i + 1);
                const Node& head = nodeAt(list.kids, 0).isOp("-") ? nodeAt(list.kids, 1) : nodeAt(list.kids, 0);
                if (list.group && head.is(Tok::Number))
                    s = asNumber(s, numberType(head.t.text));
            }
            if (typing) {
                // The arms after the first meet the first's types, item by item.
                if (item && typing->items) {
                    if (selects == 1) typing->items->append(t);
                    else if (itemAt < typing->items->size()) (*typing->items)[itemAt] = common(typing->items->at(itemAt), t);
                    if (isStar(e)) typing->starred = true;
                }
                if (branch) typing->branches << t;
                typing->last = t;
                ++typing->expressions;
            }
            if (item) {
                list = 2;
                ++itemAt;
            }
            out += s;
            if (between == 2) between = 0;
            continue;
        }
        Node n = in[i++];
        if (n.isWord("SELECT")) {
            ++selects;
            itemAt = 0;
            if (typing && selects > 1) typing->compound = true;
            scope.sources = sourcesOf(in, i - 1);
            scope.outer = outer;
            entered.enter(&scope);
            list = 1;
        } else if (list == 1 && n.isOp("*")) {
            if (typing) typing->starred = true;
            list = 2;
        } else if (list == 2 && n.is(Tok::Comma)) {
            list = 1;
        } else if (list != 0 && !(list == 1 && (n.isWord("DISTINCT") || n.isWord("ALL"))) && clauseWord(n)) {
            list = 0;
        }
        if (n.isWord("BETWEEN")) between = 1;
        else if (n.isWord("AND") && between == 1) between = 2;
        else if (!n.isWord("NOT")) between = between == 1 ? 1 : 0;
        if (n.group) n.kids = transformExprs(cx, n.kids);
        out.append(std::move(n));
    }
    return out;
}

QList<TypeSpec> viewColumnTypes(const QString& createView, const SchemaLookup& schema) {
    try {
        Context cx(&schema, nullptr);
        const QList<Token> toks = lex(createView);
        Seq seq = tree(cx, toks, 0, int(toks.size()));
        int at = 2;   // CREATE VIEW name [(columns)] AS
        if (nodeAt(seq, at + 1).group) ++at;
        if (!nodeAt(seq, at + 1).isWord("AS")) return {};
        const Seq body = seq.mid(at + 2);
        QList<TypeSpec> items;
        Typing typing;
        typing.items = &items;
        int i = 0;
        transformRange(cx, body, i, false, &typing);
        if (typing.starred) return {};
        return items;
    } catch (const vb::Error&) {
        return {};
    }
}

}  // namespace tsql::detail
