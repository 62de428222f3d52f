/*
 * Pins down the arithmetic of two exact decimal number types. Currency is a 64-bit count of
 * ten-thousandths, so 12.5 has the raw value 125000; Decimal keeps up to 28 decimal places.
 * Operands are mostly parsed from text, which keeps binary fractions out of them, and results are
 * compared as values, raw counts or text. Both types round ties to even and raise an error for bad
 * text, overflow or a zero divisor, and errorOf hands its code to the expectation.
 */
#include "VbTest.h"

#include "platform/vb/Currency.h"
#include "platform/vb/Decimal.h"

using namespace vb;

namespace {
Currency cur(const char* text) { return Currency::parse(text); }
Decimal dec(const char* text) { return Decimal::parse(text); }
}  // namespace

using CurrencyTest = VbTest;
using DecimalTest = VbTest;

TEST_F(CurrencyTest, ParsesExactlyAndRoundsHalfToEvenAtTheFourthDecimal) {
    // The digits past the fourth decimal decide the rounding: 0.00015 is 1.5 units and goes to the
    // even 2, 0.00025 is 2.5 units and also goes to 2, while 0.000251 is 2.51 units, past the tie,
    // and gives 3. Negative ties work alike: -0.00035 is -3.5 units and becomes -4.
    const std::vector<std::pair<const char*, int64_t>> cases = {{"12.5", 125000},
                                                                {"-3", -30000},
                                                                {"+0.0001", 1},
                                                                {".5", 5000},
                                                                {"7.", 70000},
                                                                {"0.00005", 0},
                                                                {"0.00015", 2},
                                                                {"0.00025", 2},
                                                                {"0.000251", 3},
                                                                {"-0.00035", -4},
                                                                {"0.0000000001", 0},
                                                                {"1.5E2", 1500000},
                                                                {"15e-1", 15000},
                                                                {"000012.50000", 125000},
                                                                {"922337203685477.5807", INT64_MAX},
                                                                {"-922337203685477.5808", INT64_MIN}};
    for (const auto& [text, raw] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(cur(text).raw(), raw);
    }
    // Only a point separates decimals here, so 1,5 is a type mismatch and not one and a half. An
    // exponent without digits fails too.
    for (const char* bad : {"", "abc", "1,5", "1.2.3", "-", "1E", "12 3"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(errorOf([&] { cur(bad); }), err::TypeMismatch);
    }
    EXPECT_EQ(errorOf([] { cur("922337203685477.5808"); }), err::Overflow);
    EXPECT_EQ(errorOf([] { cur("1E30"); }), err::Overflow);
}

TEST_F(CurrencyTest, WritesPlainTextWithAPoint) {
    EXPECT_EQ(cur("12.5").toString(), "12.5");
    EXPECT_EQ(cur("-3").toString(), "-3");
    EXPECT_EQ(cur("0.0001").toString(), "0.0001");
    EXPECT_EQ(cur("-0.25").toString(), "-0.25");
    // INT64_MIN has no positive counterpart in 64 bits, so code that negates the value before
    // writing its digits would overflow here.
    EXPECT_EQ(Currency::fromRaw(INT64_MIN).toString(), "-922337203685477.5808");
}

TEST_F(CurrencyTest, ArithmeticIsExactAndRoundsLikeTheLanguage) {
    Currency sum;
    for (int i = 0; i < 10; ++i) sum += cur("0.1");
    EXPECT_EQ(sum, Currency::fromInt(1));  // what a double would not give
    EXPECT_EQ(Currency::fromDouble(0.1 + 0.2), cur("0.3"));
    EXPECT_EQ(Currency::fromDouble(2.5), cur("2.5"));

    // The product of two raw values carries the scale twice and has to lose it once: 15000 * 15000
    // / 10000 = 22500, which is 2.25.
    EXPECT_EQ(cur("1.5") * cur("1.5"), cur("2.25"));
    EXPECT_EQ(cur("0.0001") * cur("0.5"), cur("0"));       // 0.00005 to even
    EXPECT_EQ(cur("0.0003") * cur("0.5"), cur("0.0002"));  // 0.00015 to even
    EXPECT_EQ(cur("-0.0003") * cur("0.5"), cur("-0.0002"));
    // In raw units the quotient is 10000 * 10000 / 30000 = 3333.3, kept as 3333. Further down,
    // 0.0003 / 2 is a tie at 1.5 units and goes to 2.
    EXPECT_EQ(cur("1") / cur("3"), cur("0.3333"));
    EXPECT_EQ(cur("2") / cur("3"), cur("0.6667"));
    EXPECT_EQ(cur("-2") / cur("3"), cur("-0.6667"));
    EXPECT_EQ(cur("1") / cur("-8"), cur("-0.125"));
    EXPECT_EQ(cur("0.0001") / cur("2"), cur("0"));
    EXPECT_EQ(cur("0.0003") / cur("2"), cur("0.0002"));

    // At two decimals 1.005 is 100.5 hundredths and goes down to the even 100, while 1.015 is
    // 101.5 and goes up to 102.
    EXPECT_EQ(cur("1.005").rounded(2), cur("1"));
    EXPECT_EQ(cur("1.015").rounded(2), cur("1.02"));
    EXPECT_EQ(cur("-1.015").rounded(2), cur("-1.02"));
    EXPECT_EQ(cur("2.5").rounded(0), cur("2"));
    EXPECT_EQ(cur("3.5").rounded(0), cur("4"));
    EXPECT_EQ(cur("1.23456").rounded(4), cur("1.2346"));

    const Currency max = Currency::fromRaw(INT64_MAX);
    EXPECT_EQ(errorOf([&] { max + cur("0.0001"); }), err::Overflow);
    EXPECT_EQ(errorOf([&] { -Currency::fromRaw(INT64_MIN); }), err::Overflow);
    EXPECT_EQ(errorOf([&] { max* cur("2"); }), err::Overflow);
    EXPECT_EQ(errorOf([&] { cur("1") / Currency(); }), err::DivisionByZero);
    EXPECT_EQ(errorOf([] { Currency::fromDouble(1e15); }), err::Overflow);
    EXPECT_EQ(errorOf([] { Currency::fromInt(922337203685478); }), err::Overflow);
    EXPECT_LT(cur("-0.0001"), Currency());
}

TEST_F(DecimalTest, KeepsTwentyEightDigitsExactly) {
    EXPECT_EQ(dec("0.1") + dec("0.2"), dec("0.3"));
    EXPECT_EQ((dec("1") / dec("3")).toString(), "0.3333333333333333333333333333");
    EXPECT_EQ((dec("2") / dec("3")).toString(), "0.6666666666666666666666666667");
    // The quotient is already cut to 28 threes before the multiplication, so the product is 28
    // nines and not 1.
    EXPECT_EQ((dec("1") / dec("3") * dec("3")).toString(), "0.9999999999999999999999999999");
    EXPECT_EQ((dec("10") / dec("4")).toString(), "2.5");
    EXPECT_EQ((dec("-1") / dec("8")).toString(), "-0.125");
    EXPECT_EQ((dec("1E10") / dec("0.0001")).toString(), "100000000000000");
    EXPECT_EQ((dec("1.10") - dec("0.1")).toString(), "1");
    EXPECT_EQ(dec("1.10"), dec("1.1"));
    EXPECT_LT(dec("-2"), dec("-1.9999999999999999999999999999"));
    EXPECT_EQ(dec("-0.5").toString(), "-0.5");
    // A double is taken at 15 significant digits, so 0.1 arrives as 0.1 without its binary tail,
    // and 1.0 / 3 keeps fifteen threes.
    EXPECT_EQ(Decimal::fromDouble(0.1).toString(), "0.1");
    EXPECT_EQ(Decimal::fromDouble(1.0 / 3).toString(), "0.333333333333333");

    const char* max = "79228162514264337593543950335";
    EXPECT_EQ(dec(max).toString(), max);
    EXPECT_EQ(dec("7.9228162514264337593543950335").toString(), "7.9228162514264337593543950335");
    EXPECT_EQ(dec("0.00000000000000000000000000005").toString(), "0");  // 5E-29 rounds to even
    EXPECT_EQ(dec("0.00000000000000000000000000015").toString(), "0.0000000000000000000000000002");
    EXPECT_EQ(dec("1.00000000000000000000000000005").toString(), "1");  // 29 digits: the last rounds away
    // 1E28 still fits under the maximum of about 7.92E28. 1E29 does not, whether it comes from a
    // product or from text.
    EXPECT_EQ((dec("1E14") * dec("1E14")).toString(), "10000000000000000000000000000");
    EXPECT_EQ(dec("-0.0").toString(), "0");

    EXPECT_EQ(errorOf([&] { dec(max) + dec("1"); }), err::Overflow);
    EXPECT_EQ(errorOf([] { dec("1E15") * dec("1E14"); }), err::Overflow);
    EXPECT_EQ(errorOf([] { dec("1E29"); }), err::Overflow);
    EXPECT_EQ(errorOf([] { dec("1") / Decimal(); }), err::DivisionByZero);
    EXPECT_EQ(errorOf([] { dec("1.2.3"); }), err::TypeMismatch);
    EXPECT_EQ(errorOf([] { dec("."); }), err::TypeMismatch);

    EXPECT_EQ(dec("2.5").rounded(0), dec("2"));
    EXPECT_EQ(dec("-2.675").rounded(2), dec("-2.68"));
    // floor goes towards minus infinity and truncated towards zero, so the two part ways on
    // negative values with a fraction.
    EXPECT_EQ(dec("-2.5").floor(), dec("-3"));
    EXPECT_EQ(dec("-2.5").truncated(), dec("-2"));
}
