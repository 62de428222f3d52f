#include "data/AvisoError.h"

#include "platform/suite/ErrorLog.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Operator.h"

#include <QDateTime>

int16_t AvisoError(const vb::Error& ErrObj, int botones, const QString& rutina) {
    const QString log = suite::RutaLogComun();
    // The log is opened before the box, so it exists (perhaps empty) after every report.
    suite::CreaLog(log);
    if (ErrObj.number == 0) return 0;
    const QString mensaje = suite::MensajeError(ErrObj.number, ErrObj.description);
    const QString titulo = ErrObj.source + (rutina.isEmpty() ? QString() : QStringLiteral(" - ") + rutina) +
                           QStringLiteral(" Aviso al operador!!! - 2 ");
    const int respuesta = ui::MsgBox(mensaje, botones, titulo);
    suite::AgregaLineaLog(log, suite::LineaLogError(QDateTime::currentDateTime(), rutina, mensaje, respuesta));
    return int16_t(respuesta);
}

void InstalaAvisoErrorEnFormularios() {
    // A handler cannot run its step again: the operator only acknowledges the error and the program goes on.
    vb::SetErrorReporter([](const vb::Error& e, const QString& donde) { AvisoError(e, ui::vbCritical, donde); });
}
