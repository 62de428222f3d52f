/*
 * Converts between calendar fields, a count of milliseconds from 0001-01-01, the canonical text
 * and Qt's date types, and does the arithmetic of DATEADD, DATEDIFF and DATEPART on top. Text
 * comes in through parseDate(), which fills a DateTime; key() and fromKey() carry that to a number
 * and back, which is how units of fixed length are added. The way out to Qt goes through a
 * per-thread cache of zone offsets that lasts about a minute. The fields are plain and unchecked,
 * so valid() is the test of whether they make a real date.
 */
#include "platform/tsql/Dates.h"

#include "platform/vb/DateTime.h"
#include "platform/vb/Variant.h"

#include <QDate>
#include <QHash>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace tsql::detail {

namespace {

constexpr int64_t MsPerDay = 86400000;

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    static const int d[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : d[m - 1];
}

// Days from 0001-01-01 of a proleptic Gregorian date.
int64_t daysFromCivil(int y, int m, int d) {
    // Years are counted from March, so the leap day falls at the end of one. For 1970-01-01 y
    // becomes 1969, era 4, yoe 369, doy 306 and doe 135080, and the sum is 584388 + 135080 -
    // 719468 + 719162 = 719162.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 + 719162;   // 719162: days from 0001-01-01 to 1970-01-01
}

// The inverse of daysFromCivil(): the divisors in yoe take out the leap days before dividing by
// 365. Day 719162 gives doe 135080, yoe 369, doy 306 and mp 10, which is 1 January, and the year
// goes up by one because January and February close the March-based year: 1970.
void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468 - 719162;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = int(doy - (153 * mp + 2) / 5 + 1);
    m = int(mp < 10 ? mp + 3 : mp - 9);
    y = int(yoe + era * 400 + (m <= 2));
}

// Rounds towards minus infinity where C++ division rounds towards zero: -1 over 86400000 is -1,
// not 0. b must be positive.
int64_t floorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

struct Reader {
    const char* p;
    const char* e;
    bool atEnd() const { return p >= e; }
    char peek() const { return p < e ? *p : '\0'; }
    void skipBlanks() { while (p < e && (*p == ' ' || *p == '\t')) ++p; }
    // Up to max digits; count returned, value in v.
    int digits(int max, int& v) {
        int n = 0;
        v = 0;
        while (p < e && n < max && *p >= '0' && *p <= '9') { v = v * 10 + (*p - '0'); ++p; ++n; }
        return n;
    }
    bool eat(char c) {
        if (p < e && *p == c) { ++p; return true; }
        return false;
    }
    // w must be in lower case, as only the text is folded. p moves only when the whole word
    // matches, so alternatives can be tried one after another.
    bool eatWordCI(const char* w) {
        const char* q = p;
        for (; *w; ++w, ++q) {
            if (q >= e) return false;
            char c = *q;
            if (c >= 'A' && c <= 'Z') c = char(c + 32);
            if (c != *w) return false;
        }
        p = q;
        return true;
    }
};

// One or two digits fall in 1950 to 2049: 49 gives 2049 and 50 gives 1950.
int expandYear(int y, int ndigits) {
    if (ndigits > 2) return y;
    return y <= 49 ? 2000 + y : 1900 + y;
}

