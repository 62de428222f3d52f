#pragma once
// A fresh embedded database file made from the fleet fixture script, with a session on it.
#include "TestEnv.h"
#include "platform/tsql/Session.h"

#include <memory>

struct sqlite3;

class TsqlTest : public UnidariosTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs a batch that must succeed.
    tsql::BatchResult run(const QString& batch);
    // The first value of the first result set of a query that must succeed.
    vb::Variant scalar(const QString& query);
    // A table case: query's first value (show()) is expected, or "#n" its failure with native error n; adoType, when
    // not 0, the ADO type of its first column.
    void expectAnswer(const char* rule, const char* query, const char* expected, int adoType);
    // Opens a second connection (with its own session) on the same file.
    sqlite3* openSecond(int busyMs);

    QString file;
    sqlite3* db = nullptr;
    std::unique_ptr<tsql::Session> session;
};

// "2024-01-31 00:00:00", "12.5", "0x0A1B", "Verdadero"-free plain texts of a value, for tables of expected results.
QString show(const vb::Variant& v);
