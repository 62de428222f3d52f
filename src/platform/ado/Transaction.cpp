#include "platform/ado/Transaction.h"

namespace ado {

Transaction::Transaction(Connection& connection) : connection_(connection) {
    connection_.BeginTrans();
    open_ = true;
}

Transaction::~Transaction() {
    if (!open_ || connection_.State() != adStateOpen || !connection_.InTransaction()) return;
    // The error that is leaving the scope stays in Errors for its handler.
    const ado::Errors pending = connection_.Errors();
    try {
        connection_.RollbackTrans();
    } catch (...) {   // a connection that is gone took the transaction with it
    }
    connection_.Errors() = pending;
}

void Transaction::Commit() {
    connection_.CommitTrans();
    open_ = false;
}

void Transaction::Rollback() {
    open_ = false;
    connection_.RollbackTrans();
}

}  // namespace ado
