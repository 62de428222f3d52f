/*
 * Computes with decimals held as a signed whole mantissa of up to 96 bits and a scale of 0 to 28
 * decimal places. Addition and multiplication work on magnitudes in U256, wide enough for an exact
 * result, and division runs until it has more digits than can be kept. The sign is worked out
 * apart, and makeDecimal then rounds once and sets the mantissa and scale. parse ends in the same
 * step, so texts and doubles follow the same limits.
 */
#include "platform/vb/Decimal.h"

#include "platform/vb/Error.h"
#include "platform/vb/PlainNumber.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vb {

namespace {

using u128 = unsigned __int128;

// Unsigned 256-bit integer: room for a product of two mantissas or a mantissa scaled by 10^28.
struct U256 {
    uint64_t w[4] = {0, 0, 0, 0};  // least significant first

    static U256 from(u128 v) {
        U256 r;
        r.w[0] = uint64_t(v);
        r.w[1] = uint64_t(v >> 64);
        return r;
    }
    bool isZero() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
    bool fits96() const { return w[3] == 0 && w[2] == 0 && (w[1] >> 32) == 0; }
    bool fitsBits(int bits) const {  // bits in 128..255
        for (int k = 3; k >= 0; --k) {
            if (w[k] == 0) continue;
            // Bit length of the number, from its highest non-zero limb. Zero limbs are skipped
            // first because __builtin_clzll is undefined for 0.
            return k * 64 + (64 - __builtin_clzll(w[k])) <= bits;
        }
        return true;
    }
    u128 low128() const { return (u128(w[1]) << 64) | w[0]; }
    bool odd() const { return (w[0] & 1) != 0; }

    void mulSmall(uint64_t m) {
        u128 carry = 0;
        for (auto& limb : w) {
            // A 64-bit product plus a 64-bit carry cannot exceed 128 bits. A carry out of the top
            // limb is lost, so callers must keep the result within 256 bits.
            const u128 p = u128(limb) * m + carry;
            limb = uint64_t(p);
            carry = p >> 64;
        }
    }
    void mulPow10(int k) {
        // 10^19 is the largest power of ten that fits in 64 bits, so 10^28 is applied as 10^19 and
        // then 10^9.
        for (; k > 0; k -= 19) {
            uint64_t p = 1;
            for (int i = 0; i < std::min(k, 19); ++i) p *= 10;
            mulSmall(p);
        }
    }
    uint32_t divSmall(uint32_t d) {
        u128 rem = 0;
        // Runs from the top limb down, as in long division on paper. The remainder stays below d,
        // so each partial quotient fits in one limb.
        for (int k = 3; k >= 0; --k) {
            const u128 cur = (rem << 64) | w[k];
            w[k] = uint64_t(cur / d);
            rem = cur % d;
        }
        return uint32_t(rem);
    }
    void add(const U256& o) {
        u128 carry = 0;
        for (int k = 0; k < 4; ++k) {
            const u128 s = u128(w[k]) + o.w[k] + carry;
            w[k] = uint64_t(s);
            carry = s >> 64;
        }
    }
    void sub(const U256& o) {  // *this >= o
        uint64_t borrow = 0;
        for (int k = 0; k < 4; ++k) {
            const u128 d = u128(w[k]) - o.w[k] - borrow;
            w[k] = uint64_t(d);
            // A negative difference wraps around in 128 bits and leaves the upper half non-zero,
            // which marks the borrow.
            borrow = (d >> 64) != 0 ? 1 : 0;
        }
    }
    static int cmp(const U256& a, const U256& b) {
        for (int k = 3; k >= 0; --k)
            if (a.w[k] != b.w[k]) return a.w[k] < b.w[k] ? -1 : 1;
        return 0;
    }
    static U256 mul(u128 a, u128 b) {
        const uint64_t a0 = uint64_t(a), a1 = uint64_t(a >> 64), b0 = uint64_t(b), b1 = uint64_t(b >> 64);
        U256 r;
        const u128 p00 = u128(a0) * b0, p01 = u128(a0) * b1, p10 = u128(a1) * b0, p11 = u128(a1) * b1;
        r.w[0] = uint64_t(p00);
        // The cross products weigh 2^64, so their low halves belong in the second limb and their
        // high halves in the third. Three terms below 2^64 cannot overflow the 128-bit sum.
        u128 mid = (p00 >> 64) + uint64_t(p01) + uint64_t(p10);
        r.w[1] = uint64_t(mid);
        u128 high = (mid >> 64) + (p01 >> 64) + (p10 >> 64) + uint64_t(p11);
        r.w[2] = uint64_t(high);
        r.w[3] = uint64_t((high >> 64) + (p11 >> 64));
        return r;
    }
};

constexpr int kMaxScale = 28;

u128 magnitude(__int128 m) { return m < 0 ? u128(-m) : u128(m); }

// Brings an exact magnitude to at most 96 bits and scale 28, rounding half to even; raises 6 when the integer
// part itself does not fit. `sticky` tells that non-zero digits were already dropped below `mag`.
void makeDecimal(U256 mag, int scale, bool negative, bool sticky, __int128* outMantissa, int* outScale) {
    // Only the last digit dropped is kept for rounding; earlier non-zero ones are remembered in
    // sticky. A magnitude of 251 at scale 30 drops the 1, then the 5, leaving 2: because of the 1
    // it is no tie and rounds up to 3.
    for (;;) {
        int dropped = -1;
        while (scale > kMaxScale || !mag.fits96()) {
            // With no decimals left, dropping a digit would change the size of the number.
            if (scale == 0) raise(err::Overflow);
            if (dropped > 0) sticky = true;
            dropped = int(mag.divSmall(10));
            --scale;
        }
        if (dropped > 5 || (dropped == 5 && (sticky || mag.odd()))) {
            mag.add(U256::from(1));
            if (!mag.fits96()) continue;  // 2^96 after rounding up: one more digit goes
        }
        break;
    }
    const __int128 m = __int128(mag.low128());
    *outMantissa = negative ? -m : m;
    *outScale = scale;
}

}  // namespace