// Reads h:mm with optional seconds, fraction and half-day mark; out is written only after all the
// ranges hold, so a failed read leaves it as it was.
bool readTime(Reader& r, DateTime& out) {
    int h = 0, mi = 0, s = 0, ms = 0;
    if (r.digits(2, h) == 0) return false;
    if (!r.eat(':')) return false;
    if (r.digits(2, mi) != 2) return false;
    if (r.eat(':')) {
        if (r.digits(2, s) != 2) return false;
        if (r.peek() == '.' || r.peek() == ':') {
            ++r.p;
            int v = 0, n = 0;
            while (!r.atEnd() && r.peek() >= '0' && r.peek() <= '9') {
                // Digits past the third are read but dropped, without rounding: .1239 is 123 ms.
                if (n < 3) { v = v * 10 + (r.peek() - '0'); ++n; }
                ++r.p;
            }
            if (n == 0) return false;
            // Pads a short fraction to thousandths, so .5 is 500 ms.
            while (n < 3) { v *= 10; ++n; }
            ms = v;
        }
    }
    const char* save = r.p;
    r.skipBlanks();
    bool pm = false, designator = false;
    if (r.eatWordCI("am") || r.eatWordCI("a.m.") || r.eatWordCI("a. m.")) designator = true;
    else if (r.eatWordCI("pm") || r.eatWordCI("p.m.") || r.eatWordCI("p. m.")) designator = pm = true;
    if (!designator) r.p = save;
    if (designator) {
        if (h < 1 || h > 12) return false;
        // 12 a.m. becomes hour 0 and 12 p.m. becomes 0 + 12 = 12.
        if (h == 12) h = 0;
        if (pm) h += 12;
    }
    if (h > 23 || mi > 59 || s > 59) return false;
    out.hour = h;
    out.minute = mi;
    out.second = s;
    out.msec = ms;
    return true;
}

}  // namespace

int64_t DateTime::dayNumber() const { return daysFromCivil(year, month, day); }

int64_t DateTime::key() const {
    return dayNumber() * MsPerDay + ((hour * 60 + minute) * 60 + second) * 1000LL + msec;
}

DateTime DateTime::fromKey(int64_t key) {
    DateTime d;
    // Floor division keeps rest between 0 and MsPerDay - 1 for a negative key too, so the time
    // fields come out in range.
    const int64_t days = floorDiv(key, MsPerDay);
    int64_t rest = key - days * MsPerDay;
    civilFromDays(days, d.year, d.month, d.day);
    d.msec = int(rest % 1000);
    rest /= 1000;
    d.second = int(rest % 60);
    rest /= 60;
    d.minute = int(rest % 60);
    d.hour = int(rest / 60);
    return d;
}

bool DateTime::valid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month) &&
           hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 && second < 60 && msec >= 0 &&
           msec < 1000;
}

QByteArray DateTime::canonical() const {
    // Fields too wide for their place, or negative, go through snprintf, as put() would cut their
    // high digits.
    if (year < 0 || year > 9999 || month < 0 || month > 99 || day < 0 || day > 99 || hour < 0 || hour > 99 || minute < 0 ||
        minute > 99 || second < 0 || second > 99 || msec < 0 || msec > 999) {
        char buf[80];
        const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03d", year, month, day, hour, minute,
                                    second, msec);
        return QByteArray(buf, n);
    }
    // Written digit by digit: every stored date and every date read goes through here.
    char b[23];
    auto put = [&](int at, int value, int width) {
        for (int i = at + width - 1; i >= at; --i, value /= 10) b[i] = char('0' + value % 10);
    };
    put(0, year, 4);
    b[4] = '-';
    put(5, month, 2);
    b[7] = '-';
    put(8, day, 2);
    b[10] = ' ';
    put(11, hour, 2);
    b[13] = ':';
    put(14, minute, 2);
    b[16] = ':';
    put(17, second, 2);
    b[19] = '.';
    put(20, msec, 3);
    return QByteArray(b, 23);
}

namespace {

// Building a local QDateTime asks the C library for the zone at every value, and glibc checks the zone file each time
// (a stat per date read). The offset of a local day is asked once instead: a day with one offset from its first to
// its last millisecond maps each of its wall times to the instant wall time - offset, exactly as the local
// constructor does, so such values are made with that offset and no lookup. Days with a change of offset (and
// dates Qt cannot place) take the local constructor.
constexpr int kUnsteady = INT_MIN;

// A monotonic clock measures the cache's age whatever is done to the system time; the coarse one
// gives up precision that whole seconds do not need.
int64_t coarseSeconds() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return ts.tv_sec;
}

