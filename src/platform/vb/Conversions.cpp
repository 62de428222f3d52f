/*
 * Converts, combines and compares Variant values by the language's rules. Numeric text passes
 * through parseNumber, which yields a plain number that a double, a Currency or a Decimal is then
 * built from. Operators reduce both operands to Num, choose the result type with resultKind and
 * compute in arithmetic(). Dates have their own reader: plainDate tries the common shapes and
 * readDateTokens takes the rest. Null raises an error in the C... conversions but passes through
 * the binary arithmetic operators as Null, so it is tested before toNum is reached.
 */
#include "platform/vb/Conversions.h"

#include "platform/vb/DateTime.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/PlainNumber.h"
#include "platform/vb/Strings.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <iterator>
#include <cstdio>
#include <limits>
#include <vector>

namespace vb {

namespace {

// Being noreturn, these can end a switch case without a break: control does not reach the next
// case.
[[noreturn]] void mismatch() { raise(err::TypeMismatch); }
[[noreturn]] void overflow() { raise(err::Overflow); }
[[noreturn]] void nullUse() { raise(err::InvalidUseOfNull); }

// ASCII digits alone, because the readers below compute values by subtracting u'0'; QChar::isDigit
// would also accept the digits of other scripts.
bool isDigit(QChar c) { return c.unicode() >= u'0' && c.unicode() <= u'9'; }

// Hex or octal digits after "&H" / "&O": four digits or fewer are an Integer, eight or fewer a Long (so "&HFFFF"
// is -1, as the language reads it).
int radixDigit(QChar c, int radix) {
    // 99 lies above both radixes, so a character that is no digit fails the same test as a digit
    // too large for the radix, such as "8" in octal.
    const char16_t u = c.toLower().unicode();
    const int d = (u >= u'0' && u <= u'9') ? u - u'0' : (u >= u'a' && u <= u'f') ? u - u'a' + 10 : 99;
    return d < radix ? d : -1;
}

std::optional<int64_t> radixValue(const QString& digits, int radix) {
    if (digits.isEmpty()) return std::nullopt;
    uint64_t v = 0;
    for (const QChar c : digits) {
        const int d = radixDigit(c, radix);
        if (d < 0) return std::nullopt;
        v = v * uint64_t(radix) + uint64_t(d);
        // Testing after each digit keeps v within 32 bits before the next multiplication, so the
        // 64-bit sum cannot wrap however long the text is.
        if (v > 0xFFFFFFFFull) return std::nullopt;
    }
    // In hexadecimal the count of digits decides, leading zeros included: "FFFF" is -1 but "0FFFF"
    // is 65535. In octal the value alone decides, so "177777" is -1. Larger values wrap into a
    // signed 32-bit number, which makes "FFFFFFFF" -1 too.
    if (v <= 0xFFFF && (radix == 16 ? digits.size() <= 4 : v <= 0177777)) return int64_t(int16_t(uint16_t(v)));
    return int64_t(int32_t(uint32_t(v)));
}

// Turns a number written with the regional marks into plain form: an optional minus, digits and a
// point. With a decimal comma and a thousands point, "(1.234,5)" becomes "-1234.5". Text that is
// not wholly a number gives nullopt; the callers choose the error.
std::optional<QString> parseNumber(const QString& text, const Regional& r) {
    const QString t = text.trimmed();
    // Digits alone, or digits with the decimal separator between them (amounts as forms and rows give them): the
    // plain number is the text itself, with a point.
    {
        qsizetype entera = 0;
        while (entera < t.size() && isDigit(t[entera])) ++entera;
        if (entera > 0 && entera == t.size()) return t;
        // A separator at the very end, as in "5,", is left to the general reading below, which
        // accepts it as "5.".
        if (entera > 0 && t[entera] == r.decimalSeparator && entera + 1 < t.size()) {
            qsizetype fin = entera + 1;
            while (fin < t.size() && isDigit(t[fin])) ++fin;
            if (fin == t.size()) {
                QString plain = t;
                plain[entera] = u'.';
                return plain;
            }
        }
    }
    // The prefix has to open the text. In "-&H10" the general reading takes the sign, finds no
    // digit at "&" and refuses.
    if (t.size() >= 2 && t[0] == u'&') {
        const QChar kind = t[1].toUpper();
        if (kind == u'H' || kind == u'O') {
            const auto v = radixValue(t.mid(2), kind == u'H' ? 16 : 8);
            if (!v) return std::nullopt;
            return QString::number(*v);
        }
    }
    const int n = int(t.size());
    int i = 0;
    // sign and symbol let their mark be taken once, before or after the digits. paren stays set
    // until its closing mark is read.
    bool negative = false, sign = false, paren = false, symbol = false;
    auto skipBlanks = [&] {
        while (i < n && t[i].isSpace()) ++i;
    };
    // Leading sign, parenthesis and currency symbol, in any order.
    for (;;) {
        skipBlanks();
        if (i >= n) break;
        if (!sign && !paren && (t[i] == u'-' || t[i] == u'+')) {
            negative = t[i] == u'-';
            sign = true;
            ++i;
        } else if (!paren && !sign && t[i] == u'(') {
            paren = negative = true;
            ++i;
        } else if (!symbol && !r.currencySymbol.isEmpty() && QStringView(t).mid(i).startsWith(r.currencySymbol)) {
            symbol = true;
            i += int(r.currencySymbol.size());
        } else {
            break;
        }
    }
    QString out;
    int digits = 0;
    // A thousands separator is skipped once a digit has been read; where both settings are the
    // same character it counts as the decimal one. With point and comma, "1.2.3,5" reads as 123.5.
    for (; i < n; ++i) {
        if (isDigit(t[i])) {
            out += t[i];
            ++digits;
        } else if (t[i] == r.thousandsSeparator && digits > 0 && t[i] != r.decimalSeparator) {
            continue;  // group separators are not checked for position, as the workstation's reader does not
        } else {
            break;
        }
    }
    if (i < n && t[i] == r.decimalSeparator) {
        out += u'.';
        for (++i; i < n && isDigit(t[i]); ++i) {
            out += t[i];
            ++digits;
        }
    }
    // digits counts both sides of the separator, so ",5" passes as ".5" while a separator alone is
    // refused.
    if (digits == 0) return std::nullopt;
    // A failed exponent refuses the whole text here, whereas Val ignores the result and keeps the
    // digits it already has.
    if (i < n && (t[i].toUpper() == u'E' || t[i].toUpper() == u'D') && !detail::readExponent(t, i, out, true))
        return std::nullopt;
    // Trailing currency symbol, sign or closing parenthesis.
    for (;;) {
        skipBlanks();
        if (i >= n) break;
        if (paren && t[i] == u')') {
            paren = false;
            ++i;
        } else if (!sign && !paren && (t[i] == u'-' || t[i] == u'+')) {
            negative = t[i] == u'-';
            sign = true;
            ++i;
        } else if (!symbol && !r.currencySymbol.isEmpty() && QStringView(t).mid(i).startsWith(r.currencySymbol)) {
            symbol = true;
            i += int(r.currencySymbol.size());
        } else {
            return std::nullopt;
        }
    }
    // The opening parenthesis was not closed, as in "(5".
    if (paren) return std::nullopt;
    return negative ? u'-' + out : out;
}

double plainToDouble(const QString& plain) {
    bool ok = false;
    const double d = plainNumberToDouble(plain, &ok);
    // Tested before ok: QString reports a number too large as infinity with ok false, and that
    // must raise an overflow rather than a type mismatch.
    if (!std::isfinite(d)) overflow();
    if (!ok) mismatch();
    return d;
}

double textToDouble(const QString& text) {
    const auto plain = parseNumber(text, Regional::current());
    if (!plain) mismatch();
    return plainToDouble(*plain);
}

// Whole number, half to even, of a value of any type; raises 6 beyond [lo, hi].
int64_t wholeNumber(const Variant& v, int64_t lo, int64_t hi) {
    // The test is written as a negation so that a NaN, which fails both comparisons, raises an
    // overflow instead of being cast.
    auto check = [&](long double x) -> int64_t {
        if (!(x >= lo && x <= hi)) overflow();
        return int64_t(x);
    };
    switch (v.type()) {
        case VarType::Empty: return 0;
        case VarType::Null: nullUse();
        case VarType::Boolean: return v.boolValue() ? -1 : 0;
        case VarType::Byte: return check(v.byteValue());
        case VarType::Integer: return check(v.integerValue());
        case VarType::Long: return check(v.longValue());
        // nearbyint rounds halves to even in the default rounding mode: 2.5 gives 2 and 3.5 gives
        // 4. The range is checked after rounding, so 32767.5 becomes 32768 and overflows an
        // Integer.
        case VarType::Single: return check(std::nearbyint((long double)v.singleValue()));
        case VarType::Double: return check(std::nearbyint((long double)v.doubleValue()));
        // raw() counts units of 1/Scale; after rounding to no decimals the division leaves no
        // remainder.
        case VarType::Currency: return check(v.currencyValue().rounded(0).raw() / Currency::Scale);
        case VarType::Decimal: {
            const Decimal d = v.decimalValue().rounded(0);
            // Compared as Decimals, before the cast, because the mantissa may not fit 64 bits. The
            // cast relies on rounded(0) leaving the whole number itself as the mantissa.
            if (d > Decimal::fromInt(hi) || d < Decimal::fromInt(lo)) overflow();
            return int64_t(d.mantissa());
        }
        case VarType::Date: return check(std::nearbyint((long double)toSerial(v.dateValue())));
        case VarType::String: {
            const auto plain = parseNumber(v.stringValue(), Regional::current());
            if (!plain) mismatch();
            // Goes through Decimal rather than double, so long digit strings are not rounded to
            // binary first. The second call takes the Decimal case above, and halves go to even
            // there as well.
            return wholeNumber(Decimal::parse(*plain), lo, hi);
        }
        default: mismatch();
    }
}

QString doubleText(double d, int precision, QChar decimal) {
    // Also covers negative zero, which %G would write as "-0".
    if (d == 0) return QStringLiteral("0");
    char buf[64];
    // A whole number of fewer digits than the precision is written by %G as its digits alone: amounts, numbers
    // and codes are nearly all such, and this spares the formatter.
    static constexpr double kPowers[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14,
                                         1e15, 1e16, 1e17};
    // With precision 7, 1234 is written here as it stands, while 12345678 exceeds 1e7 and goes to
    // %G, which gives "1.234568E+07". The bound on precision keeps the index inside the table.
    if (precision > 0 && precision < int(std::size(kPowers)) && std::fabs(d) < kPowers[precision] && d == std::trunc(d)) {
        const auto end = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(d)).ptr;
        return QString::fromLatin1(buf, end - buf);
    }
    std::snprintf(buf, sizeof buf, "%.*G", precision, d);
    QString s = QString::fromLatin1(buf);
    // %G drops trailing zeros and writes "1E+16" / "1E-05" where the language does.
    if (decimal != u'.') s.replace(u'.', decimal);
    return s;
}

// Numeric classes in increasing order of width, for the result type of an operation.
enum class Kind { Byte, Integer, Long, Single, Double, Currency, Decimal };

// An operand reduced to its numeric kind. Just the member that the kind selects is filled and the
// others stay zero, so read it through asDouble, asCurrency or asDecimal unless the kind is known.
struct Num {
    explicit Num(Kind k) : kind(k) {}
    Kind kind;
    int64_t i = 0;  // Byte, Integer, Long
    double d = 0;   // Single, Double
    Currency c;
    Decimal m;

