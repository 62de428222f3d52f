#pragma once
// Record-selection formulas of the report language, turned into a SQL condition.
// Grammar: field references {Table.Field}, texts in ' or " (the quote doubled inside), numbers, TRUE and FALSE,
// = <> < > <= >=, AND, OR, NOT, parentheses, and a bare field standing for a boolean column.
// Only validated names and escaped literals reach the SQL text, so a formula can never change what the
// statement does beyond choosing rows.
#include "platform/report/FieldRef.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace report {

class SelectionFormula {
public:
    // Throws vb::Error (5) with the reason and the formula when the text is not a valid formula.
    // A blank text is the empty formula (every row).
    static SelectionFormula parse(const QString& text);

    bool isEmpty() const { return !root_; }
    // Every field the formula names, in order of appearance.
    QList<FieldRef> fields() const;
    // The SQL condition; `column` gives the SQL text of a field and throws when its table is unknown.
    QString toSql(const std::function<QString(const FieldRef&)>& column) const;

    struct Node;

private:
    std::shared_ptr<const Node> root_;
};

struct SortField {
    FieldRef field;
    bool descending = false;
};

// "+{T.F}" ascending, "-{T.F}" descending, "{T.F}" ascending; nothing for a blank text; throws vb::Error (5)
// for anything else.
std::optional<SortField> parseSortField(const QString& text);

}  // namespace report
