#pragma once
// The rows of one print, read once when the print is asked for: a preview drawn again later shows the same rows
// even when the staging tables have been refilled since.
#include "platform/report/DataSource.h"
#include "platform/report/FormulaList.h"
#include "platform/report/ReportFile.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <memory>

namespace report {

struct DataSet {
    QHash<QString, int> columns;  // FieldRef::key() -> position in each row
    QList<Row> rows;

    // The value of a field in a row; Empty when the row or the field is not there.
    vb::Variant value(int row, const FieldRef& f) const;
};

// The SELECT of a report: the fields it shows from its tables and links, the condition and the order.
// `where` is a SQL condition built from validated names and escaped literals (may be empty).
QString buildSelect(const ReportDefinition& def, const QString& where, const QList<SortField>& sorts,
                    QList<FieldRef>* columns = nullptr);
// The SQL text of a field of the report; throws vb::Error (5) naming the table when the report has no such table.
QString columnSql(const ReportDefinition& def, const FieldRef& f, const QString& usedIn);
// A value as plain text without regional settings (keys, literals).
QString plainText(const vb::Variant& v);
// Equal for values that SQL Server counts as one group: texts without regard to case or trailing blanks.
QString groupKey(const vb::Variant& v);
// A value as a T-SQL literal (texts escaped, numbers from their value, dates in ISO form).
QString sqlLiteral(const vb::Variant& v);

struct PreparedReport;

// A subreport: its file and its rows for each value of its link.
struct SubreportData {
    ReportDefinition def;
    QHash<QString, std::shared_ptr<PreparedReport>> byLink;  // linkKey() of the main row -> rows
};

struct PreparedReport {
    ReportDefinition def;
    DataSet data;
    FormulaSet formulas;  // file defaults, then the list, then the call's own
    QDateTime printed;
    QHash<QString, std::shared_ptr<SubreportData>> subreports;  // shown subreports, by case-folded name

    QString formula(const QString& name) const;
    // The key that finds a subreport's rows for one row of this report.
    QString linkKey(const Element& sub, int row) const;
};

// Reads the rows of a report: the selection formula and the caller's sort fields (before the file's own) choose
// and order them; the named subreports (files beside the report) are read for every distinct link value.
// Throws vb::Error.
std::shared_ptr<PreparedReport> prepareReport(const ReportDefinition& def, const SelectionFormula& selection,
                                              const QList<SortField>& sorts, const FormulaSet& formulas,
                                              const QStringList& subreportNames, DataSource& source);

}  // namespace report
