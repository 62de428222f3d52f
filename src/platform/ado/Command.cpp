/*
 * Runs a statement with bound values through the connection's engine, in the same steps as
 * Connection::Execute.
 */
#include "platform/ado/Command.h"

#include "platform/ado/Internals.h"

#include <algorithm>

namespace ado {

void Command::Execute(int32_t* recordsAffected, const QList<vb::Variant>& parameters) {
    detail::ConnectionData& c = *connection_.d;
    if (!c.isOpen()) ado::raise(err::ConnectionInvalid);
    c.errors.Clear();
    const detail::Outcome out = c.engine->executeParameters(text_, parameters);
    // Stored before take, which may throw, so the caller gets the count even then.
    if (recordsAffected) *recordsAffected = int32_t(std::clamp<long long>(out.recordsAffected, -1, INT32_MAX));
    c.take(out);
}

}  // namespace ado
