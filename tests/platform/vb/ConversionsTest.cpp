/*
 * Pins down how values are converted, calculated, compared and written as text, under settings
 * with a decimal comma, a point for thousands and the day before the month. Most tests walk a
 * table and label each row with SCOPED_TRACE, so a failure names its row. Expected failures go
 * through errorOf, which runs a callable and yields the number of the error it raised. Results are
 * checked for type as well as value, because Compare treats equal values of different types as
 * equal. The last test sets two ways of reading dates against each other.
 */
#include "VbTest.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/DateTime.h"

#include <cmath>
#include <functional>

using namespace vb;

namespace {

const Variant kNull = Variant::null();
// A default Variant is Empty, which is not Null: Empty converts to 0 or to an empty text, while
// Null makes a conversion fail and spreads through arithmetic.
const Variant kEmpty;
// Midnight, so it equals what a text holding only a date reads as.
const QDateTime kJan31(QDate(2026, 1, 31), QTime(0, 0));

struct ConversionCase {
    const char* what;
    // The conversion is wrapped in a function so that it runs inside the loop. Called while the
    // table is being built, a failing one would end the whole test.
    std::function<Variant()> run;
    Variant expected;  // ignored when an error is expected
    // Zero marks a row that must succeed.
    int error = 0;
};

}  // namespace

using ConversionsTest = VbTest;

