#include "platform/vb/Strings.h"

#include "platform/vb/Cp1252.h"
#include "platform/vb/Error.h"

#include <QVarLengthArray>

#include <algorithm>
#include <iterator>
#include <vector>

namespace vb {

namespace {

[[noreturn]] void badArgument() { raise(err::InvalidProcedureCall); }

// One character for one, so lengths never change ("ß" stays); a letter of the code page whose other case is
// outside it ("µ", "ƒ") stays as it is, as the byte files could not hold the result.
QChar caseMapped(QChar c, QChar mapped) {
    return (cp1252::fromUnicode(c) >= 0 && cp1252::fromUnicode(mapped) < 0) ? c : mapped;
}

[[gnu::noinline]] QChar upperBeyondAscii(QChar c) { return caseMapped(c, c.toUpper()); }

// ASCII first, inline: statement texts are almost all of it, and its cases stay within the code page.
inline QChar upper(QChar c) {
    if (c.unicode() < 0x80) return c.unicode() >= u'a' && c.unicode() <= u'z' ? QChar(c.unicode() - 32) : c;
    return upperBeyondAscii(c);
}

QChar lower(QChar c) {
    if (c.unicode() < 0x80) return c.unicode() >= u'A' && c.unicode() <= u'Z' ? QChar(c.unicode() + 32) : c;
    return caseMapped(c, c.toLower());
}

// The text as a text comparison sees it: case folded, one character for one, so positions stay valid.
QString folded(const QString& s, CompareMethod compare) { return compare == vbTextCompare ? UCase(s) : s; }

// From this length on, a text is searched by skipping rather than character by character.
constexpr qsizetype kSkippingFrom = 64;

// A long text searched by skipping (Horspool): the folded character under the needle's last place tells how far
// the needle may move, so most characters of the text are never read. A save's batch runs to thousands of
// characters and is searched for several words that are not in it.
qsizetype indexOfFoldedSkipping(QStringView s, QStringView find, qsizetype from) {
    const qsizetype n = find.size();
    QVarLengthArray<QChar, 32> f(n);
    for (qsizetype k = 0; k < n; ++k) f[k] = upper(find[k]);
    // One slot for each ASCII character; every other character shares the last, with the smallest shift of any
    // such character in the needle.
    qsizetype shift[129];
    std::fill(std::begin(shift), std::end(shift), n);
    for (qsizetype k = 0; k + 1 < n; ++k) shift[std::min<char16_t>(f[k].unicode(), 128)] = n - 1 - k;
    const QChar last = f[n - 1];
    for (qsizetype i = std::max<qsizetype>(from, 0); i + n <= s.size();) {
        const QChar c = upper(s[i + n - 1]);
        if (c == last) {
            qsizetype k = 0;
            while (k + 1 < n && upper(s[i + k]) == f[k]) ++k;
            if (k + 1 == n) return i;
        }
        i += shift[std::min<char16_t>(c.unicode(), 128)];
    }
    return -1;
}

// The first position from `from` where `find` stands in `s`, compared as folded, without folding copies: InStr and
// Replace run on every statement text the data layer sends.
qsizetype indexOfFolded(QStringView s, QStringView find, qsizetype from, CompareMethod compare) {
    if (compare != vbTextCompare) return s.indexOf(find, from);
    const qsizetype n = find.size();
    if (n == 0) return from <= s.size() ? from : -1;
    const QChar first = upper(find[0]);
    // Only that very character folds to an ASCII character that is not a letter ("@", blanks, brackets).
    const bool jumps = first.unicode() < 0x80 && !first.isLetter();
    if (!jumps && n >= 3 && s.size() - std::max<qsizetype>(from, 0) >= kSkippingFrom)
        return indexOfFoldedSkipping(s, find, from);
    const auto matchesAt = [&](qsizetype i) {
        qsizetype k = 1;
        while (k < n && upper(s[i + k]) == upper(find[k])) ++k;
        return k == n;
    };
    // An ASCII letter in an all-ASCII text can only be itself in either case: both are found by the plain search,
    // which reads the text many characters at a time. A save's batch is some thousands of characters.
    if (first.unicode() >= u'A' && first.unicode() <= u'Z' && QtPrivate::isAscii(s)) {
        const QChar lower(first.unicode() + 32);
        qsizetype i = std::max<qsizetype>(from, 0);
        qsizetype up = s.indexOf(first, i), low = s.indexOf(lower, i);
        for (;;) {
            i = up < 0 ? low : low < 0 ? up : std::min(up, low);
            if (i < 0 || i + n > s.size()) return -1;
            if (matchesAt(i)) return i;
            if (i == up)
                up = s.indexOf(first, i + 1);
            else
                low = s.indexOf(lower, i + 1);
        }
    }
    for (qsizetype i = std::max<qsizetype>(from, 0); i + n <= s.size(); ++i) {
        if (jumps) {
            i = s.indexOf(first, i);
            if (i < 0 || i + n > s.size()) return -1;
        } else if (upper(s[i]) != first) {
            continue;
        }
        if (matchesAt(i)) return i;
    }
    return -1;
}

// Primary weight of a folded character in a text comparison: the base letter, with Ñ as a letter of its own
// after N, as the Spanish sort order has it.
int primaryWeight(QChar c) {
    if (c.unicode() == 0x00D1) return (u'N' << 1) | 1;
    const QString d = c.decomposition();
    const QChar base = (!d.isEmpty() && c.decompositionTag() == QChar::Canonical) ? d[0] : c;
    return base.unicode() << 1;
}

struct LikeItem {
    enum Kind { Literal, One, Run, Digit, Set };
    LikeItem(Kind kind, QChar c = QChar()) : kind(kind), c(c) {}
    Kind kind;
    QChar c;
    bool negated = false;
    std::vector<std::pair<QChar, QChar>> ranges;
};

std::vector<LikeItem> parseLike(const QString& pattern) {
    std::vector<LikeItem> items;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'?') {
            items.emplace_back(LikeItem::One);
        } else if (c == u'*') {
            if (items.empty() || items.back().kind != LikeItem::Run) items.emplace_back(LikeItem::Run);
        } else if (c == u'#') {
            items.emplace_back(LikeItem::Digit);
        } else if (c == u'[') {
            const qsizetype close = pattern.indexOf(u']', i + 1);
            if (close < 0) raise(93, QStringLiteral("Invalid pattern string"));
            LikeItem set(LikeItem::Set);
            qsizetype j = i + 1;
            if (j < close && pattern[j] == u'!') {
                set.negated = true;
                ++j;
            }
            if (j == close && !set.negated) {  // "[]" matches the empty text: nothing to add
                i = close;
                continue;
            }
            for (; j < close; ++j) {
                if (j + 2 < close && pattern[j + 1] == u'-') {
                    if (pattern[j + 2] < pattern[j]) raise(93, QStringLiteral("Invalid pattern string"));
                    set.ranges.emplace_back(pattern[j], pattern[j + 2]);
                    j += 2;
                } else {
                    set.ranges.emplace_back(pattern[j], pattern[j]);
                }
            }
            items.push_back(std::move(set));
            i = close;
        } else {
            items.emplace_back(LikeItem::Literal, c);
        }
    }
    return items;
}

