/*
 * Converts values between SQL Server types and the storage classes SQLite offers, and hands column
 * values to the caller as VB variants. A declaration is parsed into a TypeSpec, which then drives
 * conversion between SQL types, the ADO description of a column and the reading of results.
 * convert picks one helper per type family, and the helpers raise numbered SQL Server errors when
 * a value does not fit. Dates travel as canonical text and money as a double, so a conversion to
 * text needs the source type to write money and decimals properly. The cache used while reading
 * columns belongs to the caller.
 */
#include "platform/tsql/Types.h"

#include "platform/tsql/Dates.h"
#include "platform/tsql/Errors.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/Currency.h"
#include "platform/vb/Decimal.h"

#include <QRegularExpression>
#include <QUuid>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <sqlite3.h>

namespace tsql::detail {

namespace {

struct Named { const char* name; Kind kind; };
// Names are in lower case because parseType lowers the declaration before comparing. Synonyms
// share a kind, so the spelling is not kept: numeric is written back as decimal, and datetime2 as
// datetime with datetime's limits.
const Named typeNames[] = {
    {"bit", Kind::Bit}, {"tinyint", Kind::TinyInt}, {"smallint", Kind::SmallInt}, {"int", Kind::Int},
    {"integer", Kind::Int}, {"bigint", Kind::BigInt}, {"money", Kind::Money}, {"smallmoney", Kind::SmallMoney},
    {"decimal", Kind::Decimal}, {"numeric", Kind::Decimal}, {"dec", Kind::Decimal}, {"float", Kind::Float},
    {"real", Kind::Real}, {"datetime", Kind::DateTime}, {"datetime2", Kind::DateTime},
    {"smalldatetime", Kind::SmallDateTime}, {"date", Kind::Date}, {"char", Kind::Char}, {"character", Kind::Char},
    {"varchar", Kind::VarChar}, {"text", Kind::Text}, {"nchar", Kind::NChar}, {"nvarchar", Kind::NVarChar},
    {"ntext", Kind::NText}, {"binary", Kind::Binary}, {"varbinary", Kind::VarBinary}, {"image", Kind::Image},
    {"uniqueidentifier", Kind::Guid}, {"sysname", Kind::NVarChar},
};

// An unknown kind gives an empty name. The names must stay readable by parseType, since sqliteDecl
// builds declarations from them.
const char* baseName(Kind k) {
    switch (k) {
    case Kind::Bit: return "bit";
    case Kind::TinyInt: return "tinyint";
    case Kind::SmallInt: return "smallint";
    case Kind::Int: return "int";
    case Kind::BigInt: return "bigint";
    case Kind::Money: return "money";
    case Kind::SmallMoney: return "smallmoney";
    case Kind::Decimal: return "decimal";
    case Kind::Float: return "float";
    case Kind::Real: return "real";
    case Kind::DateTime: return "datetime";
    case Kind::SmallDateTime: return "smalldatetime";
    case Kind::Date: return "date";
    case Kind::Char: return "char";
    case Kind::VarChar: return "varchar";
    case Kind::Text: return "text";
    case Kind::NChar: return "nchar";
    case Kind::NVarChar: return "nvarchar";
    case Kind::NText: return "ntext";
    case Kind::Binary: return "binary";
    case Kind::VarBinary: return "varbinary";
    case Kind::Image: return "image";
    case Kind::Guid: return "uniqueidentifier";
    case Kind::Unknown: break;
    }
    return "";
}

// text, ntext and image are left out: they are written without parentheses, and parseType gives
// them length -1 by itself.
bool hasLength(Kind k) {
    return k == Kind::Char || k == Kind::VarChar || k == Kind::NChar || k == Kind::NVarChar || k == Kind::Binary ||
           k == Kind::VarBinary;
}

// Text made only of blanks comes back empty, a case the number readers treat separately from bad
// syntax.
QByteArray trimBlanks(const QByteArray& s) {
    int b = 0, e = int(s.size());
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    return s.mid(b, e - b);
}

// "[+-]digits" only.
bool parseInteger(const QByteArray& t, int64_t& out) {
    if (t.isEmpty()) return false;
    int i = 0;
    bool neg = false;
    if (t[0] == '+' || t[0] == '-') { neg = t[0] == '-'; ++i; }
    // A sign alone is not a number.
    if (i >= t.size()) return false;
    unsigned long long v = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return false;
        v = v * 10 + unsigned(t[i] - '0');
        if (v > 9223372036854775808ULL) return false;
    }
    // The magnitude 9223372036854775808 is allowed only behind a minus sign, where it is the
    // smallest int64.
    if (!neg && v > 9223372036854775807ULL) return false;
    // The negation is done on the unsigned value, so the smallest int64 comes out without signed
    // overflow.
    out = neg ? int64_t(0 - v) : int64_t(v);
    return true;
}

// "[+-]digits[.digits][e[+-]digits]" (exponent only when allowed).
bool parseNumber(const QByteArray& t, double& out, bool allowExponent) {
    // The syntax is checked by hand before strtod is called, because strtod alone would also take
    // hexadecimal, "inf", "nan" and trailing characters.
    if (t.isEmpty()) return false;
    int i = 0, digits = 0;
    if (t[i] == '+' || t[i] == '-') ++i;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') { ++i; ++digits; }
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') { ++i; ++digits; }
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "+" fail.
    if (digits == 0) return false;
    if (allowExponent && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        int ed = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') { ++i; ++ed; }
        if (ed == 0) return false;
    }
    // Whatever is left over refuses the text, including the "e3" of "1e3" when exponents are not
    // allowed.
    if (i != t.size()) return false;
    out = std::strtod(t.constData(), nullptr);
    // A well-formed text can still be too large: "1e999" becomes infinity and is refused here.
    return std::isfinite(out);
}

// Scales by a power of ten, rounds and scales back. With 1.005 and two decimals the product is
// 100.49999999999999; the nudge lifts it over the tie, giving 101 and so 1.01. The nudge follows
// the sign, so negative ties also move away from zero.
double roundHalfAway(double v, int decimals) {
    const double f = std::pow(10.0, decimals);
    const double x = v * f;
    // Guard against representation error at the tie (2.675 is 2.67499999...).
    const double r = std::round(x + (x >= 0 ? 1e-9 : -1e-9));
    return r / f;
}

// Error 245 quotes the offending value and the bare type name. Being noreturn, it can end a switch
// branch that would otherwise have to return a value.
[[noreturn]] void conversionFailed(const Value& v, const TypeSpec& t) {
    throwSql(245, QStringLiteral("22018"), msg::conversion(v.text(), QString::fromLatin1(baseName(t.kind))));
}

// Error 8115 uses the full type name with its parameters, such as decimal(5,2), unlike
// conversionFailed.
[[noreturn]] void overflowed(const TypeSpec& t) {
    throwSql(8115, QStringLiteral("22003"), msg::overflow(t.tsqlName()));
}

// A real is cut toward zero, so 2.9 gives 2, but the text "2.9" raises 245 because parseInteger
// takes no decimal point. Blank text counts as 0. Null and binary values also raise 245, so
// convert deals with null beforehand.
Value toInteger(const Value& v, const TypeSpec& t) {
    int64_t x = 0;
    switch (v.type) {
    case Value::Int: x = v.i; break;
    case Value::Real:
        // Casting a double outside the int64 range is undefined, so the limit sits just under
        // 2^63. The negated comparison also sends NaN to the overflow error.
        if (!(std::fabs(v.r) < 9.2e18)) overflowed(t);
        x = int64_t(std::trunc(v.r));
        break;
    case Value::Text: {
        const QByteArray s = trimBlanks(v.s);
        if (s.isEmpty()) { x = 0; break; }
        if (!parseInteger(s, x)) conversionFailed(v, t);
        break;
    }
    default: conversionFailed(v, t);
    }
    // The full int64 range is the starting point, and only the narrower kinds tighten it; bigint
    // falls to the default case.
    int64_t lo = std::numeric_limits<int64_t>::min(), hi = std::numeric_limits<int64_t>::max();
    switch (t.kind) {
    case Kind::TinyInt: lo = 0; hi = 255; break;
    case Kind::SmallInt: lo = -32768; hi = 32767; break;
    case Kind::Int: lo = std::numeric_limits<int32_t>::min(); hi = std::numeric_limits<int32_t>::max(); break;
    default: break;
    }
    if (x < lo || x > hi) overflowed(t);
    return Value::ofInt(x);
}

// Any nonzero number is 1. Text is tried as a word, then as an integer, then as a number with
// point or exponent: "0.0" gives 0, "0.5" gives 1, "yes" raises 245.
Value toBit(const Value& v, const TypeSpec& t) {
    switch (v.type) {
    case Value::Int: return Value::ofInt(v.i != 0);
    case Value::Real: return Value::ofInt(v.r != 0);
    case Value::Text: {
        const QByteArray s = trimBlanks(v.s).toUpper();
        if (s.isEmpty() || s == "FALSE") return Value::ofInt(0);
        if (s == "TRUE") return Value::ofInt(1);
        int64_t x;
        if (parseInteger(s, x)) return Value::ofInt(x != 0);
        double d;
        if (parseNumber(s, d, true)) return Value::ofInt(d != 0);
        conversionFailed(v, t);
    }
    default: conversionFailed(v, t);
    }
}

// The number a value holds; a text is read by readText (given it trimmed), which raises when it is no number.
template <typename ReadText>
double numberIn(const Value& v, const TypeSpec& t, ReadText readText) {
    switch (v.type) {
    case Value::Int: return double(v.i);
    case Value::Real: return v.r;
    case Value::Text: return readText(trimBlanks(v.s));
    // Null and binary values have no number here and raise 245 for every caller.
    default: conversionFailed(v, t);
    }
}

// "$1,234.5" loses its comma, then its sign, and gives 1234.5. Empty text is 0. The currency sign
// is looked for only at the very front, so "$-5" is read but "-$5" raises 235, and an exponent is
// refused too.
Value toMoney(const Value& v, const TypeSpec& t) {
    const double x = numberIn(v, t, [](QByteArray s) {
        // Money texts may carry a currency sign and thousands commas.
        s.replace(',', "");
        if (s.startsWith('$')) s = s.mid(1);
        double d = 0;
        if (!s.isEmpty() && !parseNumber(s, d, false))
            throwSql(235, QStringLiteral("22018"),
                     QStringLiteral("No se puede convertir un valor char a money. El valor char tiene una sintaxis incorrecta."));
        return d;
    });
    const double limit = t.kind == Kind::SmallMoney ? 214748.3647 : 922337203685477.5807;
    // The comparison is negated so that NaN, for which every comparison is false, is reported as
    // an overflow.
    if (!(std::fabs(x) <= limit)) overflowed(t);
    return Value::ofReal(roundHalfAway(x, 4));
}

// Text that is no number raises 8114 for decimal, float and real, where the integer types raise
// 245 and money raises 235.
[[noreturn]] void notANumber(const TypeSpec& t) {
    throwSql(8114, QStringLiteral("22018"),
             QStringLiteral("Error al convertir el tipo de datos varchar a %1.").arg(QLatin1String(baseName(t.kind))));
}

Value toDecimal(const Value& v, const TypeSpec& t) {
    // Empty text raises 8114 here, because parseNumber needs at least one digit; toMoney and
    // toFloat let it count as 0.
    double x = numberIn(v, t, [&](const QByteArray& s) {
        double d = 0;
        if (!parseNumber(s, d, true)) notANumber(t);
        return d;
    });
    x = roundHalfAway(x, t.scale);
    // Checked after rounding, since rounding can add a digit: for decimal(4,2), 99.996 becomes 100
    // and reaches the limit of 10^2, so it is refused.
    if (std::fabs(x) >= std::pow(10.0, t.precision - t.scale)) overflowed(t);
    if (t.scale == 0) return Value::ofInt(int64_t(x));
    return Value::ofReal(x);
}

Value toFloat(const Value& v, const TypeSpec& t) {
    double x = numberIn(v, t, [&](const QByteArray& s) {
        double d = 0;
        if (!s.isEmpty() && !parseNumber(s, d, true)) notANumber(t);
        return d;
    });
    // Passing through float drops the digits a 4-byte real cannot hold: 0.1 becomes
    // 0.10000000149011612.
    if (t.kind == Kind::Real) x = double(float(x));
    return Value::ofReal(x);
}

// Gives the order of day, month and year for reading a date text. Only the last two digits count,
// so 101 reads like 1 and 126 like 26. Styles not listed are read day first instead of being
// refused.
DateOrder orderOfStyle(int style) {
    switch (style % 100) {
    case 0: case 1: case 7: case 9: case 10: return DateOrder::MDY;
    case 2: case 11: case 12: case 20: case 21: case 23: case 26: return DateOrder::YMD;
    default: return DateOrder::DMY;
    }
}

// Every source is first brought to a DateTime, then held to the limits of the target type, and at
// last written as canonical text, the form in which dates are stored and compared. Binary values
// raise 241.
Value toDate(const Value& v, const TypeSpec& t, int style) {
    DateTime d;
    switch (v.type) {
    case Value::Int:
    case Value::Real: {
        // A number is days from 1900-01-01, as SQL Server reads it.
        const double days = v.toDouble();
        // Bounds the day count before it is multiplied into milliseconds and cast to an integer;
        // NaN fails the test as well.
        if (!(std::fabs(days) < 3e6)) overflowed(t);
        // Keys count milliseconds, so 1.5 days lands on 1900-01-02 at 12:00.
        d = DateTime::fromKey(DateTime().key() + int64_t(std::llround(days * 86400000.0)));
        break;
    }
    case Value::Text:
        // A negative style means that none was given, and the text is then read day first.
        if (!parseDate(v.s, d, style >= 0 ? orderOfStyle(style) : DateOrder::DMY)) {
            // A text in a date's shape whose day, month or time does not exist is out of range (242); any other
            // text is no date at all (241).
            static const QRegularExpression shape(QStringLiteral(
                "^\\s*(\\d{1,4}[-/.]\\d{1,2}[-/.]\\d{1,4}|\\d{8})([ T]\\d{1,2}:\\d{1,2}(:\\d{1,2}([.:]\\d{1,3})?)?\\s*([AaPp][Mm])?)?\\s*$"));
            if (shape.match(v.text()).hasMatch())
                throwSql(242, QStringLiteral("22008"),
                         QStringLiteral("La conversión del tipo de datos varchar en %1 produjo un valor fuera de intervalo.")
                             .arg(QLatin1String(baseName(t.kind))));
            throwSql(241, QStringLiteral("22007"), msg::dateConversion());
        }
        break;
    default: throwSql(241, QStringLiteral("22007"), msg::dateConversion());
    }
    // Only datetime has this lower bound; a date may hold earlier years.
    if (t.kind == Kind::DateTime && d.year < 1753)
        throwSql(242, QStringLiteral("22007"),
                 QStringLiteral("La conversión del tipo de datos varchar en datetime produjo un valor fuera de intervalo."));
    if (t.kind == Kind::SmallDateTime) {
        const int64_t k = d.key();
        // Adding half a minute before the integer division rounds to the nearest minute: 10:15:30
        // becomes 10:16.
        d = DateTime::fromKey((k + 30000) / 60000 * 60000);
        // The range is tested on the rounded value, so 2079-06-06 23:59:30, which rounds into the
        // next day, is refused.
        if (d.year < 1900 || d.key() > DateTime{2079, 6, 6, 23, 59, 0, 0}.key())
            throwSql(242, QStringLiteral("22007"),
                     QStringLiteral("La conversión del tipo de datos varchar en smalldatetime produjo un valor fuera de intervalo."));
    }
    // The time of day is dropped, not rounded, so 23:59 stays on the same date.
    if (t.kind == Kind::Date) d.hour = d.minute = d.second = d.msec = 0;
    return Value::ofText(d.canonical());
}

QByteArray formatReal(double r) {
    char buf[64];
    // Whole numbers below 1e15 are written without point or exponent. Others get 15 significant
    // digits, which hides binary noise: 0.1 + 0.2 is written 0.3.
    if (std::fabs(r) < 1e15 && r == std::trunc(r)) std::snprintf(buf, sizeof buf, "%.0f", r);
    else std::snprintf(buf, sizeof buf, "%.15g", r);
    QByteArray s(buf);
    // Negative zero would otherwise be printed with its sign.
    if (s == "-0") s = "0";
    return s;
}

QByteArray formatDate(const DateTime& d, int style) {
    static const char* const mon[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char buf[64];
    // Decides between a four-digit and a two-digit year: style 3 writes 31/12/24 and style 103
    // writes 31/12/2024. The low styles listed here write the full year without the added 100.
    const bool century = style >= 100 || style == 20 || style == 21 || style == 23 || style == 0 || style == 9 ||
                         style == 13 || style == 26;
    const int y = century ? d.year : d.year % 100;
    const char* yf = century ? "%04d" : "%02d";
    // Writes the date parts in the order spelled by the letters, zero-padded. A separator of 0
    // joins them directly, so style 112 gives 20241231.
    auto ymd = [&](const char* order, char sep) {
        QByteArray out;
        char part[8];
        for (const char* o = order; *o; ++o) {
            if (!out.isEmpty() && sep) out += sep;
            if (*o == 'y') std::snprintf(part, sizeof part, yf, y);
            else std::snprintf(part, sizeof part, "%02d", *o == 'm' ? d.month : d.day);
            out += part;
        }
        return out;
    };
    // On the 12-hour clock both midnight and noon are written as 12; only the AM or PM suffix
    // tells them apart.
    const int h12 = d.hour % 12 == 0 ? 12 : d.hour % 12;
    const char* ampm = d.hour < 12 ? "AM" : "PM";
    // The century was settled above, so both forms of a style share one case here.
    switch (style % 100) {
    case 0:
        // Day and hour are padded with blanks, not zeros: "Jan  5 2024  9:07AM".
        std::snprintf(buf, sizeof buf, "%s %2d %04d %2d:%02d%s", mon[d.month - 1], d.day, d.year, h12, d.minute, ampm);
        return buf;
    case 1: return ymd("mdy", '/');
    case 2: return ymd("ymd", '.');
    case 3: return ymd("dmy", '/');
    case 4: return ymd("dmy", '.');
    case 5: return ymd("dmy", '-');
    case 6:
        std::snprintf(buf, sizeof buf, century ? "%02d %s %04d" : "%02d %s %02d", d.day, mon[d.month - 1], y);
        return buf;
    case 7:
        std::snprintf(buf, sizeof buf, century ? "%s %02d, %04d" : "%s %02d, %02d", mon[d.month - 1], d.day, y);
        return buf;
    case 8:
    case 24:
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", d.hour, d.minute, d.second);
        return buf;
    case 9:
        std::snprintf(buf, sizeof buf, "%s %2d %04d %2d:%02d:%02d:%03d%s", mon[d.month - 1], d.day, d.year, h12,
                      d.minute, d.second, d.msec, ampm);
        return buf;
    case 10: return ymd("mdy", '-');
    case 11: return ymd("ymd", '/');
    case 12: return ymd("ymd", 0);
    case 13:
        std::snprintf(buf, sizeof buf, "%02d %s %04d %02d:%02d:%02d:%03d", d.day, mon[d.month - 1], d.year, d.hour,
                      d.minute, d.second, d.msec);
        return buf;
    case 14:
        std::snprintf(buf, sizeof buf, "%02d:%02d:%02d:%03d", d.hour, d.minute, d.second, d.msec);
        return buf;
    case 20:
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                      d.second);
        return buf;
    case 21: return d.canonical();
    case 23:
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
        return buf;
    case 26:
        // The milliseconds appear only when they are not zero, so the length of this style's
        // result varies.
        if (d.msec)
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03d", d.year, d.month, d.day, d.hour,
                          d.minute, d.second, d.msec);
        else
            std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", d.year, d.month, d.day, d.hour, d.minute,
                          d.second);
        return buf;
    default: break;
    }
    // Reached when the last two digits match no case; the message shows the style as it was passed
    // in.
    throwSql(281, QStringLiteral("42000"),
             QStringLiteral("%1 no es un número de estilo válido al convertir de datetime a una cadena de caracteres.").arg(style));
}

