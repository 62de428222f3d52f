/*
 * Builds the SQL text for the vehicle form and converts between a vehicle's ID and its cost-centre
 * code. Nothing here runs a statement: each text value becomes a quoted literal inside the
 * returned string, or goes through CondicionVinculoCuenta.
 */
#include "fleet/frmMA_UnidrSentencias.h"

#include "fleet/frmConfigCuentasSentencias.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/suite/UtilTextos.h"

namespace flota {

QString SentenciaRegistros(const QString& tabla) { return QStringLiteral("SELECT * FROM ") + tabla; }

QString CodigoCCostoUnidario(int id) {
    return QStringLiteral("V") + suite::gUtilTextos().FormatoCodigo(QString::number(id), 3);
}

// The blanks that pad the number are trimmed before conversion, so "V  7" gives 7. "V-5" converts
// to -5 and is refused by the n >= 0 test, which keeps -1 free to mean "no number".
int NumeroCCostoUnidario(const QString& codigo) {
    if (!codigo.startsWith(QLatin1Char('V'), Qt::CaseInsensitive)) return -1;
    const QString numero = codigo.mid(1).trimmed();
    bool ok = false;
    const int n = numero.toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

// UNION drops duplicates, so a code present in both tables comes back once. The pattern also lets
// through codes such as "VAR"; NumeroCCostoUnidario answers -1 for those.
QString SentenciaCCostosUnidarios() {
    return QStringLiteral(
        "SELECT CODIGO FROM TA_CCOSTO WHERE CODIGO LIKE 'V%' UNION SELECT CCOSTO FROM MA_CUENTASCCOSTO WHERE CCOSTO "
        "LIKE 'V%'");
}

QString SentenciaExisteCCosto(const QString& codigo) {
    return QStringLiteral("SELECT TOP 1 CODIGO FROM TA_CCOSTO WHERE CODIGO = ") + suite::LiteralTexto(codigo);
}

QString SentenciaExisteVinculoCuenta(const QString& cuenta, const QString& codigo) {
    return QStringLiteral("SELECT TOP 1 CODIGO FROM MA_CUENTASCCOSTO WHERE ") + CondicionVinculoCuenta(cuenta, codigo);
}

QString SentenciaInsertaCCosto(const QString& codigo, const QString& patente, const QString& fechaHora) {
    return QStringLiteral("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION, TITULO, FechaHora_Grabacion ) VALUES ( ") +
           suite::LiteralTexto(codigo) + QStringLiteral(", ") + suite::LiteralTexto(patente) + QStringLiteral(", 0, ") +
           suite::LiteralTexto(fechaHora) + QStringLiteral(" )");
}

QString SentenciaUsaCCosto(const QString& codigo) {
    return QStringLiteral("SELECT TOP 1 CCOSTO FROM MV_ASIENTOSCCOSTO WHERE CCOSTO = ") + suite::LiteralTexto(codigo);
}

QString SentenciaBorraCCosto(const QString& codigo) {
    return QStringLiteral("DELETE FROM TA_CCOSTO WHERE CODIGO = ") + suite::LiteralTexto(codigo);
}

// The leading blank lets the text follow a table name directly. Both sides are trimmed so that
// padding cannot make the vehicle look like another one; a row whose PATENTE is NULL fails the
// comparison and is left out.
QString FiltroSemiAsociado(const QString& patente) {
    return QStringLiteral(" WHERE TIPO = 'S' AND lTRIM(rTRIM(PATENTE)) <> ") + suite::LiteralTexto(patente.trimmed());
}

}  // namespace flota
