#pragma once
// ADO's Command, for a statement that runs many times with other values: each ? of the text takes, in order, a
// value given to Execute, as data (never as part of the text). The text goes to the engine as written, without the
// embedded engine's T-SQL translation, so it must read the same in SQLite and on a server: a plain INSERT, UPDATE
// or DELETE of named columns, identifiers plain or in double quotes (as the recordsets' row writes send them),
// values only through the markers. The embedded engine prepares a text once and reuses it for every later run.
#include "platform/ado/Connection.h"

#include <QList>
#include <QString>
#include <cstdint>

namespace ado {

class Command {
public:
    Connection ActiveConnection() const { return connection_; }
    void setActiveConnection(const Connection& connection) { connection_ = connection; }
    QString CommandText() const { return text_; }
    void setCommandText(const QString& text) { text_ = text; }

    // Runs the text with `parameters` bound to its markers; rows a query would give are not kept. 3709 when the
    // connection is not open; a refused statement fills the connection's Errors and raises, as Execute does.
    void Execute(int32_t* recordsAffected = nullptr, const QList<vb::Variant>& parameters = {});

private:
    Connection connection_;
    QString text_;
};

}  // namespace ado
