/*
 * Turns a T-SQL statement into a Plan: SQLite text plus the facts a session needs to run it.
 * makePlan lexes the text and goes by its first word; a query or a change of rows becomes a token
 * tree that is edited in place pass after pass and written out by toSql. The bodies of IF and
 * BEGIN blocks are cut by Splitter and go back to makePlan as source text. One Context goes
 * through the whole planning of a statement and carries the nesting depth, the count of copied
 * nodes and the page-read flags. Cached plans and batches share cache(), read and written under
 * its lock, while lexing and planning run outside it.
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

namespace tsql {
namespace detail {

// ---- token tree --------------------------------------------------------------------------------------------------

// s[i], or an empty node past either end, as value() gives it without the copy.
const Node& nodeAt(const Seq& s, qsizetype i) {
    // The shared node is an Ident without text, so isWord is false on it for any word, and a
    // look-ahead past the end needs no bounds test of its own.
    static const Node none;
    return i >= 0 && i < s.size() ? s[i] : none;
}

// raw marks a word the rewriter puts in itself. functions() does not map a raw name again, and
// emitNode writes it bare even when SQLite reserves it, as the LIMIT that takes the place of TOP
// must be.
Node tokenNode(Tok kind, const QString& text, bool raw) {
    Node n;
    n.t.kind = kind;
    n.t.text = text;
    n.raw = raw;
    return n;
}

// The parentheses are the node itself and not kids: emitNode writes them around the kids. A whole
// call or subquery wrapped this way counts as one node in the list around it.
Node groupNode(Seq kids) {
    Node n;
    n.group = true;
    n.t.kind = Tok::LParen;
    n.kids = std::move(kids);
    return n;
}

// The reserve counts one comma per argument, one more than is needed. An empty argument still gets
// its comma, and an empty list gives an empty sequence, so that callSeq writes fn().
Seq joinArgs(const QList<Seq>& args) {
    Seq out;
    qsizetype size = args.size();
    for (const Seq& a : args) size += a.size();
    out.reserve(size);
    for (int i = 0; i < args.size(); ++i) {
        if (i) out.append(commaNode());
        out += args[i];
    }
    return out;
}

// Gives two nodes, the name and its group. Callers that put a call where one node stood wrap the
// pair in groupNode or collated, which keeps their index on a single node.
Seq callSeq(const QString& fn, const QList<Seq>& args) { return {rawNode(fn), groupNode(joinArgs(args))}; }

// The parentheses tie the collation to this expression: without them the words after it, such as
// another operator, could be read together with the COLLATE name.
Node collated(Seq expr, const char* collation) {
    expr.append(rawNode(QStringLiteral("COLLATE")));
    expr.append(rawNode(QString::fromLatin1(collation)));
    return groupNode(std::move(expr));
}

// Commas inside parentheses are in the kids of a group and are not seen here, so f(a, b), c gives
// two parts. An empty sequence gives no parts, while a trailing comma gives an empty last one:
// "a," is split into a and nothing.
QList<Seq> splitCommas(const Seq& s) {
    QList<Seq> out;
    Seq cur;
    for (const Node& n : s) {
        if (n.is(Tok::Comma)) {
            out.append(cur);
            cur.clear();
        } else {
            cur.append(n);
        }
    }
    if (!cur.isEmpty() || !out.isEmpty()) out.append(cur);
    return out;
}

// Being noreturn, it can end a function that must return a value, as in datePartArg, and code
// after a call to it can rely on the test that led there.
[[noreturn]] void syntaxNear(const QString& what) {
    throwSql(102, QStringLiteral("42000"), QStringLiteral("Sintaxis incorrecta cerca de '%1'.").arg(what));
}

// Statement texts may come from outside (saved searches, scripts): nesting (parentheses, CASE, IF, BEGIN, signs,
// operator chains) beyond this many levels of the rewriter's recursion is refused as SQL Server refuses it (191),
// before it could overflow the stack. SQLite's own expression depth limit (1000) is of the same order.
constexpr int MaxNesting = 1000;

// The count is taken back before the throw because the destructor does not run for an object whose
// constructor threw. Without that the Context would stay one level too deep.
Deeper::Deeper(Context& cx) : cx_(cx) {
    if (++cx_.nesting > MaxNesting) {
        --cx_.nesting;
        throwSql(191, QStringLiteral("42000"),
                 QStringLiteral("Alguna parte de la instrucción SQL está anidada demasiado profundamente. "
                                "Vuelva a escribir la consulta o divídala en consultas más pequeñas."));
    }
}

namespace {

// i is one cursor shared by the whole recursion: a nested call returns with i just past its own
// closing parenthesis, and the caller goes on from there. A closing parenthesis at the top level
// and a missing one in a nested level are both refused, so a finished tree is balanced.
Seq buildTree(Context& cx, const QList<Token>& toks, int& i, int end, bool nested) {
    const Deeper guard(cx);
    Seq out;
    {
        // The nodes of this level counted ahead (up to a bound, so that deep nesting stays linear), to fill one list.
        int count = 0, depth = 0, j = i;
        // A group counts as one node: for a (b c) d the count is 3. The scan stops at the
        // parenthesis that closes this level, and a level of more than 256 tokens is left to grow
        // by itself, because a partial count would say little about its length.
        for (; j < end && j - i < 256; ++j) {
            if (toks[j].is(Tok::LParen)) {
                if (depth++ == 0) ++count;
            } else if (toks[j].is(Tok::RParen)) {
                if (depth-- == 0) break;
            } else if (depth == 0) {
                ++count;
            }
        }
        if (j == end || j - i < 256) out.reserve(count);
    }
    while (i < end) {
        const Token& t = toks[i];
        if (t.is(Tok::LParen)) {
            ++i;
            Node g = groupNode(buildTree(cx, toks, i, end, true));
            // The opening token replaces the one groupNode made up, so that the group keeps its
            // position in the source.
            g.t = t;
            out.append(std::move(g));
            continue;
        }
        if (t.is(Tok::RParen)) {
            if (!nested) syntaxNear(QStringLiteral(")"));
            ++i;
            return out;
        }
        Node n;
        n.t = t;
        out.append(std::move(n));
        ++i;
    }
    if (nested) throwSql(102, QStringLiteral("42000"), QStringLiteral("Falta un ')' de cierre."));
    return out;
}

}  // namespace

Seq tree(Context& cx, const QList<Token>& toks, int from, int to) {
    int i = from;
    return buildTree(cx, toks, i, to, false);
}

namespace {

// ---- emission ----------------------------------------------------------------------------------------------------

// Words SQLite reserves that T-SQL leaves free as names.
bool sqliteOnlyKeywordAnyCase(QStringView word) {
    static const WordTable words(
        "LIMIT OFFSET ISNULL NOTNULL GLOB REGEXP MATCH INDEXED VACUUM PRAGMA ATTACH DETACH ANALYZE "
        "REINDEX RAISE TEMP RETURNING WINDOW FILTER");
    return words.containsAnyCase(word);
}

// The SQLite text being written: characters copied into a buffer grown by doubling, without a call into the
// string class for every piece (a statement is written in a few hundred of them).
class SqlWriter {
public:
    // text_ is sized ahead and n_ tells how much of it is written. p_ is the buffer's address,
    // kept to write without a detach check, so each resize must read it again.
    explicit SqlWriter(qsizetype expected) {
        text_.resize(std::max<qsizetype>(expected, 64));
        p_ = text_.data();
    }
    void put(QChar c) {
        if (n_ == text_.size()) grow(1);
        p_[n_++] = c;
    }
    void put(QStringView s) {
        if (s.size() > text_.size() - n_) grow(s.size());
        std::copy(s.begin(), s.end(), p_ + n_);
        n_ += s.size();
    }
    // Cuts off the unused end of the buffer and hands the string over. The writer is spent
    // afterwards, as p_ still points into the buffer that was given away.
    QString take() {
        text_.truncate(n_);
        return std::move(text_);
    }

private:
    // Doubling alone may not do for a long piece: with 64 characters of room, 10 written and 200
    // to come, the new size is 210 and not 128.
    void grow(qsizetype more) {
        text_.resize(std::max(text_.size() * 2, n_ + more));
        p_ = text_.data();
    }
    QString text_;
    QChar* p_ = nullptr;
    qsizetype n_ = 0;
};

// quoted(text, quote) of Types written straight into out.
void appendQuoted(SqlWriter& out, const QString& text, QChar quote) {
    // The lexer made doubled quotes single, and they are doubled again here. Each piece is copied
    // up to and including a quote, then the quote is put once more: O'Brien is written 'O''Brien'.
    out.put(quote);
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(quote); at >= 0; at = text.indexOf(quote, from)) {
        out.put(QStringView(text).mid(from, at + 1 - from));
        out.put(quote);
        from = at + 1;
    }
    out.put(QStringView(text).mid(from));
    out.put(quote);
}

void emitSeq(const Seq& seq, SqlWriter& out);

void emitNode(const Node& n, SqlWriter& out) {
    if (n.group) {
        out.put(u'(');
        emitSeq(n.kids, out);
        out.put(u')');
        return;
    }
    // The number is written with the mark, so a node that a pass has copied, such as the filter
    // repeated inside TOP n PERCENT, still binds the same value: param 3 is ?3 in both places.
    if (n.t.param > 0) {
        out.put(u'?');
        out.put(QString::number(n.t.param));
        return;
    }
    switch (n.t.kind) {
    case Tok::Ident:
        // A column the statement calls Offset is written "Offset", since SQLite would take the
        // bare word for its own keyword. The rewriter's OFFSET is raw and stays bare.
        if (!n.raw && sqliteOnlyKeywordAnyCase(n.t.text)) appendQuoted(out, n.t.text, u'"');
        else
            out.put(n.t.text);
        break;
    case Tok::QIdent: appendQuoted(out, n.t.text, u'"'); break;
    case Tok::String: appendQuoted(out, n.t.text, u'\''); break;
    case Tok::Binary:
        // SQLite's blob literal needs an even number of hex digits, which the lexer has already
        // seen to.
        out.put(u"X'");
        out.put(n.t.text);
        out.put(u'\'');
        break;
    default: out.put(n.t.text); break;
    }
}

void emitSeq(const Seq& seq, SqlWriter& out) {
    for (int i = 0; i < seq.size(); ++i) {
        const Node& n = seq[i];
        if (i > 0) {
            const Node& p = seq[i - 1];
            bool space = true;
            // These rules give T.c, d and tsql_len(x). A group follows its name without a blank
            // unless boundaryWord holds for the name.
            if (n.is(Tok::Comma) || n.is(Tok::Dot) || p.is(Tok::Dot)) space = false;
            if (n.group && (p.raw || p.is(Tok::QIdent) || (p.is(Tok::Ident) && !boundaryWord(p)))) space = false;
            // dmlPlan relies on this blank: it looks for its two identity markers together with
            // the blank before them.
            if (space) out.put(u' ');
        }
        emitNode(n, out);
    }
}

}  // namespace

// expected sizes the first buffer and nothing else: a low guess costs a few copies, not a wrong
// text.
QString toSql(const Seq& seq, qsizetype expected) {
    SqlWriter out(expected);
    emitSeq(seq, out);
    return out.take();
}

namespace {

// ---- statement boundaries ----------------------------------------------------------------------------------------

bool statementWord(const Token& t) {
    // A word here may begin a statement but need not: SET also belongs to UPDATE, and DELETE to ON
    // DELETE. Splitter::statement decides by context. A bracketed [Set] is a QIdent and does not
    // count.
    static const WordTable words(
        "SELECT INSERT UPDATE DELETE CREATE ALTER DROP IF BEGIN COMMIT ROLLBACK SET DECLARE EXEC EXECUTE "
        "TRUNCATE PRINT WHILE RETURN USE GRANT REVOKE DENY SAVE MERGE GO RAISERROR BREAK CONTINUE GOTO "
        "WAITFOR DBCC OPEN CLOSE FETCH DEALLOCATE BULK CHECKPOINT THROW");
    return t.kind == Tok::Ident && words.containsAnyCase(t.text);
}

// Finds where statements end without parsing them, since T-SQL needs no semicolon between two. It
// works on token indexes and keeps references to the Context and the tokens, which must outlive
// it.
class Splitter {
public:
    Splitter(Context& cx, const QList<Token>& t) : cx_(cx), t_(t) {}

    // Index just past the statement that begins at i (its semicolon included).
    int statement(int i, int end) const {
        if (i >= end) return end;
        const Deeper guard(cx_);
        const Token& a = t_[i];
        if (a.is(Tok::Semi)) return i + 1;
        if (a.isWord("IF")) {
            // The body's own semicolon is taken with it, so the ELSE of IF a = 1 SELECT 1; ELSE
            // SELECT 2 is still found. With nested IFs the inner call sees the ELSE first, which
            // ties it to the nearest IF.
            int j = statement(conditionEnd(i + 1, end), end);
            if (j < end && t_[j].isWord("ELSE")) j = statement(j + 1, end);
            return j;
        }
        if (a.isWord("BEGIN")) {
            if (i + 1 < end && (word(i + 1, "TRAN") || word(i + 1, "TRANSACTION") || word(i + 1, "DISTRIBUTED"))) {
                int j = i + 2;
                if (word(i + 1, "DISTRIBUTED") && j < end) ++j;
                // The transaction's name is optional. In BEGIN TRAN UPDATE T SET a = 1 the word
                // UPDATE begins a statement, so it is not taken for a name and the transaction
                // statement ends before it.
                if (j < end && ((t_[j].is(Tok::Ident) && !statementWord(t_[j]) && !word(j, "END") && !word(j, "ELSE")) ||
                                t_[j].is(Tok::Variable)))
                    ++j;
                return semi(j, end);
            }
            int j = i + 1;
            if (j < end && (word(j, "TRY") || word(j, "CATCH"))) ++j;
            // The body is passed statement by statement, not searched for the next END: an END
            // that closes an inner block or a CASE is used up by the inner call, and the one met
            // here is this block's.
            while (j < end) {
                if (t_[j].is(Tok::Semi)) { ++j; continue; }
                if (word(j, "END")) {
                    ++j;
                    if (j < end && (word(j, "TRY") || word(j, "CATCH"))) ++j;
                    return semi(j, end);
                }
                const int k = statement(j, end);
                // At least one token is passed in each round, so the loop ends whatever the inner
                // call returns.
                j = k > j ? k : j + 1;
            }
            // No END was found. The block takes the rest of the tokens, and blockPlan refuses it
            // when it finds no END in last place.
            return end;
        }
        if (a.isWord("COMMIT") || a.isWord("ROLLBACK") || a.isWord("SAVE")) {
            int j = i + 1;
            if (j < end && (word(j, "TRAN") || word(j, "TRANSACTION") || word(j, "WORK"))) ++j;
            if (j < end && ((t_[j].is(Tok::Ident) && !statementWord(t_[j]) && !word(j, "END") && !word(j, "ELSE")) ||
                            t_[j].is(Tok::Variable)))
                ++j;
            return semi(j, end);
        }
        if ((a.isWord("CREATE") || a.isWord("ALTER")) && i + 1 < end &&
            (word(i + 1, "VIEW") || word(i + 1, "PROC") || word(i + 1, "PROCEDURE") || word(i + 1, "FUNCTION") ||
             word(i + 1, "TRIGGER") || word(i + 1, "OR")))
        {
            // The body of a view or routine is the rest of its batch, up to a GO line.
            int depth = 0;
            // Semicolons and statement words are part of the body here and end nothing. A GO
            // counts outside parentheses only.
            for (int j = i + 2; j < end; ++j) {
                if (t_[j].is(Tok::LParen)) ++depth;
                else if (t_[j].is(Tok::RParen)) --depth;
                else if (depth == 0 && t_[j].isWord("GO")) return j;
            }
            return end;
        }
        if (a.isWord("GO")) {
            // The count of GO 5 goes with it. Left behind, the 5 would be read as a statement of
            // its own.
            int j = i + 1;
            if (j < end && t_[j].is(Tok::Number)) ++j;
            return j;
        }
        const QString kind = a.is(Tok::Ident) ? a.text.toUpper() : QString();
        // These remember which parts the statement has already had. An INSERT takes one source: in
        // INSERT T SELECT 1 SELECT 2 the first SELECT sets sawSource and the second begins a new
        // statement. sawSet does the same for the SET of an UPDATE, and sawMain for the statement
        // that follows the named queries of a WITH.
        bool sawSet = false, sawSource = false, sawMain = false;
        const bool ddl = kind == QLatin1String("CREATE") || kind == QLatin1String("ALTER");
        int depth = 0, cases = 0;
        int j = i + 1;
        for (; j < end; ++j) {
            const Token& t = t_[j];
            if (t.is(Tok::LParen)) { ++depth; continue; }
            if (t.is(Tok::RParen)) { --depth; continue; }
            // What stands in parentheses belongs to the statement around it, so the SELECT of a
            // subquery ends nothing.
            if (depth > 0) continue;
            if (t.is(Tok::Semi)) return j + 1;
            if (!t.is(Tok::Ident)) continue;
            if (t.isWord("CASE")) { ++cases; continue; }
            // An END with no CASE open closes a block around this statement. It is left for the
            // caller, as is an ELSE outside a CASE, which belongs to an IF.
            if (t.isWord("END")) {
                if (cases > 0) { --cases; continue; }
                return j;
            }
            if (cases > 0) continue;
            if (t.isWord("ELSE")) return j;
            if (t.isWord("VALUES") && kind == QLatin1String("INSERT")) sawSource = true;
            if (t.isWord("WITH")) {
                // WITH name AS and WITH name ( begin a new statement with named queries. WITH
                // (NOLOCK) has a parenthesis where the name would be and goes on as part of this
                // one, and so does WITH CHECK.
                if (j + 2 < end && (t_[j + 1].is(Tok::Ident) || t_[j + 1].is(Tok::QIdent)) &&
                    (t_[j + 2].isWord("AS") || t_[j + 2].is(Tok::LParen)) && !word(j + 1, "CHECK"))
                    return j;
                continue;
            }
            if (!statementWord(t)) continue;
            const QString w = t.text.toUpper();
            const QString prev = t_[j - 1].is(Tok::Ident) ? t_[j - 1].text.toUpper() : QString();
            bool goesOn = false;
            if (w == QLatin1String("SELECT")) {
                // A SELECT goes on the same statement after UNION, UNION ALL, EXCEPT or INTERSECT,
                // as the first source of an INSERT, or as the main query of a WITH. Anywhere else
                // it begins the next one.
                goesOn = prev == QLatin1String("UNION") || prev == QLatin1String("ALL") || prev == QLatin1String("EXCEPT") ||
                         prev == QLatin1String("INTERSECT") || (kind == QLatin1String("INSERT") && !sawSource) ||
                         (kind == QLatin1String("WITH") && !sawMain);
            } else if (w == QLatin1String("INSERT") || w == QLatin1String("UPDATE") || w == QLatin1String("DELETE")) {
                // ON DELETE / ON UPDATE of a foreign key in ALTER TABLE.
                goesOn = (ddl && (prev == QLatin1String("ON") || prev == QLatin1String("OF") || prev == QLatin1String("FOR") ||
                                  prev == QLatin1String("AFTER"))) ||
                         (kind == QLatin1String("WITH") && !sawMain);
            } else if (w == QLatin1String("SET")) {
                // The first SET of an UPDATE is its own, and a second one, as in UPDATE T SET a =
                // 1 SET NOCOUNT ON, begins a statement. In a table definition ON DELETE SET NULL
                // goes on.
                goesOn = (kind == QLatin1String("UPDATE") && !sawSet) ||
                         (ddl && (prev == QLatin1String("DELETE") || prev == QLatin1String("UPDATE")));
            } else if (w == QLatin1String("DROP") || w == QLatin1String("ALTER")) {
                // ALTER TABLE T DROP COLUMN c and ALTER TABLE T ALTER COLUMN c hold a second
                // statement word, told from a new statement by the word after it.
                goesOn = kind == QLatin1String("ALTER") && j + 1 < end &&
                         (word(j + 1, "COLUMN") || word(j + 1, "CONSTRAINT"));
            } else if (w == QLatin1String("EXEC") || w == QLatin1String("EXECUTE")) {
                goesOn = kind == QLatin1String("INSERT") && !sawSource;
            }
            if (!goesOn) return j;
            if (w == QLatin1String("SET")) sawSet = true;
            if (w == QLatin1String("SELECT") || w == QLatin1String("EXEC") || w == QLatin1String("EXECUTE")) sawSource = true;
            if (kind == QLatin1String("WITH")) sawMain = true;
        }
        return j;
    }

    // The first statement word at depth 0 from i: where the statement of an IF begins.
    int conditionEnd(int i, int end) const {
        // For IF EXISTS (SELECT 1 FROM T) DELETE T the answer is the index of DELETE, since the
        // SELECT is inside parentheses. Returning end means the IF has no statement, which ifPlan
        // refuses.
        int depth = 0, cases = 0;
        for (int j = i; j < end; ++j) {
            const Token& t = t_[j];
            if (t.is(Tok::LParen)) ++depth;
            else if (t.is(Tok::RParen)) --depth;
            else if (depth == 0 && t.isWord("CASE")) ++cases;
            else if (depth == 0 && t.isWord("END") && cases > 0) --cases;
            else if (depth == 0 && cases == 0 && statementWord(t)) return j;
        }
        return end;
    }

private:
    bool word(int i, const char* w) const { return t_[i].isWord(w); }
    int semi(int j, int end) const { return j < end && t_[j].is(Tok::Semi) ? j + 1 : j; }
    Context& cx_;
    const QList<Token>& t_;
};

// Source text of tokens [from, to).
QString slice(const QString& text, const QList<Token>& toks, int from, int to) {
    // The cut is made on source positions and not by joining tokens, so the comments and blanks
    // between them stay and makePlan can lex the piece like any other text.
    if (from >= to) return QString();
    return text.mid(toks[from].pos, toks[to - 1].end - toks[from].pos);
}

}  // namespace

// ---- pass 1: names, hints, variables -----------------------------------------------------------------------------

namespace {

bool isHint(const Node& n) {
    static const WordTable hints(
        "NOLOCK READUNCOMMITTED UPDLOCK ROWLOCK HOLDLOCK TABLOCK TABLOCKX PAGLOCK READPAST XLOCK "
        "SERIALIZABLE REPEATABLEREAD READCOMMITTED READCOMMITTEDLOCK NOWAIT INDEX FORCESEEK FORCESCAN "
        "NOEXPAND SNAPSHOT KEEPIDENTITY KEEPDEFAULTS FASTFIRSTROW");
    return n.is(Tok::Ident) && hints.containsAnyCase(n.t.text);
}

// The first word decides for the whole group: (NOLOCK, ROWLOCK) and (INDEX(ix)) are hints, while
// the column list in T (a, b) is not.
bool hintGroup(const Seq& kids) { return !kids.isEmpty() && isHint(kids[0]); }

}  // namespace

// SQL Server's collation names are reduced to those in use here. SQL_Latin1_General_CP1_CS_AS
// holds _CS and becomes BINARY, and Modern_Spanish_CI_AS becomes TextCollation. The three
// collations of this program keep their names.
QString collationFor(const QString& tsqlName) {
    const QString u = tsqlName.toUpper();
    if (u == QLatin1String(TextCollation) || u == QLatin1String(DateCollation) || u == QLatin1String(ExprCollation)) return u;
    if (u.contains(QLatin1String("_CS")) || u.endsWith(QLatin1String("_BIN")) || u.endsWith(QLatin1String("_BIN2")))
        return QStringLiteral("BINARY");
    return QString::fromLatin1(TextCollation);
}

namespace {

// A word as toUpper() writes it, compared without that copy when the word is ASCII (nearly every one).
class Upper {
public:
    // Holds a reference to the text, so it must be compared before the node it comes from is
    // changed or removed, as cleanup does. One character outside ASCII is enough to take the
    // toUpper() path.
    explicit Upper(const QString& text) : text_(text) {
        for (QChar c : text)
            if (c.unicode() >= 0x80) {
                upper_ = text.toUpper();
                ascii_ = false;
                break;
            }
    }
    template <qsizetype N>
    bool operator==(const char (&kw)[N]) const {
        // N counts the closing zero of the literal: "DBO" has N = 4 and three characters to
        // compare. The literal must be upper-case ASCII, because only the word is folded.
        if (!ascii_) return upper_ == QLatin1String(kw, N - 1);
        if (text_.size() != N - 1) return false;
        const QChar* p = text_.constData();
        for (qsizetype i = 0; i < N - 1; ++i) {
            const char16_t c = p[i].unicode();
            if (((c >= 'a' && c <= 'z') ? char16_t(c - 32) : c) != char16_t(kw[i])) return false;
        }
        return true;
    }

private:
    const QString& text_;
    QString upper_;
    bool ascii_ = true;
};

}  // namespace

// Edits the tree in place, ahead of the other passes, which then meet one spelling for a table
// name, an operator or a collation. i moves on when a node stays. After a removal the same index
// is looked at again, because another node has moved there.
void cleanup(Seq& seq) {
    const Seq& cs = seq;   // reads without the detach check of the non-const operator[]
    for (int i = 0; i < seq.size();) {
        // n points into seq, so a branch that inserts or removes nodes goes straight to the next
        // round without reading n again.
        Node& n = seq[i];
        if (n.group) {
            // Table hints in the old form: FROM T (NOLOCK).
            if (i > 0 && cs[i - 1].isName() && hintGroup(n.kids)) { seq.removeAt(i); continue; }
            cleanup(n.kids);
            ++i;
            continue;
        }
        if (n.isWord("WITH") && i + 1 < seq.size() && cs[i + 1].group && hintGroup(cs[i + 1].kids)) {
            seq.remove(i, 2);
            continue;
        }
        // The group goes whatever it holds: no query option is passed on or checked.
        if (n.isWord("OPTION") && i + 1 < seq.size() && cs[i + 1].group) {
            seq.remove(i, 2);
            continue;
        }
        if (n.is(Tok::Variable)) {
            const QString v = n.upper();
            // The call is wrapped in a group so that one node takes the place of one node. A
            // variable not listed here is refused, so the later passes find none in the tree.
            if (v == QLatin1String("@@IDENTITY")) { seq.replace(i, groupNode(callSeq(QStringLiteral("tsql_identity"), {}))); ++i; continue; }
            if (v == QLatin1String("@@ROWCOUNT")) { seq.replace(i, groupNode(callSeq(QStringLiteral("changes"), {}))); ++i; continue; }
            if (v == QLatin1String("@@TRANCOUNT")) { seq.replace(i, groupNode(callSeq(QStringLiteral("tsql_trancount"), {}))); ++i; continue; }
            if (v == QLatin1String("@@ERROR")) { seq.replace(i, groupNode(callSeq(QStringLiteral("tsql_error"), {}))); ++i; continue; }
            if (v == QLatin1String("@@VERSION")) { seq.replace(i, stringNode(QStringLiteral("SQLite (T-SQL)"))); ++i; continue; }
            unsupported(QStringLiteral("la variable %1").arg(n.t.text));
        }
        if (n.isName() && i + 1 < seq.size() && cs[i + 1].is(Tok::Dot)) {
            // db.dbo.T, db..T and dbo.T name the table T of this database.
            if (i + 3 < seq.size() && cs[i + 2].isName() && cs[i + 2].t.text.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0 &&
                cs[i + 3].is(Tok::Dot)) {
                // With the cursor on db, the four nodes db . dbo . are dropped and T is left. The
                // empty schema of db..T leaves three nodes to drop, and dbo.T two. The loop then
                // looks at T itself, which may be followed by a dot and a column.
                seq.remove(i, 4);
                continue;
            }
            if (i + 2 < seq.size() && cs[i + 2].is(Tok::Dot)) {
                seq.remove(i, 3);
                continue;
            }
            const Upper u(n.t.text);
            if (u == "DBO" && i + 2 < seq.size() && cs[i + 2].isName()) {
                seq.remove(i, 2);
                continue;
            }
            if ((u == "SYS" || u == "INFORMATION_SCHEMA") && i + 2 < seq.size() && cs[i + 2].isName()) {
                // Catalog views are found under one joined name: sys.objects becomes sys_objects.
                // The name is built before the removal, while n still refers to its node.
                const QString view = (n.upper() + QLatin1Char('_') + cs[i + 2].upper()).toLower();
                seq.remove(i, 3);
                seq.insert(i, rawNode(view));
                ++i;
                continue;
            }
        }
        if (n.is(Tok::Ident) && n.t.text.startsWith(QLatin1Char('#'))) {
            // SQLite does not take # in a bare name. As a QIdent the temporary table is written
            // "#t".
            n.t.kind = Tok::QIdent;
            ++i;
            continue;
        }
        if (n.is(Tok::Op)) {
            if (n.t.text == QLatin1String("!=")) n.t.text = QStringLiteral("<>");
            else if (n.t.text == QLatin1String("!<")) n.t.text = QStringLiteral(">=");
            else if (n.t.text == QLatin1String("!>")) n.t.text = QStringLiteral("<=");
            else if (n.t.text == QLatin1String("*") && i + 1 < seq.size() && cs[i + 1].isOp("=") && i > 0 && cs[i - 1].isName())
                unsupported(QStringLiteral("la combinación externa *="));
            ++i;
            continue;
        }
        // The words below stand for values without parentheses. With a group after them they are
        // calls and are left to functions(), and T.USER stays a column.
        if (n.is(Tok::Ident) && !(i + 1 < seq.size() && cs[i + 1].group)) {
            const Upper u(n.t.text);
            if (u == "SYSTEM_USER" || u == "CURRENT_USER" || u == "SESSION_USER" ||
                (u == "USER" && !(i > 0 && cs[i - 1].is(Tok::Dot)))) {
                seq.replace(i, groupNode(callSeq(QStringLiteral("tsql_system_user"), {})));
                ++i;
                continue;
            }
            if (u == "CURRENT_TIMESTAMP") {
                seq.replace(i, collated(callSeq(QStringLiteral("tsql_getdate"), {}), DateCollation));
                ++i;
                continue;
            }
            if (u == "COLLATE" && i + 1 < seq.size() && cs[i + 1].isName()) {
                // Both words are made raw so that they are written as they stand, and the step of
                // two keeps the collation's name from being read as a column.
                n.raw = true;
                seq.replace(i + 1, rawNode(collationFor(cs[i + 1].t.text)));
                i += 2;
                continue;
            }
        }
        ++i;
    }
}

// ---- pass 2: functions -------------------------------------------------------------------------------------------

namespace {

// What a mapped function returns, and so which collation its call is given: Text gets
// ExprCollation, Date gets DateCollation, and None stays without one.
enum class Wrap { None, Text, Date };

struct FnMap {
    const char* tsql;
    const char* sqlite;
    Wrap wrap;
};

// These calls keep their arguments in order and change name and collation only. A row added here
// is enough for functions() to find it, because its table of known names is filled from this one.
// Calls whose arguments must be rearranged are handled by name in functions().
const FnMap functionMap[] = {
    {"LEN", "tsql_len", Wrap::None}, {"DATALENGTH", "tsql_datalength", Wrap::None},
    {"CHARINDEX", "tsql_charindex", Wrap::None}, {"LEFT", "tsql_left", Wrap::Text},
    {"RIGHT", "tsql_right", Wrap::Text}, {"SUBSTRING", "tsql_substring", Wrap::Text},
    {"REPLICATE", "tsql_replicate", Wrap::Text}, {"SPACE", "tsql_space", Wrap::Text}, {"STR", "tsql_str", Wrap::Text},
    {"UPPER", "tsql_upper", Wrap::Text}, {"LOWER", "tsql_lower", Wrap::Text}, {"LTRIM", "tsql_ltrim", Wrap::Text},
    {"RTRIM", "tsql_rtrim", Wrap::Text}, {"TRIM", "tsql_trim", Wrap::Text}, {"REPLACE", "tsql_replace", Wrap::Text},
    {"REVERSE", "tsql_reverse", Wrap::Text}, {"STUFF", "tsql_stuff", Wrap::Text}, {"CHAR", "tsql_char", Wrap::Text},
    {"NCHAR", "tsql_nchar", Wrap::Text}, {"ASCII", "tsql_ascii", Wrap::None}, {"UNICODE", "tsql_unicode", Wrap::None},
    {"CONCAT", "tsql_concat", Wrap::Text}, {"NEWID", "tsql_newid", Wrap::Text}, {"ROUND", "tsql_round", Wrap::None},
    {"SIGN", "tsql_sign", Wrap::None}, {"ISNUMERIC", "tsql_isnumeric", Wrap::None}, {"ISDATE", "tsql_isdate", Wrap::None},
    {"OBJECT_ID", "tsql_object_id", Wrap::None}, {"OBJECTPROPERTY", "tsql_objectproperty", Wrap::None},
    {"COL_LENGTH", "tsql_col_length", Wrap::None}, {"DB_NAME", "tsql_db_name", Wrap::Text},
    {"HOST_NAME", "tsql_host_name", Wrap::Text}, {"YEAR", "tsql_year", Wrap::None}, {"MONTH", "tsql_month", Wrap::None},
    {"DAY", "tsql_day", Wrap::None}, {"GETDATE", "tsql_getdate", Wrap::Date}, {"SYSDATETIME", "tsql_getdate", Wrap::Date},
    {"GETUTCDATE", "tsql_getutcdate", Wrap::Date}, {"SYSUTCDATETIME", "tsql_getutcdate", Wrap::Date},
    {"FN_SOLO_FECHA", "tsql_date_only", Wrap::Date}, {"EOMONTH", "tsql_eomonth", Wrap::Date},
    {"DATEFROMPARTS", "tsql_datefromparts", Wrap::Date}, {"SCOPE_IDENTITY", "tsql_identity", Wrap::None},
    {"SUM", "tsql_sum", Wrap::None}, {"AVG", "tsql_avg", Wrap::None}, {"ISNULL", "ifnull", Wrap::Text},
    {"COALESCE", "coalesce", Wrap::Text}, {"USER_NAME", "tsql_system_user", Wrap::Text},
    {"SUSER_SNAME", "tsql_system_user", Wrap::Text}, {"SUSER_NAME", "tsql_system_user", Wrap::Text},
    {"COUNT_BIG", "count", Wrap::None},
};

}  // namespace

// Words are joined by one blank and a group follows without any, so decimal ( 10 , 2 ) is given to
// parseType as decimal(10,2).
QString typeText(const Seq& s) {
    QString t;
    for (const Node& n : s) {
        if (n.group) {
            QStringList parts;
            for (const Node& k : n.kids) parts << k.t.text;
            t += QLatin1Char('(') + parts.join(QString()) + QLatin1Char(')');
        } else {
            if (!t.isEmpty()) t += QLatin1Char(' ');
            t += n.t.text;
        }
    }
    return t;
}

namespace {

// CAST and CONVERT both end here, CAST with a null style. The type becomes a text, the first
// argument of tsql_convert, since SQLite has no type arguments. The collation follows the target
// type and not the expression, so the result compares as a date or a text according to what it was
// converted to.
Node conversion(const Seq& typeSeq, const Seq& expr, const Seq* style) {
    const QString text = typeText(typeSeq);
    const TypeSpec t = parseType(text, true);
    if (t.kind == Kind::Unknown)
        throwSql(243, QStringLiteral("42000"), QStringLiteral("El tipo %1 no es un tipo de sistema definido.").arg(text));
    QList<Seq> args = {{stringNode(t.tsqlName())}, expr};
    if (style) args.append(*style);
    const Seq call = callSeq(QStringLiteral("tsql_convert"), args);
    if (t.isDate()) return collated(call, DateCollation);
    if (t.isText()) return collated(call, ExprCollation);
    return groupNode(call);
}

// In DATEADD(day, 1, d) the bare day would be read by SQLite as a column, so it is passed as the
// text 'day'. More than one node, or anything but a name or a text, is a syntax error.
Seq datePartArg(const Seq& a) {
    if (a.size() == 1 && (a[0].isName() || a[0].is(Tok::String))) return {stringNode(a[0].t.text)};
    syntaxNear(toSql(a));
}

// RTRIM(LTRIM(x)) and LTRIM(RTRIM(x)) become TRIM(x): one call a row where the statements compare trimmed codes
// over thousands of rows. Same result: Null stays Null, '' and blanks give '', a number is read as its text.
void foldTrims(Seq& seq) {
    const Seq& cs = seq;
    for (int i = 0; i + 1 < cs.size(); ++i) {
        const Node& outer = cs[i];
        const bool rtrim = outer.isWord("RTRIM");
        if (!(rtrim || outer.isWord("LTRIM")) || !cs[i + 1].group || (i > 0 && cs[i - 1].is(Tok::Dot))) continue;
        const Seq& arg = cs[i + 1].kids;
        // The inner call must be the whole argument: RTRIM(LTRIM(a)) has two nodes inside and is
        // folded, RTRIM(LTRIM(a) + b) has more and is kept.
        if (arg.size() != 2 || !arg[0].isWord(rtrim ? "LTRIM" : "RTRIM") || !arg[1].group) continue;
        // Copied out first, because the assignment below replaces the very group that holds these
        // nodes.
        Seq inner = arg[1].kids;
        seq[i].t.text = QStringLiteral("TRIM");
        seq[i + 1].kids = std::move(inner);
    }
}

}  // namespace

void functions(Seq& seq) {
    // Must come before the kids are rewritten: afterwards the inner LTRIM would be a group around
    // tsql_ltrim and the pair could not be recognised. The TRIM it leaves is mapped by the table
    // like one in the source.
    foldTrims(seq);
    // Inner calls first: the arguments taken below are then already in their final form, and a
    // replaced call need not be visited again.
    for (Node& n : seq)
        if (n.group) functions(n.kids);
    for (int i = 0; i + 1 < seq.size(); ++i) {
        const Node& n = seq[i];
        // Raw names are calls written by an earlier step, and a name after a dot belongs to what
        // stands before it. Neither is mapped.
        if (!n.is(Tok::Ident) || n.raw || !seq[i + 1].group || (i > 0 && seq[i - 1].is(Tok::Dot))) continue;
        static const WordTable known = [] {
            QSet<QString> w = wordSet("CONVERT CAST TRY_CONVERT TRY_CAST PARSE FORMAT DATEADD DATEDIFF DATEPART DATENAME IDENT_CURRENT");
            for (const FnMap& f : functionMap) w.insert(QString::fromLatin1(f.tsql));
            return WordTable(w);
        }();
        // A name before a group that is no function rewritten here (FROM (...), IN (...)) is left without a copy.
        if (!known.containsAnyCase(n.t.text)) continue;
        const QString name = n.upper();
        const QList<Seq> args = splitCommas(seq[i + 1].kids);
        // Name and group become one node, so i then stands on the result and the loop goes on
        // after it. n no longer refers to the name from here on, which is why name is a copy.
        auto replace = [&](Node with) {
            seq.remove(i, 2);
            seq.insert(i, std::move(with));
        };
        if (name == QLatin1String("CONVERT")) {
            if (args.size() < 2 || args.size() > 3) syntaxNear(QStringLiteral("CONVERT"));
            replace(conversion(args[0], args[1], args.size() > 2 ? &args[2] : nullptr));
            continue;
        }
        if (name == QLatin1String("CAST")) {
            const Seq& k = seq[i + 1].kids;
            // Searched from the end, since the type comes after the last AS of this level. In
            // CAST(a + 1 AS int) it splits a + 1 from int. An AS that is missing, or has nothing
            // before it, is refused.
            int as = -1;
            for (int j = int(k.size()) - 1; j >= 0; --j)
                if (k[j].isWord("AS")) { as = j; break; }
            if (as <= 0) syntaxNear(QStringLiteral("CAST"));
            replace(conversion(k.mid(as + 1), k.mid(0, as), nullptr));
            continue;
        }
        if (name == QLatin1String("TRY_CONVERT") || name == QLatin1String("TRY_CAST") || name == QLatin1String("PARSE") ||
            name == QLatin1String("FORMAT"))
            unsupported(QStringLiteral("la función %1").arg(name));
        if (name == QLatin1String("DATEADD") || name == QLatin1String("DATEDIFF") || name == QLatin1String("DATEPART") ||
            name == QLatin1String("DATENAME")) {
            if (args.isEmpty()) syntaxNear(name);
            QList<Seq> a = args;
            a[0] = datePartArg(args[0]);
            // DATEADD gives a date and DATENAME a text, so these carry a collation. DATEDIFF and
            // DATEPART give numbers and need none.
            const Seq call = callSeq(QStringLiteral("tsql_") + name.toLower(), a);
            if (name == QLatin1String("DATEADD")) replace(collated(call, DateCollation));
            else if (name == QLatin1String("DATENAME")) replace(collated(call, ExprCollation));
            else replace(groupNode(call));
            continue;
        }
        if (name == QLatin1String("IDENT_CURRENT")) {
            // Becomes a subquery on the table that keeps the identity values: (SELECT last FROM
            // __tsql_identity WHERE tbl = 'T'). For a table with no row there it gives Null.
            Seq q = {rawNode(QStringLiteral("SELECT")), rawNode(QStringLiteral("last")), rawNode(QStringLiteral("FROM")),
                     rawNode(QStringLiteral("__tsql_identity")), rawNode(QStringLiteral("WHERE")),
                     rawNode(QStringLiteral("tbl")), opNode(QStringLiteral("="))};
            q += args.value(0);
            replace(groupNode(q));
            continue;
        }
        for (const FnMap& f : functionMap) {
            if (name != QLatin1String(f.tsql)) continue;
            const Seq call = callSeq(QString::fromLatin1(f.sqlite), args.size() == 1 && args[0].isEmpty() ? QList<Seq>{} : args);
            if (f.wrap == Wrap::Text) replace(collated(call, ExprCollation));
            else if (f.wrap == Wrap::Date) replace(collated(call, DateCollation));
            else replace(groupNode(call));
            break;
        }
    }
}

// ---- pass 3: SELECT: TOP and alias = expression ------------------------------------------------------------------

// TOP n PERCENT repeats its query to count the rows, so nested ones double the text at each level: the copies of
// one statement are bounded, and beyond it the statement is refused as too complex (8623) instead of growing
// without end.
constexpr qsizetype MaxCopiedNodes = 20000;

namespace {

// Counts the nodes at all depths, a group as one more than its kids: a (b c) is 4.
qsizetype nodeCount(const Seq& s) {
    qsizetype n = s.size();
    for (const Node& k : s)
        if (k.group) n += nodeCount(k.kids);
    return n;
}

// The sum is kept in the Context, so it covers the copies of every level. Since selects() does
// inner queries first, an outer copy already holds the doubled inner text and counts it in full.
void copied(Context& cx, const Seq& s) {
    cx.copiedNodes += nodeCount(s);
    if (cx.copiedNodes > MaxCopiedNodes)
        throwSql(8623, QStringLiteral("42000"),
                 QStringLiteral("El procesador de consultas se quedó sin recursos internos y no pudo generar un plan de "
                                "consulta. Simplifique la consulta."));
}

}  // namespace

// The words that may follow a select list. UNION and its like are among them so that the list of a
// SELECT without FROM ends before the next SELECT.
bool clauseWord(const Node& n) {
    static const char* const words[] = {"FROM", "INTO", "WHERE", "GROUP", "HAVING", "ORDER", "UNION", "EXCEPT",
                                        "INTERSECT", "FOR", "OPTION"};
    for (const char* w : words)
        if (n.isWord(w)) return true;
    return false;
}

// Groups come first, so a subquery is finished before the query around it may copy it. Several
// SELECTs can stand at one level, joined by set operators, and each has its own scope, TOP and
// list.
void selects(Context& cx, Seq& seq) {
    const Seq& cs = seq;   // reads without the detach check of the non-const operator[]
    for (Node& n : seq)
        if (n.group) selects(cx, n.kids);
    for (int i = 0; i < seq.size(); ++i) {
        if (!cs[i].isWord("SELECT")) continue;
        int scopeEnd = int(seq.size());
        for (int k = i + 1; k < seq.size(); ++k)
            if (cs[k].isWord("UNION") || cs[k].isWord("EXCEPT") || cs[k].isWord("INTERSECT")) { scopeEnd = k; break; }
        int j = i + 1;
        if (j < seq.size() && (cs[j].isWord("ALL") || cs[j].isWord("DISTINCT"))) ++j;
        if (j < seq.size() && cs[j].isWord("TOP")) {
            if (j + 1 >= seq.size() || !(cs[j + 1].is(Tok::Number) || cs[j + 1].group))
                unsupported(QStringLiteral("TOP con una expresión"));
            // Copied because the removal below takes it out of seq. A count in parentheses stays a
            // group and is written as LIMIT (expression).
            Node count = cs[j + 1];
            int k = j + 2;
            bool percent = false;
            if (k < seq.size() && cs[k].isWord("PERCENT")) { percent = true; ++k; }
            if (k + 1 < seq.size() && cs[k].isWord("WITH") && cs[k + 1].isWord("TIES"))
                unsupported(QStringLiteral("TOP ... WITH TIES"));
            seq.remove(j, k - j);
            // The scope shrinks with the nodes taken out: TOP 10 PERCENT is three, TOP 10 is two.
            scopeEnd -= k - j;
            Seq limit;
            if (percent) {
                // A literal share of 100 or more keeps all the rows, so no limit is written and
                // the query is not copied.
                const bool all = count.is(Tok::Number) && count.t.text.toDouble() >= 100;
                if (!all) {
                    // The share of the rows, rounded up, counted on the same query without its order.
                    int orderAt = scopeEnd;
                    for (int m = i + 1; m < scopeEnd; ++m)
                        if (cs[m].isWord("ORDER")) { orderAt = m; break; }
                    Seq inner = seq.mid(i, orderAt - i);
                    copied(cx, inner);
                    // For 7 rows and TOP 10 PERCENT this is ceil(7 * 10 / 100.0), that is
                    // ceil(0.7), one row. The 100.0 keeps the division from being one of integers,
                    // which would give 0.
                    Seq q = {rawNode(QStringLiteral("SELECT")), rawNode(QStringLiteral("CAST")),
                             groupNode({rawNode(QStringLiteral("ceil")),
                                        groupNode({rawNode(QStringLiteral("COUNT(*)")), opNode(QStringLiteral("*")), count,
                                                   opNode(QStringLiteral("/")), rawNode(QStringLiteral("100.0"))}),
                                        rawNode(QStringLiteral("AS")), rawNode(QStringLiteral("INTEGER"))}),
                             rawNode(QStringLiteral("FROM")), groupNode(inner)};
                    limit = {rawNode(QStringLiteral("LIMIT")), groupNode(q)};
                }
            } else {
                limit = {rawNode(QStringLiteral("LIMIT")), count};
            }
            if (!limit.isEmpty()) {
                // SQLite does not accept a LIMIT before a set operator, so a TOP in a SELECT that
                // is followed by another one is refused. Otherwise the limit goes to the end of
                // the scope, after the ORDER BY, where SQLite expects it.
                if (scopeEnd < seq.size()) unsupported(QStringLiteral("TOP en una consulta con UNION"));
                for (int m = 0; m < limit.size(); ++m) seq.insert(scopeEnd + m, limit[m]);
            }
        }
        // The select list: alias = expression becomes expression AS alias.
        int listEnd = j;
        while (listEnd < seq.size() && !clauseWord(cs[listEnd])) ++listEnd;
        if (listEnd < seq.size() && cs[listEnd].isWord("INTO")) unsupported(QStringLiteral("SELECT ... INTO"));
        if (listEnd < seq.size() && cs[listEnd].isWord("FOR")) unsupported(QStringLiteral("SELECT ... FOR"));
        int itemStart = j;
        for (int k = j; k <= listEnd; ++k) {
            if (k < listEnd && !cs[k].is(Tok::Comma)) continue;
            // Three nodes at least: the alias, the equals sign and something to name. The alias
            // may also be written as a text, 'Total' = a.
            if (k - itemStart >= 3 && (cs[itemStart].isName() || cs[itemStart].is(Tok::String)) &&
                cs[itemStart + 1].isOp("=")) {
                const QString alias = cs[itemStart].t.text;
                seq.remove(itemStart, 2);
                // k and listEnd follow the two nodes removed and the two inserted. In Total = a +
                // b, c the comma is at 5: it moves to 3, AS and Total go in before it, and k is
                // again on the comma at 5.
                k -= 2;
                listEnd -= 2;
                seq.insert(k, rawNode(QStringLiteral("AS")));
                seq.insert(k + 1, nameNode(alias));
                k += 2;
                listEnd += 2;
            }
            itemStart = k + 1;
        }
    }
}

// ---- statements --------------------------------------------------------------------------------------------------

QString nameOf(const Node& n) {
    if (!n.isName()) syntaxNear(n.t.text);
    return n.t.text;
}

namespace {

// The order matters. Page reads are recognised by their TOP and by a table named in one node, so
// they come after cleanup has dropped the db and dbo prefixes and before selects turns TOP into
// LIMIT.
Seq dmlPasses(Context& cx, Seq seq) {
    cleanup(seq);
    functions(seq);
    pagesAsOffset(cx, seq);
    selects(cx, seq);
    return seq;
}

}  // namespace

// Looks at this level only, so a word inside a subquery is not found. Gives -1 when there is none.
int findWord(const Seq& seq, const char* w, int from) {
    for (int i = from; i < seq.size(); ++i)
        if (seq[i].isWord(w)) return i;
    return -1;
}

Plan dmlPlan(Context& cx, const QList<Token>& toks) {
    // A Context plans all the statements of an IF or a block, so the flag is cleared to speak for
    // this statement alone.
    cx.pageRewritten = false;
    Seq seq = dmlPasses(cx, tree(cx, toks, 0, int(toks.size())));
    Plan p;
    p.kind = Plan::Kind::Sql;
    p.keyed = cx.pageRewritten;
    const QString head = nodeAt(seq, 0).upper();
    if (head == QLatin1String("INSERT")) {
        p.counts = true;
        // With INTO put in where the statement left it out, the table is at 2 and a column list,
        // if there is one, at 3. The tests below count on these places.
        if (seq.size() > 1 && !seq[1].isWord("INTO")) seq.insert(1, rawNode(QStringLiteral("INTO")));
        if (seq.size() < 3) syntaxNear(QStringLiteral("INSERT"));
        p.table = nameOf(seq[2]);
        if (seq.size() > 3 && (seq[3].isWord("EXEC") || seq[3].isWord("EXECUTE")))
            unsupported(QStringLiteral("INSERT ... EXEC"));
        // INSERT INTO T (SELECT ...) also has a group in the fourth place, but it is the source
        // and not a list of columns.
        const bool hasList = seq.size() > 3 && seq[3].group && !(nodeAt(seq[3].kids, 0).isWord("SELECT"));
        const bool defaults = seq.size() > 3 && seq[3].isWord("DEFAULT");
        // A raw comment is put where a column list could go. It comes through the passes as one
        // word and shows, in the finished text, the offset to note for the session.
        if (!hasList && !defaults) seq.insert(3, rawNode(QStringLiteral("/*columns*/")));
        // One row of values for listed columns: where the session may add the identity column and its next value.
        if (hasList && seq.size() == 6 && seq[4].isWord("VALUES") && seq[5].group) {
            bool names = true;
            for (const Seq& item : splitCommas(seq[3].kids)) {
                // names stays false once an item is not a single name, and the columns gathered so
                // far are then dropped below. The markers are set for a list of plain names only.
                names = names && item.size() == 1 && item[0].isName();
                if (names) p.insertColumns << item[0].t.text;
            }
            if (names) {
                // The markers go last in both groups, so a column and its value added at the two
                // offsets stand at the same place in their lists.
                seq[3].kids.append(rawNode(QStringLiteral("/*idcol*/")));
                seq[5].kids.append(rawNode(QStringLiteral("/*idval*/")));
            } else {
                p.insertColumns.clear();
            }
        }
    } else if (head == QLatin1String("UPDATE")) {
        p.counts = true;
        if (seq.size() > 1 && seq[1].isWord("TOP")) unsupported(QStringLiteral("UPDATE TOP"));
        const int set = findWord(seq, "SET");
        if (set < 0) syntaxNear(QStringLiteral("UPDATE"));
        p.table = nameOf(seq[1]);
        // The table must be the one node between UPDATE and SET. Anything more, such as an alias,
        // puts SET further on and is refused.
        if (set != 2) unsupported(QStringLiteral("UPDATE con alias"));
        int i = set + 1;
        bool itemStart = true;
        for (; i < seq.size(); ++i) {
            if (seq[i].isWord("WHERE")) break;
            if (seq[i].isWord("FROM")) unsupported(QStringLiteral("UPDATE ... FROM"));
            if (seq[i].is(Tok::Comma)) { itemStart = true; continue; }
            if (itemStart) {
                // SET T.col = ...: SQLite takes the column alone.
                if (i + 2 < seq.size() && seq[i].isName() && seq[i + 1].is(Tok::Dot) && seq[i + 2].isName()) seq.remove(i, 2);
                // The first equals sign of an item assigns, and any later one in it compares. The
                // mark keeps the two apart for the steps that follow. a += 1 comes from the lexer
                // as two operators and is refused.
                if (i + 1 < seq.size() && seq[i + 1].isOp("=")) seq[i + 1].assign = true;
                else if (i + 2 < seq.size() && seq[i + 1].is(Tok::Op) && seq[i + 2].isOp("="))
                    unsupported(QStringLiteral("la asignación compuesta %1=").arg(seq[i + 1].t.text));
                itemStart = false;
            }
        }
    } else if (head == QLatin1String("DELETE")) {
        p.counts = true;
        if (seq.size() > 1 && seq[1].isWord("TOP")) unsupported(QStringLiteral("DELETE TOP"));
        if (seq.size() > 1 && !seq[1].isWord("FROM")) seq.insert(1, rawNode(QStringLiteral("FROM")));
        if (seq.size() < 3) syntaxNear(QStringLiteral("DELETE"));
        p.table = nameOf(seq[2]);
        // A second FROM ahead of the WHERE names further tables, which SQLite's DELETE does not
        // take. One inside a subquery is in a group and is not seen.
        if (findWord(seq, "FROM", 3) >= 0 && findWord(seq, "FROM", 3) < (findWord(seq, "WHERE") < 0 ? int(seq.size()) : findWord(seq, "WHERE")))
            unsupported(QStringLiteral("DELETE ... FROM con varias tablas"));
    } else {
        p.rows = true;
    }
    QList<TypeSpec> items;
    Typing typing;
    typing.items = &items;
    int at = 0;
    // The SQLite text runs about half as long again as the statement (functions and collations named out).
    const qsizetype length = toks.isEmpty() ? 0 : toks.last().end - toks.first().pos;
    QString sql = toSql(transformRange(cx, seq, at, false, &typing), length * 2 + 64);
    // Result columns that are expressions take SQL Server's type where it is a number or a date (a Null one too);
    // the rest are typed by value.
    if (p.rows && !typing.starred) {
        // One entry per result column, empty where the value decides, so the positions match the
        // columns. With a star in the list nothing is filled in, since the text does not tell how
        // many columns it stands for.
        for (const TypeSpec& t : std::as_const(items))
            p.columnTypes << (t.isNumber() || t.isDate() ? t.tsqlName() : QString());
        p.compound = typing.compound;
    }
    // The markers are looked for only from the first '/' on (most statements have none).
    const qsizetype slash = sql.indexOf(u'/');
    const int marker = slash < 0 ? -1 : int(sql.indexOf(u"/*columns*/", slash));
    if (marker >= 0) {
        // The marker is 11 characters long. It is written only when there is no column list and
        // the identity markers only when there is one, so taking one kind out cannot shift an
        // offset of the other.
        sql.remove(marker, 11);
        p.columnListAt = marker;
    }
    // The search begins one character before the slash because this marker is looked for with its
    // blank, 10 characters in all.
    const int idColumn = slash < 0 ? -1 : int(sql.indexOf(u" /*idcol*/", std::max<qsizetype>(slash - 1, 0)));
    if (idColumn >= 0) {
        sql.remove(idColumn, 10);
        // Looked for after the column marker is out, so both offsets count in the final text.
        const int idValue = int(sql.indexOf(u" /*idval*/"));
        if (idValue >= 0) {
            sql.remove(idValue, 10);
            p.identityColumnAt = idColumn;
            p.identityValueAt = idValue;
        }
    }
    p.sql << sql;
    return p;
}

