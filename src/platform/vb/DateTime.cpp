/*
 * Implements the language's date functions on local QDateTime values. Year, quarter and month
 * steps go through addMonths, while days and shorter intervals become wall-clock seconds and come
 * back through fromWallSeconds; both ways raise when the result leaves the date range. Now, Date
 * and Time read ClockNow, which asks the function held by clock() when one is set. Serial numbers
 * convert through toSerial and fromSerial, and TimeSerial builds its result with the latter.
 */
#include "platform/vb/DateTime.h"

#include "platform/vb/Error.h"

#include <QTime>
#include <cmath>
#include <cstdlib>
#include <unistd.h>

namespace vb {

namespace {

// While TZ is unset, glibc checks the zone file again on every local-time conversion (mktime calls tzset): a
// QDateTime of local time cost about 5 us instead of 0.3. Naming the system's own zone file keeps the same zone,
// read once; a change of the workstation's zone is then followed from the next start. Set before main, while no
// other thread reads the environment.
const bool gZonaLocalFijada = [] {
    // The leading colon makes glibc take the rest as the name of a zone file. A TZ already set is
    // left alone, and without a readable file nothing changes.
    if (std::getenv("TZ") == nullptr && ::access("/etc/localtime", R_OK) == 0) ::setenv("TZ", ":/etc/localtime", 0);
    return true;
}();

// Day 0 of the serial numbers, and the date that carries a time of day with no date of its own.
const QDate kZeroDate(1899, 12, 30);
const QDate kFirstDate(100, 1, 1);
const QDate kLastDate(9999, 12, 31);

QTime wholeSeconds(const QTime& t) { return QTime(t.hour(), t.minute(), t.second()); }

QDateTime make(const QDate& d, const QTime& t) { return QDateTime(d, t); }

// Wall-clock seconds since the Julian epoch: arithmetic on these ignores daylight-saving jumps, as the
// original's serial numbers do.
int64_t wallSeconds(const QDateTime& dt) {
    // Milliseconds are dropped here, so date arithmetic through this count gives whole seconds.
    return dt.date().toJulianDay() * 86400 + dt.time().msecsSinceStartOfDay() / 1000;
}

QDateTime fromWallSeconds(int64_t s) {
    const QDate d = QDate::fromJulianDay(s / 86400);
    // The check must come before the time is built: a negative s would give a negative remainder,
    // but its Julian day is 0 or less, far before the year 100, and raises here.
    if (!inDateRange(d)) raise(err::InvalidProcedureCall);
    return make(d, QTime::fromMSecsSinceStartOfDay(int(s % 86400) * 1000));
}

QDateTime checkedDate(const QDate& d, const QTime& t = QTime(0, 0)) {
    if (!d.isValid() || !inDateRange(d)) raise(err::InvalidProcedureCall);
    return make(d, t);
}

// Rounds an interval count to a whole number as the language does (half to even).
int64_t wholeCount(double number) {
    const double r = std::nearbyint(number);
    // Written as a negated comparison so that NaN, which compares false with everything, raises
    // too.
    if (!(std::fabs(r) < 1e15)) raise(err::InvalidProcedureCall);
    return int64_t(r);
}

QDate addMonths(const QDate& d, int64_t months) {
    // Months are counted from year 0, so carrying into the year is a plain division. 31/01/2024
    // plus 1 month is 24289, which is year 2024 with remainder 1, February; the day is then cut
    // from 31 to 29.
    const int64_t total = int64_t(d.year()) * 12 + (d.month() - 1) + months;
    if (total < 100 * 12 || total > 9999 * 12 + 11) raise(err::InvalidProcedureCall);
    const int year = int(total / 12);
    const int month = int(total % 12) + 1;
    const int day = std::min(d.day(), QDate(year, month, 1).daysInMonth());
    return QDate(year, month, day);
}

// Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 0 before 1 is added.
int vbDayOfWeek(const QDate& d) { return d.dayOfWeek() % 7 + 1; }  // Sunday 1 .. Saturday 7

int firstDay(DayOfWeek first) { return first == vbUseSystemDayOfWeek ? vbSunday : int(first); }

int64_t weekStart(const QDate& d, DayOfWeek first) {
    // Goes back to the latest first day of the week, on or before d. Adding 7 keeps the remainder
    // from going negative: with weeks from Monday (2), a Sunday (1) goes back 6 days.
    return d.toJulianDay() - (vbDayOfWeek(d) - firstDay(first) + 7) % 7;
}

// Rounds down where C++ division truncates: -1 by 12 is -1, not 0. DateSerial needs this for
// months before the start of year 0.
int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

QString key(const QString& interval) { return interval.trimmed().toLower(); }

int weekOfYear(const QDate& d, DayOfWeek first, FirstWeekOfYear rule) {
    const QDate jan1(d.year(), 1, 1);
    const int wdJan1 = Weekday(QDateTime(jan1, QTime(0, 0)), DayOfWeek(firstDay(first)));
    int64_t start = weekStart(jan1, first);  // vbFirstJan1: the week holding 1 January
    // From the fifth position on, 1 January leaves at most three days of its week in the new year,
    // so week 1 starts a week later. With weeks from Monday, 1 January 2027 is a Friday, position
    // 5, and week 1 starts on 4 January.
    if (rule == vbFirstFourDays && wdJan1 > 4) start += 7;
    if (rule == vbFirstFullWeek && wdJan1 != 1) start += 7;
    // Days before week 1 belong to the last week of the year before, found by asking for its 31
    // December: 1 January 2027 in the example above is in week 53. That date lies after the start
    // of its own year's week 1, so the recursion goes one level deep.
    if (d.toJulianDay() < start) return weekOfYear(QDate(d.year() - 1, 12, 31), first, rule);
    return int((d.toJulianDay() - start) / 7 + 1);
}

}  // namespace

bool inDateRange(const QDate& date) { return date.isValid() && date >= kFirstDate && date <= kLastDate; }

namespace {
std::function<QDateTime()>& clock() {
    static std::function<QDateTime()> c;
    return c;
}
}  // namespace

void SetClock(std::function<QDateTime()> c) { clock() = std::move(c); }

bool ClockIsSet() { return bool(clock()); }

QDateTime ClockNow() { return clock() ? clock()() : QDateTime::currentDateTime(); }

QDateTime Now() {
    // The clock is read once: separate readings for the date and the time could fall on either
    // side of midnight and give a moment a day off.
    const QDateTime now = ClockNow();
    return make(now.date(), wholeSeconds(now.time()));
}

QDateTime Date() { return make(ClockNow().date(), QTime(0, 0)); }

QDateTime Time() { return make(kZeroDate, wholeSeconds(ClockNow().time())); }

double toSerial(const QDateTime& date) {
    const double days = double(date.date().toJulianDay() - kZeroDate.toJulianDay());
    const double fraction = date.time().msecsSinceStartOfDay() / 86400000.0;
    // Before the zero date the fraction still counts forward in the day: -1.25 is 29/12/1899 06:00.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime fromSerial(double serial) {
    // -657434 is 1 January 100 and 2958465 is 31 December 9999. The bounds lie one day further
    // out, exclusive, because the fraction counts forward on both sides of zero: -657434.75 is
    // still the first day, at 18:00.
    if (!std::isfinite(serial) || serial <= -657435.0 || serial >= 2958466.0) raise(err::Overflow);
    const double days = std::trunc(serial);
    // Rounding to the nearest second removes the binary error of the fraction. It can reach a full
    // 86400, as for 0.999999, which then becomes midnight of the next day.
    int64_t secs = std::llround(std::fabs(serial - days) * 86400.0);
    QDate d = kZeroDate.addDays(int64_t(days));
    if (secs >= 86400) {
        d = d.addDays(1);
        secs = 0;
    }
    // Checked again because that carry can pass the last day.
    if (!inDateRange(d)) raise(err::Overflow);
    return make(d, QTime::fromMSecsSinceStartOfDay(int(secs) * 1000));
}

QDateTime DateValue(const QDateTime& date) { return make(date.date(), QTime(0, 0)); }

QDateTime TimeValue(const QDateTime& date) { return make(kZeroDate, date.time()); }

QDateTime DateAdd(const QString& interval, double number, const QDateTime& date) {
    const QString k = key(interval);
    const int64_t n = wholeCount(number);
    if (k == u"yyyy") return checkedDate(addMonths(date.date(), n * 12), date.time());
    if (k == u"q") return checkedDate(addMonths(date.date(), n * 3), date.time());
    if (k == u"m") return checkedDate(addMonths(date.date(), n), date.time());
    // "y" and "w" add single days just as "d" does; "ww" is the one that adds seven.
    if (k == u"d" || k == u"y" || k == u"w") return fromWallSeconds(wallSeconds(date) + n * 86400);
    if (k == u"ww") return fromWallSeconds(wallSeconds(date) + n * 7 * 86400);
    if (k == u"h") return fromWallSeconds(wallSeconds(date) + n * 3600);
    if (k == u"n") return fromWallSeconds(wallSeconds(date) + n * 60);
    if (k == u"s") return fromWallSeconds(wallSeconds(date) + n);
    raise(err::InvalidProcedureCall);
}

int64_t DateDiff(const QString& interval, const QDateTime& date1, const QDateTime& date2, DayOfWeek firstDayOfWeek) {
    const QString k = key(interval);
    const QDate d1 = date1.date(), d2 = date2.date();
    if (k == u"yyyy") return d2.year() - d1.year();
    // Numbering the quarters from year 0 makes the difference count boundaries: 31/12/2025 is 8103
    // and 01/01/2026 is 8104, so one day apart counts as 1 quarter.
    if (k == u"q") return (d2.year() * 4 + (d2.month() - 1) / 3) - (d1.year() * 4 + (d1.month() - 1) / 3);
    if (k == u"m") return (d2.year() * 12 + d2.month()) - (d1.year() * 12 + d1.month());
    if (k == u"d" || k == u"y") return d2.toJulianDay() - d1.toJulianDay();
    // "w" counts full spans of seven days, "ww" the starts of weeks crossed: from a Saturday to
    // the next day "w" is 0 and "ww", with weeks from Sunday, is 1.
    if (k == u"w") return (d2.toJulianDay() - d1.toJulianDay()) / 7;
    if (k == u"ww") return (weekStart(d2, firstDayOfWeek) - weekStart(d1, firstDayOfWeek)) / 7;
    const int64_t s1 = wallSeconds(date1), s2 = wallSeconds(date2);
    // Each side is cut down to its hour before subtracting, so 10:59 to 11:00 is 1.
    if (k == u"h") return floorDiv(s2, 3600) - floorDiv(s1, 3600);
    if (k == u"n") return floorDiv(s2, 60) - floorDiv(s1, 60);
    if (k == u"s") return s2 - s1;
    raise(err::InvalidProcedureCall);
}

int DatePart(const QString& interval, const QDateTime& date, DayOfWeek firstDayOfWeek,
             FirstWeekOfYear firstWeekOfYear) {
    const QString k = key(interval);
    const QDate d = date.date();
    if (k == u"yyyy") return d.year();
    if (k == u"q") return (d.month() - 1) / 3 + 1;
    if (k == u"m") return d.month();
    if (k == u"y") return d.dayOfYear();
    if (k == u"d") return d.day();
    if (k == u"w") return Weekday(date, firstDayOfWeek);
    if (k == u"ww")
        return weekOfYear(d, firstDayOfWeek, firstWeekOfYear == vbUseSystem ? vbFirstJan1 : firstWeekOfYear);
    if (k == u"h") return date.time().hour();
    if (k == u"n") return date.time().minute();
    if (k == u"s") return date.time().second();
    raise(err::InvalidProcedureCall);
}

QDateTime DateSerial(int year, int month, int day) {
    if (year >= 0 && year <= 29)
        year += 2000;
    else if (year >= 30 && year <= 99)
        year += 1900;
    // Counting months from zero makes the rollover a division: month 0 of 2026 is 24311, which
    // gives year 2025 and month 12.
    const int64_t total = int64_t(year) * 12 + (int64_t(month) - 1);
    const int64_t y = floorDiv(total, 12);
    const int m = int(total - y * 12) + 1;
    // One year more is allowed on each side because the day can still bring the date back: year
    // 100, month 0, day 32 is 1 January 100. checkedDate decides on the final date.
    if (y < 99 || y > 10000) raise(err::InvalidProcedureCall);
    return checkedDate(QDate(int(y), m, 1).addDays(int64_t(day) - 1));
}

QDateTime TimeSerial(int hour, int minute, int second) {
    // Parts are summed before conversion, so they may exceed their usual ranges: 25 hours is 90000
    // seconds, 01:00 on 31/12/1899.
    const int64_t total = int64_t(hour) * 3600 + int64_t(minute) * 60 + second;
    return fromSerial(double(total) / 86400.0);
}

int Weekday(const QDateTime& date, DayOfWeek firstDayOfWeek) {
    return (vbDayOfWeek(date.date()) - firstDay(firstDayOfWeek) + 7) % 7 + 1;
}

int Year(const QDateTime& date) { return date.date().year(); }
int Month(const QDateTime& date) { return date.date().month(); }
int Day(const QDateTime& date) { return date.date().day(); }
int Hour(const QDateTime& date) { return date.time().hour(); }
int Minute(const QDateTime& date) { return date.time().minute(); }
int Second(const QDateTime& date) { return date.time().second(); }

// Reads the workstation's time directly, so a clock given to SetClock does not affect it.
double Timer() { return QTime::currentTime().msecsSinceStartOfDay() / 1000.0; }

}  // namespace vb
