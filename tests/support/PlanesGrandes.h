#pragma once
// The plans of statements on a company large enough for SQLite's planner to tell a search from a scan: the test's
// demo database (the file gDB has open) filled with a generated fleet, journal, vouchers and their lines, and its
// statistics gathered (ANALYZE). Each statement is sent as the data layer sends it; the SQLite statements the engine
// makes of it are caught as they start (and stopped there: only their plans are wanted) and their plans read with
// EXPLAIN QUERY PLAN.
#include <QList>
#include <QString>

struct SentenciaPlan {
    QString caso;  // names the statement in a failure
    QString sql;
    // The statement picks few rows (a day, a voucher, a user's rows): no large table may be read whole in it.
    bool selectiva = false;
};

// Fills the demo database: 2,000 vehicles and their cost centres, 20,000 cash entries of 2026 (40,000 journal
// lines and 20,000 cost-centre lines), 10,000 sales vouchers with an article line, a task and a diary entry each,
// and 10,000 staged print rows of 100 workstations; then ANALYZE.
void GeneraEmpresaGrande();

// The plan lines of the SQLite statements the engine runs for `sql`, each statement's lines after a blank line.
QString PlanesDe(const QString& sql);

// A failure for each statement whose plan reads a large table (the journal and its cost-centre lines, the vouchers
// and their lines, the staged print rows, the vehicles and their cost centres) whole inside a loop (as the inner
// table of a join, or in a subquery run for each row; an index SQLite makes for the statement counts as reading it
// whole), or, for a selective statement, reads it whole at all.
void EsperaPlanesConIndices(const QList<SentenciaPlan>& sentencias);

// A failure for each statement whose plan sorts rows of a large table while it runs a subquery for each of them
// (a view's look-ups computed for every row before the sort picks the page's), unless the rows sorted are those of
// a list of keys the statement made first.
void EsperaConsultasSoloDeLaPagina(const QList<SentenciaPlan>& sentencias);
