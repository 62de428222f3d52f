/*
 * Writes the error-log line of a skipped step, stamped with the current time and carrying the
 * step's name and its error text.
 */
#include "printing/PasoStaging.h"

#include "platform/suite/ErrorLog.h"

#include <QDateTime>

void OmitePaso(const QString& paso, const QString& detalle) {
    suite::AgregaLineaLog(suite::RutaLogComun(),
                          suite::LineaLogError(QDateTime::currentDateTime(), QStringLiteral("GeneraAuxiliarComprobantes"),
                                               QStringLiteral("Paso omitido (%1): %2").arg(paso, detalle), 5));
}
