#pragma once
// What the session runs for one T-SQL statement: SQLite statements and the session's own steps
// (transactions, IF, blocks, schema upkeep). Made once per statement text and cached.
#include "platform/tsql/Lexer.h"
#include "platform/tsql/Types.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace tsql {
struct Statement;
struct Batch;
}

namespace tsql::detail {

struct Plan {
    enum class Kind { Sql, Begin, Commit, Rollback, Nop, If, Block, IdentityInsert, NoCount };
    enum class After { None, RefreshTable, AlterTable, DropTable, WritableView };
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
    // CREATE INDEX (not UNIQUE): the session adds the table's single-column primary key as the last column at this
    // offset of sql[0] unless indexColumns has it, as SQL Server's indexes carry the clustered key (a deep page or a
    // join then reads the key from the index instead of seeking every row).
    int keyColumnAt = -1;
    QStringList indexColumns;
    // INSERT of one row of values into listed columns (insertColumns): offsets in sql[0] of the end of the column
    // list and of the values, where the session adds a table's identity column left out, with its next value, so
    // that the row is written once instead of written and then updated with its number.
    int identityColumnAt = -1;
    int identityValueAt = -1;
    QStringList insertColumns;
    After after = After::None;    // schema upkeep once the statements ran
    bool dropsRowTriggers = false;   // the row triggers go before the statements run (DROP COLUMN)
    std::optional<Identity> identity;   // CREATE TABLE with an IDENTITY column
    QString condition;            // If: a query answering 1 or 0
    QList<Plan> body;             // If: the statement run when true; Block: the statements
    QList<Plan> otherwise;        // If: ELSE
    bool on = false;              // IdentityInsert: ON or OFF for table; NoCount: ON or OFF
    QStringList columnTypes;      // a query: T-SQL type of each result column that is an expression ("" unknown)
    bool compound = false;        // a query of several arms (UNION ...): columnTypes hold over the first arm's types
    bool keyed = false;           // rests on unique keys the schema declared when it was made (a page read)
};

// The declared columns of a table or view (none when there is no such object), for typing expressions.
using ColumnTypes = QList<QPair<QString, TypeSpec>>;
using SchemaLookup = std::function<ColumnTypes(const QString& table)>;
// Whether a column of a table or view holds a different value, never Null, in every row (see Keys.h); *view: the
// proof went through a view (may be null).
using KeyLookup = std::function<bool(const QString& table, const QString& column, bool* view)>;

// The plan of one statement (as splitBatch cut it); throws SqlError for what it cannot run.
std::shared_ptr<const Plan> planFor(const QString& statement);
// The statements of a batch, each with its tokens, read anew (splitBatch and a session keep them by text).
// Throws SqlError as lex does.
// With starts, the first character of each statement in the batch.
Batch splitText(const QString& batch, QList<int>* starts = nullptr);
// The same with the expressions typed by the columns schema declares; not cached (it depends on the schema).
// With keys, a page read by NOT IN over a unique key in a total order becomes LIMIT/OFFSET (pagesAsOffset).
std::shared_ptr<const Plan> planFor(const QString& statement, const SchemaLookup& schema, const KeyLookup* keys = nullptr);

// A statement's shape: the statement with the values of its INSERT VALUES lists, its UPDATE SET items, the
// comparisons of its WHERE, ON and HAVING conditions and its TOP counts taken out as parameters, so that statements
// differing only in those values share one plan and one prepared statement. Only literals whose value the rewrite
// never looks at are taken out (not blank texts, not numbers SQLite would read differently from a bound value).
struct Shape {
    QString key;               // the statement text with each value replaced by a marker of its kind
    QList<Token> tokens;       // the statement's tokens, the values numbered (Token::param)
    QList<Token> values;       // value n - 1 is bound to ?n
    QStringList columns;       // the column value n - 1 is stored into (INSERT with a column list, UPDATE SET), or ""
    QString table;             // INSERT and UPDATE: the table written
};
// False when the statement has no value to take out (or cannot be read: the caller takes the plain path, which
// reports the fault).
bool shapeOf(const QString& statement, Shape& shape);
// The same from the statement's tokens, as splitBatch read them (or from its text when it has none).
bool shapeOf(const Statement& statement, Shape& shape);
bool shapeOf(Statement&& statement, Shape& shape);   // the same, numbering its own tokens in place
// What a literal's value tells a shape (text: a text's characters, quoted or not, or a number as written): 0 when
// no shape takes it out (a blank text, a whole number beyond 64 bits), else its kind and, for a number, the type the
// shape's key records. Literals of one class in one place give one key.
quint64 valueClass(Tok kind, bool national, QStringView text);
// The plan of a shape typed by schema as planFor types a statement (not cached); null when the rewrite did not
// carry every value as its parameter (the statement is then run as written). Throws SqlError as planFor does.
std::shared_ptr<const Plan> planForShape(const Shape& shape, const SchemaLookup& schema, const KeyLookup* keys = nullptr);
// Text form of a plan, for rewrite().
QString render(const Plan& p);

}  // namespace tsql::detail