// Money as CONVERT writes it: style 0 two decimals, 1 two decimals and thousands commas, 2 four decimals.
QByteArray formatMoney(double x, int style) {
    // Rounding comes before formatting, because the formatter works from the exact binary value
    // and would write 1.005 as 1.00 instead of 1.01.
    QByteArray s = QByteArray::number(roundHalfAway(x, style == 2 ? 4 : 2), 'f', style == 2 ? 4 : 2);
    if (style == 1) {
        const int start = s.startsWith('-') ? 1 : 0;
        // Commas go in from the point leftwards, so an insertion never shifts the places still to
        // be visited. "-1234567.80" gets one at index 5, then one at index 2, giving
        // "-1,234,567.80". Stopping above start keeps "-123.00" from getting a comma right after
        // its sign.
        for (int i = int(s.indexOf('.')) - 3; i > start; i -= 3) s.insert(i, ',');
    }
    return s;
}

// The source type decides how a number is written: money follows the style, a decimal shows all
// digits of its scale, and without a source type 2.50 comes out as "2.5". A negative style means
// none was given and acts as 0.
Value toText(const Value& v, const TypeSpec& t, int style, const TypeSpec* from) {
    QByteArray s;
    const bool money = from && (from->kind == Kind::Money || from->kind == Kind::SmallMoney);
    const bool scaled = from && from->kind == Kind::Decimal;
    switch (v.type) {
    case Value::Int:
    case Value::Real:
        if (money) s = formatMoney(v.toDouble(), style < 0 ? 0 : style);
        else if (scaled) s = QByteArray::number(roundHalfAway(v.toDouble(), from->scale), 'f', from->scale);
        else s = v.type == Value::Int ? QByteArray::number(qlonglong(v.i)) : formatReal(v.r);
        // A small negative amount can round to "-0.00"; its sign is removed, while "-0.05" keeps
        // it.
        if (s.startsWith("-0") && s.toDouble() == 0) s = s.mid(1);
        break;
    case Value::Text: {
        DateTime d;
        // Date values are kept as canonical text: CONVERT of a date to text writes it in the style asked for.
        if (parseCanonical(v.s.constData(), int(v.s.size()), d)) s = formatDate(d, style < 0 ? 0 : style);
        else s = v.s;
        break;
    }
    case Value::Blob: s = vb::cp1252::decode(v.s).toUtf8(); break;   // bytes read in the code page, as varchar
    case Value::Null: return v;
    }
    if (t.length > 0) {
        // The length is counted in QString characters, not UTF-8 bytes, so an accented letter
        // counts once and its bytes are not split by the cut. A length of -1 skips this block.
        QString q = QString::fromUtf8(s);
        if (q.size() > t.length) q.truncate(t.length);
        // Only the fixed-length types are filled up with blanks.
        if ((t.kind == Kind::Char || t.kind == Kind::NChar) && q.size() < t.length)
            q += QString(t.length - q.size(), QLatin1Char(' '));
        s = q.toUtf8();
    }
    return Value::ofText(s);
}

