#pragma once
// The start-up routine: from nothing to a logged-in application user on an open working connection, leaving the
// run-wide values (gGlobales) that every screen reads. Forms opened on their own run it again; with the connection
// already open the re-run skips the parameters and the connection and repeats the rest.
#include <QString>
#include <cstdint>
#include <functional>

// Parametros: the start-up parameter string (empty: the command line; with UsarIni and still empty, one built
// from the INI file). ConnString: a complete connection string for the working connection (in/out; an Oracle
// server writes its string into an empty one). Returns with the user logged in, or ends the program.
void IniciarAplicacion(bool UsarIni, QString& Parametros, QString& ConnString, int32_t CursorLocation);
void IniciarAplicacion(bool UsarIni = false, const QString& Parametros = QString(),
                       const QString& ConnString = QString(), int32_t CursorLocation = 3);

// Opens gDBEstadisticas on the working server and takes the command time-out (gTimeOut) from its key "TimeOut";
// 90 seconds when it cannot be read or is 0.
void ConectarEstadisticas();

// The server name without a qualifier before "/" and without a port after ":" ("x/SRV01:1433" gives SRV01).
QString ExtraerNombreServidor(const QString& Servidor);

// The statistics database's login: INI settings [Estadisticas] Usuario and Password, else the suite's built-in one.
QString UsuarioEstadisticas();
QString ClaveEstadisticas();

// The shared lookup object lives in a later folder; it installs here how the start-up configures it (connection
// string and the path of the lookup-definition file, written with defaults when missing).
using ConfiguradorConsultas = std::function<void(const QString& ConnString, const QString& RutaMascaras)>;
void setConfiguradorConsultas(ConfiguradorConsultas configurador);
