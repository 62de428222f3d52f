#pragma once
// Dates as the embedded database keeps them: one canonical text "yyyy-mm-dd hh:mm:ss.zzz", which sorts
// chronologically, and the texts SQL Server reads as dates (dd/mm/yyyy[ hh:mm[:ss]], yyyymmdd, ISO 8601).
#include <QByteArray>
#include <QDateTime>
#include <cstdint>

namespace vb {
class Variant;
}

namespace tsql::detail {

struct DateTime {
    int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0, msec = 0;

    // Milliseconds from 0001-01-01: orders and subtracts dates.
    int64_t key() const;
    static DateTime fromKey(int64_t key);
    int64_t dayNumber() const;          // days from 0001-01-01
    QByteArray canonical() const;       // "yyyy-mm-dd hh:mm:ss.zzz"
    QDateTime toQt() const;
    // toQt() as a Variant, without making the QDateTime of a date at an offset from UTC.
    vb::Variant toVariant() const;
    static DateTime fromQt(const QDateTime& d);
    static DateTime now();
    bool valid() const;                 // a real calendar date and time of day

private:
    int64_t wallMsecs(int64_t days) const;  // the wall time as milliseconds from 1970 as if it were UTC
};

// Dates read from the database are made from their wall time and the zone's offset of that day, looked up once a
// day and taken again every minute; a change of TZ within the process is seen at once after this call.
void zoneChanged();

enum class DateOrder { DMY, MDY, YMD };

// The canonical form exactly (fast path of the collations).
bool parseCanonical(const char* p, int n, DateTime& out);
// Any text SQL Server reads as a date under DATEFORMAT dmy (or the given order): canonical and ISO forms,
// yyyymmdd[ time], d/m/yyyy[ time] with '/', '-' or '.', two-digit years (49 and below are 20xx), a time alone,
// a.m./p.m. designators. Leading and trailing blanks are ignored; the empty text is 1900-01-01.
bool parseDate(const char* p, int n, DateTime& out, DateOrder order = DateOrder::DMY);
inline bool parseDate(const QByteArray& s, DateTime& out, DateOrder order = DateOrder::DMY) {
    return parseDate(s.constData(), int(s.size()), out, order);
}

// DATEADD / DATEDIFF / DATEPART units ("month", "mm", "m", ...). -1 when unknown.
enum class DatePart { Year, Quarter, Month, DayOfYear, Day, Week, Weekday, Hour, Minute, Second, Millisecond };
int datePartOf(const QByteArray& name);
DateTime dateAdd(DatePart part, int64_t n, const DateTime& d, bool* overflow);
int64_t dateDiff(DatePart part, const DateTime& a, const DateTime& b);
int datePart(DatePart part, const DateTime& d);

}  // namespace tsql::detail
