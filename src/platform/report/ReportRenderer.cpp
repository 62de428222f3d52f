#include "platform/report/ReportRenderer.h"

#include "platform/report/RichText.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QImage>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QRegularExpression>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace report {

namespace {

struct Ctx {
    int row = -1;               // the row whose fields the section shows
    int first = -1, last = -1;  // the rows its totals cover, inclusive; first < 0: none
    int page = 1, pages = 1;
};

struct Band {
    const Section* section = nullptr;
    Ctx ctx;
    double y = 0, h = 0;  // millimetres
};

struct Page {
    QList<Band> bands;
    int first = -1, last = -1;  // detail rows on the page
    int row = -1;               // the row its header and footer show
};

struct Layout {
    QList<Page> pages;
    double headerHeight = 0, footerHeight = 0;
    double content = 0;  // tallest page content (a roll's whole content)
};

// ---- values

QString defaultText(const vb::Variant& v) {
    if (v.isNull() || v.isEmpty()) return {};
    if (v.isString()) return v.stringValue();
    return vb::CStr(v);
}

QString shown(const vb::Variant& v, const QString& format) {
    if (v.isNull() || v.isEmpty()) return {};
    return format.isEmpty() ? defaultText(v) : vb::Format(v, format);
}

// A formula is a text. Given a number pattern, a text that is an amount is formatted as that amount, written with
// the regional separators or with points only ("1.234.50", as the staging passes the applied total): a point or
// comma followed by one or two final digits is the decimal separator, any other one separates thousands.
vb::Variant formulaValue(const QString& text) {
    static const QRegularExpression amount(QStringLiteral("^([-+]?)([0-9.,]*[0-9])$"));
    const QRegularExpressionMatch m = amount.match(QString(text).remove(u' '));
    if (!m.hasMatch()) return vb::Variant(text);
    const QString digits = m.captured(2);
    const qsizetype sep = std::max(digits.lastIndexOf(u'.'), digits.lastIndexOf(u','));
    const bool decimals = sep >= 0 && digits.size() - sep - 1 <= 2;
    QString whole = decimals ? digits.left(sep) : digits;
    whole.remove(u'.').remove(u',');
    if (whole.isEmpty()) whole = QStringLiteral("0");
    const QString plain =
        (m.captured(1) == u"-" ? QStringLiteral("-") : QString()) + whole + (decimals ? u'.' + digits.mid(sep + 1) : QString());
    return vb::Variant(vb::Decimal::parse(plain));
}

vb::Decimal asDecimal(const vb::Variant& v, const FieldRef& f) {
    if (v.isString() && !vb::IsNumeric(v))
        vb::raise(vb::err::TypeMismatch,
                  QStringLiteral("El campo %1 tiene el valor «%2», que no es un número").arg(f.text(), v.stringValue()),
                  errorSource());
    return vb::CDec(v);
}

// Orders two values of one column: numbers by value, dates by time, texts without regard to case.
int compareValues(const vb::Variant& a, const vb::Variant& b) {
    if (a.isNumber() && b.isNumber()) {
        const auto c = vb::CDec(a) <=> vb::CDec(b);
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    if (a.isDate() && b.isDate()) {
        const QDateTime x = a.dateValue(), y = b.dateValue();  // each made once: a read date is made when asked for
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return groupKey(a).compare(groupKey(b));
}

vb::Variant aggregate(const PreparedReport& r, const Placeholder& p, const Ctx& c) {
    const bool count = p.text == u"COUNT", sum = p.text == u"SUM";
    int n = 0;
    vb::Decimal total;
    vb::Variant best;
    bool anyDouble = false, anyCurrency = false, anyDecimal = false;
    const QString only = p.conditional ? groupKey(vb::Variant(p.whenValue)) : QString();
    for (int row = c.first; c.first >= 0 && row <= c.last; ++row) {
        if (p.conditional && groupKey(r.data.value(row, p.when)) != only) continue;
        const vb::Variant v = r.data.value(row, p.field);
        if (v.isNull() || v.isEmpty()) continue;
        ++n;
        if (sum) {
            total = total + asDecimal(v, p.field);
            anyDouble |= v.type() == vb::VarType::Double || v.type() == vb::VarType::Single || v.isString();
            anyCurrency |= v.type() == vb::VarType::Currency;
            anyDecimal |= v.type() == vb::VarType::Decimal;
        } else if (!count) {
            const int cmp = best.isEmpty() ? 0 : compareValues(v, best);
            if (best.isEmpty() || (p.text == u"MIN" ? cmp < 0 : cmp > 0)) best = v;
        }
    }
    if (count) return vb::Variant(int32_t(n));
    if (!sum) return best;
    if (anyDouble) return vb::Variant(total.toDouble());
    if (anyCurrency && !anyDecimal) return vb::Variant(vb::Currency::parse(total.toString()));
    if (!anyDecimal && total.scale() == 0 && total.mantissa() >= INT32_MIN && total.mantissa() <= INT32_MAX)
        return vb::Variant(int32_t(total.mantissa()));
    return vb::Variant(total);
}

QString evaluate(const PreparedReport& r, const Template& t, const Ctx& c) {
    QString out;
    for (const Placeholder& p : t) {
        switch (p.kind) {
            case Placeholder::Literal: out += p.text; break;
            case Placeholder::Field: out += shown(r.data.value(c.row, p.field), p.format); break;
            case Placeholder::Formula: {
                const QString v = r.formula(p.text);
                out += p.format.isEmpty() ? v : vb::Format(formulaValue(v), p.format);
                break;
            }
            case Placeholder::Aggregate: out += shown(aggregate(r, p, c), p.format); break;
            case Placeholder::Special:
                if (p.text == u"PageNumber")
                    out += shown(vb::Variant(int32_t(c.page)), p.format);
                else if (p.text == u"TotalPages")
                    out += shown(vb::Variant(int32_t(c.pages)), p.format);
                else if (p.text == u"RecordNumber")
                    out += c.row < 0 ? QString() : shown(vb::Variant(int32_t(c.row + 1)), p.format);
                else if (p.text == u"PrintDate")
                    out += p.format.isEmpty() ? r.printed.toString(QStringLiteral("dd/MM/yyyy"))
                                              : vb::Format(vb::Variant(r.printed), p.format);
                else if (p.text == u"PrintTime")
                    out +=
                        vb::Format(vb::Variant(r.printed), p.format.isEmpty() ? QStringLiteral("hh:nn:ss") : p.format);
                break;
        }
    }
    return out;
}

// Image bytes kept in a binary column; a text column holding them one character a byte is read as well.
QByteArray bytesOf(const vb::Variant& v) {
    if (v.isBytes()) return v.bytesValue();
    if (v.isString()) return v.stringValue().toLatin1();
    return {};
}

// ---- geometry

struct Units {
    double kx = 1, ky = 1;  // device units per millimetre
    explicit Units(const QPaintDevice& d) : kx(d.logicalDpiX() / 25.4), ky(d.logicalDpiY() / 25.4) {}
    QRectF rect(double x, double y, double w, double h) const { return QRectF(x * kx, y * ky, w * kx, h * ky); }
};

QFont fontOf(const FontSpec& base, const FontSpec& e) {
    QFont f(e.family.isEmpty() ? base.family : e.family);
    f.setPointSizeF(e.size > 0 ? e.size : base.size);
    f.setBold(e.bold || base.bold);
    f.setItalic(e.italic || base.italic);
    f.setUnderline(e.underline || base.underline);
    return f;
}

// Whether the element shows an amount: a number pattern is never broken inside, it must fit its box.
bool showsNumber(const Element& e) {
    for (const Placeholder& p : e.text)
        if (p.kind != Placeholder::Literal && p.kind != Placeholder::Special &&
            (p.format.contains(u'#') || p.format.contains(u'0')))
            return true;
    return false;
}

// A wrapped text breaks between words.
int textFlags(const Element& e) {
    if (!e.wrap) return int(e.align) | int(Qt::AlignVCenter | Qt::TextSingleLine);
    return int(e.align) | int(Qt::AlignTop | Qt::TextWordWrap);
}

// The text of a wrapped element as it is laid out: a word wider than the box (a transfer reference, a long code) is
// broken at the box's edge, each piece ending its line; the other words keep whole and wrap between words. Breaking
// the whole text anywhere would split ordinary words as well. An amount is never broken.
QString brokenWords(const Element& e, const QFontMetricsF& fm, double width, const QString& text) {
    if (!e.wrap || showsNumber(e) || fm.horizontalAdvance(text) <= width) return text;
    static const QRegularExpression words(QStringLiteral("\\S+"));
    QString out;
    qsizetype done = 0;
    for (auto it = words.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The blanks that open the text cannot end a line: the first word's first piece shares it with them.
        const QString before = text.mid(done, m.capturedStart() - done);
        const double lead = done == 0 && before.trimmed().isEmpty() ? fm.horizontalAdvance(before) : 0;
        const QString word = m.captured();
        if (lead + fm.horizontalAdvance(word) <= width) continue;
        out += before;
        QString piece;
        double room = width - lead;
        for (qsizetype i = 0; i < word.size();) {
            const qsizetype n = word[i].isHighSurrogate() && i + 1 < word.size() ? 2 : 1;
            const QString c = word.mid(i, n);
            if (!piece.isEmpty() && fm.horizontalAdvance(piece + c) > room) {
                out += piece + u'\n';
                piece.clear();
                room = width;
            }
            piece += c;
            i += n;
        }
        out += piece;
        done = m.capturedEnd();
    }
    return out + text.mid(done);
}

// ---- clipped texts

std::function<void(const ClippedText&)>& clipObserver() {
    static std::function<void(const ClippedText&)> observer;
    return observer;
}

// An element's text as its report file writes it, to name it in a report of clipped texts.
QString sourceOf(const Element& e) {
    if (e.kind != Element::Text) return e.field.text();
    QString s;
    for (const Placeholder& p : e.text) {
        const QString pattern = p.format.isEmpty() ? QString() : u'|' + p.format;
        const QString field = p.field.table + u'.' + p.field.field;
        switch (p.kind) {
            case Placeholder::Literal: s += p.text; break;
            case Placeholder::Field: s += u'{' + field + pattern + u'}'; break;
            case Placeholder::Formula: s += QStringLiteral("{@") + p.text + pattern + u'}'; break;
            case Placeholder::Aggregate: s += u'{' + p.text + u'(' + field + u')' + pattern + u'}'; break;
            case Placeholder::Special: s += u'{' + p.text + pattern + u'}'; break;
        }
    }
    return s;
}

// Whether the box cuts the text; blanks at its end are nothing to lose (a staged column padded to its width).
bool cut(const QFontMetricsF& fm, const Element& e, const QRectF& rect, QString text) {
    while (text.endsWith(u' ')) text.chop(1);
    if (text.isEmpty()) return false;
    text = brokenWords(e, fm, rect.width(), text);
    const QRectF need = fm.boundingRect(QRectF(rect.topLeft(), QSizeF(rect.width(), 1e9)), textFlags(e), text);
    return need.width() > rect.width() + 0.01 || need.height() > rect.height() + 0.01;
}

void clipped(const PreparedReport& r, const Element& e, const QString& text) {
    if (clipObserver()) clipObserver()(ClippedText{r.def.name, e.line, sourceOf(e), text});
}

std::unique_ptr<QTextDocument> richDocument(const QPaintDevice& device, const QFont& font, double width,
                                            const QString& text) {
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(const_cast<QPaintDevice*>(&device));
    doc->setDefaultFont(font);
    doc->setDocumentMargin(0);
    // The width first: the text is then laid out once, at that width.
    doc->setTextWidth(width);
    doc->setHtml(richTextToHtml(text));
    return doc;
}

}  // namespace

struct ReportRenderer::Impl {
    std::shared_ptr<const PreparedReport> report;

    // A text of one line shaped once, with the measures Qt's rectangle drawing takes from it.
    struct Line {
        std::unique_ptr<QTextLayout> layout;
        double width = 0;    // natural width: what decides whether the text fits
        double advance = 0;  // what the alignment moves
        double height = 0;   // ascent and descent, unrounded
    };

    // An element's font and its metrics on the device being laid out.
    struct ElementFont {
        QFont font;
        QFontMetricsF metrics;
        double richLine = -1;  // a one-line rich text's height, device units; made when first needed
        // Its texts shaped once per layout: a value repeated row after row (a quantity, a price) is shaped once,
        // and a rich text measured as a line is drawn from the same shaping.
        std::unordered_map<QString, Line> lines;
    };

    // Per layout (the device may change between layouts): each element's font made once, and each rich text laid
    // out once for both measuring and drawing.
    mutable std::unordered_map<const Element*, ElementFont> fonts;
    mutable std::map<std::tuple<const PreparedReport*, const Element*, int>, std::unique_ptr<QTextDocument>> docs;

    ElementFont& fontFor(const QPaintDevice& device, const PreparedReport& r, const Element& e) const {
        auto it = fonts.find(&e);
        if (it == fonts.end()) {
            QFont f = fontOf(r.def.font, e.font);
            it = fonts.emplace(&e, ElementFont{f, QFontMetricsF(f, &device)}).first;
        }
        return it->second;
    }

    // A rich text that is plain words on one line within the width (the voucher's article descriptions, say) is
    // drawn as one line of text: the same glyphs in the same place as its document, with no document made per row.
    // Anything a document would lay out otherwise (markup, blanks it collapses, breaks, another script, a glyph
    // from a fallback font, a line near the width) keeps the document.
    static bool plainLine(const QPaintDevice& device, ElementFont& f, const QString& text, double width) {
        if (text.isEmpty()) return true;
        if (text.front() == u' ' || text.back() == u' ' || text.front() == u'{' || text.contains(QLatin1String("  ")))
            return false;
        const Line* l = line(f, QFont(f.font, &device), text);
        return l && l->width < width - 1;
    }

    // Latin letters and signs only, every one in the element's font: one font, one direction, no control
    // characters, so the text is one run laid out the same wherever it is shaped.
    static bool plainChars(const ElementFont& f, const QString& text) {
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0xad || u > 0x24f || !f.metrics.inFont(c)) return false;
        }
        return true;
    }

