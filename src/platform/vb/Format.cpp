/*
 * Renders a Variant as text under a pattern. Format deals first with Null, Empty, an empty
 * pattern, plain zeros and the named formats, then splits the pattern at its semicolons and lets
 * the first section decide between number, date and text. Numbers travel as decimal digit strings,
 * so scaling and rounding work on digits and not on binary fractions. Several named formats call
 * back into Format or formatDate with an explicit pattern. Separators and default date layouts
 * come from the Regional settings that Format fetches and passes down.
 */
#include "platform/vb/Format.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/PlainNumber.h"
#include "platform/vb/Regional.h"
#include "platform/vb/Strings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>

namespace vb {

namespace {

// --- pattern sections ------------------------------------------------------------------------------------------

QStringList splitSections(const QString& pattern) {
    // Quotes and backslashes stay in the sections because the later parsers read them again; only
    // the dividing semicolons go. The pattern 0;"a;b" gives the two sections 0 and "a;b". An empty
    // pattern still gives one empty section, so callers may use sections[0] without a check.
    QStringList sections;
    QString cur;
    bool quoted = false;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"') quoted = !quoted;
        // The escaped character is copied along with its backslash and stepped over, so \; does
        // not divide and \" does not open a quote.
        if (c == u'\\' && !quoted && i + 1 < pattern.size()) {
            cur += c;
            cur += pattern[++i];
            continue;
        }
        if (c == u';' && !quoted) {
            sections << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    sections << cur;
    return sections;
}

// What kind of pattern a section is, judged by its placeholders outside quotes.
enum class PatternKind { Number, Date, Text, Literal };

// The first unquoted 0 or # settles the section as a number, whatever else it holds. Otherwise
// text marks beat date letters: @@/@@ is text, although the slash alone would make it a date. A
// section with neither is a literal.
PatternKind classify(const QString& section) {
    bool date = false, text = false;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == u'"') {
            const qsizetype close = section.indexOf(u'"', i + 1);
            // A quote without a partner runs to the end of the section, which also ends the loop.
            i = close < 0 ? section.size() : close;
            continue;
        }
        if (c == u'\\') {
            ++i;
            continue;
        }
        if (c == u'0' || c == u'#') return PatternKind::Number;
        const QChar l = c.toLower();
        if (l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u'n' || l == u's' || l == u'w' || l == u'q' ||
            l == u'c' || l == u't' || l == u'a' || l == u'/' || l == u':')
            date = true;
        if (c == u'@' || c == u'&' || c == u'<' || c == u'>' || c == u'!') text = true;
    }
    return text ? PatternKind::Text : date ? PatternKind::Date : PatternKind::Literal;
}

// --- numbers ---------------------------------------------------------------------------------------------------

// A number as exact decimal digits: the sign, the integer digits (no leading zeros) and the fraction digits.
struct Digits {
    bool negative = false;
    QString whole;
    QString fraction;
    bool isZero() const {
        for (const QChar c : whole + fraction)
            if (c != u'0') return false;
        return true;
    }
};

// Moves the decimal point: +2 for a percentage, -3 for each scaling comma.
void shift(Digits& d, int places) {
    // Works on all digits as one string and cuts it again at the new point, filling with zeros
    // where the point falls outside. With 5 and -3 places the point lands at -2, two zeros go in
    // front, and the cut leaves an empty whole and the fraction 005.
    QString all = d.whole + d.fraction;
    qsizetype point = d.whole.size() + places;
    while (point < 0) {
        all.prepend(u'0');
        ++point;
    }
    while (point > all.size()) all.append(u'0');
    d.whole = all.left(point);
    d.fraction = all.mid(point);
    while (d.whole.startsWith(u'0')) d.whole.remove(0, 1);
}

Digits digitsOfPlain(const QString& plain) {
    const detail::PlainNumber p = detail::parsePlainNumber(plain);
    Digits d;
    d.negative = p.negative;
    d.whole = p.digits;
    // The digits arrive as one run without a point, so the point is placed by shifting: 12.5 is
    // 125 with one fraction digit, and shifting by -1 leaves 12 and 5.
    shift(d, p.exponent - p.fracDigits);
    while (d.fraction.endsWith(u'0')) d.fraction.chop(1);
    return d;
}

QString doubleDigits(double v, int precision) {
    char buf[64];
    // %E writes one digit before the point, hence precision - 1 after it. At 15 digits the binary
    // noise of 0.1 + 0.2 disappears and the value reads as exactly 0.3.
    std::snprintf(buf, sizeof buf, "%.*E", precision - 1, v);
    return QString::fromLatin1(buf);
}

Digits digitsOf(const Variant& v) {
    switch (v.type()) {
        case VarType::Currency: return digitsOfPlain(v.currencyValue().toString());
        case VarType::Decimal: return digitsOfPlain(v.decimalValue().toString());
        // A Single holds about 7 reliable decimal digits and a Double about 15; asking for more
        // would bring conversion noise into the rounding.
        case VarType::Single: return digitsOfPlain(doubleDigits(v.singleValue(), 7));
        case VarType::Double: return digitsOfPlain(doubleDigits(v.doubleValue(), 15));
        case VarType::Date: return digitsOfPlain(doubleDigits(toSerial(v.dateValue()), 15));
        case VarType::String: {
            // Text that does not parse leaves a default Digits, which holds no digits and so
            // counts as zero.
            const auto plain = parseRegionalNumber(v.stringValue());
            return plain ? digitsOfPlain(*plain) : Digits();
        }
        default: return digitsOfPlain(QString::number(CLng(v)));
    }
}

// Rounds to `decimals` places, half away from zero; the fraction comes back exactly that long.
void roundTo(Digits& d, int decimals) {
    // Padding matters as much as rounding: formatDigits indexes the fraction by placeholder and
    // relies on it having exactly this length.
    if (d.fraction.size() <= decimals) {
        d.fraction = d.fraction.leftJustified(decimals, u'0');
        return;
    }
    // The first dropped digit alone decides. The sign is kept apart from the digits, so going up
    // always means away from zero.
    const bool up = d.fraction[decimals] >= u'5';
    QString all = d.whole + d.fraction.left(decimals);
    if (up) {
        qsizetype i = all.size() - 1;
        for (; i >= 0; --i) {
            if (all[i] == u'9') {
                all[i] = u'0';
            } else {
                all[i] = QChar(all[i].unicode() + 1);
                break;
            }
        }
        // The carry ran through every digit. 9.996 to two places becomes 999, then 000, then 1000,
        // which is cut into 10 and 00. The same step turns 0.5 into 1 at no places, where there
        // are no digits left to carry into.
        if (i < 0) all.prepend(u'1');
    }
    d.whole = all.left(all.size() - decimals);
    d.fraction = all.right(decimals);
    while (d.whole.startsWith(u'0')) d.whole.remove(0, 1);
}

struct NumberToken {
    enum Kind { Literal, Zero, Hash, Point, Exponent } kind;
    QString text;           // Literal: the text; Exponent: "E+", "e-", ...
    bool fraction = false;  // placeholder after the point
};

struct NumberPattern {
    std::vector<NumberToken> tokens;
    int intPlaceholders = 0;
    int fracPlaceholders = 0;
    int fracMinimum = 0;  // fraction digits always shown (up to the last 0)
    int intMinimum = 0;   // integer digits always shown (from the first 0)
    bool grouping = false;
    int scaling = 0;  // commas that divide by 1000
    bool percent = false;
    bool scientific = false;
    int expMinimum = 0;
};

NumberPattern parseNumberPattern(const QString& s) {
    NumberPattern p;
    bool afterPoint = false, inExponent = false;
    int pendingCommas = 0;  // commas after the last integer placeholder so far
    // Neighbouring literal characters are joined into one token, so the tokens alternate between
    // text and placeholders no more finely than needed.
    auto literal = [&](const QString& t) {
        if (!p.tokens.empty() && p.tokens.back().kind == NumberToken::Literal)
            p.tokens.back().text += t;
        else
            p.tokens.push_back({NumberToken::Literal, t});
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"') {
            const qsizetype close = s.indexOf(u'"', i + 1);
            literal(s.mid(i + 1, (close < 0 ? s.size() : close) - i - 1));
            i = close < 0 ? s.size() : close;
        } else if (c == u'\\' && i + 1 < s.size()) {
            literal(QString(s[++i]));
        } else if (c == u'0' || c == u'#') {
            if (inExponent) {
                // Placeholders after the exponent mark only set its minimum width and get no
                // token; the Exponent token writes the whole exponent. A # there adds nothing.
                if (c == u'0') ++p.expMinimum;
                continue;
            }
            if (!afterPoint) {
                // A comma between integer placeholders asks for grouping. One before the first
                // placeholder is dropped, as the count is reset here without setting the flag.
                if (pendingCommas > 0 && p.intPlaceholders > 0) p.grouping = true;
                pendingCommas = 0;
                ++p.intPlaceholders;
                if (c == u'0' && p.intMinimum == 0) p.intMinimum = -1;  // marks the first 0, counted below
            } else {
                ++p.fracPlaceholders;
                // Overwritten at each 0, so the last one counts: .0#0 always shows three fraction
                // digits.
                if (c == u'0') p.fracMinimum = p.fracPlaceholders;
            }
            p.tokens.push_back({c == u'0' ? NumberToken::Zero : NumberToken::Hash, {}, afterPoint});
        } else if (c == u'.' && !afterPoint && !inExponent) {
            afterPoint = true;
            p.tokens.push_back({NumberToken::Point, {}});
        } else if (c == u',' && !afterPoint && !inExponent) {
            ++pendingCommas;
        } else if ((c == u'E' || c == u'e') && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-') &&
                   !inExponent) {
            p.scientific = inExponent = true;
            p.tokens.push_back({NumberToken::Exponent, QString(c) + s[i + 1]});
            ++i;
        } else {
            // The percent sign sets the flag and is also kept as text, so it appears where the
            // pattern has it. Several signs still multiply by 100 once.
            if (c == u'%') p.percent = true;
            literal(QString(c));
        }
    }
    // Commas that no integer placeholder followed are scaling commas: #,##0,, has grouping from
    // the first comma and a scaling of 2 from the last two.
    p.scaling = pendingCommas;
    // Integer digits always shown: from the leftmost 0 placeholder to the point.
    int seen = 0;
    for (const auto& t : p.tokens) {
        if (t.fraction || (t.kind != NumberToken::Zero && t.kind != NumberToken::Hash)) continue;
        ++seen;
        if (t.kind == NumberToken::Zero) {
            // For #,##0 the first 0 is the fourth of four placeholders, giving 4 - 4 + 1 = 1
            // digit; for #0## it is the second, giving 3.
            p.intMinimum = p.intPlaceholders - seen + 1;
            break;
        }
    }
    if (p.intMinimum < 0) p.intMinimum = 0;
    return p;
}

