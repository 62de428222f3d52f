// The collations and T-SQL functions registered on every embedded connection.
#include "platform/tsql/Dates.h"
#include "platform/tsql/Errors.h"
#include "platform/tsql/Runtime.h"
#include "platform/tsql/Types.h"
#include "platform/vb/Cp1252.h"

#include <QFileInfo>
#include <QUuid>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <sqlite3.h>
#include <vector>

namespace tsql::detail {

namespace {

// ---- text comparison ---------------------------------------------------------------------------------------------

struct Weight {
    char16_t base = 0;     // letter without accent, case folded
    char16_t accent = 0;   // combining marks (0: none)
};

// Splits a character into what it sorts by first and what breaks ties. É decomposes to E and
// U+0301, giving base e and accent 769 + 1 = 770; é gives the same pair, so the two are equal.
// Only canonical decompositions count, so compatibility forms such as ligatures stay characters of
// their own.
Weight computeWeight(char16_t c) {
    Weight w;
    QChar ch(c);
    QString d = ch.decompositionTag() == QChar::Canonical ? ch.decomposition() : QString();
    if (d.isEmpty()) {
        w.base = ch.toCaseFolded().unicode();
        return w;
    }
    // Decompose fully: the first character is the base, the rest the accents.
    while (QChar(d[0]).decompositionTag() == QChar::Canonical) d = QChar(d[0]).decomposition() + d.mid(1);
    w.base = QChar(d[0]).toCaseFolded().unicode();
    unsigned acc = 0;
    // Folds several marks into one number that depends on their order. The + 1 in the next line
    // keeps a marked letter from getting 0, which means no accent.
    for (int i = 1; i < d.size(); ++i) acc = acc * 31 + d[i].unicode();
    w.accent = char16_t(acc ? (acc % 0xfffe) + 1 : 0);
    return w;
}

// Code units below U+0250, which cover the Latin letters of Western Europe, come from a table
// built once on the first call. Higher ones are worked out each time.
Weight weightOf(char16_t c) {
    static const std::array<Weight, 0x250> table = [] {
        std::array<Weight, 0x250> t{};
        for (int i = 0; i < 0x250; ++i) t[i] = computeWeight(char16_t(i));
        return t;
    }();
    return c < 0x250 ? table[c] : computeWeight(c);
}

inline char asciiFold(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }

// Compares in three steps: base letters, then length, then accents. So "cana" sorts before "caña",
// where the accent alone differs, yet "caña" sorts before "canb", where a base letter decides
// first. The caller has already cut trailing blanks from both lengths.
int compareSlow(const char* a, int na, const char* b, int nb) {
    const QString A = QString::fromUtf8(a, na), B = QString::fromUtf8(b, nb);
    const int n = int(std::min(A.size(), B.size()));
    for (int i = 0; i < n; ++i) {
        const char16_t x = weightOf(A[i].unicode()).base, y = weightOf(B[i].unicode()).base;
        if (x != y) return x < y ? -1 : 1;
    }
    if (A.size() != B.size()) return A.size() < B.size() ? -1 : 1;
    for (int i = 0; i < n; ++i) {
        const char16_t x = weightOf(A[i].unicode()).accent, y = weightOf(B[i].unicode()).accent;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// Fits compareText to SQLite's collation callback, whose texts come with byte lengths and need not
// end in a zero.
int ciAs(void*, int na, const void* pa, int nb, const void* pb) {
    return compareText(static_cast<const char*>(pa), na, static_cast<const char*>(pb), nb);
}

// Orders texts by the moment they denote, so two spellings of one date are equal. Two texts that
// are both no date fall back to text order.
int dateCollation(void*, int na, const void* pa, int nb, const void* pb) {
    const char* a = static_cast<const char*>(pa);
    const char* b = static_cast<const char*>(pb);
    DateTime x, y;
    const bool dx = parseDate(a, na, x), dy = parseDate(b, nb, y);
    if (dx && dy) {
        // The keys are 64-bit, so they are compared and not subtracted: a difference cut to int
        // could change its sign.
        const int64_t kx = x.key(), ky = y.key();
        return kx < ky ? -1 : kx > ky ? 1 : 0;
    }
    if (dx != dy) return dx ? -1 : 1;   // texts that are no date sort after every date
    return compareText(a, na, b, nb);
}

// Text results of expressions compare as texts, except where one side is a stored date and the other a date text
// (a date column against CONVERT(varchar, ..., 103), as SQL Server converts the text to the date's type).
int exprCollation(void*, int na, const void* pa, int nb, const void* pb) {
    const char* a = static_cast<const char*>(pa);
    const char* b = static_cast<const char*>(pb);
    DateTime x, y;
    // The date reading applies when exactly one side is in canonical form and the other, not
    // empty, parses as a date. Two canonical dates, or none, are compared as texts. The ternaries
    // pick the side that is not canonical.
    const bool cx = parseCanonical(a, na, x), cy = parseCanonical(b, nb, y);
    if (cx != cy && (cx ? parseDate(b, nb, y) : parseDate(a, na, x)) && (cx ? nb : na) > 0) {
        const int64_t kx = x.key(), ky = y.key();
        return kx < ky ? -1 : kx > ky ? 1 : 0;
    }
    return compareText(a, na, b, nb);
}

// ---- helpers -----------------------------------------------------------------------------------------------------

template <typename F>
void guarded(sqlite3_context* ctx, F&& f) {
    // A C++ exception must not run through SQLite's C code, so it becomes an error result here.
    // The encoded text keeps number and state, which fromSqlite recovers once the statement fails.
    // A return inside f leaves the lambda only.
    try {
        f();
    } catch (const vb::Error& e) {
        const Diagnostic d = fromError(e);
        const QByteArray m = encode(d.nativeError, d.sqlState, d.message).toUtf8();
        sqlite3_result_error(ctx, m.constData(), int(m.size()));
    }
}

Value arg(sqlite3_value** argv, int i) { return Value::from(argv[i]); }

// Looks at the first argc arguments only. Callers pass a smaller count to leave out an argument
// whose Null has a meaning of its own, as fnStuff does with its fourth.
bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

QString textArg(sqlite3_value** argv, int i) { return QString::fromUtf8(textOf(arg(argv, i))); }

// Reals lose their fraction towards zero: 2.7 gives 2 and -2.7 gives -2. numberOf throws for a
// text that is no number, so call this inside guarded.
int64_t intArg(sqlite3_value** argv, int i) {
    const Value v = numberOf(arg(argv, i), "int");
    return v.type == Value::Int ? v.i : int64_t(std::trunc(v.r));
}

void resultText(sqlite3_context* ctx, const QString& s) { Value::ofText(s).result(ctx); }

// Only the space character counts as a blank; tabs and line ends stay.
QString rtrimBlanks(QString s) {
    int n = int(s.size());
    while (n > 0 && s[n - 1] == u' ') --n;
    s.truncate(n);
    return s;
}

// Reads an argument as a date. Numbers are days from 1900-01-01, the default DateTime, so 1.5 is
// noon on 1900-01-02. A text that is no date throws 241. For other types it returns false and
// leaves d as the caller set it.
bool dateArg(const Value& v, DateTime& d) {
    if (v.type == Value::Text) {
        if (!parseDate(v.s, d)) throwSql(241, QStringLiteral("22007"), msg::dateConversion());
        return true;
    }
    if (v.isNumber()) {
        // Keys count milliseconds and a day has 86400000 of them. Rounding keeps a fraction of a
        // day from losing its last millisecond to the double's error.
        d = DateTime::fromKey(DateTime().key() + int64_t(std::llround(v.toDouble() * 86400000.0)));
        return true;
    }
    return false;
}

// The date part arrives as text in the first argument. fn serves the error message alone, so that
// it names the T-SQL function the user wrote.
DatePart partArg(sqlite3_value** argv, const char* fn) {
    const int p = datePartOf(textOf(arg(argv, 0)));
    if (p < 0)
        throwSql(155, QStringLiteral("42000"),
                 QStringLiteral("'%1' no es una opción de %2 reconocida.").arg(textArg(argv, 0), QLatin1String(fn)));
    return DatePart(p);
}

// Stored dates are plain texts to SQLite. This test is how '+' and '-' tell them from other texts
// and choose date arithmetic.
bool isCanonicalDate(const Value& v, DateTime& d) {
    return v.type == Value::Text && parseCanonical(v.s.constData(), int(v.s.size()), d);
}

// Case-insensitive, accent-sensitive search, as CHARINDEX and REPLACE compare under the default collation.
QString folded(const QString& s) {
    QString f = s;
    // Folding goes character by character and keeps the length, so a position found in the folded
    // text is valid in the original. fnReplace depends on that.
    for (QChar& c : f) c = c.toCaseFolded();
    return f;
}

// ---- arithmetic --------------------------------------------------------------------------------------------------

[[noreturn]] void arithmeticOverflow() { throwSql(8115, QStringLiteral("22003"), msg::overflow(QStringLiteral("int"))); }

// A positive sign adds, any other subtracts. Two integers stay exact in 64 bits and raise 8115 on
// overflow; as soon as one side is a real, both are taken as doubles.
Value addNumbers(const Value& a, const Value& b, int sign) {
    if (a.type == Value::Int && b.type == Value::Int) {
        int64_t r;
        if (sign > 0 ? __builtin_add_overflow(a.i, b.i, &r) : __builtin_sub_overflow(a.i, b.i, &r)) arithmeticOverflow();
        return Value::ofInt(r);
    }
    return Value::ofReal(sign > 0 ? a.toDouble() + b.toDouble() : a.toDouble() - b.toDouble());
}

// Days may be fractional or negative: 0.5 moves the date by 43200000 milliseconds, -1 back by a
// day.
Value dateShift(const DateTime& d, double days) {
    return Value::ofText(DateTime::fromKey(d.key() + int64_t(std::llround(days * 86400000.0))).canonical());
}

// '+': texts join, numbers add, a text meeting a number is read as a number, a date plus a number moves by days.
void fnAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
        const Value a = arg(argv, 0), b = arg(argv, 1);
        DateTime d;
        // The date cases come first because a canonical date is also a text: tested later, date +
        // 1 would go to numberOf and be read as a number. A date plus another text still joins as
        // text.
        if (isCanonicalDate(a, d) && b.isNumber()) return dateShift(d, b.toDouble()).result(ctx);
        if (isCanonicalDate(b, d) && a.isNumber()) return dateShift(d, a.toDouble()).result(ctx);
        if (a.type == Value::Text && b.type == Value::Text) return Value::ofText(a.s + b.s).result(ctx);
        // Binary values join byte by byte with anything but a number. Next to a number they take
        // the numeric path below.
        if ((a.type == Value::Blob && !b.isNumber()) || (b.type == Value::Blob && !a.isNumber())) {
            Value x;
            x.type = Value::Blob;
            x.s = a.s + b.s;
            return x.result(ctx);
        }
        // Names the type a text operand is read as, and so the type a conversion error mentions.
        // The text '5' plus 2 gives 7.
        const char* target = (a.type == Value::Real || b.type == Value::Real) ? "float" : "int";
        addNumbers(numberOf(a, target), numberOf(b, target), 1).result(ctx);
    });
}

void fnSub(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
        const Value a = arg(argv, 0), b = arg(argv, 1);
        DateTime d, e;
        if (isCanonicalDate(a, d)) {
            if (b.isNumber()) return dateShift(d, -b.toDouble()).result(ctx);
            // The difference of two dates is itself a date, counted from 1900-01-01: 2020-01-03
            // minus 2020-01-01 gives 1900-01-03.
            if (isCanonicalDate(b, e)) return Value::ofText(DateTime::fromKey(DateTime().key() + d.key() - e.key()).canonical()).result(ctx);
        }
        const char* target = (a.type == Value::Real || b.type == Value::Real) ? "float" : "int";
        addNumbers(numberOf(a, target), numberOf(b, target), -1).result(ctx);
    });
}