    // The text shaped in `font` as QPainter lays out a line of text in a rectangle; null for a text of other
    // characters, which is left to Qt.
    static const Line* line(ElementFont& f, const QFont& font, const QString& text) {
        auto it = f.lines.find(text);
        if (it == f.lines.end()) {
            Line l;
            if (plainChars(f, text)) {
                l.layout = std::make_unique<QTextLayout>(text, font);
                QTextOption option;
                option.setTextDirection(Qt::LeftToRight);
                option.setAlignment(Qt::AlignLeft);
                l.layout->setTextOption(option);
                l.layout->setCacheEnabled(true);
                l.layout->beginLayout();
                QTextLine line = l.layout->createLine();
                line.setLineWidth(0x01000000);
                line.setPosition(QPointF(0, 0));
                l.layout->endLayout();
                l.width = line.naturalTextWidth();
                l.advance = line.horizontalAdvance();
                l.height = line.ascent() + line.descent();  // QTextLine::height() would round it up
            }
            it = f.lines.emplace(text, std::move(l)).first;
        }
        return it->second.layout ? &it->second : nullptr;
    }

    // A text on one line drawn where QPainter::drawText(rect, flags, text) draws it, clipped when it does not fit
    // as that clips it, without laying the text out again for every row.
    static void drawLine(QPainter& p, const Line& l, const QRectF& r, Qt::Alignment align) {
        const double y = r.y() + (r.height() - l.height) / 2;
        const auto offset = [&](double w) {
            return align & Qt::AlignRight ? r.width() - w : align & Qt::AlignHCenter ? (r.width() - w) / 2 : 0.0;
        };
        const bool clip = !r.contains(QRectF(r.x() + offset(l.width), y, l.width, l.height));
        if (clip) {
            p.save();
            p.setClipRect(r, Qt::IntersectClip);
        }
        l.layout->lineAt(0).draw(&p, QPointF(r.x() + offset(l.advance), y));
        if (clip) p.restore();
    }