// The power of ten of the first significant digit of a non-zero number: 2 for 345, -3 for 0.00345.
int leadingPower(const Digits& d) {
    // Relies on whole having no leading zeros, which shift and roundTo see to.
    if (!d.whole.isEmpty()) return int(d.whole.size()) - 1;
    int zeros = 0;
    while (zeros < d.fraction.size() && d.fraction[zeros] == u'0') ++zeros;
    return -zeros - 1;
}

QString formatDigits(Digits d, const NumberPattern& p, const Regional& r) {
    // Percentage and scaling come before any rounding, so the placeholders round the number as it
    // will be shown: 0.12345 under 0.00% becomes 12.345 and then 12.35%.
    if (p.percent) shift(d, 2);
    if (p.scaling > 0) shift(d, -3 * p.scaling);
    QString exponentText;
    if (p.scientific) {
        // Normalise so that the integer part has as many digits as there are integer placeholders.
        const int wanted = std::max(1, p.intPlaceholders);
        int exponent = 0;
        if (!d.isZero()) {
            // With 12345 and 0.00E+00 one integer digit is wanted, so the exponent is 4 - 0 = 4;
            // shifting by -4 gives 1.2345, which rounds to 1.23 and ends as 1.23E+04.
            exponent = leadingPower(d) - (wanted - 1);
            shift(d, -exponent);
            roundTo(d, p.fracPlaceholders);
            if (d.whole.size() > wanted) {  // 9.99 rounded up to 10.0
                shift(d, -1);
                ++exponent;
                // The shift made the fraction one digit longer, 000 for two placeholders, so it is
                // cut back to the length the code below expects.
                roundTo(d, p.fracPlaceholders);
            }
        } else {
            roundTo(d, p.fracPlaceholders);
        }
        const QString e = QString::number(std::abs(exponent)).rightJustified(std::max(1, p.expMinimum), u'0');
        for (const auto& t : p.tokens)
            if (t.kind == NumberToken::Exponent) {
                // E+ shows the sign either way, E- only when the exponent is negative.
                const QString sign = exponent < 0        ? QStringLiteral("-")
                                     : t.text[1] == u'+' ? QStringLiteral("+")
                                                         : QString();
                exponentText = t.text.left(1) + sign + e;
            }
    } else {
        roundTo(d, p.fracPlaceholders);
    }

    // Integer digits, padded to the minimum the 0 placeholders ask for.
    QString whole = d.whole;
    // A value below 1 has an empty whole, so 0.5 gives ,50 or .50 under #.00 and gets its leading
    // 0 only where the pattern has a 0 placeholder.
    if (whole.size() < p.intMinimum) whole = whole.rightJustified(p.intMinimum, u'0');
    const qsizetype total = whole.size();
    qsizetype next = 0;  // next digit of `whole` to write
    auto writeDigit = [&](QString& out) {
        out += whole[next++];
        // Groups are counted by the digits still to come, not by those written, so 1234567 gets a
        // separator with 6 and with 3 digits left. Padding zeros are part of the count.
        const qsizetype left = total - next;
        if (p.grouping && left > 0 && left % 3 == 0) out += r.thousandsSeparator;
    };
    // Fraction digits shown: at least up to the last 0, then while not trailing zeros.
    int fracShown = p.fracPlaceholders;
    while (fracShown > p.fracMinimum && d.fraction[fracShown - 1] == u'0') --fracShown;

    QString out;
    int intSeen = 0, fracSeen = 0;
    bool wholeWritten = p.intPlaceholders > 0;
    for (const auto& t : p.tokens) {
        switch (t.kind) {
            case NumberToken::Literal: out += t.text; break;
            case NumberToken::Zero:
            case NumberToken::Hash:
                if (!t.fraction) {
                    ++intSeen;
                    // Digits fill the placeholders from the right. Under 00-00 the number 12345
                    // leaves three slots after the first, which therefore writes 12; the others
                    // take 3, 4 and 5, giving 123-45. With fewer digits than slots the leading #
                    // placeholders write nothing.
                    const qsizetype slotsLeft = p.intPlaceholders - intSeen;  // placeholders after this one
                    // The first placeholder takes every digit beyond the placeholders' count.
                    while (next < total && total - next > slotsLeft) writeDigit(out);
                } else {
                    // fracSeen moves on even when nothing is written, so each placeholder stays
                    // tied to its own digit.
                    if (fracSeen < fracShown) out += d.fraction[fracSeen];
                    ++fracSeen;
                }
                break;
            case NumberToken::Point:
                // Without integer placeholders, as in .00, the integer digits are written just
                // ahead of the point, so 12.5 gives 12 before it and 50 after.
                if (!wholeWritten) {
                    while (next < total) writeDigit(out);
                    wholeWritten = true;
                }
                // Written even if no fraction digit follows: 2 under 0.## ends in the separator.
                out += r.decimalSeparator;
                break;
            case NumberToken::Exponent: out += exponentText; break;
        }
    }
    // Reached with neither integer placeholder nor point, as in E+0: 250 becomes 2.5, rounds to 3,
    // and the 3 is put in front of E+2.
    if (!wholeWritten) {
        QString rest;
        while (next < total) writeDigit(rest);
        out = rest + out;
    }
    return out;
}

