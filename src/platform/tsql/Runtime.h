#pragma once
// What SQLite needs to answer T-SQL: the collations, the T-SQL functions and the per-connection state they read.
#include <QByteArray>
#include <QString>

struct sqlite3;

namespace tsql::detail {

// Names of the collations: text columns, date columns, and text or date results of expressions.
inline constexpr const char* TextCollation = "CI_AS";
inline constexpr const char* DateCollation = "TSQL_DATE";
inline constexpr const char* ExprCollation = "CI_AS_EXPR";

// State of one connection read by @@IDENTITY, @@TRANCOUNT, SYSTEM_USER and the identity triggers.
struct SessionState {
    sqlite3* db = nullptr;
    long long lastIdentity = 0;
    bool hasIdentity = false;
    int tranCount = 0;
    int lastError = 0;
    long long viewRows = 0;        // rows written through views by the statement running
    QString login;
    QString identityInsertTable;   // SET IDENTITY_INSERT <table> ON
    QString drawnIdentityTable;    // the statement running inserts the identity value the session drew for it
};

// SQL Server's default text comparison: blanks at the end ignored, case ignored, accents not ignored.
int compareText(const char* a, int na, const char* b, int nb);

void registerRuntime(sqlite3* db, SessionState* state);
void unregisterRuntime(sqlite3* db);

}  // namespace tsql::detail
