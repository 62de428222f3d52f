#pragma once
// The voucher print entry of the main window's "&Ver Comprobante": stages one voucher (receipts and payment orders
// here, any other type through the voucher stager) and hands it to the voucher printer.
#include "printing/ContextoImpresion.h"

#include <QString>

// TC comes back trimmed. IdComprobante: branch (4), number (8) and letter, as the list shows it; a shorter text gives
// shorter parts and still goes to the printer whole. No error treatment of its own: the stagers and the printer
// report theirs, anything else reaches the caller. A staging the database refused prints nothing.
void ImprimirComprobanteGenerico(QString& TC, const QString& IdComprobante, QString& CuentaFiltro);
// The same for the context's workstation, connection, settings and report printer.
void ImprimirComprobanteGenerico(const ContextoImpresion& ctx, QString& TC, const QString& IdComprobante,
                                 QString& CuentaFiltro);

// Makes the print entry the main window's "&Ver Comprobante", every error of it ignored.
void InstalaVerComprobante();
