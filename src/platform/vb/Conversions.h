#pragma once
// Conversions and operators of the original language on Variants, under the regional settings in force.
// Conversions raise 13 (type mismatch) for a value that is no number, date or Boolean, 6 (overflow) past a type's
// range and 94 (invalid use of Null) for Null. Rounding to a whole number is half to even: CInt(2.5) is 2.
#include "platform/vb/Regional.h"
#include "platform/vb/Variant.h"
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <optional>

namespace vb {

enum CompareMethod { vbBinaryCompare = 0, vbTextCompare = 1 };

QString CStr(const Variant& v);  // numbers with the decimal comma, dates as dd/mm/yyyy [hh:nn:ss]
int16_t CInt(const Variant& v);
int32_t CLng(const Variant& v);
uint8_t CByte(const Variant& v);
float CSng(const Variant& v);
double CDbl(const Variant& v);
Currency CCur(const Variant& v);  // texts are read exactly, not through a double
Decimal CDec(const Variant& v);
QDateTime CDate(const Variant& v);
bool CBool(const Variant& v);

// The leading number of a text, point as the decimal separator, whatever the regional settings: blanks, tabs and
// line feeds are skipped, reading stops at the first other character ("12,5" is 12); "&H1F" and "&O17" are hex and
// octal. A text with no leading number is 0.
double Val(const QString& text);
// A number as Str writes it: point as the separator, a leading blank when not negative.
QString Str(const Variant& v);

// True for a value CDbl would accept (Empty and Booleans too); Null is no number.
bool IsNumeric(const Variant& v);
// True for a Date, or a text CDate would accept.
bool IsDate(const Variant& v);
QString TypeName(const Variant& v);

// A number written under the regional settings ("-1.234,5", "(12)", "$ 3", "1,5E3", "&HFF") as plain text with
// a point ("-1234.5"); nullopt when the text is no number.
std::optional<QString> parseRegionalNumber(const QString& text, const Regional& regional = Regional::current());
// The double of a plain number text as those give it ("-12", "0.5", "1E+20"), as QString::toDouble reads it; a
// whole number of up to 15 digits, the common case, is taken digit by digit. 0 with ok false when it is no number.
double plainNumberToDouble(const QString& plain, bool* ok = nullptr);
// A date, a time or both under the regional settings ("31/01/2026", "31-1-26 10:30", "10:30 p.m.", "2026-01-31");
// nullopt when the text is no valid date. A day and month that only make sense swapped are not a date.
std::optional<QDateTime> parseRegionalDate(const QString& text, const Regional& regional = Regional::current());
namespace detail {
// parseRegionalDate's reading of every shape, token by token, without its shortcut for the common ones.
std::optional<QDateTime> readDateTokens(const QString& text, const Regional& regional);
}  // namespace detail

// Arithmetic with the language's result types: Null in, Null out; Empty counts as 0 (or "" next to a text);
// a text is read as a number except in text + text, which joins them. Integer results that leave their type
// widen (Integer to Long to Double); Currency and Decimal raise 6. Date + number is a Date, Date - Date a Double.
Variant operator+(const Variant& a, const Variant& b);
Variant operator-(const Variant& a, const Variant& b);
Variant operator*(const Variant& a, const Variant& b);
Variant operator/(const Variant& a, const Variant& b);  // 11 on division by zero
Variant operator-(const Variant& a);
Variant IntDiv(const Variant& a, const Variant& b);  // the \ operator: operands rounded to whole numbers
Variant Mod(const Variant& a, const Variant& b);     // sign of the dividend
Variant Pow(const Variant& a, const Variant& b);     // the ^ operator
// The & operator: Null counts as "", but Null & Null is Null.
Variant Concat(const Variant& a, const Variant& b);

Variant Int(const Variant& v);  // the whole number below, keeping the type
Variant Fix(const Variant& v);  // the whole number toward zero
Variant Abs(const Variant& v);
int Sgn(const Variant& v);
Variant Round(const Variant& v, int decimals = 0);  // half to even

// Comparison as the language compares: texts with texts as texts, otherwise as numbers (a text next to a number is
// read as a number, raising 13 when it is none). nullopt when either side is Null.
std::optional<int> Compare(const Variant& a, const Variant& b, CompareMethod method = vbBinaryCompare);
// The comparison operators give what an If makes of the result: a comparison with Null is false, both ways.
bool operator==(const Variant& a, const Variant& b);
bool operator!=(const Variant& a, const Variant& b);
bool operator<(const Variant& a, const Variant& b);
bool operator<=(const Variant& a, const Variant& b);
bool operator>(const Variant& a, const Variant& b);
bool operator>=(const Variant& a, const Variant& b);
// What an If makes of a value: Null and Empty are false, numbers are true when not zero.
bool IsTrue(const Variant& v);

}  // namespace vb