// Serves '/' and '%'. Two integers give an integer cut towards zero, and the remainder takes the
// sign of the dividend: -5 / 2 is -2 and -5 % 2 is -1.
void divide(sqlite3_context* ctx, sqlite3_value** argv, bool modulo) {
    guarded(ctx, [&] {
        if (anyNull(2, argv)) return sqlite3_result_null(ctx);
        const Value a0 = arg(argv, 0), b0 = arg(argv, 1);
        const char* target = (a0.type == Value::Real || b0.type == Value::Real) ? "float" : "int";
        const Value a = numberOf(a0, target), b = numberOf(b0, target);
        // Must come before the integer branch, where a zero divisor would be undefined behaviour.
        // It covers the remainder too.
        if (b.toDouble() == 0) throwSql(8134, QStringLiteral("22012"), msg::divideByZero());
        if (a.type == Value::Int && b.type == Value::Int) {
            // The one integer quotient that does not fit in 64 bits. The remainder of the same
            // pair is undefined in C++ as well, so both are refused.
            if (a.i == std::numeric_limits<int64_t>::min() && b.i == -1) arithmeticOverflow();
            return sqlite3_result_int64(ctx, modulo ? a.i % b.i : a.i / b.i);
        }
        sqlite3_result_double(ctx, modulo ? std::fmod(a.toDouble(), b.toDouble()) : a.toDouble() / b.toDouble());
    });
}

void fnDiv(sqlite3_context* ctx, int, sqlite3_value** argv) { divide(ctx, argv, false); }

// Money divided by money or by a whole number: the amounts taken as the exact ten-thousandths they stand for, their
// quotient rounded to 4 decimals half away from zero (a double's quotient may fall short of a half).
void fnDivMoney(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(2, argv)) return sqlite3_result_null(ctx);
        const double a = numberOf(arg(argv, 0), "float").toDouble(), b = numberOf(arg(argv, 1), "float").toDouble();
        if (b == 0) throwSql(8134, QStringLiteral("22012"), msg::divideByZero());
        // Beyond money's range the convert that follows reports the overflow.
        if (!(std::fabs(a) < 1e15 && std::fabs(b) < 1e15)) return sqlite3_result_double(ctx, a / b);
        // The extra factor 10000 makes the integer quotient come out in ten-thousandths: 1 / 3 is
        // 100000000 / 30000 = 3333, so 0.3333. It also takes num past 64 bits for large amounts,
        // hence __int128.
        const __int128 num = __int128(std::llround(a * 10000.0)) * 10000;
        const __int128 den = std::llround(b * 10000.0);
        // A divisor below half a ten-thousandth, such as 0.00001, rounds to 0 here although it
        // passed the zero test above, so it is divided as a double.
        if (den == 0) return sqlite3_result_double(ctx, a / b);
        __int128 q = num / den;
        const __int128 rest = num % den;
        // Rounds by comparing twice the remainder with the divisor. 0.0001 / 2 gives quotient 0
        // and remainder 10000 of 20000, exactly half, so it goes up to 0.0001. The sign is taken
        // from num and den because q may be 0 and have none.
        const __int128 twice = (rest < 0 ? -rest : rest) * 2, whole = den < 0 ? -den : den;
        if (twice >= whole) q += ((num < 0) != (den < 0)) ? -1 : 1;
        sqlite3_result_double(ctx, double(q) / 10000.0);
    });
}
void fnMod(sqlite3_context* ctx, int, sqlite3_value** argv) { divide(ctx, argv, true); }

// x = '' as SQL Server reads it: blank texts, zero numbers, 1900-01-01.
int emptyMatch(const Value& v) {
    // Decides by storage type. A canonical date is tested before the blank check, since it is
    // stored as text and equals '' only when it is the default date. A text without characters
    // passes the loop and counts as blank.
    switch (v.type) {
    case Value::Int: return v.i == 0;
    case Value::Real: return v.r == 0;
    case Value::Text: {
        DateTime d;
        if (parseCanonical(v.s.constData(), int(v.s.size()), d)) return d.key() == DateTime().key();
        for (char c : v.s)
            if (c != ' ') return 0;
        return 1;
    }
    default: return v.s.isEmpty();
    }
}

// Null stays Null here and in fnNeEmpty, so a WHERE clause drops the row in both cases, as SQL's
// three-valued logic asks.
void fnEqEmpty(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, emptyMatch(arg(argv, 0)));
}

void fnNeEmpty(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, !emptyMatch(arg(argv, 0)));
}

// ---- conversion and dates ----------------------------------------------------------------------------------------

// A text compared with a date of the type named, checked as the date it must be (241, 242); passed on as written.
// A blank text is the first day (1900-01-01), no fault.
void fnDateText(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        const Value v = arg(argv, 0);
        // convert is called for the error it may throw and its result is dropped. The argument
        // itself is returned, so the collation that compares it later sees the original spelling.
        if (v.type == Value::Text && !v.s.trimmed().isEmpty()) convert(v, parseType(textArg(argv, 1)));
        sqlite3_result_value(ctx, argv[0]);
    });
}