QString formatNumber(const Variant& value, const QStringList& sections, const Regional& r) {
    Digits d = digitsOf(value);
    const bool zero = d.isZero();
    QString section = sections[0];
    bool sign = d.negative;
    // The section is chosen on the value before rounding. An empty second or third section counts
    // as missing, and the first one serves instead.
    if (zero && sections.size() >= 3 && !sections[2].isEmpty()) {
        section = sections[2];
        sign = false;
    } else if (d.negative && sections.size() >= 2 && !sections[1].isEmpty()) {
        // The negative section brings its own marking, such as parentheses, so no minus sign is
        // added: -5 under 0;(0) gives (5).
        section = sections[1];
        sign = false;
    }
    d.negative = false;
    const NumberPattern p = parseNumberPattern(section);
    // A section made of text alone, such as "none" for zero, replaces the number entirely.
    if (p.intPlaceholders == 0 && p.fracPlaceholders == 0 && !p.scientific) {
        QString out;
        for (const auto& t : p.tokens) out += t.text;
        return out;
    }
    QString out = formatDigits(d, p, r);
    // A value that rounds to nothing shows no minus sign.
    bool allZero = true;
    for (const QChar c : out)
        if (c.isDigit() && c != u'0') allZero = false;
    return (sign && !allZero) ? u'-' + out : out;
}