// Page reads are not looked for here, so an IF condition does not rest on keys, and ifPlan takes
// keyed from its statements alone.
QString expressionSql(Context& cx, Seq seq) {
    cleanup(seq);
    functions(seq);
    selects(cx, seq);
    return toSql(transformExprs(cx, seq));
}

namespace {

// A statement holding a page read that rests on keys is planned again when the schema changes, however deep.
bool anyKeyed(const QList<Plan>& plans) {
    return std::any_of(plans.cbegin(), plans.cend(), [](const Plan& b) { return b.keyed; });
}

Plan ifPlan(Context& cx, const QString& text, const QList<Token>& toks) {
    const Splitter sp(cx, toks);
    const int end = int(toks.size());
    const int condEnd = sp.conditionEnd(1, end);
    // A condition ending at 1 is empty, and one reaching the end leaves no statement to run.
    if (condEnd <= 1 || condEnd >= end) syntaxNear(QStringLiteral("IF"));
    Plan p;
    p.kind = Plan::Kind::If;
    // A comparison with Null is neither true nor false in SQL. The CASE then takes its ELSE and
    // gives 0, so the condition is a plain 1 or 0.
    p.condition = QStringLiteral("SELECT CASE WHEN ") + expressionSql(cx, tree(cx, toks, 1, condEnd)) + QStringLiteral(" THEN 1 ELSE 0 END");
    const int bodyEnd = sp.statement(condEnd, end);
    p.body << makePlan(cx, slice(text, toks, condEnd, bodyEnd));
    if (bodyEnd < end && toks[bodyEnd].isWord("ELSE")) {
        const int elseEnd = sp.statement(bodyEnd + 1, end);
        p.otherwise << makePlan(cx, slice(text, toks, bodyEnd + 1, elseEnd));
        // The text must hold this one IF. In IF a = 1 SELECT 1 ELSE SELECT 2 SELECT 3 the third
        // SELECT is left over and refused here, not dropped.
        if (elseEnd < end && !toks[elseEnd].is(Tok::Semi)) syntaxNear(toks[elseEnd].text);
    } else if (bodyEnd < end && !toks[bodyEnd].is(Tok::Semi)) {
        syntaxNear(toks[bodyEnd].text);
    }
    p.keyed = anyKeyed(p.body) || anyKeyed(p.otherwise);
    return p;
}

Plan blockPlan(Context& cx, const QString& text, const QList<Token>& toks) {
    if (toks.value(1).isWord("TRY") || toks.value(1).isWord("CATCH")) unsupported(QStringLiteral("BEGIN TRY"));
    const Splitter sp(cx, toks);
    Plan p;
    p.kind = Plan::Kind::Block;
    int end = int(toks.size());
    while (end > 1 && toks[end - 1].is(Tok::Semi)) --end;
    if (!toks[end - 1].isWord("END")) syntaxNear(QStringLiteral("BEGIN"));
    // The block's own END is left out of the range, so the last statement of the body cannot run
    // into it.
    --end;
    for (int i = 1; i < end;) {
        if (toks[i].is(Tok::Semi)) { ++i; continue; }
        const int j = std::max(sp.statement(i, end), i + 1);
        p.body << makePlan(cx, slice(text, toks, i, j));
        i = j;
    }
    p.keyed = anyKeyed(p.body);
    return p;
}

}  // namespace

