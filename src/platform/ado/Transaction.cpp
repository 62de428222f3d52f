#include "platform/ado/Transaction.h"

#include "platform/ado/Internals.h"

namespace ado {

Transaction::Transaction(Connection& connection) : connection_(connection) {
    connection_.BeginTrans();
    open_ = true;
}

Transaction::Transaction(Connection& connection, AdoptTag) : connection_(connection), adopted_(true), open_(true) {}

Transaction::~Transaction() { Abandon(); }

void Transaction::Commit() {
    end(true);
    open_ = false;
}

void Transaction::Rollback() {
    open_ = false;
    end(false);
}

void Transaction::Abandon() {
    if (!open_) return;
    open_ = false;
    if (connection_.State() != adStateOpen || !connection_.InTransaction()) return;
    const ado::Errors pending = connection_.Errors();
    try {
        end(false);
    } catch (...) {   // a connection that is gone took the transaction with it
    }
    connection_.Errors() = pending;
}

void Transaction::end(bool commit) {
    if (!adopted_) {
        if (commit) connection_.CommitTrans();
        else connection_.RollbackTrans();
        return;
    }
    if (connection_.State() != adStateOpen) ado::raise(err::ObjectClosed);
    detail::ConnectionData& c = *connection_.d;
    c.errors.Clear();
    c.take(c.engine->endOpenTransaction(commit));
}

}  // namespace ado