// --- dates -----------------------------------------------------------------------------------------------------

QString two(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

// Declared ahead because generalDate and formatDate call each other. The regional layouts must
// therefore not contain the tokens that expand to themselves, or the calls would not end.
QString formatDate(const QDateTime& dt, const QString& pattern, const Regional& r);

QString generalDate(const QDateTime& dt, const Regional& r) {
    // The whole first second of the day counts as midnight, as the time would show as zeros
    // anyway.
    const bool midnight = dt.time().msecsSinceStartOfDay() < 1000;
    // 30 December 1899 is day zero of the date serials and stands for a time without a date. The
    // test comes before the midnight one, so a zero date shows its time and not that day.
    if (dt.date() == QDate(1899, 12, 30)) return formatDate(dt, r.longTimeFormat, r);
    if (midnight) return formatDate(dt, r.shortDateFormat, r);
    return formatDate(dt, r.shortDateFormat, r) + u' ' + formatDate(dt, r.longTimeFormat, r);
}

bool startsWithCI(const QString& s, qsizetype i, QLatin1StringView what) {
    return QStringView(s).mid(i, what.size()).compare(what, Qt::CaseInsensitive) == 0;
}

// Takes 0 to 99 only, since each half must be a single digit, and moves the caller's pointer on by
// two.
void putTwo(char16_t*& out, int v) {
    *out++ = char16_t(u'0' + v / 10);
    *out++ = char16_t(u'0' + v % 10);
}

// The day and the time as the regional settings write them by default, written straight into place: every date a
// form shows or a statement carries goes through one of them. nullopt for any other pattern.
std::optional<QString> fixedDate(const QDateTime& dt, const QString& pattern, const Regional& r) {
    if (pattern == u"dd/mm/yyyy") {
        const QDate d = dt.date();
        // Beyond four digits the year would not fit the two putTwo calls below, so such dates take
        // the general way through formatDate.
        if (!d.isValid() || d.year() < 0 || d.year() > 9999) return std::nullopt;
        // The text starts uninitialised, so exactly ten characters have to be written: two for the
        // day, two for the month, four for the year and two separators.
        QString s(10, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(s.data());
        putTwo(out, d.day());
        *out++ = r.dateSeparator.unicode();
        putTwo(out, d.month());
        *out++ = r.dateSeparator.unicode();
        putTwo(out, d.year() / 100);
        putTwo(out, d.year() % 100);
        return s;
    }
    if (pattern == u"hh:nn:ss") {
        const QTime t = dt.time();
        if (!t.isValid()) return std::nullopt;
        QString s(8, Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(s.data());
        putTwo(out, t.hour());
        *out++ = r.timeSeparator.unicode();
        putTwo(out, t.minute());
        *out++ = r.timeSeparator.unicode();
        putTwo(out, t.second());
        return s;
    }
    return std::nullopt;
}

QString formatDate(const QDateTime& dt, const QString& pattern, const Regional& r) {
    // The fixed layouts match only in this exact lower-case spelling; any other goes through the
    // token loop.
    if (auto fixed = fixedDate(dt, pattern, r)) return *std::move(fixed);
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Twelve-hour clock when the pattern holds an AM/PM marker.
    bool twelve = false;
    for (const auto m : {QLatin1StringView("am/pm"), QLatin1StringView("a/p"), QLatin1StringView("ampm")})
        if (pattern.contains(m, Qt::CaseInsensitive)) twelve = true;
    // On the twelve-hour clock both 0 and 12 show as 12, and 13 shows as 1.
    const int hour = twelve ? (t.hour() % 12 == 0 ? 12 : t.hour() % 12) : t.hour();
    const bool pm = t.hour() >= 12;

    QString out;
    bool lastWasHour = false;
    const qsizetype n = pattern.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = pattern[i];
        const QChar l = c.toLower();
        // The length of a run of the same letter, in either case, selects the form of the token. A
        // branch that cuts run down leaves the remaining letters to be read as a new token.
        qsizetype run = 1;
        while (i + run < n && pattern[i + run].toLower() == l) ++run;
        bool hourToken = false;
        if (c == u'"') {
            const qsizetype close = pattern.indexOf(u'"', i + 1);
            out += pattern.mid(i + 1, (close < 0 ? n : close) - i - 1);
            i = close < 0 ? n : close + 1;
            continue;
        }
        if (c == u'\\' && i + 1 < n) {
            out += pattern[i + 1];
            i += 2;
            continue;
        }
        // The markers are tested before the single letters, or the m in them would be read as a
        // month. The case of the first letter sets the case of the output.
        if (startsWithCI(pattern, i, QLatin1StringView("am/pm"))) {
            const bool lowerCase = c.isLower();
            out += pm ? (lowerCase ? QStringLiteral("pm") : QStringLiteral("PM"))
                      : (lowerCase ? QStringLiteral("am") : QStringLiteral("AM"));
            i += 5;
            continue;
        }
        if (startsWithCI(pattern, i, QLatin1StringView("a/p"))) {
            const bool lowerCase = c.isLower();
            out += pm ? (lowerCase ? u'p' : u'P') : (lowerCase ? u'a' : u'A');
            i += 3;
            continue;
        }
        if (startsWithCI(pattern, i, QLatin1StringView("ampm"))) {
            out += pm ? r.pmDesignator : r.amDesignator;
            i += 4;
            continue;
        }
        if (l == u'd') {
            // The run is capped for the choice only; all its letters are consumed. Five expand to
            // the regional short date, six or more to the long one.
            switch (std::min<qsizetype>(run, 6)) {
                case 1: out += QString::number(d.day()); break;
                case 2: out += two(d.day()); break;
                case 3: out += Regional::weekdayName(Weekday(dt), true); break;
                case 4: out += Regional::weekdayName(Weekday(dt)); break;
                case 5: out += formatDate(dt, r.shortDateFormat, r); break;
                default: out += formatDate(dt, r.longDateFormat, r); break;
            }
        } else if (l == u'w') {
            out += QString::number(run == 1 ? Weekday(dt) : DatePart(QStringLiteral("ww"), dt));
            run = std::min<qsizetype>(run, 2);
        } else if (l == u'm') {
            // In hh:mm the colon is no letter, so lastWasHour still holds and mm is the minute; in
            // dd/mm it is the month. Three or more letters are a month name even after an hour.
            if (lastWasHour && run <= 2) {
                out += run == 1 ? QString::number(t.minute()) : two(t.minute());
            } else {
                switch (std::min<qsizetype>(run, 4)) {
                    case 1: out += QString::number(d.month()); break;
                    case 2: out += two(d.month()); break;
                    case 3: out += Regional::monthName(d.month(), true); break;
                    default: out += Regional::monthName(d.month()); break;
                }
            }
        } else if (l == u'q') {
            // August gives (8 - 1) / 3 + 1 = 3.
            out += QString::number((d.month() - 1) / 3 + 1);
            run = 1;
        } else if (l == u'y') {
            // One y is the day of the year, two the last two digits of the year, and three or more
            // the full year.
            if (run == 1)
                out += QString::number(d.dayOfYear());
            else if (run == 2)
                out += two(d.year() % 100);
            else
                out += QString::number(d.year()).rightJustified(4, u'0');
        } else if (l == u'h') {
            out += run == 1 ? QString::number(hour) : two(hour);
            run = std::min<qsizetype>(run, 2);
            hourToken = true;
        } else if (l == u'n') {
            out += run == 1 ? QString::number(t.minute()) : two(t.minute());
            run = std::min<qsizetype>(run, 2);
        } else if (l == u's') {
            out += run == 1 ? QString::number(t.second()) : two(t.second());
            run = std::min<qsizetype>(run, 2);
        } else if (l == u't' && run >= 5) {
            // Fewer than five t letters are no token and are copied as text by the last branch.
            out += formatDate(dt, r.longTimeFormat, r);
            run = 5;
        } else if (l == u'c') {
            out += generalDate(dt, r);
            run = 1;
        } else if (c == u'/') {
            out += r.dateSeparator;
            run = 1;
        } else if (c == u':') {
            out += r.timeSeparator;
            run = 1;
        } else {
            out += c;
            run = 1;
        }
        // "m" is the minute right after an hour, with only separators between.
        if (hourToken)
            lastWasHour = true;
        else if (l.isLetter())
            lastWasHour = false;
        i += run;
    }
    return out;
}

// --- texts -----------------------------------------------------------------------------------------------------

QString formatText(const QString& text, const QString& pattern) {
    bool leftToRight = false, toLower = false, toUpper = false;
    int places = 0;
    for (const QChar c : pattern) {
        if (c == u'!')
            leftToRight = true;
        else if (c == u'<')
            toLower = true;
        else if (c == u'>')
            toUpper = true;
        else if (c == u'@' || c == u'&')
            ++places;
    }
    // With both marks in the pattern, upper case wins.
    QString s = toUpper ? UCase(text) : toLower ? LCase(text) : text;
    // Characters for each slot: right to left unless "!", the overflow at the far end.
    QString extra;
    if (s.size() > places) {
        // Text longer than the slots is never cut. Under @@-@@ the text 12345 puts the 1 in front
        // and fills the slots with 2345, giving 123-45; with ! the surplus goes to the end.
        extra = leftToRight ? s.mid(places) : s.left(s.size() - places);
        s = leftToRight ? s.left(places) : s.right(places);
    }
    const int missing = places - int(s.size());
    QString out = leftToRight ? QString() : extra;
    int place = 0, used = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"') {
            const qsizetype close = pattern.indexOf(u'"', i + 1);
            out += pattern.mid(i + 1, (close < 0 ? pattern.size() : close) - i - 1);
            i = close < 0 ? pattern.size() : close;
        } else if (c == u'\\' && i + 1 < pattern.size()) {
            out += pattern[++i];
        } else if (c == u'@' || c == u'&') {
            // Empty slots lie on the left, or on the right with !. For ab, @@@@ gives two spaces
            // and ab, while &&&& gives ab alone, since & writes nothing for an empty slot.
            const bool empty = leftToRight ? place >= s.size() : place < missing;
            if (empty) {
                if (c == u'@') out += u' ';
            } else {
                out += s[used++];
            }
            ++place;
        } else if (c != u'!' && c != u'<' && c != u'>') {
            out += c;
        }
    }
    return leftToRight ? out + extra : out;
}

