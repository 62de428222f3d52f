#pragma once
// The embedded engine: one SQLite file in WAL mode, statements in T-SQL run through tsql::Session.
#include "platform/ado/Engine.h"
#include "platform/ado/FileId.h"

#include <exception>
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
    // SQLite's progress handler: the long read's function, if one is set. Inside it this connection takes no
    // statement (SQLite must not be entered again from its own callback), and what the function throws is kept
    // until the statement has returned, then thrown by the call that ran it.
    static int onProgress(void* engine);
    bool refusedInProgress(Outcome& out) const;
    // Refused inside the progress callback, or the connection left (its file gone) or closed: `out` tells why.
    bool unavailable(Outcome& out) const;
    void throwKept();
    // The file at the database's name is no longer the one open (deleted, moved away, replaced): no write goes into
    // the one open any more. Asked where a transaction begins and at every commit (SQLite's commit hook). A folder
    // renamed or reached through another link, whose name still leads to the open file, is the same file.
    bool fileMoved();
    static int refuseCommitOfMovedFile(void* engine);
    Outcome movedFileFailure() const;
    // A commit the hook refused is told as the moved file, and the connection leaves it.
    void tellMovedFile(Outcome& out);
    // Leaves the connection for good (every later call is refused naming the file), and takes its log away from the
    // name when nothing else uses it and every committed row is in the file it had.
    void leaveMovedFile();
    // The handle's close after leaving: at once, or when the connection closes (`closing`) if a reader kept the
    // checkpoint from copying every committed row into the file.
    void finishLeaving(bool closing);
public:
    // Gathers the statistics and closes the handle (a moved file is left as above); every later call is refused.
    void close();

private:
    // Remakes stale triggers of writable views; false when the file's write lock could not be had.
    bool bringViewTriggersUpToDate();
    // Before a write: the views' triggers made current, or the failure that refuses the write.
    bool viewsReadyForWrite(Outcome& out);
    // Makes the indexes the schema scripts gained since the file was made (left to a later open when locked).
    void bringIndexesUpToDate();
    // What writes ask of a table's schema (view or table, key, identity), read once per schema.
    struct TableFacts;
    struct SchemaFacts;
    TableFacts& factsOf(const QString& table);   // after schemaChecked()
    void schemaChecked();
    void forgetSchema();
    QStringList keyOf(const QString& table);

    sqlite3* db_ = nullptr;
    sqlite3* leftOpen_ = nullptr;   // a moved file's handle kept until its rows are all in the file
    long long timeoutMs_ = 0;    // 0 waits for ever
    long long deadline_ = 0;     // milliseconds of a monotonic clock
    bool sharedDeadline_ = false;  // the calls keep the deadline set by shareTimeout
    std::unique_ptr<tsql::Session> session_;
    std::unique_ptr<SchemaFacts> schema_;
    QString name_;
    QString file_;
    bool commitRefused_ = false;
    bool gone_ = false;          // the file moved: the handle is closed, every call refused
    bool viewsStale_ = false;    // the open could not remake stale view triggers (the file's lock was busy)
    // The database file, and the log and shared-memory files this connection opened, to tell them from another's.
    FileId database_;
    FileId logs_[2];
    bool inProgress_ = false;
    std::exception_ptr kept_;
};

}  // namespace ado::detail