    static Num integral(Kind k, int64_t v) {
        Num n(k);
        n.i = v;
        return n;
    }
    static Num floating(Kind k, double v) {
        Num n(k);
        n.d = v;
        return n;
    }
    static Num currency(Currency v) {
        Num n(Kind::Currency);
        n.c = v;
        return n;
    }
    static Num decimal(const Decimal& v) {
        Num n(Kind::Decimal);
        n.m = v;
        return n;
    }
};

// Empty counts as Integer 0, True as Integer -1, and dates and text as Double. Null falls to the
// default and raises a type mismatch, so callers that treat it otherwise test for it first.
Num toNum(const Variant& v) {
    switch (v.type()) {
        case VarType::Empty: return Num::integral(Kind::Integer, 0);
        case VarType::Boolean: return Num::integral(Kind::Integer, v.boolValue() ? -1 : 0);
        case VarType::Byte: return Num::integral(Kind::Byte, v.byteValue());
        case VarType::Integer: return Num::integral(Kind::Integer, v.integerValue());
        case VarType::Long: return Num::integral(Kind::Long, v.longValue());
        case VarType::Single: return Num::floating(Kind::Single, v.singleValue());
        case VarType::Double: return Num::floating(Kind::Double, v.doubleValue());
        case VarType::Currency: return Num::currency(v.currencyValue());
        case VarType::Decimal: return Num::decimal(v.decimalValue());
        case VarType::Date: return Num::floating(Kind::Double, toSerial(v.dateValue()));
        case VarType::String: return Num::floating(Kind::Double, textToDouble(v.stringValue()));
        default: mismatch();
    }
}

double asDouble(const Num& n) {
    switch (n.kind) {
        case Kind::Byte:
        case Kind::Integer:
        case Kind::Long: return double(n.i);
        case Kind::Single:
        case Kind::Double: return n.d;
        case Kind::Currency: return n.c.toDouble();
        case Kind::Decimal: return n.m.toDouble();
    }
    return 0;
}

Currency asCurrency(const Num& n) {
    switch (n.kind) {
        case Kind::Byte:
        case Kind::Integer:
        case Kind::Long: return Currency::fromInt(n.i);
        case Kind::Currency: return n.c;
        default: return Currency::fromDouble(asDouble(n));
    }
}

Decimal asDecimal(const Num& n) {
    switch (n.kind) {
        case Kind::Byte:
        case Kind::Integer:
        case Kind::Long: return Decimal::fromInt(n.i);
        // Passes through the decimal text, which avoids the binary rounding of a double.
        case Kind::Currency: return Decimal::parse(n.c.toString());
        case Kind::Decimal: return n.m;
        default: return Decimal::fromDouble(n.d);
    }
}

// Decimal wins over the other kinds. Currency with a floating operand gives Double, and Long with
// Single also gives Double, since a Single's 24-bit significand cannot hold every Long. Integer
// with Single stays Single. What reaches the last line is integral on both sides, and there the
// order of Kind decides.
Kind resultKind(Kind a, Kind b) {
    if (a == Kind::Decimal || b == Kind::Decimal) return Kind::Decimal;
    const bool floatA = a == Kind::Single || a == Kind::Double, floatB = b == Kind::Single || b == Kind::Double;
    if (a == Kind::Currency || b == Kind::Currency) return (floatA || floatB) ? Kind::Double : Kind::Currency;
    if (a == Kind::Double || b == Kind::Double) return Kind::Double;
    if (a == Kind::Single || b == Kind::Single)
        return (a == Kind::Long || b == Kind::Long) ? Kind::Double : Kind::Single;
    return std::max(a, b);
}

Variant fromDouble(double d) {
    // Infinity and NaN both raise an overflow.
    if (!std::isfinite(d)) overflow();
    return Variant(d);
}

// An integer result in the narrowest of its kind and the wider ones it overflows into.
Variant fromInteger(int64_t v, Kind kind) {
    // Byte 200 + 100 gives Integer 300, and Integer 30000 + 10000 gives Long 40000; past the Long
    // range the result is a Double. A small result is not narrowed: a Long sum of 5 stays Long.
    if (kind == Kind::Byte && v >= 0 && v <= 255) return Variant::byte(uint8_t(v));
    if (kind <= Kind::Integer && v >= INT16_MIN && v <= INT16_MAX) return Variant::integer(int16_t(v));
    if (v >= INT32_MIN && v <= INT32_MAX) return Variant(int32_t(v));
    return Variant(double(v));
}

enum class Op { Add, Sub, Mul, Div };

Variant arithmetic(const Num& a, const Num& b, Op op) {
    Kind k = resultKind(a.kind, b.kind);
    if (op == Op::Div) {
        if (k == Kind::Decimal) return asDecimal(a) / asDecimal(b);
        // Apart from Decimal, division is done in double even for whole numbers and Currency: 7 /
        // 2 is 3.5.
        const double x = asDouble(a), y = asDouble(b);
        // Zero over zero raises an overflow; another dividend over zero raises a division by zero.
        if (y == 0) raise(x == 0 ? err::Overflow : err::DivisionByZero);
        if (k == Kind::Single || (k <= Kind::Integer && (a.kind == Kind::Single || b.kind == Kind::Single))) {
            const double q = x / y;
            if (std::fabs(q) > FLT_MAX) overflow();
            return Variant::single(float(q));
        }
        return fromDouble(x / y);
    }
    switch (k) {
        case Kind::Byte:
        case Kind::Integer:
        case Kind::Long: {
            // Integral operands come from toNum and have at most 32 bits, so even their product
            // fits 64 bits. fromInteger then widens the result type if needed.
            const int64_t r = op == Op::Add ? a.i + b.i : op == Op::Sub ? a.i - b.i : a.i * b.i;
            return fromInteger(r, k);
        }
        case Kind::Single: {
            const double x = asDouble(a), y = asDouble(b);
            const double r = op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
            // A sum, difference or product too large for a Single widens to Double, where the
            // division above raises an overflow.
            if (std::fabs(r) > FLT_MAX) return fromDouble(r);
            return Variant::single(float(r));
        }
        case Kind::Double: {
            const double x = asDouble(a), y = asDouble(b);
            return fromDouble(op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y);
        }
        case Kind::Currency: {
            const Currency x = asCurrency(a), y = asCurrency(b);
            return op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
        }
        case Kind::Decimal: {
            const Decimal x = asDecimal(a), y = asDecimal(b);
            return op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y;
        }
    }
    return Variant();
}

bool isNumberLike(const Variant& v) { return v.isNumber() || v.isBoolean() || v.isEmpty(); }

int textCompare(const QString& a, const QString& b) { return StrComp(a, b, vbTextCompare); }

int sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

}  // namespace

