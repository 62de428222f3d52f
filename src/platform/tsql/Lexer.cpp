#include "platform/tsql/Lexer.h"

#include "platform/tsql/Errors.h"

#include <QSet>

#include <algorithm>

namespace tsql::detail {

namespace {

bool isIdentStart(QChar c) { return c.isLetter() || c == u'_' || c == u'#'; }
bool isIdentPart(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'#' || c == u'$' || c == u'@'; }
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

QList<Token> lex(const QString& s) {
    QList<Token> out;
    const int n = int(s.size());
    out.reserve(n / 5 + 4);   // about one token in five characters of the system's statements
    int i = 0;
    auto push = [&](Tok k, QString&& t, int b, int e, bool nat = false) -> Token& {
        Token& tok = out.emplaceBack();
        tok.kind = k;
        tok.text = std::move(t);
        tok.pos = b;
        tok.end = e;
        tok.national = nat;
        return tok;
    };
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) { ++i; continue; }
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
            if (depth > 0) throwSql(113, QStringLiteral("42000"), QStringLiteral("Falta la marca de fin de comentario '*/'."));
            continue;
        }
        const bool national = (c == u'N' || c == u'n') && i + 1 < n && s[i + 1] == u'\'';
        if (c == u'\'' || national) {
            const int b = i;
            i += national ? 2 : 1;
            QString v;
            int from = i;   // start of the characters not yet copied into v
            for (;;) {
                if (i >= n) unclosedQuote(s, b);
                if (s[i] == u'\'') {
                    if (i + 1 < n && s[i + 1] == u'\'') {
                        v += QStringView(s).mid(from, i + 1 - from);
                        i += 2;
                        from = i;
                        continue;
                    }
                    if (v.isNull())
                        v = part(s, from, i);
                    else
                        v += QStringView(s).mid(from, i - from);
                    ++i;
                    break;
                }
                ++i;
            }
            push(Tok::String, std::move(v), b, i, national);
            continue;
        }
        if (c == u'[' || c == u'"') {
            const QChar close = c == u'[' ? u']' : u'"';
            const int b = i++;
            QString v;
            int from = i;
            for (;;) {
                if (i >= n) unclosedQuote(s, b);
                if (s[i] == close) {
                    if (i + 1 < n && s[i + 1] == close) {
                        v += QStringView(s).mid(from, i + 1 - from);
                        i += 2;
                        from = i;
                        continue;
                    }
                    if (v.isNull())
                        v = part(s, from, i);
                    else
                        v += QStringView(s).mid(from, i - from);
                    ++i;
                    break;
                }
                ++i;
            }
            push(Tok::QIdent, std::move(v), b, i);
            continue;
        }
        if (c.isDigit() || (c == u'.' && i + 1 < n && s[i + 1].isDigit())) {
            const int b = i;
            if (c == u'0' && i + 1 < n && (s[i + 1] == u'x' || s[i + 1] == u'X')) {
                i += 2;
                while (i < n && isHexDigit(s[i])) ++i;
                QString digits = s.mid(b + 2, i - b - 2);
                if (digits.size() % 2) digits.prepend(u'0');
                push(Tok::Binary, std::move(digits), b, i);
                continue;
            }
            while (i < n && s[i].isDigit()) ++i;
            if (i < n && s[i] == u'.') {
                ++i;
                while (i < n && s[i].isDigit()) ++i;
            }
            if (i < n && (s[i] == u'e' || s[i] == u'E')) {
                int j = i + 1;
                if (j < n && (s[j] == u'+' || s[j] == u'-')) ++j;
                if (j < n && s[j].isDigit()) {
                    i = j;
                    while (i < n && s[i].isDigit()) ++i;
                }
            }
            push(Tok::Number, part(s, b, i), b, i);
            continue;
        }
        if (c == u'@') {
            const int b = i++;
            if (i < n && s[i] == u'@') ++i;
            while (i < n && isIdentPart(s[i])) ++i;
            push(Tok::Variable, part(s, b, i), b, i);
            continue;
        }
        if (isIdentStart(c)) {
            const int b = i++;
            while (i < n && isIdentPart(s[i])) ++i;
            Token& word = push(Tok::Ident, part(s, b, i), b, i);
            word.keyword = keywordAnyCase(word.text);
            continue;
        }
        const int b = i;
        switch (c.unicode()) {
        case '(': push(Tok::LParen, QStringLiteral("("), b, ++i); continue;
        case ')': push(Tok::RParen, QStringLiteral(")"), b, ++i); continue;
        case ',': push(Tok::Comma, QStringLiteral(","), b, ++i); continue;
        case '.': push(Tok::Dot, QStringLiteral("."), b, ++i); continue;
        case ';': push(Tok::Semi, QStringLiteral(";"), b, ++i); continue;
        case '?': push(Tok::Param, QStringLiteral("?"), b, ++i); continue;
        default: break;
        }
        static const char* const two[] = {"<>", "!=", "<=", ">=", "!<", "!>", "||"};
        static const QString twoText[] = {QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<="), QStringLiteral(">="),
                                          QStringLiteral("!<"), QStringLiteral("!>"), QStringLiteral("||")};
        bool done = false;
        for (int k = 0; k < int(std::size(two)); ++k) {
            const char* const t = two[k];
            if (i + 1 < n && s[i] == QLatin1Char(t[0]) && s[i + 1] == QLatin1Char(t[1])) {
                push(Tok::Op, QString(twoText[k]), b, i + 2);
                i += 2;
                done = true;
                break;
            }
        }
        if (done) continue;
        static const QString ops = QStringLiteral("=<>+-*/%&|^~");
        if (const qsizetype k = ops.indexOf(c); k >= 0) {
            static const QString opText[] = {QStringLiteral("="), QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("+"),
                                             QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/"), QStringLiteral("%"),
                                             QStringLiteral("&"), QStringLiteral("|"), QStringLiteral("^"), QStringLiteral("~")};
            push(Tok::Op, QString(opText[k]), b, ++i);
            continue;
        }
        throwSql(102, QStringLiteral("42000"), QStringLiteral("Sintaxis incorrecta cerca de '%1'.").arg(c));
    }
    return out;
}

}  // namespace tsql::detail