Plan makePlan(Context& cx, const QString& text) {
    // Statements within statements count as nesting too: a chain of IFs comes back here once per
    // level.
    const Deeper guard(cx);
    const QList<Token> toks = lex(text);
    Plan p;
    if (toks.isEmpty()) return p;
    const Token& first = toks[0];
    const QString w = first.is(Tok::Ident) ? first.text.toUpper() : QString();
    if (w == QLatin1String("SELECT") || w == QLatin1String("WITH") || first.is(Tok::LParen) || w == QLatin1String("INSERT") ||
        w == QLatin1String("UPDATE") || w == QLatin1String("DELETE"))
        return dmlPlan(cx, toks);
    if (w == QLatin1String("IF")) return ifPlan(cx, text, toks);
    if (w == QLatin1String("BEGIN")) {
        if (toks.value(1).isWord("TRAN") || toks.value(1).isWord("TRANSACTION") || toks.value(1).isWord("DISTRIBUTED")) {
            p.kind = Plan::Kind::Begin;
            return p;
        }
        return blockPlan(cx, text, toks);
    }
    if (w == QLatin1String("COMMIT")) { p.kind = Plan::Kind::Commit; return p; }
    if (w == QLatin1String("ROLLBACK")) { p.kind = Plan::Kind::Rollback; return p; }
    if (w == QLatin1String("SET")) return setPlan(toks);
    // Accepted and left without effect: the plan returned holds no SQL.
    if (w == QLatin1String("GO") || w == QLatin1String("PRINT") || w == QLatin1String("GRANT") || w == QLatin1String("REVOKE") ||
        w == QLatin1String("DENY"))
        return p;
    if (w == QLatin1String("TRUNCATE")) {
        Seq seq = tree(cx, toks, 0, int(toks.size()));
        cleanup(seq);
        if (!seq.value(1).isWord("TABLE")) syntaxNear(QStringLiteral("TRUNCATE"));
        const QString table = nameOf(seq.value(2));
        p.kind = Plan::Kind::Sql;
        p.table = table;
        // SQLite has no TRUNCATE, so the rows are deleted and the identity is then put back one
        // step before its seed: seed 1 and increment 1 give last = 0, as if no row had been
        // inserted yet.
        p.sql << QStringLiteral("DELETE FROM ") + quoteName(table)
              << QStringLiteral("UPDATE __tsql_identity SET last = seed - increment WHERE tbl = ") + quoteLiteral(table);
        return p;
    }
    const QString second = toks.value(1).text.toUpper();
    if (w == QLatin1String("CREATE")) {
        Seq seq = tree(cx, toks, 0, int(toks.size()));
        if (second == QLatin1String("TABLE")) return createTable(cx, seq);
        if (second == QLatin1String("VIEW")) return createView(cx, seq, 2, false);
        // The number is the place of the view's name among the nodes: 2 after CREATE VIEW, 4 after
        // CREATE OR ALTER VIEW. The flag tells a view that may replace one already there.
        if (second == QLatin1String("OR") && toks.value(2).isWord("ALTER") && toks.value(3).isWord("VIEW")) return createView(cx, seq, 4, true);
        // INDEX may come up to two words late, as in CREATE UNIQUE NONCLUSTERED INDEX.
        for (int i = 1; i < toks.size() && i < 4; ++i)
            if (toks[i].isWord("INDEX")) return createIndex(cx, seq);
        unsupported(QStringLiteral("CREATE %1").arg(second));
    }
    if (w == QLatin1String("ALTER")) {
        Seq seq = tree(cx, toks, 0, int(toks.size()));
        if (second == QLatin1String("TABLE")) return alterTable(cx, seq);
        if (second == QLatin1String("VIEW")) return createView(cx, seq, 2, true);
        unsupported(QStringLiteral("ALTER %1").arg(second));
    }
    if (w == QLatin1String("DROP")) return dropPlan(tree(cx, toks, 0, int(toks.size())));
    unsupported(first.text.isEmpty() ? QStringLiteral("esta instrucción") : QStringLiteral("la instrucción %1").arg(first.text.toUpper()));
}


