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

// ---- page reads: NOT IN over the skipped keys as OFFSET -----------------------------------------------------------

// The grid reads a page as
//   SELECT TOP n <list> FROM T WHERE k NOT IN (SELECT TOP m k FROM T [WHERE c] ORDER BY o) [AND c] ORDER BY o
// which SQLite answers by listing the m skipped keys and testing every row against the list: its cost grows with
// the page number. When k is unique and never Null in T and o orders the rows totally (it names such a column),
// the rows not among the first m are exactly those after them, so the same page is ORDER BY o LIMIT n OFFSET m.
// When o may tie rows (a date), T-SQL leaves open which of the tied rows each TOP takes, and the two halves may
// choose apart (a row on two pages, another on none): the page is read as ORDER BY o, k LIMIT n OFFSET m, one of
// the answers the statement allows, and every page a slice of one order. Repeated or Null keys keep the statement.
//
// Far from a view's first rows its page is read keys first: k IN (the page's keys) [AND c] ORDER BY o, the keys
// numbered by one sort (row_number). A LIMIT m + n keeps every row it has not passed yet with all its columns, and a
// view's columns may be look-ups (a subquery per row): near the end of a large view that is most of its rows. Near
// the first rows the LIMIT is cheaper than a full sort, and the page is read by OFFSET as a table's.

// Past this many rows (skipped and read) a view's page keys are numbered rather than kept in a LIMIT.
constexpr qint64 kKeptSortRows = 50000;

bool sameNode(Context& cx, const Node& a, const Node& b);

bool sameRange(Context& cx, const Seq& a, int af, int at, const Seq& b, int bf, int bt) {
    if (at - af != bt - bf) return false;
    for (int i = 0; i < at - af; ++i)
        if (!sameNode(cx, a[af + i], b[bf + i])) return false;
    return true;
}

bool sameNode(Context& cx, const Node& a, const Node& b) {
    if (a.group != b.group || a.raw != b.raw) return false;
    if (a.group) return sameRange(cx, a.kids, 0, int(a.kids.size()), b.kids, 0, int(b.kids.size()));
    if (a.t.param > 0 || b.t.param > 0) {
        // Values of a shape, unknown here: alike so far, to be compared by the statement planned with its values.
        cx.pageReadValues = true;
        return a.t.param > 0 && b.t.param > 0 && a.t.kind == b.t.kind && a.t.national == b.t.national;
    }
    if (a.t.kind != b.t.kind || a.t.national != b.t.national) return false;
    if (a.t.kind == Tok::Ident || a.t.kind == Tok::QIdent)
        return a.t.text.compare(b.t.text, Qt::CaseInsensitive) == 0;
    return a.t.text == b.t.text;
}

// The conditions joined by AND at the top of s[from, to): one range when an OR or a CASE stands there (their AND is
// not a conjunction), the AND of a BETWEEN kept with it.
using Ranges = QVarLengthArray<QPair<int, int>, 8>;

Ranges conjuncts(const Seq& s, int from, int to) {
    Ranges out;
    int start = from, between = 0;
    for (int k = from; k < to; ++k) {
        const Node& n = s[k];
        if (!n.is(Tok::Ident) || !n.t.keyword) continue;
        if (n.isWord("OR") || n.isWord("CASE")) return {{from, to}};
        if (n.isWord("BETWEEN")) {
            ++between;
        } else if (n.isWord("AND")) {
            if (between > 0) {
                --between;
                continue;
            }
            out.append({start, k});
            start = k + 1;
        }
    }
    out.append({start, to});
    return out;
}

// Whether the conditions a of sa and the conditions b of sb from b's first on are the same ones, in any order.
bool sameConjuncts(Context& cx, const Seq& sa, const Ranges& a, const Seq& sb, Ranges b, int first) {
    if (a.size() != b.size() - first) return false;
    for (const auto& x : a) {
        int found = -1;
        for (int j = first; j < b.size() && found < 0; ++j)
            if (sameRange(cx, sa, x.first, x.second, sb, b[j].first, b[j].second)) found = j;
        if (found < 0) return false;
        b.remove(found);
    }
    return true;
}