    double richLineHeight(const QPaintDevice& device, ElementFont& f, double width) const {
        if (f.richLine < 0) f.richLine = richDocument(device, f.font, width, QString())->size().height();
        return f.richLine;
    }

    QTextDocument& richText(const QPaintDevice& device, const PreparedReport& r, const Element& e, int row) const {
        auto& doc = docs[{&r, &e, row}];
        if (!doc)
            doc = richDocument(device, fontFor(device, r, e).font, e.w * Units(device).kx,
                               defaultText(r.data.value(row, e.field)));
        return *doc;
    }

    // ---- the sequence of sections, without page headers and footers

    // A subreport leaves out the sections its file keeps for a print of its own.
    QList<Band> sequence(const PreparedReport& r, bool subreport = false) const {
        const ReportDefinition& def = r.def;
        const int n = int(r.data.rows.size());
        const int groups = int(def.groups.size());
        QList<Band> out;
        auto add = [&](Section::Kind kind, int level, const Ctx& c) {
            const Section* s = def.section(kind, level);
            if (s && !(subreport && s->alone)) out.append(Band{s, c, 0, 0});
        };
        Ctx all;
        all.first = n > 0 ? 0 : -1;
        all.last = n - 1;
        Ctx head = all;
        head.row = n > 0 ? 0 : -1;
        add(Section::ReportHeader, 0, head);

        // keys[l][row]: the group key of level l+1 and those outside it.
        QList<QStringList> keys(groups);
        for (int l = 0; l < groups; ++l)
            for (int row = 0; row < n; ++row)
                keys[l] << (l > 0 ? keys[l - 1][row] + QChar(0x1f) : QString()) +
                               groupKey(r.data.value(row, def.groups[l]));
        QList<QList<int>> end(groups, QList<int>(n, 0));
        for (int l = 0; l < groups; ++l)
            for (int row = n - 1; row >= 0; --row)
                end[l][row] = row + 1 < n && keys[l][row] == keys[l][row + 1] ? end[l][row + 1] : row;
        QList<int> start(groups, 0);
        for (int row = 0; row < n; ++row) {
            int changed = groups;
            for (int l = 0; l < groups; ++l)
                if (row == 0 || keys[l][row] != keys[l][row - 1]) {
                    changed = l;
                    break;
                }
            for (int l = changed; l < groups; ++l) {
                start[l] = row;
                add(Section::GroupHeader, l + 1, Ctx{row, row, end[l][row], 1, 1});
            }
            Ctx detail = all;
            detail.row = row;
            add(Section::Detail, 0, detail);
            for (int l = groups - 1; l >= 0; --l)
                if (end[l][row] == row) add(Section::GroupFooter, l + 1, Ctx{row, start[l], row, 1, 1});
        }
        Ctx foot = all;
        foot.row = n - 1;
        add(Section::ReportFooter, 0, foot);
        return out;
    }