// What the session takes for granted when it runs a plan: the offsets it writes at lie in the first statement and
// come in order, a query neither counts rows nor writes, an IF has its condition and one statement each way, and a
// plan resting on keys says so at every level that holds it.
void checkPlan(const Plan& p) {
#ifndef QT_NO_DEBUG
    // With no SQL the length is -1, so that any offset set in such a plan fails the test.
    const qsizetype first = p.sql.isEmpty() ? -1 : p.sql.front().size();
    const auto within = [&](int at) { return at < 0 || (at <= first); };
    Q_ASSERT_X(within(p.columnListAt) && within(p.keyColumnAt) && within(p.identityValueAt), "checkPlan",
               "an offset outside the first statement");
    Q_ASSERT_X((p.identityColumnAt < 0) == (p.identityValueAt < 0), "checkPlan", "identity column without its value");
    Q_ASSERT_X(p.identityColumnAt < 0 || (p.identityColumnAt < p.identityValueAt && !p.insertColumns.isEmpty()),
               "checkPlan", "identity offsets out of order");
    Q_ASSERT_X(p.keyColumnAt < 0 || !p.indexColumns.isEmpty(), "checkPlan", "index key offset without its columns");
    Q_ASSERT_X(!(p.rows && p.counts), "checkPlan", "a query that counts rows");
    Q_ASSERT_X(!p.rows || p.kind == Plan::Kind::Sql, "checkPlan", "rows from a plan that runs no SQL");
    Q_ASSERT_X(p.columnTypes.isEmpty() || p.rows, "checkPlan", "column types of a plan with no rows");
    Q_ASSERT_X(p.kind != Plan::Kind::If || (!p.condition.isEmpty() && p.body.size() == 1 && p.otherwise.size() <= 1),
               "checkPlan", "an IF without its condition or its statements");
    if (p.kind == Plan::Kind::If || p.kind == Plan::Kind::Block) {
        const bool keyedBelow = std::any_of(p.body.cbegin(), p.body.cend(), [](const Plan& b) { return b.keyed; }) ||
                                std::any_of(p.otherwise.cbegin(), p.otherwise.cend(), [](const Plan& b) { return b.keyed; });
        Q_ASSERT_X(p.keyed == keyedBelow, "checkPlan", "a statement resting on keys hidden in a block");
    }
    for (const Plan& b : p.body) checkPlan(b);
    for (const Plan& b : p.otherwise) checkPlan(b);
#else
    Q_UNUSED(p);
#endif
}