// Range is checked after rounding. 32767.5 becomes 32768 and overflows an Integer, whereas
// -32768.4 becomes -32768 and fits. Currency counts ten-thousandths, so raw 25000 is 2.5; the text
// "0,00015" is 1.5 units and goes to the even 2, and "0,00005" is half a unit and goes to 0. In
// "12.5" the point separates thousands, which is why it reads as 125.
TEST_F(ConversionsTest, ConversionTable) {
    // A date is a count of days from 30/12/1899, and its fraction is the time of day. The fraction
    // runs forward even below zero: -1.25 is day -1, 29/12/1899, plus a quarter of a day, so
    // 06:00. A value on day zero is written as a time alone, as the 22:30:00 row shows. A month of
    // 13 is refused and not swapped with the day.
    const std::vector<ConversionCase> cases = {
        // whole numbers round half to even
        {"CInt(2.5)", [] { return Variant::integer(CInt(2.5)); }, Variant::integer(2)},
        {"CInt(3.5)", [] { return Variant::integer(CInt(3.5)); }, Variant::integer(4)},
        {"CInt(-2.5)", [] { return Variant::integer(CInt(-2.5)); }, Variant::integer(-2)},
        {"CInt(\"3,5\")", [] { return Variant::integer(CInt("3,5")); }, Variant::integer(4)},
        {"CInt(CCur 2.5)", [] { return Variant::integer(CInt(Currency::fromRaw(25000))); }, Variant::integer(2)},
        {"CInt(32767.5)", [] { return Variant::integer(CInt(32767.5)); }, {}, err::Overflow},
        {"CInt(-32768.4)", [] { return Variant::integer(CInt(-32768.4)); }, Variant::integer(-32768)},
        {"CInt(True)", [] { return Variant::integer(CInt(true)); }, Variant::integer(-1)},
        {"CInt(Empty)", [] { return Variant::integer(CInt(kEmpty)); }, Variant::integer(0)},
        {"CInt(Null)", [] { return Variant::integer(CInt(kNull)); }, {}, err::InvalidUseOfNull},
        {"CInt(\"abc\")", [] { return Variant::integer(CInt("abc")); }, {}, err::TypeMismatch},
        {"CLng(3e9)", [] { return Variant(CLng(3e9)); }, {}, err::Overflow},
        {"CLng(\"2.147.483.647\")", [] { return Variant(CLng("2.147.483.647")); }, Variant(int32_t(2147483647))},
        {"CLng(-2147483648.5)", [] { return Variant(CLng(-2147483648.5)); }, Variant(int32_t(-2147483647 - 1))},
        {"CByte(256)", [] { return Variant::byte(CByte(256)); }, {}, err::Overflow},
        // texts are read under the regional settings
        {"CDbl(\"12,5\")", [] { return Variant(CDbl("12,5")); }, Variant(12.5)},
        {"CDbl(\"1.234,5\")", [] { return Variant(CDbl("1.234,5")); }, Variant(1234.5)},
        {"CDbl(\"12.5\") thousands point", [] { return Variant(CDbl("12.5")); }, Variant(125.0)},
        {"CDbl(\" (5) \")", [] { return Variant(CDbl(" (5) ")); }, Variant(-5.0)},
        {"CDbl(\"$ 10-\")", [] { return Variant(CDbl("$ 10-")); }, Variant(-10.0)},
        {"CDbl(\"1,5E3\")", [] { return Variant(CDbl("1,5E3")); }, Variant(1500.0)},
        {"CDbl(\"&HFF\")", [] { return Variant(CDbl("&HFF")); }, Variant(255.0)},
        {"CDbl(\"\")", [] { return Variant(CDbl("")); }, {}, err::TypeMismatch},
        {"CDbl(\"1,2,3\")", [] { return Variant(CDbl("1,2,3")); }, {}, err::TypeMismatch},
        {"CDbl(date)", [] { return Variant(CDbl(QDate(1899, 12, 31))); }, Variant(1.0)},
        // Currency is read exactly and rounds half to even at the fourth decimal
        {"CCur(\"0,00005\")", [] { return Variant(CCur("0,00005")); }, Variant(Currency::fromRaw(0))},
        {"CCur(\"0,00015\")", [] { return Variant(CCur("0,00015")); }, Variant(Currency::fromRaw(2))},
        {"CCur(0.1 + 0.2)", [] { return Variant(CCur(0.1 + 0.2)); }, Variant(Currency::fromRaw(3000))},
        {"CCur(\"922.337.203.685.477,5807\")", [] { return Variant(CCur("922.337.203.685.477,5807")); },
         Variant(Currency::fromRaw(INT64_MAX))},
        {"CCur(\"922.337.203.685.478\")", [] { return Variant(CCur("922.337.203.685.478")); }, {}, err::Overflow},
        {"CDec(\"0,1\") + CDec(\"0,2\")", [] { return Variant(CDec("0,1") + CDec("0,2")); },
         Variant(Decimal::parse("0.3"))},
        {"CBool(\"Falso\")", [] { return Variant(CBool("Falso")); }, Variant(false)},
        {"CBool(\"true\")", [] { return Variant(CBool("true")); }, Variant(true)},
        {"CBool(\"0,0\")", [] { return Variant(CBool("0,0")); }, Variant(false)},
        {"CBool(\"si\")", [] { return Variant(CBool("si")); }, {}, err::TypeMismatch},
        {"CStr(12.5)", [] { return Variant(CStr(12.5)); }, Variant("12,5")},
        {"CStr(0.1 + 0.2)", [] { return Variant(CStr(0.1 + 0.2)); }, Variant("0,3")},
        {"CStr(1e16)", [] { return Variant(CStr(1e16)); }, Variant("1E+16")},
        {"CStr(-0.00001)", [] { return Variant(CStr(-0.00001)); }, Variant("-1E-05")},
        {"CStr(CCur 1234.5)", [] { return Variant(CStr(Currency::fromRaw(12345000))); }, Variant("1234,5")},
        {"CStr(True)", [] { return Variant(CStr(true)); }, Variant("True")},
        {"CStr(Empty)", [] { return Variant(CStr(kEmpty)); }, Variant("")},
        {"CStr(Null)", [] { return Variant(CStr(kNull)); }, {}, err::InvalidUseOfNull},
        {"CStr(date)", [] { return Variant(CStr(kJan31)); }, Variant("31/01/2026")},
        {"CStr(date and time)", [] { return Variant(CStr(QDateTime(QDate(2026, 1, 31), QTime(9, 5, 0)))); },
         Variant("31/01/2026 09:05:00")},
        {"CStr(time only)", [] { return Variant(CStr(QDateTime(QDate(1899, 12, 30), QTime(22, 30)))); },
         Variant("22:30:00")},
        {"CDate(\"31/01/2026\")", [] { return Variant(CDate("31/01/2026")); }, Variant(kJan31)},
        {"CDate(\"31-1-26 10:30\")", [] { return Variant(CDate("31-1-26 10:30")); },
         Variant(QDateTime(QDate(2026, 1, 31), QTime(10, 30)))},
        {"CDate(\"2026-01-31\")", [] { return Variant(CDate("2026-01-31")); }, Variant(kJan31)},
        {"CDate(\"10:30 p.m.\")", [] { return Variant(CDate("10:30 p.m.")); },
         Variant(QDateTime(QDate(1899, 12, 30), QTime(22, 30)))},
        {"CDate(\"31 de enero de 2026\")", [] { return Variant(CDate("31 de enero de 2026")); }, Variant(kJan31)},
        {"CDate(\"01/13/2026\") not swapped", [] { return Variant(CDate("01/13/2026")); }, {}, err::TypeMismatch},
        {"CDate(\"30/02/2026\")", [] { return Variant(CDate("30/02/2026")); }, {}, err::TypeMismatch},
        {"CDate(45000.5)", [] { return Variant(CDate(45000.5)); },
         Variant(QDateTime(QDate(2023, 3, 15), QTime(12, 0)))},
        {"CDate(-1.25)", [] { return Variant(CDate(-1.25)); }, Variant(QDateTime(QDate(1899, 12, 29), QTime(6, 0)))},
        // C++ integer types: short is an Integer, the wider ones a Long while they fit
        {"short", [] { return Variant(short(-7)); }, Variant::integer(-7)},
        {"int64", [] { return Variant(int64_t(-2147483648LL)); }, Variant(int32_t(INT32_MIN))},
        {"int64 too big", [] { return Variant(int64_t(2147483648LL)); }, {}, err::Overflow},
        {"qsizetype", [] { return Variant(QString("abc").size()); }, Variant(3)},
        {"size_t", [] { return Variant(size_t(2147483647)); }, Variant(INT32_MAX)},
        {"size_t too big", [] { return Variant(size_t(-1)); }, {}, err::Overflow},
        {"unsigned", [] { return Variant(4000000000u); }, {}, err::Overflow},
        {"long long", [] { return Variant(12LL); }, Variant(12)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows that expect an error stop here, as their expected value is only a placeholder.
        if (c.error != 0) {
            EXPECT_EQ(errorOf(c.run), c.error);
            continue;
        }
        const Variant got = c.run();
        EXPECT_EQ(got.type(), c.expected.type());
        // Compare yields an optional that is empty when Null is involved, and an empty optional
        // does not equal 0. An unexpected Null therefore fails the row.
        EXPECT_TRUE(Compare(got, c.expected) == 0) << CStr(got).toStdString();
    }
}

TEST_F(ConversionsTest, ValReadsTheLeadingNumberWithAPoint) {
    // Val expects a point whatever the settings, so "12,5" stops at the comma and gives 12. Blanks
    // and tabs between digits are skipped: "  1 2\t3abc" gives 123. E and D both start an
    // exponent, but one without digits is dropped, so "1e" gives 1. Hexadecimal of up to four
    // digits is read as a signed 16-bit number: &HFFFF is -1, while &H10000 is 65536. A text with
    // no leading number gives 0 and no error.
    const std::vector<std::pair<const char*, double>> cases = {
        {"12,5", 12},   {"12.5", 12.5},     {"  1 2\t3abc", 123}, {"-.5", -0.5}, {"- 5", -5},
        {"1.2.3", 1.2}, {"1e3", 1000},      {"2D2x", 200},        {"1e", 1},     {"&HFF", 255},
        {"&HFFFF", -1}, {"&H10000", 65536}, {"&O17", 15},         {"&H", 0},     {"abc", 0},
        {"", 0},        {"$5", 0},          {"00000345", 345},    {"+7", 7},     {"999999999999999", 999999999999999.0},
        {"9999999999999999", 9999999999999999.0}, {"12345678901234567890", 12345678901234567890.0}};
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_DOUBLE_EQ(Val(text), expected);
    }
    EXPECT_EQ(errorOf([] { Val("1e999"); }), err::Overflow);
    // Negative zero compares equal to zero, so only the sign bit can show that the minus was kept.
    EXPECT_TRUE(std::signbit(Val("-0")));
}

