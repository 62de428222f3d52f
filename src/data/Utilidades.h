#pragma once
// Common helpers: the fiscal period of a date, the server's date, a responsive wait, file tests and names.
#include "platform/vb/Variant.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

// The PERIODO of the fiscal year (MV_EJERCICIOS) holding the date; 1 when none holds it.
int16_t PeriodoEjercicio(const QString& Fecha);

// The server's date and time to the second. Without an answer from the server: FECHAOPERHASTA when
// gUtilizarFechaDia is set and it holds a date, else the workstation's. Never fails.
QDateTime FechaServidor();

// Waits Ms milliseconds letting window events run meanwhile; Ms <= 0 lets them run once.
void EsperaMilisegundos(int16_t Ms);

// The path as the original handed it to the shell: quoted when it holds a blank and no quote yet.
QString RutaEntreComillas(const QString& Ruta);
// Opens a document with its application. No shell runs it, so the quotes only mark where the path ends.
void AbrirConAplicacion(const QString& Ruta, const vb::Variant& Minimizado = false);

// Whether the file can be opened for reading (a folder cannot). ExisteArchivo first removes every double quote.
bool ExisteArchivo(const QString& Ruta);
bool PuedeLeerArchivo(const QString& Ruta);

// A new, empty, private file with an unpredictable name in the temporary folder, ending in ".tmp".
QString ArchivoTemporal();

// The running program's file name, without folder.
QString NombrePrograma();
