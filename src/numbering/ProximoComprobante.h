#pragma once
// The next voucher number of a type: the talonario's proposal, moved past the numbers already taken in the table
// where vouchers of the type live.
#include <QString>

// Proposes branch (4 digits), number (8 digits) and letter of the next voucher of TC. ConservaTC false takes the
// talonarios of the shared numbering type (TCNumeracion). With Verifica the number is looked up where vouchers of
// the type live and moved past the highest one there when taken; for the types outside the suite's fixed list a
// proposed number that no entry carries is freed in the control table. An empty TC changes nothing.
// Reservado is not read. Errors go to the data-access error report.
void Obtener_Nro_Comprobante(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra, bool& Habilitado,
                             bool Verifica, const QString& Reservado, const QString& UNegocio, bool ConservaTC);

// True when MV_ASIENTOS holds a line of the voucher (of the account Cuenta when it is not empty); Asiento then
// receives the entry's month and number ("03 - 000125"). Always false for purchase orders ("OC"). Errors reach
// the caller.
bool ComprobanteEnAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                          QString& Asiento, const QString& Cuenta, bool ConNolock);