TEST_F(ConversionsTest, IsNumericAndIsDateFollowTheRegionalSettings) {
    // A minus may also follow the number, and parentheses mean negative. The currency sign and a
    // bare leading comma are accepted too.
    for (const char* yes : {"12,5", "1.234,5", " -3 ", "12-", "(7)", "$ 1,5", "1E3", "&H1F", ",5"}) {
        SCOPED_TRACE(yes);
        EXPECT_TRUE(IsNumeric(yes));
    }
    // The whole text must be a number here, unlike Val: "12a" and "1E" are refused although Val
    // would read their leading digits.
    for (const char* no : {"", "abc", "1,2,3", "-", "12a", "(7", "1E", "&HG"}) {
        SCOPED_TRACE(no);
        EXPECT_FALSE(IsNumeric(no));
    }
    // Empty and Boolean count as numeric. Null and dates do not, even though CDbl accepts a date.
    EXPECT_TRUE(IsNumeric(Variant()));
    EXPECT_TRUE(IsNumeric(true));
    EXPECT_FALSE(IsNumeric(Variant::null()));
    EXPECT_FALSE(IsNumeric(kJan31));

    // 2024 is a leap year, so 29 February passes here and fails for 2026 below. "12:00 a.m." is
    // midnight.
    for (const char* yes : {"31/01/2026", "1/2/26", "31.01.2026", "29/02/2024", "23:59:59", "31/01/2026 12:00 a.m."}) {
        SCOPED_TRACE(yes);
        EXPECT_TRUE(IsDate(yes));
    }
    // These sit just past the limits: hour 24, minute 61, year 10000. A lone number such as "5" is
    // no date either.
    for (const char* no : {"", "12,5", "abc", "29/02/2026", "32/01/2026", "24:00", "10:61", "1/1/10000", "5"}) {
        SCOPED_TRACE(no);
        EXPECT_FALSE(IsDate(no));
    }
    EXPECT_TRUE(IsDate(kJan31));
    // A number is not a date for IsDate, although CDate converts one.
    EXPECT_FALSE(IsDate(45000));
}