bool matchesOne(const LikeItem& item, QChar c, CompareMethod compare) {
    switch (item.kind) {
        case LikeItem::Literal: return compare == vbTextCompare ? upper(item.c) == upper(c) : item.c == c;
        case LikeItem::One: return true;
        case LikeItem::Digit: return c.unicode() >= u'0' && c.unicode() <= u'9';
        case LikeItem::Set: {
            bool in = false;
            for (const auto& [lo, hi] : item.ranges) {
                if (compare == vbTextCompare) {
                    const QChar u = upper(c), l = lower(c);
                    in = (u >= upper(lo) && u <= upper(hi)) || (l >= lower(lo) && l <= lower(hi));
                } else {
                    in = c >= lo && c <= hi;
                }
                if (in) break;
            }
            return in != item.negated;
        }
        case LikeItem::Run: return true;
    }
    return false;
}

}  // namespace

QString Left(const QString& s, int length) {
    if (length < 0) badArgument();
    return s.left(length);
}

QString Right(const QString& s, int length) {
    if (length < 0) badArgument();
    return s.right(length);
}

QString Mid(const QString& s, int start, int length) {
    if (start < 1 || length < -1) badArgument();
    if (start > s.size()) return QString();
    return length < 0 ? s.mid(start - 1) : s.mid(start - 1, length);
}

void MidAssign(QString& target, int start, const QString& replacement, int length) {
    if (start < 1 || start > target.size() || length < -1) badArgument();
    qsizetype n = replacement.size();
    if (length >= 0) n = std::min<qsizetype>(n, length);
    n = std::min<qsizetype>(n, target.size() - (start - 1));
    target.replace(start - 1, n, replacement.left(n));
}

int InStr(const QString& s, const QString& find, CompareMethod compare) { return InStr(1, s, find, compare); }

int InStr(int start, const QString& s, const QString& find, CompareMethod compare) {
    if (start < 1) badArgument();
    if (start > s.size()) return 0;
    if (find.isEmpty()) return start;
    return int(indexOfFolded(s, find, start - 1, compare)) + 1;
}

bool ContainsText(QStringView s, QStringView find) {
    return find.isEmpty() ? !s.isEmpty() : indexOfFolded(s, find, 0, vbTextCompare) >= 0;
}

int InStrRev(const QString& s, const QString& find, int start, CompareMethod compare) {
    if (start == 0 || start < -1) badArgument();
    if (start == -1) start = int(s.size());
    if (start > s.size()) return 0;
    if (find.isEmpty()) return start;
    const qsizetype from = start - find.size();
    if (from < 0) return 0;
    return int(folded(s, compare).lastIndexOf(folded(find, compare), from)) + 1;
}