// This plan depends on the schema and the keys it is given, not on the text alone, so it does not
// go through cache(), where the text is the key.
std::shared_ptr<const Plan> planFor(const QString& statement, const SchemaLookup& schema, const KeyLookup* keys) {
    Context cx(&schema, keys);
    Plan p = makePlan(cx, statement);
    checkPlan(p);
    return std::make_shared<const Plan>(std::move(p));
}

std::shared_ptr<const Plan> planFor(const QString& statement) {
    Cache& c = cache();
    {
        QMutexLocker l(&c.lock);
        auto it = c.plans.constFind(statement);
        if (it != c.plans.constEnd()) return it.value();
    }
    // Planned without the lock, so a long statement holds up no other thread. Two threads may plan
    // the same text at once and get equal plans, as no schema is used here. A statement that
    // throws is not remembered.
    Context cx;
    Plan made = makePlan(cx, statement);
    checkPlan(made);
    auto p = std::make_shared<const Plan>(std::move(made));
    QMutexLocker l(&c.lock);
    remember(c.plans, c.planChars, statement, std::shared_ptr<const Plan>(p), charsOf(*p));
    return p;
}

}  // namespace detail

QString rewrite(const QString& tsqlStatement) { return detail::render(*detail::planFor(tsqlStatement)); }

