#pragma once
// The start-up parameter string: how one program of the suite hands its connection and logged-in user to another.
// Items "key=value;" in any order; the reader finds each key anywhere in the text, case ignored, and takes its
// value up to the next ";". The writers produce the forms the suite's programs expect.
#include <QString>
#include <optional>

// The raw value of one key: every "=" removed, trimmed; nullopt when the key does not occur. A key with no ";"
// after it raises error 5, except "@ParametroAdicional", which then takes the 19 characters after the key.
std::optional<QString> LeeClaveParametro(const QString& Parametros, const QString& Clave);

// What the start-up takes from a string, as its reader leaves it.
struct ParametrosInicio {
    QString ParametroAdicional;
    QString Servidor;
    QString DbName;
    QString Usuario;
    QString UsuarioLogeado;          // "@UsuarioLogeado", else "@Usuario" trimmed
    std::optional<QString> Password; // absent: the logged-in password stays as it was
    QString Caja = QStringLiteral("1");
};

// Reads every key in the start-up's order. A key whose read fails (error 5) keeps its empty value; `fallidas`,
// when given, counts those failures (the start-up closes its progress window on them).
ParametrosInicio LeeParametrosInicio(const QString& Parametros, int* fallidas = nullptr);

// Writers. The launcher of sibling programs: every key, the run's user, password text and cash box.
QString ParametrosLanzador(const QString& Servidor, const QString& DbName, const QString& UsuarioLogeado,
                           const QString& PasswordUsuario, const QString& ParametroAdicional, const QString& Caja);
// The grid configuration program: the database login as user and password, so the started program looks the
// application password up itself.
QString ParametrosConfiguradorGrilla(const QString& Servidor, const QString& DbName, const QString& UsuarioLogin,
                                     const QString& PasswordLogin, const QString& UsuarioLogeado, const QString& Caja);
// The desktop shortcut: password, additional parameter, logged-in user and cash box empty.
QString ParametrosAccesoDirecto(const QString& Servidor, const QString& DbName, const QString& Usuario);
// Built by the start-up from the INI file's connection section.
QString ParametrosDesdeIni(const QString& Servidor, const QString& DbName, const QString& Usuario,
                           const QString& Password);
