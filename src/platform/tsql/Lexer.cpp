#include "platform/tsql/Lexer.h"

#include "platform/tsql/Errors.h"

#include <QSet>

#include <algorithm>

namespace tsql::detail {

namespace {

// What each ASCII character is to the lexer, looked up in one step; other characters ask Unicode.
enum : quint8 { Blank = 1, NameStart = 2, NamePart = 4, Digit = 8 };
constexpr std::array<quint8, 128> asciiClasses = [] {
    std::array<quint8, 128> t{};
    for (int c = 0; c < 128; ++c) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (c == ' ' || (c >= 0x09 && c <= 0x0d)) t[c] |= Blank;
        if (letter || c == '_' || c == '#') t[c] |= NameStart;
        if (letter || digit || c == '_' || c == '#' || c == '$' || c == '@') t[c] |= NamePart;
        if (digit) t[c] |= Digit;
    }
    return t;
}();

Q_ALWAYS_INLINE bool isBlank(QChar c) { return c.unicode() < 128 ? asciiClasses[c.unicode()] & Blank : c.isSpace(); }
Q_ALWAYS_INLINE bool isDigit(QChar c) { return c.unicode() < 128 ? asciiClasses[c.unicode()] & Digit : c.isDigit(); }
Q_ALWAYS_INLINE bool isIdentStart(QChar c) {
    return c.unicode() < 128 ? asciiClasses[c.unicode()] & NameStart : c.isLetter();
}
Q_ALWAYS_INLINE bool isIdentPart(QChar c) {
    return c.unicode() < 128 ? asciiClasses[c.unicode()] & NamePart : c.isLetterOrNumber();
}
bool isHexDigit(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

// Characters [b, e) of s in s's own buffer, without the copy QString::mid makes: token texts are read far more often
// than changed, and a change copies as for any shared text. A text with no buffer of its own is copied. An empty
// part is a null text, as an empty copy appended to nothing was.
QString part(const QString& s, int b, int e) {
    if (e <= b) return QString();
    QString::DataPointer& all = const_cast<QString&>(s).data_ptr();
    QTypedArrayData<char16_t>* d = all.d_ptr();
    if (!d) return s.mid(b, e - b);
    d->ref();
    return QString(QString::DataPointer(d, all.data() + b, e - b));
}

[[noreturn]] void unclosedQuote(const QString& text, int at) {
    throwSql(105, QStringLiteral("42000"),
             QStringLiteral("Falta la comilla de cierre después de la cadena de caracteres '%1'.").arg(text.mid(at + 1, 30)));
}

}  // namespace

QSet<QString> wordSet(const char* words) {
    QSet<QString> out;
    for (const QString& w : QString::fromLatin1(words).split(QLatin1Char(' '), Qt::SkipEmptyParts)) out.insert(w);
    return out;
}

bool containsUpper(const QSet<QString>& words, QStringView word) {
    // An ASCII word is upper-cased into a buffer and looked up without a copy; any other goes through toUpper, whose
    // case mapping of letters beyond ASCII (dotless i, long s) it must follow.
    char16_t buf[32];
    const qsizetype n = word.size();
    if (n <= qsizetype(std::size(buf))) {
        bool ascii = true;
        for (qsizetype i = 0; i < n && ascii; ++i) {
            const char16_t c = word[i].unicode();
            ascii = c < 0x80;
            buf[i] = (c >= 'a' && c <= 'z') ? char16_t(c - 32) : c;
        }
        if (ascii) return words.contains(QString::fromRawData(reinterpret_cast<const QChar*>(buf), n));
    }
    return words.contains(word.toString().toUpper());
}

WordTable::WordTable(const QSet<QString>& words) : set_(words) {
    QList<QByteArray> ascii;
    for (const QString& w : words) {
        const QByteArray b = w.toLatin1();
        if (w.size() < MaxLength && w[0] >= u'A' && w[0] <= u'Z' && QString::fromLatin1(b) == w) ascii << b;
    }
    auto slot = [](const QByteArray& w) { return (w[0] - 'A') * MaxLength + int(w.size()); };
    std::sort(ascii.begin(), ascii.end(), [&](const QByteArray& a, const QByteArray& b) { return slot(a) < slot(b); });
    for (const QByteArray& w : ascii) flat_ += w.leftJustified(MaxLength, '\0');
    int k = 0;
    for (int s = 0; s <= 26 * MaxLength; ++s) {
        while (k < ascii.size() && slot(ascii[k]) < s) ++k;
        start_[s] = quint16(k);
    }
}

bool WordTable::containsAnyCase(QStringView word) const {
    const qsizetype n = word.size();
    if (n == 0 || n >= MaxLength) return containsUpper(set_, word);
    const char16_t* p = word.utf16();
    auto upper = [](char16_t c) { return (c >= 'a' && c <= 'z') ? char16_t(c - 32) : c; };
    const char16_t first = upper(p[0]);
    if (first >= 'A' && first <= 'Z') {
        const int s = (first - 'A') * MaxLength + int(n);
        for (int k = start_[s]; k < start_[s + 1]; ++k) {
            const char* w = flat_.constData() + k * MaxLength;
            qsizetype i = 1;
            for (; i < n; ++i) {
                const char16_t c = p[i];
                if (c >= 0x80) return containsUpper(set_, word);  // beyond ASCII: toUpper's own case mapping
                if (upper(c) != char16_t(uchar(w[i]))) break;
            }
            if (i == n) return true;
        }
    }
    // No ASCII word of the set: a word with letters beyond ASCII may still be one once upper-cased.
    for (qsizetype i = 0; i < n; ++i)
        if (p[i] >= 0x80) return containsUpper(set_, word);
    return false;
}

bool keywordAnyCase(QStringView word) {
    static const WordTable table(keywordSet());
    return table.containsAnyCase(word);
}

bool keyword(const QString& upper) { return keywordSet().contains(upper); }

const QSet<QString>& keywordSet() {
    static const QSet<QString> words = wordSet(
        "SELECT FROM WHERE AND OR NOT IS IN LIKE BETWEEN EXISTS AS ON JOIN INNER LEFT RIGHT FULL OUTER "
        "CROSS GROUP ORDER BY HAVING UNION ALL ANY SOME DISTINCT TOP WHEN THEN ELSE END SET VALUES INTO "
        "INSERT UPDATE DELETE ASC DESC LIMIT OFFSET ESCAPE COLLATE WITH EXCEPT INTERSECT CREATE TABLE "
        "VIEW DROP ALTER ADD CONSTRAINT PRIMARY KEY FOREIGN REFERENCES DEFAULT CHECK UNIQUE INDEX OVER "
        "PARTITION FOR USING NATURAL GLOB MATCH REGEXP IF COLUMN ROWS RANGE NULLS FETCH NEXT ONLY "
        "PERCENT TIES");
    return words;
}

namespace {

// One pass over a text as T-SQL reads it: blanks and comments skipped, and each token handed to the sink as its kind
// and characters [b, e) (a string's quotes and N included; escaped: it holds a doubled quote; op: the operator's
// entry in opTexts). Both lex and the literal scan read a text through it, so they never disagree on where a token
// starts or ends. A text the language refuses goes to the sink's unclosed (a quote or bracket opened at b, never
// closed), openComment or unexpected (a character no token starts with), whose answer is the walk's.
const QString opTexts[] = {QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="), QStringLiteral(">="),
                           QStringLiteral("!<"), QStringLiteral("!>"), QStringLiteral("||"), QStringLiteral("="),
                           QStringLiteral("<"),  QStringLiteral(">"),  QStringLiteral("+"),  QStringLiteral("-"),
                           QStringLiteral("*"),  QStringLiteral("/"),  QStringLiteral("%"),  QStringLiteral("&"),
                           QStringLiteral("|"),  QStringLiteral("^"),  QStringLiteral("~")};
constexpr int twoCharOps = 7;

template <typename Sink>
Q_ALWAYS_INLINE bool walk(const QString& text, Sink& sink) {
    const QChar* s = text.constData();
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        const QChar c = s[i];
        if (isBlank(c)) { ++i; continue; }
        if (c == u'-' && i + 1 < n && s[i + 1] == u'-') {
            while (i < n && s[i] != u'\n' && s[i] != u'\r') ++i;
            continue;
        }
        if (c == u'/' && i + 1 < n && s[i + 1] == u'*') {
            // T-SQL block comments nest.
            int depth = 0;
            while (i < n) {
                if (s[i] == u'/' && i + 1 < n && s[i + 1] == u'*') { ++depth; i += 2; continue; }
                if (s[i] == u'*' && i + 1 < n && s[i + 1] == u'/') {
                    i += 2;
                    if (--depth == 0) break;
                    continue;
                }
                ++i;
            }
            if (depth > 0) return sink.openComment();
            continue;
        }
        const bool national = (c == u'N' || c == u'n') && i + 1 < n && s[i + 1] == u'\'';
        if (c == u'\'' || c == u'[' || c == u'"' || national) {
            const QChar close = c == u'[' ? u']' : c == u'"' ? u'"' : u'\'';
            const int b = i;
            i += national ? 2 : 1;
            bool escaped = false;
            for (;;) {
                if (i >= n) return sink.unclosed(b);
                if (s[i] == close) {
                    if (i + 1 < n && s[i + 1] == close) {
                        escaped = true;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            sink.token(close == u'\'' ? Tok::String : Tok::QIdent, b, i, national, escaped, 0);
            continue;
        }
        if (isDigit(c) || (c == u'.' && i + 1 < n && isDigit(s[i + 1]))) {
            const int b = i;
            if (c == u'0' && i + 1 < n && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
                i += 2;
                while (i < n && isHexDigit(s[i])) ++i;
                sink.token(Tok::Binary, b, i, false, false, 0);
                continue;
            }
            while (i < n && isDigit(s[i])) ++i;
            if (i < n && s[i] == u'.') {
                ++i;
                while (i < n && isDigit(s[i])) ++i;
            }
            if (i < n && (s[i] == u'e' || s[i] == u'E')) {
                int j = i + 1;
                if (j < n && (s[j] == u'+' || s[j] == u'-')) ++j;
                if (j < n && isDigit(s[j])) {
                    i = j;
                    while (i < n && isDigit(s[i])) ++i;
                }
            }
            sink.token(Tok::Number, b, i, false, false, 0);
            continue;
        }
        if (c == u'@') {
            const int b = i++;
            if (i < n && s[i] == u'@') ++i;
            while (i < n && isIdentPart(s[i])) ++i;
            sink.token(Tok::Variable, b, i, false, false, 0);
            continue;
        }
        if (isIdentStart(c)) {
            const int b = i++;
            while (i < n && isIdentPart(s[i])) ++i;
            sink.token(Tok::Ident, b, i, false, false, 0);
            continue;
        }
        const int b = i;
        switch (c.unicode()) {
        case '(': sink.token(Tok::LParen, b, ++i, false, false, 0); continue;
        case ')': sink.token(Tok::RParen, b, ++i, false, false, 0); continue;
        case ',': sink.token(Tok::Comma, b, ++i, false, false, 0); continue;
        case '.': sink.token(Tok::Dot, b, ++i, false, false, 0); continue;
        case ';': sink.token(Tok::Semi, b, ++i, false, false, 0); continue;
        case '?': sink.token(Tok::Param, b, ++i, false, false, 0); continue;
        default: break;
        }
        int op = -1;
        if (i + 1 < n)
            for (int k = 0; k < twoCharOps; ++k)
                if (s[i] == opTexts[k][0] && s[i + 1] == opTexts[k][1]) {
                    op = k;
                    break;
                }
        if (op >= 0) {
            i += 2;
            sink.token(Tok::Op, b, i, false, false, op);
            continue;
        }
        for (int k = twoCharOps; k < int(std::size(opTexts)); ++k)
            if (c == opTexts[k][0]) {
                op = k;
                break;
            }
        if (op >= 0) {
            sink.token(Tok::Op, b, ++i, false, false, op);
            continue;
        }
        return sink.unexpected(c);
    }
    return true;
}

// The text of a quoted token [b, e) of s: what lies between its quotes, each doubled quote read as one.
QString unquoted(const QString& s, int b, int e, bool national, bool escaped) {
    const int from = b + (national ? 2 : 1);
    if (!escaped) return part(s, from, e - 1);
    const QChar close = national ? QChar(u'\'') : s[b] == u'[' ? QChar(u']') : s[b];
    QString v;
    v.reserve(e - 1 - from);
    for (int i = from; i < e - 1; ++i) {
        v += s[i];
        if (s[i] == close) ++i;   // the second of the pair
    }
    return v;
}

}  // namespace

QList<Token> lex(const QString& s) {
    struct Lexed {
        const QString& s;
        QList<Token> out;
        void token(Tok k, int b, int e, bool national, bool escaped, int op) {
            Token& tok = out.emplaceBack();
            tok.kind = k;
            tok.pos = b;
            tok.end = e;
            tok.national = national;
            switch (k) {
            case Tok::String:
            case Tok::QIdent: tok.text = unquoted(s, b, e, national, escaped); break;
            case Tok::Binary: {
                QString digits = s.mid(b + 2, e - b - 2);
                if (digits.size() % 2) digits.prepend(u'0');
                tok.text = std::move(digits);
                break;
            }
            case Tok::Op: tok.text = opTexts[op]; break;
            case Tok::LParen: tok.text = QStringLiteral("("); break;
            case Tok::RParen: tok.text = QStringLiteral(")"); break;
            case Tok::Comma: tok.text = QStringLiteral(","); break;
            case Tok::Dot: tok.text = QStringLiteral("."); break;
            case Tok::Semi: tok.text = QStringLiteral(";"); break;
            case Tok::Param: tok.text = QStringLiteral("?"); break;
            case Tok::Ident:
                tok.text = part(s, b, e);
                tok.keyword = keywordAnyCase(tok.text);
                break;
            default: tok.text = part(s, b, e); break;
            }
        }
        bool unclosed(int at) { unclosedQuote(s, at); }
        bool openComment() { throwSql(113, QStringLiteral("42000"), QStringLiteral("Falta la marca de fin de comentario '*/'.")); }
        bool unexpected(QChar c) { throwSql(102, QStringLiteral("42000"), QStringLiteral("Sintaxis incorrecta cerca de '%1'.").arg(c)); }
    } sink{s, {}};
    sink.out.reserve(s.size() / 5 + 4);   // about one token in five characters of the system's statements
    walk(s, sink);
    return std::move(sink.out);
}

bool scanLiterals(const QString& s, QVarLengthArray<Literal, 64>& out) {
    struct Scanned {
        QVarLengthArray<Literal, 64>& out;
        void token(Tok k, int b, int e, bool national, bool escaped, int) {
            if (k == Tok::String) out.append(Literal{b, e, national ? Literal::National : Literal::Text, escaped});
            else if (k == Tok::Number) out.append(Literal{b, e, Literal::Number, false});
        }
        bool unclosed(int) { return false; }
        bool openComment() { return false; }
        bool unexpected(QChar) { return false; }
    } sink{out};
    out.clear();
    return walk(s, sink);
}

QString literalText(const QString& s, const Literal& l) {
    if (l.kind == Literal::Number) return part(s, l.pos, l.end);
    return unquoted(s, l.pos, l.end, l.kind == Literal::National, l.escaped);
}

}  // namespace tsql::detail
