#include "platform/tsql/Rewriter.h"

#include "platform/tsql/Errors.h"
#include "platform/tsql/Lexer.h"
#include "platform/tsql/Runtime.h"
#include "platform/tsql/Session.h"
#include "platform/tsql/Types.h"

#include <QHash>
#include <algorithm>
#include <charconv>
#include <QMutex>
#include <QSet>
#include <QVarLengthArray>
#include <vector>

namespace tsql {
namespace detail {

namespace {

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

}  // namespace
}  // namespace detail
}  // namespace tsql

// Nodes are moved as bytes when a sequence grows or has nodes inserted or removed (QString and QList allow it).
Q_DECLARE_TYPEINFO(tsql::detail::Node, Q_RELOCATABLE_TYPE);

namespace tsql {
namespace detail {
namespace {

// s[i], or an empty node past either end, as value() gives it without the copy.
const Node& nodeAt(const Seq& s, qsizetype i) {
    static const Node none;
    return i >= 0 && i < s.size() ? s[i] : none;
}

Node tokenNode(Tok kind, const QString& text, bool raw = false) {
    Node n;
    n.t.kind = kind;
    n.t.text = text;
    n.raw = raw;
    return n;
}

Node rawNode(const QString& text) { return tokenNode(Tok::Ident, text, true); }
Node nameNode(const QString& name) { return tokenNode(Tok::QIdent, name); }
Node stringNode(const QString& s) { return tokenNode(Tok::String, s); }
Node opNode(const QString& op) { return tokenNode(Tok::Op, op); }
Node commaNode() { return tokenNode(Tok::Comma, QStringLiteral(",")); }

Node groupNode(Seq kids) {
    Node n;
    n.group = true;
    n.t.kind = Tok::LParen;
    n.kids = std::move(kids);
    return n;
}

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

Seq callSeq(const QString& fn, const QList<Seq>& args) { return {rawNode(fn), groupNode(joinArgs(args))}; }

Node collated(Seq expr, const char* collation) {
    expr.append(rawNode(QStringLiteral("COLLATE")));
    expr.append(rawNode(QString::fromLatin1(collation)));
    return groupNode(std::move(expr));
}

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

[[noreturn]] void syntaxNear(const QString& what) {
    throwSql(102, QStringLiteral("42000"), QStringLiteral("Sintaxis incorrecta cerca de '%1'.").arg(what));
}

// Statement texts may come from outside (saved searches, scripts): nesting (parentheses, CASE, IF, BEGIN, signs,
// operator chains) beyond this many levels of the rewriter's recursion is refused as SQL Server refuses it (191),
// before it could overflow the stack. SQLite's own expression depth limit (1000) is of the same order.
constexpr int MaxNesting = 1000;
thread_local int nesting = 0;

struct Deeper {
    Deeper() {
        if (++nesting > MaxNesting) {
            --nesting;
            throwSql(191, QStringLiteral("42000"),
                     QStringLiteral("Alguna parte de la instrucción SQL está anidada demasiado profundamente. "
                                    "Vuelva a escribir la consulta o divídala en consultas más pequeñas."));
        }
    }
    ~Deeper() { --nesting; }
    Deeper(const Deeper&) = delete;
    Deeper& operator=(const Deeper&) = delete;
};

Seq buildTree(const QList<Token>& toks, int& i, int end, bool nested) {
    const Deeper guard;
    Seq out;
    {
        // The nodes of this level counted ahead (up to a bound, so that deep nesting stays linear), to fill one list.
        int count = 0, depth = 0, j = i;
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
            Node g = groupNode(buildTree(toks, i, end, true));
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

Seq tree(const QList<Token>& toks, int from, int to) {
    int i = from;
    return buildTree(toks, i, to, false);
}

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
    QString take() {
        text_.truncate(n_);
        return std::move(text_);
    }

private:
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
bool boundaryWord(const Node& n);

void emitNode(const Node& n, SqlWriter& out) {
    if (n.group) {
        out.put(u'(');
        emitSeq(n.kids, out);
        out.put(u')');
        return;
    }
    if (n.t.param > 0) {
        out.put(u'?');
        out.put(QString::number(n.t.param));
        return;
    }
    switch (n.t.kind) {
    case Tok::Ident:
        if (!n.raw && sqliteOnlyKeywordAnyCase(n.t.text)) appendQuoted(out, n.t.text, u'"');
        else
            out.put(n.t.text);
        break;
    case Tok::QIdent: appendQuoted(out, n.t.text, u'"'); break;
    case Tok::String: appendQuoted(out, n.t.text, u'\''); break;
    case Tok::Binary:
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
            if (n.is(Tok::Comma) || n.is(Tok::Dot) || p.is(Tok::Dot)) space = false;
            if (n.group && (p.raw || p.is(Tok::QIdent) || (p.is(Tok::Ident) && !boundaryWord(p)))) space = false;
            if (space) out.put(u' ');
        }
        emitNode(n, out);
    }
}

QString toSql(const Seq& seq, qsizetype expected = 0) {
    SqlWriter out(expected);
    emitSeq(seq, out);
    return out.take();
}

// ---- statement boundaries ----------------------------------------------------------------------------------------

bool statementWord(const Token& t) {
    static const WordTable words(
        "SELECT INSERT UPDATE DELETE CREATE ALTER DROP IF BEGIN COMMIT ROLLBACK SET DECLARE EXEC EXECUTE "
        "TRUNCATE PRINT WHILE RETURN USE GRANT REVOKE DENY SAVE MERGE GO RAISERROR BREAK CONTINUE GOTO "
        "WAITFOR DBCC OPEN CLOSE FETCH DEALLOCATE BULK CHECKPOINT THROW");
    return t.kind == Tok::Ident && words.containsAnyCase(t.text);
}

class Splitter {
public:
    explicit Splitter(const QList<Token>& t) : t_(t) {}

    // Index just past the statement that begins at i (its semicolon included).
    int statement(int i, int end) const {
        if (i >= end) return end;
        const Deeper guard;
        const Token& a = t_[i];
        if (a.is(Tok::Semi)) return i + 1;
        if (a.isWord("IF")) {
            int j = statement(conditionEnd(i + 1, end), end);
            if (j < end && t_[j].isWord("ELSE")) j = statement(j + 1, end);
            return j;
        }
        if (a.isWord("BEGIN")) {
            if (i + 1 < end && (word(i + 1, "TRAN") || word(i + 1, "TRANSACTION") || word(i + 1, "DISTRIBUTED"))) {
                int j = i + 2;
                if (word(i + 1, "DISTRIBUTED") && j < end) ++j;
                if (j < end && ((t_[j].is(Tok::Ident) && !statementWord(t_[j]) && !word(j, "END") && !word(j, "ELSE")) ||
                                t_[j].is(Tok::Variable)))
                    ++j;
                return semi(j, end);
            }
            int j = i + 1;
            if (j < end && (word(j, "TRY") || word(j, "CATCH"))) ++j;
            while (j < end) {
                if (t_[j].is(Tok::Semi)) { ++j; continue; }
                if (word(j, "END")) {
                    ++j;
                    if (j < end && (word(j, "TRY") || word(j, "CATCH"))) ++j;
                    return semi(j, end);
                }
                const int k = statement(j, end);
                j = k > j ? k : j + 1;
            }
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
            for (int j = i + 2; j < end; ++j) {
                if (t_[j].is(Tok::LParen)) ++depth;
                else if (t_[j].is(Tok::RParen)) --depth;
                else if (depth == 0 && t_[j].isWord("GO")) return j;
            }
            return end;
        }
        if (a.isWord("GO")) {
            int j = i + 1;
            if (j < end && t_[j].is(Tok::Number)) ++j;
            return j;
        }
        const QString kind = a.is(Tok::Ident) ? a.text.toUpper() : QString();
        bool sawSet = false, sawSource = false, sawMain = false;
        const bool ddl = kind == QLatin1String("CREATE") || kind == QLatin1String("ALTER");
        int depth = 0, cases = 0;
        int j = i + 1;
        for (; j < end; ++j) {
            const Token& t = t_[j];
            if (t.is(Tok::LParen)) { ++depth; continue; }
            if (t.is(Tok::RParen)) { --depth; continue; }
            if (depth > 0) continue;
            if (t.is(Tok::Semi)) return j + 1;
            if (!t.is(Tok::Ident)) continue;
            if (t.isWord("CASE")) { ++cases; continue; }
            if (t.isWord("END")) {
                if (cases > 0) { --cases; continue; }
                return j;
            }
            if (cases > 0) continue;
            if (t.isWord("ELSE")) return j;
            if (t.isWord("VALUES") && kind == QLatin1String("INSERT")) sawSource = true;
            if (t.isWord("WITH")) {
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
                goesOn = prev == QLatin1String("UNION") || prev == QLatin1String("ALL") || prev == QLatin1String("EXCEPT") ||
                         prev == QLatin1String("INTERSECT") || (kind == QLatin1String("INSERT") && !sawSource) ||
                         (kind == QLatin1String("WITH") && !sawMain);
            } else if (w == QLatin1String("INSERT") || w == QLatin1String("UPDATE") || w == QLatin1String("DELETE")) {
                // ON DELETE / ON UPDATE of a foreign key in ALTER TABLE.
                goesOn = (ddl && (prev == QLatin1String("ON") || prev == QLatin1String("OF") || prev == QLatin1String("FOR") ||
                                  prev == QLatin1String("AFTER"))) ||
                         (kind == QLatin1String("WITH") && !sawMain);
            } else if (w == QLatin1String("SET")) {
                goesOn = (kind == QLatin1String("UPDATE") && !sawSet) ||
                         (ddl && (prev == QLatin1String("DELETE") || prev == QLatin1String("UPDATE")));
            } else if (w == QLatin1String("DROP") || w == QLatin1String("ALTER")) {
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
    const QList<Token>& t_;
};

// Source text of tokens [from, to).
QString slice(const QString& text, const QList<Token>& toks, int from, int to) {
    if (from >= to) return QString();
    return text.mid(toks[from].pos, toks[to - 1].end - toks[from].pos);
}

// ---- pass 1: names, hints, variables -----------------------------------------------------------------------------

bool isHint(const Node& n) {
    static const WordTable hints(
        "NOLOCK READUNCOMMITTED UPDLOCK ROWLOCK HOLDLOCK TABLOCK TABLOCKX PAGLOCK READPAST XLOCK "
        "SERIALIZABLE REPEATABLEREAD READCOMMITTED READCOMMITTEDLOCK NOWAIT INDEX FORCESEEK FORCESCAN "
        "NOEXPAND SNAPSHOT KEEPIDENTITY KEEPDEFAULTS FASTFIRSTROW");
    return n.is(Tok::Ident) && hints.containsAnyCase(n.t.text);
}

bool hintGroup(const Seq& kids) { return !kids.isEmpty() && isHint(kids[0]); }

QString collationFor(const QString& tsqlName) {
    const QString u = tsqlName.toUpper();
    if (u == QLatin1String(TextCollation) || u == QLatin1String(DateCollation) || u == QLatin1String(ExprCollation)) return u;
    if (u.contains(QLatin1String("_CS")) || u.endsWith(QLatin1String("_BIN")) || u.endsWith(QLatin1String("_BIN2")))
        return QStringLiteral("BINARY");
    return QString::fromLatin1(TextCollation);
}

// A word as toUpper() writes it, compared without that copy when the word is ASCII (nearly every one).
class Upper {
public:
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

void cleanup(Seq& seq) {
    const Seq& cs = seq;   // reads without the detach check of the non-const operator[]
    for (int i = 0; i < seq.size();) {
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
        if (n.isWord("OPTION") && i + 1 < seq.size() && cs[i + 1].group) {
            seq.remove(i, 2);
            continue;
        }
        if (n.is(Tok::Variable)) {
            const QString v = n.upper();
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
                const QString view = (n.upper() + QLatin1Char('_') + cs[i + 2].upper()).toLower();
                seq.remove(i, 3);
                seq.insert(i, rawNode(view));
                ++i;
                continue;
            }
        }
        if (n.is(Tok::Ident) && n.t.text.startsWith(QLatin1Char('#'))) {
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

enum class Wrap { None, Text, Date };

struct FnMap {
    const char* tsql;
    const char* sqlite;
    Wrap wrap;
};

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

Seq datePartArg(const Seq& a) {
    if (a.size() == 1 && (a[0].isName() || a[0].is(Tok::String))) return {stringNode(a[0].t.text)};
    syntaxNear(toSql(a));
}

void functions(Seq& seq) {
    for (Node& n : seq)
        if (n.group) functions(n.kids);
    for (int i = 0; i + 1 < seq.size(); ++i) {
        const Node& n = seq[i];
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
            const Seq call = callSeq(QStringLiteral("tsql_") + name.toLower(), a);
            if (name == QLatin1String("DATEADD")) replace(collated(call, DateCollation));
            else if (name == QLatin1String("DATENAME")) replace(collated(call, ExprCollation));
            else replace(groupNode(call));
            continue;
        }
        if (name == QLatin1String("IDENT_CURRENT")) {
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
thread_local qsizetype copiedNodes = 0;

qsizetype nodeCount(const Seq& s) {
    qsizetype n = s.size();
    for (const Node& k : s)
        if (k.group) n += nodeCount(k.kids);
    return n;
}

void copied(const Seq& s) {
    copiedNodes += nodeCount(s);
    if (copiedNodes > MaxCopiedNodes)
        throwSql(8623, QStringLiteral("42000"),
                 QStringLiteral("El procesador de consultas se quedó sin recursos internos y no pudo generar un plan de "
                                "consulta. Simplifique la consulta."));
}

bool clauseWord(const Node& n) {
    static const char* const words[] = {"FROM", "INTO", "WHERE", "GROUP", "HAVING", "ORDER", "UNION", "EXCEPT",
                                        "INTERSECT", "FOR", "OPTION"};
    for (const char* w : words)
        if (n.isWord(w)) return true;
    return false;
}

void selects(Seq& seq) {
    const Seq& cs = seq;   // reads without the detach check of the non-const operator[]
    for (Node& n : seq)
        if (n.group) selects(n.kids);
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
            Node count = cs[j + 1];
            int k = j + 2;
            bool percent = false;
            if (k < seq.size() && cs[k].isWord("PERCENT")) { percent = true; ++k; }
            if (k + 1 < seq.size() && cs[k].isWord("WITH") && cs[k + 1].isWord("TIES"))
                unsupported(QStringLiteral("TOP ... WITH TIES"));
            seq.remove(j, k - j);
            scopeEnd -= k - j;
            Seq limit;
            if (percent) {
                const bool all = count.is(Tok::Number) && count.t.text.toDouble() >= 100;
                if (!all) {
                    // The share of the rows, rounded up, counted on the same query without its order.
                    int orderAt = scopeEnd;
                    for (int m = i + 1; m < scopeEnd; ++m)
                        if (cs[m].isWord("ORDER")) { orderAt = m; break; }
                    Seq inner = seq.mid(i, orderAt - i);
                    copied(inner);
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
            if (k - itemStart >= 3 && (cs[itemStart].isName() || cs[itemStart].is(Tok::String)) &&
                cs[itemStart + 1].isOp("=")) {
                const QString alias = cs[itemStart].t.text;
                seq.remove(itemStart, 2);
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

// ---- pass 4: expressions -----------------------------------------------------------------------------------------

bool boundaryWord(const Node& n) { return n.is(Tok::Ident) && !n.raw && n.t.keyword; }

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

// The expression nodes of the rewrites under way on this thread, kept in blocks that are used again: each
// expression read takes nodes above the ones its callers hold and gives them back once written (no node outlives
// the rewrite of its expression), so a statement's expressions cost no allocation of their own.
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
        if (top_ == 0 && blocks_.size() > KeptBlocks) blocks_.resize(KeptBlocks);  // after an outsized expression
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
    static constexpr size_t KeptBlocks = 8;
    std::vector<std::unique_ptr<Expr[]>> blocks_;
    qsizetype top_ = 0;
};

ExprPool& exprPool() {
    thread_local ExprPool pool;
    return pool;
}

struct ExprScope {
    const qsizetype mark = exprPool().top();
    ExprScope() = default;
    ~ExprScope() { exprPool().release(mark); }
    ExprScope(const ExprScope&) = delete;
    ExprScope& operator=(const ExprScope&) = delete;
};

// ---- static types ------------------------------------------------------------------------------------------------
// SQL Server gives an expression the type its operands' declared types make by its precedence rules, whatever the
// values are; SQLite types values one by one. Where the session tells the columns' declared types, the rewriter
// works the expression's type out and makes it explicit: money and decimal arithmetic rounded to its scale, ISNULL
// converting to its first argument's type, money and decimal written as text with their decimals, a text meeting a
// number converted to it. Unknown types leave the expression as SQLite reads it.

// What a transformed range tells about its expressions.
struct Typing {
    TypeSpec last;                    // type of the last expression read
    int expressions = 0;
    QList<TypeSpec> branches;         // CASE: the types after THEN and ELSE
    QList<TypeSpec>* items = nullptr; // wanted: the types of the first SELECT's items
    bool starred = false;             // that select list holds * (its items are not its columns)
};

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

thread_local const SchemaLookup* schemaLookup = nullptr;   // set while a session's plan is made
// The tables a plan has asked about: a few per statement, found by their names as written, any case.
using KnownTables = QVarLengthArray<QPair<QString, ColumnTypes>, 4>;
thread_local KnownTables* knownTables = nullptr;
thread_local const Scope* currentScope = nullptr;

QList<Source> sourcesOf(const Seq& in, int selectAt);
TypeSpec derivedColumn(const Seq& query, const QString& column, const Scope* outer);

TypeSpec columnType(const QString& qualifier, const QString& column) {
    if (!schemaLookup) return {};
    for (const Scope* s = currentScope; s; s = s->outer) {
        for (const Source& src : s->sources) {
            const bool named = qualifier.compare(src.alias, Qt::CaseInsensitive) == 0 ||
                               qualifier.compare(src.table, Qt::CaseInsensitive) == 0;
            if (!qualifier.isEmpty() && !named) continue;
            if (src.derived) {
                const TypeSpec t = derivedColumn(*src.derived, column, s->outer);
                if (t.kind != Kind::Unknown || !qualifier.isEmpty()) return t;
                continue;
            }
            if (src.table.isEmpty()) return {};
            const ColumnTypes* columns = nullptr;
            for (const auto& known : std::as_const(*knownTables))
                if (known.first.compare(src.table, Qt::CaseInsensitive) == 0) columns = &known.second;
            if (!columns) {
                knownTables->append({src.table, (*schemaLookup)(src.table)});
                columns = &knownTables->last().second;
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

// A column of a derived table (the grid's pages): through *, t.*, a column or an alias of a column.
TypeSpec derivedColumn(const Seq& query, const QString& column, const Scope* outer) {
    const Deeper guard;
    if (!nodeAt(query, 0).isWord("SELECT")) return {};
    const Scope inner{sourcesOf(query, 0), outer};
    const Scope* const saved = currentScope;
    struct Restore {
        const Scope* s;
        ~Restore() { currentScope = s; }
    } restore{saved};
    currentScope = &inner;
    int start = nodeAt(query, 1).isWord("DISTINCT") || nodeAt(query, 1).isWord("ALL") ? 2 : 1;
    for (int k = start; k <= query.size(); ++k) {
        const bool end = k == query.size() || clauseWord(query[k]) || query[k].isRawWord("LIMIT");
        if (!end && !query[k].is(Tok::Comma)) continue;
        const Seq item = query.mid(start, k - start);
        const int n = int(item.size());
        if (n == 1 && item[0].isOp("*")) {
            const TypeSpec t = columnType(QString(), column);
            if (t.kind != Kind::Unknown) return t;
        } else if (n == 3 && item[1].is(Tok::Dot) && item[2].isOp("*")) {
            const TypeSpec t = columnType(item[0].t.text, column);
            if (t.kind != Kind::Unknown) return t;
        } else if (n > 0 && item[n - 1].isName()) {
            Seq expr = item;
            if (n >= 3 && item[n - 2].isWord("AS")) expr = item.mid(0, n - 2);
            else if (n >= 2 && item[n - 2].isName()) expr = item.mid(0, n - 1);
            if (item[n - 1].t.text.compare(column, Qt::CaseInsensitive) == 0) {
                if (expr.size() == 1 && expr[0].isName()) return columnType(QString(), expr[0].t.text);
                if (expr.size() == 3 && expr[1].is(Tok::Dot) && expr[0].isName() && expr[2].isName())
                    return columnType(expr[0].t.text, expr[2].t.text);
                return {};
            }
        }
        if (end) break;
        start = k + 1;
    }
    return {};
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

Seq transformExprs(const Seq& in);
Seq transformRange(const Seq& in, int& i, bool toEnd, Typing* typing = nullptr);

class ExprParser {
public:
    ExprParser(const Seq& s, int& i) : s_(s), i_(i) {}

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
            Expr* e = exprPool().make();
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
        const Deeper guard;
        Expr* e = exprPool().make();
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
            // Rewritten here up to its own END: nested CASEs take one pass over the text, not one each.
            e->leaf.append(n);
            ++i_;
            Typing typing;
            e->leaf += transformRange(s_, i_, true, &typing);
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

Seq emitExpr(const ExprP& e, TypeSpec& t);

bool isStringLiteral(const ExprP& e) {
    return e->type == Expr::Leaf && e->leaf.size() == 1 && e->leaf.at(0).is(Tok::String);
}

bool hasCollate(const Seq& s) {
    for (const Node& n : s)
        if (n.isRawWord("COLLATE")) return true;
    return false;
}

// A leaf: literal, name, call, parenthesized expression or subquery, CASE (already rewritten), with its type.
Seq emitLeaf(const Expr& e, TypeSpec& t) {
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
                a = transformRange(a, j, false, &typing);
                types << (typing.expressions == 1 ? typing.last : TypeSpec{});
            }
            n.kids = joinArgs(args);
            const QString fn = leaf[k - 1].t.text;
            t = functionType(fn, splitCommas(leaf[k].kids), types);
            out.append(std::move(n));
            const QString f = fn.toLower();
            // ISNULL converts its second argument to the first's type ('' is 0 for a number).
            if (f == QLatin1String("ifnull") && types.value(0).isNumber())
                out = {groupNode(callSeq(QStringLiteral("tsql_convert"), {{stringNode(types[0].tsqlName())}, out}))};
            else if (f == QLatin1String("tsql_avg") || f == QLatin1String("tsql_sum")) out = exactAs(t, out);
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
        Typing typing;
        int j = 0;
        n.kids = transformRange(n.kids, j, false, &typing);
        if (leaf.size() == 1 || (k == 0 && hasCollate(leaf)))
            t = typing.expressions == 1 && !nodeAt(n.kids, 0).isWord("SELECT") ? typing.last : TypeSpec{};
        out.append(std::move(n));
    }
    if (t.kind == Kind::Unknown && first.isName() && !nodeAt(leaf, 1).group) {
        // A column: name or qualifier.name.
        if (leaf.size() == 1) t = columnType(QString(), first.t.text);
        else if (leaf.size() == 3 && leaf[1].is(Tok::Dot) && leaf[2].isName()) t = columnType(first.t.text, leaf[2].t.text);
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

Seq operand(const ExprP& e, TypeSpec& t) {
    Seq s = emitExpr(e, t);
    if (e->type == Expr::Binary) return {groupNode(s)};
    return s;
}

// A text meeting a number is read as that number's type; one that is no number fails (245).
Seq asNumber(const Seq& text, const TypeSpec& number) {
    const QString target = number.isInteger() ? QStringLiteral("int") : QString::fromLatin1(number.kind == Kind::Decimal ? "numeric" : "float");
    return {groupNode(callSeq(QStringLiteral("tsql_number"), {text, {stringNode(target)}}))};
}

Seq emitExpr(const ExprP& e, TypeSpec& t) {
    const Deeper guard;
    t = {};
    switch (e->type) {
    case Expr::Leaf: return emitLeaf(*e, t);
    case Expr::Unary: {
        Seq out = {e->op};
        out += operand(e->l, t);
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
            return callSeq(eq ? QStringLiteral("tsql_eq_empty") : QStringLiteral("tsql_ne_empty"), {emitExpr(other, lt)});
        }
        Seq l = operand(e->l, lt), r = operand(e->r, rt);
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
    } else if (op == QLatin1String("+") || op == QLatin1String("-") || op == QLatin1String("/") || op == QLatin1String("%")) {
        const char* fn = op == QLatin1String("+") ? "tsql_add" : op == QLatin1String("-") ? "tsql_sub" : op == QLatin1String("/") ? "tsql_div" : "tsql_mod";
        Seq l = emitExpr(e->l, lt), r = emitExpr(e->r, rt);
        out = callSeq(QString::fromLatin1(fn), {l, r});
    } else {
        out = operand(e->l, lt);
        out.append(e->op);
        out += operand(e->r, rt);
    }
    t = arithmeticType(op, lt, rt);
    if (t.kind == Kind::Money || t.kind == Kind::SmallMoney || t.kind == Kind::Decimal) return exactAs(t, out);
    if (op == QLatin1String("+") && (t.isText() || t.kind == Kind::Unknown)) return {collated(out, ExprCollation)};
    return out;
}

Seq transformExprs(const Seq& in) {
    int i = 0;
    return transformRange(in, i, false);
}

bool isStar(const ExprP& e) { return e->type == Expr::Leaf && !e->leaf.isEmpty() && e->leaf.constLast().isOp("*"); }

bool followedBy(const Seq& in, int i, const char* word) {
    return nodeAt(in, i).isWord(word) || (nodeAt(in, i).isWord("NOT") && nodeAt(in, i + 1).isWord(word));
}

// Rewrites the expressions of in from i; with toEnd, stops at an END that closes the CASE being read.
Seq transformRange(const Seq& in, int& i, bool toEnd, Typing* typing) {
    const Deeper guard;
    const Scope* const outer = currentScope;
    struct Restore {
        const Scope* s;
        ~Restore() { currentScope = s; }
    } restore{outer};
    Scope scope;   // of the SELECT, UPDATE or DELETE read at this level
    if (i == 0 && !toEnd && (nodeAt(in, 0).isWord("UPDATE") || nodeAt(in, 0).isWord("DELETE"))) {
        const int at = nodeAt(in, 1).isWord("FROM") ? 2 : 1;
        if (at < in.size() && in[at].isName()) {   // UPDATE alone in parentheses names no table
            scope.sources = {Source{QString(), in[at].t.text}};
            scope.outer = outer;
            currentScope = &scope;
        }
    }
    Seq out;
    if (!toEnd) out.reserve(in.size() - i);
    int between = 0;   // 1: after BETWEEN, 2: after its AND
    int list = 0;      // a select list: 1 where an item begins, 2 inside an item
    int selects = 0;
    while (i < in.size()) {
        if (toEnd && in[i].isWord("END")) break;
        ExprParser p(in, i);
        if (p.canStart(i)) {
            const ExprScope nodes;  // this expression's, given back once it is written
            const bool item = list == 1;
            const bool branch = i > 0 && (in[i - 1].isWord("THEN") || in[i - 1].isWord("ELSE"));
            ExprP e = p.parse(0);
            TypeSpec t;
            Seq s = emitExpr(e, t);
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
                if (item && selects == 1 && typing->items) {
                    typing->items->append(t);
                    if (isStar(e)) typing->starred = true;
                }
                if (branch) typing->branches << t;
                typing->last = t;
                ++typing->expressions;
            }
            if (item) list = 2;
            out += s;
            if (between == 2) between = 0;
            continue;
        }
        Node n = in[i++];
        if (n.isWord("SELECT")) {
            ++selects;
            scope.sources = sourcesOf(in, i - 1);
            scope.outer = outer;
            currentScope = &scope;
            list = 1;
        } else if (list == 1 && n.isOp("*")) {
            if (typing && selects == 1) typing->starred = true;
            list = 2;
        } else if (list == 2 && n.is(Tok::Comma)) {
            list = 1;
        } else if (list != 0 && !(list == 1 && (n.isWord("DISTINCT") || n.isWord("ALL"))) && clauseWord(n)) {
            list = 0;
        }
        if (n.isWord("BETWEEN")) between = 1;
        else if (n.isWord("AND") && between == 1) between = 2;
        else if (!n.isWord("NOT")) between = between == 1 ? 1 : 0;
        if (n.group) n.kids = transformExprs(n.kids);
        out.append(std::move(n));
    }
    return out;
}

// ---- statements --------------------------------------------------------------------------------------------------

QString nameOf(const Node& n) {
    if (!n.isName()) syntaxNear(n.t.text);
    return n.t.text;
}

// ---- page reads: NOT IN over the skipped keys as OFFSET -----------------------------------------------------------

// The grid reads a page as
//   SELECT TOP n <list> FROM T WHERE k NOT IN (SELECT TOP m k FROM T [WHERE c] ORDER BY o) [AND c] ORDER BY o
// which SQLite answers by listing the m skipped keys and testing every row against the list: its cost grows with
// the page number. When k is unique and never Null in T and o orders the rows totally (it names such a column),
// the rows not among the first m are exactly those after them, so the same page is ORDER BY o LIMIT n OFFSET m.
// When o may tie rows (a date), T-SQL leaves open which of the tied rows each TOP takes, and the two halves may
// choose apart (a row on two pages, another on none): the page is read as ORDER BY o, k LIMIT n OFFSET m, one of
// the answers the statement allows, and every page a slice of one order. Repeated or Null keys keep the statement.

thread_local const KeyLookup* keyLookup = nullptr;   // set while a session's plan is made
thread_local bool pageReadValues = false;             // a match compared values taken out as parameters
thread_local bool pageNeedsValues = false;            // a page read would be rewritten but for those values
thread_local bool pageRewritten = false;              // a page read of the statement was rewritten

bool sameNode(const Node& a, const Node& b);

bool sameRange(const Seq& a, int af, int at, const Seq& b, int bf, int bt) {
    if (at - af != bt - bf) return false;
    for (int i = 0; i < at - af; ++i)
        if (!sameNode(a[af + i], b[bf + i])) return false;
    return true;
}

bool sameNode(const Node& a, const Node& b) {
    if (a.group != b.group || a.raw != b.raw) return false;
    if (a.group) return sameRange(a.kids, 0, int(a.kids.size()), b.kids, 0, int(b.kids.size()));
    if (a.t.param > 0 || b.t.param > 0) {
        // Values of a shape, unknown here: alike so far, to be compared by the statement planned with its values.
        pageReadValues = true;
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
bool sameConjuncts(const Seq& sa, const Ranges& a, const Seq& sb, Ranges b, int first) {
    if (a.size() != b.size() - first) return false;
    for (const auto& x : a) {
        int found = -1;
        for (int j = first; j < b.size() && found < 0; ++j)
            if (sameRange(sa, x.first, x.second, sb, b[j].first, b[j].second)) found = j;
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

// The page read at the top of s rewritten in place; false when s is not one or the rewrite cannot be proved.
// The cheap tests of its form come first: most statements fail at the first.
bool pageAsOffset(Seq& seq) {
    const Seq& s = seq;   // reads without the detach check of the non-const operator[]
    pageReadValues = false;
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
    if (!topSelect(in, inner) || inner.from != 4 || !sameNode(in[3], key)) return false;
    // The same table, order and conditions inside and out.
    if (!sameNode(in[inner.from + 1], s[outer.from + 1])) return false;
    if (!sameRange(in, inner.order, int(in.size()), s, outer.order, int(s.size()))) return false;
    const QVarLengthArray<int, 4> order = orderColumns(s, outer.order + 2, int(s.size()));
    if (order.isEmpty()) return false;
    const Ranges outerConds = conjuncts(s, w + 1, outer.order);
    if (outerConds.first().second != w + 5) return false;
    const Ranges innerConds = inner.where > 0 ? conjuncts(in, inner.where + 1, inner.order) : Ranges{};
    if (!sameConjuncts(in, innerConds, s, outerConds, 1)) return false;
    if (!plainList(s, kTopCount + 1, outer.from) || !keyLookup) return false;
    // Proved from the schema last (the only step that asks the database).
    const QString& table = s[outer.from + 1].t.text;
    if (!(*keyLookup)(table, key.t.text)) return false;
    const bool total =
        std::any_of(order.cbegin(), order.cend(), [&](int c) { return (*keyLookup)(table, s[c].t.text); });
    if (pageReadValues) {
        pageNeedsValues = true;
        return false;
    }

    const Node n = s[kTopCount];
    const Node m = in[kTopCount];
    if (!total) {
        // Ties by the key, in the direction of the last column (an index on o that ends with k reads it straight).
        const bool descending = s.last().isWord("DESC");
        const Node k = key;   // a copy: the append may move what key refers to
        seq.append(commaNode());
        seq.append(k);
        if (descending) seq.append(rawNode(QStringLiteral("DESC")));
    }
    // Without the NOT IN condition (and its AND, or the WHERE when it was the only one) and TOP, then the limits.
    if (outerConds.size() == 1) seq.remove(w, 5);
    else seq.remove(w + 1, 5);
    seq.remove(kTopCount - 1, 2);   // TOP n
    seq.append(rawNode(QStringLiteral("LIMIT")));
    seq.append(n);
    seq.append(rawNode(QStringLiteral("OFFSET")));
    seq.append(m);
    pageRewritten = true;
    return true;
}

// Every page read of a statement, at any depth.
void pagesAsOffset(Seq& seq) {
    const Seq& cs = seq;
    for (int i = 0; i < cs.size(); ++i)
        if (cs[i].group && !cs[i].kids.isEmpty()) pagesAsOffset(seq[i].kids);
    if (!cs.isEmpty() && cs[0].isWord("SELECT")) pageAsOffset(seq);
}

Seq dmlPasses(Seq seq) {
    cleanup(seq);
    functions(seq);
    pagesAsOffset(seq);
    selects(seq);
    return seq;
}

int findWord(const Seq& seq, const char* w, int from = 0) {
    for (int i = from; i < seq.size(); ++i)
        if (seq[i].isWord(w)) return i;
    return -1;
}

Plan dmlPlan(const QList<Token>& toks) {
    pageRewritten = false;
    Seq seq = dmlPasses(tree(toks, 0, int(toks.size())));
    Plan p;
    p.kind = Plan::Kind::Sql;
    p.keyed = pageRewritten;
    const QString head = nodeAt(seq, 0).upper();
    if (head == QLatin1String("INSERT")) {
        p.counts = true;
        if (seq.size() > 1 && !seq[1].isWord("INTO")) seq.insert(1, rawNode(QStringLiteral("INTO")));
        if (seq.size() < 3) syntaxNear(QStringLiteral("INSERT"));
        p.table = nameOf(seq[2]);
        if (seq.size() > 3 && (seq[3].isWord("EXEC") || seq[3].isWord("EXECUTE")))
            unsupported(QStringLiteral("INSERT ... EXEC"));
        const bool hasList = seq.size() > 3 && seq[3].group && !(nodeAt(seq[3].kids, 0).isWord("SELECT"));
        const bool defaults = seq.size() > 3 && seq[3].isWord("DEFAULT");
        if (!hasList && !defaults) seq.insert(3, rawNode(QStringLiteral("/*columns*/")));
        // One row of values for listed columns: where the session may add the identity column and its next value.
        if (hasList && seq.size() == 6 && seq[4].isWord("VALUES") && seq[5].group) {
            bool names = true;
            for (const Seq& item : splitCommas(seq[3].kids)) {
                names = names && item.size() == 1 && item[0].isName();
                if (names) p.insertColumns << item[0].t.text;
            }
            if (names) {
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
    QString sql = toSql(transformRange(seq, at, false, &typing), length * 2 + 64);
    // Result columns that are expressions take SQL Server's type where it is a number; the rest are typed by value.
    if (p.rows && !typing.starred)
        for (const TypeSpec& t : std::as_const(items)) p.columnTypes << (t.isNumber() ? t.tsqlName() : QString());
    // The markers are looked for only from the first '/' on (most statements have none).
    const qsizetype slash = sql.indexOf(u'/');
    const int marker = slash < 0 ? -1 : int(sql.indexOf(u"/*columns*/", slash));
    if (marker >= 0) {
        sql.remove(marker, 11);
        p.columnListAt = marker;
    }
    const int idColumn = slash < 0 ? -1 : int(sql.indexOf(u" /*idcol*/", std::max<qsizetype>(slash - 1, 0)));
    if (idColumn >= 0) {
        sql.remove(idColumn, 10);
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

QString expressionSql(Seq seq) {
    cleanup(seq);
    functions(seq);
    selects(seq);
    return toSql(transformExprs(seq));
}

// ---- CREATE TABLE and columns ------------------------------------------------------------------------------------

struct ColumnDef {
    QString sql;
    bool identity = false;
    qint64 seed = 1, increment = 1;
    bool nullable = true;
    bool hasDefault = false;
    bool withValues = false;
    bool keyOrUnique = false;
};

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

QString defaultExpr(const Seq& item, int& i) {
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
    return QLatin1Char('(') + expressionSql(expr) + QLatin1Char(')');
}

ColumnDef columnDef(const Seq& item) {
    ColumnDef c;
    const QString name = nameOf(item.value(0));
    int i = 1;
    if (i < item.size() && item[i].isWord("AS")) {
        Seq expr;
        for (++i; i < item.size() && !item[i].isWord("PERSISTED"); ++i) expr.append(item[i]);
        c.sql = quoteName(name) + QStringLiteral(" AS (") + expressionSql(expr) + QLatin1Char(')');
        return c;
    }
    if (i >= item.size() || !item[i].isName()) syntaxNear(name);
    Seq typeSeq = {item[i++]};
    if (i < item.size() && item[i].group) typeSeq.append(item[i++]);
    const QString typeName = typeText(typeSeq);
    const TypeSpec t = parseType(typeName, false);
    if (t.kind == Kind::Unknown) unsupported(QStringLiteral("el tipo de datos %1").arg(typeName));
    QString collation = t.isText() ? QString::fromLatin1(TextCollation) : t.isDate() ? QString::fromLatin1(DateCollation) : QString();
    QStringList parts;
    QString constraintName;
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
            constraintName.clear();
            parts << QStringLiteral("DEFAULT ") + defaultExpr(item, i);
            c.hasDefault = true;
        } else if (n.isWord("WITH") && i + 1 < item.size() && item[i + 1].isWord("VALUES")) {
            c.withValues = true;
            i += 2;
        } else if (n.isWord("CHECK") && i + 1 < item.size() && item[i + 1].group) {
            parts << named() + QStringLiteral("CHECK (") + expressionSql(item[i + 1].kids) + QLatin1Char(')');
            i += 2;
        } else if (n.isWord("FOREIGN") && i + 1 < item.size() && item[i + 1].isWord("KEY")) {
            i += 2;
        } else if (n.isWord("REFERENCES")) {
            const QString pre = named();
            parts << pre + referencesClause(item, i);
        } else if (n.isWord("COLLATE") && i + 1 < item.size()) {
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
QString tableConstraint(const Seq& item, int i, const QString& name, const QString& table, QStringList& extra) {
    const QString pre = name.isEmpty() ? QString() : QStringLiteral("CONSTRAINT ") + quoteName(name) + QLatin1Char(' ');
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
        return pre + QStringLiteral("CHECK (") + expressionSql(item[i + 1].kids) + QLatin1Char(')');
    if (item.value(i).isWord("INDEX")) {
        const QString index = nameOf(item.value(i + 1));
        int k = i + 2;
        const bool unique = findWord(item, "UNIQUE", i) >= 0;
        extra << QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                     .arg(unique ? QStringLiteral("UNIQUE ") : QString(), quoteName(index), quoteName(table), columnsAt(k));
        return QString();
    }
    syntaxNear(item.value(i).t.text);
}

bool constraintStart(const Node& n) {
    return n.isWord("CONSTRAINT") || n.isWord("PRIMARY") || n.isWord("UNIQUE") || n.isWord("FOREIGN") ||
           n.isWord("CHECK") || n.isWord("INDEX");
}

void trailingOptionsOnly(const Seq& seq, int from) {
    for (int i = from; i < seq.size(); ++i) {
        if (seq[i].isWord("ON") || seq[i].isWord("TEXTIMAGE_ON") || seq[i].isWord("FILESTREAM_ON")) { ++i; continue; }
        if (seq[i].isWord("WITH") && i + 1 < seq.size() && seq[i + 1].group) { ++i; continue; }
        if (seq[i].is(Tok::Semi)) continue;
        syntaxNear(seq[i].t.text);
    }
}

Plan createTable(Seq seq) {
    cleanup(seq);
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
            const QString c = tableConstraint(item, named ? 2 : 0, named ? nameOf(item.value(1)) : QString(), table, extra);
            if (!c.isEmpty()) defs << c;
            continue;
        }
        const ColumnDef c = columnDef(item);
        if (c.identity) {
            if (p.identity) unsupported(QStringLiteral("dos columnas IDENTITY en una tabla"));
            p.identity = Plan::Identity{nameOf(item[0]), c.seed, c.increment};
        }
        defs << c.sql;
    }
    trailingOptionsOnly(seq, 4);
    const bool temp = table.startsWith(QLatin1Char('#'));
    p.sql << QStringLiteral("CREATE %1TABLE %2 (%3)").arg(temp ? QStringLiteral("TEMP ") : QString(), quoteName(table), defs.join(QStringLiteral(", ")));
    p.sql += extra;
    return p;
}

Plan createIndex(Seq seq) {
    cleanup(seq);
    int i = 1;
    bool unique = false;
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
        p.keyColumnAt = int(sql.size()) - 1;
        for (const Seq& item : splitCommas(seq[i + 4].kids)) p.indexColumns << nameOf(item.value(0));
    }
    int k = i + 5;
    if (k < seq.size() && seq[k].isWord("INCLUDE") && k + 1 < seq.size() && seq[k + 1].group) k += 2;
    if (k < seq.size() && seq[k].isWord("WHERE")) {
        Seq filter;
        for (++k; k < seq.size() && !seq[k].isWord("WITH") && !seq[k].isWord("ON"); ++k) filter.append(seq[k]);
        sql += QStringLiteral(" WHERE ") + expressionSql(filter);
    }
    trailingOptionsOnly(seq, k);
    p.kind = Plan::Kind::Sql;
    p.table = table;
    p.sql << sql;
    return p;
}

// CREATE VIEW name [(columns)] [WITH options] AS body; the view's statements (ALTER VIEW replaces it).
Plan createView(Seq seq, int nameAt, bool replace) {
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
    functions(body);
    selects(body);
    Plan p;
    p.kind = Plan::Kind::Sql;
    p.table = view;
    p.after = Plan::After::WritableView;
    if (replace) p.sql << QStringLiteral("DROP VIEW IF EXISTS ") + quoteName(view);
    p.sql << QStringLiteral("CREATE VIEW ") + quoteName(view) + columns + QStringLiteral(" AS ") + toSql(transformExprs(body));
    return p;
}

Plan alterTable(Seq seq) {
    cleanup(seq);
    const QString table = nameOf(seq.value(2));
    Plan p;
    p.kind = Plan::Kind::Sql;
    p.table = table;
    p.after = Plan::After::RefreshTable;
    const Node& verb = seq.value(3);
    const Seq rest = seq.mid(4);
    if (verb.isWord("ADD")) {
        for (const Seq& item : splitCommas(rest)) {
            if (item.isEmpty()) syntaxNear(QStringLiteral(","));
            if (constraintStart(item[0])) {
                const bool named = item[0].isWord("CONSTRAINT");
                const int at = named ? 2 : 0;
                const QString name = named ? nameOf(item.value(1)) : QString();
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
            const ColumnDef c = columnDef(item);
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
        if (rest.value(0).isWord("CONSTRAINT")) {
            for (const Seq& item : splitCommas(rest.mid(1)))
                p.sql << QStringLiteral("DROP INDEX ") + quoteName(nameOf(item.value(0)));
            return p;
        }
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
    if (seq.value(2).isWord("IF") && seq.value(3).isWord("EXISTS")) {
        ifExists = true;
        i = 4;
    }
    Plan p;
    p.kind = Plan::Kind::Sql;
    const QList<Seq> items = splitCommas(seq.mid(i));
    const QString guard = ifExists ? QStringLiteral("IF EXISTS ") : QString();
    if (what == QLatin1String("TABLE")) {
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
            p.sql << QStringLiteral("DROP INDEX ") + guard + quoteName(index);
        }
        return p;
    }
    unsupported(QStringLiteral("DROP %1").arg(what));
}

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
        if (value(2) != QLatin1String("OFF")) unsupported(QStringLiteral("SET %1 ON").arg(option));
        return p;
    }
    if (option == QLatin1String("ROWCOUNT")) {
        if (toks.value(2).text != QLatin1String("0")) unsupported(QStringLiteral("SET ROWCOUNT"));
        return p;
    }
    if (option == QLatin1String("IDENTITY_INSERT")) {
        int i = 2;
        QString table;
        for (; i < toks.size() && !toks[i].isWord("ON") && !toks[i].isWord("OFF"); ++i)
            if (toks[i].is(Tok::Ident) || toks[i].is(Tok::QIdent)) table = toks[i].text;
        p.kind = Plan::Kind::IdentityInsert;
        p.table = table;
        p.on = toks.value(i).isWord("ON");
        if (table.isEmpty() || i + 1 != toks.size()) syntaxNear(QStringLiteral("IDENTITY_INSERT"));
        return p;
    }
    unsupported(QStringLiteral("SET %1").arg(toks.value(1).text));
}

Plan makePlan(const QString& text);

// A statement holding a page read that rests on keys is planned again when the schema changes, however deep.
bool anyKeyed(const QList<Plan>& plans) {
    return std::any_of(plans.cbegin(), plans.cend(), [](const Plan& b) { return b.keyed; });
}

Plan ifPlan(const QString& text, const QList<Token>& toks) {
    const Splitter sp(toks);
    const int end = int(toks.size());
    const int condEnd = sp.conditionEnd(1, end);
    if (condEnd <= 1 || condEnd >= end) syntaxNear(QStringLiteral("IF"));
    Plan p;
    p.kind = Plan::Kind::If;
    p.condition = QStringLiteral("SELECT CASE WHEN ") + expressionSql(tree(toks, 1, condEnd)) + QStringLiteral(" THEN 1 ELSE 0 END");
    const int bodyEnd = sp.statement(condEnd, end);
    p.body << makePlan(slice(text, toks, condEnd, bodyEnd));
    if (bodyEnd < end && toks[bodyEnd].isWord("ELSE")) {
        const int elseEnd = sp.statement(bodyEnd + 1, end);
        p.otherwise << makePlan(slice(text, toks, bodyEnd + 1, elseEnd));
        if (elseEnd < end && !toks[elseEnd].is(Tok::Semi)) syntaxNear(toks[elseEnd].text);
    } else if (bodyEnd < end && !toks[bodyEnd].is(Tok::Semi)) {
        syntaxNear(toks[bodyEnd].text);
    }
    p.keyed = anyKeyed(p.body) || anyKeyed(p.otherwise);
    return p;
}

Plan blockPlan(const QString& text, const QList<Token>& toks) {
    if (toks.value(1).isWord("TRY") || toks.value(1).isWord("CATCH")) unsupported(QStringLiteral("BEGIN TRY"));
    const Splitter sp(toks);
    Plan p;
    p.kind = Plan::Kind::Block;
    int end = int(toks.size());
    while (end > 1 && toks[end - 1].is(Tok::Semi)) --end;
    if (!toks[end - 1].isWord("END")) syntaxNear(QStringLiteral("BEGIN"));
    --end;
    for (int i = 1; i < end;) {
        if (toks[i].is(Tok::Semi)) { ++i; continue; }
        const int j = std::max(sp.statement(i, end), i + 1);
        p.body << makePlan(slice(text, toks, i, j));
        i = j;
    }
    p.keyed = anyKeyed(p.body);
    return p;
}

Plan makePlan(const QString& text) {
    const Deeper guard;
    const QList<Token> toks = lex(text);
    Plan p;
    if (toks.isEmpty()) return p;
    const Token& first = toks[0];
    const QString w = first.is(Tok::Ident) ? first.text.toUpper() : QString();
    if (w == QLatin1String("SELECT") || w == QLatin1String("WITH") || first.is(Tok::LParen) || w == QLatin1String("INSERT") ||
        w == QLatin1String("UPDATE") || w == QLatin1String("DELETE"))
        return dmlPlan(toks);
    if (w == QLatin1String("IF")) return ifPlan(text, toks);
    if (w == QLatin1String("BEGIN")) {
        if (toks.value(1).isWord("TRAN") || toks.value(1).isWord("TRANSACTION") || toks.value(1).isWord("DISTRIBUTED")) {
            p.kind = Plan::Kind::Begin;
            return p;
        }
        return blockPlan(text, toks);
    }
    if (w == QLatin1String("COMMIT")) { p.kind = Plan::Kind::Commit; return p; }
    if (w == QLatin1String("ROLLBACK")) { p.kind = Plan::Kind::Rollback; return p; }
    if (w == QLatin1String("SET")) return setPlan(toks);
    if (w == QLatin1String("GO") || w == QLatin1String("PRINT") || w == QLatin1String("GRANT") || w == QLatin1String("REVOKE") ||
        w == QLatin1String("DENY"))
        return p;
    if (w == QLatin1String("TRUNCATE")) {
        Seq seq = tree(toks, 0, int(toks.size()));
        cleanup(seq);
        if (!seq.value(1).isWord("TABLE")) syntaxNear(QStringLiteral("TRUNCATE"));
        const QString table = nameOf(seq.value(2));
        p.kind = Plan::Kind::Sql;
        p.table = table;
        p.sql << QStringLiteral("DELETE FROM ") + quoteName(table)
              << QStringLiteral("UPDATE __tsql_identity SET last = seed - increment WHERE tbl = ") + quoteLiteral(table);
        return p;
    }
    const QString second = toks.value(1).text.toUpper();
    if (w == QLatin1String("CREATE")) {
        Seq seq = tree(toks, 0, int(toks.size()));
        if (second == QLatin1String("TABLE")) return createTable(seq);
        if (second == QLatin1String("VIEW")) return createView(seq, 2, false);
        if (second == QLatin1String("OR") && toks.value(2).isWord("ALTER") && toks.value(3).isWord("VIEW")) return createView(seq, 4, true);
        for (int i = 1; i < toks.size() && i < 4; ++i)
            if (toks[i].isWord("INDEX")) return createIndex(seq);
        unsupported(QStringLiteral("CREATE %1").arg(second));
    }
    if (w == QLatin1String("ALTER")) {
        Seq seq = tree(toks, 0, int(toks.size()));
        if (second == QLatin1String("TABLE")) return alterTable(seq);
        if (second == QLatin1String("VIEW")) return createView(seq, 2, true);
        unsupported(QStringLiteral("ALTER %1").arg(second));
    }
    if (w == QLatin1String("DROP")) return dropPlan(tree(toks, 0, int(toks.size())));
    unsupported(first.text.isEmpty() ? QStringLiteral("esta instrucción") : QStringLiteral("la instrucción %1").arg(first.text.toUpper()));
}

// The caches hold texts from outside too: bounded by the characters they hold, not only by their entries.
constexpr qsizetype CacheChars = 4 << 20;
constexpr qsizetype CacheEntries = 4096;

struct Cache {
    QMutex lock;
    QHash<QString, std::shared_ptr<const Plan>> plans;
    QHash<QString, QStringList> batches;
    qsizetype planChars = 0;
    qsizetype batchChars = 0;
    QSet<size_t> batchesSeen;   // hashes of batch texts split once
};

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

// Adds key -> value unless it alone would take a large share; empties the cache first when it is full.
template <typename V>
void remember(QHash<QString, V>& map, qsizetype& chars, const QString& key, const V& value, qsizetype size) {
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

Cache& cache() {
    static Cache c;
    return c;
}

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

}  // namespace

namespace {

// A plan made by make() with its expressions typed by the columns schema declares.
template <typename Make>
std::shared_ptr<const Plan> typedPlan(const SchemaLookup& schema, Make make) {
    KnownTables tables;
    const SchemaLookup* const savedSchema = schemaLookup;
    KnownTables* const savedTables = knownTables;
    schemaLookup = &schema;
    knownTables = &tables;
    struct Restore {
        const SchemaLookup* s;
        KnownTables* t;
        ~Restore() {
            schemaLookup = s;
            knownTables = t;
        }
    } restore{savedSchema, savedTables};
    copiedNodes = 0;
    return std::make_shared<const Plan>(make());
}

}  // namespace

namespace {

// Sets the key lookup of the page reads while a plan is made.
struct WithKeys {
    const KeyLookup* saved;
    explicit WithKeys(const KeyLookup* keys) : saved(keyLookup) {
        keyLookup = keys;
        pageNeedsValues = false;
    }
    ~WithKeys() { keyLookup = saved; }
    WithKeys(const WithKeys&) = delete;
    WithKeys& operator=(const WithKeys&) = delete;
};

}  // namespace

std::shared_ptr<const Plan> planFor(const QString& statement, const SchemaLookup& schema, const KeyLookup* keys) {
    const WithKeys with(keys);
    return typedPlan(schema, [&] { return makePlan(statement); });
}

std::shared_ptr<const Plan> planFor(const QString& statement) {
    Cache& c = cache();
    {
        QMutexLocker l(&c.lock);
        auto it = c.plans.constFind(statement);
        if (it != c.plans.constEnd()) return it.value();
    }
    copiedNodes = 0;
    auto p = std::make_shared<const Plan>(makePlan(statement));
    QMutexLocker l(&c.lock);
    remember(c.plans, c.planChars, statement, std::shared_ptr<const Plan>(p), charsOf(*p));
    return p;
}

namespace {

// The tokens of the statements of the last batch split on this thread, for their shapes: the statements run in
// order, each right after the one before.
struct LastLexed {
    QStringList texts;
    QList<QList<Token>> tokens;
    qsizetype next = 0;
};

LastLexed& lastLexed() {
    thread_local LastLexed last;
    return last;
}

bool comparison(const Token& t) {
    return t.kind == Tok::Op && (t.text == QLatin1String("=") || t.text == QLatin1String("<>") || t.text == QLatin1String("!=") ||
                                 t.text == QLatin1String("<") || t.text == QLatin1String(">") || t.text == QLatin1String("<=") ||
                                 t.text == QLatin1String(">=") || t.text == QLatin1String("!<") || t.text == QLatin1String("!>"));
}

// A literal the rewrite treats by its kind alone and SQLite reads as it would read a bound value of that kind: a text
// that is not blank (blank texts are compared as the empty text), a whole number within 64 bits, a decimal number.
bool takeable(const Token& t) {
    if (t.param > 0) return false;
    if (t.kind == Tok::String) {
        for (QChar c : t.text)
            if (c != u' ') return true;
        return false;
    }
    if (t.kind != Tok::Number) return false;
    bool digitsOnly = true;
    for (QChar c : t.text) digitsOnly = digitsOnly && c.isDigit();
    if (!digitsOnly) return true;
    bool ok = false;
    t.text.toLongLong(&ok);
    return ok;
}

}  // namespace

bool shapeOf(const QString& statement, Shape& shape) {
    QList<Token> lexed;
    LastLexed& handed = lastLexed();
    qsizetype own = handed.next;   // statements whose shape was known before are passed over
    while (own < handed.texts.size() && handed.texts[own] != statement) ++own;
    if (own < handed.texts.size()) {
        lexed = std::move(handed.tokens[own]);
        handed.next = own + 1;
        if (handed.next == handed.texts.size()) handed = LastLexed();
    } else {
        handed = LastLexed();   // a text of no batch split here: what was handed on is not needed
        try {
            lexed = lex(statement);
        } catch (const vb::Error&) {
            return false;
        }
    }
    const QList<Token>& toks = lexed;   // read without the detach check of each access
    if (toks.isEmpty() || !toks[0].is(Tok::Ident)) return false;
    const QString head = toks[0].text.toUpper();
    const bool insert = head == QLatin1String("INSERT"), update = head == QLatin1String("UPDATE");
    if (!insert && !update && head != QLatin1String("SELECT") && head != QLatin1String("DELETE")) return false;
    QStringList columns;
    QList<int> taken;
    auto take = [&](int i, const QString& column) {
        if (i < 0 || i >= toks.size() || !takeable(toks[i])) return;
        lexed[i].param = int(taken.size()) + 1;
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
    // The key: the text with each value replaced by a marker of its kind, in source order.
    QList<int> order = taken;
    std::sort(order.begin(), order.end());
    QString key;
    key.reserve(statement.size());
    int at = 0;
    for (int i : order) {
        const Token& t = toks[i];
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
    for (int i : std::as_const(taken)) shape.values << toks[i];
    shape.columns = columns;
    shape.tokens = std::move(toks);
    return true;
}

std::shared_ptr<const Plan> planForShape(const Shape& shape, const SchemaLookup& schema, const KeyLookup* keys) {
    const WithKeys with(keys);
    auto p = typedPlan(schema, [&] { return dmlPlan(shape.tokens); });
    // A page read whose rewrite rests on the conditions' values is planned for each statement with its values.
    if (pageNeedsValues) return nullptr;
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

}  // namespace detail

QString rewrite(const QString& tsqlStatement) { return detail::render(*detail::planFor(tsqlStatement)); }

QStringList splitBatch(const QString& batch) {
    using namespace detail;
    Cache& c = cache();
    {
        QMutexLocker l(&c.lock);
        auto it = c.batches.constFind(batch);
        if (it != c.batches.constEnd()) return it.value();
    }
    const QList<Token> toks = lex(batch);
    const Splitter sp(toks);
    QStringList out;
    // Each statement's tokens are handed on to its shape (read right after), which need not lex it again.
    LastLexed handed;
    const int end = int(toks.size());
    for (int i = 0; i < end;) {
        if (toks[i].is(Tok::Semi)) { ++i; continue; }
        int j = std::max(sp.statement(i, end), i + 1);
        int last = j;
        while (last > i && toks[last - 1].is(Tok::Semi)) --last;
        if (!toks[i].isWord("GO")) {
            out << slice(batch, toks, i, last);
            QList<Token> own = toks.mid(i, last - i);   // never empty: last > i
            const int offset = own.front().pos;
            for (Token& t : own) {
                t.pos -= offset;
                t.end -= offset;
            }
            handed.texts << out.back();
            handed.tokens << std::move(own);
        }
        i = j;
    }
    lastLexed() = std::move(handed);
    // Kept from the second time a text comes (most texts of an insert come once).
    QMutexLocker l(&c.lock);
    const size_t h = qHash(batch);
    if (!c.batchesSeen.contains(h)) {
        if (c.batchesSeen.size() >= CacheEntries) c.batchesSeen.clear();
        c.batchesSeen.insert(h);
        return out;
    }
    remember(c.batches, c.batchChars, batch, out, charsOf(out));
    return out;
}

}  // namespace tsql