// A text gives its bytes in the Windows code page (the texts here are varchar), an integer its 4 bytes (8 beyond
// int) and a float its 8, most significant first, as SQL Server converts them. binary(n) is padded with zeros
// and a longer value is cut, as CONVERT does; storing a longer one is refused before (checkLength).
Value toBinary(const Value& v, const TypeSpec& t) {
    Value x;
    x.type = Value::Blob;
    switch (v.type) {
    case Value::Blob: x.s = v.s; break;
    case Value::Text: x.s = vb::cp1252::encode(QString::fromUtf8(v.s)); break;
    case Value::Int:
    case Value::Real: {
        uint64_t bits = 0;
        int size = 8;
        // Copies the bit pattern of the double; a cast would convert its number instead.
        if (v.type == Value::Real) std::memcpy(&bits, &v.r, sizeof bits);
        else bits = uint64_t(v.i);
        // An integer within the int range takes 4 bytes: 1 gives 00 00 00 01 and -1 gives FF FF FF
        // FF.
        if (v.type == Value::Int && v.i >= std::numeric_limits<int32_t>::min() && v.i <= std::numeric_limits<int32_t>::max()) size = 4;
        // Shifting from the top byte down gives the same byte order on every machine.
        for (int i = size - 1; i >= 0; --i) x.s.append(char((bits >> (8 * i)) & 0xff));
        break;
    }
    case Value::Null: return v;
    }
    if (t.length > 0 && x.s.size() > t.length) x.s.truncate(t.length);
    if (t.kind == Kind::Binary && t.length > 0 && x.s.size() < t.length) x.s.append(QByteArray(t.length - x.s.size(), '\0'));
    return x;
}