// The clauses of one SELECT TOP n at the top of s, or false for any other statement; n stands at kTopCount.
constexpr int kTopCount = 2;
struct TopSelect {
    int from = -1, where = -1, order = -1;
};

bool topSelect(const Seq& s, TopSelect& q) {
    if (s.size() < 6 || !s[0].isWord("SELECT") || !s[1].isWord("TOP") || !s[2].is(Tok::Number) || s[3].isWord("PERCENT"))
        return false;
    for (int k = 3; k < s.size(); ++k) {
        const Node& n = s[k];
        if (n.isRawWord("LIMIT")) return false;
        if (!n.is(Tok::Ident) || !n.t.keyword) continue;
        if (n.isWord("FROM")) {
            if (q.from < 0) q.from = k;
        } else if (n.isWord("WHERE")) {
            if (q.from > 0 && q.where < 0 && q.order < 0) q.where = k;
        } else if (n.isWord("ORDER")) {
            if (q.from > 0 && q.order < 0 && nodeAt(s, k + 1).isWord("BY")) q.order = k;
        } else if (n.isWord("PERCENT") || n.isWord("WITH") || n.isWord("GROUP") || n.isWord("HAVING") ||
                   n.isWord("UNION") || n.isWord("EXCEPT") || n.isWord("INTERSECT") || n.isWord("INTO") ||
                   n.isWord("FOR") || n.isWord("OPTION") || n.isWord("JOIN") || n.isWord("APPLY")) {
            return false;
        }
    }
    // One table by its name alone (no alias, no list), and an order.
    const int srcEnd = q.where > 0 ? q.where : q.order;
    return q.from > 0 && q.order > 0 && srcEnd == q.from + 2 && s[q.from + 1].isName();
}

// The columns (their positions) of an ORDER BY list of plain columns, each optionally ASC or DESC; none for
// anything else.
QVarLengthArray<int, 4> orderColumns(const Seq& s, int from, int to) {
    QVarLengthArray<int, 4> cols;
    for (int k = from; k < to;) {
        if (!s[k].isName() || s[k].isWord("ASC") || s[k].isWord("DESC")) return {};
        cols.append(k);
        ++k;
        if (k < to && (s[k].isWord("ASC") || s[k].isWord("DESC"))) ++k;
        if (k == to) break;
        if (!s[k].is(Tok::Comma) || k + 1 == to) return {};
        ++k;
    }
    return cols;
}

// A select list of columns and stars only, nothing that could change which rows there are or how they are named.
bool plainList(const Seq& s, int from, int to) {
    if (from >= to) return false;
    for (int k = from; k < to; ++k) {
        const Node& n = s[k];
        if (n.group || n.isWord("AS") || n.isWord("DISTINCT") || n.isWord("ALL")) return false;
        if (n.isName() || n.isOp("*") || n.is(Tok::Dot) || n.is(Tok::Comma)) {
            // Two names in a row are a column and its alias.
            if (n.isName() && k > from && s[k - 1].isName()) return false;
            continue;
        }
        return false;
    }
    return true;
}

Seq numberedKeys(const Seq& rows, const Seq& order, const Node& from, const Node& to, bool equal);

// Ties of the order that ends o broken by the key k, in the direction of o's last column (an index on the order
// that ends with k reads it straight).
void appendTieKey(Seq& o, Node k) {   // k by value: the append may move what a reference points to
    const bool descending = o.last().isWord("DESC");
    o.append(commaNode());
    o.append(std::move(k));
    if (descending) o.append(rawNode(QStringLiteral("DESC")));
}

// The order of s (ORDER BY o to its end), with the key after it when o may tie rows.
Seq totalOrder(const Seq& s, int orderAt, const Node& k, bool total) {
    Seq o = s.mid(orderAt);
    if (!total) appendTieKey(o, k);
    return o;
}

