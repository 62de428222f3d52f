#pragma once
// A transaction opened by code that ends on every path: rolled back when it goes out of scope uncommitted, as when
// an error leaves the code that opened it.
#include "platform/ado/Connection.h"

namespace ado {

class Transaction {
public:
    explicit Transaction(Connection& connection);   // BeginTrans; raises as it does
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // CommitTrans; when it raises the transaction stays open and is rolled back at the end of the scope.
    void Commit();
    void Rollback();

private:
    Connection connection_;
    bool open_ = false;
};

}  // namespace ado
