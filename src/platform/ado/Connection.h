#pragma once
// ADO's Connection. The connection string picks the engine (see ConnectionString.h): the embedded SQLite database,
// or a server through ODBC. A Connection is a reference: copies share one connection, and a new one starts closed.
#include "platform/ado/Constants.h"
#include "platform/ado/Errors.h"
#include "platform/ado/Recordset.h"
#include "platform/tsql/Session.h"
#include "platform/vb/Variant.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

namespace ado {

class Connection {
public:
    Connection();

    // 3705 when already open. A refused connection fills Errors and raises its first error; a provider that is
    // not available raises 3706 with Errors empty. userId and password, when given, replace those of the string.
    void Open(const QString& connectionString = QString(), const QString& userId = QString(),
              const QString& password = QString(), int options = -1);
    void Close();   // 3704 when not open; an open transaction is rolled back
    int State() const;

    // Runs a statement or a batch of statements joined by line breaks. Every statement runs; the errors of all
    // of them are in Errors. A failure of the first statement also raises it, as ADO does; the rows of the first
    // result are returned (a closed Recordset when there are none).
    Recordset Execute(const QString& commandText, int32_t* recordsAffected = nullptr, int options = -1);

    // What a statement text would do, without running it: one read-only query, a statement that writes, several
    // statements, or a text the database refuses. 3704 when not open.
    tsql::QueryKind InspectQuery(const QString& commandText) const;

    int BeginTrans();   // the nesting level, 1
    void CommitTrans();
    void RollbackTrans();
    // Whether the connection holds an open transaction (BeginTrans, or BEGIN TRANSACTION in a statement text).
    // A connection lost under the program tells what it held until its transaction is ended or it is closed, so
    // a recovery knows that re-running a step on a new connection would split the transaction.
    bool InTransaction() const;

    // adSchemaTables (TABLE_CATALOG, TABLE_SCHEMA, TABLE_NAME, TABLE_TYPE) and adSchemaColumns (... COLUMN_NAME,
    // ORDINAL_POSITION, IS_NULLABLE, DATA_TYPE, CHARACTER_MAXIMUM_LENGTH, NUMERIC_PRECISION, NUMERIC_SCALE),
    // restricted by catalog, schema, table and column; an Empty restriction matches everything.
    Recordset OpenSchema(int schema, const QList<vb::Variant>& restrictions = {});

    ado::Errors& Errors();
    const ado::Errors& Errors() const;

    // Once open the string is reported without its password, as ADO does.
    QString ConnectionString() const;
    void setConnectionString(const QString& text);
    int CommandTimeout() const;
    void setCommandTimeout(int seconds);   // also how long the embedded engine waits for a busy file
    // While on, the embedded engine's calls share one command time-out, started when it was turned on; nested uses
    // count (see SharedTimeout).
    void ShareTimeout(bool on);
    int ConnectionTimeout() const;
    void setConnectionTimeout(int seconds);
    int CursorLocation() const;
    void setCursorLocation(int location);
    QString DefaultDatabase() const;
    void setDefaultDatabase(const QString& name);
    int IsolationLevel() const;
    void setIsolationLevel(int level);

    // Fault injection for tests: from now on every call fails as on a SQL Server connection lost under the
    // program (E_FAIL, by default native error 11, SQLSTATE 08S01, or the driver's diagnostic given) until the
    // connection is closed and opened again; the next `refusedOpens` opens fail as against a server that cannot
    // be reached (E_FAIL, native error 17, 08001).
    void SimulateLostConnection(int refusedOpens = 0, int nativeError = 11,
                                const QString& sqlState = QStringLiteral("08S01"),
                                const QString& description = QStringLiteral("Communication link failure"));

    bool operator==(const Connection& other) const { return d == other.d; }

private:
    friend class Command;
    friend class Recordset;
    friend class Transaction;
    std::shared_ptr<detail::ConnectionData> d;
};

// Every call on the connection while it lives shares one command time-out: an operation of several calls (a
// batch and the audit row after it) waits for another workstation's lock once, and fails at the time-out.
class SharedTimeout {
public:
    explicit SharedTimeout(Connection connection) : connection_(std::move(connection)) {
        connection_.ShareTimeout(true);
    }
    ~SharedTimeout() { connection_.ShareTimeout(false); }
    SharedTimeout(const SharedTimeout&) = delete;
    SharedTimeout& operator=(const SharedTimeout&) = delete;

private:
    Connection connection_;
};

// Closes every embedded connection of the process, as the program's end does: a connection that is the last on its
// file leaves every committed row in the file and no log beside it. Each is refused from then on.
void CloseEmbeddedConnections();

// Forgets the files this run found deleted, moved or replaced, which it opens no more (a new run, for tests).
void ForgetMovedFiles();

}  // namespace ado
