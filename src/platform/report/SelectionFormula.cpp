/*
 * Turns the text of a record-selection formula into a SQL condition in three passes. The lexer
 * cuts the whole text into tokens, the parser builds a tree of nodes from them by recursive
 * descent, and a walk over that tree writes the SQL, asking the caller's function for the text of
 * a field. The tree is not changed once built, so copies of a formula share it, and a blank text
 * leaves it null. Errors found by the lexer or the parser are raised with the whole formula and a
 * 1-based position. Sort fields are read apart from this, with the same field-reference parser.
 */
#include "platform/report/SelectionFormula.h"

#include "platform/report/ReportFile.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/vb/Error.h"

#include <vector>

namespace report {

// One node of the parsed tree; its kind says which members count. Or and And have two or more
// kids, Not and Truth one, Compare two with the operator in text. Field uses field, Text and
// Number use text, Bool uses truth.
struct SelectionFormula::Node {
    enum Kind { Or, And, Not, Compare, Truth, Field, Text, Number, Bool } kind;
    QString text;  // operator, literal text or number
    FieldRef field;
    bool truth = false;
    std::vector<std::shared_ptr<const Node>> kids;
};

namespace {

// Parentheses and NOT nest by recursion; deeper formulas are refused before they can exhaust the stack.
// Chains of AND/OR are kept flat, so their length costs no depth.
constexpr int kMaxNesting = 100;

using Node = SelectionFormula::Node;
using NodePtr = std::shared_ptr<const Node>;

// Callers count on this not returning: several functions with a result end in a call to it and
// have no return after it.
[[noreturn]] void fail(const QString& formula, const QString& why) {
    // Both values go into one arg call, so a "%1" typed inside the formula is not taken for a
    // placeholder.
    vb::raise(vb::err::InvalidProcedureCall,
              QStringLiteral("La fórmula de selección no es válida (%1): %2").arg(why, formula), errorSource());
}

// The default kind is End, so the lexer can push a token it has not filled as the closing mark.
struct Token {
    enum Kind { End, Field, Text, Number, Op, LParen, RParen, And, Or, Not, True, False } kind = End;
    QString text;
    FieldRef field;
    qsizetype pos = 0;  // 1-based, for messages
};

// Keeps a reference to the text, which must outlive the lexer. The position only moves forward, so
// run is meant for one call.
class Lexer {
public:
    explicit Lexer(const QString& s) : s_(s) {}

    // The list ends with an End token, even for an empty text; the parser needs it to look ahead
    // without checking bounds.
    std::vector<Token> run() {
        std::vector<Token> out;
        for (;;) {
            while (i_ < s_.size() && s_[i_].isSpace()) ++i_;
            Token t;
            t.pos = i_ + 1;
            if (i_ >= s_.size()) {
                out.push_back(t);
                return out;
            }
            const QChar c = s_[i_];
            if (c == u'{') {
                // The first "}" closes the field. For "{T.F}" at index 0, close is 4, the name is
                // the 3 characters "T.F" and reading goes on at index 5.
                const qsizetype close = s_.indexOf(u'}', i_);
                if (close < 0) fail(s_, where(t.pos, QStringLiteral("falta la llave de cierre")));
                auto f = parseFieldRef(s_.mid(i_ + 1, close - i_ - 1));
                if (!f) fail(s_, where(t.pos, QStringLiteral("campo no válido")));
                t.kind = Token::Field;
                t.field = *f;
                i_ = close + 1;
            } else if (c == u'\'' || c == u'"') {
                t.kind = Token::Text;
                t.text = quoted(c, t.pos);
            } else if (c.isDigit() || (c == u'-' && i_ + 1 < s_.size() && s_[i_ + 1].isDigit())) {
                // There is no subtraction in the grammar, so a minus counts only as the sign of a
                // digit right after it. "{T.F}-3" becomes a field and the number -3, which the
                // parser then refuses as leftover text.
                t.kind = Token::Number;
                t.text = number();
            } else if (c == u'(' || c == u')') {
                t.kind = c == u'(' ? Token::LParen : Token::RParen;
                ++i_;
            } else if (c == u'=' || c == u'<' || c == u'>') {
                t.kind = Token::Op;
                t.text = c;
                ++i_;
                // Joins "<=", ">=" and "<>" into one operator. "=" takes no second character, so
                // "=<" gives two operators and the parser refuses it.
                if (i_ < s_.size() && c != u'=' && (s_[i_] == u'=' || (c == u'<' && s_[i_] == u'>')))
                    t.text += s_[i_++];
            } else if (c.isLetter()) {
                const qsizetype start = i_;
                while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == u'_')) ++i_;
                // Keywords match in any case; the error message cites the word as it was typed.
                const QString word = s_.mid(start, i_ - start).toUpper();
                if (word == u"AND")
                    t.kind = Token::And;
                else if (word == u"OR")
                    t.kind = Token::Or;
                else if (word == u"NOT")
                    t.kind = Token::Not;
                else if (word == u"TRUE")
                    t.kind = Token::True;
                else if (word == u"FALSE")
                    t.kind = Token::False;
                else
                    fail(s_, where(t.pos, QStringLiteral("palabra desconocida «%1»").arg(s_.mid(start, i_ - start))));
            } else {
                fail(s_, where(t.pos, QStringLiteral("carácter inesperado «%1»").arg(c)));
            }
            out.push_back(t);
        }
    }