// --- conversions -----------------------------------------------------------------------------------------------

QString CStr(const Variant& v) {
    const QChar dec = Regional::current().decimalSeparator;
    switch (v.type()) {
        case VarType::Empty: return QString();
        case VarType::Null: nullUse();
        // Written in English whatever the regional settings; CBool reads these words back as well
        // as the regional ones.
        case VarType::Boolean: return v.boolValue() ? QStringLiteral("True") : QStringLiteral("False");
        case VarType::Byte: return QString::number(v.byteValue());
        case VarType::Integer: return QString::number(v.integerValue());
        case VarType::Long: return QString::number(v.longValue());
        // Seven digits for a Single and fifteen for a Double hide the binary remainder: a Single
        // 0.1 would show as 0.100000001490116 with fifteen.
        case VarType::Single: return doubleText(v.singleValue(), 7, dec);
        case VarType::Double: return doubleText(v.doubleValue(), 15, dec);
        case VarType::Currency: return v.currencyValue().toString().replace(u'.', dec);
        case VarType::Decimal: return v.decimalValue().toString().replace(u'.', dec);
        case VarType::Date: return Format(v, QString());
        case VarType::String: return v.stringValue();
        // As the language does: the bytes are read as UTF-16 text.
        case VarType::ByteArray:
            return QString::fromUtf16(reinterpret_cast<const char16_t*>(v.bytesValue().constData()),
                                      v.bytesValue().size() / 2);
        default: mismatch();
    }
}

