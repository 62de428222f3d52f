#pragma once
// Validation of a voucher number against its talonario, and the recording of a used number.
#include <QString>

// True when the number may be used: a valid letter (an empty one becomes "X"), and, unless the type is external
// or its talonario lets any number pass, a number inside the range of the talonario of its branch that holds it
// and not after the talonario's expiry. Sets gTalonarioActual to that talonario. Mensaje receives the reason
// (range messages are appended to what it holds) and is emptied when the result is true. Errors reach the caller.
bool ValidaNumeracionComprobante(const QString& TC, const QString& Sucursal, const QString& Numero, QString& Letra,
                                 QString& Mensaje, const QString& Fecha);

// Records a used number: ProximoNumero is the number plus one, the talonario's new numbering position. Works on
// the talonario of the shared numbering type that the validation finds (gTalonarioActual). EnLote returns in Sql
// the statements to run inside the caller's transaction (the position UPDATE when it moves on, unless
// OmiteUltimoNro, then the control-row INSERT when RegistraControl, the type is accounting or "OC"); without
// EnLote the talonario row itself is updated. An empty Letra becomes "X" (for the caller too); TC is given back
// unchanged on every path.
// Returns true when the number is recorded (or the type is external and records nothing); false when no
// talonario takes it (unknown type, branch not the talonario's, invalid letter, or the operator left after an
// error): the caller must not save the voucher then.
bool ConsultaComprobante(QString& TC, const QString& Sistema, const QString& Sucursal, const QString& ProximoNumero,
                         QString& Letra, bool EnLote, QString& Sql, bool RegistraControl, bool OmiteUltimoNro);
