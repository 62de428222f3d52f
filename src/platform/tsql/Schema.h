#pragma once
// Upkeep of the embedded schema: the row triggers that hold each column to its declared T-SQL type
// (stored forms, declared lengths, conversions) and the IDENTITY counters.
#include "platform/tsql/Rewriter.h"

#include <QString>
#include <QStringList>

struct sqlite3;

namespace tsql::detail {

// Creates the catalog table of identity counters when the database lacks it.
void ensureCatalog(sqlite3* db);
// Remakes the row triggers of table from its columns' declared types; throws SqlError.
void refreshRowTriggers(sqlite3* db, const QString& table);
void dropRowTriggers(sqlite3* db, const QString& table);
// A view of one table, as SQL Server lets write through it: INSTEAD OF triggers passing INSERT, and UPDATE and
// DELETE by the table's key (or by every column when the view lacks it), to the table. Other views stay read-only.
void makeViewWritable(sqlite3* db, const QString& view);
// A table's columns changed: the triggers of the views writing it are dropped before (a column dropped), and made
// again after, with the columns the table has now.
void dropViewTriggers(sqlite3* db, const QString& table);
void refreshViewTriggers(sqlite3* db, const QString& table);
// The writable views whose triggers are not the ones made now (made before columns were added to their table, or
// by an earlier version), and their triggers made again; throws SqlError.
QStringList staleViewTriggers(sqlite3* db);
void remakeViewTriggers(sqlite3* db, const QStringList& views);
// A view's text as created (its name compared case-blind); empty when there is no such view.
QString viewText(sqlite3* db, const QString& view);
// A word that, at the top level of a view's SELECT, adds or merges rows: a join, grouping, DISTINCT, a compound,
// LIMIT, a window.
bool mergesRows(const Token& t);
void registerIdentity(sqlite3* db, const QString& table, const Plan::Identity& identity);
void forgetIdentity(sqlite3* db, const QString& table);
// The IDENTITY column of table; empty when it has none.
QString identityColumn(sqlite3* db, const QString& table);
// The columns an INSERT without a column list fills: all but the identity and computed ones.
QStringList insertColumns(sqlite3* db, const QString& table);
// Runs one statement with no result; throws SqlError.
void exec(sqlite3* db, const QString& sql);

}  // namespace tsql::detail
