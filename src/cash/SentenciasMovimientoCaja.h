#pragma once
// The statements of one cash-movement save, built as text: the payment and contra journal lines, the vehicle's
// cost-centre line, and the batch that carries them with the numbering statements behind BEGIN TRANSACTION.
#include "cash/MovimientoCaja.h"

#include <QString>
#include <QStringList>

// "D" when the movement type reads INGRESOS (case ignored): an income debits the payment account; else "H".
QString LetraPago(const QString& TipoMovimiento);
QString LetraContraria(const QString& Letra);

// The vehicle's ID: the combo text after its first "@", the whole text when it has none.
QString IdUnidario(const QString& TextoCombo);
// "V" and the ID right-justified with blanks to 3.
QString CentroCostoUnidario(const QString& TextoCombo);
// The unit code: the first 4 characters of the combo text, right-justified with blanks to 4.
QString CodigoUNegocio(const QString& TextoCombo);

// -1 when the VAT-book voucher type reads NCC (a purchase credit note), else 1.
int SignoLibroIVA(const QString& LiaTC);

// The INSERT of one journal line (Secuencia 1 payment, 2 contra); the VAT-book columns only on the payment line
// of a movement that carries them.
QString SentenciaLineaAsiento(const MovimientoCaja& m, const ValoresAsiento& v, int Secuencia);
// The INSERT of the cost-centre line, mirroring the contra line.
QString SentenciaLineaCentroCosto(const MovimientoCaja& m, const ValoresAsiento& v);

// The statement list: empty, payment INSERT, empty, contra INSERT, empty, cost-centre INSERT, empty, numbering, empty.
QStringList ListaMovimientoCaja(const MovimientoCaja& m, const ValoresAsiento& v, const QString& Numeracion);
// "BEGIN TRANSACTION" and CRLF, then every element followed by CRLF.
QString LoteMovimientoCaja(const QStringList& Lista);

// Splits Total over the rates: the net is Total / (1 + sum of rates / 100) rounded to the decimals, each tax is
// rate x net / 100 rounded likewise, and whatever rounding leaves goes into the net, so net plus taxes is Total.
DivisionIVA CalcularIVA(vb::Currency Total, const std::array<vb::Currency, 4>& Alicuotas, int Decimales);
