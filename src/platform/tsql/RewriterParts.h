#pragma once
// The pieces of the rewriter shared by its files: the token tree, the context one rewrite carries from its start to
// its end, and what each section (statements, typing, paging, DDL, shapes and caches) offers the others.
#include "platform/tsql/Lexer.h"
#include "platform/tsql/Rewriter.h"
#include "platform/tsql/Types.h"

#include <QList>
#include <QMutex>
#include <QHash>
#include <QSet>
#include <QVarLengthArray>
#include <memory>
#include <type_traits>
#include <vector>

namespace tsql::detail {

// ---- token tree --------------------------------------------------------------------------------------------------

struct Node {
    Token t;
    QList<Node> kids;
    bool group = false;
    bool assign = false;   // '=' of an UPDATE SET item
    bool raw = false;      // text written as it stands

    Q_ALWAYS_INLINE bool isWord(const char* w) const { return !group && !raw && t.isWord(w); }
    bool isRawWord(const char* w) const { return !group && t.kind == Tok::Ident && t.isWord(w); }
    bool isOp(const char* o) const { return !group && t.isOp(o); }
    bool is(Tok k) const { return !group && t.kind == k; }
    bool isName() const { return !group && (t.kind == Tok::Ident || t.kind == Tok::QIdent); }
    QString upper() const { return t.text.toUpper(); }
};
using Seq = QList<Node>;

}  // namespace tsql::detail

// Nodes are moved as bytes when a sequence grows or has nodes inserted or removed (QString and QList allow it).
Q_DECLARE_TYPEINFO(tsql::detail::Node, Q_RELOCATABLE_TYPE);

namespace tsql::detail {

// ---- expression nodes --------------------------------------------------------------------------------------------

struct Expr {
    enum Type { Leaf, Unary, Binary } type = Leaf;
    Seq leaf;
    bool done = false;     // leaf already rewritten (a CASE)
    TypeSpec caseType;     // a CASE: the type of its results
    Node op;
    Expr* l = nullptr;
    Expr* r = nullptr;
};
using ExprP = Expr*;

// The expression nodes of one rewrite, kept in blocks that are used again: each expression read takes nodes above
// the ones its callers hold and gives them back once written (no node outlives the rewrite of its expression), so
// a statement's expressions cost no allocation of their own.
class ExprPool {
public:
    Expr* make() {
        if (top_ == qsizetype(blocks_.size()) * Block) blocks_.push_back(std::make_unique<Expr[]>(Block));
        Expr* e = &blocks_[size_t(top_ / Block)][top_ % Block];
        ++top_;
        return e;
    }
    qsizetype top() const { return top_; }
    void release(qsizetype mark) {
        for (; top_ > mark; --top_) reset(blocks_[size_t((top_ - 1) / Block)][(top_ - 1) % Block]);
    }

private:
    // A node as made, its leaf list kept for the next one unless another list shares it.
    static void reset(Expr& e) {
        e.type = Expr::Leaf;
        if (e.leaf.isDetached())
            e.leaf.clear();
        else
            e.leaf = Seq();
        e.done = false;
        e.caseType = TypeSpec();
        e.op = Node();
        e.l = e.r = nullptr;
    }