    std::shared_ptr<const PreparedReport> subreportFor(const PreparedReport& r, const Element& e, int row) const {
        auto sub = r.subreports.value(e.subreport.toCaseFolded());
        if (!sub) return nullptr;
        return sub->byLink.value(r.linkKey(e, row));
    }

    // ---- measuring

    double textHeight(const QPaintDevice& device, const PreparedReport& r, const Element& e,
                      const QString& text) const {
        const Units u(device);
        const QFontMetricsF& fm = fontFor(device, r, e).metrics;
        const double width = e.w * u.kx;
        return fm.boundingRect(QRectF(0, 0, width, 1e9), textFlags(e), brokenWords(e, fm, width, text)).height() /
               u.ky;
    }

    double richHeight(const QPaintDevice& device, const PreparedReport& r, const Element& e, int row) const {
        const Units u(device);
        ElementFont& f = fontFor(device, r, e);
        if (plainLine(device, f, defaultText(r.data.value(row, e.field)), e.w * u.kx))
            return richLineHeight(device, f, e.w * u.kx) / u.ky;
        return richText(device, r, e, row).size().height() / u.ky;
    }

    // A text or rich text marked grow, or a subreport: what may be taller than its box.
    static bool growable(const Element& e) {
        return e.kind == Element::Subreport || (e.grow && (e.kind == Element::Text || e.kind == Element::RichText));
    }
    // An element's box as left, top, right, bottom (a line's ends in any order).
    static QRectF span(const Element& e) {
        if (e.kind == Element::Line) return QRectF(QPointF(e.x, e.y), QPointF(e.w, e.h)).normalized();
        return QRectF(e.x, e.y, e.w, e.h);
    }
    // Whether `below` starts at or under the bottom of `above` and shares columns with it: it moves down as that grows.
    static bool under(const Element& below, const Element& above) {
        const QRectF b = span(below), a = span(above);
        return b.top() >= a.bottom() - 1e-6 && b.left() < a.right() - 1e-6 && a.left() < b.right() - 1e-6;
    }
    // Whether any element of the section lies under one that may grow; found once per section.
    bool pushesDown(const Section& s) const {
        auto it = pushes.find(&s);
        if (it != pushes.end()) return it->second;
        bool any = false;
        for (const Element& a : s.elements)
            if (growable(a))
                for (const Element& b : s.elements) any |= &a != &b && under(b, a);
        return pushes.emplace(&s, any).first->second;
    }
    mutable std::unordered_map<const Section*, bool> pushes;

