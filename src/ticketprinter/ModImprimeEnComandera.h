#pragma once
// The kitchen and bar ticket printer: prints an order voucher's ticket on the serial ticket printer of this
// workstation's record in Comanderas.cfg. The voucher printer reaches it through the hook it offers
// (RegistraComandera), which the program's start-up fills.
#include <QString>

namespace ModImprimeEnComandera {

// Destino: "Comandera :" (any case, anywhere) and the printer's name. Cocina: the kitchen ticket; Barra: the bar
// ticket; neither: the customer's. Problems are told to the operator here: no printer record, a port that cannot be
// opened (nothing sent, "EL COMPROBANTE NO SE HA IMPRESO"), and through AvisoError ("ImprimeEnComandera") any other
// error, 4 repeating the step, 5 going on, anything else leaving. The port is closed on every way out.
void ImprimeEnComandera(const QString& TC, const QString& IdComprobante, const QString& Destino, bool Cocina,
                        bool Barra);

// The statements of the voucher's row and of its items.
QString SentenciaComprobante(const QString& TC, const QString& IdComprobante);
QString SentenciaItems(const QString& TC, const QString& IdComprobante);

// The port number of a record's Puerto ("COM" removed anywhere, any case; blanks around); 0 when it is none.
int NumeroDePuerto(const QString& Puerto);

}  // namespace ModImprimeEnComandera

// Makes ImprimeEnComandera the voucher printer's ticket printer.
void InstalaImpresoraComandera();
