#pragma once
// State shared by the handle classes (Connection, Recordset, Field): a handle is a reference, as the original's
// object variables are, and copies of it see one object.
#include "platform/ado/Constants.h"
#include "platform/ado/Engine.h"
#include "platform/ado/Errors.h"

#include <memory>

namespace ado::detail {

struct ConnectionData {
    std::unique_ptr<Engine> engine;   // null while closed
    ado::Errors errors;
    QString connectionString;
    int commandTimeout = 30;
    int connectionTimeout = 15;
    int cursorLocation = adUseServer;
    int isolationLevel = adXactCursorStability;
    QString defaultDatabase;
    int refusedOpens = 0;             // SimulateLostConnection: opens still to be refused
    int sharedTimeouts = 0;           // SharedTimeout guards alive

    bool isOpen() const { return engine != nullptr; }
    // The diagnostics of an operation into the error list; raises the first one when the operation failed.
    void take(const Outcome& o, const QString& source = QString());
};

struct RecordsetData {
    std::shared_ptr<ConnectionData> connection;
    int state = adStateClosed;
    QString source;
    int cursorType = adOpenForwardOnly;
    int lockType = adLockReadOnly;
    int cursorLocation = adUseServer;
    bool cursorLocationSet = false;

    QList<tsql::Column> columns;
    QList<QList<vb::Variant>> rows;
    int pos = -1;              // -1 before the first row, rows.size() after the last
    bool deleted = false;      // the current row was deleted; the next move leaves it
    int editMode = adEditNone;
    QList<vb::Variant> buffer; // the row being edited or added
    QList<bool> changed;
    int posBeforeAdd = -1;
    QList<qsizetype> chunkOffset;
    // The columns' tables are guessed from the source text only when a write or BaseTable needs them: most
    // recordsets are read and closed, and the guess reads the whole statement.
    bool tablesGuessed = true;

    void requireOpen() const;
    void requireCurrent() const;   // 3021 at BOF, at EOF or on a deleted row
    bool bof() const;
    bool eof() const;
    int indexOf(const QString& name) const;   // -1 when there is no such field
    int fieldIndex(const QString& name) const;   // 3265 when there is no such field (or the recordset is closed)
    vb::Variant value(int column) const;
    void guessTables();  // once per open: every column of a one-table SELECT gets that table, when none has one
};

}  // namespace ado::detail
