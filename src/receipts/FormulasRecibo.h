#pragma once
// The report formulas of a staged receipt or payment order, built from the running totals of its staging.
#include "platform/vb/Currency.h"
#include "receipts/StagingRecibo.h"

#include <QString>
#include <QStringList>

// An amount as the formulas print it: two decimals with thousands separators, regional separators.
QString ImporteFormula(vb::Currency importe);

// What was paid (withholdings and discounts count as paid) minus what was applied.
vb::Currency TotalAnticipo(const TotalesRecibo& t);

// Writes the twelve formulas at positions 1 to 12 of `Formulas`, which ends at 12 afterwards; position 0 keeps what
// the caller put there. `EnLetras` is the amount of the means of payment in words (NumeroALetras with " Pesos "),
// printed in proper case. Receipts (types starting "CB") close with "TOTAL", payment orders with "Anticipo".
void EscribeFormulasRecibo(QStringList& Formulas, const QString& TC, const TotalesRecibo& t, const QString& Concepto,
                           const QString& EnLetras);
