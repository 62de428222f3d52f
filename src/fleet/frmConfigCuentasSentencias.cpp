/*
 * Builds the SQL texts for finding accounts and for reading, testing, adding and deleting their
 * links to cost centres; nothing is run here.
 */
#include "fleet/frmConfigCuentasSentencias.h"

#include "platform/suite/LiteralesSQL.h"

// The typed text is the beginning of the description: "comb" gives LIKE 'comb%', and an empty text
// admits each account that meets the other two conditions.
QString SentenciaBusquedaCuentas(const QString& texto) {
    return QStringLiteral(
               "SELECT DESCRIPCION, CODIGO FROM MA_CUENTAS WHERE TITULO = 0 AND CODIGO LIKE '422%'  AND  "
               "DESCRIPCION LIKE '") +
           suite::PatronLiteral(texto) + QStringLiteral("%' ");
}

QString CondicionConsultaCuentas(const QString& texto) {
    return QStringLiteral(" (TITULO = 0 AND  CODIGO LIKE '422%' AND  DESCRIPCION LIKE '") +
           suite::PatronLiteral(texto) + QStringLiteral("%')");
}

// A vehicle's cost centre is known by its code alone, which begins with V.
QString SentenciaCentrosUnidarios() {
    return QStringLiteral("SELECT * FROM TA_CCOSTO WHERE CODIGO LIKE  'V%' AND TITULO = 0 ");
}

QString CondicionVinculoCuenta(const QString& codigo, const QString& centro) {
    return QStringLiteral("CODIGO = '") + suite::TextoLiteral(codigo) + QStringLiteral("' AND CCOSTO = '") +
           suite::TextoLiteral(centro) + QStringLiteral("'");
}

// Shares its condition with the existence test, so the row tested is the row deleted.
QString SentenciaBorraVinculoCuenta(const QString& codigo, const QString& centro) {
    return QStringLiteral("DELETE FROM MA_CUENTASCCOSTO WHERE ") + CondicionVinculoCuenta(codigo, centro);
}

QString SentenciaAltaVinculoCuenta(const QString& codigo, const QString& centro, const QString& fechaHora) {
    return QStringLiteral(
               "INSERT INTO MA_CUENTASCCOSTO (CODIGO, CCOSTO, FechaHora_Grabacion, PORCENTAJE ) VALUES ( '") +
           suite::TextoLiteral(codigo.trimmed()) + QStringLiteral("', '") + suite::TextoLiteral(centro.trimmed()) +
           QStringLiteral("', '") + suite::TextoLiteral(fechaHora) + QStringLiteral("', '0' )");
}
