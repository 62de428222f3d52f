/*
 * Finds, reads and parses text report files into a ReportDefinition. resolveReportFile turns a
 * name into an existing path, loadReportFile rejects files that cannot be text reports, and
 * parseReport hands the text to FileParser. The parser works line by line: tokenize splits a line,
 * statement dispatches on its first word, and the handlers fill one shared definition, with
 * elements joining the section declared last. Field names are checked against the declared tables
 * only after the last line, using line numbers remembered on the way, so an error can still point
 * at its source. The first mistake ends the parse with an error.
 */
#include "platform/report/ReportFile.h"

#include "platform/vb/Error.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

namespace report {

// The pair of kind and level identifies a section, since the parser refuses a second one with the
// same pair. The pointer leads into `sections` and lasts only while that list is unchanged.
const Section* ReportDefinition::section(Section::Kind kind, int level) const {
    for (const Section& s : sections)
        if (s.kind == kind && s.level == level) return &s;
    return nullptr;
}

// Comparing the alias is enough for both cases, because a table declared without "as" gets its own
// name as alias.
int ReportDefinition::tableIndex(const QString& nameOrAlias) const {
    for (int i = 0; i < tables.size(); ++i)
        if (tables[i].alias.compare(nameOrAlias, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

// The result points into `tables`, so it must not be kept across a change of that list.
const TableDef* ReportDefinition::table(const QString& nameOrAlias) const {
    const int i = tableIndex(nameOrAlias);
    return i < 0 ? nullptr : &tables[i];
}

namespace {

// A subreport is named like a report file in the same folder: no folders, no dots.
bool isReportName(const QString& name) {
    if (name.isEmpty()) return false;
    // Letters of other alphabets and accented ones pass too. As a dot cannot occur, the name has
    // no suffix and resolveReportFile completes it with ".rpt".
    for (QChar c : name)
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-') return false;
    return true;
}

// One word of a line. `quoted` is set when at least part of the word stood in quotes, so
// font="DejaVu Sans" is a single quoted token with the text font=DejaVu Sans. A braced token holds
// its text without the braces.
struct Token {
    QString text;
    bool quoted = false;
    bool braced = false;
};

class FileParser {
public:
    // The text is kept by reference and must outlive the parser. An instance serves one run(),
    // because the definition and the remembered lines accumulate.
    FileParser(const QString& text, const QString& path) : text_(text), path_(path) {}

    ReportDefinition run() {
        def_.path = path_;
        const QStringList lines = text_.split(u'\n');
        bool started = false;
        for (int n = 0; n < lines.size(); ++n) {
            line_ = n + 1;
            QList<Token> t = tokenize(lines[n]);
            // A comment is recognised by the first word of the line alone; a "#" further along is
            // ordinary text, as in fill=#ffffff.
            if (t.isEmpty() || (!t[0].quoted && !t[0].braced && t[0].text.startsWith(u'#'))) continue;
            const QString kw = t[0].text.toLower();
            if (!started) {
                // The first line with content must be exactly the word "report" and one name, so a
                // name with blanks needs quotes.
                if (kw != u"report" || t.size() != 2)
                    fatal(QStringLiteral("no es un informe de este sistema (debe empezar con la línea «report»)"));
                def_.name = t[1].text;
                started = true;
                continue;
            }
            statement(kw, t);
        }
        if (!started) fatal(QStringLiteral("no es un informe de este sistema (está vacío)"));
        // Zero stands for "no line": errors from here on name only the file unless known() or
        // check() puts back a remembered line.
        line_ = 0;
        check();
        return def_;
    }

private:
    // Leaves by exception, and callers depend on that: they use the value they have just tested
    // without another branch.
    [[noreturn]] void fatal(const QString& what) const {
        const QString where = line_ > 0 ? QStringLiteral(", línea %1").arg(line_) : QString();
        vb::raise(err::InvalidFormat, QStringLiteral("Informe «%1»%2: %3").arg(path_, where, what), errorSource());
    }

    QList<Token> tokenize(const QString& line) const {
        QList<Token> out;
        qsizetype i = 0;
        const qsizetype n = line.size();
        while (i < n) {
            while (i < n && line[i].isSpace()) ++i;
            if (i >= n) break;
            Token t;
            if (line[i] == u'{') {
                // The first closing brace ends the token, so braces do not nest here. They count
                // only at the start of a word: {A.x}={B.y} gives the field A.x and then the bare
                // word ={B.y}, which links() refuses. The "=" needs blanks around it.
                const qsizetype close = line.indexOf(u'}', i);
                if (close < 0) fatal(QStringLiteral("falta la llave de cierre"));
                t.text = line.mid(i + 1, close - i - 1);
                t.braced = true;
                i = close + 1;
            } else {
                // A bare word, possibly with quoted parts (font="DejaVu Sans"); "" inside quotes is one quote.
                while (i < n && !line[i].isSpace()) {
                    if (line[i] != u'"') {
                        t.text += line[i++];
                        continue;
                    }
                    // Set even when nothing stands between the quotes, so "" remains a token with
                    // empty text and can serve as an empty default or condition value.
                    t.quoted = true;
                    for (++i;; ++i) {
                        if (i >= n) fatal(QStringLiteral("texto sin comilla de cierre"));
                        if (line[i] != u'"') {
                            t.text += line[i];
                        } else if (i + 1 < n && line[i + 1] == u'"') {
                            // The second quote of the pair is skipped here and the loop header
                            // moves past it: "a ""b""" gives a "b".
                            t.text += u'"';
                            ++i;
                        } else {
                            ++i;
                            break;
                        }
                    }
                }
            }
            out.append(t);
        }
        return out;
    }

    double number(const Token& t, bool positive = false) const {
        bool ok = false;
        const double v = t.text.toDouble(&ok);
        if (!ok || v < 0 || (positive && v <= 0)) fatal(QStringLiteral("número no válido «%1»").arg(t.text));
        return v;
    }

    FieldRef field(const Token& t) const {
        // A name without braces is refused before it is parsed, so the same text in quotes does
        // not count as a field.
        auto f = t.braced ? parseFieldRef(t.text) : std::nullopt;
        if (!f) fatal(QStringLiteral("se esperaba un campo {Tabla.Campo} en lugar de «%1»").arg(t.text));
        return *f;
    }

    // `count` includes the keyword itself: need(t, 5) asks for four values after it.
    void need(const QList<Token>& t, int count) const {
        if (t.size() < count) fatal(QStringLiteral("faltan valores después de «%1»").arg(t[0].text));
    }

    // "{A.x} = {B.y} [and {A.z} = {B.w}]..." from position i.
    QList<std::pair<FieldRef, FieldRef>> links(const QList<Token>& t, int i) const {
        QList<std::pair<FieldRef, FieldRef>> out;
        for (;;) {
            // Each link takes three tokens, with "and" as a fourth between two of them. After an
            // "and" the loop comes back here, so a trailing "and" fails for lack of tokens instead
            // of being ignored.
            if (i + 2 >= t.size() || t[i + 1].text != u"=")
                fatal(QStringLiteral("el enlace debe ser {Tabla.Campo} = {Tabla.Campo}"));
            out.append({field(t[i]), field(t[i + 2])});
            i += 3;
            if (i >= t.size()) return out;
            if (t[i].text.compare(u"and", Qt::CaseInsensitive) != 0) fatal(QStringLiteral("se esperaba «and»"));
            ++i;
        }
    }

    void statement(const QString& kw, const QList<Token>& t) {
        if (kw == u"page") return page(t);
        if (kw == u"margins") {
            need(t, 5);
            // QMarginsF takes left, top, right, bottom, and the line in the file follows the same
            // order.
            def_.margins = QMarginsF(number(t[1]), number(t[2]), number(t[3]), number(t[4]));
            return;
        }
        if (kw == u"font") {
            need(t, 3);
            def_.font.family = t[1].text;
            def_.font.size = number(t[2], true);
            return;
        }
        if (kw == u"table") return table(t);
        if (kw == u"group") {
            need(t, 2);
            // The order of the "group" lines matters: it is the nesting used for group levels and
            // the start of the ORDER BY in buildSelect. The line number is kept because the
            // field's table may be declared further down.
            def_.groups.append(field(t[1]));
            lines_.append({field(t[1]), line_});
            return;
        }
        if (kw == u"sort") {
            need(t, 2);
            // The sign and the braces may stand apart: "+ {T.F}".
            QString s;
            for (int i = 1; i < t.size(); ++i) s += t[i].braced ? u'{' + t[i].text + u'}' : t[i].text;
            // parseSortField reports bad text with an error that knows neither file nor line;
            // catching it lets fatal() raise one that names both.
            try {
                def_.sorts.append(*parseSortField(s));
            } catch (const vb::Error&) {
                fatal(QStringLiteral("campo de orden no válido «%1»").arg(s));
            }
            lines_.append({def_.sorts.back().field, line_});
            return;
        }
        if (kw == u"formula") return formula(t);
        if (kw == u"section") return section(t);
        if (kw == u"text" || kw == u"line" || kw == u"box" || kw == u"image" || kw == u"richtext" || kw == u"subreport")
            return element(kw, t);
        fatal(QStringLiteral("instrucción desconocida «%1»").arg(t[0].text));
    }

    void page(const QList<Token>& t) {
        need(t, 2);
        const QString size = t[1].text.toLower();
        // Reset first, so a later "page" line with a sheet size undoes an earlier roll.
        def_.roll = false;
        if (size == u"a4")
            def_.pageSize = {210, 297};
        else if (size == u"a5")
            def_.pageSize = {148, 210};
        else if (size == u"letter")
            def_.pageSize = {215.9, 279.4};
        else if (size == u"legal")
            def_.pageSize = {215.9, 355.6};
        else if (size == u"roll80" || size == u"roll58") {
            // A roll has a fixed width and no page length, stored as height 0.
            def_.pageSize = {size == u"roll80" ? 80.0 : 58.0, 0};
            def_.roll = true;
        } else {
            // Any other size is written as width x height in the units of the named sizes: 100x150
            // gives 100 by 150. Anything but two parts leaves both flags false and fails, as do
            // sides below 20, a width over 2000 or a height over 5000.
            const QStringList wh = size.split(u'x');
            bool okW = false, okH = false;
            const double w = wh.size() == 2 ? wh[0].toDouble(&okW) : 0;
            const double h = wh.size() == 2 ? wh[1].toDouble(&okH) : 0;
            if (!okW || !okH || w < 20 || h < 20 || w > 2000 || h > 5000)
                fatal(QStringLiteral("tamaño de página desconocido «%1»").arg(t[1].text));
            def_.pageSize = {w, h};
        }
        // The orientation is only recorded as a flag; the stored width and height are not swapped
        // here.
        for (int i = 2; i < t.size(); ++i) {
            const QString o = t[i].text.toLower();
            if (o == u"landscape")
                def_.landscape = true;
            else if (o == u"portrait")
                def_.landscape = false;
            else
                fatal(QStringLiteral("opción de página desconocida «%1»").arg(t[i].text));
        }
    }

    void table(const QList<Token>& t) {
        need(t, 2);
        TableDef td;
        td.name = t[1].text;
        td.alias = td.name;
        // buildSelect writes this name into the SQL as it stands, so only a bare word that
        // isTableName accepts may get through.
        if (t[1].quoted || t[1].braced || !isTableName(td.name))
            fatal(QStringLiteral("nombre de tabla no válido «%1»").arg(t[1].text));
        int i = 2;
        if (i + 1 < t.size() && t[i].text.compare(u"as", Qt::CaseInsensitive) == 0) {
            td.alias = t[i + 1].text;
            if (!isTableName(td.alias)) fatal(QStringLiteral("alias no válido «%1»").arg(td.alias));
            i += 2;
        }
        if (i < t.size() && t[i].text.compare(u"inner", Qt::CaseInsensitive) == 0) td.inner = true, ++i;
        // Only the alias has to be unique, so one table can be joined twice under two aliases.
        if (def_.tableIndex(td.alias) >= 0) fatal(QStringLiteral("la tabla «%1» ya está declarada").arg(td.alias));
        if (i < t.size()) {
            if (t[i].text.compare(u"link", Qt::CaseInsensitive) != 0) fatal(QStringLiteral("se esperaba «link»"));
            // For "table Clientes as C link {C.Id} = {Ventas.Cliente}", the first side names C, so
            // the sides are swapped and stored as Ventas.Cliente, C.Id. The earlier table always
            // ends up first.
            for (auto [a, b] : links(t, i + 1)) {
                // Written either way round: one side this table, the other a table declared before.
                if (a.table.compare(td.alias, Qt::CaseInsensitive) == 0) std::swap(a, b);
                // The table itself is not in the definition yet, so a link with both sides on it
                // fails the second test.
                if (b.table.compare(td.alias, Qt::CaseInsensitive) != 0 || def_.tableIndex(a.table) < 0)
                    fatal(QStringLiteral("el enlace de «%1» debe unir uno de sus campos con una tabla anterior")
                              .arg(td.alias));
                td.links.append({a, b});
            }
        } else if (!def_.tables.isEmpty()) {
            fatal(QStringLiteral("la tabla «%1» necesita un enlace («link») con una tabla anterior").arg(td.alias));
        }
        def_.tables.append(td);
    }

    void formula(const QList<Token>& t) {
        // formula <name, blanks allowed> = "<default>"
        int eq = -1;
        // Quoted tokens are passed over so that "=" can itself be a default value. For formula
        // Total General = "0" the sign is token 3 of 5, which satisfies eq + 2 == size, and the
        // key becomes "total general".
        for (int i = 1; i < t.size(); ++i)
            if (!t[i].quoted && t[i].text == u"=") eq = i;
        if (eq < 2 || eq + 2 != t.size()) fatal(QStringLiteral("la fórmula debe ser: formula Nombre = \"valor\""));
        QStringList name;
        for (int i = 1; i < eq; ++i) name << t[i].text;
        // Joining with one blank evens out wider gaps in the file, and folding the case matches
        // the lookup in PreparedReport::formula. A repeated name replaces the earlier default.
        def_.formulaDefaults.insert(name.join(u' ').toCaseFolded(), t[eq + 1].text);
    }

    void section(const QList<Token>& t) {
        need(t, 3);
        static const QList<std::pair<QString, Section::Kind>> kinds = {
            {QStringLiteral("reportheader"), Section::ReportHeader},
            {QStringLiteral("pageheader"), Section::PageHeader},
            {QStringLiteral("groupheader"), Section::GroupHeader},
            {QStringLiteral("detail"), Section::Detail},
            {QStringLiteral("groupfooter"), Section::GroupFooter},
            {QStringLiteral("reportfooter"), Section::ReportFooter},
            {QStringLiteral("pagefooter"), Section::PageFooter}};
        Section s;
        bool known = false;
        for (const auto& [word, kind] : kinds)
            if (t[1].text.compare(word, Qt::CaseInsensitive) == 0) s.kind = kind, known = true;
        if (!known) fatal(QStringLiteral("sección desconocida «%1»").arg(t[1].text));
        int i = 2;
        // Group sections carry their level before the height: "groupheader 1 8" is level 1 with
        // height 8, whereas "detail 8" has the height straight after the kind. The upper limit of
        // the level is left to check(), as "group" lines may follow.
        if (s.kind == Section::GroupHeader || s.kind == Section::GroupFooter) {
            need(t, 4);
            bool ok = false;
            s.level = t[2].text.toInt(&ok);
            if (!ok || s.level < 1) fatal(QStringLiteral("nivel de grupo no válido «%1»").arg(t[2].text));
            i = 3;
        }
        s.height = number(t[i]);
        for (++i; i < t.size(); ++i) {
            const QString o = t[i].text.toLower();
            if (o == u"newpagebefore")
                s.newPageBefore = true;
            else if (o == u"newpageafter")
                s.newPageAfter = true;
            else if (o == u"alone")
                s.alone = true;
            else
                fatal(QStringLiteral("opción de sección desconocida «%1»").arg(t[i].text));
        }
        if (def_.section(s.kind, s.level)) fatal(QStringLiteral("la sección «%1» está repetida").arg(t[1].text));
        // Appended together with the section so that both lists share one index; check() reads the
        // line of section si from here.
        sectionLines_.append(line_);
        def_.sections.append(s);
    }

    void element(const QString& kw, const QList<Token>& t) {
        // An element goes to the section declared last, so one must exist already.
        if (def_.sections.isEmpty()) fatal(QStringLiteral("«%1» fuera de una sección").arg(t[0].text));
        need(t, kw == u"line" || kw == u"box" ? 5 : 6);
        Element e;
        // Remembered because check() looks at the element's fields after the whole file has been
        // read.
        e.line = line_;
        e.x = number(t[1]);
        e.y = number(t[2]);
        e.w = number(t[3]);
        e.h = number(t[4]);
        // Options start after the keyword, four numbers and one argument. Lines and boxes have no
        // argument, so theirs start one token earlier.
        int i = 6;
        if (kw == u"text") {
            e.kind = Element::Text;
            if (!t[5].quoted) fatal(QStringLiteral("el texto va entre comillas"));
            e.text = parseTemplate(t[5].text);
        } else if (kw == u"line" || kw == u"box") {
            e.kind = kw == u"line" ? Element::Line : Element::Box;
            i = 5;
        } else if (kw == u"image" || kw == u"richtext") {
            e.kind = kw == u"image" ? Element::Image : Element::RichText;
            e.field = field(t[5]);
        } else {
            e.kind = Element::Subreport;
            e.subreport = t[5].text;
            if (!isReportName(e.subreport))
                fatal(QStringLiteral("nombre de subinforme no válido «%1»").arg(e.subreport));
            if (i < t.size() && t[i].text.compare(u"link", Qt::CaseInsensitive) == 0) {
                // links() reads to the end of the line, so options and an "if" cannot follow a
                // subreport's link.
                e.links = links(t, i + 1);
                i = t.size();
            }
        }
        for (; i < t.size(); ++i) {
            // condition() also reads to the end, which is why options have to come before the
            // "if".
            if (!t[i].quoted && !t[i].braced && t[i].text.compare(u"if", Qt::CaseInsensitive) == 0) {
                condition(e, t, i + 1);
                break;
            }
            option(e, t[i]);
        }
        def_.sections.back().elements.append(e);
    }

    // "if {T.F} = 'value'" (or "value", or "<>" for differs), the last part of an element line; further conditions
    // follow after "and", each of them to be met.
    void condition(Element& e, const QList<Token>& t, int i) {
        // One condition is a field, an operator and a value, and the "and" after it makes the step
        // four. A line ending in "and" fails on the next round, where too few tokens are left.
        for (;; i += 4) {
            if (t.size() < i + 3 || !t[i].braced || (t[i + 1].text != u"=" && t[i + 1].text != u"<>"))
                fatal(QStringLiteral("la condición se escribe if {Tabla.Campo} = 'valor' (o <> 'valor'), y otra "
                                     "tras and"));
            Condition c;
            c.differs = t[i + 1].text == u"<>";
            c.field = field(t[i]);
            QString v = t[i + 2].text;
            if (!t[i + 2].quoted) {
                // A lone apostrophe both starts and ends with one, hence the length test.
                // tokenize() groups words by double quotes only, so 'a b' arrives in two pieces
                // and is refused; a value with blanks needs double quotes.
                if (v.size() < 2 || !v.startsWith(u'\'') || !v.endsWith(u'\''))
                    fatal(QStringLiteral("el valor de la condición va entre comillas"));
                // The outer apostrophes go and doubled ones become single: 'it''s' gives it's.
                v = v.mid(1, v.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
            }
            c.value = v;
            e.conditions.append(c);
            if (t.size() == i + 3) return;
            if (t[i + 3].quoted || t[i + 3].braced || t[i + 3].text.compare(u"and", Qt::CaseInsensitive) != 0)
                fatal(QStringLiteral("tras la condición sólo puede seguir and y otra condición"));
        }
    }

    void option(Element& e, const Token& t) {
        // Split at the first "=", so the value may contain more of them. Values of "fill" and
        // "align" are tested as part of the branch: an unknown colour or side matches nothing and
        // ends in the error that quotes the whole option.
        const qsizetype eq = t.text.indexOf(u'=');
        const QString key = (eq < 0 ? t.text : t.text.left(eq)).toLower();
        const QString value = eq < 0 ? QString() : t.text.mid(eq + 1);
        if (key == u"bold")
            e.font.bold = true;
        else if (key == u"italic")
            e.font.italic = true;
        else if (key == u"underline")
            e.font.underline = true;
        else if (key == u"grow")
            e.grow = e.wrap = true;
        else if (key == u"wrap")
            e.wrap = true;
        else if (key == u"border")
            e.border = true;
        else if (key == u"size")
            e.font.size = number({value}, true);
        else if (key == u"font")
            e.font.family = value;
        else if (key == u"width")
            e.lineWidth = number({value});
        else if (key == u"fill" && QColor::isValidColorName(value))
            e.fill = QColor::fromString(value);
        else if (key == u"align" && value.compare(u"left", Qt::CaseInsensitive) == 0)
            e.align = Qt::AlignLeft;
        else if (key == u"align" && value.compare(u"center", Qt::CaseInsensitive) == 0)
            e.align = Qt::AlignHCenter;
        else if (key == u"align" && value.compare(u"right", Qt::CaseInsensitive) == 0)
            e.align = Qt::AlignRight;
        else
            fatal(QStringLiteral("opción desconocida «%1»").arg(t.text));
    }

    // Cuts a text into literals and placeholders in reading order. "Total: {SUM(V.Importe)|0.00}"
    // gives the literal "Total: " and an aggregate with the format 0.00.
    Template parseTemplate(const QString& s) const {
        Template out;
        QString literal;
        auto flush = [&] {
            if (literal.isEmpty()) return;
            out.append({Placeholder::Literal, literal, {}, {}});
            literal.clear();
        };
        for (qsizetype i = 0; i < s.size(); ++i) {
            const QChar c = s[i];
            // Tested before single braces, so that {{ and }} stand for one printed brace each
            // instead of opening or closing a placeholder.
            if ((c == u'{' || c == u'}') && i + 1 < s.size() && s[i + 1] == c) {
                literal += c;
                ++i;
                continue;
            }
            if (c == u'}') fatal(QStringLiteral("llave de cierre sin abrir en «%1»").arg(s));
            if (c != u'{') {
                literal += c;
                continue;
            }
            const qsizetype close = s.indexOf(u'}', i);
            if (close < 0) fatal(QStringLiteral("falta la llave de cierre en «%1»").arg(s));
            // The literal collected so far must go out before the placeholder, or the parts would
            // print in the wrong order.
            flush();
            out.append(placeholder(s.mid(i + 1, close - i - 1)));
            i = close;
        }
        flush();
        return out;
    }

    // Tries the forms in turn: @formula, aggregate, field, and last the special words. Whatever
    // follows the first bar is the format and is kept untrimmed.
    Placeholder placeholder(const QString& inner) const {
        Placeholder p;
        const qsizetype bar = inner.indexOf(u'|');
        const QString body = (bar < 0 ? inner : inner.left(bar)).trimmed();
        if (bar >= 0) p.format = inner.mid(bar + 1);
        static const QStringList specials = {QStringLiteral("PageNumber"), QStringLiteral("TotalPages"),
                                             QStringLiteral("PrintDate"), QStringLiteral("PrintTime"),
                                             QStringLiteral("RecordNumber")};
        static const QStringList aggregates = {QStringLiteral("SUM"), QStringLiteral("COUNT"), QStringLiteral("MIN"),
                                               QStringLiteral("MAX")};
        const qsizetype paren = body.indexOf(u'(');
        if (body.startsWith(u'@') && body.size() > 1) {
            p.kind = Placeholder::Formula;
            p.text = body.mid(1).trimmed();
        } else if (paren > 0 && body.endsWith(u')') && aggregates.contains(body.left(paren).trimmed().toUpper())) {
            p.kind = Placeholder::Aggregate;
            p.text = body.left(paren).trimmed().toUpper();
            // Drops the opening and the closing parenthesis: in SUM(V.Total) the length is 12 and
            // the parenthesis is at 3, so 7 characters from position 4 give V.Total.
            const QString args = body.mid(paren + 1, body.size() - paren - 2);
            const qsizetype comma = args.indexOf(u',');
            auto f = parseFieldRef(comma < 0 ? args : args.left(comma));
            if (!f) fatal(QStringLiteral("campo no válido en «{%1}»").arg(inner));
            p.field = *f;
            // Only the first comma separates field and condition, so the compared text may contain
            // commas itself.
            if (comma >= 0) condition(args.mid(comma + 1), inner, p);
        } else if (auto f = parseFieldRef(body)) {
            p.kind = Placeholder::Field;
            p.field = *f;
        } else {
            for (const QString& sp : specials)
                if (body.compare(sp, Qt::CaseInsensitive) == 0) p.kind = Placeholder::Special, p.text = sp;
            if (p.kind != Placeholder::Special) fatal(QStringLiteral("marcador desconocido «{%1}»").arg(inner));
        }
        return p;
    }

    // The condition of an aggregate: Table.Field = 'text', the apostrophe doubled inside the text.
    void condition(const QString& text, const QString& inner, Placeholder& p) const {
        // The field part may hold neither "=" nor an apostrophe, and an apostrophe inside the
        // value counts only when doubled, so the text cannot end early and leave a remainder
        // unnoticed.
        static const QRegularExpression shape(QStringLiteral("^\\s*([^=']+?)\\s*=\\s*'((?:[^']|'')*)'\\s*$"));
        const QRegularExpressionMatch m = shape.match(text);
        const auto f = m.hasMatch() ? parseFieldRef(m.captured(1)) : std::nullopt;
        if (!f) fatal(QStringLiteral("condición no válida en «{%1}» (se espera Tabla.Campo = 'texto')").arg(inner));
        p.conditional = true;
        p.when = *f;
        p.whenValue = m.captured(2).replace(QStringLiteral("''"), QStringLiteral("'"));
    }

    void known(const FieldRef& f, int line) {
        if (def_.tableIndex(f.table) >= 0) return;
        // line_ is 0 during check(), so the remembered line has to be put back for fatal() to name
        // it.
        line_ = line;
        fatal(QStringLiteral("el campo %1 nombra una tabla que el informe no declara").arg(f.text()));
    }

    // Every name must be one the report declares, so a mistake shows when the file is read, not half-printed.
    void check() {
        for (const auto& [f, line] : lines_) known(f, line);
        for (int si = 0; si < def_.sections.size(); ++si) {
            const Section& s = def_.sections[si];
            // With a single "group" line, "groupfooter 2" has level 2 > 1 and is refused.
            if (s.level > def_.groups.size()) {
                line_ = sectionLines_[si];
                fatal(QStringLiteral("la sección de grupo %1 no tiene su línea «group»").arg(s.level));
            }
            for (const Element& e : s.elements) {
                if (e.kind == Element::Image || e.kind == Element::RichText) known(e.field, e.line);
                for (const Condition& c : e.conditions) known(c.field, e.line);
                // Only the near side of a link can be checked here. The far side names a table in
                // the subreport's own file, and prepareReport resolves it against that definition
                // through columnSql.
                for (const auto& [mine, theirs] : e.links) known(mine, e.line);
                for (const Placeholder& p : e.text) {
                    if (p.kind == Placeholder::Field || p.kind == Placeholder::Aggregate) known(p.field, e.line);
                    if (p.conditional) known(p.when, e.line);
                }
            }
        }
    }

    const QString& text_;
    QString path_;
    ReportDefinition def_;
    int line_ = 0;
    QList<std::pair<FieldRef, int>> lines_;  // group and sort fields with their lines
    QList<int> sectionLines_;
};

// The magic number of compound binary files, which the original report files are.
constexpr char kForeignMagic[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

}  // namespace

ReportDefinition parseReport(const QString& text, const QString& path) { return FileParser(text, path).run(); }

ReportDefinition loadReportFile(const QString& path) {
    QFile f(path);
    if (!QFileInfo(path).isFile())
        vb::raise(vb::err::FileNotFound, QStringLiteral("No se encuentra el informe «%1»").arg(path), errorSource());
    if (!f.open(QIODevice::ReadOnly))
        vb::raise(err::FileAccess, QStringLiteral("No se puede leer el informe «%1»: %2").arg(path, f.errorString()),
                  errorSource());
    constexpr qint64 kMaxSize = 4 * 1024 * 1024;
    // Tested before reading, so a large file given by mistake is not loaded into memory.
    if (f.size() > kMaxSize)
        vb::raise(err::InvalidFormat, QStringLiteral("El archivo «%1» no es un informe de este sistema").arg(path),
                  errorSource());
    const QByteArray bytes = f.readAll();
    // The size of the array includes its closing zero, hence the minus one. This test precedes the
    // decoding so that the user gets the specific advice and not the general message below.
    if (bytes.startsWith(QByteArrayView(kForeignMagic, sizeof kForeignMagic - 1)))
        vb::raise(err::InvalidFormat,
                  QStringLiteral("El informe «%1» es un archivo binario de otro programa y no se puede usar: hay que "
                                 "rehacerlo en el formato de informes de texto de este sistema")
                      .arg(path),
                  errorSource());
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    // Errors are known only once the conversion above has run. Zero bytes need their own test
    // because they are valid UTF-8 yet do not occur in a text report.
    if (utf8.hasError() || bytes.contains('\0'))
        vb::raise(err::InvalidFormat, QStringLiteral("El archivo «%1» no es un informe de este sistema").arg(path),
                  errorSource());
    // A byte order mark is not a blank, so it would stick to the first word and "report" would not
    // be recognised.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return parseReport(text, path);
}

// Returns the absolute path of an existing file, or an empty string when there is none, which
// prepareReport reports as an error. The name is tried as written before any comparison without
// regard to case.
QString resolveReportFile(const QString& nameOrPath, const QString& folder) {
    QString p = nameOrPath.trimmed();
    if (p.isEmpty()) return {};
    p.replace(u'\\', u'/');
    QFileInfo info(p);
    QString dir = info.path();
    QString name = info.fileName();
    // A bare name is looked up in `folder`, a relative path starts from it, and an absolute path
    // is taken as it is. With folder /inf, "ventas" leads to /inf/ventas.rpt and "sub\ventas" to
    // /inf/sub/ventas.rpt.
    if (!p.contains(u'/'))
        dir = folder;
    else if (info.isRelative())
        dir = QDir(folder).filePath(dir);
    if (name.isEmpty()) return {};
    // Any suffix counts, so "ventas.v2" stays as it is and does not become ventas.v2.rpt.
    if (info.suffix().isEmpty()) name += QStringLiteral(".rpt");
    const QDir d(dir);
    if (QFileInfo(d.filePath(name)).isFile()) return QFileInfo(d.filePath(name)).absoluteFilePath();
    // The names alone first: only the ones that match are looked at as files (each print asks for names that are
    // not there). Two spellings of one name are left to the sorted listing, which decides between them.
    QStringList matches;
    for (QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot); it.hasNext();) {
        const QFileInfo e = it.nextFileInfo();
        if (e.fileName().compare(name, Qt::CaseInsensitive) == 0 && e.isFile() && e.isReadable())
            matches << e.fileName();
    }
    if (matches.size() > 1)
        for (const QString& e : d.entryList(QDir::Files | QDir::Readable | QDir::Hidden))
            if (e.compare(name, Qt::CaseInsensitive) == 0) return QFileInfo(d.filePath(e)).absoluteFilePath();
    // Reached with no match, with a single one, or when the listing above returned none of
    // several; in the last case the first one found is used.
    return matches.isEmpty() ? QString() : QFileInfo(d.filePath(matches.front())).absoluteFilePath();
}

}  // namespace report
