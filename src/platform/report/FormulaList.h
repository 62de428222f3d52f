#pragma once
// Report formulas handed over as texts "Name = 'value'": the name before the first equals sign, the value between
// the first apostrophe after it and the last apostrophe of the text, so an apostrophe inside the value stays.
#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace report {

struct Formula {
    QString name;  // as written, blanks around it removed
    QString value;
};

// One item of a formula list; nothing for an empty item or one without an equals sign.
std::optional<Formula> parseFormula(const QString& item);

// Formulas by name, names compared without regard to case; a later assignment of a name replaces the earlier.
class FormulaSet {
public:
    void set(const Formula& f);
    // Adds every parseable item of the list; items without a formula are skipped.
    void setAll(const QStringList& items);
    std::optional<QString> value(const QString& name) const;
    bool isEmpty() const { return byName_.isEmpty(); }

private:
    QHash<QString, Formula> byName_;
};

}  // namespace report
