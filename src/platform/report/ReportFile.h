#pragma once
// A report file of our own text format (described in FORMAT.md beside this file): page, data tables and their
// links, groups, sort fields, formula defaults and the sections with their elements.
#include "platform/report/FieldRef.h"
#include "platform/report/SelectionFormula.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>

namespace report {

// A text with placeholders: {T.F}, {@Formula}, {Sum(T.F)}, {PageNumber}, ... optionally "|pattern".
struct Placeholder {
    enum Kind { Literal, Field, Formula, Aggregate, Special } kind = Literal;
    QString text;    // literal text, formula name, aggregate function (upper case) or special name
    FieldRef field;  // Field, Aggregate
    QString format;  // pattern for vb::Format, empty for the default text
    // Aggregate over the rows whose `when` field equals `whenValue` only (as the database compares texts).
    bool conditional = false;
    FieldRef when;
    QString whenValue;
};
using Template = QList<Placeholder>;

struct FontSpec {
    QString family;
    double size = 0;  // points; 0: the report's size
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// A row meets it when its `field` equals `value` (as the database compares texts), or with `differs` when the field
// holds a value that differs from it (Null differs from nothing).
struct Condition {
    FieldRef field;
    QString value;
    bool differs = false;
};

struct Element {
    enum Kind { Text, Line, Box, Image, RichText, Subreport } kind = Text;
    double x = 0, y = 0, w = 0, h = 0;  // millimetres from the section's top left; a line's end in w/h
    Template text;                      // Text
    FieldRef field;                     // Image, RichText
    Qt::Alignment align = Qt::AlignLeft;
    FontSpec font;
    bool grow = false;  // Text, RichText: the section grows to hold the whole text
    bool wrap = false;  // Text: wrap at the width
    bool border = false;
    double lineWidth = 0.2;                      // millimetres
    QColor fill;                                 // Box
    QString subreport;                           // Subreport: the name of its file
    QList<std::pair<FieldRef, FieldRef>> links;  // Subreport: field of this report, field of the subreport
    // Shown only on rows that meet every condition (none: on every row).
    QList<Condition> conditions;
    int line = 0;  // line in the file, for messages
};

struct Section {
    enum Kind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, ReportFooter, PageFooter } kind = Detail;
    int level = 0;      // groups: 1 is the outermost
    double height = 0;  // millimetres
    bool newPageBefore = false;
    bool newPageAfter = false;
    bool alone = false;  // drawn only when the report prints by itself, not as a subreport
    QList<Element> elements;
};

struct TableDef {
    QString name;        // table or view of the database
    QString alias;       // the name the report's fields use (the table's name by default)
    bool inner = false;  // inner join; left join otherwise
    QList<std::pair<FieldRef, FieldRef>> links;
};

struct ReportDefinition {
    QString name;
    QString path;
    QSizeF pageSize{210, 297};  // millimetres
    bool roll = false;          // continuous paper: one page as long as its content
    bool landscape = false;
    QMarginsF margins{10, 10, 10, 10};
    FontSpec font{QStringLiteral("Sans Serif"), 9};
    QList<TableDef> tables;  // the first is the main table
    QList<FieldRef> groups;  // outermost first
    QList<SortField> sorts;
    QHash<QString, QString> formulaDefaults;  // by case-folded name
    QList<Section> sections;

    const Section* section(Section::Kind kind, int level = 0) const;
    // The table declared under this name or alias (without regard to case), or null.
    const TableDef* table(const QString& nameOrAlias) const;
    int tableIndex(const QString& nameOrAlias) const;
};

// Reads a report file; throws vb::Error with a clear message when the file is missing (53), unreadable (75),
// a binary report file of another program or not a report file of this format (321).
ReportDefinition loadReportFile(const QString& path);
// The same from text (the path names the report in messages).
ReportDefinition parseReport(const QString& text, const QString& path);

// Where a report named by a bare key ("Asientos"), a file name or a path lives: a bare name is looked for in
// `folder` with ".rpt" added when it has no extension; names compare without regard to case, and "\" counts as
// a folder separator. Empty when there is no such file.
QString resolveReportFile(const QString& nameOrPath, const QString& folder);

// Error.Source of the report object's errors.
inline QString errorSource() { return QStringLiteral("ImpresorReportes"); }

// Error numbers raised by the report object.
namespace err {
constexpr int FileAccess = 75;
constexpr int InvalidFormat = 321;
constexpr int Printer = 482;
}  // namespace err

}  // namespace report