// A quote character inside the text is doubled, so O'Brien becomes 'O''Brien' and cannot end the
// literal early.
QString quoted(const QString& text, QChar quote) {
    QString q = text;
    q.replace(quote, QString(2, quote));
    return quote + q + quote;
}

}  // namespace

QString quoteName(const QString& name) { return quoted(name, u'"'); }
QString quoteLiteral(const QString& text) { return quoted(text, u'\''); }

QString TypeSpec::tsqlName() const {
    QString n = QString::fromLatin1(baseName(kind));
    if (kind == Kind::Decimal) return n + QStringLiteral("(%1,%2)").arg(precision).arg(scale);
    if (hasLength(kind)) return n + (length < 0 ? QStringLiteral("(max)") : QStringLiteral("(%1)").arg(length));
    return n;
}

// Must stay readable by parseType. A (max) length is written as -1, which parseType accepts as
// max.
QString TypeSpec::sqliteDecl() const {
    QString n = QString::fromLatin1(baseName(kind));
    if (kind == Kind::Decimal) return n + QStringLiteral("(%1,%2)").arg(precision).arg(scale);
    if (hasLength(kind)) return n + QStringLiteral("(%1)").arg(length);
    // SQLite derives a column's affinity from words in its declared type. Without TEXT these names
    // would give NUMERIC affinity, which turns number-like text into numbers. parseType stops the
    // name at the blank, so the extra word does not disturb it.
    if (isDate() || kind == Kind::Guid) return n + QStringLiteral(" TEXT");
    return n;
}

