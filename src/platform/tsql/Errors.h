#pragma once
// SQL Server's error numbers and SQLSTATEs for what fails on the embedded engine.
#include "platform/tsql/Session.h"
#include "platform/vb/Error.h"

#include <QString>

struct sqlite3;

namespace tsql::detail {

// A failure carrying SQL Server's native number (vb::Error::number) and SQLSTATE.
class SqlError : public vb::Error {
public:
    SqlError(int native, QString state, const QString& message)
        : vb::Error(native, message, QStringLiteral("tsql")), sqlState(std::move(state)) {}
    QString sqlState;
};

[[noreturn]] void throwSql(int native, const QString& sqlState, const QString& message);
// A construct the embedded engine does not implement: named in the message, never run approximately.
[[noreturn]] void unsupported(const QString& construct);

// Failures raised inside registered functions and triggers travel through SQLite as message text;
// encode() gives that text and decode() reads it back.
QString encode(int native, const QString& sqlState, const QString& message);
bool decode(const QString& text, Diagnostic& out);

// The diagnostic for a failed SQLite call on db (rc and the connection's message).
Diagnostic fromSqlite(sqlite3* db, int rc, const QString& sqlText);
Diagnostic fromError(const vb::Error& e);

// The texts of the numbers used in more than one place.
namespace msg {
QString truncated();                                   // 8152
QString divideByZero();                                // 8134
QString conversion(const QString& value, const QString& type);   // 245
QString dateConversion();                              // 241
QString overflow(const QString& type);                 // 8115
}  // namespace msg

}  // namespace tsql::detail
