/*
 * Translates between single bytes and UTF-16 text through one table that covers 0x80 to 0x9F;
 * outside that block a byte and its character share the same number. decode and encode carry a
 * whole text through toUnicode and fromUnicode, and Unencodable uses the same lookup, so it lists
 * the characters that encode would turn into '?'.
 */
#include "platform/vb/Cp1252.h"

#include <array>

namespace vb::cp1252 {

namespace {

// 0x80..0x9F; the undefined 0x81, 0x8D, 0x8F, 0x90 and 0x9D keep their own value.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

QChar toUnicode(uint8_t byte) {
    return (byte >= 0x80 && byte <= 0x9F) ? QChar(kHigh[byte - 0x80]) : QChar(char16_t(byte));
}

int fromUnicode(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) return u;
    // The table is searched backwards: U+20AC at index 0 gives 0x80. U+0081 is found as its own
    // entry, but U+0080 is not in the table and gives -1.
    for (int k = 0; k < 32; ++k)
        if (kHigh[k] == u) return 0x80 + k;
    return -1;
}

QString decode(const QByteArray& bytes) {
    QString s(bytes.size(), Qt::Uninitialized);
    QChar* out = s.data();
    for (const char b : bytes) *out++ = toUnicode(uint8_t(b));
    return s;
}

QByteArray encode(const QString& text) {
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate pair is one character, written as one '?'.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        const int b = fromUnicode(c);
        bytes.append(char(b < 0 ? '?' : b));
    }
    return bytes;
}

QString Unencodable(const QString& text) {
    QString lacking;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        const QString c = text.mid(i, pair ? 2 : 1);
        if (pair) ++i;
        // The first unit decides for a pair too: no surrogate is in the table.
        if (fromUnicode(c[0]) < 0 && !lacking.contains(c)) lacking += c;
    }
    return lacking;
}

}  // namespace vb::cp1252