// Takes the texts and leaves the tokens behind. splitBatch uses it to keep a batch in the cache.
Batch::operator QStringList() const {
    QStringList texts;
    texts.reserve(size());
    for (const Statement& st : *this) texts << st.text;
    return texts;
}

namespace detail {

// starts, when given, receives the offset in the batch of each statement returned, in the same
// order. GO lines and lone semicolons give no statement and no offset.
Batch splitText(const QString& batch, QList<int>* starts) {
    Batch out;
    const QList<Token> toks = lex(batch);
    Context cx;
    const Splitter sp(cx, toks);
    const int end = int(toks.size());
    for (int i = 0; i < end;) {
        if (toks[i].is(Tok::Semi)) { ++i; continue; }
        int j = std::max(sp.statement(i, end), i + 1);
        // The semicolons that end a statement are kept out of its text and its tokens, so SELECT 1
        // and SELECT 1; give the same text.
        int last = j;
        while (last > i && toks[last - 1].is(Tok::Semi)) --last;
        if (!toks[i].isWord("GO")) {
            // Each statement's tokens go with it to its shape, which need not lex it again.
            QList<Token> own = toks.mid(i, last - i);   // never empty: last > i
            // A batch of one statement from its first character keeps the batch's tokens as they are (not copied).
            const int offset = own.front().pos;
            if (starts) *starts << offset;
            if (offset != 0)
                for (Token& t : own) {
                    // Token positions must fit the statement's own text: in a statement that
                    // begins at 10, a token at 17 of the batch is at 7.
                    t.pos -= offset;
                    t.end -= offset;
                }
            out << Statement{slice(batch, toks, i, last), std::move(own)};
        }
        i = j;
    }
    return out;
}

}  // namespace detail

Batch splitBatch(const QString& batch) {
    using namespace detail;
    Cache& c = cache();
    {
        // A batch split before comes back as its texts: each statement is read again by its shape if needed.
        QMutexLocker l(&c.lock);
        auto it = c.batches.constFind(batch);
        if (it != c.batches.constEnd()) {
            Batch out;
            // The cache keeps no tokens, so these statements come with an empty list, unlike those
            // of a first split.
            for (const QString& text : it.value()) out << Statement{text, {}};
            return out;
        }
    }
    Batch out = splitText(batch);
    // Kept from the second time a text comes (most texts of an insert come once).
    QMutexLocker l(&c.lock);
    // Only the hash of a new text is noted. Two texts with one hash do no harm beyond keeping the
    // second a turn early, since the cache itself is searched by the full text.
    if (!seenBefore(c.batchesSeen, qHash(batch))) return out;
    const QStringList texts = out;
    remember(c.batches, c.batchChars, batch, texts, charsOf(texts));
    return out;
}

}  // namespace tsql
