#pragma once
// What a connection needs of a database engine. Two engines: the embedded SQLite file and ODBC.
#include "platform/tsql/Session.h"
#include "platform/vb/Variant.h"

#include <QList>
#include <algorithm>
#include <QString>
#include <QStringList>

namespace ado::detail {

// The outcome of one provider operation: result sets, affected rows and every diagnostic.
struct Outcome {
    QList<tsql::ResultSet> resultSets;
    long long recordsAffected = -1;
    QList<tsql::Diagnostic> errors;
    bool firstFailed = false;   // the first statement of the text failed: the caller's Execute raises

    void add(tsql::BatchResult&& r) { append(r.resultSets, r.recordsAffected, r.errors); }
    void add(Outcome&& o) { append(o.resultSets, o.recordsAffected, o.errors); }
    static Outcome failure(int nativeError, const QString& sqlState, const QString& message) {
        Outcome o;
        o.errors.append({nativeError, sqlState, message});
        o.firstFailed = true;
        return o;
    }

private:
    // The lists are taken whole when this one has none yet (one statement's outcome, most of the time), rather
    // than moved element by element into a new array.
    template <typename T>
    static void takeAll(QList<T>& to, QList<T>& from) {
        if (from.isEmpty()) return;
        if (to.isEmpty()) to.swap(from);
        else to.append(std::move(from));
    }
    void append(QList<tsql::ResultSet>& sets, long long affected, QList<tsql::Diagnostic>& errs) {
        takeAll(resultSets, sets);
        if (affected >= 0) recordsAffected = std::max(recordsAffected, 0LL) + affected;
        takeAll(errors, errs);
    }
};

struct TableEntry {
    QString name;
    QString schema;
    bool view = false;
};

// One row written back by an updatable recordset.
struct RowWrite {
    enum Kind { Insert, Update, Delete } kind = Insert;
    QString table;
    QStringList columns;          // Insert and Update: the columns given a value
    QList<vb::Variant> values;
    QStringList keyColumns;       // Update and Delete: how the row is found (a Null key value is tested IS NULL)
    QList<vb::Variant> keyValues;
    bool wholeRowKey = false;     // no primary key: every readable column identifies the row
};

class Engine {
public:
    virtual ~Engine() = default;

    virtual QString source() const = 0;                 // Error.Source of this engine's diagnostics
    virtual QString databaseName() const = 0;
    virtual Outcome execute(const QString& text) = 0;   // a statement or a batch, every result drained
    virtual Outcome beginTrans() = 0;
    virtual Outcome commitTrans() = 0;
    virtual Outcome rollbackTrans() = 0;
    // Ends the open transaction the way it was opened: by the provider when BeginTrans opened it, else by the
    // statement a batch would end it with. Where both are one (the embedded engine), the provider's own.
    virtual Outcome endOpenTransaction(bool commit) { return commit ? commitTrans() : rollbackTrans(); }
    virtual bool inTransaction() const = 0;
    virtual void setCommandTimeout(int seconds) = 0;
    // While on, the calls share one command time-out started when it was turned on (a busy file is waited for once).
    virtual void shareTimeout(bool on) { (void)on; }
    virtual Outcome setIsolationLevel(int adoLevel) = 0;
    virtual Outcome setDatabase(const QString& name) = 0;
    virtual QList<TableEntry> tables(Outcome& out) = 0;
    virtual QList<tsql::Column> columnsOf(const QString& table, Outcome& out) = 0;
    virtual QStringList primaryKey(const QString& table) = 0;
    // Writes one row; affected rows in recordsAffected; for an insert, the stored row in resultSets when known.
    virtual Outcome write(const RowWrite& w) = 0;
    // One statement in the text both engines read (no translation), its ? markers bound to `params` in order.
    virtual Outcome executeParameters(const QString& text, const QList<vb::Variant>& params) = 0;
    // What the text would do, without running it. A server is judged by the text's statements and their plan;
    // the embedded engine also asks SQLite.
    virtual tsql::QueryKind inspect(const QString& text) { return tsql::inspectText(text); }
};

// An identifier in the engine's quotes: "dbo.T" or "[dbo].[T]" gives "dbo"."T".
QString quoteIdentifier(const QString& name, QChar quoteOpen, QChar quoteClose);

// The statement text of a write with ? placeholders, identifiers quoted by the engine's quote characters.
// rowidLimit restricts a whole-row match to one row through SQLite's rowid.
QString writeStatement(const RowWrite& w, QChar quoteOpen, QChar quoteClose, bool rowidLimit,
                       QList<vb::Variant>& params);

}  // namespace ado::detail