// In these three the range passed is that of the result type, so the cast cannot cut the value.
int16_t CInt(const Variant& v) { return int16_t(wholeNumber(v, INT16_MIN, INT16_MAX)); }
int32_t CLng(const Variant& v) { return int32_t(wholeNumber(v, INT32_MIN, INT32_MAX)); }
uint8_t CByte(const Variant& v) { return uint8_t(wholeNumber(v, 0, 255)); }

double CDbl(const Variant& v) {
    // Tested first because toNum would report Null as a type mismatch.
    if (v.isNull()) nullUse();
    if (v.isString()) return textToDouble(v.stringValue());
    return asDouble(toNum(v));
}

float CSng(const Variant& v) {
    const double d = CDbl(v);
    // Tested before the cast, since converting a double beyond the range of float is undefined.
    if (std::fabs(d) > FLT_MAX) overflow();
    return float(d);
}

Currency CCur(const Variant& v) {
    switch (v.type()) {
        case VarType::Null: nullUse();
        // Decimal and text are read digit by digit, not through a double as asCurrency would do
        // with a Decimal.
        case VarType::Decimal: return Currency::parse(v.decimalValue().toString());
        case VarType::String: {
            const auto plain = parseNumber(v.stringValue(), Regional::current());
            if (!plain) mismatch();
            return Currency::parse(*plain);
        }
        case VarType::Single: return Currency::fromDouble(double(v.singleValue()));
        default: return asCurrency(toNum(v));
    }
}

Decimal CDec(const Variant& v) {
    switch (v.type()) {
        case VarType::Null: nullUse();
        case VarType::String: {
            // Keeps the digits as written; toNum would turn the text into a double first.
            const auto plain = parseNumber(v.stringValue(), Regional::current());
            if (!plain) mismatch();
            return Decimal::parse(*plain);
        }
        default: return asDecimal(toNum(v));
    }
}

QDateTime CDate(const Variant& v) {
    switch (v.type()) {
        case VarType::Null: nullUse();
        case VarType::Date: return v.dateValue();
        case VarType::String: {
            // Text is read as a date and not as a serial number; other types go through their
            // numeric value below.
            const auto d = parseRegionalDate(v.stringValue());
            if (!d) mismatch();
            return *d;
        }
        default: return fromSerial(asDouble(toNum(v)));
    }
}

bool CBool(const Variant& v) {
    switch (v.type()) {
        case VarType::Null: nullUse();
        case VarType::Boolean: return v.boolValue();
        case VarType::String: {
            const QString t = v.stringValue().trimmed();
            const Regional& r = Regional::current();
            // The names match whole and ignoring case, in English or as the regional settings give
            // them. Other text must read as a number: "0" is False, "2" is True, and an unknown
            // word raises a type mismatch.
            if (t.compare(u"True", Qt::CaseInsensitive) == 0 || t.compare(r.trueName, Qt::CaseInsensitive) == 0)
                return true;
            if (t.compare(u"False", Qt::CaseInsensitive) == 0 || t.compare(r.falseName, Qt::CaseInsensitive) == 0)
                return false;
            return textToDouble(t) != 0;
        }
        case VarType::Date: return toSerial(v.dateValue()) != 0;
        default: {
            const Num n = toNum(v);
            switch (n.kind) {
                // Currency and Decimal are tested in their own form, without a detour through
                // double.
                case Kind::Currency: return n.c.raw() != 0;
                case Kind::Decimal: return !n.m.isZero();
                default: return asDouble(n) != 0;
            }
        }
    }
}

// Reads the number at the start of a text, with a point as the decimal separator whatever the
// regional settings. "12 34abc" gives 1234 and "1,5" gives 1. Text that does not begin with a
// number gives 0 rather than an error, but a number too large still raises an overflow.
double Val(const QString& text) {
    // Blanks, tabs and line feeds are skipped anywhere; a text without them is read as it stands.
    const auto salto = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\n'; };
    QString t;
    if (std::any_of(text.begin(), text.end(), salto)) {
        t.reserve(text.size());
        for (const QChar c : text)
            if (!salto(c)) t += c;
    } else {
        t = text;
    }
    if (t.size() >= 2 && t[0] == u'&') {
        const QChar kind = t[1].toUpper();
        if (kind == u'H' || kind == u'O') {
            const int radix = kind == u'H' ? 16 : 8;
            // Stops at the first character that is no digit of the radix, so "&H1G" is 1 and "&H"
            // alone is 0.
            int end = 2;
            while (end < t.size() && radixDigit(t[end], radix) >= 0) ++end;
            if (end == 2) return 0;
            const auto v = radixValue(t.mid(2, end - 2), radix);
            // The digits were checked above, so a refusal here means more than 32 bits.
            if (!v) overflow();
            return double(*v);
        }
    }
    int i = 0;
    const int n = int(t.size());
    if (i < n && (t[i] == u'-' || t[i] == u'+')) ++i;
    int digits = 0;
    for (; i < n && isDigit(t[i]); ++i, ++digits) {}
    if (i < n && t[i] == u'.')
        for (++i; i < n && isDigit(t[i]); ++i, ++digits) {}
    // Also reached by a lone sign or point, while ".5" has one digit and goes on.
    if (digits == 0) return 0;
    QString plain = t.left(i);   // sign, digits and point as they stand
    detail::readExponent(t, i, plain, true);  // "1e" is 1: an exponent without digits is not read
    return plainToDouble(plain);
}

QString Str(const Variant& v) {
    if (v.isNull()) nullUse();
    QString s;
    switch (v.type()) {
        case VarType::Single: s = doubleText(v.singleValue(), 7, u'.'); break;
        case VarType::Double: s = doubleText(v.doubleValue(), 15, u'.'); break;
        case VarType::Currency: s = v.currencyValue().toString(); break;
        case VarType::Decimal: s = v.decimalValue().toString(); break;
        // Returned at once, without the leading blank that numbers get.
        case VarType::Date: return CStr(v);
        case VarType::String: s = doubleText(CDbl(v), 15, u'.'); break;
        // Empty gives 0 and True gives -1; a byte array raises a type mismatch in wholeNumber.
        default: s = QString::number(wholeNumber(v, INT32_MIN, INT32_MAX)); break;
    }
    // A number that is not negative gets a blank where the minus would stand: 5 gives " 5" and -5
    // gives "-5".
    return s.startsWith(u'-') ? s : u' ' + s;
}

