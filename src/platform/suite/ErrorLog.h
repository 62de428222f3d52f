#pragma once
// The error log QMERR.LOG shared by every error report: one line per reported error, appended in the
// workstation's code page, never truncated.
#include <QDateTime>
#include <QString>

namespace suite {

// The word written for an operator's answer ("Reintentar", "Ignorar", ...); empty for any other answer.
QString PalabraRespuesta(int respuesta);
// One log line without its line end: "MM-dd-yyyy hh:mm:ss Rutina: - <routine> Mensaje <message> Respondió : <word>";
// passwords in the message are masked.
QString LineaLogError(const QDateTime& cuando, const QString& rutina, const QString& mensaje, int respuesta);
// Appends the line and CR LF; a log that cannot be opened costs only the line. Returns whether it was written.
// The log is created private (0600) and never opened through a symbolic link.
bool AgregaLineaLog(const QString& ruta, const QString& linea);
// Creates the log, empty, when it does not exist (as AgregaLineaLog opens it); whether it could be opened.
bool CreaLog(const QString& ruta);
// The common error log of the workstation: QMERR.LOG in the program folder's log folder.
QString RutaLogComun();
// The text with every text literal that carries a password (compared with, assigned to or inserted into a column
// named like PASSWORD, CLAVE or PWD) written as '****'; what is logged of a statement passes through it.
QString OcultaClaves(const QString& texto);
// The message of the error boxes: "Ha ocurrido el Siguiente Error (<n>) <description>".
QString MensajeError(int numero, const QString& descripcion);

}  // namespace suite
