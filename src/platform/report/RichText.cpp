/*
 * Turns the text of a field, either RTF or plain, into an HTML fragment. richTextToHtml picks the
 * branch by the opening characters; RTF goes through a single left-to-right pass that keeps one
 * formatting state per open group and appends to one output string. Only bold, italic, underline,
 * line breaks and characters survive; fonts, colours and other control words leave no trace.
 * Nesting that is too deep or a malformed hex escape raises a vb error, while a text cut short
 * simply ends.
 */
#include "platform/report/RichText.h"

#include "platform/report/ReportFile.h"
#include "platform/vb/Error.h"

#include <QList>
#include <QSet>

namespace report {

namespace {

// Groups nest far less in what word processors write; a deeper text is refused rather than grown without end.
constexpr int kMaxGroups = 200;

// Takes a zero-based index and reports it one-based, so callers pass the raw position in the text.
[[noreturn]] void invalid(const QString& why, qsizetype pos) {
    vb::raise(vb::err::InvalidProcedureCall,
              QStringLiteral("El texto enriquecido no es válido (%1 en la posición %2)").arg(why).arg(pos + 1),
              errorSource());
}

int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') return u - u'0';
    if (u >= u'a' && u <= u'f') return u - u'a' + 10;
    if (u >= u'A' && u <= u'F') return u - u'A' + 10;
    return -1;
}

// Windows-1252 differs from Latin-1 only in 0x80..0x9F.
QChar cp1252(int byte) {
    // The five codes that Windows-1252 leaves unassigned become U+FFFD, the replacement character.
    // Byte 0x80 reads entry 0, the euro sign; 0xE9 skips the table and is é as in Latin-1.
    static const char16_t high[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                      0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    return byte >= 0x80 && byte < 0xA0 ? QChar(high[byte - 0x80]) : QChar(byte);
}

QString escapeHtml(QChar c) {
    switch (c.unicode()) {
        case '&': return QStringLiteral("&amp;");
        case '<': return QStringLiteral("&lt;");
        case '>': return QStringLiteral("&gt;");
        case '"': return QStringLiteral("&quot;");
        default: return QString(c);
    }
}

// Reads one text once. It holds a reference to the string, which must outlive the reader.
class RtfReader {
public:
    explicit RtfReader(const QString& s) : s_(s) {}

    QString run() {
        // This base state lies under all groups and is never removed, so stack_.back() is valid
        // even for text outside any brace.
        stack_.append(State());
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            if (c == u'{') {
                // The base state counts too: 200 nested groups are accepted and the 201st raises
                // the error.
                if (stack_.size() > kMaxGroups)
                    invalid(QStringLiteral("anida más de %1 grupos").arg(kMaxGroups), i_);
                // A group starts with a copy of its parent's state, so a group inside a skipped
                // one is skipped as well, and closing it restores the parent's formatting.
                stack_.append(stack_.back());
                ++i_;
                destinationStart_ = true;
            } else if (c == u'}') {
                // A closing brace without an opening one is ignored. No span is closed here; the
                // next text() sees the style change and does it.
                if (stack_.size() > 1) stack_.removeLast();
                ++i_;
            } else if (c == u'\\') {
                control();
            } else {
                // Raw line ends in RTF are only layout of the source; breaks in the text come from
                // control words such as \par.
                if (c != u'\r' && c != u'\n') text(c);
                ++i_;
                destinationStart_ = false;
            }
        }
        closeSpan();
        return out_;
    }

private:
    struct State {
        bool bold = false, italic = false, underline = false, skip = false;
        int uc = 1;  // characters of fallback after \u
    };

    // Handles one backslash sequence, with i_ on the backslash at entry. It always moves past the
    // backslash, so run() cannot stall.
    void control() {
        ++i_;
        if (i_ >= s_.size()) return;
        const QChar c = s_[i_];
        const bool first = destinationStart_;
        destinationStart_ = false;
        if (!c.isLetter()) {
            ++i_;
            if (c == u'\'') {
                // Exactly two hex digits: a sign or a blank is no byte. A text cut short by its column's width
                // just ends.
                if (i_ + 1 >= s_.size()) {
                    i_ = s_.size();
                    return;
                }
                const int hi = hexDigit(s_[i_]), lo = hexDigit(s_[i_ + 1]);
                // i_ is past the backslash and the quote here, so i_ - 2 points at the backslash.
                // The check also applies inside skipped groups.
                if (hi < 0 || lo < 0) invalid(QStringLiteral("\\' sin dos cifras hexadecimales"), i_ - 2);
                i_ += 2;
                text(cp1252(hi * 16 + lo));
            } else if (c == u'*' && first) {
                // \* as the first thing in a group marks a destination that a reader may ignore;
                // all of them are dropped up to the closing brace. Elsewhere the symbol has no
                // effect.
                stack_.back().skip = true;
            } else if (c == u'~') {
                text(QChar(0xA0));
            } else if (c == u'_') {
                text(u'-');
            } else if (c == u'\\' || c == u'{' || c == u'}') {
                text(c);
            }
            return;
        }
        // Control words are ASCII. After a backslash, a letter such as é gives an empty word,
        // which matches nothing, and run() then prints the letter as text.
        const qsizetype start = i_;
        while (i_ < s_.size() && s_[i_].isLetter() && s_[i_].unicode() < 128) ++i_;
        const QString word = s_.mid(start, i_ - start);
        QString digits;
        if (i_ < s_.size() && (s_[i_] == u'-' || s_[i_].isDigit())) {
            digits += s_[i_++];
            while (i_ < s_.size() && s_[i_].isDigit()) digits += s_[i_++];
        }
        // One blank ends the control word and is not text; a second one is printed.
        if (i_ < s_.size() && s_[i_] == u' ') ++i_;
        const bool hasParam = !digits.isEmpty();
        const int param = digits.toInt();
        State& st = stack_.back();

        // Groups opened by these words hold tables, data or page furniture rather than body text,
        // and would otherwise print as words.
        static const QSet<QString> skipped = {QStringLiteral("fonttbl"),
                                              QStringLiteral("colortbl"),
                                              QStringLiteral("stylesheet"),
                                              QStringLiteral("info"),
                                              QStringLiteral("pict"),
                                              QStringLiteral("header"),
                                              QStringLiteral("footer"),
                                              QStringLiteral("headerl"),
                                              QStringLiteral("headerr"),
                                              QStringLiteral("footerl"),
                                              QStringLiteral("footerr"),
                                              QStringLiteral("listtable"),
                                              QStringLiteral("listoverridetable"),
                                              QStringLiteral("rsidtbl"),
                                              QStringLiteral("generator"),
                                              QStringLiteral("themedata"),
                                              QStringLiteral("fldinst"),
                                              QStringLiteral("object"),
                                              QStringLiteral("xmlnstbl"),
                                              QStringLiteral("latentstyles"),
                                              QStringLiteral("datastore")};
        if (skipped.contains(word)) {
            st.skip = true;
        } else if (word == u"par" || word == u"line" || word == u"row") {
            if (!st.skip) {
                // The span is closed before the break; text() opens a new one if the style goes
                // on.
                closeSpan();
                out_ += QStringLiteral("<br/>");
            }
        } else if (word == u"tab") {
            text(u' ');
        } else if (word == u"b") {
            // \b and \b1 turn bold on, \b0 turns it off; italic and underline work alike.
            st.bold = !hasParam || param != 0;
        } else if (word == u"i") {
            st.italic = !hasParam || param != 0;
        } else if (word == u"ul") {
            st.underline = !hasParam || param != 0;
        } else if (word == u"ulnone") {
            st.underline = false;
        } else if (word == u"plain") {
            st.bold = st.italic = st.underline = false;
        } else if (word == u"uc" && hasParam) {
            st.uc = std::max(0, param);
        } else if (word == u"u" && hasParam) {
            text(QChar(char16_t(param < 0 ? param + 65536 : param)));
            skipFallback(st.uc);
        } else if (word == u"emdash") {
            text(QChar(0x2014));
        } else if (word == u"endash") {
            text(QChar(0x2013));
        } else if (word == u"bullet") {
            text(QChar(0x2022));
        } else if (word == u"lquote" || word == u"rquote") {
            text(word == u"lquote" ? QChar(0x2018) : QChar(0x2019));
        }
    }

    void skipFallback(int count) {
        while (count > 0 && i_ < s_.size()) {
            // An escaped byte counts as one character although it takes four. The jump may pass
            // the end of a cut text, so loops test i_ < size rather than equality.
            if (s_[i_] == u'\\' && i_ + 1 < s_.size() && s_[i_ + 1] == u'\'')
                i_ += 4;
            else if (s_[i_] == u'{' || s_[i_] == u'}')
                break;
            else
                ++i_;
            --count;
        }
    }

    // All printed RTF characters pass through here, which is where skipping and escaping are
    // applied.
    void text(QChar c) {
        const State& st = stack_.back();
        if (st.skip) return;
        const QString style = (st.bold ? QStringLiteral("font-weight:bold;") : QString()) +
                              (st.italic ? QStringLiteral("font-style:italic;") : QString()) +
                              (st.underline ? QStringLiteral("text-decoration:underline;") : QString());
        // Spans are flat, never nested: a change of style closes the open one and starts another
        // with the full style. Bold followed by bold italic gives two sibling spans. Comparing
        // here means that formatting words with no text after them produce no empty spans.
        if (style != openStyle_) {
            closeSpan();
            if (!style.isEmpty()) out_ += QStringLiteral("<span style=\"") + style + QStringLiteral("\">");
            openStyle_ = style;
        }
        out_ += escapeHtml(c);
    }

    void closeSpan() {
        if (!openStyle_.isEmpty()) out_ += QStringLiteral("</span>");
        openStyle_.clear();
    }

    const QString& s_;
    qsizetype i_ = 0;
    QList<State> stack_;
    bool destinationStart_ = false;
    // Style of the span now open in out_; empty when none is.
    QString openStyle_;
    QString out_;
};

}  // namespace

// The RTF mark must be at the very start; after a leading blank the text counts as plain and its
// control words are printed as they stand. In plain text a line feed is a real break and carriage
// returns are dropped, so CR LF gives one break.
QString richTextToHtml(const QString& text) {
    if (text.startsWith(QStringLiteral("{\\rtf"))) return RtfReader(text).run();
    QString out;
    for (QChar c : text) {
        if (c == u'\n')
            out += QStringLiteral("<br/>");
        else if (c != u'\r')
            out += escapeHtml(c);
    }
    return out;
}

}  // namespace report
