/*
 * Turns a parsed report definition into the data of one print. prepareReport drives the work: it
 * translates the selection formula into a SQL condition, has fetch run the SELECT that buildSelect
 * writes, then loads the wanted subreports and fetches their rows once per distinct link key. The
 * field order produced by usedFields is both the SELECT order and the column index kept in
 * DataSet, so a value is found by field key without looking at the SQL. An undeclared table or a
 * row of the wrong width raises an error, while a lookup outside the data reads as an empty value.
 */
#include "platform/report/ReportData.h"

#include "platform/suite/LiteralesSQL.h"
#include "platform/vb/Error.h"

#include <QFileInfo>
#include <QSet>

namespace report {

namespace {

// Tables are named by position in the SQL, so table 0 is t0, and the aliases written in the report
// file never reach the query.
QString tableAlias(int index) { return QStringLiteral("t%1").arg(index); }

// The fields a report shows or needs to group and link, once each, in order of appearance.
QList<FieldRef> usedFields(const ReportDefinition& def) {
    QList<FieldRef> out;
    QSet<QString> seen;
    // The set tests and the list keeps the order, which fetch relies on when it numbers the
    // columns. Sort fields are not collected, because ORDER BY can name a column that is not
    // selected.
    auto add = [&](const FieldRef& f) {
        if (!seen.contains(f.key())) seen.insert(f.key()), out.append(f);
    };
    for (const FieldRef& g : def.groups) add(g);
    for (const Section& s : def.sections)
        for (const Element& e : s.elements) {
            if (e.kind == Element::Image || e.kind == Element::RichText) add(e.field);
            for (const Condition& c : e.conditions) add(c.field);
            // Only the first half of a link belongs to this report; the second names a field of
            // the subreport.
            for (const auto& link : e.links) add(link.first);
            for (const Placeholder& p : e.text) {
                if (p.kind == Placeholder::Field || p.kind == Placeholder::Aggregate) add(p.field);
                if (p.conditional) add(p.when);
            }
        }
    return out;
}

}  // namespace

QString plainText(const vb::Variant& v) {
    switch (v.type()) {
        case vb::VarType::String: return v.stringValue();
        case vb::VarType::Integer: return QString::number(v.integerValue());
        case vb::VarType::Long: return QString::number(v.longValue());
        case vb::VarType::Byte: return QString::number(v.byteValue());
        // Nine significant digits for Single and seventeen for Double are enough to read back the
        // same binary value, so two different numbers do not end up with the same key or literal.
        case vb::VarType::Single: return QString::number(double(v.singleValue()), 'g', 9);
        case vb::VarType::Double: return QString::number(v.doubleValue(), 'g', 17);
        case vb::VarType::Currency: return v.currencyValue().toString();
        case vb::VarType::Decimal: return v.decimalValue().toString();
        case vb::VarType::Boolean: return v.boolValue() ? QStringLiteral("1") : QStringLiteral("0");
        case vb::VarType::Date: return v.dateValue().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        default: return {};
    }
}

QString groupKey(const vb::Variant& v) {
    // A marker character instead of empty text keeps a missing value in a different group from an
    // empty string.
    if (v.isNull() || v.isEmpty()) return QStringLiteral("\x01");
    if (!v.isString()) return plainText(v);
    // Only trailing blanks are cut, then case is folded: "Norte  " and "NORTE" both give "norte",
    // while " Norte" keeps its leading blank and stays a separate group.
    qsizetype n = v.stringValue().size();
    while (n > 0 && v.stringValue()[n - 1] == u' ') --n;
    return v.stringValue().left(n).toCaseFolded();
}

namespace {

std::shared_ptr<PreparedReport> fetch(const ReportDefinition& def, const QString& where, const QList<SortField>& sorts,
                                      const FormulaSet& formulas, const QDateTime& printed, DataSource& source) {
    auto out = std::make_shared<PreparedReport>();
    out->def = def;
    out->formulas = formulas;
    out->printed = printed;
    QList<FieldRef> columns;
    const QString sql = buildSelect(def, where, sorts, &columns);
    // A report without tables has no query to run; it still returns its definition, formulas and
    // print time, with no rows.
    if (def.tables.isEmpty()) return out;
    for (int i = 0; i < columns.size(); ++i) out->data.columns.insert(columns[i].key(), i);
    out->data.rows = source.select(sql);
    // buildSelect selects the constant 1 when no field is used, so the rows are then one value
    // wide. Without this check a short row would print as blanks, since DataSet::value answers a
    // missing position with an empty value.
    const qsizetype width = columns.isEmpty() ? 1 : columns.size();
    for (const Row& r : out->data.rows)
        if (r.size() != width)
            vb::raise(
                vb::err::InvalidProcedureCall,
                QStringLiteral("El origen de datos devolvió filas incompletas para el informe «%1»").arg(def.name),
                errorSource());
    return out;
}

}  // namespace

vb::Variant DataSet::value(int row, const FieldRef& f) const {
    if (row < 0 || row >= rows.size()) return {};
    const int c = columns.value(f.key(), -1);
    if (c < 0 || c >= rows[row].size()) return {};
    return rows[row][c];
}

// `usedIn` opens the error message, so the reader learns whether a link, a group, a sort field or
// the selection named the undeclared table.
QString columnSql(const ReportDefinition& def, const FieldRef& f, const QString& usedIn) {
    const int t = def.tableIndex(f.table);
    if (t < 0)
        vb::raise(vb::err::InvalidProcedureCall,
                  QStringLiteral("%1 nombra el campo %2, pero el informe «%3» no usa la tabla %4")
                      .arg(usedIn, f.text(), def.name, f.table),
                  errorSource());
    return sqlColumn(tableAlias(t), f.field);
}

// Texts and dates go through LiteralTexto and numbers stay bare. A missing value becomes NULL,
// which no "=" comparison matches, so prepareReport handles that case itself.
QString sqlLiteral(const vb::Variant& v) {
    switch (v.type()) {
        case vb::VarType::Empty:
        case vb::VarType::Null: return QStringLiteral("NULL");
        case vb::VarType::String:
        case vb::VarType::Date: return suite::LiteralTexto(plainText(v));
        default: return plainText(v);
    }
}

QString buildSelect(const ReportDefinition& def, const QString& where, const QList<SortField>& sorts,
                    QList<FieldRef>* columns) {
    const QList<FieldRef> fields = usedFields(def);
    if (columns) *columns = fields;
    if (def.tables.isEmpty()) return {};
    QStringList select;
    for (const FieldRef& f : fields) select << columnSql(def, f, QStringLiteral("El informe"));
    if (select.isEmpty()) select << QStringLiteral("1");
    QString sql = QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                  def.tables[0].name + u' ' + tableAlias(0);
    // Table 0 opens the FROM clause and the later ones are joined in declaration order.
    // FileParser::table only accepts links to an earlier table, so each ON clause names aliases
    // already introduced.
    for (int i = 1; i < def.tables.size(); ++i) {
        const TableDef& t = def.tables[i];
        QStringList on;
        for (const auto& [a, b] : t.links)
            on << columnSql(def, a, QStringLiteral("El enlace")) + QStringLiteral(" = ") +
                      columnSql(def, b, QStringLiteral("El enlace"));
        sql += (t.inner ? QStringLiteral(" INNER JOIN ") : QStringLiteral(" LEFT JOIN ")) + t.name + u' ' +
               tableAlias(i) + QStringLiteral(" ON ") + on.join(QStringLiteral(" AND "));
    }
    if (!where.isEmpty()) sql += QStringLiteral(" WHERE ") + where;
    QStringList order;
    // Group fields lead the order so that the rows of one group arrive next to each other; the
    // sort fields then order rows inside the groups.
    for (const FieldRef& g : def.groups) order << columnSql(def, g, QStringLiteral("El grupo"));
    for (const SortField& s : sorts)
        order << columnSql(def, s.field, QStringLiteral("El orden")) +
                     (s.descending ? QStringLiteral(" DESC") : QString());
    if (!order.isEmpty()) sql += QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
    return sql;
}

QString PreparedReport::formula(const QString& name) const {
    // A value handed in for this print wins over the default in the file. The default is looked up
    // trimmed and case-folded because FileParser::formula stores its keys folded; an unknown name
    // gives empty text.
    if (auto v = formulas.value(name)) return *v;
    return def.formulaDefaults.value(name.trimmed().toCaseFolded());
}

// Each part carries the type number before the text, so the text "5" and the number 5 give
// different keys, and the separator keeps ("a", "bc") apart from ("ab", "c"). An element without
// links has an empty key, the same for all rows.
QString PreparedReport::linkKey(const Element& sub, int row) const {
    QStringList parts;
    for (const auto& link : sub.links) {
        const vb::Variant v = data.value(row, link.first);
        parts << QString::number(int(v.type())) + u':' + plainText(v);
    }
    return parts.join(QChar(0x1f));
}

std::shared_ptr<PreparedReport> prepareReport(const ReportDefinition& def, const SelectionFormula& selection,
                                              const QList<SortField>& sorts, const FormulaSet& formulas,
                                              const QStringList& subreportNames, DataSource& source) {
    const QString where = selection.toSql(
        [&](const FieldRef& f) { return columnSql(def, f, QStringLiteral("La fórmula de selección")); });
    // The caller's fields come first, so the file's own sorts only decide between rows the
    // caller's order leaves equal.
    QList<SortField> order = sorts;
    order.append(def.sorts);
    // Taken once and passed on to the subreports, so the whole print carries a single date and
    // time.
    const QDateTime printed = QDateTime::currentDateTime();
    auto out = fetch(def, where, order, formulas, printed, source);

    QSet<QString> wanted;
    for (const QString& n : subreportNames)
        if (!n.trimmed().isEmpty()) wanted.insert(n.trimmed().toCaseFolded());
    const QString folder = QFileInfo(def.path).absolutePath();
    for (const Section& s : def.sections)
        for (const Element& e : s.elements) {
            const QString name = e.subreport.toCaseFolded();
            // Two elements may show the same subreport; the file is loaded for the first and
            // shared. A wanted name that no element uses is ignored.
            if (e.kind != Element::Subreport || !wanted.contains(name) || out->subreports.contains(name)) continue;
            const QString path = resolveReportFile(e.subreport, folder);
            if (path.isEmpty())
                vb::raise(
                    vb::err::FileNotFound,
                    QStringLiteral("No se encuentra el subinforme «%1» del informe «%2»").arg(e.subreport, def.name),
                    errorSource());
            auto sub = std::make_shared<SubreportData>();
            sub->def = loadReportFile(path);
            // Nesting stops at one level: the second pass fetches rows for the main report's
            // elements only, so a deeper subreport would have no data.
            for (const Section& ss : sub->def.sections)
                for (const Element& se : ss.elements)
                    if (se.kind == Element::Subreport)
                        vb::raise(err::InvalidFormat,
                                  QStringLiteral("El subinforme «%1» no puede tener subinformes").arg(e.subreport),
                                  errorSource());
            out->subreports.insert(name, sub);
        }
    // Rows of every shown subreport element, once per distinct link value.
    for (const Section& s : def.sections)
        for (const Element& e : s.elements) {
            if (e.kind != Element::Subreport) continue;
            auto sub = out->subreports.value(e.subreport.toCaseFolded());
            if (!sub) continue;
            // With no main rows the loop still runs once, for row 0. An unlinked subreport then
            // gets its rows, and a linked one sees empty values and gets the condition that
            // matches nothing.
            for (int r = 0; r < std::max<qsizetype>(out->data.rows.size(), 1); ++r) {
                const QString key = out->linkKey(e, r);
                if (sub->byLink.contains(key)) continue;
                QStringList terms;
                bool none = false;
                for (const auto& [mine, theirs] : e.links) {
                    const vb::Variant v = out->data.value(r, mine);
                    if (v.isNull() || v.isEmpty()) none = true;  // a missing key links to no row
                    terms << columnSql(sub->def, theirs, QStringLiteral("El enlace del subinforme")) +
                                 QStringLiteral(" = ") + sqlLiteral(v);
                }
                if (none) terms = {QStringLiteral("1 = 0")};
                sub->byLink.insert(key, fetch(sub->def, terms.join(QStringLiteral(" AND ")), sub->def.sorts, formulas,
                                              printed, source));
            }
        }
    return out;
}

}  // namespace report
