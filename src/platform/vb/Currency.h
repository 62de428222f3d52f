#pragma once
// Currency of the original language: a 64-bit integer of ten-thousandths. Every amount of money is one of these.
#include <QString>
#include <compare>
#include <cstdint>

namespace vb {

class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromRaw(int64_t tenThousandths) { Currency c; c.raw_ = tenThousandths; return c; }
    static Currency fromInt(int64_t units);        // raises 6 on overflow
    static Currency fromDouble(double value);      // banker's rounding to 4 decimals; raises 6 on overflow
    // Exact reading of a plain decimal text ("-1234.5678", point as separator); raises 13 when not a number.
    static Currency parse(const QString& text);

    constexpr int64_t raw() const { return raw_; }
    double toDouble() const { return double(raw_) / double(Scale); }
    // Plain text as the original's Str/CStr of a Currency gives it with a point: "12.5", "-3", "0.0001".
    QString toString() const;

    // Arithmetic raises 6 (overflow); division by zero raises 11.
    Currency operator+(Currency o) const;
    Currency operator-(Currency o) const;
    Currency operator-() const;
    Currency operator*(Currency o) const;   // product rounded to 4 decimals, banker's rounding
    Currency operator/(Currency o) const;   // quotient rounded to 4 decimals, banker's rounding
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }
    // Rounds to the given number of decimals (0..4), banker's rounding as the language's Round does.
    Currency rounded(int decimals) const;

    constexpr auto operator<=>(const Currency&) const = default;

private:
    int64_t raw_ = 0;
};

}  // namespace vb
