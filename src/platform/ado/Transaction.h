#pragma once
// A transaction of code that ends on every path: rolled back when it goes out of scope uncommitted, as when an
// error leaves the code that opened it. It either opens the transaction itself (BeginTrans) or adopts the one that
// a batch run on the connection opens with its own BEGIN TRANSACTION; an adopted transaction is ended as that batch
// would end it (COMMIT or ROLLBACK TRANSACTION on a server, the provider's own on a connection that opened it so).
// It is rolled back at most once, whichever way it ends.
#include "platform/ado/Connection.h"

namespace ado {

class Transaction {
public:
    struct AdoptTag {};
    static constexpr AdoptTag Adopt{};

    explicit Transaction(Connection& connection);   // BeginTrans; raises as it does
    // Opens nothing: guards the transaction a batch opens on the connection, before or after that batch runs.
    Transaction(Connection& connection, AdoptTag);
    ~Transaction();   // Abandon
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Raises as the provider does; when it does the transaction stays open, for Rollback or Abandon.
    void Commit();
    // Raises as the provider does; the guard is done either way.
    void Rollback();
    // Rolls back what is still open, raising nothing, and leaves Errors as they were: the error being handled
    // stays there for its handler. A connection that is gone took the transaction with it.
    void Abandon();

private:
    void end(bool commit);

    Connection connection_;
    bool adopted_ = false;
    bool open_ = false;
};

}  // namespace ado
