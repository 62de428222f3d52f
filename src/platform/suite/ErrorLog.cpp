#include "platform/suite/ErrorLog.h"

#include "platform/suite/InfoSistema.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Cp1252.h"

#include <QFile>

namespace suite {

QString PalabraRespuesta(int respuesta) {
    switch (respuesta) {
    case ui::vbRetry: return QStringLiteral("Reintentar");
    case ui::vbIgnore: return QStringLiteral("Ignorar");
    case ui::vbAbort: return QStringLiteral("Abortar");
    case ui::vbCancel: return QStringLiteral("Cancelar");
    case ui::vbYes: return QStringLiteral("Sí");
    case ui::vbNo: return QStringLiteral("No");
    default: return QString();
    }
}

QString LineaLogError(const QDateTime& cuando, const QString& rutina, const QString& mensaje, int respuesta) {
    // The date is month first whatever the regional settings.
    return cuando.toString(QStringLiteral("MM-dd-yyyy hh:mm:ss")) + QStringLiteral(" Rutina: ") +
           (rutina.isEmpty() ? QString() : QStringLiteral("- ") + rutina) + QStringLiteral(" Mensaje ") +
           mensaje.trimmed() + QStringLiteral(" Respondió : ") + PalabraRespuesta(respuesta);
}

bool AgregaLineaLog(const QString& ruta, const QString& linea) {
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const QByteArray bytes = vb::cp1252::encode(linea + QStringLiteral("\r\n"));
    return f.write(bytes) == bytes.size();
}

QString RutaLogTemporal() {
    QString carpeta = qEnvironmentVariable("TEMP").trimmed();
    if (carpeta.isEmpty()) carpeta = qEnvironmentVariable("TMP").trimmed();
    if (carpeta.isEmpty()) carpeta = gInfoSistema().CarpetaSistema();
    return gUtilTextos().CarpetaConBarra(carpeta) + QStringLiteral("QMERR.LOG");
}

QString MensajeError(int numero, const QString& descripcion) {
    return QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(numero) + QStringLiteral(") ") +
           descripcion.trimmed();
}

}  // namespace suite
