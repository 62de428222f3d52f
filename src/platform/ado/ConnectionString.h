#pragma once
// Connection strings: the suite writes OLE DB strings ("PROVIDER=SQLOLEDB;Server=...;Database =...;UId=...;
// Pwd=...;"); here they are turned into the engine that serves them and, for servers, an ODBC string.
#include <QList>
#include <QPair>
#include <QString>

namespace ado {

// The server text that selects the embedded database: Server=(embebido);Database =EMPRESA opens
// <program folder>/EMPRESA.db, created from the shipped schema scripts when it does not exist.
QString embeddedServer();

// ODBC driver names the suite's strings are sent to (driver names of odbcinst.ini or library paths).
class OdbcDrivers {
public:
    static QString sqlServer();                      // "FreeTDS" unless configured
    static void setSqlServer(const QString& driver);
    static QString oracle();                         // "Oracle" unless configured
    static void setOracle(const QString& driver);
    static QString access();                         // none unless configured: Access files are not available
    static void setAccess(const QString& driver);
};

struct ConnectionTarget {
    enum Kind { Embedded, SqlServer, Oracle, Access, Odbc, Unavailable };
    Kind kind = Unavailable;
    QString database;   // the database (embedded: its name; Access: the file)
    QString user;       // the login, for SYSTEM_USER of the embedded engine
    QString odbc;       // the ODBC connection string, password included
    QString message;    // Unavailable: why, for the operator
};

// Items of a connection string in order, keys trimmed; values unquoted ("..", '..' and {..}).
QList<QPair<QString, QString>> connectionStringItems(const QString& text);

// A value as ODBC wants it inside a connection string: bare when plain, else in braces with } doubled.
QString odbcValue(const QString& value);

// Which engine serves the string; userId and password, when given, replace those of the string.
ConnectionTarget resolveConnectionString(const QString& text, const QString& userId = QString(),
                                         const QString& password = QString());

// The string as the connection reports it once open: every password item removed.
QString withoutPassword(const QString& text);

}  // namespace ado