// The type comes first, then the value, the optional style and the optional source type. Null is
// not caught here: convert receives it like any other value.
void fnConvert(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        const TypeSpec t = parseType(textArg(argv, 0), true);
        if (t.kind == Kind::Unknown)
            throwSql(243, QStringLiteral("42000"), QStringLiteral("El tipo %1 no es un tipo de sistema definido.").arg(textArg(argv, 0)));
        // -1 tells convert that no style was given; a style of Null counts as none.
        int style = -1;
        if (argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL) style = int(intArg(argv, 2));
        // A fourth argument names the value's own type, as the rewriter knows it from the columns.
        const TypeSpec from = argc > 3 ? parseType(textArg(argv, 3)) : TypeSpec{};
        convert(arg(argv, 1), t, style, from.kind == Kind::Unknown ? nullptr : &from).result(ctx);
    });
}

// A text meeting a number of type target, read as SQL Server converts it (245 when it is none).
void fnNumber(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        // Kept in a local because numberOf gets a bare pointer into it, which has to stay valid
        // for the whole call.
        const QByteArray target = textOf(arg(argv, 1));
        numberOf(arg(argv, 0), target.constData()).result(ctx);
    });
}

// Reads the clock at every call, which is why it is registered as not deterministic.
void fnGetDate(sqlite3_context* ctx, int, sqlite3_value**) { Value::ofText(DateTime::now().canonical()).result(ctx); }

void fnGetUtcDate(sqlite3_context* ctx, int, sqlite3_value**) {
    Value::ofText(DateTime::fromQt(QDateTime::currentDateTimeUtc()).canonical()).result(ctx);
}

// Takes part, amount and date, in T-SQL's order. An amount with a fraction is cut to a whole
// number by intArg.
void fnDateAdd(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
        const DatePart p = partArg(argv, "dateadd");
        DateTime d;
        dateArg(arg(argv, 2), d);
        bool overflow = false;
        const DateTime r = dateAdd(p, intArg(argv, 1), d, &overflow);
        // 1753 is the first year of SQL Server's datetime, so an earlier result is reported as an
        // overflow even when the calculation itself succeeded.
        if (overflow || r.year < 1753)
            throwSql(517, QStringLiteral("22008"),
                     QStringLiteral("Al agregar un valor a una columna 'datetime' se ha producido un desbordamiento."));
        Value::ofText(r.canonical()).result(ctx);
    });
}

// Takes part, start and end. Dates may be texts or day numbers, as dateArg reads them.
void fnDateDiff(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
        const DatePart p = partArg(argv, "datediff");
        DateTime a, b;
        dateArg(arg(argv, 1), a);
        dateArg(arg(argv, 2), b);
        sqlite3_result_int64(ctx, dateDiff(p, a, b));
    });
}

void fnDatePart(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
        const DatePart p = partArg(argv, "datepart");
        DateTime d;
        dateArg(arg(argv, 1), d);
        sqlite3_result_int(ctx, datePart(p, d));
    });
}

void fnDateName(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
        // Month and day names are fixed in English and do not follow the system's language.
        static const char* const months[] = {"January", "February", "March", "April", "May", "June", "July",
                                             "August", "September", "October", "November", "December"};
        static const char* const days[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
        const DatePart p = partArg(argv, "datename");
        DateTime d;
        dateArg(arg(argv, 1), d);
        if (p == DatePart::Month) return resultText(ctx, QString::fromLatin1(months[d.month - 1]));
        // datePart counts weekdays from 1 for Sunday, hence the - 1 into a list that starts with
        // Sunday. Parts other than month and weekday are returned as digits.
        if (p == DatePart::Weekday) return resultText(ctx, QString::fromLatin1(days[datePart(p, d) - 1]));
        resultText(ctx, QString::number(datePart(p, d)));
    });
}

// The part is fixed at compile time, so YEAR, MONTH and DAY are three instances of one body, each
// with the plain function pointer SQLite needs.
template <DatePart P>
void fnDatePartOf(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(1, argv)) return sqlite3_result_null(ctx);
        DateTime d;
        dateArg(arg(argv, 0), d);
        sqlite3_result_int(ctx, datePart(P, d));
    });
}

// The date alone, at midnight (dbo.FN_SOLO_FECHA of the suite's databases).
void fnDateOnly(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(1, argv)) return sqlite3_result_null(ctx);
        DateTime d;
        dateArg(arg(argv, 0), d);
        d.hour = d.minute = d.second = d.msec = 0;
        Value::ofText(d.canonical()).result(ctx);
    });
}

void fnEoMonth(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
        DateTime d;
        dateArg(arg(argv, 0), d);
        bool overflow = false;
        // The optional second argument moves the date by whole months first; the last day is then
        // taken from the month reached.
        if (argc > 1) d = dateAdd(DatePart::Month, intArg(argv, 1), d, &overflow);
        DateTime first = d;
        // Goes to the first of the month, a month on, then a day back, so no table of month
        // lengths is needed: 2024-02-15 becomes 2024-02-01, 2024-03-01 and finally 2024-02-29.
        // Clearing the time makes the result fall at midnight.
        first.day = 1;
        first.hour = first.minute = first.second = first.msec = 0;
        const DateTime last = DateTime::fromKey(dateAdd(DatePart::Month, 1, first, &overflow).key() - 86400000);
        Value::ofText(last.canonical()).result(ctx);
    });
}

void fnDateFromParts(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
        DateTime d;
        d.year = int(intArg(argv, 0));
        d.month = int(intArg(argv, 1));
        d.day = int(intArg(argv, 2));
        // The parts are put in unchecked, so the test has to come before canonical() turns them
        // into a stored date.
        if (!d.valid()) throwSql(289, QStringLiteral("22007"), QStringLiteral("No se puede construir el tipo de datos date; algunos argumentos tienen valores no válidos."));
        Value::ofText(d.canonical()).result(ctx);
    });
}

// Answers 0 or 1 and never Null: Null, numbers and blank texts are all 0. The year is tested last,
// once parseDate has filled d, and dates before datetime's first year, 1753, are refused.
void fnIsDate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const Value v = arg(argv, 0);
    DateTime d;
    sqlite3_result_int(ctx, v.type == Value::Text && !v.s.trimmed().isEmpty() && parseDate(v.s, d) && d.year >= 1753);
}

void fnIsNumeric(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const Value v = arg(argv, 0);
    if (v.isNumber()) return sqlite3_result_int(ctx, 1);
    if (v.type != Value::Text) return sqlite3_result_int(ctx, 0);
    QByteArray s = v.s.trimmed();
    // Thousands separators are removed wherever they stand and one leading dollar sign is dropped,
    // so '$1,234.50' is read as 1234.50 and counts as numeric.
    s.replace(',', "");
    if (s.startsWith('$')) s = s.mid(1);
    bool ok = false;
    s.toDouble(&ok);
    sqlite3_result_int(ctx, ok && !s.isEmpty());
}

// ---- texts -------------------------------------------------------------------------------------------------------

void fnLen(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(1, argv)) return sqlite3_result_null(ctx);
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        const char* s = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        // The byte count is asked for after the text, since fetching the text may convert the
        // value and change its size. "año" and two blanks are 6 bytes, 4 once trimmed, and 3
        // characters, as ñ takes two bytes.
        int n = sqlite3_value_bytes(argv[0]);
        while (n > 0 && s[n - 1] == ' ') --n;
        int chars = 0;
        for (int i = 0; i < n; ++i) chars += (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80;   // UTF-8 lead bytes
        return sqlite3_result_int(ctx, chars);
    }
    sqlite3_result_int64(ctx, rtrimBlanks(textArg(argv, 0)).size());
}

// Integers count as 4 bytes and reals as 8, whatever SQLite uses to store them. Texts count one
// byte per character, as in varchar: "año" gives 3, though it has 4 bytes in UTF-8.
void fnDataLength(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(1, argv)) return sqlite3_result_null(ctx);
    const Value v = arg(argv, 0);
    if (v.type == Value::Int) return sqlite3_result_int(ctx, 4);
    if (v.type == Value::Real) return sqlite3_result_int(ctx, 8);
    sqlite3_result_int64(ctx, v.type == Value::Blob ? v.s.size() : QString::fromUtf8(v.s).size());
}