    // The height of a section for its row; evaluates every text, so a value that cannot be shown fails here,
    // before anything is drawn. An element under a grown one (in its columns) moves down by that one's growth, as
    // everything under it does; `shifts` receives each element's move when asked for.
    double place(const QPaintDevice& device, const PreparedReport& r, const Section& s, const Ctx& c,
                 std::vector<double>* shifts = nullptr) const {
        double h = s.height;
        const bool push = pushesDown(s);
        const qsizetype n = s.elements.size();
        std::vector<double> grown(push ? n : 0, 0.0), shift(push ? n : 0, 0.0);
        std::vector<char> visible(push ? n : 0, 0);
        for (qsizetype i = 0; i < n; ++i) {
            const Element& e = s.elements[i];
            if (!shown(r, e, c.row)) continue;
            double actual = e.h;
            if (e.kind == Element::Text) {
                const QString text = evaluate(r, e.text, c);
                if (e.grow) actual = std::max(e.h, textHeight(device, r, e, text));
            } else if (e.kind == Element::RichText && e.grow) {
                actual = std::max(e.h, richHeight(device, r, e, c.row));
            } else if (e.kind == Element::Subreport) {
                if (auto sub = subreportFor(r, e, c.row)) actual = std::max(e.h, flowHeight(device, *sub));
            }
            if (!push) {
                if (growable(e)) h = std::max(h, e.y + actual);
                continue;
            }
            visible[i] = 1;
            grown[i] = growable(e) ? actual - e.h : 0;
        }
        if (!push) return h;
        // Top to bottom, so that what pushes an element has been moved first.
        std::vector<qsizetype> order(n);
        for (qsizetype i = 0; i < n; ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return span(s.elements[a]).top() < span(s.elements[b]).top();
        });
        for (qsizetype j : order) {
            if (!visible[j]) continue;
            const Element& e = s.elements[j];
            for (qsizetype i = 0; i < n; ++i)
                if (visible[i] && i != j && grown[i] + shift[i] > 0 && under(e, s.elements[i]))
                    shift[j] = std::max(shift[j], shift[i] + grown[i]);
            h = std::max(h, span(e).bottom() + shift[j] + grown[j]);
        }
        if (shifts) *shifts = std::move(shift);
        return h;
    }

    double measure(const QPaintDevice& device, const PreparedReport& r, const Band& b) const {
        return place(device, r, *b.section, b.ctx);
    }

    double flowHeight(const QPaintDevice& device, const PreparedReport& r) const {
        double h = 0;
        for (const Band& b : sequence(r, true)) h += measure(device, r, b);
        return h;
    }

    // ---- pages

    Layout layout(const QPaintDevice& device) const {
        fonts.clear();  // measured on another device, perhaps
        docs.clear();
        pushes.clear();
        const PreparedReport& r = *report;
        const ReportDefinition& def = r.def;
        Layout out;
        const Section* header = def.section(Section::PageHeader);
        const Section* footer = def.section(Section::PageFooter);
        out.headerHeight = header ? header->height : 0;
        out.footerHeight = footer ? footer->height : 0;
        const double pageHeight = def.landscape ? def.pageSize.width() : def.pageSize.height();
        const double available =
            pageHeight - def.margins.top() - def.margins.bottom() - out.headerHeight - out.footerHeight;
        if (!def.roll && available <= 0)
            vb::raise(err::InvalidFormat,
                      QStringLiteral("Informe «%1»: el encabezado y el pie de página no dejan lugar en la página")
                          .arg(def.path),
                      errorSource());

        out.pages.append(Page());
        double cursor = 0;
        bool breakNext = false, bodyOnPage = false;
        int lastRow = -1;
        for (Band b : sequence(r)) {
            b.h = measure(device, r, b);
            Page& page = out.pages.back();
            const bool wantBreak =
                breakNext || (b.section->newPageBefore && bodyOnPage) || (cursor + b.h > available + 1e-6);
            auto lay = [&](Band band) {
                Page& target = out.pages.back();
                band.y = cursor;
                cursor += band.h;
                out.content = std::max(out.content, cursor);
                bodyOnPage |= band.section->kind != Section::ReportHeader;
                if (band.section->kind == Section::Detail) {
                    if (target.first < 0) target.first = band.ctx.row;
                    target.last = band.ctx.row;
                }
                target.bands.append(band);
            };
            if (!def.roll && !page.bands.isEmpty() && wantBreak) {
                // A footer that does not fit takes the last row over with it: totals never open a page alone.
                std::optional<Band> carried;
                const bool footer =
                    b.section->kind == Section::GroupFooter || b.section->kind == Section::ReportFooter;
                if (footer && !breakNext && page.bands.size() > 1 &&
                    page.bands.back().section->kind == Section::Detail) {
                    carried = page.bands.takeLast();
                    page.first = page.last = -1;
                    for (const Band& k : page.bands)
                        if (k.section->kind == Section::Detail) {
                            if (page.first < 0) page.first = k.ctx.row;
                            page.last = k.ctx.row;
                        }
                }
                out.pages.append(Page());
                cursor = 0;
                bodyOnPage = false;
                if (carried) lay(*carried);
            }
            breakNext = b.section->newPageAfter;
            lay(b);
        }
        const int pages = int(out.pages.size());
        for (int i = 0; i < pages; ++i) {
            Page& page = out.pages[i];
            page.row = page.first >= 0 ? page.first : lastRow;
            if (page.last >= 0) lastRow = page.last;
            for (Band& b : page.bands) b.ctx.page = i + 1, b.ctx.pages = pages;
            // Headers and footers are evaluated now too, so drawing cannot fail half way.
            for (const Section* s : {header, footer})
                if (s)
                    for (const Element& e : s->elements)
                        if (e.kind == Element::Text) evaluate(r, e.text, pageCtx(page, i, pages));
        }
        return out;
    }

    static Ctx pageCtx(const Page& page, int index, int pages) {
        return Ctx{page.row, page.first, page.last, index + 1, pages};
    }

    QPageLayout pageLayoutFor(const Layout& l) const {
        const ReportDefinition& def = report->def;
        QSizeF size = def.pageSize;
        if (def.roll)
            size.setHeight(
                std::max(20.0, def.margins.top() + l.headerHeight + l.content + l.footerHeight + def.margins.bottom()));
        const QPageSize pageSize(size, QPageSize::Millimeter, def.name, QPageSize::ExactMatch);
        return QPageLayout(pageSize, def.landscape ? QPageLayout::Landscape : QPageLayout::Portrait, def.margins,
                           QPageLayout::Millimeter, QMarginsF());
    }

    // ---- drawing

    void drawBand(QPainter& p, const QPaintDevice& device, const PreparedReport& r, const Section& s, const Ctx& c,
                  QPointF origin) const {
        std::vector<double> shifts;
        if (pushesDown(s)) place(device, r, s, c, &shifts);
        for (qsizetype i = 0; i < s.elements.size(); ++i) {
            const Element& e = s.elements[i];
            if (shown(r, e, c.row))
                drawElement(p, device, r, e, c, shifts.empty() ? origin : origin + QPointF(0, shifts[i]));
        }
    }

    // An element with conditions shows only on the rows that meet them all; with no row, never.
    static bool shown(const PreparedReport& r, const Element& e, int row) {
        if (e.conditions.isEmpty()) return true;
        if (row < 0) return false;
        for (const Condition& c : e.conditions) {
            const vb::Variant v = r.data.value(row, c.field);
            const bool meets = c.differs ? !v.isNull() && !v.isEmpty() && groupKey(v) != groupKey(vb::Variant(c.value))
                                         : groupKey(v) == groupKey(vb::Variant(c.value));
            if (!meets) return false;
        }
        return true;
    }

    void drawElement(QPainter& p, const QPaintDevice& device, const PreparedReport& r, const Element& e, const Ctx& c,
                     QPointF o) const {
        const Units u(device);
        const QRectF box = u.rect(o.x() + e.x, o.y() + e.y, e.w, e.h);
        QPen pen(Qt::black);
        pen.setWidthF(e.lineWidth * u.kx);
        // Texts and lines set all they use (pen, font; the brush is left as the other kinds found it), so they
        // need no saved state: each save and restore costs the PDF its graphics state again.
        switch (e.kind) {
            case Element::Text: {
                const QString text = evaluate(r, e.text, c);
                QRectF rect = box;
                if (e.grow) rect.setHeight(std::max(e.h, textHeight(device, r, e, text)) * u.ky);
                if (!text.isEmpty()) {
                    ElementFont& f = fontFor(device, r, e);
                    p.setFont(f.font);
                    p.setPen(Qt::black);
                    // QPainter clips to the box by itself when the text does not fit in it.
                    const Line* l = e.wrap || rect.isEmpty() || f.font.underline() || f.font.strikeOut() ||
                                            p.layoutDirection() == Qt::RightToLeft
                                        ? nullptr
                                        : line(f, p.font(), text);
                    if (cut(f.metrics, e, rect, text)) clipped(r, e, text);
                    if (l)
                        drawLine(p, *l, rect, e.align);
                    else
                        p.drawText(rect, textFlags(e), brokenWords(e, f.metrics, rect.width(), text));
                }
                if (e.border) {
                    p.setPen(pen);
                    p.drawRect(rect);
                }
                return;
            }
            case Element::Line:
                p.setPen(pen);
                p.drawLine(QPointF((o.x() + e.x) * u.kx, (o.y() + e.y) * u.ky),
                           QPointF((o.x() + e.w) * u.kx, (o.y() + e.h) * u.ky));
                return;
            default: break;
        }
        p.save();
        switch (e.kind) {
            case Element::Text:
            case Element::Line: break;
            case Element::Box:
                p.setPen(pen);
                p.setBrush(e.fill.isValid() ? QBrush(e.fill) : QBrush(Qt::NoBrush));
                p.drawRect(box);
                break;
            case Element::Image: {
                QImage img;
                if (img.loadFromData(bytesOf(r.data.value(c.row, e.field))) && !img.isNull()) {
                    // A QR code must stay sharp to be read: no lossy compression of images.
                    p.setRenderHint(QPainter::LosslessImageRendering);
                    const QSizeF s = QSizeF(img.size()).scaled(box.size(), Qt::KeepAspectRatio);
                    p.drawImage(QRectF(box.center() - QPointF(s.width() / 2, s.height() / 2), s), img);
                }
                break;
            }
            case Element::RichText: {
                ElementFont& f = fontFor(device, r, e);
                const QString text = defaultText(r.data.value(c.row, e.field));
                if (plainLine(device, f, text, box.width())) {
                    if (text.isEmpty()) break;
                    // A box lower than the line cuts it, as it cuts the document.
                    if (!e.grow && richLineHeight(device, f, box.width()) > box.height()) {
                        clipped(r, e, text);
                        p.setClipRect(box);
                    }
                    p.setPen(Qt::black);
                    // Moved there as the document is: a start point given to drawText is rounded to 1/64 unit.
                    p.translate(box.topLeft());
                    line(f, QFont(f.font, &device), text)->layout->lineAt(0).draw(&p, QPointF(0, 0));
                    break;
                }
                // Drawn once: the layout made while measuring is not needed again.
                std::unique_ptr<QTextDocument> doc;
                if (auto n = docs.extract({&r, &e, c.row})) doc = std::move(n.mapped());
                if (!doc) doc = richDocument(device, f.font, box.width(), text);
                const QSizeF size = doc->size();
                const double h = e.grow ? std::max(box.height(), size.height()) : box.height();
                p.translate(box.topLeft());
                // A text that fits needs no clip (one less path in the PDF for every row).
                QAbstractTextDocumentLayout::PaintContext ctx;
                ctx.palette.setColor(QPalette::Text, Qt::black);  // paper, whatever the desktop's colours
                if (size.width() > box.width() || size.height() > h) {
                    clipped(r, e, doc->toPlainText());
                    ctx.clip = QRectF(0, 0, box.width(), h);
                    p.setClipRect(ctx.clip);
                }
                doc->documentLayout()->draw(&p, ctx);
                break;
            }
            case Element::Subreport:
                if (auto sub = subreportFor(r, e, c.row)) {
                    double y = o.y() + e.y;
                    for (const Band& b : sequence(*sub, true)) {
                        const double h = measure(device, *sub, b);
                        drawBand(p, device, *sub, *b.section, b.ctx, QPointF(o.x() + e.x, y));
                        y += h;
                    }
                }
                break;
        }
        p.restore();
    }
};

