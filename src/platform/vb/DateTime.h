#pragma once
// Dates and times of the original language. A Date is a QDateTime of local wall-clock time, whole seconds, from
// 1 Jan 100 to 31 Dec 9999; its serial number is days since 30 Dec 1899 with the time as the fraction.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

namespace vb {

enum DayOfWeek {
    vbUseSystemDayOfWeek = 0,
    vbSunday = 1,
    vbMonday,
    vbTuesday,
    vbWednesday,
    vbThursday,
    vbFriday,
    vbSaturday
};
enum FirstWeekOfYear { vbUseSystem = 0, vbFirstJan1 = 1, vbFirstFourDays = 2, vbFirstFullWeek = 3 };

// The program's clock: the workstation's, unless one is set (tests set one, so that none depends on the calendar;
// an empty function puts the workstation's back). Now, Date, Time and the embedded database's GETDATE read it.
void SetClock(std::function<QDateTime()> clock);
bool ClockIsSet();
// The clock's local date and time, to the millisecond.
QDateTime ClockNow();

// Current date and time to the second; today at midnight; the time of day on the zero date (30/12/1899).
QDateTime Now();
QDateTime Date();
QDateTime Time();

// Serial number <-> date; raises 6 outside the language's date range.
double toSerial(const QDateTime& date);
QDateTime fromSerial(double serial);
bool inDateRange(const QDate& date);

// The date part and the time part of a date (the time part on the zero date).
QDateTime DateValue(const QDateTime& date);
QDateTime TimeValue(const QDateTime& date);

// Intervals: "yyyy" years, "q" quarters, "m" months, "y" "d" "w" days, "ww" weeks, "h" hours, "n" minutes,
// "s" seconds (case ignored); another text, or a result outside the date range, raises 5.
// Adding months keeps the day, or takes the month's last day when it has fewer.
QDateTime DateAdd(const QString& interval, double number, const QDateTime& date);
// Boundaries crossed from date1 to date2 (negative when date2 is earlier).
int64_t DateDiff(const QString& interval, const QDateTime& date1, const QDateTime& date2,
                 DayOfWeek firstDayOfWeek = vbSunday);
int DatePart(const QString& interval, const QDateTime& date, DayOfWeek firstDayOfWeek = vbSunday,
             FirstWeekOfYear firstWeekOfYear = vbFirstJan1);
// Months and days out of range roll over (month 13 is January of the next year, day 0 the last of the month
// before); years 0..29 are 2000..2029 and 30..99 are 1930..1999. Raises 5 outside the date range.
QDateTime DateSerial(int year, int month, int day);
QDateTime TimeSerial(int hour, int minute, int second);
// 1..7 from the given first day of the week (Sunday by default).
int Weekday(const QDateTime& date, DayOfWeek firstDayOfWeek = vbSunday);

int Year(const QDateTime& date);
int Month(const QDateTime& date);
int Day(const QDateTime& date);
int Hour(const QDateTime& date);
int Minute(const QDateTime& date);
int Second(const QDateTime& date);

// Seconds since midnight, with hundredths.
double Timer();

}  // namespace vb