    static QString where(qsizetype pos, const QString& what) {
        return QStringLiteral("%1 en la posición %2").arg(what).arg(pos);
    }

private:
    // Starts on the opening quote and leaves the position after the closing one. A doubled quote
    // stands for one: 'It''s' gives It's. The other kind of quote is plain text inside. The
    // position passed in lets the message point at the opening quote.
    QString quoted(QChar q, qsizetype pos) {
        QString text;
        for (++i_; i_ < s_.size(); ++i_) {
            if (s_[i_] != q) {
                text += s_[i_];
            } else if (i_ + 1 < s_.size() && s_[i_ + 1] == q) {
                text += q;
                ++i_;
            } else {
                ++i_;
                return text;
            }
        }
        fail(s_, where(pos, QStringLiteral("texto sin comilla de cierre")));
    }

    QString number() {
        const qsizetype start = i_;
        if (s_[i_] == u'-') ++i_;
        while (i_ < s_.size() && s_[i_].isDigit()) ++i_;
        // A dot belongs to the number only when a digit follows. In "5." the number is 5 and the
        // dot is then refused as an unexpected character.
        if (i_ + 1 < s_.size() && s_[i_] == u'.' && s_[i_ + 1].isDigit()) {
            ++i_;
            while (i_ < s_.size() && s_[i_].isDigit()) ++i_;
        }
        // Only ASCII digits may reach the statement.
        QString n = s_.mid(start, i_ - start);
        // isDigit also accepts decimal digits of other scripts, so they get this far and must be
        // stopped here.
        for (QChar c : n)
            if (c.unicode() > 127) fail(s_, where(start + 1, QStringLiteral("número no válido")));
        return n;
    }

    const QString& s_;
    qsizetype i_ = 0;
};

// One method per level of precedence, loosest first: OR, AND, NOT, comparison. NOT therefore
// covers a whole comparison: NOT {T.A} = 1 negates the equality, not the field.
class Parser {
public:
    Parser(const QString& formula, std::vector<Token> tokens) : formula_(formula), t_(std::move(tokens)) {}

    NodePtr run() {
        NodePtr n = orExpr();
        // Without this check a valid beginning would be accepted and the rest silently ignored.
        if (peek().kind != Token::End) error(QStringLiteral("sobra texto"));
        return n;
    }

private:
    const Token& peek() const { return t_[i_]; }
    // Stays on the last token, End, however often it is called, so peek stays within the list.
    Token take() { return t_[i_ < t_.size() - 1 ? i_++ : i_]; }
    [[noreturn]] void error(const QString& what) const { fail(formula_, Lexer::where(peek().pos, what)); }

    static NodePtr make(Node::Kind k, std::vector<NodePtr> kids, QString text = {}) {
        auto n = std::make_shared<Node>();
        n->kind = k;
        n->kids = std::move(kids);
        n->text = std::move(text);
        return n;
    }

    // Chains: OR of ANDs of conditions, each chain one node with all its terms.
    NodePtr chain(Token::Kind op, Node::Kind kind, NodePtr (Parser::*next)()) {
        // A single term is returned without a wrapper. "A OR B AND C" gives an Or node with the
        // terms A and And(B, C).
        NodePtr first = (this->*next)();
        if (peek().kind != op) return first;
        std::vector<NodePtr> terms{first};
        while (peek().kind == op) {
            take();
            terms.push_back((this->*next)());
        }
        return make(kind, std::move(terms));
    }

    // Counts a level for as long as it lives, so the count drops again on every way out of the
    // block. Level 100 is accepted and level 101 refused.
    struct Deeper {
        explicit Deeper(Parser& p) : p_(p) {
            if (++p_.depth_ > kMaxNesting)
                p_.error(QStringLiteral("anida más de %1 niveles de paréntesis o NOT").arg(kMaxNesting));
        }
        ~Deeper() { --p_.depth_; }
        Parser& p_;
    };
    NodePtr orExpr() { return chain(Token::Or, Node::Or, &Parser::andExpr); }
    NodePtr andExpr() { return chain(Token::And, Node::And, &Parser::notExpr); }

    NodePtr notExpr() {
        if (peek().kind == Token::Not) {
            const Deeper deeper(*this);
            take();
            return make(Node::Not, {notExpr()});
        }
        return comparison();
    }

