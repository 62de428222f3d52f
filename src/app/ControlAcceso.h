#pragma once
// The login check against TA_USUARIOS and the access trail Control_Acceso.
#include <QString>

// True when the application user may work: a row of the user in TA_USUARIOS for this program's systems whose
// stored password (Desencripta) equals Password, case ignored. A user named like the database passes without a
// row while the database login keeps its conventional password (see ClaveLoginBase); once a real login password
// is configured, only that password opens it. Sets gUsuarioLogeado when the row exists or the name is accepted.
bool ValidarUsuario(QString& Usuario, QString& Password);
bool ValidarUsuario(const QString& Usuario, const QString& Password);

// One Control_Acceso row for this run: workstation, user, process and task names, date and time. An empty
// process name becomes the program's name (the caller's variable too). Never fails towards its caller.
void RegistrarAcceso(QString& Proceso);
void RegistrarAcceso(const QString& Proceso = QString());

// Statement texts (golden-tested).
QString SentenciaValidarUsuario(const QString& Usuario, const QString& Programa);
QString SentenciaTareaAcceso(const QString& UsuarioLogeado, const QString& Proceso);
