#include "data/AvisoError.h"

#include "platform/suite/ErrorLog.h"
#include "platform/suite/InfoSistema.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Operator.h"

#include <QDateTime>
#include <QFile>

int16_t AvisoError(const vb::Error& ErrObj, int botones, const QString& rutina) {
    QString carpeta = qEnvironmentVariable("TEMP").trimmed();
    if (carpeta.isEmpty()) carpeta = qEnvironmentVariable("TMP").trimmed();
    if (carpeta.isEmpty()) carpeta = suite::gInfoSistema().CarpetaSistema();
    const QString log = suite::gUtilTextos().CarpetaConBarra(carpeta) + QStringLiteral("QMERR.LOG");
    {
        // The log is opened before the box, so it exists (perhaps empty) after every report.
        QFile f(log);
        f.open(QIODevice::WriteOnly | QIODevice::Append);
    }
    if (ErrObj.number == 0) return 0;
    const QString mensaje = suite::MensajeError(ErrObj.number, ErrObj.description);
    const QString titulo = ErrObj.source + (rutina.isEmpty() ? QString() : QStringLiteral(" - ") + rutina) +
                           QStringLiteral(" Aviso al operador!!! - 2 ");
    const int respuesta = ui::MsgBox(mensaje, botones, titulo);
    suite::AgregaLineaLog(log, suite::LineaLogError(QDateTime::currentDateTime(), rutina, mensaje, respuesta));
    return int16_t(respuesta);
}
