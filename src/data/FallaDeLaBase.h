#pragma once
// Failures of the database itself (another workstation's lock, a full disk, an I/O error, a lost connection, a
// transaction the engine had to end) told from the failures of one row's data (a value a column refuses, a rejected
// statement). A unit of work that meets the first kind cannot go on: whatever it wrote is rolled back whole.
#include "platform/ado/Connection.h"
#include "platform/ado/Errors.h"
#include "platform/vb/Error.h"

#include <optional>

// Whether the provider's error is the database's rather than the data's.
bool EsFallaDeLaBase(const ado::Error& e);

// A database failure among the pending errors of `cn`, or the connection closed. Empty when there is none.
std::optional<vb::Error> FallaDeLaBase(const ado::Connection& cn);
// What keeps the transaction that `cn` holds from going on: a failure of the database, or its transaction gone.
std::optional<vb::Error> FallaDeLaTransaccion(const ado::Connection& cn);

// The failure as the operator reads it: another workstation's lock in plain words (`queHacia` says what could not
// be done), anything else in the database's own words.
vb::Error FallaParaElOperador(const vb::Error& falla, const QString& queHacia);