// The page read at the top of seq (its NOT IN condition at w + 1, proved to stand for an offset) read keys first,
// numbered.
void keysFirst(Seq& seq, int w, int orderAt, bool total) {
    const Seq& s = seq;
    const Node key = s[w + 1];
    const Seq& in = s[w + 4].kids;
    const Node& n = s[kTopCount];
    const Node& m = in[kTopCount];
    TopSelect inner;
    topSelect(in, inner);
    // The rows of the view by the page's order: SELECT k FROM V [WHERE c], without TOP.
    const Seq rows = in.mid(0, kTopCount - 1) + in.mid(kTopCount + 1, inner.order - kTopCount - 1);
    const Seq order = totalOrder(in, inner.order, key, total);
    const qint64 skipped = m.t.text.toLongLong(), read = n.t.text.toLongLong();
    const Seq keys = numberedKeys(rows, order, m, rawNode(QString::number(skipped + read)), false);
    // SELECT <list> FROM V WHERE k IN (keys) [AND c] ORDER BY o [, k]
    const Seq outerOrder = totalOrder(s, orderAt, key, total);
    seq.resize(orderAt);
    seq += outerOrder;
    seq[w + 4].kids = keys;
    seq.remove(w + 2);   // NOT
    seq.remove(kTopCount - 1, 2);   // TOP n
}

// The page read at the top of s rewritten in place; false when s is not one or the rewrite cannot be proved.
// The cheap tests of its form come first: most statements fail at the first.
bool pageAsOffset(Context& cx, Seq& seq) {
    const Seq& s = seq;   // reads without the detach check of the non-const operator[]
    cx.pageReadValues = false;
    TopSelect outer;
    if (!topSelect(s, outer) || outer.where < 0 || outer.where + 5 > outer.order) return false;
    // The first condition: k NOT IN (the skipped keys).
    const int w = outer.where;
    const Node& key = s[w + 1];
    if (!key.isName() || !s[w + 2].isWord("NOT") || !s[w + 3].isWord("IN") || !s[w + 4].group ||
        !(w + 5 == outer.order || s[w + 5].isWord("AND")))
        return false;
    const Seq& in = s[w + 4].kids;
    TopSelect inner;
    if (!topSelect(in, inner) || inner.from != 4 || !sameNode(cx, in[3], key)) return false;
    // The same table, order and conditions inside and out.
    if (!sameNode(cx, in[inner.from + 1], s[outer.from + 1])) return false;
    if (!sameRange(cx, in, inner.order, int(in.size()), s, outer.order, int(s.size()))) return false;
    const QVarLengthArray<int, 4> order = orderColumns(s, outer.order + 2, int(s.size()));
    if (order.isEmpty()) return false;
    const Ranges outerConds = conjuncts(s, w + 1, outer.order);
    if (outerConds.first().second != w + 5) return false;
    const Ranges innerConds = inner.where > 0 ? conjuncts(in, inner.where + 1, inner.order) : Ranges{};
    if (!sameConjuncts(cx, in, innerConds, s, outerConds, 1)) return false;
    if (!plainList(s, kTopCount + 1, outer.from) || !cx.keys) return false;
    // Proved from the schema last (the only step that asks the database).
    const QString& table = s[outer.from + 1].t.text;
    bool view = false;
    if (!(*cx.keys)(table, key.t.text, &view)) return false;
    const bool total =
        std::any_of(order.cbegin(), order.cend(), [&](int c) { return (*cx.keys)(table, s[c].t.text, nullptr); });
    if (cx.pageReadValues) {
        cx.pageNeedsValues = true;
        return false;
    }

    const Node n = s[kTopCount];
    const Node m = in[kTopCount];
    if (view) {
        // Which form reads it depends on the counts: a shape's statements are planned with their own.
        if (n.t.param > 0 || m.t.param > 0) {
            cx.pageNeedsValues = true;
            return false;
        }
        if (m.t.text.toLongLong() + n.t.text.toLongLong() > kKeptSortRows) {
            keysFirst(seq, w, outer.order, total);
            cx.pageRewritten = true;
            return true;
        }
    }
    if (!total) appendTieKey(seq, key);
    // Without the NOT IN condition (and its AND, or the WHERE when it was the only one) and TOP, then the limits.
    if (outerConds.size() == 1) seq.remove(w, 5);
    else seq.remove(w + 1, 5);
    seq.remove(kTopCount - 1, 2);   // TOP n
    seq.append(rawNode(QStringLiteral("LIMIT")));
    seq.append(n);
    seq.append(rawNode(QStringLiteral("OFFSET")));
    seq.append(m);
    cx.pageRewritten = true;
    return true;
}