TEST_F(ConversionsTest, OtherRegionalSettingsChangeTheReading) {
    // Works on a copy, and Scope puts it in force only until the end of the test, so other tests
    // keep their settings.
    Regional us = Regional::argentina();
    us.decimalSeparator = u'.';
    us.thousandsSeparator = u',';
    us.dateOrder = Regional::DateOrder::MonthDayYear;
    // Set separately from dateOrder: the order governs how a date text is read, this format how
    // CStr writes one.
    us.shortDateFormat = QStringLiteral("mm/dd/yyyy");
    Regional::Scope scope(us);
    EXPECT_DOUBLE_EQ(CDbl("1,234.5"), 1234.5);
    EXPECT_EQ(CStr(12.5), "12.5");
    EXPECT_EQ(CDate("01/13/2026"), QDateTime(QDate(2026, 1, 13), QTime(0, 0)));
    EXPECT_EQ(CStr(kJan31), "01/31/2026");
}

TEST_F(ConversionsTest, NullPropagatesThroughArithmeticButNotConcatenation) {
    // With + even an empty text gives way to Null. Concat below takes Null as an empty text and
    // yields Null only when both sides are Null.
    EXPECT_TRUE((Variant("") + kNull).isNull());
    EXPECT_TRUE((kNull + 1).isNull());
    EXPECT_TRUE((kNull * 0).isNull());
    // Null is looked at before the divisor, so this gives Null and not a division by zero.
    EXPECT_TRUE((kNull / 0).isNull());
    EXPECT_TRUE((-kNull).isNull());
    EXPECT_TRUE(IntDiv(kNull, 1).isNull());
    EXPECT_TRUE(Mod(1, kNull).isNull());
    EXPECT_EQ(Concat(kNull, "x").stringValue(), "x");
    EXPECT_EQ(Concat(12.5, kNull).stringValue(), "12,5");
    EXPECT_TRUE(Concat(kNull, kNull).isNull());
    // A comparison with Null is neither true nor false; an If takes it as false.
    EXPECT_FALSE(Compare(kNull, kNull).has_value());
    EXPECT_FALSE(kNull == kNull);
    // Since != with Null is false as well, negating == is not the same as using !=.
    EXPECT_FALSE(kNull != 1);
    EXPECT_FALSE(IsTrue(kNull));
}

