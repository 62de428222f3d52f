#pragma once
// Statements held against the demo schema: each runs on the test's demo database (gDB as BaseDemoTest opens it) the
// way the data layer sends it, inside a transaction rolled back at once, so a write leaves nothing behind and a read
// is read whole. A table or column the schema lacks fails when the engine prepares the statement.
#include <QList>
#include <QString>

struct SentenciaEsquema {
    QString caso;  // names the statement in a failure
    QString sql;
    // Why the demo database refuses the statement though it is no fault: a construct of another server, on a path
    // only that server takes, or an object of the suite's database that the demo one does not hold. The refusal is
    // then expected, so an entry that comes to run is noticed.
    const char* motivo = nullptr;
};

// The engine's messages for the statement on the demo database, empty when it runs.
QString ErrorEnDemo(const QString& sql);

// A failure, with the engine's message, for each statement the demo database refuses, and for each one with a
// motivo that it runs.
void EsperaQueCorranEnDemo(const QList<SentenciaEsquema>& sentencias);
