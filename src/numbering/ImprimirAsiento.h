#pragma once
// The printout of a voucher's journal entry through the report object: the report by cost centres or paper,
// the selection of the voucher's lines (or of one entry of it), the destination, the company and currency formulas.
#include "platform/vb/Variant.h"

#include <QString>

// The record-selection formula over MV_ASIENTOS: every line of the voucher when Periodo is 0 (a text "0" too),
// else the lines of one entry (period, operative month as passed, entry number trimmed).
QString SeleccionAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                         const QString& MesOperativo, const QString& NumeroAsiento, const vb::Variant& Periodo);

// "AsientoCCosto" with cost centres, else "Asientos_80mm" or "Asientos".
QString ReporteAsiento(bool ConCentroCosto, bool De80mm);

// Prints one run to the screen (APantalla) or the printer. Errors of the report object reach the caller.
void ImprimirAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                     const QString& MesOperativo, const QString& NumeroAsiento, const vb::Variant& Periodo,
                     bool ConCentroCosto, bool APantalla, bool De80mm);
