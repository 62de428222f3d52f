#pragma once
// Field references of the report language, {Table.Field}, and the checks that keep every name that reaches a
// statement a plain identifier.
#include <QString>
#include <optional>

namespace report {

struct FieldRef {
    QString table;
    QString field;
    // The key made once when the reference is read from a report file (values are looked up by it row after row).
    QString folded;

    // Lookup key: names compare without regard to case.
    QString key() const { return folded.isEmpty() ? (table + u'.' + field).toCaseFolded() : folded; }
    QString text() const { return u'{' + table + u'.' + field + u'}'; }
};

// A table or alias name: a letter or underscore, then letters, digits and underscores.
bool isTableName(const QString& name);
// A column name: as a table name, and blanks inside ("NUMERO ASIENTO").
bool isColumnName(const QString& name);

// The text between the braces, "Table.Field"; nothing when either side is not a valid name.
std::optional<FieldRef> parseFieldRef(const QString& inner);

// A column in T-SQL: "alias.[name]".
QString sqlColumn(const QString& alias, const QString& column);

}  // namespace report