struct OffsetCache {
    QHash<int64_t, int> offsets;   // day number -> offset in seconds, or kUnsteady
    int64_t takenAt = 0;
    int64_t lastDay = INT64_MIN;   // rows in date order repeat their day: the last one is kept at hand
    int lastOffset = kUnsteady;
};

OffsetCache& offsetCache() {
    thread_local OffsetCache cache;
    return cache;
}

// The offset of local day date when it is the same all day, else kUnsteady.
int offsetOfDay(const QDate& date) {
    int result = kUnsteady;
    const QDateTime noon(date, QTime(12, 0));
    if (noon.isValid()) {
        // The noon offset is a guess for the whole day, confirmed at its two ends. With 3600
        // seconds the day runs from 23:00 UTC of the day before to 22:59:59.999 UTC.
        const int offset = noon.offsetFromUtc();
        const qint64 first = QDateTime(date, QTime(0, 0), Qt::UTC).toMSecsSinceEpoch() - offset * 1000LL;
        const qint64 last = first + MsPerDay - 1;
        if (QDateTime::fromMSecsSinceEpoch(first, Qt::LocalTime).offsetFromUtc() == offset &&
            QDateTime::fromMSecsSinceEpoch(last, Qt::LocalTime).offsetFromUtc() == offset)
            result = offset;
    }
    return result;
}

int steadyOffset(int year, int month, int day, int64_t dayNumber) {
    OffsetCache& cache = offsetCache();
    // A change of the zone the C library holds reaches the cache within a minute.
    const int64_t now = coarseSeconds();
    if (now - cache.takenAt > 60 || cache.offsets.size() > 4096) {
        cache.offsets.clear();
        cache.lastDay = INT64_MIN;
        cache.takenAt = now;
    }
    if (dayNumber == cache.lastDay) return cache.lastOffset;
    auto it = cache.offsets.constFind(dayNumber);
    // kUnsteady is stored as well, so a day with a change of offset is not examined again while
    // the cache lasts.
    if (it == cache.offsets.constEnd()) it = cache.offsets.insert(dayNumber, offsetOfDay(QDate(year, month, day)));
    cache.lastDay = dayNumber;
    cache.lastOffset = it.value();
    return it.value();
}

}  // namespace

// Empties the calling thread's cache only; other threads take the new zone when their minute runs
// out. lastDay has to go too, because steadyOffset() looks at it before the hash.
void zoneChanged() {
    offsetCache().offsets.clear();
    offsetCache().lastDay = INT64_MIN;
    tzset();
}

QDateTime DateTime::toQt() const {
    const int64_t days = dayNumber();
    // Only real dates may use the cache: 30 February would get the day number of 1 or 2 March. An
    // invalid date goes to the local constructor with its fields as they are.
    const int offset = valid() ? steadyOffset(year, month, day, days) : kUnsteady;
    if (offset == kUnsteady) return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec));
    const int64_t wall = wallMsecs(days);
    if (offset == 0) return QDateTime::fromMSecsSinceEpoch(wall, Qt::UTC);
    // The result holds a fixed offset instead of local time, but its date() and time() give the
    // same wall time.
    return QDateTime::fromMSecsSinceEpoch(wall - offset * 1000LL, Qt::OffsetFromUTC, offset);
}

// Must choose its cases as toQt() does; only the last return differs.
vb::Variant DateTime::toVariant() const {
    const int64_t days = dayNumber();
    const int offset = valid() ? steadyOffset(year, month, day, days) : kUnsteady;
    if (offset == kUnsteady) return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec));
    const int64_t wall = wallMsecs(days);
    if (offset == 0) return QDateTime::fromMSecsSinceEpoch(wall, Qt::UTC);
    return vb::Variant::dateAtOffset(wall - offset * 1000LL, offset);
}