// The rows from m + n on numbered rather than kept.
Seq numberedKeys(const Seq& rows, const Seq& order, const Node& from, const Node& to, bool equal) {
    const Node row = rawNode(QStringLiteral("__fila"));
    Seq numbered = rows.mid(0, 2);   // SELECT k
    numbered += Seq{commaNode(), rawNode(QStringLiteral("row_number")), groupNode({}), rawNode(QStringLiteral("OVER")),
                    groupNode(order), rawNode(QStringLiteral("AS")), row};
    numbered += rows.mid(2);         // FROM V [WHERE c]
    Seq keys = rows.mid(0, 2);
    keys += Seq{rawNode(QStringLiteral("FROM")), groupNode(numbered), rawNode(QStringLiteral("WHERE")), row};
    if (equal) {
        keys += Seq{opNode(QStringLiteral("=")), to};
    } else {
        keys += Seq{opNode(QStringLiteral(">")), from, rawNode(QStringLiteral("AND")), row, opNode(QStringLiteral("<=")),
                    to};
    }
    return keys;
}

// The grid's page in key order skips the first m keys as
//   k > (SELECT MAX(k) FROM (SELECT TOP m k FROM V [WHERE c] ORDER BY k) AS Salto)   (MIN and DESC the other way)
// the m-th key in that order, or past every key when there are fewer. Over a view far from its first rows that
// key is taken numbered (the same Null when there are fewer rows, so no row is past it), as for keysFirst.
bool skipAsNumbered(Context& cx, Seq& seq) {
    const Seq& s = seq;
    const bool max = nodeAt(s, 1).isWord("MAX");
    if (s.size() < 6 || !(max || s[1].isWord("MIN")) || !s[2].group || s[2].kids.size() != 1 || !s[3].isWord("FROM") ||
        !s[4].group)
        return false;
    const int end = s.size() > 5 && s[5].isWord("AS") ? 7 : 6;
    if (int(s.size()) != end || !s[end - 1].isName()) return false;
    const Seq& in = s[4].kids;
    TopSelect inner;
    if (!topSelect(in, inner) || inner.from != 4 || !in[3].isName() || !sameNode(cx, in[3], s[2].kids[0])) return false;
    // ORDER BY k, ascending for MAX, descending for MIN.
    const int o = inner.order;
    const bool descending = int(in.size()) == o + 4 && in[o + 3].isWord("DESC");
    if (!(int(in.size()) == o + 3 || (int(in.size()) == o + 4 && (descending || in[o + 3].isWord("ASC")))) ||
        !sameNode(cx, in[o + 2], in[3]) || descending == max)
        return false;
    if (!cx.keys) return false;
    bool view = false;
    if (!(*cx.keys)(in[inner.from + 1].t.text, in[3].t.text, &view) || !view) return false;
    if (cx.pageReadValues || in[kTopCount].t.param > 0) {
        cx.pageNeedsValues = true;
        return false;
    }
    if (in[kTopCount].t.text.toLongLong() <= kKeptSortRows) return false;
    const Seq rows = in.mid(0, kTopCount - 1) + in.mid(kTopCount + 1, o - kTopCount - 1);
    const Seq keys = numberedKeys(rows, in.mid(o), in[kTopCount], in[kTopCount], true);
    const Node alias = s[end - 1];
    seq = keys;
    seq.insert(4, rawNode(QStringLiteral("AS")));   // after FROM (numbered)
    seq.insert(5, alias);
    cx.pageRewritten = true;
    return true;
}

}  // namespace

void pagesAsOffset(Context& cx, Seq& seq) {
    const Seq& cs = seq;
    for (int i = 0; i < cs.size(); ++i)
        if (cs[i].group && !cs[i].kids.isEmpty()) pagesAsOffset(cx, seq[i].kids);
    if (!cs.isEmpty() && cs[0].isWord("SELECT")) {
        cx.pageReadValues = false;
        if (!skipAsNumbered(cx, seq)) pageAsOffset(cx, seq);
    }
}

}  // namespace tsql::detail