// Packs a type into one integer: the kind in the low 8 bits, its parameter above them.
// decimal(10,2) has the parameter 1002, stored as 1003. Adding one keeps the -1 of a (max) length
// from making the code negative.
int64_t TypeSpec::code() const {
    const int64_t param = kind == Kind::Decimal ? precision * 100 + scale : length;
    return int64_t(kind) | ((param + 1) << 8);
}

// Exact reverse of code(), so both must change together: 1002 splits back into precision 10 and
// scale 2, which works because a scale stays below 100. Only the fields belonging to the kind are
// set.
TypeSpec TypeSpec::fromCode(int64_t code) {
    TypeSpec t;
    t.kind = Kind(code & 0xff);
    const int64_t param = (code >> 8) - 1;
    if (t.kind == Kind::Decimal) {
        t.precision = int(param / 100);
        t.scale = int(param % 100);
    } else {
        t.length = int(param);
    }
    return t;
}

// Nothing is raised for a bad declaration: an unknown name or a parameter out of range returns
// Kind::Unknown, and the caller has to check for it. inConvert changes only the default length.
TypeSpec parseType(const QString& declIn, bool inConvert) {
    TypeSpec t;
    QString decl = declIn.trimmed();
    decl.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    int i = 0;
    while (i < decl.size() && (decl[i].isLetterOrNumber() || decl[i] == u'_')) ++i;
    const QString name = decl.left(i).toLower();
    QStringList args;
    const int open = int(decl.indexOf(QLatin1Char('('), i));
    // Parentheses count as parameters only when nothing but blanks separates them from the name,
    // so "decimal (10, 2)" works.
    if (open >= 0 && decl.mid(i, open - i).trimmed().isEmpty()) {
        const int close = int(decl.indexOf(QLatin1Char(')'), open));
        for (const QString& a : decl.mid(open + 1, close - open - 1).split(QLatin1Char(',')))
            args << a.trimmed();
    }
    for (const Named& n : typeNames) {
        if (name == QLatin1String(n.name)) {
            t.kind = n.kind;
            break;
        }
    }
    if (t.kind == Kind::Unknown) return t;
    // sysname stands for nvarchar(128) and returns before the default length below could replace
    // that.
    if (name == QLatin1String("sysname")) { t.length = 128; return t; }
    // float(1) to float(24) are real; a larger or absent parameter leaves the type float.
    if (t.kind == Kind::Float && !args.isEmpty() && args[0].toInt() > 0 && args[0].toInt() <= 24) t.kind = Kind::Real;
    if (t.kind == Kind::Decimal) {
        // A bare decimal is decimal(18,0), and decimal(5) is decimal(5,0).
        t.precision = args.isEmpty() ? 18 : args[0].toInt();
        t.scale = args.size() > 1 ? args[1].toInt() : 0;
        if (t.precision < 1 || t.precision > 38 || t.scale < 0 || t.scale > t.precision) t.kind = Kind::Unknown;
        return t;
    }
    if (t.kind == Kind::Text || t.kind == Kind::NText || t.kind == Kind::Image) {
        t.length = -1;
        return t;
    }
    if (hasLength(t.kind)) {
        // A missing length means 30 inside CONVERT but 1 in a declaration.
        if (args.isEmpty()) t.length = inConvert ? 30 : 1;
        else if (args[0].compare(QLatin1String("max"), Qt::CaseInsensitive) == 0 || args[0] == QLatin1String("-1")) t.length = -1;
        else t.length = args[0].toInt();
        // A length that is not a number is read as 0 and so ends up here too.
        if (t.length == 0 || t.length < -1) t.kind = Kind::Unknown;
    }
    return t;
}