TEST_F(ConversionsTest, ArithmeticResultTypes) {
    // Here the result is calculated while the table is built, so a row can't expect an error. The
    // failing operations are checked one by one after the loop.
    struct Case {
        const char* what;
        Variant got;
        VarType type;
        Variant value;
    };
    const Currency c = Currency::fromRaw(15000);  // 1.5
    const std::vector<Case> cases = {
        {"\"a\" + \"b\"", Variant("a") + Variant("b"), VarType::String, "ab"},
        {"\"1,5\" + 1", Variant("1,5") + 1, VarType::Double, 2.5},
        {"Empty + Empty", kEmpty + kEmpty, VarType::Integer, Variant::integer(0)},
        {"Empty + \"x\"", kEmpty + Variant("x"), VarType::String, "x"},
        {"Integer overflow widens", Variant::integer(32767) + Variant::integer(1), VarType::Long, 32768},
        {"Long overflow widens", Variant(int32_t(2147483647)) + 1, VarType::Double, 2147483648.0},
        {"Byte - Byte below 0", Variant::byte(1) - Variant::byte(2), VarType::Integer, Variant::integer(-1)},
        {"-Integer min", -Variant::integer(-32768), VarType::Long, 32768},
        {"True + True", Variant(true) + Variant(true), VarType::Integer, Variant::integer(-2)},
        {"Currency + Long", Variant(c) + 1, VarType::Currency, Currency::fromRaw(25000)},
        {"Currency * Currency", Variant(c) * Variant(c), VarType::Currency, Currency::fromRaw(22500)},
        {"Currency + Double", Variant(c) + 0.25, VarType::Double, 1.75},
        {"Decimal + Double", Variant(Decimal::parse("0.1")) + 0.2, VarType::Decimal, Decimal::parse("0.3")},
        {"Long / Long", Variant(7) / Variant(2), VarType::Double, 3.5},
        {"Single * Integer", Variant::single(1.5f) * Variant::integer(2), VarType::Single, Variant::single(3.0f)},
        {"7 \\ 2", IntDiv(7, 2), VarType::Long, 3},
        {"5.5 \\ 2 rounds first", IntDiv(5.5, 2), VarType::Long, 3},
        {"-7 Mod 3", Mod(-7, 3), VarType::Long, -1},
        {"Integer Mod Integer", Mod(Variant::integer(7), Variant::integer(4)), VarType::Integer, Variant::integer(3)},
        {"2 ^ 10", Pow(2, 10), VarType::Double, 1024.0},
        {"Date + 1", Variant(kJan31) + 1, VarType::Date, QDateTime(QDate(2026, 2, 1), QTime(0, 0))},
        {"Date + 0.5", Variant(kJan31) + 0.5, VarType::Date, QDateTime(QDate(2026, 1, 31), QTime(12, 0))},
        {"Date - Date", Variant(kJan31) - Variant(QDate(2026, 1, 1)), VarType::Double, 30.0},
        {"Date - 31", Variant(kJan31) - 31, VarType::Date, QDateTime(QDate(2025, 12, 31), QTime(0, 0))},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        EXPECT_EQ(k.got.type(), k.type);
        EXPECT_TRUE(Compare(k.got, k.value) == 0) << CStr(k.got).toStdString();
    }
    EXPECT_EQ(errorOf([] { Variant(1) / Variant(0); }), err::DivisionByZero);
    // Zero over zero raises Overflow, not the division error that one over zero gives.
    EXPECT_EQ(errorOf([] { Variant(0) / Variant(0); }), err::Overflow);
    EXPECT_EQ(errorOf([] { IntDiv(1, 0); }), err::DivisionByZero);
    EXPECT_EQ(errorOf([] { Variant("abc") + 1; }), err::TypeMismatch);
    // Currency doesn't widen as Integer and Long do; going past its largest value is an error.
    EXPECT_EQ(errorOf([] { Variant(Currency::fromRaw(INT64_MAX)) + Variant(Currency::fromRaw(1)); }), err::Overflow);
}

