#pragma once
// The server engine: unixODBC. Statements go to the server as written (SQL Server speaks the system's T-SQL).
#include "platform/ado/ConnectionString.h"
#include "platform/ado/Engine.h"

#include <memory>

namespace ado::detail {

class OdbcEngine final : public Engine {
public:
    static std::unique_ptr<OdbcEngine> open(const ConnectionTarget& target, int loginTimeout, int commandTimeout,
                                            Outcome& out);
    ~OdbcEngine() override;

    QString source() const override { return QStringLiteral("ODBC"); }
    QString databaseName() const override { return database_; }
    Outcome execute(const QString& text) override;
    Outcome beginTrans() override;
    Outcome commitTrans() override;
    Outcome rollbackTrans() override;
    Outcome endOpenTransaction(bool commit) override;
    bool inTransaction() const override { return manualTransaction_ || serverTransaction_; }
    void setCommandTimeout(int seconds) override { commandTimeout_ = seconds; }
    Outcome setIsolationLevel(int adoLevel) override;
    Outcome setDatabase(const QString& name) override;
    QList<TableEntry> tables(Outcome& out) override;
    QList<tsql::Column> columnsOf(const QString& table, Outcome& out) override;
    QStringList primaryKey(const QString& table) override;
    Outcome write(const RowWrite& w) override;
    Outcome executeParameters(const QString& text, const QList<vb::Variant>& params) override;

private:
    OdbcEngine() = default;
    Outcome endTransaction(bool commit);
    void noteServerTransaction(const QString& text);

    void* env_ = nullptr;   // SQLHENV
    void* dbc_ = nullptr;   // SQLHDBC
    int commandTimeout_ = 30;
    bool manualTransaction_ = false;
    bool serverTransaction_ = false;   // a BEGIN TRANSACTION of a statement text still open, as far as known
    QString database_;
    QChar quote_ = u'"';
};

}  // namespace ado::detail