// Fills in what ADO reports about a column. The (max) types get the same type number and size as
// text, ntext and image. An unknown kind leaves adoType and definedSize as they were.
void describe(const TypeSpec& t, Column& c) {
    c.declaredType = t.tsqlName();
    // Cleared first because many of the cases below set neither field.
    c.precision = 0;
    c.numericScale = 0;
    const int longSize = 2147483647;
    switch (t.kind) {
    case Kind::Bit: c.adoType = 11; c.definedSize = 2; break;
    case Kind::TinyInt: c.adoType = 17; c.definedSize = 1; c.precision = 3; break;
    case Kind::SmallInt: c.adoType = 2; c.definedSize = 2; c.precision = 5; break;
    case Kind::Int: c.adoType = 3; c.definedSize = 4; c.precision = 10; break;
    case Kind::BigInt: c.adoType = 20; c.definedSize = 8; c.precision = 19; break;
    case Kind::Money: c.adoType = 6; c.definedSize = 8; c.precision = 19; c.numericScale = 4; break;
    case Kind::SmallMoney: c.adoType = 6; c.definedSize = 4; c.precision = 10; c.numericScale = 4; break;
    case Kind::Decimal: c.adoType = 131; c.definedSize = 19; c.precision = t.precision; c.numericScale = t.scale; break;
    case Kind::Float: c.adoType = 5; c.definedSize = 8; c.precision = 15; break;
    case Kind::Real: c.adoType = 4; c.definedSize = 4; c.precision = 7; break;
    case Kind::DateTime: c.adoType = 135; c.definedSize = 16; c.precision = 23; c.numericScale = 3; break;
    case Kind::SmallDateTime: c.adoType = 135; c.definedSize = 16; c.precision = 16; break;
    case Kind::Date: c.adoType = 135; c.definedSize = 16; c.precision = 10; break;
    case Kind::Char: c.adoType = 129; c.definedSize = t.length; break;
    case Kind::VarChar: c.adoType = t.length < 0 ? 201 : 200; c.definedSize = t.length < 0 ? longSize : t.length; break;
    case Kind::Text: c.adoType = 201; c.definedSize = longSize; break;
    case Kind::NChar: c.adoType = 130; c.definedSize = t.length; break;
    case Kind::NVarChar: c.adoType = t.length < 0 ? 203 : 202; c.definedSize = t.length < 0 ? longSize : t.length; break;
    case Kind::NText: c.adoType = 203; c.definedSize = longSize; break;
    case Kind::Binary: c.adoType = 128; c.definedSize = t.length; break;
    case Kind::VarBinary: c.adoType = t.length < 0 ? 205 : 204; c.definedSize = t.length < 0 ? longSize : t.length; break;
    case Kind::Image: c.adoType = 205; c.definedSize = longSize; break;
    case Kind::Guid: c.adoType = 72; c.definedSize = 16; break;
    case Kind::Unknown: break;
    }
}

// Copies the bytes, so the result stays valid after SQLite reuses or frees its value.
Value Value::from(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER: return ofInt(sqlite3_value_int64(v));
    case SQLITE_FLOAT: return ofReal(sqlite3_value_double(v));
    case SQLITE_TEXT: {
        // The text is fetched before its size, because fetching may convert the encoding and so
        // change the byte count.
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return ofText(QByteArray(p, sqlite3_value_bytes(v)));
    }
    case SQLITE_BLOB: {
        Value x;
        x.type = Blob;
        x.s = QByteArray(static_cast<const char*>(sqlite3_value_blob(v)), sqlite3_value_bytes(v));
        return x;
    }
    default: return {};
    }
}

// Borrows the text instead of copying it. The result, and any copy still sharing its bytes, is
// valid only as long as SQLite keeps the value unchanged. Use from() for anything that must live
// longer.
Value Value::view(sqlite3_value* v) {
    // SQLite ends its texts with a nul, as a QByteArray of its own does (number parsing reads up to it); blobs
    // have none and are copied.
    if (sqlite3_value_type(v) != SQLITE_TEXT) return from(v);
    const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return ofText(QByteArray::fromRawData(p, sqlite3_value_bytes(v)));
}

