#pragma once
// The error log QMERR.LOG shared by every error report: one line per reported error, appended in the
// workstation's code page, never truncated.
#include <QDateTime>
#include <QString>

namespace suite {

// The word written for an operator's answer ("Reintentar", "Ignorar", ...); empty for any other answer.
QString PalabraRespuesta(int respuesta);
// One log line without its line end: "MM-dd-yyyy hh:mm:ss Rutina: - <routine> Mensaje <message> Respondió : <word>".
QString LineaLogError(const QDateTime& cuando, const QString& rutina, const QString& mensaje, int respuesta);
// Appends the line and CR LF; a log that cannot be opened costs only the line. Returns whether it was written.
bool AgregaLineaLog(const QString& ruta, const QString& linea);
// The common error log of the workstation: QMERR.LOG in TEMP, else TMP (each trimmed), else the system folder.
QString RutaLogTemporal();
// The message of the error boxes: "Ha ocurrido el Siguiente Error (<n>) <description>".
QString MensajeError(int numero, const QString& descripcion);

}  // namespace suite