TEST_F(ConversionsTest, ComparisonAndRounding) {
    // The code of 'a' is 97 and that of 'B' is 66, so 'a' comes after. The text comparison ignores
    // case and puts it before.
    EXPECT_EQ(Compare("a", "B"), 1);  // binary: by code
    EXPECT_EQ(Compare("a", "B", vbTextCompare), -1);
    // Next to a text, Empty counts as the empty text.
    EXPECT_EQ(Compare("", kEmpty), 0);
    EXPECT_TRUE(Variant("10") == 10);  // a text next to a number is read as one
    EXPECT_TRUE(Variant("1,5") < 2);
    EXPECT_TRUE(Variant(Currency::fromRaw(1)) > 0.00001);
    EXPECT_TRUE(Variant(Decimal::parse("0.3")) == Variant(Currency::fromRaw(3000)));
    EXPECT_TRUE(Variant(kJan31) == "31/01/2026");
    EXPECT_EQ(errorOf([] { (void)(Variant("abc") == 1); }), err::TypeMismatch);

    EXPECT_TRUE(Round(2.5) == 2);
    EXPECT_TRUE(Round(3.5) == 4);
    // Raw 12345 is 1.2345, halfway between 1.234 and 1.235, and the even last digit wins: raw
    // 12340.
    EXPECT_TRUE(Round(Currency::fromRaw(12345), 3) == Currency::fromRaw(12340));
    EXPECT_TRUE(Round(Decimal::parse("-0.125"), 2) == Decimal::parse("-0.12"));
    // Int goes down to the next lower whole number, while Fix cuts towards zero. They differ only
    // for negative values with a fraction.
    EXPECT_TRUE(Int(-2.5) == -3);
    EXPECT_TRUE(Fix(-2.5) == -2);
    EXPECT_TRUE(Int(Currency::fromRaw(-25000)) == Currency::fromInt(-3));
    // 32768 does not fit an Integer, so the result has to widen to Long.
    EXPECT_EQ(Abs(Variant::integer(-32768)).type(), VarType::Long);
    EXPECT_EQ(Sgn(Decimal::parse("-0.0001")), -1);
    // Str keeps a leading blank in the place of the sign and writes a point whatever the settings;
    // CStr of the same value gives "12,5".
    EXPECT_EQ(Str(12.5), " 12.5");
    EXPECT_EQ(Str(-3), "-3");
}

TEST_F(ConversionsTest, ByteArraysKeepEveryByteAndReadAsUtf16Text) {
    QByteArray all;
    for (int i = 0; i < 256; ++i) all.append(char(i));
    const Variant v = Variant::bytes(all);
    EXPECT_EQ(v.type(), VarType::ByteArray);
    EXPECT_EQ(v.bytesValue(), all);
    EXPECT_EQ(TypeName(v), "Byte()");
    // The length is given because the text holds zero bytes, which would otherwise end it early.
    // Bytes pair up with the low one first: 41 00 is 'A' and F1 00 is 'ñ'.
    EXPECT_EQ(CStr(Variant::bytes(QByteArray("A\0\xf1\0", 4))), QString::fromUtf8("Añ"));
    EXPECT_THROW(CDbl(v), Error);
}

// Whole numbers take a short way to their text; at the edge of each precision it must still be the text the
// general format writes (digits up to the precision, then the exponent form).
TEST_F(ConversionsTest, WholeNumbersAreWrittenAsTheGeneralFormatWritesThem) {
    // A Double is written with up to 15 digits and a Single with up to 7. So 999999999999999 keeps
    // its digits as a Double and 1e15, one digit longer, turns to the exponent form. For a Single
    // the turn comes at 10000000, and -12345678 is rounded to seven digits, -1,234568E+07.
    const struct {
        double value;
        const char* doubleText;   // CStr of the Double
        const char* singleText;   // CStr of the Single
    } cases[] = {
        {7, "7", "7"},
        {-42, "-42", "-42"},
        {9999999, "9999999", "9999999"},
        {10000000, "10000000", "1E+07"},
        {-12345678, "-12345678", "-1,234568E+07"},
        {999999999999999, "999999999999999", "1E+15"},
        {1e15, "1E+15", "1E+15"},
        {-1e15, "-1E+15", "-1E+15"},
        {4294967296, "4294967296", "4,294967E+09"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CStr(c.value), QString::fromLatin1(c.doubleText)) << c.value;
        EXPECT_EQ(CStr(Variant::single(float(c.value))), QString::fromLatin1(c.singleText)) << c.value;
    }
    EXPECT_EQ(Str(150.0), " 150");
}