    // A condition: a comparison, a parenthesised condition, a bare boolean field or TRUE/FALSE.
    NodePtr comparison() {
        // Parentheses hold a condition, not a value: in "({T.A}) = 1" the "=" is left over and run
        // refuses it.
        if (peek().kind == Token::LParen) {
            const Deeper deeper(*this);
            take();
            NodePtr inner = orExpr();
            if (take().kind != Token::RParen) error(QStringLiteral("falta un paréntesis de cierre"));
            return inner;
        }
        NodePtr left = operand();
        if (peek().kind == Token::Op) {
            const QString op = take().text;
            return make(Node::Compare, {left, operand()}, op);
        }
        // A lone field is wrapped so that the SQL gets a comparison; a lone text or number is no
        // condition and is refused below.
        if (left->kind == Node::Field) return make(Node::Truth, {left});
        if (left->kind == Node::Bool) return left;
        error(QStringLiteral("se esperaba un operador de comparación"));
    }

    NodePtr operand() {
        const Token& t = peek();
        auto n = std::make_shared<Node>();
        switch (t.kind) {
            case Token::Field:
                n->kind = Node::Field;
                n->field = t.field;
                break;
            case Token::Text:
                n->kind = Node::Text;
                n->text = t.text;
                break;
            case Token::Number:
                n->kind = Node::Number;
                n->text = t.text;
                break;
            case Token::True:
            case Token::False:
                n->kind = Node::Bool;
                n->truth = t.kind == Token::True;
                break;
            default: error(QStringLiteral("se esperaba un campo o un valor"));
        }
        take();
        return n;
    }

    const QString& formula_;
    std::vector<Token> t_;
    size_t i_ = 0;
    int depth_ = 0;
};

// Visits kids from left to right, which gives the order of the text. A field named twice is listed
// twice.
void collect(const NodePtr& n, QList<FieldRef>& out) {
    if (n->kind == Node::Field) out.append(n->field);
    for (const auto& k : n->kids) collect(k, out);
}

using ColumnFn = std::function<QString(const FieldRef&)>;

// A value: a field or a literal.
QString value(const NodePtr& n, const ColumnFn& column) {
    // The number goes in as it was read because the lexer lets through just ASCII digits, a
    // leading minus and one dot. Both sides of a Compare come from operand, so no other kind
    // arrives here.
    switch (n->kind) {
        case Node::Field: return column(n->field);
        case Node::Text: return suite::LiteralTexto(n->text);
        case Node::Number: return n->text;
        case Node::Bool: return n->truth ? QStringLiteral("1") : QStringLiteral("0");
        default: return {};
    }
}

// A condition; T-SQL has no boolean values, so TRUE and FALSE become comparisons of their own.
QString condition(const NodePtr& n, const ColumnFn& column) {
    switch (n->kind) {
        case Node::Or:
        case Node::And: {
            const QString op = n->kind == Node::Or ? QStringLiteral(" OR ") : QStringLiteral(" AND ");
            // The parentheses keep the grouping of the tree: (A OR B) AND C is written ((A OR B)
            // AND C), which SQL's own precedence cannot regroup.
            QString out(1, u'(');
            for (size_t k = 0; k < n->kids.size(); ++k) out += (k ? op : QString()) + condition(n->kids[k], column);
            return out + u')';
        }
        case Node::Not: return QStringLiteral("NOT (") + condition(n->kids[0], column) + u')';
        case Node::Compare: return value(n->kids[0], column) + u' ' + n->text + u' ' + value(n->kids[1], column);
        // A null column counts as false, so NOT over it gives true rather than SQL's unknown.
        case Node::Truth: return QStringLiteral("COALESCE(") + column(n->kids[0]->field) + QStringLiteral(", 0) <> 0");
        case Node::Bool: return n->truth ? QStringLiteral("1 = 1") : QStringLiteral("1 = 0");
        default: return {};
    }
}

}  // namespace

SelectionFormula SelectionFormula::parse(const QString& text) {
    SelectionFormula f;
    if (text.trimmed().isEmpty()) return f;
    Lexer lexer(text);
    Parser parser(text, lexer.run());
    f.root_ = parser.run();
    return f;
}

QList<FieldRef> SelectionFormula::fields() const {
    QList<FieldRef> out;
    if (root_) collect(root_, out);
    return out;
}

QString SelectionFormula::toSql(const std::function<QString(const FieldRef&)>& column) const {
    // The empty formula gives an empty text, not a condition that holds for every row, so it
    // cannot be placed straight after WHERE.
    if (!root_) return {};
    return condition(root_, column);
}

std::optional<SortField> parseSortField(const QString& text) {
    QString s = text.trimmed();
    if (s.isEmpty()) return std::nullopt;
    SortField out;
    // The sign is read before it is cut off. "-{T.F}" sets descending and leaves "{T.F}"; blanks
    // between sign and brace are dropped.
    if (s.startsWith(u'+') || s.startsWith(u'-')) {
        out.descending = s[0] == u'-';
        s = s.mid(1).trimmed();
    }
    std::optional<FieldRef> f;
    // The size test refuses "{}". A sign with nothing after it also ends without a field and
    // raises below.
    if (s.size() > 2 && s.startsWith(u'{') && s.endsWith(u'}')) f = parseFieldRef(s.mid(1, s.size() - 2));
    if (!f)
        vb::raise(vb::err::InvalidProcedureCall, QStringLiteral("El campo de orden no es válido: %1").arg(text),
                  errorSource());
    out.field = *f;
    return out;
}

}  // namespace report