// --- named formats ---------------------------------------------------------------------------------------------

QString booleanName(const Variant& v, const QString& yes, const QString& no) { return IsTrue(v) ? yes : no; }

// Gives nullopt when the name is unknown, which tells Format to read the text as a pattern. Names
// match in any case and with blanks around them.
std::optional<QString> named(const Variant& v, const QString& name, const Regional& r) {
    const QString k = name.trimmed().toLower();
    auto asDate = [&]() { return v.isDate() ? v.dateValue() : CDate(v); };
    // Text is turned into a number first, so that it comes back in the form CStr gives numbers and
    // not as it was typed.
    if (k == u"general number") return CStr(v.isString() ? Variant(CDbl(v)) : v);
    if (k == u"currency") return Format(v, r.currencySymbol + QStringLiteral(" #,##0.00"));
    // This and the similar lines call Format again with a pattern that is no name itself, so the
    // second call goes on to the number code. 0.125 as percent gives 12 and 50 around the decimal
    // separator, then %.
    if (k == u"fixed") return Format(v, QStringLiteral("0.00"));
    if (k == u"standard") return Format(v, QStringLiteral("#,##0.00"));
    if (k == u"percent") return Format(v, QStringLiteral("0.00%"));
    if (k == u"scientific") return Format(v, QStringLiteral("0.00E+00"));
    if (k == u"yes/no") return booleanName(v, QStringLiteral("Sí"), QStringLiteral("No"));
    if (k == u"true/false") return booleanName(v, r.trueName, r.falseName);
    if (k == u"on/off") return booleanName(v, QStringLiteral("Activado"), QStringLiteral("Desactivado"));
    // A text that is no date comes back as it is, as with a date pattern.
    const bool dateName = k.endsWith(u" date") || k.endsWith(u" time");
    // Has to come before the asDate calls, which would try to convert the text. Numeric text
    // passes on and is converted.
    if (dateName && v.isString() && !IsDate(v) && !IsNumeric(v)) return v.stringValue();
    if (k == u"general date") return generalDate(asDate(), r);
    if (k == u"long date") return formatDate(asDate(), r.longDateFormat, r);
    if (k == u"medium date") return formatDate(asDate(), QStringLiteral("dd-mmm-yy"), r);
    if (k == u"short date") return formatDate(asDate(), r.shortDateFormat, r);
    if (k == u"long time") return formatDate(asDate(), r.longTimeFormat, r);
    if (k == u"medium time") return formatDate(asDate(), QStringLiteral("hh:nn AMPM"), r);
    if (k == u"short time") return formatDate(asDate(), QStringLiteral("hh:nn"), r);
    return std::nullopt;
}

}  // namespace

