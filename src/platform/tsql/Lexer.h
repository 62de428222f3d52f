#pragma once
// Tokens of a T-SQL text: quotes, brackets and comments respected, comments and blanks dropped.
#include <QList>
#include <QSet>
#include <QString>
#include <QVarLengthArray>

#include <array>

namespace tsql::detail {

enum class Tok {
    Ident,      // bare name or keyword, as written
    QIdent,     // [name] or "name", text unquoted
    String,     // 'text' or N'text', text unescaped
    Number,     // 12, 1.5, .5, 1e3
    Binary,     // 0x1F: text is the hex digits, an even count (0xABC is 0x0ABC, 0x alone is empty)
    Variable,   // @name, @@name
    Op,         // = <> != < > <= >= !< !> + - * / % & | ^ ~
    LParen,
    RParen,
    Comma,
    Dot,
    Semi,
    Param,      // ? (native statements only)
};

struct Token {
    Tok kind = Tok::Ident;
    QString text;
    int pos = 0;      // first character in the source
    int end = 0;      // one past the last character
    bool national = false;   // N'...'
    bool keyword = false;    // Ident: a word of the language (keywordAnyCase), decided once here for every pass
    int param = 0;           // > 0: a literal taken out of the statement, written as the parameter ?param

    bool is(Tok k) const { return kind == k; }
    // A bare word equal, without regard to case, to kw (upper case ASCII).
    Q_ALWAYS_INLINE bool isWord(const char* kw) const {
        // Most words differ at the first letter: that test stays inline, the rest of the word is compared in full.
        if (kind != Tok::Ident || text.isEmpty() || (text.front().unicode() | 0x20) != (kw[0] | 0x20)) return false;
        return sameWord(kw);
    }
    bool sameWord(const char* kw) const {
        const qsizetype n = text.size();
        const QChar* p = text.constData();
        qsizetype i = 0;
        for (; kw[i]; ++i) {
            if (i >= n) return false;
            const char16_t c = p[i].unicode();
            const char16_t u = (c >= 'a' && c <= 'z') ? char16_t(c - 32) : c;
            if (u != char16_t(kw[i])) return false;
        }
        return i == n;
    }
    bool isOp(const char* op) const { return kind == Tok::Op && text == QLatin1String(op); }
};

// The words of a space-separated list.
QSet<QString> wordSet(const char* words);

// A set of upper-case words, a word looked up in it as word.toUpper() would be, without a copy or a hash for a word
// in ASCII (nearly all): its candidates are the few words of its first letter and length, compared in place.
class WordTable {
public:
    explicit WordTable(const QSet<QString>& words);
    explicit WordTable(const char* words) : WordTable(wordSet(words)) {}
    bool containsAnyCase(QStringView word) const;
    const QSet<QString>& words() const { return set_; }

private:
    static constexpr int MaxLength = 32;
    QSet<QString> set_;
    // The words of first letter l and length n, k = l * MaxLength + n, are [start_[k], start_[k + 1]) of flat_.
    std::array<quint16, 26 * MaxLength + 1> start_{};
    QByteArray flat_;  // the ASCII words by first letter, then length, each in MaxLength bytes
};

// A word of the language (upper case): what ends an expression, and what a syntax error is "near the keyword".
bool keyword(const QString& upper);
// The same for a word in any case.
bool keywordAnyCase(QStringView word);
const QSet<QString>& keywordSet();
// Whether words holds word in upper case (as word.toUpper() would write it).
bool containsUpper(const QSet<QString>& words, QStringView word);

// Throws vb::Error (syntax, 102) on an unterminated quote, bracket or comment.
QList<Token> lex(const QString& text);

// A text or number literal of a text, as lex reads it: characters [pos, end), quotes and N included.
struct Literal {
    enum Kind : quint8 { Text, National, Number };
    int pos = 0;
    int end = 0;
    Kind kind = Text;
    bool escaped = false;   // a text holding a doubled quote
};
// The literals of a text, in order, read as lex reads it but without making its tokens. False where lex would
// refuse the text (lex then tells why).
bool scanLiterals(const QString& text, QVarLengthArray<Literal, 64>& out);
// A literal's value as lex gives its token's text (a text unquoted, its doubled quotes made single).
QString literalText(const QString& text, const Literal& literal);

}  // namespace tsql::detail

Q_DECLARE_TYPEINFO(tsql::detail::Token, Q_RELOCATABLE_TYPE);
