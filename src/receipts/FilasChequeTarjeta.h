#pragma once
// The payment-means half of a receipt body row for cheques, bank cheques and bank debits, and for cards: pure
// builders from the journal line's values (the stager reads the line and the lookups, these only shape the texts).
#include "platform/vb/Currency.h"
#include "platform/vb/Variant.h"

#include <QString>

// The payment-means columns of one body row; a column left Empty is not written.
struct MitadMedioDePago {
    vb::Variant COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, COLUMNA10, COLUMNA12, COLUMNA13;
    vb::Currency Importe;  // what the row adds to the means-of-payment total, with the sign of COLUMNA8
};

// Local currency code of rows that carry no exchange columns.
inline const QString kMonedaLocal = QStringLiteral("   1");

// An amount as payment-means rows write it: no thousands separator, two decimals, regional decimal separator.
QString ImporteMedio(vb::Currency importe);

// A cheque, bank-cheque or bank-debit line as the journal holds it.
struct LineaCheque {
    vb::Variant ChPropio;        // Null counts as not own
    vb::Variant Numero;          // NROCOMPROBANTEBANCARIO
    vb::Variant Observaciones;   // tj_observaciones: the drawer's CUIT
    vb::Variant IdBanco;
    vb::Variant Vencimiento;
    vb::Currency Importe;
};
// `Descripcion` is the account's as the probe gave it, `NombreBanco` the bank's (empty when unknown). Never negated.
MitadMedioDePago FilaCheque(const QString& Descripcion, const LineaCheque& linea, bool IncluirCuitLibrador,
                            const QString& NombreBanco);

// A card line as the journal holds it.
struct LineaTarjeta {
    vb::Variant Cupon;    // TJ_NroCupon
    vb::Variant Socio;    // TJ_NroSocio: Null leaves COLUMNA6 Null
    vb::Variant Cuotas;   // TJ_cuotas
    vb::Currency Importe;
};
// Every card line is marked "(Propio)"; never negated; always in the local currency.
MitadMedioDePago FilaTarjeta(const QString& Descripcion, const LineaTarjeta& linea);
