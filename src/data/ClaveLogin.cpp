/*
 * Looks up a database's login password in the workstation's INI file and falls back to the
 * database name when the setting is missing or blank.
 */
#include "data/ClaveLogin.h"

#include "platform/suite/ArchivoIni.h"
#include "platform/suite/UtilTextos.h"

namespace {

QString ClaveConfigurada(const QString& DbName) {
    // The INI key is the trimmed, upper-case name, so " ventas " looks up VENTAS.
    const QString clave = DbName.trimmed().toUpper();
    if (clave.isEmpty()) return QString();
    return suite::gUtilTextos().Desencripta(
        suite::gArchivoIni().LeeIni(ArchivoIniSuite(), QStringLiteral("LoginBaseDeDatos"), clave).trimmed());
}

}  // namespace

QString ArchivoIniSuite() { return QStringLiteral("QZ000pr.INI"); }

QString ClaveLoginBase(const QString& DbName) {
    const QString configurada = ClaveConfigurada(DbName);
    return configurada.isEmpty() ? DbName : configurada;
}

bool ClaveLoginConfigurada(const QString& DbName) {
    const QString configurada = ClaveConfigurada(DbName);
    // A setting that merely repeats the database name does not count as configured.
    return !configurada.isEmpty() && configurada != DbName;
}
