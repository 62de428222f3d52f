#pragma once
// Reading of plain number texts ("-1234.5678", "1.5E3"), shared by Currency, Decimal and the conversions.
#include <QString>

namespace vb::detail {

struct PlainNumber {
    bool negative = false;
    QString digits;      // without leading zeros: empty for zero
    int fracDigits = 0;  // how many of the digits read stood after the point (leading zeros counted)
    int exponent = 0;    // value = digits * 10^(exponent - fracDigits)
};

// "[+-]digits[.digits][(E|e)[+-]digits]", point as the separator, blanks around; raises 13 otherwise.
PlainNumber parsePlainNumber(const QString& text);

// An exponent at t[i] ("E12", "e-3", "D+2" when allowD): appends it to `out` as "E-3" and moves i past it.
// False, with nothing moved, when no exponent digits follow.
bool readExponent(const QString& t, int& i, QString& out, bool allowD);

}  // namespace vb::detail