// Takes the text sought, the text searched and an optional start. Positions count from 1, and a
// start that is Null or below 1 is read as 1.
void fnCharIndex(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(2, argv)) return sqlite3_result_null(ctx);
        const QString what = folded(textArg(argv, 0)), in = folded(textArg(argv, 1));
        int64_t start = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL ? intArg(argv, 2) : 1;
        if (start < 1) start = 1;
        if (what.isEmpty()) return sqlite3_result_int(ctx, 0);
        if (start > in.size()) return sqlite3_result_int(ctx, 0);
        // indexOf counts from 0 and gives -1 for a miss, so adding 1 yields both the T-SQL
        // position and its 0 for not found. Seeking 'b' in 'abcb' from 3 searches from index 2,
        // finds 3 and returns 4.
        sqlite3_result_int64(ctx, in.indexOf(what, start - 1) + 1);
    });
}

// Does the work of LEFT and RIGHT. A count beyond the text returns all of it, a negative one
// raises 536 with the function's name.
void leftRight(sqlite3_context* ctx, sqlite3_value** argv, bool left) {
    guarded(ctx, [&] {
        if (anyNull(2, argv)) return sqlite3_result_null(ctx);
        const int64_t n = intArg(argv, 1);
        if (n < 0)
            throwSql(536, QStringLiteral("42000"),
                     QStringLiteral("Se pasó un parámetro de longitud no válido a la función %1.").arg(left ? "LEFT" : "RIGHT"));
        const QString s = textArg(argv, 0);
        resultText(ctx, left ? s.left(qsizetype(std::min<int64_t>(n, s.size()))) : s.right(qsizetype(std::min<int64_t>(n, s.size()))));
    });
}
void fnLeft(sqlite3_context* ctx, int, sqlite3_value** argv) { leftRight(ctx, argv, true); }
void fnRight(sqlite3_context* ctx, int, sqlite3_value** argv) { leftRight(ctx, argv, false); }

void fnSubstring(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(3, argv)) return sqlite3_result_null(ctx);
        const QString s = textArg(argv, 0);
        const int64_t start = intArg(argv, 1), len = intArg(argv, 2);
        if (len < 0)
            throwSql(537, QStringLiteral("42000"), QStringLiteral("Se pasó un parámetro de longitud no válido a la función SUBSTRING."));
        // Characters start .. start+len-1, clipped to the text (a start below 1 shortens the result).
        const int64_t from = std::max<int64_t>(start, 1), to = std::min<int64_t>(start + len - 1, s.size());
        // SUBSTRING('abcdef', 0, 3) has from = 1 and to = 2 and gives 'ab': the position before
        // the text still uses up one of the three characters. A start past the end leaves to below
        // from and takes the empty branch.
        resultText(ctx, to >= from ? s.mid(qsizetype(from - 1), qsizetype(to - from + 1)) : QString());
    });
}

void fnReplicate(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(2, argv)) return sqlite3_result_null(ctx);
        const int64_t n = intArg(argv, 1);
        if (n < 0) return sqlite3_result_null(ctx);
        const QString s = textArg(argv, 0);
        // The size is tested before the text is built, so an oversized request is refused without
        // allocating it. The limit is 32000 characters.
        if (s.size() * n > 8000 * 4) throwSql(1105, QStringLiteral("HY000"), QStringLiteral("Texto demasiado largo."));
        resultText(ctx, s.repeated(qsizetype(n)));
    });
}

void fnSpace(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(1, argv)) return sqlite3_result_null(ctx);
        const int64_t n = intArg(argv, 0);
        if (n < 0) return sqlite3_result_null(ctx);
        // More than 8000 blanks are cut to 8000 without an error, unlike fnReplicate, which raises
        // one at its limit.
        resultText(ctx, QString(qsizetype(std::min<int64_t>(n, 8000)), QLatin1Char(' ')));
    });
}

void fnStr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
        const double x = numberOf(arg(argv, 0), "float").toDouble();
        // The width defaults to 10 and the decimals to 0. Decimals are held between 0 and 16, and
        // a width of 0 or less gives Null.
        const int len = argc > 1 ? int(intArg(argv, 1)) : 10;
        const int dec = argc > 2 ? int(std::clamp<int64_t>(intArg(argv, 2), 0, 16)) : 0;
        if (len <= 0) return sqlite3_result_null(ctx);
        QString s = QString::number(x, 'f', dec);
        // STR(123.456, 5, 2) first gives '123.46', one character too long. The point is at 3, so 5
        // - 3 - 1 = 1 decimal fits and the number is formatted again from x as '123.5', which
        // rounds properly where cutting the text would not.
        if (s.size() > len && dec > 0) {
            // Decimals give way first, then the text is asterisks.
            const int fit = std::max(0, int(len - s.indexOf(QLatin1Char('.')) - 1));
            s = QString::number(x, 'f', fit);
            if (s.endsWith(QLatin1Char('.'))) s.chop(1);
        }
        // Reached with the decimals already given up, so here the whole part does not fit:
        // STR(123456, 3) gives '***'. Shorter results are padded on the left.
        if (s.size() > len) s = QString(len, QLatin1Char('*'));
        resultText(ctx, s.rightJustified(len, QLatin1Char(' ')));
    });
}

void fnUpper(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(1, argv)) return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv, 0).toUpper());
}

void fnLower(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(1, argv)) return sqlite3_result_null(ctx);
    resultText(ctx, textArg(argv, 0).toLower());
}

void trimWith(sqlite3_context* ctx, sqlite3_value** argv, bool front, bool back) {
    if (anyNull(1, argv)) return sqlite3_result_null(ctx);
    // Texts are trimmed in place: these run once per row in the lookups of every form.
    QByteArray number;
    // s points either into SQLite's value or into number, which is declared outside the branch so
    // that its buffer lives until the result is set.
    const char* s;
    int e;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT) {
        // Read as bytes: asking for text would copy a column's value only to end it with a zero.
        s = static_cast<const char*>(sqlite3_value_blob(argv[0]));
        // Asked for after the blob pointer, so that the length belongs to the same form of the
        // value.
        e = sqlite3_value_bytes(argv[0]);
        if (!s) s = "";   // an empty text has no bytes, and a null pointer would answer Null
    } else {
        number = textOf(arg(argv, 0));
        s = number.constData();
        e = int(number.size());
    }
    int b = 0;
    // Working on bytes is sound because 0x20 is never part of a longer UTF-8 sequence. The bounds
    // b and e stop a text of blanks alone from being trimmed twice.
    if (front) while (b < e && s[b] == ' ') ++b;
    if (back) while (e > b && s[e - 1] == ' ') --e;
    // SQLite must make its own copy, as s points into an argument or a local that does not outlive
    // this call.
    sqlite3_result_text(ctx, s + b, e - b, SQLITE_TRANSIENT);
}
void fnLTrim(sqlite3_context* ctx, int, sqlite3_value** argv) { trimWith(ctx, argv, true, false); }
void fnRTrim(sqlite3_context* ctx, int, sqlite3_value** argv) { trimWith(ctx, argv, false, true); }
void fnTrim(sqlite3_context* ctx, int, sqlite3_value** argv) { trimWith(ctx, argv, true, true); }

void fnReplace(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(3, argv)) return sqlite3_result_null(ctx);
    const QString s = textArg(argv, 0), what = textArg(argv, 1), with = textArg(argv, 2);
    // An empty search text would be found at every position without moving on, and the loop below
    // would never end.
    if (what.isEmpty()) return resultText(ctx, s);
    // The search runs on folded copies while the pieces are taken from s, so what is not replaced
    // keeps its case: REPLACE('Casa', 'A', 'o') hits at 1 and 3 and gives 'Coso'.
    const QString fs = folded(s), fw = folded(what);
    QString out;
    qsizetype at = 0;
    for (;;) {
        const qsizetype hit = fs.indexOf(fw, at);
        if (hit < 0) break;
        out += QStringView(s).mid(at, hit - at);
        out += with;
        // Goes on behind the match in the source. Inserted text is never searched, so replacing
        // 'a' by 'aa' comes to an end.
        at = hit + fw.size();
    }
    out += QStringView(s).mid(at);
    resultText(ctx, out);
}

void fnReverse(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(1, argv)) return sqlite3_result_null(ctx);
    QString s = textArg(argv, 0);
    std::reverse(s.begin(), s.end());
    resultText(ctx, s);
}