namespace {

QString sharedText(const char* p, int n) {
    // A single byte from 0x80 up is not complete UTF-8, so only ASCII can use the table.
    if (n == 1 && uchar(p[0]) < 0x80) {
        // One-letter codes ('D', 'H', 'S') are made once.
        static const auto letters = [] {
            std::array<QString, 128> a;
            for (int c = 0; c < 128; ++c) a[c] = QString(QChar(c));
            return a;
        }();
        return letters[uchar(p[0])];
    }
    return QString::fromUtf8(p, n);
}

// A text read from a column, the one read last from it when the bytes are the same. Only short ASCII texts are
// compared (the bulk of codes and names), and kept.
vb::Variant recentText(const char* p, int n, RecentValue* recent) {
    constexpr int kKept = 128;
    // Without a cache, or for a longer text, the bytes are decoded directly and the remembered
    // text stays as it is.
    if (!recent || n > kKept) return sharedText(p, n);
    if (recent->text.isString()) {
        const QString& last = recent->text.stringValue();
        // ASCII text has as many QString characters as bytes, so a differing size rules out a
        // match cheaply. A byte outside ASCII stops the loop early, and such a text is decoded
        // anew each time.
        if (last.size() == n) {
            const QChar* u = last.constData();
            int k = 0;
            while (k < n && uchar(p[k]) < 0x80 && u[k].unicode() == uchar(p[k])) ++k;
            if (k == n) return recent->text;
        }
    }
    recent->text = sharedText(p, n);
    return recent->text;
}

}  // namespace

// Quick path for the common column types; what it does not settle goes through toVariant at the
// end. Both must give the same variant for the same value, so a change to the integer or date
// rules belongs in both places.
vb::Variant columnVariant(sqlite3_stmt* st, int i, const TypeSpec& t, RecentValue* recent) {
    // One call on the statement (each takes the connection's lock), the rest on the value.
    sqlite3_value* v = sqlite3_column_value(st, i);
    switch (sqlite3_value_type(v)) {
    case SQLITE_NULL: return vb::Variant::null();
    case SQLITE_TEXT: {
        const char* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        const int n = sqlite3_value_bytes(v);
        // A column declared as text is never tried as a date, even when its content looks like
        // one.
        if (t.isText()) return recentText(p, n, recent);
        // The kind is compared along with the bytes, because a declared date accepts more
        // spellings than a column of unknown type, which takes only the canonical form.
        if (recent && n == recent->dateSize && t.kind == recent->dateKind && std::memcmp(p, recent->date, size_t(n)) == 0)
            return recent->when;
        DateTime d;
        if ((t.isDate() && parseDate(p, n, d)) || (t.kind == Kind::Unknown && parseCanonical(p, n, d))) {
            vb::Variant when = d.toVariant();
            // Texts that do not fit the cache buffer are still returned as dates, but are parsed
            // again each time.
            if (recent && n < int(sizeof recent->date)) {
                std::memcpy(recent->date, p, size_t(n));
                recent->dateSize = n;
                recent->dateKind = t.kind;
                recent->when = when;
            }
            return when;
        }
        if (t.kind == Kind::Unknown) return recentText(p, n, recent);
        break;
    }
    case SQLITE_INTEGER:
        if (t.kind == Kind::Int || t.kind == Kind::BigInt || t.kind == Kind::Unknown) {
            const int64_t x = sqlite3_value_int64(v);
            // A VB Long has 32 bits, so larger integers are handed over as Decimal, which holds
            // them exactly.
            if (x >= std::numeric_limits<int32_t>::min() && x <= std::numeric_limits<int32_t>::max()) return int32_t(x);
            return vb::Decimal::fromInt(x);
        }
        break;
    default: break;
    }
    return toVariant(Value::from(v), t);
}

void Value::result(sqlite3_context* ctx) const {
    switch (type) {
    case Null: sqlite3_result_null(ctx); break;
    case Int: sqlite3_result_int64(ctx, i); break;
    case Real: sqlite3_result_double(ctx, r); break;
    // SQLITE_TRANSIENT makes SQLite copy the bytes before the call returns, since this Value may
    // be gone when the result is read.
    case Text: sqlite3_result_text(ctx, s.constData(), int(s.size()), SQLITE_TRANSIENT); break;
    case Blob: sqlite3_result_blob(ctx, s.constData(), int(s.size()), SQLITE_TRANSIENT); break;
    }
}

// Null stays null for every type and is handled first, because most helpers treat it as an error.
// style matters only for dates and text, and from only for text.
Value convert(const Value& v, const TypeSpec& t, int style, const TypeSpec* from) {
    if (v.type == Value::Null) return v;
    switch (t.kind) {
    case Kind::Bit: return toBit(v, t);
    case Kind::TinyInt:
    case Kind::SmallInt:
    case Kind::Int:
    case Kind::BigInt: return toInteger(v, t);
    case Kind::Money:
    case Kind::SmallMoney: return toMoney(v, t);
    case Kind::Decimal: return toDecimal(v, t);
    case Kind::Float:
    case Kind::Real: return toFloat(v, t);
    case Kind::DateTime:
    case Kind::SmallDateTime:
    case Kind::Date: return toDate(v, t, style);
    case Kind::Char:
    case Kind::VarChar:
    case Kind::Text:
    case Kind::NChar:
    case Kind::NVarChar:
    case Kind::NText: return toText(v, t, style, from);
    case Kind::Guid: {
        const QUuid u(v.text().trimmed());
        // QUuid yields a null id both for text it cannot parse and for the all-zero id, so the
        // latter is recognised by its spelling.
        if (u.isNull() && v.text().trimmed() != QLatin1String("00000000-0000-0000-0000-000000000000"))
            throwSql(8169, QStringLiteral("22018"),
                     QStringLiteral("Error de conversión al convertir una cadena de caracteres en uniqueidentifier."));
        // One form without braces and in upper case, so equal ids are also equal as text.
        return Value::ofText(u.toString(QUuid::WithoutBraces).toUpper().toUtf8());
    }
    case Kind::Binary:
    case Kind::VarBinary:
    case Kind::Image: return toBinary(v, t);
    case Kind::Unknown: break;
    }
    return v;
}