bool IsNumeric(const Variant& v) {
    if (isNumberLike(v)) return true;
    if (!v.isString()) return false;
    const auto plain = parseNumber(v.stringValue(), Regional::current());
    if (!plain) return false;
    // A text beyond the range of a double, such as "1E999", is not numeric.
    return std::isfinite(plain->toDouble());
}

bool IsDate(const Variant& v) {
    if (v.isDate()) return true;
    return v.isString() && parseRegionalDate(v.stringValue()).has_value();
}

QString TypeName(const Variant& v) {
    switch (v.type()) {
        case VarType::Empty: return QStringLiteral("Empty");
        case VarType::Null: return QStringLiteral("Null");
        case VarType::Integer: return QStringLiteral("Integer");
        case VarType::Long: return QStringLiteral("Long");
        case VarType::Single: return QStringLiteral("Single");
        case VarType::Double: return QStringLiteral("Double");
        case VarType::Currency: return QStringLiteral("Currency");
        case VarType::Date: return QStringLiteral("Date");
        case VarType::String: return QStringLiteral("String");
        case VarType::ByteArray: return QStringLiteral("Byte()");
        case VarType::Boolean: return QStringLiteral("Boolean");
        case VarType::Decimal: return QStringLiteral("Decimal");
        case VarType::Byte: return QStringLiteral("Byte");
        default: return QStringLiteral("Variant");
    }
}

std::optional<QString> parseRegionalNumber(const QString& text, const Regional& regional) {
    return parseNumber(text, regional);
}

double plainNumberToDouble(const QString& plain, bool* ok) {
    const qsizetype n = plain.size();
    const qsizetype first = n > 0 && (plain[0] == u'-' || plain[0] == u'+') ? 1 : 0;
    if (n > first && n - first <= 15) {
        int64_t whole = 0;
        qsizetype k = first;
        for (; k < n && isDigit(plain[k]); ++k) whole = whole * 10 + (plain[k].unicode() - u'0');
        if (k == n) {
            if (ok) *ok = true;
            // Negated after the conversion to double, so "-0" keeps its sign.
            return plain[0] == u'-' ? -double(whole) : double(whole);
        }
    }
    return plain.toDouble(ok);
}