void fnStuff(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        // The fourth argument is left out of the Null test: a Null replacement inserts nothing,
        // which makes the call a plain deletion.
        if (anyNull(3, argv)) return sqlite3_result_null(ctx);
        QString s = textArg(argv, 0);
        const int64_t start = intArg(argv, 1), len = intArg(argv, 2);
        // The start must lie within the text, so an empty text gives Null for any start.
        if (start < 1 || start > s.size() || len < 0) return sqlite3_result_null(ctx);
        const QString with = sqlite3_value_type(argv[3]) == SQLITE_NULL ? QString() : textArg(argv, 3);
        // The length is cut to what remains from start on. STUFF('abcdef', 2, 3, 'X') replaces 3
        // characters from index 1 and gives 'aXef'.
        s.replace(qsizetype(start - 1), qsizetype(std::min<int64_t>(len, s.size() - start + 1)), with);
        resultText(ctx, s);
    });
}

// CHAR and ASCII speak the Windows code page of the original's databases.
void fnChar(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(1, argv)) return sqlite3_result_null(ctx);
        const int64_t n = intArg(argv, 0);
        // Codes outside one byte give Null, not an error. Within it, the code page decides: 128 is
        // the euro sign.
        if (n < 0 || n > 255) return sqlite3_result_null(ctx);
        resultText(ctx, QString(vb::cp1252::toUnicode(uint8_t(n))));
    });
}

void fnAscii(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(1, argv)) return sqlite3_result_null(ctx);
    const QString s = textArg(argv, 0);
    if (s.isEmpty()) return sqlite3_result_null(ctx);
    // Only the first character counts. One that the code page lacks is answered as 63, the code of
    // the question mark.
    const int b = vb::cp1252::fromUnicode(s[0]);
    sqlite3_result_int(ctx, b < 0 ? '?' : b);
}

void fnNChar(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(1, argv)) return sqlite3_result_null(ctx);
        const int64_t n = intArg(argv, 0);
        // The limit is one UTF-16 code unit, matching fnUnicode, which returns the first unit of
        // its text.
        if (n < 0 || n > 0xFFFF) return sqlite3_result_null(ctx);
        resultText(ctx, QString(QChar(char16_t(n))));
    });
}

void fnUnicode(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(1, argv)) return sqlite3_result_null(ctx);
    const QString s = textArg(argv, 0);
    if (s.isEmpty()) return sqlite3_result_null(ctx);
    sqlite3_result_int(ctx, s[0].unicode());
}

// Registered with -1 arguments, so any number may come. There is no Null test here: a Null
// argument goes through textOf like the others and does not make the whole result Null.
void fnConcat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    QByteArray out;
    for (int i = 0; i < argc; ++i) out += textOf(arg(argv, i));
    Value::ofText(out).result(ctx);
}

// Written in capitals and without braces, the way SQL Server prints a uniqueidentifier.
void fnNewId(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
}

void fnRound(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(2, argv)) return sqlite3_result_null(ctx);
        const Value v = numberOf(arg(argv, 0), "float");
        const int64_t n = intArg(argv, 1);
        // A third argument other than 0 asks for cutting instead of rounding. It is left out of
        // the Null test above, so Null there means rounding.
        const bool truncate = argc > 2 && sqlite3_value_type(argv[2]) != SQLITE_NULL && intArg(argv, 2) != 0;
        const double f = std::pow(10.0, double(n));
        if (v.type == Value::Int) {
            // Whole numbers have no decimals to round, so they change only for a negative n.
            // ROUND(1250, -2) scales to 12.5, rounds to 13 and returns 1300.
            if (n >= 0) return sqlite3_result_int64(ctx, v.i);
            const double x = double(v.i) * f;
            return sqlite3_result_int64(ctx, int64_t((truncate ? std::trunc(x) : std::round(x)) / f));
        }
        // 1.005 * 100 comes out a little below 100.5 and would round down; the 1e-9 added below
        // lifts it over the half, giving 101 and so 1.01. The nudge follows the sign, which keeps
        // negative numbers symmetric.
        const double x = v.r * f;
        // Half away from zero, guarding against the representation error at the tie.
        const double r = truncate ? std::trunc(x) : std::round(x + (x >= 0 ? 1e-9 : -1e-9));
        sqlite3_result_double(ctx, r / f);
    });
}

void fnSign(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        if (anyNull(1, argv)) return sqlite3_result_null(ctx);
        const Value v = numberOf(arg(argv, 0), "float");
        const double x = v.toDouble();
        const int s = x > 0 ? 1 : x < 0 ? -1 : 0;
        // The result keeps the argument's kind: an integer for an integer, a real otherwise.
        if (v.type == Value::Int) sqlite3_result_int(ctx, s);
        else sqlite3_result_double(ctx, s);
    });
}

// ---- LIKE with T-SQL's patterns, case-insensitive, accent-sensitive ----------------------------------------------

struct PatItem {
    // One step of a compiled pattern: Lit is a fixed character, One is '_', Any is '%' and Set is
    // a bracket expression.
    enum Type { Lit, One, Any, Set } type = Lit;
    QChar c;
    bool negate = false;
    // Both ends belong to the range, and a single character is stored as a range from itself to
    // itself.
    QList<QPair<QChar, QChar>> ranges;
    // Tests one character. Any is handled by likeMatch before it gets here. Ranges go by code
    // unit, so ñ lies outside [a-z].
    bool matches(QChar x) const {
        switch (type) {
        case Lit: return x == c;
        case One: return true;
        case Any: return true;
        case Set: {
            bool in = false;
            for (const auto& r : ranges)
                if (x >= r.first && x <= r.second) { in = true; break; }
            return in != negate;
        }
        }
        return false;
    }
};

// Expects pattern and escape already folded, as fnLike passes them; otherwise capitals in the
// pattern would match nothing in the folded value.
std::vector<PatItem> compilePattern(const QString& p, QChar esc, bool hasEsc) {
    std::vector<PatItem> items;
    for (int i = 0; i < p.size(); ++i) {
        PatItem it;
        const QChar c = p[i];
        // The character behind the escape is taken literally, whatever it is. An escape at the
        // very end has nothing to protect and is read as an ordinary pattern character.
        if (hasEsc && c == esc && i + 1 < p.size()) {
            it.c = p[++i];
        } else if (c == u'%') {
            it.type = PatItem::Any;
        } else if (c == u'_') {
            it.type = PatItem::One;
        } else if (c == u'[') {
            // The search starts two places on, so a ']' right after the '[' belongs to the set and
            // does not close it. Inside brackets the wildcards lose their meaning, so [%] matches
            // a percent sign. A '[' that is never closed stands for itself.
            const int close = int(p.indexOf(u']', i + 2));
            if (close < 0) {
                it.c = c;
            } else {
                it.type = PatItem::Set;
                int j = i + 1;
                if (p[j] == u'^') { it.negate = true; ++j; }
                for (; j < close; ++j) {
                    // In [a-c] the dash has a character on both sides within the brackets and
                    // makes a range. In [a-] it has none after it, so a and the dash are stored
                    // singly.
                    if (j + 2 < close && p[j + 1] == u'-') {
                        it.ranges.append({p[j], p[j + 2]});
                        j += 2;
                    } else {
                        it.ranges.append({p[j], p[j]});
                    }
                }
                // Leaves i on the closing bracket; the loop's own step then moves past it.
                i = close;
            }
        } else {
            it.c = c;
        }
        items.push_back(it);
    }
    return items;
}

// Matches without recursion, remembering only the latest '%'. On a mismatch that '%' takes one
// more character and matching resumes behind it. For 'a%c' on 'abcbc' the first c matches too
// early, so the '%' grows until the c at the end fits. Earlier '%' need no second try, since the
// latest one can absorb whatever they would have.
bool likeMatch(const std::vector<PatItem>& pat, const QString& s) {
    size_t p = 0, i = 0;
    size_t starP = size_t(-1), starI = 0;
    const size_t n = size_t(s.size());
    while (i < n) {
        // Tested before matches(), which is true for Any as well and would make '%' consume
        // exactly one character.
        if (p < pat.size() && pat[p].type == PatItem::Any) {
            starP = p++;
            starI = i;
        } else if (p < pat.size() && pat[p].matches(s[qsizetype(i)])) {
            ++p;
            ++i;
        } else if (starP != size_t(-1)) {
            p = starP + 1;
            i = ++starI;
        } else {
            return false;
        }
    }
    while (p < pat.size() && pat[p].type == PatItem::Any) ++p;
    // The text is used up, and trailing '%' were skipped above because they may match nothing. Any
    // item still left means no match.
    return p == pat.size();
}