// Takes the day number the caller already has. 1970-01-02 00:00:01 gives 1 * 86400000 + 1000 =
// 86401000.
int64_t DateTime::wallMsecs(int64_t days) const {
    constexpr int64_t unixEpochDay = 719162;  // 1970-01-01 counted from 0001-01-01
    return (days - unixEpochDay) * MsPerDay + ((hour * 60 + minute) * 60 + second) * 1000LL + msec;
}

// Copies the wall-clock fields and drops the zone. A null QDateTime gives year 0 and hour -1, for
// which valid() is false.
DateTime DateTime::fromQt(const QDateTime& q) {
    DateTime d;
    const QDate a = q.date();
    const QTime t = q.time();
    d.year = a.year();
    d.month = a.month();
    d.day = a.day();
    d.hour = t.hour();
    d.minute = t.minute();
    d.second = t.second();
    d.msec = t.msec();
    return d;
}

DateTime DateTime::now() {
    if (vb::ClockIsSet()) return fromQt(vb::ClockNow());
    // The C library's local time, without QDateTime's zone lookup at every call; tzset at most once a minute, so a
    // zone given in TZ and changed by the program (the tests do) is followed.
    thread_local int64_t zoneReadAt = -3600;
    const int64_t at = coarseSeconds();
    if (at - zoneReadAt > 60) {
        // localtime_r need not look at TZ itself, so the zone is loaded here; the start value of
        // -3600 makes a thread's first call do it.
        tzset();
        zoneReadAt = at;
    }
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local;
    if (!localtime_r(&ts.tv_sec, &local)) return fromQt(QDateTime::currentDateTime());
    DateTime d;
    d.year = local.tm_year + 1900;
    d.month = local.tm_mon + 1;
    d.day = local.tm_mday;
    d.hour = local.tm_hour;
    d.minute = local.tm_min;
    d.second = local.tm_sec;
    d.msec = int(ts.tv_nsec / 1000000);
    return d;
}

// The length is tested first, so the fixed positions stay within the text. Shape and digits are
// checked but not ranges, which are left to valid(); out changes only on success.
bool parseCanonical(const char* p, int n, DateTime& out) {
    if (n != 23 || p[4] != '-' || p[7] != '-' || p[10] != ' ' || p[13] != ':' || p[16] != ':' || p[19] != '.')
        return false;
    auto num = [&](int at, int len, int& v) {
        v = 0;
        for (int i = at; i < at + len; ++i) {
            if (p[i] < '0' || p[i] > '9') return false;
            v = v * 10 + (p[i] - '0');
        }
        return true;
    };
    DateTime d;
    if (!num(0, 4, d.year) || !num(5, 2, d.month) || !num(8, 2, d.day) || !num(11, 2, d.hour) ||
        !num(14, 2, d.minute) || !num(17, 2, d.second) || !num(20, 3, d.msec))
        return false;
    out = d;
    return true;
}

