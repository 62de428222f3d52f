#include "json/JSON.h"

#include "json/cStringBuilder.h"
#include "platform/vb/Decimal.h"
#include "platform/vb/Error.h"

#include <QVarLengthArray>

#include <memory>
#include <unordered_set>

namespace JSON {

namespace {

QString ParseErrors;

// Deeper documents would exhaust the stack of the recursive readers; they end the whole reading.
constexpr int MaxDepth = 512;
// The rest of the text quoted by an invalid literal: a long document with many of them would otherwise make an
// error text quadratic in its size.
constexpr qsizetype QuotedRestLimit = 100;

struct TooDeep {
    qsizetype position;
};

bool isNumberChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || u == u'+' || u == u'-' || u == u'.' || u == u'e' || u == u'E';
}

// The code unit of a \u escape: exactly four hexadecimal digits, else 13.
char16_t hexUnit(QStringView hex) {
    if (hex.size() != 4) vb::raise(vb::err::TypeMismatch);
    char16_t code = 0;
    for (QChar h : hex) {
        const char16_t c = h.unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9') digit = c - u'0';
        else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
        else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
        if (digit < 0) vb::raise(vb::err::TypeMismatch);
        code = char16_t(code * 16 + digit);
    }
    return code;
}

class Reader {
public:
    Reader(QStringView text, QString& errors) : s_(text), errors_(errors) {}

    bool atEnd() const { return pos_ >= s_.size(); }
    QChar ch() const { return s_[pos_]; }
    bool at(char16_t c) const { return !atEnd() && s_[pos_] == c; }

    void skipBlanks();
    vb::Item readObject();
    vb::Item readArray();

private:
    struct Level {
        explicit Level(Reader& r) : r(r) {
            if (r.depth_ == MaxDepth) throw TooDeep{r.pos_};
            ++r.depth_;
        }
        ~Level() { --r.depth_; }
        Reader& r;
    };

    void addLine(const QString& line) {
        errors_ += line;
        errors_ += u"\r\n";
    }
    QString position() const { return QString::number(pos_ + 1); }
    QString rest() const { return s_.mid(pos_, QuotedRestLimit).toString(); }

    bool goesOn(char16_t close);
    vb::Item readValue();
    QString readKey();
    // One shared copy of each key: documents repeat the same keys in every object.
    QString intern(QStringView key);
    QString readString();
    vb::Item readNumber();
    vb::Item readBoolean();
    vb::Item readNull();

    QStringView s_;
    QString& errors_;
    qsizetype pos_ = 0;
    int depth_ = 0;
    cStringBuilder text_;   // one buffer for every text read, emptied before each
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(QStringView s) const noexcept { return qHash(s); }
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
    };
    std::unordered_set<QString, KeyHash, KeyEqual> keys_;
};

// Blanks, parentheses and comments. A slash and a star are remembered as pending: two slashes open a comment
// to the end of the line, a slash and a star (or two stars) one that a star and a slash close.
void Reader::skipBlanks() {
    bool pending = false, comment = false, block = false;
    for (; pos_ < s_.size(); ++pos_) {
        switch (s_[pos_].unicode()) {
        case u'\r':
        case u'\n':
            if (!block) pending = comment = false;
            break;
        case u'\t':
        case u' ':
        case u'(':
        case u')':
            break;
        case u'/':
            if (!block) {
                comment = pending;
                pending = !pending;
            } else if (pending) {
                pending = comment = block = false;
            }
            break;
        case u'*':
            if (pending) {
                pending = false;
                comment = block = true;
            } else {
                pending = true;
            }
            break;
        default:
            if (!comment) return;
            break;
        }
    }
}

vb::Item Reader::readValue() {
    skipBlanks();
    if (atEnd()) return readNumber();
    switch (ch().unicode()) {
    case u'{': return readObject();
    case u'[': return readArray();
    case u'"':
    case u'\'': return readString();
    case u't':
    case u'f': return readBoolean();
    case u'n': return readNull();
    default: return readNumber();
    }
}

// Before each member or element: false once the closing bracket is passed or the text has ended without it.
// Commas are optional.
bool Reader::goesOn(char16_t close) {
    skipBlanks();
    if (at(close)) {
        ++pos_;
        return false;
    }
    if (at(u',')) {
        ++pos_;
        skipBlanks();
    } else if (atEnd()) {
        addLine(QStringLiteral("Missing '") + QChar(close) + QStringLiteral("': ") + s_.right(20).toString());
        return false;
    }
    return true;
}

vb::Item Reader::readObject() {
    Level level(*this);
    auto dict = std::make_shared<vb::Dictionary>();
    ++pos_;
    while (goesOn(u'}')) {
        const QString key = readKey();
        try {
            dict->Add(key, readValue());
        } catch (const vb::Error& e) {
            addLine(e.description + QStringLiteral(": ") + key);
            break;
        }
    }
    return dict;
}

