#pragma once
// How an invoice or proforma was paid: the lines of the receipt applied to it (the first application), added up by
// means of payment.
#include "platform/vb/Currency.h"

#include <QString>

struct MediosDePago {
    vb::Currency ImporteEfectivo, ImporteTarjeta, ImporteOtros, ImporteCheque;
    QString DescripcionEfectivo, DescripcionTarjeta, DescripcionOtros, DescripcionCheque;
};

// "FP" looks for its "CBFP" receipt, any other type for a "CBCT" one. Errors reach the caller.
MediosDePago ObtieneMediosDePago(const QString& TC, const QString& IdComprobante);