// Tries the canonical form first, then a time alone, then a date told apart by how many digits it
// opens with: eight, four, or one to two. out is set only on success.
bool parseDate(const char* p, int n, DateTime& out, DateOrder order) {
    if (parseCanonical(p, n, out)) return true;
    Reader r{p, p + n};
    r.skipBlanks();
    while (r.e > r.p && (r.e[-1] == ' ' || r.e[-1] == '\t')) --r.e;
    DateTime d;
    if (r.atEnd()) {
        out = d;   // '' is 1900-01-01, as SQL Server reads it
        return true;
    }
    // A time alone belongs to 1900-01-01.
    {
        Reader t = r;
        int v;
        if (t.digits(2, v) > 0 && t.peek() == ':') {
            if (!readTime(r, d)) return false;
            r.skipBlanks();
            if (!r.atEnd() || !d.valid()) return false;
            out = d;
            return true;
        }
    }
    int a = 0, b = 0, c = 0;
    const char* start = r.p;
    const int na = r.digits(8, a);
    if (na == 8) {
        d.year = a / 10000;
        d.month = a / 100 % 100;
        d.day = a % 100;
    } else if (na == 4 && (r.peek() == '-' || r.peek() == '/' || r.peek() == '.')) {
        const char sep = *r.p++;
        // The second separator must equal the first, so 2024-01/31 fails. Year first is fixed here
        // whatever order says.
        if (r.digits(2, b) == 0 || !r.eat(sep) || r.digits(2, c) == 0) return false;
        d.year = a;
        d.month = b;
        d.day = c;
    } else if ((na == 1 || na == 2) && (r.peek() == '/' || r.peek() == '-' || r.peek() == '.')) {
        const char sep = *r.p++;
        if (r.digits(2, b) == 0 || !r.eat(sep)) return false;
        const int nc = r.digits(4, c);
        if (nc != 2 && nc != 4) return false;
        // 3/4/24 is 3 April 2024 under DMY, 4 March 2024 under MDY and 24 April 2003 under YMD.
        switch (order) {
        case DateOrder::DMY: d.day = a; d.month = b; d.year = expandYear(c, nc); break;
        case DateOrder::MDY: d.month = a; d.day = b; d.year = expandYear(c, nc); break;
        case DateOrder::YMD: d.year = expandYear(a, na); d.month = b; d.day = c; break;
        }
    } else {
        (void)start;
        return false;
    }
    if (!r.atEnd()) {
        if (r.peek() == 'T' || r.peek() == 't') ++r.p;
        else if (r.peek() == ' ' || r.peek() == '\t') r.skipBlanks();
        else return false;
        if (!readTime(r, d)) return false;
        r.skipBlanks();
        if (!r.atEnd()) return false;
    }
    // The digits were split without checks, so 31/02/2024 is refused here.
    if (!d.valid()) return false;
    out = d;
    return true;
}

// Some short names mislead: y is the day of the year, m the month, n the minute and w the weekday.
// The result is the DatePart as an int, leaving -1 free for unknown names.
int datePartOf(const QByteArray& raw) {
    const QByteArray n = raw.trimmed().toLower();
    struct Name { const char* n; DatePart p; };
    static const Name names[] = {
        {"year", DatePart::Year}, {"yy", DatePart::Year}, {"yyyy", DatePart::Year},
        {"quarter", DatePart::Quarter}, {"qq", DatePart::Quarter}, {"q", DatePart::Quarter},
        {"month", DatePart::Month}, {"mm", DatePart::Month}, {"m", DatePart::Month},
        {"dayofyear", DatePart::DayOfYear}, {"dy", DatePart::DayOfYear}, {"y", DatePart::DayOfYear},
        {"day", DatePart::Day}, {"dd", DatePart::Day}, {"d", DatePart::Day},
        {"week", DatePart::Week}, {"wk", DatePart::Week}, {"ww", DatePart::Week},
        {"weekday", DatePart::Weekday}, {"dw", DatePart::Weekday}, {"w", DatePart::Weekday},
        {"hour", DatePart::Hour}, {"hh", DatePart::Hour},
        {"minute", DatePart::Minute}, {"mi", DatePart::Minute}, {"n", DatePart::Minute},
        {"second", DatePart::Second}, {"ss", DatePart::Second}, {"s", DatePart::Second},
        {"millisecond", DatePart::Millisecond}, {"ms", DatePart::Millisecond},
    };
    for (const Name& x : names)
        if (n == x.n) return int(x.p);
    return -1;
}