QString Format(const Variant& value, const QString& pattern) {
    const Regional& r = Regional::current();
    // Null shows only through a fourth section: 0;;;"none" gives none, and a shorter pattern gives
    // an empty text.
    if (value.isNull()) {
        const QStringList sections = splitSections(pattern);
        return sections.size() >= 4 ? formatText(QString(), sections[3]) : QString();
    }
    // Empty gives an empty text under any pattern; it is not treated as zero.
    if (value.isEmpty()) return QString();
    if (pattern.isEmpty()) {
        if (value.isDate()) return generalDate(value.dateValue(), r);
        if (value.isBoolean()) return value.boolValue() ? r.trueName : r.falseName;
        return CStr(value);
    }
    // Zeros alone ("00000000": voucher numbers and branches) on a whole number: the digits padded, without the
    // pattern's parsing.
    if ((value.type() == VarType::Long || value.type() == VarType::Integer || value.type() == VarType::Double) &&
        pattern.size() <= 18 && std::all_of(pattern.cbegin(), pattern.cend(), [](QChar c) { return c == u'0'; })) {
        // 42 under 00000 gives 00042, and -7 under 000 gives -007, the sign standing outside the
        // padding. Fractions and values from 1e15 up go on to the full parser; below that limit a
        // whole Double converts exactly to qint64.
        const double x = value.type() == VarType::Double ? value.doubleValue() : double(CLng(value));
        if (x == std::trunc(x) && std::fabs(x) < 1e15) {
            const QString digits = QString::number(qint64(std::fabs(x))).rightJustified(pattern.size(), u'0');
            return x < 0 ? u'-' + digits : digits;
        }
    }
    // Names come before the pattern reading, because the letters in a name such as Standard would
    // otherwise be taken for date tokens.
    if (const auto n = named(value, pattern, r)) return *n;

    const QStringList sections = splitSections(pattern);
    // The first section alone decides the kind; the others are used only for numbers, and the
    // fourth for Null.
    switch (classify(sections[0])) {
        case PatternKind::Number:
            if (value.isString() && !IsNumeric(value)) return value.stringValue();
            return formatNumber(value, sections, r);
        case PatternKind::Date:
            if (value.isDate()) return formatDate(value.dateValue(), sections[0], r);
            if (value.isString()) {
                // Text is tried as a date first, then as a number standing for a day serial. Text
                // that is neither comes back unchanged.
                if (const auto d = parseRegionalDate(value.stringValue())) return formatDate(*d, sections[0], r);
                if (!IsNumeric(value)) return value.stringValue();
            }
            return formatDate(fromSerial(CDbl(value)), sections[0], r);
        case PatternKind::Text:
        case PatternKind::Literal: break;
    }
    // Text and literal patterns both work on the value's CStr form, whatever its type.
    return formatText(CStr(value), sections[0]);
}

}  // namespace vb