Decimal Decimal::fromInt(int64_t v) {
    Decimal d;
    d.mantissa_ = v;
    return d;
}

Decimal Decimal::fromDouble(double v) {
    if (!std::isfinite(v)) raise(err::Overflow);
    char buf[64];
    // Fifteen significant digits make 0.1 read as exactly 0.1, without the tail of its binary
    // form.
    std::snprintf(buf, sizeof buf, "%.14E", v);
    return parse(QString::fromLatin1(buf));
}

Decimal Decimal::parse(const QString& text) {
    const detail::PlainNumber p = detail::parsePlainNumber(text);
    QString digits = p.digits;
    const bool negative = p.negative;
    if (digits.isEmpty()) return Decimal();

    // The scale can be negative here: "1E+3" has one digit and scale -3, and is multiplied out to
    // 1000 below.
    int scale = p.fracDigits - p.exponent;
    bool sticky = false;
    constexpr int kKeep = 60;  // far more than 29 digits: the rest only decides the rounding
    if (digits.size() > kKeep) {
        // Digits past the sixtieth are not stored, but a non-zero one among them must still break
        // a tie.
        for (qsizetype k = kKeep; k < digits.size() && !sticky; ++k) sticky = digits[k] != u'0';
        scale -= int(digits.size()) - kKeep;
        digits.truncate(kKeep);
    }
    // Digits before the point, counting an exponent: 30 or more cannot fit in 96 bits.
    if (int(digits.size()) - scale > 29) raise(err::Overflow);
    if (int(digits.size()) + (kMaxScale + 1) < scale) return Decimal();  // far below the last place
    U256 mag;
    // Sixty digits need no more than 200 bits, so the accumulation cannot overflow.
    for (const QChar c : digits) {
        mag.mulSmall(10);
        mag.add(U256::from(c.unicode() - u'0'));
    }
    if (scale < 0) {
        // The digit check above keeps this product below 10^29.
        mag.mulPow10(-scale);
        scale = 0;
    }
    Decimal d;
    makeDecimal(mag, scale, negative, sticky, &d.mantissa_, &d.scale_);
    return d;
}

Decimal Decimal::rounded(int decimals) const {
    if (decimals < 0) raise(err::InvalidProcedureCall);
    // A value with no more decimals than asked for keeps its own scale and is not padded with
    // zeros.
    if (scale_ <= decimals) return *this;
    u128 div = 1;
    for (int k = decimals; k < scale_; ++k) div *= 10;
    const u128 mag = magnitude(mantissa_);
    u128 q = mag / div;
    const u128 r = mag % div;
    // 2.345 to 2 decimals gives q 234 and remainder 5 of 10, a tie that stays at the even 2.34.
    // The divisor is at most 10^28, so doubling the remainder fits.
    if (r * 2 > div || (r * 2 == div && (q & 1) != 0)) ++q;
    Decimal d;
    d.mantissa_ = mantissa_ < 0 ? -__int128(q) : __int128(q);
    d.scale_ = decimals;
    return d;
}

Decimal Decimal::truncated() const {
    u128 div = 1;
    for (int k = 0; k < scale_; ++k) div *= 10;
    Decimal d;
    const u128 q = magnitude(mantissa_) / div;
    d.mantissa_ = mantissa_ < 0 ? -__int128(q) : __int128(q);
    return d;
}

Decimal Decimal::floor() const {
    const Decimal t = truncated();
    // Truncation moves a negative fraction up, so one is taken off: -2.5 becomes -2 and then -3.
    return (mantissa_ < 0 && t != *this) ? t - fromInt(1) : t;
}

// Going through the text rounds once, to the nearest double; dividing a converted mantissa by a
// power of ten could round twice.
double Decimal::toDouble() const { return toString().toDouble(); }

