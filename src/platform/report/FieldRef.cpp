/*
 * Checks and splits {Table.Field} references and writes columns for SQL. The split is at the first
 * dot, so "A.B.C" gives field "B.C", which the name check rejects for its dot.
 */
#include "platform/report/FieldRef.h"

namespace report {

namespace {

bool isNameChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

bool isName(const QString& name, bool blanksInside) {
    if (name.isEmpty() || !(name[0].isLetter() || name[0] == u'_')) return false;
    if (name.back() == u' ') return false;
    for (QChar c : name)
        if (!isNameChar(c) && !(blanksInside && (c == u' ' || c == u'-'))) return false;
    return true;
}

}  // namespace

bool isTableName(const QString& name) { return isName(name, false); }
bool isColumnName(const QString& name) { return isName(name, true); }

std::optional<FieldRef> parseFieldRef(const QString& inner) {
    const qsizetype dot = inner.indexOf(u'.');
    if (dot < 0) return std::nullopt;
    FieldRef f{inner.left(dot).trimmed(), inner.mid(dot + 1).trimmed()};
    if (!isTableName(f.table) || !isColumnName(f.field)) return std::nullopt;
    f.folded = f.key();
    return f;
}

// The brackets allow blanks and hyphens in the column; the name is not escaped, so it must have
// passed isColumnName.
QString sqlColumn(const QString& alias, const QString& column) { return alias + QStringLiteral(".[") + column + u']'; }

}  // namespace report
