#pragma once
// The embedded engine: one SQLite file in WAL mode, statements in T-SQL run through tsql::Session.
#include "platform/ado/Engine.h"

#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace ado::detail {

class SqliteEngine final : public Engine {
public:
    // Opens (creating it from the schema scripts when missing) the embedded database `name`.
    static std::unique_ptr<SqliteEngine> open(const QString& name, int commandTimeout, Outcome& out,
                                              const QString& login = QString());
    ~SqliteEngine() override;

    QString source() const override { return QStringLiteral("SQLite"); }
    QString databaseName() const override { return name_; }
    QString fileName() const { return file_; }
    Outcome execute(const QString& text) override;
    Outcome beginTrans() override;
    Outcome commitTrans() override;
    Outcome rollbackTrans() override;
    bool inTransaction() const override;
    void setCommandTimeout(int seconds) override;
    void shareTimeout(bool on) override;
    Outcome setIsolationLevel(int adoLevel) override;
    Outcome setDatabase(const QString& name) override;
    QList<TableEntry> tables(Outcome& out) override;
    QList<tsql::Column> columnsOf(const QString& table, Outcome& out) override;
    QStringList primaryKey(const QString& table) override;
    Outcome write(const RowWrite& w) override;
    Outcome executeParameters(const QString& text, const QList<vb::Variant>& params) override;
    tsql::QueryKind inspect(const QString& text) override;

private:
    SqliteEngine() = default;
    Outcome run(tsql::Statement statement);   // one statement of a batch (with its tokens when split)
    // Starts one call's deadline: every wait for a busy file within the call shares the command time-out.
    void startCall();
    static int waitForBusyFile(void* engine, int attempt);
    // What writes ask of a table's schema (view or table, key, identity), read once per schema.
    struct TableFacts;
    struct SchemaFacts;
    TableFacts& factsOf(const QString& table);   // after schemaChecked()
    void schemaChecked();
    void forgetSchema();
    QStringList keyOf(const QString& table);

    sqlite3* db_ = nullptr;
    long long timeoutMs_ = 0;    // 0 waits for ever
    long long deadline_ = 0;     // milliseconds of a monotonic clock
    bool sharedDeadline_ = false;  // the calls keep the deadline set by shareTimeout
    std::unique_ptr<tsql::Session> session_;
    std::unique_ptr<SchemaFacts> schema_;
    QString name_;
    QString file_;
};

}  // namespace ado::detail
