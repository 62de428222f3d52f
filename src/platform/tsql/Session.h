#pragma once
// T-SQL on SQLite: the statements the system writes for SQL Server, rewritten and run on an embedded database
// with SQL Server's comparisons, conversions, error numbers and transaction behaviour.
//
// Values read back (vb::Variant by the column's declared T-SQL type): NULL -> Null; int -> Long; smallint -> Integer;
// tinyint -> Byte; bigint -> Long, or Decimal beyond 32 bits (exact); bit -> Boolean; money, smallmoney and
// decimal(p,4) -> Currency; other decimal/numeric -> Decimal; float and real -> Double; datetime,
// smalldatetime, date -> Date; the text types -> String; binary, varbinary and image -> ByteArray (the exact
// bytes). A column that is an expression of numbers takes the type SQL Server gives it by the declared types of the
// columns it reads (money * int is money, SUM of decimal(18,2) is decimal(38,2)); any other expression column takes
// its type from its first value that is not Null (a text in the stored date form is a Date, a blob a ByteArray).
//
// The database keeps the declared T-SQL types in SQLite's declared types ("varchar(30)", "datetime TEXT", "money")
// and holds every column to them with row triggers (lengths, conversions, stored forms), so the file is meant to be
// written only through a Session: the triggers call functions that only a Session registers.
#include "platform/tsql/Lexer.h"
#include "platform/vb/Variant.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

struct sqlite3;

namespace tsql {

// One failure, with SQL Server's native error number and SQLSTATE.
struct Diagnostic {
    int nativeError = 0;
    QString sqlState;
    QString message;
};

struct Column {
    QString name;
    int adoType = 200;
    int definedSize = 0;
    int precision = 0;
    int numericScale = 0;
    bool nullable = true;
    QString baseTable;
    QString baseColumn;
    QString declaredType;   // T-SQL type as declared ("varchar(30)", "money", ...)
};

struct ResultSet {
    QList<Column> columns;
    QList<QList<vb::Variant>> rows;
};

// What a text would do if run, told without running it.
enum class QueryKind {
    ReadOnly,    // one statement that only reads
    Writes,      // one statement that changes data or schema, or is no query (transactions, SET, IF, ...)
    Several,     // more than one statement
    Unreadable,  // the rewrite or the database refuses it (running it would report the fault)
};

namespace detail {
struct Known;
}

// One statement of a batch as splitBatch cut it: its text, and its tokens when the split read them (none when the
// split came from the cache: whoever needs them reads the text again). A session's own split adds what the
// session learnt of the statement the last times it ran it (its shape and plans), shared with its cache.
struct Statement {
    QString text;
    QList<detail::Token> tokens;
    std::shared_ptr<detail::Known> known = {};
    operator const QString&() const { return text; }
};

// The statements of a batch, in order; read as their texts where only those are wanted.
struct Batch : QList<Statement> {
    operator QStringList() const;
};

struct BatchResult {
    QList<ResultSet> resultSets;      // every SELECT of the batch, in order
    long long recordsAffected = -1;   // sum over INSERT/UPDATE/DELETE of the batch; -1 when none ran
    QList<Diagnostic> errors;         // one per failed statement; the batch went on after each
};

class Session {
public:
    explicit Session(sqlite3* db);              // registers functions and collations on db; does not own it
    ~Session();                                 // goes before db is closed: it finalizes its prepared statements
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    BatchResult execute(const QString& batch);  // T-SQL batch: statements split, rewritten (cached), run in turn
    // The statements of a batch, for executeStatement one by one. A text this session split before is not read
    // again: its statements come with their shapes and plans, as long as the schema they rest on holds.
    // Throws vb::Error (syntax) when the text does not split.
    Batch split(const QString& batch);
    // Batches split from a kept skeleton: texts differing from one split before only in their values (for tests).
    long long skeletonRuns() const;
    BatchResult executeStatement(const Statement& statement);   // one statement as splitBatch cut it
    BatchResult executeStatement(Statement&& statement);        // the same, its tokens taken over
    BatchResult executeStatement(const QString& statement);
    // A statement already in SQLite form with ? parameters (recordset write-back by key).
    BatchResult executeNative(const QString& sql, const QList<vb::Variant>& params);
    // Prepares the text, runs nothing: only a single statement that SQLite itself calls read-only is ReadOnly.
    QueryKind inspect(const QString& text);
    bool inTransaction() const;
    long long lastIdentity() const;             // @@IDENTITY / SCOPE_IDENTITY()
    // Tables and views, and the columns of one table, for the ADO schema rowsets.
    QStringList tables(bool includeViews) const;
    QList<Column> columnsOf(const QString& table) const;
    // Statistics for the planner on the tables this connection searched (SQLite's advice before closing), bounded
    // in time. It waits for a busy file as the connection's busy handler says.
    void gatherStatistics();
    // The login SYSTEM_USER answers (the connection's user); the operating-system user until set.
    void setLoginName(const QString& login);
    // The IDENTITY column of a table (as created); empty when it has none or is no table.
    QString identityColumn(const QString& table) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The rewrite alone (pure; cached by statement text); throws vb::Error naming a construct it does not know.
QString rewrite(const QString& tsqlStatement);
Batch splitBatch(const QString& batch);
// The engine-independent part of Session::inspect: the statements the text splits into and the plan of a single
// one (a query that returns rows, or anything else).
QueryKind inspectText(const QString& text);

}  // namespace tsql