QString Replace(const QString& s, const QString& find, const QString& replacement, int start, int count,
                CompareMethod compare) {
    if (start < 1 || count < -1) badArgument();
    if (start > s.size()) return QString();
    const QString source = s.mid(start - 1);
    if (find.isEmpty() || count == 0) return source;
    qsizetype pos = 0;
    QString out;
    for (int done = 0; count < 0 || done < count; ++done) {
        const qsizetype hit = indexOfFolded(source, find, pos, compare);
        if (hit < 0 && done == 0) return source;   // nothing to replace: the text as it came
        if (hit < 0) break;
        out += QStringView(source).mid(pos, hit - pos);
        out += replacement;
        pos = hit + find.size();
    }
    out += QStringView(source).mid(pos);
    return out;
}

QString LTrim(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ') ++i;
    return s.mid(i);
}

QString RTrim(const QString& s) {
    qsizetype n = s.size();
    while (n > 0 && s[n - 1] == u' ') --n;
    return s.left(n);
}

QString Trim(const QString& s) { return LTrim(RTrim(s)); }

QString ProperCase(const QString& s) {
    QString r = s;
    bool inicio = true;
    for (QChar& c : r) {
        const ushort u = c.unicode();
        if (u == 0 || u == 32 || (u >= 9 && u <= 13)) {
            inicio = true;
            continue;
        }
        c = inicio ? upper(c) : lower(c);
        inicio = false;
    }
    return r;
}

QString UCase(const QString& s) {
    QString r = s;
    for (QChar& c : r) c = upper(c);
    return r;
}

QString LCase(const QString& s) {
    QString r = s;
    for (QChar& c : r) c = lower(c);
    return r;
}

int Len(const QString& s) { return int(s.size()); }

QString Space(int count) {
    if (count < 0) badArgument();
    return QString(count, u' ');
}

QString String(int count, QChar c) {
    if (count < 0) badArgument();
    return QString(count, c);
}

QString String(int count, const QString& first) {
    if (first.isEmpty()) badArgument();
    return String(count, first[0]);
}

QString StrReverse(const QString& s) {
    QString r = s;
    std::reverse(r.begin(), r.end());
    return r;
}

int StrComp(const QString& a, const QString& b, CompareMethod compare) {
    if (compare != vbTextCompare) {
        const int c = a.compare(b);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const QString ua = UCase(a), ub = UCase(b);
    const qsizetype n = std::min(ua.size(), ub.size());
    for (qsizetype i = 0; i < n; ++i) {
        const int wa = primaryWeight(ua[i]), wb = primaryWeight(ub[i]);
        if (wa != wb) return wa < wb ? -1 : 1;
    }
    if (ua.size() != ub.size()) return ua.size() < ub.size() ? -1 : 1;
    // Same letters: the accents decide ("a" < "á"); case never does.
    const int c = ua.compare(ub);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool Like(const QString& s, const QString& pattern, CompareMethod compare) {
    const std::vector<LikeItem> items = parseLike(pattern);
    // Greedy match with a single backtrack point at the last run, linear in practice.
    qsizetype si = 0, pi = 0, starP = -1, starS = 0;
    const auto np = qsizetype(items.size());
    while (si < s.size()) {
        if (pi < np && items[pi].kind == LikeItem::Run) {
            starP = pi++;
            starS = si;
        } else if (pi < np && matchesOne(items[pi], s[si], compare)) {
            ++pi;
            ++si;
        } else if (starP >= 0) {
            pi = starP + 1;
            si = ++starS;
        } else {
            return false;
        }
    }
    while (pi < np && items[pi].kind == LikeItem::Run) ++pi;
    return pi == np;
}

QChar Chr(int code) {
    if (code < 0 || code > 255) badArgument();
    return cp1252::toUnicode(uint8_t(code));
}

int Asc(const QString& s) {
    if (s.isEmpty()) badArgument();
    const int b = cp1252::fromUnicode(s[0]);
    return b < 0 ? int('?') : b;
}

QChar ChrW(int code) {
    if (code < -32768 || code > 65535) badArgument();
    return QChar(char16_t(code & 0xFFFF));
}

int AscW(const QString& s) {
    if (s.isEmpty()) badArgument();
    return s[0].unicode();
}

QStringList Split(const QString& s, const QString& delimiter, int limit, CompareMethod compare) {
    if (limit < -1) badArgument();
    if (s.isEmpty() || limit == 0) return {};
    if (delimiter.isEmpty()) return {s};
    const QString haystack = folded(s, compare), needle = folded(delimiter, compare);
    QStringList parts;
    qsizetype pos = 0;
    while (limit < 0 || parts.size() < limit - 1) {
        const qsizetype hit = haystack.indexOf(needle, pos);
        if (hit < 0) break;
        parts << s.mid(pos, hit - pos);
        pos = hit + delimiter.size();
    }
    parts << s.mid(pos);
    return parts;
}

QString Join(const QStringList& parts, const QString& delimiter) { return parts.join(delimiter); }

}  // namespace vb