namespace {

// value is set for numbers. text is kept beside it because the count of digits matters later: more
// than two mark a year.
struct DateToken {
    enum Kind { Number, Word, Separator, TimeSeparator } kind;
    QString text;
    int value = 0;
};

std::optional<std::vector<DateToken>> tokenizeDate(const QString& t, const Regional& r) {
    std::vector<DateToken> tokens;
    const qsizetype n = t.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = t[i];
        if (isDigit(c)) {
            qsizetype j = i;
            while (j < n && isDigit(t[j])) ++j;
            // Nine digits still fit an int; a longer run is refused.
            if (j - i > 9) return std::nullopt;
            tokens.push_back({DateToken::Number, t.mid(i, j - i), t.mid(i, j - i).toInt()});
            i = j;
        } else if (c.isLetter()) {
            // Letters with inner points and blanks of "a. m." make one word.
            qsizetype j = i;
            QString word;
            // A blank is taken into the word when it follows a point and precedes a letter. So "a.
            // m." becomes "am", while "3 de mayo" keeps its two words apart.
            while (j < n && (t[j].isLetter() || (t[j] == u'.' && j > i) ||
                             (t[j] == u' ' && j + 1 < n && t[j - 1] == u'.' && t[j + 1].isLetter()))) {
                if (t[j].isLetter()) word += t[j].toLower();
                ++j;
            }
            tokens.push_back({DateToken::Word, word});
            i = j;
        } else if (c == r.timeSeparator || c == u':') {
            // Tested ahead of the date separators, so a character that the settings use for both
            // counts as a time separator.
            tokens.push_back({DateToken::TimeSeparator, QString(c)});
            ++i;
        } else if (c == r.dateSeparator || c == u'/' || c == u'-' || c == u'.' || c.isSpace()) {
            // Blanks end a token but leave none of their own, so "3 / 5" gives the same tokens as
            // "3/5".
            if (!c.isSpace()) tokens.push_back({DateToken::Separator, QString(c)});
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return tokens;
}

// Matches a full month name or its first three or more letters, in month order, and gives 0 for
// other words. The comparison heeds case, and tokenizeDate has already lower-cased the word.
int monthOfWord(const QString& word) {
    for (int m = 1; m <= 12; ++m) {
        const QString name = Regional::monthName(m);
        if (word == name || (word.size() >= 3 && name.startsWith(word))) return m;
    }
    return 0;
}

// With twoDigitYearMax 2049, "49" gives 2049 and "50" gives 1950. A year of three or more digits
// is taken as written.
int fullYear(const QString& digits, int value, const Regional& r) {
    if (digits.size() > 2) return value;
    const int century = r.twoDigitYearMax / 100 * 100;
    return value <= r.twoDigitYearMax % 100 ? century + value : century - 100 + value;
}

// The run of ASCII digits at i, at most `most` of them, read into value; its length (0 when none, or more).
int digitsAt(QStringView t, qsizetype i, int most, int& value) {
    int k = 0;
    value = 0;
    for (; i + k < t.size() && isDigit(t[i + k]); ++k) {
        if (k == most) return most + 1;
        value = value * 10 + (t[i + k].unicode() - u'0');
    }
    return k;
}

// The common shapes read straight off the text: "d/m/yyyy" (day and month in the regional order, one or two
// digits, a year of one to four) and the same followed by one blank and "h:n" or "h:n:s". Each reads exactly as
// the general reading does; nullopt leaves any other text to it.
std::optional<std::optional<QDateTime>> plainDate(QStringView t, const Regional& r) {
    // The result has two levels: an outer nullopt passes the text on to the general reading, while
    // a filled outer value around an empty one is the final answer that this is no valid date.
    if (r.dateOrder == Regional::DateOrder::YearMonthDay) return std::nullopt;
    int a = 0, b = 0, y = 0;
    qsizetype i = 0;
    const int la = digitsAt(t, i, 2, a);
    // A longer first number, as in "2024/5/3", may be a year and is left to the general reading.
    if (la == 0 || la > 2 || i + la >= t.size()) return std::nullopt;
    i += la;
    const QChar sep = t[i];
    // A character the reading takes for a time separator cannot part a date here.
    if (sep == r.timeSeparator || sep == u':' || sep.isLetter() ||
        !(sep == r.dateSeparator || sep == u'/' || sep == u'-' || sep == u'.'))
        return std::nullopt;
    const int lb = digitsAt(t, ++i, 2, b);
    // Both separators must be the same character here; "3/5-2024" goes to the general reading.
    if (lb == 0 || lb > 2 || i + lb >= t.size() || t[i + lb] != sep) return std::nullopt;
    i += lb + 1;
    const int ly = digitsAt(t, i, 4, y);
    if (ly == 0 || ly > 4) return std::nullopt;
    i += ly;
    QTime time(0, 0);
    if (i < t.size()) {
        if (t[i] != u' ') return std::nullopt;
        int part[3] = {0, 0, 0};
        int count = 0;
        for (++i; count < 3; ++count) {
            const int l = digitsAt(t, i, 2, part[count]);
            if (l == 0 || l > 2) return std::nullopt;
            i += l;
            if (i == t.size()) break;
            if (count == 2 || t[i].isLetter() || !(t[i] == r.timeSeparator || t[i] == u':')) return std::nullopt;
            ++i;
        }
        // count is the index of the last part read: 1 for "10:30", 0 for an hour alone, which is
        // not taken as a time without a marker.
        if (count == 0 || i != t.size()) return std::nullopt;
        // The shape is known but the time is impossible, as in "10:75", so the refusal is final.
        if (part[0] > 23 || part[1] > 59 || part[2] > 59) return std::optional<QDateTime>();
        time = QTime(part[0], part[1], part[2]);
    }
    const int day = r.dateOrder == Regional::DateOrder::MonthDayYear ? b : a;
    const int month = r.dateOrder == Regional::DateOrder::MonthDayYear ? a : b;
    const int century = r.twoDigitYearMax / 100 * 100;
    // The same rule as fullYear, applied to the digits already read; the two must stay in step, or
    // a date would depend on which reader took it.
    const int year = ly > 2 ? y : (y <= r.twoDigitYearMax % 100 ? century + y : century - 100 + y);
    // QDate does not carry excess days over: 31 April makes an invalid date, refused below, and
    // not 1 May.
    const QDate date(year, month, day);
    if (month < 1 || month > 12 || !date.isValid() || !inDateRange(date)) return std::optional<QDateTime>();
    return std::optional<QDateTime>(QDateTime(date, time));
}

}  // namespace

std::optional<QDateTime> parseRegionalDate(const QString& text, const Regional& r) {
    // A result here is final even when it holds no date.
    if (auto plain = plainDate(QStringView(text).trimmed(), r)) return *std::move(plain);
    return detail::readDateTokens(text, r);
}

// Works in two passes over the tokens: the first finds a time and marks its tokens as used, the
// second reads the date from the others. With Spanish month names, "3 de mayo de 2024 5:30 p.m."
// yields 17:30 first, and then the numbers 3 and 2024 with month 5.
std::optional<QDateTime> detail::readDateTokens(const QString& text, const Regional& r) {
    const auto tokensOrNone = tokenizeDate(text.trimmed(), r);
    if (!tokensOrNone || tokensOrNone->empty()) return std::nullopt;
    const std::vector<DateToken>& tk = *tokensOrNone;

    // The time: h:m[:s] or h followed by a.m./p.m., with its marker.
    std::optional<QTime> time;
    std::vector<bool> used(tk.size(), false);
    for (size_t i = 0; i < tk.size() && !time; ++i) {
        if (tk[i].kind != DateToken::Number) continue;
        int parts[3] = {tk[i].value, 0, 0};
        size_t j = i + 1;
        int count = 1;
        while (count < 3 && j + 1 < tk.size() && tk[j].kind == DateToken::TimeSeparator &&
               tk[j + 1].kind == DateToken::Number) {
            parts[count++] = tk[j + 1].value;
            j += 2;
        }
        int marker = 0;  // 1 a.m., 2 p.m.
        if (j < tk.size() && tk[j].kind == DateToken::Word) {
            const QString& w = tk[j].text;
            if (w == u"am" || w == u"a")
                marker = 1;
            else if (w == u"pm" || w == u"p")
                marker = 2;
        }
        // A number with neither minutes nor a marker may be a day, a month or a year, so it is
        // left for the second pass.
        if (count == 1 && marker == 0) continue;
        // A separator left over means a fourth part or an unfinished one, as in "1:2:3:4" or
        // "10:30:".
        if (j < tk.size() && tk[j].kind == DateToken::TimeSeparator) return std::nullopt;
        int hour = parts[0];
        if (marker != 0) {
            // With a marker the hour runs from 1 to 12, but 0 is also accepted with a.m.
            if (hour < 1 || hour > 12) {
                if (!(hour == 0 && marker == 1)) return std::nullopt;
            }
            // 12 a.m. becomes 0, 12 p.m. stays 12 and 5 p.m. becomes 17.
            hour = (hour % 12) + (marker == 2 ? 12 : 0);
        }
        if (hour > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
        time = QTime(hour, parts[1], parts[2]);
        // j stands just past the time, on the marker if there is one, which is then used up too.
        for (size_t k = i; k < j + (marker ? 1 : 0); ++k) used[k] = true;
    }

    // The date: numbers and a month name, in the regional order.
    std::vector<const DateToken*> numbers;
    int monthByName = 0;
    // Separator tokens are passed over, so "3 5 2024" reads like "3/5/2024". A time separator
    // still unused refuses the text.
    for (size_t i = 0; i < tk.size(); ++i) {
        if (used[i]) continue;
        if (tk[i].kind == DateToken::Number) {
            numbers.push_back(&tk[i]);
        } else if (tk[i].kind == DateToken::Word) {
            if (tk[i].text == u"de") continue;
            const int m = monthOfWord(tk[i].text);
            // Refuses a word that is no month, and a second month name.
            if (m == 0 || monthByName != 0) return std::nullopt;
            monthByName = m;
        } else if (tk[i].kind == DateToken::TimeSeparator) {
            return std::nullopt;
        }
    }
    if (numbers.empty() && monthByName == 0) {
        if (!time) return std::nullopt;
        // A time alone falls on the day that serial date 0 stands for.
        return QDateTime(QDate(1899, 12, 30), *time);
    }
    // The current year only for a date written without one (reading the clock asks for the local zone).
    constexpr int kThisYear = std::numeric_limits<int>::min();
    // Defaults for the parts not written: a month with a year and no day means its first day.
    int day = 1, month = 0, year = kThisYear;
    auto yearOf = [&](const DateToken* t) { return fullYear(t->text, t->value, r); };
    if (monthByName != 0) {
        month = monthByName;
        if (numbers.size() > 2) return std::nullopt;
        if (numbers.size() == 2) {
            // A first number of more than two digits is the year, as in "2024 mayo 3"; otherwise
            // the day comes first.
            const bool yearFirst = numbers[0]->text.size() > 2;
            day = (yearFirst ? numbers[1] : numbers[0])->value;
            year = yearOf(yearFirst ? numbers[0] : numbers[1]);
        } else if (numbers.size() == 1) {
            // The count of digits decides: "mayo 2024" is 1 May 2024, "mayo 24" is 24 May of the
            // current year.
            if (numbers[0]->text.size() > 2)
                year = yearOf(numbers[0]);
            else
                day = numbers[0]->value;
        }
    } else if (numbers.size() == 3) {
        const DateToken *a = numbers[0], *b = numbers[1], *c = numbers[2];
        // A long first number is the year even when the regional order puts the day or the month
        // first.
        if (a->text.size() > 2 || r.dateOrder == Regional::DateOrder::YearMonthDay) {
            year = yearOf(a), month = b->value, day = c->value;
        } else if (r.dateOrder == Regional::DateOrder::MonthDayYear) {
            month = a->value, day = b->value, year = yearOf(c);
        } else {
            day = a->value, month = b->value, year = yearOf(c);
        }
    } else if (numbers.size() == 2) {
        const DateToken *a = numbers[0], *b = numbers[1];
        // A number of more than two digits is the year and the other one the month: "5/2024" is 1
        // May 2024.
        if (a->text.size() > 2) {
            year = yearOf(a), month = b->value;
        } else if (b->text.size() > 2) {
            month = a->value, year = yearOf(b);
        } else if (r.dateOrder == Regional::DateOrder::MonthDayYear) {
            month = a->value, day = b->value;
        } else {
            day = a->value, month = b->value;
        }
    } else {
        // One number alone, or more than three, makes no date.
        return std::nullopt;
    }
    if (year == kThisYear) year = ClockNow().date().year();
    const QDate date(year, month, day);
    if (month < 1 || month > 12 || !date.isValid() || !inDateRange(date)) return std::nullopt;
    return QDateTime(date, time.value_or(QTime(0, 0)));
}

// --- operators -------------------------------------------------------------------------------------------------

Variant operator+(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return Variant::null();
    // Two texts are joined, so "1" + "2" is "12", and Empty beside a text adds nothing. A text
    // beside a number is added as a number: "1" + 2 is the Double 3, and unreadable text raises a
    // type mismatch.
    if (a.isString() && (b.isString() || b.isEmpty()))
        return a.stringValue() + (b.isString() ? b.stringValue() : QString());
    if (b.isString() && a.isEmpty()) return b.stringValue();
    // A date plus a number of days stays a date.
    if (a.isDate() || b.isDate()) return fromSerial(asDouble(toNum(a)) + asDouble(toNum(b)));
    return arithmetic(toNum(a), toNum(b), Op::Add);
}

Variant operator-(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return Variant::null();
    // The difference between two dates is a count of days with its fraction, a Double; with one
    // date the result is a date again.
    if (a.isDate() && b.isDate()) return fromDouble(toSerial(a.dateValue()) - toSerial(b.dateValue()));
    if (a.isDate() || b.isDate()) return fromSerial(asDouble(toNum(a)) - asDouble(toNum(b)));
    return arithmetic(toNum(a), toNum(b), Op::Sub);
}

Variant operator*(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return Variant::null();
    return arithmetic(toNum(a), toNum(b), Op::Mul);
}

Variant operator/(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return Variant::null();
    return arithmetic(toNum(a), toNum(b), Op::Div);
}

Variant operator-(const Variant& a) {
    if (a.isNull()) return a;
    if (a.isDate()) return fromSerial(-toSerial(a.dateValue()));
    const Num n = toNum(a);
    switch (n.kind) {
        case Kind::Byte:
        // A Byte has no negative values, so it becomes an Integer. Negating Integer -32768 widens
        // to Long 32768.
        case Kind::Integer: return fromInteger(-n.i, Kind::Integer);
        case Kind::Long: return fromInteger(-n.i, Kind::Long);
        case Kind::Single: return Variant::single(-float(n.d));
        case Kind::Double: return Variant(-n.d);
        case Kind::Currency: return -n.c;
        case Kind::Decimal: return -n.m;
    }
    return Variant();
}

namespace {

// Operands of \ and Mod: whole numbers, in the narrowest integer type that holds both.
std::pair<Kind, std::pair<int64_t, int64_t>> integerOperands(const Variant& a, const Variant& b) {
    auto kindOf = [](const Variant& v) {
        switch (v.type()) {
            case VarType::Byte: return Kind::Byte;
            case VarType::Integer:
            case VarType::Boolean:
            case VarType::Empty: return Kind::Integer;
            default: return Kind::Long;
        }
    };
    return {std::max(kindOf(a), kindOf(b)), {CLng(a), CLng(b)}};
}

}  // namespace

Variant IntDiv(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return Variant::null();
    const auto [kind, ops] = integerOperands(a, b);
    if (ops.second == 0) raise(err::DivisionByZero);
    return fromInteger(ops.first / ops.second, kind);
}

Variant Mod(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return Variant::null();
    const auto [kind, ops] = integerOperands(a, b);
    if (ops.second == 0) raise(err::DivisionByZero);
    // The remainder takes the sign of the first operand: -7 Mod 3 is -1.
    return fromInteger(ops.first % ops.second, kind);
}

Variant Pow(const Variant& a, const Variant& b) {
    if (a.isNull() || b.isNull()) return Variant::null();
    const double x = CDbl(a), y = CDbl(b);
    // A negative base with a fractional exponent has no real result. Zero to a negative power
    // raises a division by zero below, and a result too large raises an overflow in fromDouble.
    if (x < 0 && y != std::trunc(y)) raise(err::InvalidProcedureCall);
    if (x == 0 && y < 0) raise(err::DivisionByZero);
    return fromDouble(std::pow(x, y));
}

Variant Concat(const Variant& a, const Variant& b) {
    // One Null counts as an empty text; the result is Null when both are.
    if (a.isNull() && b.isNull()) return Variant::null();
    return (a.isNull() ? QString() : CStr(a)) + (b.isNull() ? QString() : CStr(b));
}

namespace {

enum class Whole { Floor, Trunc };

// Shared by Int and Fix, which differ on negative values: Int(-2.5) is -3 and Fix(-2.5) is -2.
// Dates stay dates, whole numbers keep their type and text becomes a Double.
Variant wholePart(const Variant& v, Whole how) {
    if (v.isNull()) return v;
    if (v.isDate()) {
        const double s = toSerial(v.dateValue());
        return fromSerial(how == Whole::Floor ? std::floor(s) : std::trunc(s));
    }
    const Num n = toNum(v);
    switch (n.kind) {
        case Kind::Byte: return Variant::byte(uint8_t(n.i));
        case Kind::Integer: return Variant::integer(int16_t(n.i));
        case Kind::Long: return Variant(int32_t(n.i));
        case Kind::Single: return Variant::single(float(how == Whole::Floor ? std::floor(n.d) : std::trunc(n.d)));
        case Kind::Double: return Variant(how == Whole::Floor ? std::floor(n.d) : std::trunc(n.d));
        case Kind::Currency: {
            int64_t units = n.c.raw() / Currency::Scale;
            // The division above truncates toward zero, so Floor steps down when a negative amount
            // has a fraction: -2.5 gives -2 and then -3.
            if (how == Whole::Floor && n.c.raw() < 0 && n.c.raw() % Currency::Scale != 0) --units;
            return Currency::fromInt(units);
        }
        case Kind::Decimal: return how == Whole::Floor ? n.m.floor() : n.m.truncated();
    }
    return Variant();
}

}  // namespace

Variant Int(const Variant& v) { return wholePart(v, Whole::Floor); }
Variant Fix(const Variant& v) { return wholePart(v, Whole::Trunc); }

Variant Abs(const Variant& v) {
    if (v.isNull()) return v;
    if (v.isEmpty()) return Variant::integer(0);
    // Negation may widen the type: Integer -32768 gives Long 32768.
    return Sgn(v) < 0 ? -v : v;
}

int Sgn(const Variant& v) {
    if (v.isNull()) nullUse();
    const Num n = toNum(v);
    switch (n.kind) {
        case Kind::Currency: return n.c.raw() < 0 ? -1 : (n.c.raw() > 0 ? 1 : 0);
        case Kind::Decimal: return n.m.isNegative() ? -1 : (n.m.isZero() ? 0 : 1);
        default: return sign(asDouble(n));
    }
}

Variant Round(const Variant& v, int decimals) {
    if (v.isNull()) return v;
    if (decimals < 0) raise(err::InvalidProcedureCall);
    const Num n = toNum(v);
    switch (n.kind) {
        case Kind::Byte: return Variant::byte(uint8_t(n.i));
        case Kind::Integer: return Variant::integer(int16_t(n.i));
        case Kind::Long: return Variant(int32_t(n.i));
        // A Currency is rounded to four decimals at most.
        case Kind::Currency: return n.c.rounded(std::min(decimals, 4));
        case Kind::Decimal: return n.m.rounded(decimals);
        case Kind::Single:
        case Kind::Double: {
            // 10^22 is the largest power of ten that a double holds exactly. Beyond it the number
            // is returned unrounded, and a text as its Double.
            if (decimals > 22) return v.isString() ? Variant(n.d) : v;
            const double p = std::pow(10.0, decimals);
            // Halves go to even: 0.125 to two decimals scales to 12.5, rounds to 12 and gives
            // 0.12.
            const double r = std::nearbyint(n.d * p) / p;
            return n.kind == Kind::Single ? Variant::single(float(r)) : Variant(r);
        }
    }
    return Variant();
}

// --- comparison ------------------------------------------------------------------------------------------------

std::optional<int> Compare(const Variant& a, const Variant& b, CompareMethod method) {
    // With a Null there is no order; the relational operators below turn this into false.
    if (a.isNull() || b.isNull()) return std::nullopt;
    // Empty beside a text counts as an empty text. Two Empty values do not enter here and are
    // compared below as Integer 0, hence equal.
    if ((a.isString() || a.isEmpty()) && (b.isString() || b.isEmpty()) && (a.isString() || b.isString())) {
        const QString x = a.isString() ? a.stringValue() : QString();
        const QString y = b.isString() ? b.stringValue() : QString();
        if (method == vbTextCompare) return textCompare(x, y);
        const int c = x.compare(y);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // The text is read as a date, and one that cannot be read raises a type mismatch instead of
    // comparing unequal.
    if (a.isDate() && b.isString()) return Compare(a, Variant(CDate(b)), method);
    if (b.isDate() && a.isString()) return Compare(Variant(CDate(a)), b, method);
    // A text beside a number is compared by its value, so "10" is greater than 9.
    const Num x = toNum(a), y = toNum(b);
    const Kind k = resultKind(x.kind, y.kind);
    // Currency and Decimal are compared as Decimals. Currency beside a Single or a Double has
    // Double as its result kind and is compared as double below.
    if (k == Kind::Currency || k == Kind::Decimal || (k <= Kind::Long)) {
        if (k <= Kind::Long) return x.i < y.i ? -1 : (x.i > y.i ? 1 : 0);
        const Decimal dx = asDecimal(x), dy = asDecimal(y);
        return dx < dy ? -1 : (dx > dy ? 1 : 0);
    }
    const double dx = asDouble(x), dy = asDouble(y);
    return dx < dy ? -1 : (dx > dy ? 1 : 0);
}

// With a Null on either side both == and != give false, so one is not the negation of the other.
bool operator==(const Variant& a, const Variant& b) {
    const auto c = Compare(a, b);
    return c && *c == 0;
}
bool operator!=(const Variant& a, const Variant& b) {
    const auto c = Compare(a, b);
    return c && *c != 0;
}
bool operator<(const Variant& a, const Variant& b) {
    const auto c = Compare(a, b);
    return c && *c < 0;
}
bool operator<=(const Variant& a, const Variant& b) {
    const auto c = Compare(a, b);
    return c && *c <= 0;
}
bool operator>(const Variant& a, const Variant& b) {
    const auto c = Compare(a, b);
    return c && *c > 0;
}
bool operator>=(const Variant& a, const Variant& b) {
    const auto c = Compare(a, b);
    return c && *c >= 0;
}

bool IsTrue(const Variant& v) {
    // Null and Empty count as false here, whereas CBool would raise an error for Null. Text still
    // goes through CBool and may raise.
    if (v.isNull() || v.isEmpty()) return false;
    return CBool(v);
}

}  // namespace vb