QString Decimal::toString() const {
    u128 mag = magnitude(mantissa_);
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(mag % 10)));
        mag /= 10;
    } while (mag != 0);
    // Zeros are put in front until a digit stands before the point: mantissa 5 at scale 3 becomes
    // "0005" and then "0.005". Trailing zeros are removed only inside this branch, so a whole 100
    // keeps its own.
    if (scale_ > 0) {
        while (digits.size() <= scale_) digits.prepend(u'0');
        digits.insert(digits.size() - scale_, u'.');
        while (digits.endsWith(u'0')) digits.chop(1);
        if (digits.endsWith(u'.')) digits.chop(1);
    }
    if (mantissa_ < 0 && digits != QLatin1String("0")) digits.prepend(u'-');
    return digits;
}

Decimal Decimal::operator+(const Decimal& o) const {
    const int s = std::max(scale_, o.scale_);
    U256 a = U256::from(magnitude(mantissa_));
    U256 b = U256::from(magnitude(o.mantissa_));
    // Both sides move to the larger scale before they are combined; 96 bits times 10^28 stays
    // under 192 bits, so this is exact.
    a.mulPow10(s - scale_);
    b.mulPow10(s - o.scale_);
    bool negative = mantissa_ < 0;
    // With unlike signs the smaller magnitude is taken from the larger, as sub requires, and the
    // larger one gives the sign: 1.5 and -2.25 become 150 and 225, giving -0.75.
    if ((mantissa_ < 0) == (o.mantissa_ < 0)) {
        a.add(b);
    } else if (U256::cmp(a, b) >= 0) {
        a.sub(b);
    } else {
        b.sub(a);
        a = b;
        negative = o.mantissa_ < 0;
    }
    Decimal d;
    makeDecimal(a, s, negative && !a.isZero(), false, &d.mantissa_, &d.scale_);
    return d;
}

Decimal Decimal::operator-(const Decimal& o) const { return *this + (-o); }

Decimal Decimal::operator-() const {
    Decimal d = *this;
    d.mantissa_ = -d.mantissa_;
    return d;
}

Decimal Decimal::operator*(const Decimal& o) const {
    const U256 p = U256::mul(magnitude(mantissa_), magnitude(o.mantissa_));
    const bool negative = (mantissa_ < 0) != (o.mantissa_ < 0) && !p.isZero();
    Decimal d;
    // The scales add up: 1.5 times 0.25 is 15 times 25, 375 at scale 3. A sum of up to 56 is
    // brought back to 28 here.
    makeDecimal(p, scale_ + o.scale_, negative, false, &d.mantissa_, &d.scale_);
    return d;
}

Decimal Decimal::operator/(const Decimal& o) const {
    if (o.mantissa_ == 0) raise(err::DivisionByZero);
    const u128 a = magnitude(mantissa_);
    const u128 b = magnitude(o.mantissa_);
    U256 mag = U256::from(a / b);
    u128 rem = a % b;  // < 2^96, so rem * 10 fits
    // A divisor with more decimals makes this negative, and the loop must then go on until it
    // reaches 0 even when nothing remains: 6 / 0.25 starts as 6 / 25 at scale -2 and ends as 24 at
    // scale 0.
    int scale = scale_ - o.scale_;
    // Long division, digit by digit, until the quotient has more digits than can be kept.
    while (scale < 0 || (rem != 0 && scale <= kMaxScale && mag.fitsBits(100))) {
        // Reached while the scale is still negative; such a quotient is far beyond 96 bits, and
        // stopping here keeps the multiplication within 256.
        if (!mag.fitsBits(200)) raise(err::Overflow);
        rem *= 10;
        mag.mulSmall(10);
        mag.add(U256::from(rem / b));
        rem %= b;
        ++scale;
    }
    const bool negative = (mantissa_ < 0) != (o.mantissa_ < 0) && !(mag.isZero() && rem == 0);
    Decimal d;
    // What is left of the remainder counts as dropped digits, so a quotient that does not end is
    // not mistaken for a tie.
    makeDecimal(mag, scale, negative, rem != 0, &d.mantissa_, &d.scale_);
    return d;
}

std::strong_ordering Decimal::operator<=>(const Decimal& o) const {
    const int sa = mantissa_ < 0 ? -1 : (mantissa_ > 0 ? 1 : 0);
    const int sb = o.mantissa_ < 0 ? -1 : (o.mantissa_ > 0 ? 1 : 0);
    // Different signs settle the order without scaling; from here on both have the same sign.
    if (sa != sb) return sa <=> sb;
    const int s = std::max(scale_, o.scale_);
    U256 a = U256::from(magnitude(mantissa_));
    U256 b = U256::from(magnitude(o.mantissa_));
    a.mulPow10(s - scale_);
    b.mulPow10(s - o.scale_);
    // Between two negatives the larger magnitude is the smaller number, so the result is turned
    // round.
    const int c = U256::cmp(a, b) * (sa < 0 ? -1 : 1);
    return c <=> 0;
}

}  // namespace vb