// The common shapes ("d/m/yyyy", with or without "h:n[:s]") are read straight off the text; every other reading
// goes token by token. Both must agree on every text, under either day order and other separators.
TEST_F(ConversionsTest, CommonDateShapesReadAsTheTokenReadingDoes) {
    Regional dia = Regional::argentina();
    Regional mes = dia;
    mes.dateOrder = Regional::DateOrder::MonthDayYear;
    Regional puntos = dia;  // a time separator that could pass for a date separator
    puntos.dateSeparator = u'-';
    puntos.timeSeparator = u'.';
    // Moves the limit for two-digit years, which the dates from 2029 to 2049 added below put to
    // use.
    puntos.twoDigitYearMax = 2049;
    Regional anioPrimero = dia;
    anioPrimero.dateOrder = Regional::DateOrder::YearMonthDay;

    QStringList textos;
    // Adds six spellings of one moment. For 5 March 2026 at 9:07:03 they are "05/03/2026",
    // "5-3-26", "03.05.2026", "05/03/2026 9:07", "05/03/2026 9:07:3" and "  05/03/26 9:07.3 ", the
    // last with blanks around it. Some are wrong under a given day order, which is wanted: both
    // readings must then refuse alike or agree on another date.
    const auto agrega = [&](const QDate& d, const QTime& t) {
        const QString dd = QString::number(d.day()).rightJustified(2, u'0');
        const QString mm = QString::number(d.month()).rightJustified(2, u'0');
        const QString yyyy = QString::number(d.year());
        const QString yy = QString::number(d.year() % 100).rightJustified(2, u'0');
        const QString hora = QString::number(t.hour()) + u':' + QString::number(t.minute()).rightJustified(2, u'0');
        textos << dd + u'/' + mm + u'/' + yyyy << QString::number(d.day()) + u'-' + QString::number(d.month()) +
                      u'-' + yy << mm + u'.' + dd + u'.' + yyyy << dd + u'/' + mm + u'/' + yyyy + u' ' + hora
               << dd + u'/' + mm + u'/' + yyyy + u' ' + hora + u':' + QString::number(t.second())
               << QStringLiteral("  ") + dd + u'/' + mm + u'/' + yy + u' ' + hora + u'.' + QString::number(t.second()) + u' ';
    };
    int paso = 0;
    // Starts before day zero and ends after February 2100, which has no 29th. A step of 53 days
    // keeps changing day and month, and the factors 7 and 11 share no divisor with 60, so minutes
    // and seconds run through all their values.
    for (QDate d(1899, 11, 1); d < QDate(2101, 3, 1); d = d.addDays(53), ++paso)
        agrega(d, QTime(paso % 24, paso * 7 % 60, paso * 11 % 60));
    // Years 100 and 999 are written with three digits, 1000 and 9999 are the ends of the
    // four-digit range, and the others are a leap day and years around the two-digit limits.
    for (const QDate& d : {QDate(100, 1, 1), QDate(999, 12, 31), QDate(1000, 1, 1), QDate(9999, 12, 31),
                           QDate(2024, 2, 29), QDate(2029, 12, 31), QDate(2030, 1, 1), QDate(2049, 6, 30)})
        agrega(d, QTime(23, 59, 59));
    // Texts that are no date, or only one with the day and month swapped, or read only by the tokens.
    textos << "31/02/2026" << "13/13/2026" << "00/01/2026" << "31/01/0000" << "31/01/10000" << "31/01/2026 24:00"
           << "31/01/2026 10:60" << "31/01/2026 10:30:60" << "31/01/2026 10" << "31/01/2026 10:30 p.m."
           << "31/01-2026" << "31/01/2026  10:30" << "1/2/3 4:5" << "1/2/3 4.5.6" << "7/8/0099" << "31.01.2026 10.30"
           << "2026/01/31" << "31/1/26 9:5:7" << "123/1/2026" << "31/01/2026 1:2:3:4" << "31/01/" << "31//2026"
           << "31/enero/2026" << "31/01/2026 10:30x";

    for (const Regional* r : {&dia, &mes, &puntos, &anioPrimero}) {
        for (const QString& t : textos) {
            SCOPED_TRACE(t.toStdString() + (r == &mes ? " m/d/y" : r == &puntos ? " -." : r == &dia ? " d/m/y" : " y/m/d"));
            // Both sides are optionals, so a text refused by one reading must be refused by the
            // other. This proves only that they agree, hence the fixed results after the loop.
            EXPECT_EQ(parseRegionalDate(t, *r), detail::readDateTokens(t, *r));
        }
    }
    // The shortcut did read them: a sample of what it gives.
    EXPECT_EQ(parseRegionalDate("31/01/2026 10:30", dia), QDateTime(QDate(2026, 1, 31), QTime(10, 30)));
    EXPECT_EQ(parseRegionalDate("01/13/26", mes), QDateTime(QDate(2026, 1, 13), QTime(0, 0)));
    // 13 can't be a month, and the reading gives nothing instead of trying the other order.
    EXPECT_EQ(parseRegionalDate("13/01/2026", mes), std::nullopt);
}