void fnLike(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    // SQLite turns "x LIKE y" into like(y, x), so the pattern is the first argument and the value
    // the second.
    const QString pattern = folded(textArg(argv, 0));
    const QString value = folded(textArg(argv, 1));
    QChar esc;
    const bool hasEsc = argc > 2;
    if (hasEsc) {
        const QString e = textArg(argv, 2);
        // This function does not run inside guarded, so it encodes its error itself instead of
        // throwing.
        if (e.size() != 1) {
            const QByteArray m = encode(506, QStringLiteral("22019"),
                                        QStringLiteral("Carácter de escape no válido en el predicado LIKE.")).toUtf8();
            return sqlite3_result_error(ctx, m.constData(), int(m.size()));
        }
        // Folded like the pattern, or a capital letter used as escape would never be recognised in
        // it.
        esc = e[0].toCaseFolded();
    }
    sqlite3_result_int(ctx, likeMatch(compilePattern(pattern, esc, hasEsc), value));
}

// ---- aggregates --------------------------------------------------------------------------------------------------

// SUM and AVG: integers exact, amounts of up to four decimals exact (money), other reals compensated.
struct SumState {
    bool started = false;    // SQLite hands the state over zeroed: the defaults below are set on the first row
    // Rows that were not Null. While it is 0 the result of SUM and AVG is Null.
    int64_t count = 0;
    // Holds until the first real; it decides whether the result is an integer.
    bool allInt = true;
    bool intOverflow = false;
    int64_t isum = 0;
    // Whether scaled still equals the true total. Once false it stays false for the group, and sum
    // plus comp give the result.
    bool exact = true;
    int64_t scaled = 0;      // ten-thousandths (money's own range)
    // Kept up on every counted row, even while scaled is exact, because exactness may be lost at
    // any later row.
    double sum = 0, comp = 0;
    bool failed = false;
};

void sumStep(sqlite3_context* ctx, int, sqlite3_value** argv) {
    // SQLite hands out one such block per group and frees it itself. SumState has nothing to
    // destroy, so no destructor call is needed.
    auto* st = static_cast<SumState*>(sqlite3_aggregate_context(ctx, sizeof(SumState)));
    if (!st) return sqlite3_result_error_nomem(ctx);
    if (!st->started) {
        new (st) SumState();
        st->started = true;
    }
    if (st->failed || sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
    Value v;
    try {
        v = numberOf(arg(argv, 0), "float");
    } catch (const vb::Error& e) {
        // Remembers that the error has been reported, so later rows are skipped and no total
        // replaces it.
        st->failed = true;
        const Diagnostic d = fromError(e);
        const QByteArray m = encode(d.nativeError, d.sqlState, d.message).toUtf8();
        return sqlite3_result_error(ctx, m.constData(), int(m.size()));
    }
    ++st->count;
    const double x = v.toDouble();
    if (v.type == Value::Int) {
        if (__builtin_add_overflow(st->isum, v.i, &st->isum)) st->intOverflow = true;
        int64_t part;
        // Integers are added in ten-thousandths as well, so that a mix with amounts stays exact: 3
        // and 1.25 give 30000 + 12500 = 42500, which is 4.25.
        if (__builtin_mul_overflow(v.i, int64_t(10000), &part) || __builtin_add_overflow(st->scaled, part, &st->scaled))
            st->exact = false;
    } else {
        st->allInt = false;
        const double s = x * 10000.0;
        const double r = std::round(s);
        // 0.1 scales to 1000 and is accepted; 1.23456 scales to 12345.6, which is 0.4 off a whole
        // number and ends exactness. The bound 9e15 lies just below 2^53, up to which a double
        // holds every whole number.
        if (!(st->exact && std::fabs(s) < 9e15 && std::fabs(s - r) < 1e-3 &&
              !__builtin_add_overflow(st->scaled, int64_t(r), &st->scaled)))
            st->exact = false;
    }
    // Neumaier's compensated sum for the inexact case.
    const double t = st->sum + x;
    // comp collects what the addition into t lost. The lost digits are those of the smaller
    // operand, hence the two forms.
    if (std::fabs(st->sum) >= std::fabs(x)) st->comp += (st->sum - t) + x;
    else st->comp += (x - t) + st->sum;
    st->sum = t;
}

double scaledToDouble(int64_t v) { return double(v) / 10000.0; }

void sumFinal(sqlite3_context* ctx) {
    // Size 0 creates nothing, so the pointer is null for a group without rows, which gives Null as
    // for a group of Nulls only.
    auto* st = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
    if (!st || !st->started || st->count == 0) return sqlite3_result_null(ctx);
    if (st->failed) return;
    if (st->allInt) {
        if (st->intOverflow) {
            const QByteArray m = encode(8115, QStringLiteral("22003"), msg::overflow(QStringLiteral("bigint"))).toUtf8();
            return sqlite3_result_error(ctx, m.constData(), int(m.size()));
        }
        return sqlite3_result_int64(ctx, st->isum);
    }
    // The scaled total is turned into a double once, at the end, so amounts such as 0.1 added many
    // times gather no error.
    sqlite3_result_double(ctx, st->exact ? scaledToDouble(st->scaled) : st->sum + st->comp);
}

void avgFinal(sqlite3_context* ctx) {
    auto* st = static_cast<SumState*>(sqlite3_aggregate_context(ctx, 0));
    if (!st || !st->started || st->count == 0) return sqlite3_result_null(ctx);
    if (st->failed) return;
    // The average of whole numbers is a whole number, as SQL Server gives it.
    if (st->allInt && !st->intOverflow) return sqlite3_result_int64(ctx, st->isum / st->count);
    // Reached with reals, and also when whole numbers overflow 64 bits. In that case scaled has
    // overflowed too, so the compensated sum is the one used and AVG still answers where SUM
    // reports an error.
    const double total = st->exact ? scaledToDouble(st->scaled) : st->sum + st->comp;
    sqlite3_result_double(ctx, total / double(st->count));
}

// ---- catalog -----------------------------------------------------------------------------------------------------

QString objectName(QString name) {
    // Drops brackets and the schema: '[dbo].[Items]' becomes 'Items'.
    name = name.trimmed();
    name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    return dot >= 0 ? name.mid(dot + 1) : name;
}

bool queryRow(sqlite3* db, const char* sql, const QList<QByteArray>& binds, Value& out) {
    sqlite3_stmt* st = nullptr;
    // SQLite leaves the statement null when preparing fails, so there is nothing to finalize on
    // this path.
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) return false;
    for (int i = 0; i < binds.size(); ++i) sqlite3_bind_text(st, i + 1, binds[i].constData(), int(binds[i].size()), SQLITE_TRANSIENT);
    const bool found = sqlite3_step(st) == SQLITE_ROW;
    // Read before the statement is finalized, since the column's value ends with it. When no row
    // is found, out keeps what the caller had in it.
    if (found) out = Value::from(sqlite3_column_value(st, 0));
    sqlite3_finalize(st);
    return found;
}

void fnObjectId(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(1, argv)) return sqlite3_result_null(ctx);
    const QByteArray name = objectName(textArg(argv, 0)).toUtf8();
    QByteArray type;
    if (argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL) {
        const QString t = textArg(argv, 1).trimmed().toUpper();
        // Maps T-SQL's type codes to the words in sqlite_master. Any other code becomes "-", which
        // no row has, so the answer is Null.
        type = t == QLatin1String("V") ? "view" : t == QLatin1String("U") ? "table" : t == QLatin1String("TR") ? "trigger" : "-";
    }
    Value v;
    // The id is the object's row number in sqlite_master, the same number fnObjectProperty takes
    // back. Names starting with sqlite_ or __tsql_ are hidden, as internal tables would otherwise
    // look like the user's.
    const char* sql = "SELECT rowid FROM main.sqlite_master WHERE type IN ('table','view','trigger') AND name = ?1 COLLATE NOCASE "
                      "AND (?2 = '' OR type = ?2) AND substr(name, 1, 7) <> 'sqlite_' AND substr(name, 1, 7) <> '__tsql_'";
    if (queryRow(sqlite3_context_db_handle(ctx), sql, {name, type}, v)) v.result(ctx);
    else sqlite3_result_null(ctx);
}

