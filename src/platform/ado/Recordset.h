#pragma once
// ADO's Recordset: the rows of a query, read whole, with a current row, and written back by key when updatable.
// A Recordset is a reference: copies share one object, and a new one starts closed.
#include "platform/ado/Constants.h"
#include "platform/ado/Field.h"

#include <QString>
#include <memory>

namespace tsql {
struct ResultSet;
}

namespace ado {

class Connection;
namespace detail {
struct ConnectionData;
struct RecordsetData;
}  // namespace detail

class Recordset {
public:
    Recordset();

    // Opens the rows of a statement, a batch (its first result) or a bare table name. 3705 when already open,
    // 3709 when the connection is not open; a refused statement fills the connection's Errors and raises.
    void Open(const QString& source, const Connection& activeConnection, int cursorType = adOpenForwardOnly,
              int lockType = adLockReadOnly, int options = -1);
    // 3219 in the middle of an edit (the caller cancels it first), 3704 when not open.
    void Close();
    int State() const;

    bool Bof() const;   // ADO's BOF
    bool Eof() const;   // ADO's EOF
    void MoveFirst();
    void MoveLast();
    void MoveNext();     // 3021 when already at EOF
    void MovePrevious(); // 3021 when already at BOF
    void Move(int numRecords);
    int AbsolutePosition() const;   // from 1; adPosBOF, adPosEOF, or adPosUnknown on a row being added
    void setAbsolutePosition(int position);
    // Exact for client-side, static and keyset cursors; -1 for server-side forward-only and dynamic ones.
    int RecordCount() const;

    ado::Fields Fields() const;
    Field Fields(int index) const;
    Field Fields(const QString& name) const;

    // Editing needs a lock type other than read-only (3251). Moving away from an edited row stores it, as ADO does.
    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();
    int EditMode() const;

    int CursorType() const;
    int LockType() const;
    int CursorLocation() const;
    void setCursorLocation(int location);
    void setCursorType(int cursorType);
    void setLockType(int lockType);
    QString Source() const;

private:
    friend class Connection;
    void openResult(const std::shared_ptr<detail::ConnectionData>& connection, const QString& source,
                    tsql::ResultSet&& result, int cursorType, int lockType);
    void leaveEdit();
    std::shared_ptr<detail::RecordsetData> d;
};

}  // namespace ado