    static constexpr qsizetype Block = 32;
    std::vector<std::unique_ptr<Expr[]>> blocks_;
    qsizetype top_ = 0;
};

// ---- the context of one rewrite ----------------------------------------------------------------------------------

// The tables (or derived tables) of the FROM clause being read, and the enclosing query's.
struct Source {
    QString alias;
    QString table;                  // empty for a derived table
    const Seq* derived = nullptr;   // a derived table's query
};
struct Scope {
    QList<Source> sources;
    const Scope* outer = nullptr;
};

// A query named by WITH: its columns' names when listed, its query, and whether its type is being worked out (its
// recursive arm reads itself).
struct Cte {
    QString name;
    QStringList columns;
    const Seq* query = nullptr;
    bool typing = false;
};

// A column of a derived table, CTE or view query once typed (by the query's nodes, the column and its position).
struct DerivedType {
    const Seq* query = nullptr;
    QString column;
    int position = -1;
    TypeSpec type;
};

// The tables a plan has asked about: a few per statement, found by their names as written, any case.
using KnownTables = QVarLengthArray<QPair<QString, ColumnTypes>, 4>;

// Everything a rewrite reads or counts besides its text, made by whoever starts it and passed down to every step.
struct Context {
    Context() = default;
    Context(const SchemaLookup* schema, const KeyLookup* keys) : schema(schema), keys(keys) {}
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    int nesting = 0;                        // levels of the rewriter's recursion (Deeper)
    qsizetype copiedNodes = 0;              // nodes copied by TOP n PERCENT (copied)
    ExprPool pool;                          // the expressions being read
    const SchemaLookup* schema = nullptr;   // declared columns, when a session plans: expressions are typed
    KnownTables knownTables;                // what schema answered so far
    const Scope* scope = nullptr;           // the sources of the query being read, innermost first
    QList<Cte> ctes;                        // the queries the statement's WITH names
    QList<DerivedType> derivedTypes;        // columns of derived queries typed so far
    int cases = 0;                          // CASE expressions open around the one being read
    const KeyLookup* keys = nullptr;        // unique keys, when a session plans: page reads become OFFSET
    bool pageReadValues = false;            // a page read's match compared values taken out as parameters
    bool pageNeedsValues = false;           // a page read would be rewritten but for those values
    bool pageRewritten = false;             // a page read of the statement was rewritten
};

// Refuses nesting past SQL Server's depth (191) before the recursion could overflow the stack.
class Deeper {
public:
    explicit Deeper(Context& cx);
    ~Deeper() { --cx_.nesting; }
    Deeper(const Deeper&) = delete;
    Deeper& operator=(const Deeper&) = delete;

private:
    Context& cx_;
};

// Sets the scope of the query being read, and puts the enclosing one back at the end of the block.
class ScopeGuard {
public:
    explicit ScopeGuard(Context& cx) : cx_(cx), saved_(cx.scope) {}
    ~ScopeGuard() { cx_.scope = saved_; }
    void enter(const Scope* s) { cx_.scope = s; }
    const Scope* outer() const { return saved_; }
    ScopeGuard(const ScopeGuard&) = delete;
    ScopeGuard& operator=(const ScopeGuard&) = delete;

private:
    Context& cx_;
    const Scope* const saved_;
};

// ---- tree, emission and passes (Rewriter.cpp) --------------------------------------------------------------------

const Node& nodeAt(const Seq& s, qsizetype i);
Node tokenNode(Tok kind, const QString& text, bool raw = false);
inline Node rawNode(const QString& text) { return tokenNode(Tok::Ident, text, true); }
inline Node nameNode(const QString& name) { return tokenNode(Tok::QIdent, name); }
inline Node stringNode(const QString& s) { return tokenNode(Tok::String, s); }
inline Node opNode(const QString& op) { return tokenNode(Tok::Op, op); }
inline Node commaNode() { return tokenNode(Tok::Comma, QStringLiteral(",")); }
Node groupNode(Seq kids);
Seq joinArgs(const QList<Seq>& args);
Seq callSeq(const QString& fn, const QList<Seq>& args);
Node collated(Seq expr, const char* collation);
QList<Seq> splitCommas(const Seq& s);
[[noreturn]] void syntaxNear(const QString& what);
Seq tree(Context& cx, const QList<Token>& toks, int from, int to);
QString toSql(const Seq& seq, qsizetype expected = 0);
inline bool boundaryWord(const Node& n) { return n.is(Tok::Ident) && !n.raw && n.t.keyword; }
bool clauseWord(const Node& n);
int findWord(const Seq& seq, const char* w, int from = 0);
QString collationFor(const QString& tsqlName);   // SQLite's collation for a T-SQL one
QString typeText(const Seq& s);                  // a type as written: "decimal(18,2)"
void cleanup(Seq& seq);
void functions(Seq& seq);
void selects(Context& cx, Seq& seq);
QString nameOf(const Node& n);
QString expressionSql(Context& cx, Seq seq);
Plan makePlan(Context& cx, const QString& text);
Plan dmlPlan(Context& cx, const QList<Token>& toks);

// ---- typing and expressions (Typing.cpp) -------------------------------------------------------------------------

// What a transformed range tells about its expressions.
struct Typing {
    TypeSpec last;                    // type of the last expression read
    int expressions = 0;
    QList<TypeSpec> branches;         // CASE: the types after THEN and ELSE
    QList<TypeSpec>* items = nullptr; // wanted: the types of the SELECT's items, met over its UNION arms
    bool starred = false;             // a select list holds * (its items are not its columns)
    bool compound = false;            // the statement's SELECT has more than one arm
};

TypeSpec numberType(QStringView s);
Seq transformExprs(Context& cx, const Seq& in);
Seq transformRange(Context& cx, const Seq& in, int& i, bool toEnd, Typing* typing = nullptr);
// The types of the columns of a view as SQLite keeps it ("CREATE VIEW v AS SELECT ..."), typed from its own
// SELECT by schema; none where a select list holds * or the text cannot be read.
QList<TypeSpec> viewColumnTypes(const QString& createView, const SchemaLookup& schema);

// ---- page reads (Paging.cpp) -------------------------------------------------------------------------------------

// Every page read of a statement, at any depth, as LIMIT/OFFSET where the keys allow it (cx.keys).
void pagesAsOffset(Context& cx, Seq& seq);

// ---- DDL and SET (Ddl.cpp) ---------------------------------------------------------------------------------------

Plan createTable(Context& cx, Seq seq);
Plan createIndex(Context& cx, Seq seq);
Plan createView(Context& cx, Seq seq, int nameAt, bool replace);
Plan alterTable(Context& cx, Seq seq);
Plan dropPlan(Seq seq);
Plan setPlan(const QList<Token>& toks);

// ---- shapes and caches (Shapes.cpp) ------------------------------------------------------------------------------

// The caches hold texts from outside too: bounded by the characters they hold, not only by their entries.
inline constexpr qsizetype CacheChars = 4 << 20;
inline constexpr qsizetype CacheEntries = 4096;

// The process-wide caches of the rewrite alone (no schema): plans and batch splits by text.
struct Cache {
    QMutex lock;
    QHash<QString, std::shared_ptr<const Plan>> plans;
    QHash<QString, QStringList> batches;
    qsizetype planChars = 0;
    qsizetype batchChars = 0;
    QSet<size_t> batchesSeen;   // hashes of batch texts split once
};
Cache& cache();
qsizetype charsOf(const Plan& p);
qsizetype charsOf(const QStringList& l);

// Adds key -> value unless it alone would take a large share; empties the cache first when it is full. `size` is
// what the value holds beside its key.
template <typename V>
void remember(QHash<QString, V>& map, qsizetype& chars, const QString& key, const std::type_identity_t<V>& value,
              qsizetype size) {
    size += key.size();
    if (size > CacheChars / 8) return;
    if (chars + size > CacheChars || map.size() >= CacheEntries) {
        map.clear();
        chars = 0;
    }
    if (map.contains(key)) return;
    map.insert(key, value);
    chars += size;
}

// Caches keep a text from the second time it comes (most texts of an insert come once): true when the text of this
// hash came before, else it is noted (all notes forgotten past CacheEntries of them).
bool seenBefore(QSet<size_t>& seen, size_t hash);

// The invariants a plan keeps for the session that runs it (checked in debug builds).
void checkPlan(const Plan& p);

}  // namespace tsql::detail