vb::Item Reader::readArray() {
    Level level(*this);
    auto list = std::make_shared<vb::Collection>();
    ++pos_;
    while (goesOn(u']')) {
        const qsizetype start = pos_;
        try {
            vb::Item value = readValue();
            // An invalid literal leaves the position where it was (its line is written); reading it again would
            // never end, so it ends the array as a failed element does.
            if (pos_ == start && !atEnd()) break;
            list->Add(value);
        } catch (const vb::Error& e) {
            addLine(e.description + QStringLiteral(": ") + s_.mid(pos_, 20).toString());
            break;
        }
    }
    return list;
}

QString Reader::readKey() {
    QVarLengthArray<char16_t, 64> key;
    const auto collected = [&] { return QStringView(key.data(), key.size()); };
    bool inDouble = false, inSingle = false;
    while (!atEnd()) {
        const char16_t c = ch().unicode();
        switch (c) {
        case u'"':
        case u'\'': {
            ++pos_;
            bool& quoted = c == u'"' ? inDouble : inSingle;
            quoted = !quoted;
            if (!quoted) {
                skipBlanks();
                if (!at(u':')) {
                    addLine(QStringLiteral("Invalid Key at position ") + position() + QStringLiteral(" : ") +
                            collected().toString());
                    return intern(collected());
                }
            }
            break;
        }
        case u':':
            ++pos_;
            if (!inDouble && !inSingle) return intern(collected());
            key.append(c);
            break;
        case u'\r':
        case u'\n':
        case u'\t':
        case u' ':
            ++pos_;
            break;
        default:
            key.append(c);
            ++pos_;
            break;
        }
    }
    return intern(collected());
}

QString Reader::intern(QStringView key) {
    const auto it = keys_.find(key);
    if (it != keys_.end()) return *it;
    return *keys_.insert(key.toString()).first;
}

QString Reader::readString() {
    const QChar quote = ch();
    ++pos_;
    text_.Remove(0, text_.Length());
    qsizetype run = pos_;   // start of the ordinary characters not yet copied
    auto flush = [&] { text_.Append(s_.mid(run, pos_ - run)); };
    while (!atEnd()) {
        const QChar c = ch();
        if (c == quote) {
            flush();
            ++pos_;
            return text_.toString();
        }
        if (c != u'\\') {
            ++pos_;
            continue;
        }
        flush();
        run = ++pos_;   // past the backslash
        if (atEnd()) break;
        char16_t escaped = 0;
        switch (ch().unicode()) {
        case u'"': case u'\\': case u'/': case u'\'': escaped = ch().unicode(); break;
        case u'b': escaped = 8; break;
        case u'f': escaped = 12; break;
        case u'n': escaped = 10; break;
        case u'r': escaped = 13; break;
        case u't': escaped = 9; break;
        case u'u':
            escaped = hexUnit(s_.mid(pos_ + 1, 4));
            pos_ += 4;
            break;
        default:
            // No escape: the backslash is dropped and the character read as an ordinary one.
            continue;
        }
        text_.Append(QStringView(&escaped, 1));
        run = ++pos_;
    }
    flush();
    return text_.toString();
}

vb::Item Reader::readNumber() {
    const qsizetype start = pos_;
    while (!atEnd() && isNumberChar(ch())) ++pos_;
    if (atEnd()) return vb::Item();
    // The point is the decimal separator whatever the workstation's settings; not a number raises 13.
    return vb::Variant(vb::Decimal::parse(s_.mid(start, pos_ - start).toString()));
}

vb::Item Reader::readBoolean() {
    if (s_.mid(pos_, 4) == u"true") {
        pos_ += 4;
        return true;
    }
    if (s_.mid(pos_, 5) == u"false") {
        pos_ += 5;
        return false;
    }
    addLine(QStringLiteral("Invalid Boolean at position ") + position() + QStringLiteral(" : ") + rest());
    return false;
}

vb::Item Reader::readNull() {
    if (s_.mid(pos_, 4) == u"null") {
        pos_ += 4;
        return vb::Variant::null();
    }
    addLine(QStringLiteral("Invalid null value at position ") + position() + QStringLiteral(" : ") + rest());
    return vb::Item();
}

}  // namespace

vb::Item ParseText(const QString& text) {
    ParseErrors.clear();
    Reader reader(text, ParseErrors);
    try {
        reader.skipBlanks();
        if (reader.at(u'{')) return reader.readObject();
        if (reader.at(u'[')) return reader.readArray();
        ParseErrors = QStringLiteral("Invalid JSON");
    } catch (const TooDeep& deep) {
        ParseErrors += QStringLiteral("Out of stack space at position ") + QString::number(deep.position + 1) +
                       QStringLiteral("\r\n");
    }
    return vb::Item::nothing();
}

QString LastErrors() { return ParseErrors; }

}  // namespace JSON