void fnObjectProperty(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) return sqlite3_result_null(ctx);
    const QString prop = textArg(argv, 1).trimmed().toLower();
    Value type;
    // The id is bound as text, yet it finds the row because SQLite converts a text compared with
    // rowid to an integer.
    if (!queryRow(sqlite3_context_db_handle(ctx), "SELECT type FROM main.sqlite_master WHERE rowid = ?1",
                  {textOf(arg(argv, 0))}, type))
        return sqlite3_result_null(ctx);
    const QByteArray t = type.s;
    if (prop == QLatin1String("isview")) return sqlite3_result_int(ctx, t == "view");
    if (prop == QLatin1String("isusertable") || prop == QLatin1String("istable")) return sqlite3_result_int(ctx, t == "table");
    if (prop == QLatin1String("istrigger")) return sqlite3_result_int(ctx, t == "trigger");
    // An id can only belong to a table, view or trigger here, so these two are always 0. A
    // property not listed gives Null.
    if (prop == QLatin1String("isprocedure") || prop == QLatin1String("isscalarfunction")) return sqlite3_result_int(ctx, 0);
    sqlite3_result_null(ctx);
}

void fnColLength(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (anyNull(2, argv)) return sqlite3_result_null(ctx);
    Value decl;
    if (!queryRow(sqlite3_context_db_handle(ctx), "SELECT type FROM pragma_table_info(?1) WHERE name = ?2 COLLATE NOCASE",
                  {objectName(textArg(argv, 0)).toUtf8(), textArg(argv, 1).toUtf8()}, decl))
        return sqlite3_result_null(ctx);
    const TypeSpec t = parseType(decl.text());
    Column c;
    describe(t, c);
    // Starts from the size that describe gives for the type; the lines below then override it for
    // certain kinds. nvarchar(50) gives 100, two bytes a character, a negative length gives -1,
    // and dates give 8.
    int bytes = c.definedSize;
    if (t.kind == Kind::NChar || t.kind == Kind::NVarChar) bytes = t.length < 0 ? -1 : t.length * 2;
    if (t.length < 0 && t.isText()) bytes = -1;
    if (t.isDate()) bytes = 8;
    sqlite3_result_int(ctx, bytes);
}

void fnDbName(sqlite3_context* ctx, int, sqlite3_value**) {
    // A database in memory or a temporary one has no file name, and the result is then empty. Only
    // the last suffix is cut: 'shop.2020.db' gives 'shop.2020'.
    const char* f = sqlite3_db_filename(sqlite3_context_db_handle(ctx), "main");
    resultText(ctx, f && *f ? QFileInfo(QString::fromUtf8(f)).completeBaseName() : QString());
}

// ---- session state -----------------------------------------------------------------------------------------------

SessionState* state(sqlite3_context* ctx) { return static_cast<SessionState*>(sqlite3_user_data(ctx)); }

void fnIdentity(sqlite3_context* ctx, int, sqlite3_value**) {
    // state() returns the pointer given at registration. Only the functions in sessionFunctions
    // get one; for those in kFunctions it would be null.
    SessionState* s = state(ctx);
    if (s->hasIdentity) sqlite3_result_int64(ctx, s->lastIdentity);
    else sqlite3_result_null(ctx);
}

void fnSetIdentity(sqlite3_context* ctx, int, sqlite3_value** argv) {
    SessionState* s = state(ctx);
    // A Null leaves the previous identity in place. The function is called for its effect, and its
    // result is always Null.
    if (sqlite3_value_type(argv[0]) != SQLITE_NULL) {
        s->lastIdentity = sqlite3_value_int64(argv[0]);
        s->hasIdentity = true;
    }
    sqlite3_result_null(ctx);
}

void fnIdentityGuard(sqlite3_context* ctx, int, sqlite3_value** argv) {
    SessionState* s = state(ctx);
    // Raises 544 when a value is given for the identity column and the table is neither the one
    // with IDENTITY_INSERT on nor the one in drawnIdentityTable. Table names are compared without
    // regard to case.
    if (sqlite3_value_type(argv[1]) != SQLITE_NULL &&
        s->identityInsertTable.compare(textArg(argv, 0), Qt::CaseInsensitive) != 0 &&
        s->drawnIdentityTable.compare(textArg(argv, 0), Qt::CaseInsensitive) != 0) {
        const QByteArray m = encode(544, QStringLiteral("23000"),
                                    QStringLiteral("No se puede insertar un valor explícito en la columna de identidad de la "
                                                   "tabla '%1' cuando IDENTITY_INSERT es OFF.").arg(textArg(argv, 0))).toUtf8();
        return sqlite3_result_error(ctx, m.constData(), int(m.size()));
    }
    sqlite3_result_null(ctx);
}

void fnCountViewRow(sqlite3_context* ctx, int, sqlite3_value**) {
    // Called for its effect: each call counts one row. Registered as not deterministic, so SQLite
    // does not answer repeated calls from a single one.
    ++state(ctx)->viewRows;
    sqlite3_result_null(ctx);
}

void fnTranCount(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int(ctx, state(ctx)->tranCount); }
void fnLastError(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int(ctx, state(ctx)->lastError); }
void fnSystemUser(sqlite3_context* ctx, int, sqlite3_value**) { resultText(ctx, state(ctx)->login); }

void fnHostName(sqlite3_context* ctx, int, sqlite3_value**) {
    // The environment variable goes before the system's name, so a setup can choose what HOST_NAME
    // returns.
    QString h = QString::fromLocal8Bit(qgetenv("HOSTNAME"));
    if (h.isEmpty()) h = QSysInfo::machineHostName();
    resultText(ctx, h);
}

// ---- row triggers: what a column of a declared type accepts and keeps --------------------------------------------

// Raises 8152 for a text longer than the column (blanks at the end do not count, as SQL Server drops them) and
// for more bytes than a binary column holds.
void checkLength(const Value& v, const TypeSpec& t) {
    // A length of 0 or less means the type sets no limit.
    if (t.length <= 0 || v.type == Value::Null) return;
    if (t.isBinary()) {
        // Measured after conversion to a varbinary without limit, because the limit applies to the
        // bytes that would be stored and not to the value as given.
        if (convert(v, TypeSpec{Kind::VarBinary, -1}).s.size() > t.length) throwSql(8152, QStringLiteral("22001"), msg::truncated());
        return;
    }
    if (!t.isText()) return;
    const QByteArray bytes = textOf(v);
    int n = int(bytes.size());
    while (n > 0 && bytes[n - 1] == ' ') --n;
    // Counting bytes first spares most texts the decoding. 'año' in a column of 3 has 4 bytes, so
    // it goes on to the count by characters, which is 3 and passes.
    if (n <= t.length) return;   // a byte count within the limit is a character count within it
    if (rtrimBlanks(QString::fromUtf8(bytes)).size() > t.length)
        throwSql(8152, QStringLiteral("22001"), msg::truncated());
}

// Numbers are compared by value, so an integer 5 and a real 5.0 are the same. Everything else must
// agree in type and in bytes.
bool sameValue(const Value& a, const Value& b) {
    if (a.isNumber() && b.isNumber()) return a.toDouble() == b.toDouble();
    return a.type == b.type && a.s == b.s;
}

// tsql_dirty(code, value, ...): 1 when some value is not in its column's stored form; raises when one cannot be.
void fnDirty(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    guarded(ctx, [&] {
        bool dirty = false;
        // Arguments come in pairs of type code and value. The loop does not stop at the first
        // dirty value, since a later column may still hold one that has to raise an error.
        for (int i = 0; i + 1 < argc; i += 2) {
            const TypeSpec t = TypeSpec::fromCode(sqlite3_value_int64(argv[i]));
            // Every row written runs this over all its typed columns: the texts are compared where SQLite holds them.
            const Value v = Value::view(argv[i + 1]);
            if (v.type == Value::Null) continue;
            checkLength(v, t);
            // Blanks beyond the width (the only excess checkLength lets through) are cut on storing.
            if (t.isText() && t.length > 0 && v.type == Value::Text && v.s.size() > t.length &&
                QString::fromUtf8(v.s).size() > t.length)
                dirty = true;
            if (t.storedAsGiven()) continue;
            // convert throws for a value the type can't take, which makes this a check as well as
            // a comparison.
            if (!sameValue(convert(v, t), v)) dirty = true;
        }
        sqlite3_result_int(ctx, dirty);
    });
}

