#pragma once
// The desktop shortcut of the connection dialog: a freedesktop launcher file in the user's desktop folder that
// starts this program with a start-up parameter string naming the server, database and user.
#include <QString>
#include <QStringList>

// The user's desktop folder (XDG user directories).
QString CarpetaEscritorio();

// An Exec line of a launcher file: each argument quoted by the Desktop Entry rules, "%" doubled, then written as a
// string value (backslashes doubled).
QString LineaExecEscritorio(const QStringList& Argumentos);

// Writes <desktop>/<program title>.desktop unless it exists; messages as the suite's dialog gives them.
void CrearAccesoDirecto(const QString& Servidor, const QString& DbName, const QString& Usuario);
