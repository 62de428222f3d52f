/*
 * Parses "Name = 'value'" texts and stores them under the case-folded name, so lookups ignore
 * case.
 */
#include "platform/report/FormulaList.h"

namespace report {

std::optional<Formula> parseFormula(const QString& item) {
    const qsizetype eq = item.indexOf(u'=');
    if (eq < 0) return std::nullopt;
    Formula f;
    f.name = item.left(eq).trimmed();
    if (f.name.isEmpty()) return std::nullopt;
    const QString rest = item.mid(eq + 1);
    const qsizetype open = rest.indexOf(u'\'');
    if (open < 0) {
        f.value = rest.trimmed();  // a bare number or word
        return f;
    }
    const qsizetype close = rest.lastIndexOf(u'\'');
    // With "N = 'D'Or'" the outer apostrophes delimit and the value is D'Or. When the only
    // apostrophe is the opening one, close equals open and everything after it is taken, blanks
    // included.
    f.value = close > open ? rest.mid(open + 1, close - open - 1) : rest.mid(open + 1);
    return f;
}

void FormulaSet::set(const Formula& f) { byName_.insert(f.name.toCaseFolded(), f); }

void FormulaSet::setAll(const QStringList& items) {
    for (const QString& item : items)
        if (auto f = parseFormula(item)) set(*f);
}

std::optional<QString> FormulaSet::value(const QString& name) const {
    auto it = byName_.constFind(name.trimmed().toCaseFolded());
    if (it == byName_.constEnd()) return std::nullopt;
    return it->value;
}

}  // namespace report
