#pragma once
// What the session runs for one T-SQL statement: SQLite statements and the session's own steps
// (transactions, IF, blocks, schema upkeep). Made once per statement text and cached.
#include "platform/tsql/Types.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace tsql::detail {

struct Plan {
    enum class Kind { Sql, Begin, Commit, Rollback, Nop, If, Block, IdentityInsert, NoCount };
    enum class After { None, RefreshTable, DropTable, WritableView };
    struct Identity {
        QString column;
        qint64 seed = 1;
        qint64 increment = 1;
    };

    Kind kind = Kind::Nop;
    QStringList sql;              // SQLite statements, run in order
    bool rows = false;            // a query: each statement's rows are a result set
    bool counts = false;          // INSERT/UPDATE/DELETE: rows affected are counted
    QString table;                // table written or defined
    int columnListAt = -1;        // INSERT without a column list: the session puts "(columns)" at this offset of sql[0]
    After after = After::None;    // schema upkeep once the statements ran
    bool dropsRowTriggers = false;   // the row triggers go before the statements run (DROP COLUMN)
    std::optional<Identity> identity;   // CREATE TABLE with an IDENTITY column
    QString condition;            // If: a query answering 1 or 0
    QList<Plan> body;             // If: the statement run when true; Block: the statements
    QList<Plan> otherwise;        // If: ELSE
    bool on = false;              // IdentityInsert: ON or OFF for table; NoCount: ON or OFF
    QStringList columnTypes;      // a query: T-SQL type of each result column that is an expression ("" unknown)
};

// The declared columns of a table or view (none when there is no such object), for typing expressions.
using ColumnTypes = QList<QPair<QString, TypeSpec>>;
using SchemaLookup = std::function<ColumnTypes(const QString& table)>;

// The plan of one statement (as splitBatch cut it); throws SqlError for what it cannot run.
std::shared_ptr<const Plan> planFor(const QString& statement);
// The same with the expressions typed by the columns schema declares; not cached (it depends on the schema).
std::shared_ptr<const Plan> planFor(const QString& statement, const SchemaLookup& schema);
// Text form of a plan, for rewrite().
QString render(const Plan& p);

}  // namespace tsql::detail