ReportRenderer::ReportRenderer(std::shared_ptr<const PreparedReport> report) : d(std::make_unique<Impl>()) {
    d->report = std::move(report);
}

ReportRenderer::~ReportRenderer() = default;

QPageLayout ReportRenderer::pageLayout(const QPaintDevice& device) const { return d->pageLayoutFor(d->layout(device)); }

int ReportRenderer::render(QPagedPaintDevice& device) const {
    const Layout l = d->layout(device);
    const QPageLayout page = d->pageLayoutFor(l);
    if (!device.setPageLayout(page)) {
        // A printer that refuses these margins keeps its own; the page size and orientation still apply.
        device.setPageSize(page.pageSize());
        device.setPageOrientation(page.orientation());
    }
    const PreparedReport& r = *d->report;
    const double bodyHeight = device.pageLayout().paintRect(QPageLayout::Millimeter).height();
    QPainter p;
    if (!p.begin(&device))
        vb::raise(err::FileAccess, QStringLiteral("No se puede imprimir el informe «%1»").arg(r.def.name),
                  errorSource());
    const int pages = int(l.pages.size());
    for (int i = 0; i < pages; ++i) {
        if (i > 0) device.newPage();
        const Page& page = l.pages[i];
        const Ctx pc = Impl::pageCtx(page, i, pages);
        if (const Section* s = r.def.section(Section::PageHeader)) d->drawBand(p, device, r, *s, pc, QPointF(0, 0));
        for (const Band& b : page.bands) d->drawBand(p, device, r, *b.section, b.ctx, QPointF(0, l.headerHeight + b.y));
        if (const Section* s = r.def.section(Section::PageFooter)) {
            const double y = r.def.roll ? l.headerHeight + l.content : bodyHeight - l.footerHeight;
            d->drawBand(p, device, r, *s, pc, QPointF(0, y));
        }
    }
    p.end();
    return pages;
}

void setClipObserver(std::function<void(const ClippedText&)> observer) { clipObserver() = std::move(observer); }

void writePdf(const std::shared_ptr<const PreparedReport>& report, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        vb::raise(err::FileAccess,
                  QStringLiteral("No se puede escribir el archivo «%1»: %2").arg(path, file.errorString()),
                  errorSource());
    {
        QPdfWriter pdf(&file);
        pdf.setResolution(600);
        pdf.setTitle(report->def.name);
        pdf.setCreator(QStringLiteral("unidarios"));
        ReportRenderer(report).render(pdf);
    }
    if (!file.commit())
        vb::raise(err::FileAccess,
                  QStringLiteral("No se puede escribir el archivo «%1»: %2").arg(path, file.errorString()),
                  errorSource());
}

}  // namespace report
