#pragma once
// What the schema proves of a column's values: the rewrite of the grid's page reads rests on it.
#include <QString>

struct sqlite3;

namespace tsql::detail {

// Whether column holds a different value in every row of table and never Null, as the schema guarantees it: the
// table's INTEGER PRIMARY KEY, or a column with a unique index of its own (not partial, in the column's own
// collation, so that values it tells apart are those its comparisons tell apart) that is NOT NULL or the table's
// IDENTITY column (numbered when left out, never set to Null). A view proves it for a column read straight from a
// key of the one table it reads (no grouping, DISTINCT or compound), other tables joined to it only on their own
// keys (each row of it kept once at most); *view then says so. False for anything else or unknown.
bool uniqueNotNull(sqlite3* db, const QString& table, const QString& column, bool* view = nullptr);

}  // namespace tsql::detail
