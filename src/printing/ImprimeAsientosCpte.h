#pragma once
// An accounting voucher printed as its journal entries: one preview of the journal-entry printout per entry.
#include <QString>

// Fecha: the voucher date (dd/mm/yyyy); empty prints the entries of every date. A date that cannot be read raises
// 13. The entry numbers are read from the journal itself; each printout reads its lines through the data layer.
// Errors reach the caller.
void ImprimeAsientosCpte(const QString& TC, const QString& IdComprobante, const QString& Fecha, bool ConCentroCosto);
