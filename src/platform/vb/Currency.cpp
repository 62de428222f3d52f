/*
 * Keeps money exact by working on the raw count of ten-thousandths in 128 bits, so that products
 * and scaled dividends have room before they are rounded. Results that may leave 64 bits go
 * through checked, which raises instead of wrapping, and divRoundEven does the rounding for
 * products, quotients and rounded. parse and toString work on decimal digits, so no binary
 * fraction touches an amount read or written as text.
 */
#include "platform/vb/Currency.h"

#include "platform/vb/Error.h"
#include "platform/vb/PlainNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vb {

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

int64_t checked(__int128 v) {
    if (v > kMax || v < kMin) raise(err::Overflow);
    return int64_t(v);
}

// n / d rounded half to even; d > 0.
__int128 divRoundEven(__int128 n, __int128 d) {
    // Division truncates toward zero, so rounding steps away from it: -15 / 10 gives q -1 and a
    // tie, and the odd q becomes -2, while -25 / 10 stays at -2. The sign comes from n because q
    // may be 0, as in -7 / 10.
    __int128 q = n / d;
    __int128 r = n % d;
    if (r == 0) return q;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    const int sign = (n < 0) ? -1 : 1;
    if (twice > d || (twice == d && (q % 2 != 0))) q += sign;
    return q;
}

}  // namespace

Currency Currency::fromInt(int64_t units) { return fromRaw(checked(__int128(units) * Scale)); }

Currency Currency::fromDouble(double value) {
    if (!std::isfinite(value)) raise(err::Overflow);
    // nearbyint under the default rounding mode rounds half to even, as the language does.
    const double scaled = std::nearbyint(value * double(Scale));
    // The upper limit is 2^63, which a double holds exactly, unlike the largest int64_t; -2^63
    // itself is still valid.
    if (scaled >= 9223372036854775808.0 || scaled < -9223372036854775808.0) raise(err::Overflow);
    return fromRaw(int64_t(scaled));
}

Currency Currency::parse(const QString& text) {
    const detail::PlainNumber p = detail::parsePlainNumber(text);
    const QString& digits = p.digits;
    const bool negative = p.negative;
    if (digits.isEmpty()) return Currency();

    // value = digits * 10^(exponent - fracDigits); raw = value * 10^4, rounded half to even.
    const int shift = p.exponent - p.fracDigits + 4;
    if (int(digits.size()) + shift < 0) return Currency();  // below half of the last place
    // "12.34565" has the digits 1234565 and shift -1, so 6 are kept: raw is 123456, and the
    // dropped 5 is a tie that leaves the even value, 12.3456.
    const int keep = int(digits.size()) + std::min(shift, 0);
    __int128 raw = 0;
    for (int k = 0; k < keep; ++k) {
        raw = raw * 10 + (digits[k].unicode() - u'0');
        // Stopping at 2^100 leaves room for the next multiplication by ten within 128 bits.
        if (raw > (__int128(1) << 100)) raise(err::Overflow);
    }
    for (int k = 0; k < shift; ++k) {
        raw *= 10;
        if (raw > (__int128(1) << 100)) raise(err::Overflow);
    }
    if (shift < 0 && keep < digits.size()) {
        const int first = digits[keep].unicode() - u'0';
        bool sticky = false;
        for (qsizetype k = keep + 1; k < digits.size() && !sticky; ++k) sticky = digits[k] != u'0';
        if (first > 5 || (first == 5 && (sticky || raw % 2 != 0))) ++raw;
    }
    return fromRaw(checked(negative ? -raw : raw));
}

QString Currency::toString() const {
    // Written from the digits in one buffer: every amount of a save's statements passes through here.
    const bool negative = raw_ < 0;
    // Negated in 128 bits, because the smallest raw value has no positive counterpart in 64.
    const unsigned __int128 mag = negative ? -__int128(raw_) : __int128(raw_);
    auto units = uint64_t(mag / Scale);
    auto frac = uint32_t(mag % Scale);
    char16_t buffer[32];
    char16_t* end = buffer + 32;
    char16_t* p = end;
    if (frac != 0) {
        // The count of places keeps the leading zeros of the fraction: raw 1 is written as .0001,
        // while 5000 shrinks to 5 with one place.
        int places = 4;
        while (frac % 10 == 0) {
            frac /= 10;
            --places;
        }
        for (int k = 0; k < places; ++k) {
            *--p = char16_t(u'0' + frac % 10);
            frac /= 10;
        }
        *--p = u'.';
    }
    do {
        *--p = char16_t(u'0' + units % 10);
        units /= 10;
    } while (units != 0);
    if (negative) *--p = u'-';
    return QString(reinterpret_cast<const QChar*>(p), end - p);
}

Currency Currency::operator+(Currency o) const { return fromRaw(checked(__int128(raw_) + o.raw_)); }
Currency Currency::operator-(Currency o) const { return fromRaw(checked(__int128(raw_) - o.raw_)); }
Currency Currency::operator-() const { return fromRaw(checked(-__int128(raw_))); }

Currency Currency::operator*(Currency o) const {
    return fromRaw(checked(divRoundEven(__int128(raw_) * o.raw_, Scale)));
}

Currency Currency::operator/(Currency o) const {
    if (o.raw_ == 0) raise(err::DivisionByZero);
    __int128 n = __int128(raw_) * Scale;
    __int128 d = o.raw_;
    // divRoundEven needs a positive divisor, so the sign moves to the dividend.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return fromRaw(checked(divRoundEven(n, d)));
}

Currency Currency::rounded(int decimals) const {
    if (decimals < 0) raise(err::InvalidProcedureCall);
    if (decimals >= 4) return *this;
    int64_t unit = 1;
    for (int k = decimals; k < 4; ++k) unit *= 10;
    // With 2 decimals the unit is 100: raw 123450 gives 1234 and a tie, so 12.34. Near the limit,
    // rounding up can leave the 64-bit range, hence the check.
    return fromRaw(checked(divRoundEven(raw_, unit) * unit));
}

}  // namespace vb