DateTime dateAdd(DatePart part, int64_t n, const DateTime& d, bool* overflow) {
    *overflow = false;
    auto addMonths = [&](int64_t months) {
        // Months are counted from year 0, so 12 to 119999 covers years 1 to 9999. 31 January 2023
        // plus one is 2023 * 12 + 0 + 1 = 24277, which is year 2023, month 2, and day 31 is cut to
        // 28.
        const int64_t total = int64_t(d.year) * 12 + (d.month - 1) + months;
        DateTime x = d;
        if (total < 12 || total >= 10000 * 12) { *overflow = true; return d; }
        x.year = int(total / 12);
        x.month = int(total % 12) + 1;
        // A day past the end of the new month becomes its last day (31 January + 1 month = end of February).
        x.day = std::min(d.day, daysInMonth(x.year, x.month));
        return x;
    };
    int64_t unit = 0;
    switch (part) {
    case DatePart::Year: return addMonths(n * 12);
    case DatePart::Quarter: return addMonths(n * 3);
    case DatePart::Month: return addMonths(n);
    case DatePart::DayOfYear:
    case DatePart::Day:
    case DatePart::Weekday: unit = MsPerDay; break;
    case DatePart::Week: unit = 7 * MsPerDay; break;
    case DatePart::Hour: unit = 3600000; break;
    case DatePart::Minute: unit = 60000; break;
    case DatePart::Second: unit = 1000; break;
    case DatePart::Millisecond: unit = 1; break;
    }
    // Units of fixed length are added on the millisecond scale; a result outside years 1 to 9999
    // gives back d with overflow set.
    const int64_t k = d.key() + n * unit;
    const DateTime x = DateTime::fromKey(k);
    if (x.year < 1 || x.year > 9999) { *overflow = true; return d; }
    return x;
}

// Counts the unit boundaries between a and b, not the time elapsed: 31 December 2023 23:59 to 1
// January 2024 00:00 is one minute, one day and one year. Boundaries crossed backwards count as
// negative.
int64_t dateDiff(DatePart part, const DateTime& a, const DateTime& b) {
    switch (part) {
    case DatePart::Year: return b.year - a.year;
    case DatePart::Quarter: return (b.year * 4 + (b.month - 1) / 3) - (a.year * 4 + (a.month - 1) / 3);
    case DatePart::Month: return (b.year * 12 + b.month) - (a.year * 12 + a.month);
    case DatePart::DayOfYear:
    case DatePart::Day:
    case DatePart::Weekday: return b.dayNumber() - a.dayNumber();
    // Weeks are counted by the Sundays crossed (0001-01-01 was a Monday).
    case DatePart::Week: return floorDiv(b.dayNumber() + 1, 7) - floorDiv(a.dayNumber() + 1, 7);
    // 10:59 to 11:00 is one hour, because each side is floored before subtracting.
    case DatePart::Hour: return floorDiv(b.key(), 3600000) - floorDiv(a.key(), 3600000);
    case DatePart::Minute: return floorDiv(b.key(), 60000) - floorDiv(a.key(), 60000);
    case DatePart::Second: return floorDiv(b.key(), 1000) - floorDiv(a.key(), 1000);
    case DatePart::Millisecond: return b.key() - a.key();
    }
    return 0;
}

int datePart(DatePart part, const DateTime& d) {
    const int64_t dn = d.dayNumber();
    const int doy = int(dn - daysFromCivil(d.year, 1, 1)) + 1;
    switch (part) {
    case DatePart::Year: return d.year;
    case DatePart::Quarter: return (d.month - 1) / 3 + 1;
    case DatePart::Month: return d.month;
    case DatePart::DayOfYear: return doy;
    case DatePart::Day: return d.day;
    case DatePart::Week: {
        // Weeks begin on Sunday (DATEFIRST 7); week 1 holds 1 January.
        const int jan1Weekday = int((daysFromCivil(d.year, 1, 1) + 1) % 7);   // 0 = Sunday
        // 1 January 2024 was a Monday, so jan1Weekday is 1: Saturday the 6th gives (5 + 1) / 7 + 1
        // = 1 and Sunday the 7th gives (6 + 1) / 7 + 1 = 2.
        return (doy - 1 + jan1Weekday) / 7 + 1;
    }
    case DatePart::Weekday: return int((dn + 1) % 7) + 1;   // 1 = Sunday
    case DatePart::Hour: return d.hour;
    case DatePart::Minute: return d.minute;
    case DatePart::Second: return d.second;
    case DatePart::Millisecond: return d.msec;
    }
    return 0;
}

}  // namespace tsql::detail
