#pragma once
// Decimal of the original language: exact, up to 28 significant digits, scale 0..28.
#include <QString>
#include <compare>
#include <cstdint>

namespace vb {

class Decimal {
public:
    Decimal() = default;
    static Decimal fromInt(int64_t v);
    static Decimal fromDouble(double v);  // rounded to 15 significant digits, as CDec does
    // Exact reading of "[-]digits[.digits][E[+-]digits]"; raises 13 when not a number, 6 past 28 digits of range.
    // Digits beyond 28 significant ones are rounded half even.
    static Decimal parse(const QString& text);

    bool isZero() const { return mantissa_ == 0; }
    bool isNegative() const { return mantissa_ < 0; }
    int scale() const { return scale_; }
    __int128 mantissa() const { return mantissa_; }
    double toDouble() const;
    QString toString() const;  // "-12.5", no exponent, no trailing zeros
    // Rounded to the given decimals (>= 0), half to even; the integer toward zero; the integer below.
    Decimal rounded(int decimals) const;
    Decimal truncated() const;
    Decimal floor() const;

    Decimal operator+(const Decimal& o) const;  // raise 6 on overflow
    Decimal operator-(const Decimal& o) const;
    Decimal operator-() const;
    Decimal operator*(const Decimal& o) const;
    Decimal operator/(const Decimal& o) const;  // raise 11 on zero

    std::strong_ordering operator<=>(const Decimal& o) const;
    bool operator==(const Decimal& o) const { return (*this <=> o) == 0; }

private:
    __int128 mantissa_ = 0;  // |mantissa| < 10^28 ... 2^96
    int scale_ = 0;          // value = mantissa / 10^scale
};

}  // namespace vb
