/*
 * Checks date arithmetic on QDateTime values against fixed calendar results. A text code picks the
 * interval, with m for the month and n for the minute. Dates are also converted to serial numbers,
 * which count days from 30 December 1899 and hold the time of day as the fraction. Years run from
 * 100 to 9999, and leaving that range raises Overflow in fromSerial but InvalidProcedureCall in
 * DateAdd and DateSerial.
 */
#include "VbTest.h"

#include "platform/vb/DateTime.h"

using namespace vb;

namespace {
QDateTime at(int y, int m, int d, int h = 0, int n = 0, int s = 0) { return QDateTime(QDate(y, m, d), QTime(h, n, s)); }
}  // namespace

using DateTimeTest = VbTest;

TEST_F(DateTimeTest, DateAddKeepsTheDayOrTakesTheMonthsLast) {
    EXPECT_EQ(DateAdd("m", 1, at(2026, 1, 31)), at(2026, 2, 28));
    EXPECT_EQ(DateAdd("m", 1, at(2024, 1, 31)), at(2024, 2, 29));
    // Thirteen months back is February 2025, whose last day replaces the 31; the hour stays.
    EXPECT_EQ(DateAdd("M", -13, at(2026, 3, 31, 10)), at(2025, 2, 28, 10));
    EXPECT_EQ(DateAdd("yyyy", 1, at(2024, 2, 29)), at(2025, 2, 28));
    EXPECT_EQ(DateAdd("q", 1, at(2026, 11, 30)), at(2027, 2, 28));
    EXPECT_EQ(DateAdd("d", -1, at(2026, 3, 1)), at(2026, 2, 28));
    EXPECT_EQ(DateAdd("ww", 2, at(2026, 12, 25)), at(2027, 1, 8));
    EXPECT_EQ(DateAdd("h", 25, at(2026, 1, 31, 10)), at(2026, 2, 1, 11));
    EXPECT_EQ(DateAdd("n", -90, at(2026, 1, 1, 0, 30)), at(2025, 12, 31, 23));
    EXPECT_EQ(DateAdd("s", 61, at(2026, 1, 1)), at(2026, 1, 1, 0, 1, 1));
    EXPECT_EQ(DateAdd("d", 2.5, at(2026, 1, 1)), at(2026, 1, 3));  // rounded half to even
    EXPECT_EQ(errorOf([] { DateAdd("x", 1, at(2026, 1, 1)); }), err::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { DateAdd("yyyy", 8000, at(2026, 1, 1)); }), err::InvalidProcedureCall);
    EXPECT_EQ(errorOf([] { DateAdd("d", -1, at(100, 1, 1)); }), err::InvalidProcedureCall);
}

TEST_F(DateTimeTest, DateDiffCountsBoundaries) {
    struct Case {
        const char* interval;
        QDateTime from, to;
        int64_t expected;
    };
    // The result counts the interval starts crossed, not the time elapsed: 23:59 to midnight is
    // already one day. The code w differs, as it counts whole blocks of seven days: the 13 days
    // from 31 January to 13 February give 1.
    const std::vector<Case> cases = {
        {"d", at(2026, 1, 31, 23, 59), at(2026, 2, 1), 1},
        {"d", at(2026, 2, 1), at(2026, 1, 1), -31},
        {"m", at(2026, 1, 31), at(2026, 2, 1), 1},
        {"yyyy", at(2025, 12, 31), at(2026, 1, 1), 1},
        {"q", at(2025, 12, 31), at(2026, 4, 1), 2},
        {"h", at(2026, 1, 1, 10, 59), at(2026, 1, 1, 11), 1},
        {"n", at(2026, 1, 1, 10, 0, 59), at(2026, 1, 1, 10, 1), 1},
        {"s", at(2026, 1, 1), at(2025, 12, 31, 23, 59, 59), -1},
        {"w", at(2026, 1, 31), at(2026, 2, 13), 1},
        {"ww", at(2026, 1, 31), at(2026, 2, 1), 1},  // Saturday to Sunday crosses a week start
        {"ww", at(2026, 2, 1), at(2026, 2, 7), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interval);
        EXPECT_EQ(DateDiff(c.interval, c.from, c.to), c.expected);
    }
    EXPECT_EQ(DateDiff("ww", at(2026, 1, 31), at(2026, 2, 2), vbMonday), 1);
}

TEST_F(DateTimeTest, PartsSerialsAndSerialNumbers) {
    const QDateTime d = at(2026, 1, 31, 21, 5, 7);
    EXPECT_EQ(Weekday(d), 7);
    EXPECT_EQ(Weekday(d, vbMonday), 6);
    EXPECT_EQ(DatePart("q", d), 1);
    EXPECT_EQ(DatePart("y", d), 31);
    EXPECT_EQ(DatePart("ww", d), 5);
    // The week from Monday 28 December has only three days in 2027, fewer than the four it needs
    // to be week 1.
    EXPECT_EQ(DatePart("ww", at(2027, 1, 1), vbMonday, vbFirstFourDays), 53);  // Friday: week of the year before
    EXPECT_EQ(DatePart("ww", at(2026, 1, 5), vbMonday, vbFirstFullWeek), 1);
    EXPECT_EQ(DatePart("h", d), 21);
    EXPECT_EQ(Year(d) * 10000 + Month(d) * 100 + Day(d), 20260131);
    EXPECT_EQ(Hour(d) * 3600 + Minute(d) * 60 + Second(d), 21 * 3600 + 5 * 60 + 7);

    // Parts out of range carry over: month 13 is January of the next year, day 0 is the day before
    // the first, and day 60 of January 2026 is 1 March.
    EXPECT_EQ(DateSerial(2026, 13, 1), at(2027, 1, 1));
    EXPECT_EQ(DateSerial(2026, 3, 0), at(2026, 2, 28));
    EXPECT_EQ(DateSerial(2026, 0, 1), at(2025, 12, 1));
    EXPECT_EQ(DateSerial(2026, 1, 60), at(2026, 3, 1));
    EXPECT_EQ(DateSerial(26, 1, 31), at(2026, 1, 31));
    EXPECT_EQ(DateSerial(99, 1, 1), at(1999, 1, 1));
    EXPECT_EQ(TimeSerial(25, 0, 0), at(1899, 12, 31, 1));
    EXPECT_EQ(errorOf([] { DateSerial(10000, 1, 1); }), err::InvalidProcedureCall);

    EXPECT_DOUBLE_EQ(toSerial(at(1899, 12, 30)), 0);
    EXPECT_DOUBLE_EQ(toSerial(at(2023, 3, 15, 18)), 45000.75);
    // The fraction counts forward from midnight even below zero: -1.25 is day -1, 29 December,
    // plus a quarter of a day, 06:00.
    EXPECT_DOUBLE_EQ(toSerial(at(1899, 12, 29, 6)), -1.25);
    // The last two values fall on the first and last valid days, 1 January 100 and 31 December
    // 9999. The tolerance is one second.
    for (const double s : {0.0, 1.5, -1.25, 45000.999988425925, -657434.0, 2958465.5}) {
        SCOPED_TRACE(s);
        EXPECT_NEAR(toSerial(fromSerial(s)), s, 1.0 / 86400);
    }
    EXPECT_EQ(errorOf([] { fromSerial(2958466.0); }), err::Overflow);
    EXPECT_EQ(errorOf([] { fromSerial(-657435.0); }), err::Overflow);

    EXPECT_EQ(Now().time().msec(), 0);
    EXPECT_EQ(Date().time(), QTime(0, 0));
    EXPECT_EQ(Time().date(), QDate(1899, 12, 30));
}