void fnStore(sqlite3_context* ctx, int, sqlite3_value** argv) {
    guarded(ctx, [&] {
        // Gives the stored form of one value, by the same rules fnDirty tests with; were the two
        // to differ, a stored row could be found dirty again.
        const TypeSpec t = TypeSpec::fromCode(sqlite3_value_int64(argv[0]));
        const Value v = arg(argv, 1);
        if (t.storedAsGiven()) {
            // A varying text stays as written, only cut to its width (what is cut is blanks: checkLength ran).
            if (t.isText() && t.length > 0 && v.type == Value::Text) {
                const QString q = QString::fromUtf8(v.s);
                // Cuts by characters, not bytes: 'abc  ' in a column of 3 is stored as 'abc'.
                if (q.size() > t.length) return Value::ofText(q.left(t.length)).result(ctx);
            }
            return v.result(ctx);
        }
        convert(v, t).result(ctx);
    });
}

struct Fn {
    const char* name;
    // The exact number of arguments, or -1 for any number.
    int args;
    void (*f)(sqlite3_context*, int, sqlite3_value**);
    // Lets SQLite evaluate a call once and reuse the result when its arguments are constant. It
    // must be false for whatever depends on the clock, chance, the schema or the session.
    bool deterministic;
};

// A function with optional arguments has one row per count, and SQLite picks the row by the number
// of arguments in the call. The two "like" rows replace the built-in function behind the LIKE
// operator, so plain LIKE follows these rules too.
const Fn kFunctions[] = {
    {"tsql_add", 2, fnAdd, true}, {"tsql_sub", 2, fnSub, true}, {"tsql_div", 2, fnDiv, true},
    {"tsql_mod", 2, fnMod, true}, {"tsql_div_money", 2, fnDivMoney, true}, {"tsql_date_text", 2, fnDateText, true},
    {"tsql_eq_empty", 1, fnEqEmpty, true}, {"tsql_ne_empty", 1, fnNeEmpty, true},
    {"tsql_convert", 2, fnConvert, true}, {"tsql_convert", 3, fnConvert, true}, {"tsql_convert", 4, fnConvert, true},
    {"tsql_number", 2, fnNumber, true},
    {"tsql_getdate", 0, fnGetDate, false}, {"tsql_getutcdate", 0, fnGetUtcDate, false},
    {"tsql_dateadd", 3, fnDateAdd, true}, {"tsql_datediff", 3, fnDateDiff, true},
    {"tsql_datepart", 2, fnDatePart, true}, {"tsql_datename", 2, fnDateName, true},
    {"tsql_year", 1, fnDatePartOf<DatePart::Year>, true}, {"tsql_month", 1, fnDatePartOf<DatePart::Month>, true},
    {"tsql_day", 1, fnDatePartOf<DatePart::Day>, true}, {"tsql_date_only", 1, fnDateOnly, true},
    {"tsql_eomonth", 1, fnEoMonth, true}, {"tsql_eomonth", 2, fnEoMonth, true},
    {"tsql_datefromparts", 3, fnDateFromParts, true}, {"tsql_isdate", 1, fnIsDate, true},
    {"tsql_isnumeric", 1, fnIsNumeric, true}, {"tsql_len", 1, fnLen, true}, {"tsql_datalength", 1, fnDataLength, true},
    {"tsql_charindex", 2, fnCharIndex, true}, {"tsql_charindex", 3, fnCharIndex, true},
    {"tsql_left", 2, fnLeft, true}, {"tsql_right", 2, fnRight, true}, {"tsql_substring", 3, fnSubstring, true},
    {"tsql_replicate", 2, fnReplicate, true}, {"tsql_space", 1, fnSpace, true}, {"tsql_str", 1, fnStr, true},
    {"tsql_str", 2, fnStr, true}, {"tsql_str", 3, fnStr, true}, {"tsql_upper", 1, fnUpper, true},
    {"tsql_lower", 1, fnLower, true}, {"tsql_ltrim", 1, fnLTrim, true}, {"tsql_rtrim", 1, fnRTrim, true},
    {"tsql_trim", 1, fnTrim, true}, {"tsql_replace", 3, fnReplace, true}, {"tsql_reverse", 1, fnReverse, true},
    {"tsql_stuff", 4, fnStuff, true}, {"tsql_char", 1, fnChar, true}, {"tsql_ascii", 1, fnAscii, true},
    {"tsql_nchar", 1, fnNChar, true}, {"tsql_unicode", 1, fnUnicode, true}, {"tsql_concat", -1, fnConcat, true},
    {"tsql_newid", 0, fnNewId, false}, {"tsql_round", 2, fnRound, true}, {"tsql_round", 3, fnRound, true},
    {"tsql_sign", 1, fnSign, true}, {"like", 2, fnLike, true}, {"like", 3, fnLike, true},
    {"tsql_object_id", 1, fnObjectId, false}, {"tsql_object_id", 2, fnObjectId, false},
    {"tsql_objectproperty", 2, fnObjectProperty, false}, {"tsql_col_length", 2, fnColLength, false},
    {"tsql_db_name", 0, fnDbName, false}, {"tsql_host_name", 0, fnHostName, false},
    {"tsql_dirty", -1, fnDirty, true}, {"tsql_store", 2, fnStore, true},
};

// Kept apart from kFunctions because these work on the session's state: they are registered with a
// pointer to it and removed again by unregisterRuntime. Their last field is not read when
// registering.
const Fn sessionFunctions[] = {
    {"tsql_identity", 0, fnIdentity, false}, {"tsql_set_identity", 1, fnSetIdentity, false},
    {"tsql_identity_guard", 2, fnIdentityGuard, false}, {"tsql_view_row", 0, fnCountViewRow, false}, {"tsql_trancount", 0, fnTranCount, false},
    {"tsql_error", 0, fnLastError, false}, {"tsql_system_user", 0, fnSystemUser, false},
};

}  // namespace

// Compares without regard to case or to blanks at the end, so 'ABC ' equals 'abc'. Plain ASCII is
// settled here byte by byte, without building strings.
int compareText(const char* a, int na, const char* b, int nb) {
    while (na > 0 && a[na - 1] == ' ') --na;
    while (nb > 0 && b[nb - 1] == ' ') --nb;
    const int n = std::min(na, nb);
    for (int i = 0; i < n; ++i) {
        const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        // The first byte outside ASCII hands both whole texts to compareSlow, because accents may
        // decide only after all base letters are equal. An ASCII difference found earlier is
        // final, as compareSlow would meet the same base letters first.
        if ((x | y) & 0x80) return compareSlow(a, na, b, nb);
        const char fx = asciiFold(char(x)), fy = asciiFold(char(y));
        if (fx != fy) return fx < fy ? -1 : 1;
    }
    if (na == nb) return 0;
    // One text is the other followed by more: an accented rest still counts as more.
    return na < nb ? -1 : 1;
}

// Must run on a connection before it executes SQL that uses these names. SQLite keeps s as a bare
// pointer, so the state has to live until unregisterRuntime has run or the connection is closed.
void registerRuntime(sqlite3* db, SessionState* s) {
    // The three collations ask for UTF-8, which is what the byte-wise comparisons expect.
    sqlite3_create_collation_v2(db, TextCollation, SQLITE_UTF8, nullptr, ciAs, nullptr);
    sqlite3_create_collation_v2(db, DateCollation, SQLITE_UTF8, nullptr, dateCollation, nullptr);
    sqlite3_create_collation_v2(db, ExprCollation, SQLITE_UTF8, nullptr, exprCollation, nullptr);
    for (const Fn& f : kFunctions)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | (f.deterministic ? SQLITE_DETERMINISTIC : 0), nullptr,
                                   f.f, nullptr, nullptr, nullptr);
    for (const Fn& f : sessionFunctions)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8, s, f.f, nullptr, nullptr, nullptr);
    // SUM and AVG gather the same state and differ only in how they finish.
    sqlite3_create_function_v2(db, "tsql_sum", 1, SQLITE_UTF8, nullptr, nullptr, sumStep, sumFinal, nullptr);
    sqlite3_create_function_v2(db, "tsql_avg", 1, SQLITE_UTF8, nullptr, nullptr, sumStep, avgFinal, nullptr);
}

// Passing no callbacks deletes a function. Name, argument count and encoding have to be those used
// at registration, so both loops read the same table. The remaining functions hold no pointer to
// the session and stay registered.
void unregisterRuntime(sqlite3* db) {
    for (const Fn& f : sessionFunctions)
        sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace tsql::detail
