#pragma once
// BASES.TXT in the program folder: the connections registered on this workstation, one record a line, five fields
// joined by "," with no quoting (name, database, user, password in the stored form of Encripta, server).
#include <QList>
#include <QString>

struct ConexionRegistrada {
    QString Nombre;       // "DATABASE / SERVER", upper case, the server cut before its first ":"
    QString BaseDeDatos;
    QString Usuario;
    QString Password;     // as stored; never shown or compared
    QString Servidor;     // as typed; may end in ":" and a port
};

QString RutaConexionesRegistradas();

// Every record in file order: fields separated by commas and line ends (CR, LF or CR LF), five to a record, blanks
// around a field ignored. A missing file has none.
QList<ConexionRegistrada> LeeConexionesRegistradas();

// The entry's name as the registration writes it.
QString NombreConexion(const QString& BaseDeDatos, const QString& Servidor);

// The first value holding "," or a line break, which would shift every later record; empty when none does.
QString ValorNoRegistrable(const QStringList& Valores);

// Appends one record (each field trimmed, the password through Encripta), after a lone CR when the file does not end
// in a line break. A value holding "," or a line break is refused with error 5 and nothing is written.
void RegistrarConexion(const QString& Nombre, const QString& BaseDeDatos, const QString& Usuario,
                       const QString& Password, const QString& Servidor);

// True when a connection with these values opens; it is a temporary connection of its own, closed again, and
// every error gives false without a message. The working connection is not touched.
bool ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario, const QString& Password,
                       const QString& Proveedor);

// "Registrar" of the connection dialog on its boxes (trimmed in place): refuses an entry that exists or a value with
// "," or a line break, tests the connection (the database login, else the typed user as login) on a temporary
// connection, writes the record and starts the suite's ODBC registration program when the program folder has one.
// True when a record was written.
bool RegistraConexionDialogo(QString& Servidor, QString& DbName, QString& Usuario, QString& Password);

// A new install: BASES.TXT missing, the embedded demo company is registered so the dialog offers it.
void RegistraEmpresaDemo();
