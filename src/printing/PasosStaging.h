#pragma once
// How the stager's sections run their steps: a step that fails is passed over, written to the error log, and
// staging goes on with the next one.
#include "printing/GeneraAuxiliarComprobantes.h"
#include "printing/SentenciasDetalle.h"
#include "platform/vb/Error.h"

#include <QString>

// Writes the skip of a step to the error log.
void OmitePaso(const QString& paso, const QString& detalle);

// Runs a step; a vb::Error skips it (logged). False when it was skipped.
template <typename F>
bool PasoStaging(const QString& paso, F&& f) {
    try {
        f();
    } catch (const vb::Error& e) {
        OmitePaso(paso, e.description);
        return false;
    }
    return true;
}

// Runs one statement on its own; false (logged) when the connection reports an error, whose description goes to
// `error` when given.
bool EjecutaStaging(const QString& paso, const QString& sql, QString* error = nullptr);
// Inserts one row of AUX_MV_CPTE from the pairs, collected in the shared field/value list.
bool InsertaFilaAux(const QString& paso, const QList<CampoValor>& pares, QString* error = nullptr);

// The key of the rows staged for the voucher: this workstation's, the voucher's type and identity.
ClaveFila ClaveDe(const ComprobanteEnStaging& c);