// Plain text without any source type: money and decimals are not padded to their scale, dates stay
// canonical, and binary bytes are returned undecoded.
QByteArray textOf(const Value& v) {
    switch (v.type) {
    case Value::Int: return QByteArray::number(qlonglong(v.i));
    case Value::Real: return formatReal(v.r);
    case Value::Text:
    case Value::Blob: return v.s;
    case Value::Null: break;
    }
    return {};
}

// Prepares an operand for arithmetic or comparison with a number. Integers, reals and null pass
// through unchanged, and blank text is 0. target names the type in the error and also decides
// whether decimals are allowed.
Value numberOf(const Value& v, const char* target) {
    if (v.type == Value::Blob) {   // binary meeting a number is the integer of its last 8 bytes, first byte highest
        uint64_t x = 0;
        // The bytes 01 02 give 258; of a longer value only the last 8 bytes count.
        for (qsizetype i = std::max<qsizetype>(0, v.s.size() - 8); i < v.s.size(); ++i) x = x << 8 | uint8_t(v.s[i]);
        return Value::ofInt(int64_t(x));
    }
    if (v.type != Value::Text) return v;
    const QByteArray s = trimBlanks(v.s);
    if (s.isEmpty()) return Value::ofInt(0);
    int64_t i;
    if (parseInteger(s, i)) return Value::ofInt(i);
    double d;
    // "1.5" is accepted for a target such as numeric but raises 245 for int.
    if (qstrcmp(target, "int") != 0 && parseNumber(s, d, true)) return Value::ofReal(d);
    throwSql(245, QStringLiteral("22018"), msg::conversion(v.text(), QString::fromLatin1(target)));
}

vb::Variant toVariant(const Value& v, const TypeSpec& t) {
    if (v.type == Value::Null) return vb::Variant::null();
    auto integral = [&](int64_t x) -> vb::Variant {
        if (x >= std::numeric_limits<int32_t>::min() && x <= std::numeric_limits<int32_t>::max()) return int32_t(x);
        return vb::Decimal::fromInt(x);
    };
    // Reads text in any form parseDate knows, and a number as days from 1900-01-01. Whatever is
    // neither is returned as text instead of raising.
    auto asDate = [&]() -> vb::Variant {
        DateTime d;
        if (v.type == Value::Text && parseDate(v.s, d)) return d.toVariant();
        if (v.isNumber())
            return DateTime::fromKey(DateTime().key() + int64_t(std::llround(v.toDouble() * 86400000.0))).toVariant();
        return v.text();
    };
    try {
        switch (t.kind) {
        case Kind::Unknown:
            switch (v.type) {
            case Value::Int: return integral(v.i);
            case Value::Real: return v.r;
            case Value::Text: {
                DateTime d;
                if (parseCanonical(v.s.constData(), int(v.s.size()), d)) return d.toVariant();
                return v.text();
            }
            default: return vb::Variant::bytes(v.s);
            }
        case Kind::Bit: return toBit(v, t).i != 0;
        case Kind::TinyInt: return vb::Variant::byte(uint8_t(toInteger(v, t).i));
        case Kind::SmallInt: return vb::Variant::integer(int16_t(toInteger(v, t).i));
        case Kind::Int:
        // Both kinds are checked against the bigint range, so a larger number stored in an int
        // column comes out as Decimal rather than failing.
        case Kind::BigInt: return integral(toInteger(v, TypeSpec{Kind::BigInt}).i);
        case Kind::Money:
        case Kind::SmallMoney:
            // An integer goes straight to Currency without passing through a double, which could
            // round large values.
            return v.type == Value::Int ? vb::Currency::fromInt(v.i) : vb::Currency::fromDouble(toMoney(v, t).r);
        case Kind::Decimal: {
            // A decimal with four places is handed over as Currency, which has the same scale;
            // other scales become Decimal.
            if (t.scale == 4) return v.type == Value::Int ? vb::Currency::fromInt(v.i) : vb::Currency::fromDouble(toMoney(v, TypeSpec{Kind::Money}).r);
            if (v.type == Value::Int) return vb::Decimal::fromInt(v.i);
            const Value n = numberOf(v, "numeric");
            return n.type == Value::Int ? vb::Decimal::fromInt(n.i) : vb::Decimal::fromDouble(n.r);
        }
        case Kind::Float: return toFloat(v, t).r;
        case Kind::Real: return toFloat(v, t).r;
        case Kind::DateTime:
        case Kind::SmallDateTime:
        case Kind::Date: return asDate();
        case Kind::Binary:
        case Kind::VarBinary:
        // Length -1 keeps the stored bytes as they are, neither cut nor padded to the declared
        // length.
        case Kind::Image: return vb::Variant::bytes(toBinary(v, TypeSpec{Kind::VarBinary, -1}).s);
        default: return QString::fromUtf8(textOf(v));
        }
    } catch (const vb::Error&) {
        // A stored value the declared type cannot hold is handed over as it is.
        return QString::fromUtf8(textOf(v));
    }
}

}  // namespace tsql::detail
