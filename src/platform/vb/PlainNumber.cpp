/*
 * Splits a plain number text into sign, digit string and powers of ten with no floating-point
 * step, so no digit is lost. The mantissa is scanned up to the first character that does not fit,
 * and the rest must be one whole exponent or nothing.
 */
#include "platform/vb/PlainNumber.h"

#include "platform/vb/Error.h"

#include <algorithm>

namespace vb::detail {

namespace {
// ASCII digits only: QChar::isDigit would let the digits of other scripts through.
bool isDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }
}  // namespace

bool readExponent(const QString& t, int& i, QString& out, bool allowD) {
    const int n = int(t.size());
    if (i >= n) return false;
    const QChar e = t[i].toUpper();
    if (e != u'E' && !(allowD && e == u'D')) return false;
    QString text = QStringLiteral("E");
    int j = i + 1;
    if (j < n && (t[j] == u'-' || t[j] == u'+')) text += t[j++];
    const int first = j;
    while (j < n && isDigit(t[j])) text += t[j++];
    // Neither out nor i has changed yet.
    if (j == first) return false;
    out += text;
    i = j;
    return true;
}

PlainNumber parsePlainNumber(const QString& text) {
    const QString t = text.trimmed();
    const int n = int(t.size());
    int i = 0;
    PlainNumber p;
    if (i < n && (t[i] == u'-' || t[i] == u'+')) p.negative = t[i++] == u'-';
    bool point = false, anyDigit = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (c == u'.' && !point) {
            point = true;
        } else if (isDigit(c)) {
            anyDigit = true;
            // Leading zeros are dropped but still count as places: "0.05" gives digits "5" and
            // fracDigits 2.
            if (!p.digits.isEmpty() || c != u'0') p.digits += c;
            if (point) ++p.fracDigits;
        } else {
            break;
        }
    }
    if (!anyDigit) raise(err::TypeMismatch);
    QString exponent;
    if (i < n && !readExponent(t, i, exponent, false)) raise(err::TypeMismatch);
    if (i != n) raise(err::TypeMismatch);
    if (!exponent.isEmpty()) {
        // Beyond a thousand places every type overflows or rounds to zero alike.
        bool ok = false;
        const qlonglong e = exponent.mid(1).toLongLong(&ok);
        // Only overflow can fail here, as readExponent took nothing but a sign and digits.
        p.exponent = ok ? int(std::clamp<qlonglong>(e, -1000, 1000)) : (exponent[1] == u'-' ? -1000 : 1000);
    }
    return p;
}

}  // namespace vb::detail
