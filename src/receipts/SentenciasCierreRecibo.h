#pragma once
// Statements of the steps that close a receipt or payment-order staging: the other vouchers printed with it, the
// filler rows, the copies and the header withholdings. Pure texts; every value through the literal helpers, voucher
// types in their stored form, staged rows under the workstation key.
#include <QString>

// True for the receipt types (CB, CBCT, CBFP).
bool EsTipoCobranza(const QString& TC);

// Rows of MV_APLICACION listed under the voucher's print that belong to another voucher of the kinds printed with
// it (credit notes and receipts under a receipt; notes, invoices, payments and cash vouchers under a payment).
QString SentenciaOtrosComprobantes(const QString& TC, const QString& IdComprobante, const QString& CuentaFiltro);

// The workstation's staged rows of the voucher.
QString SentenciaCuentaFilas(const QString& TC, const QString& IdComprobante, const QString& Clave);
// Copy number `copia` of the workstation's rows of copy 1, in their order.
QString SentenciaCopia(const QString& TC, const QString& IdComprobante, const QString& Clave, int copia);

// The voucher's header row.
QString SentenciaCabeceraRecibo(const QString& TC, const QString& IdComprobante);
