#pragma once
// Starting the suite's sibling programs with this run's start-up parameter string, so they open on the same
// server and database as the same user. The program is started with its path and the string as its one argument,
// never through a shell, and is not waited for.
#include <QString>
#include <cstdint>

// The folder of sibling programs: the INI setting [Programas] Carpeta, else the program folder; with a trailing "/".
QString CarpetaProgramas();

// The program a command names: a command holding a path separator is a full path after its first six characters
// (the "SHELL:" prefix); one holding "SHELL" (any case) is the folder above plus the command after six
// characters; any other command is the folder plus the command.
QString ProgramaDeComando(const QString& Comando);

// Starts the program of Comando; Tarea is its process id, 0 when it did not start (then "Opcion no Implementada!").
// A failure is reported through AvisoError as "MenuExes".
void MenuExes(const QString& Comando, const QString& ParametroAdicional, int32_t& Tarea);
// As MenuExes, after dropping ParametroAdicional up to its first blank (the caller's variable too).
void MenuExesNuevo(const QString& Comando, QString& ParametroAdicional, int32_t& Tarea);
