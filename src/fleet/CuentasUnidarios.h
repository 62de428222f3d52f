#pragma once
// The expense accounts every vehicle cost centre carries: one list per database, kept in the configuration row
// "CUENTAS_UNIDARIOS_<database>" as account codes joined by " | ". The configuration form keeps the list; the
// vehicle save links the accounts of the list to the cost centre of a vehicle it creates.
#include <QString>
#include <QStringList>

// The setting's key for the database in use (gDB().gDBName).
QString ClaveCuentasUnidarios();
// The list as stored (the configuration store answers one blank for a missing key).
QString ListaCuentasUnidarios();
// The account codes of a list text, trimmed, in order; empty pieces (a separator at either end) are left out.
QStringList CuentasDeLista(const QString& lista);
// Those of the stored list.
QStringList CuentasGastoUnidarios();

// The list text with the code added: the code alone on an empty list; unchanged when an entry equals the code
// (case ignored); else appended after " | " (after one blank when the text ends in "|").
QString AgregaCuentaALista(const QString& lista, const QString& codigo);
// The list text without the entry equal to the code (case ignored): an inner entry with the separator after it,
// the first or the last without one, so the text may begin or end with "|". The only entry gives "".
QString QuitaCuentaDeLista(const QString& lista, const QString& codigo);

// Whether a typed account code can be kept: letters, digits and points only, not empty.
bool CodigoCuentaValido(const QString& codigo);

// Links the account to the cost centre in MA_CUENTASCCOSTO unless the link exists; an empty code links nothing.
// True when a link was written; a failure of the database itself is raised.
bool VinculaCuentaCentro(const QString& codigo, const QString& centro);
