/*
 * Builds query, condition and combo texts for the cash-movement form; it runs no query and keeps
 * no state. Codes and names are made into literals before they join a statement. The two account
 * conditions are bare fragments that the account lookup has to place in a query of its own.
 */
#include "cash/FrmSalidaCajaSentencias.h"

#include "platform/suite/LiteralesSQL.h"
#include "platform/suite/UtilTextos.h"

QString SentenciaUNegocioCodigo(const QString& Codigo) {
    return QStringLiteral("Select * from v_ta_unidadnegocio  where codigo = '") +
           suite::TextoLiteral(suite::gUtilTextos().FormatoCodigo(Codigo, 4)) + QStringLiteral("'");
}

QString SentenciaUNegocioUsuario(const QString& Usuario) {
    return QStringLiteral(
               "Select unegocio,descripcion from ta_usuarios inner join v_ta_unidadnegocio on unegocio = "
               "codigo where nombre = '") +
           suite::TextoLiteral(Usuario) + QStringLiteral("'");
}

QString SentenciaUNegocios() { return QStringLiteral("Select codigo,descripcion from v_ta_unidadnegocio "); }

QString SentenciaUNegociosA() {
    return QStringLiteral("Select * from v_ta_unidadnegocio where codigo like 'A%' order by codigo");
}

QString ItemUNegocio(const QString& Codigo, const QString& Descripcion) {
    return suite::gUtilTextos().JustificaIzquierda(Codigo, 4) + QLatin1Char(' ') + Descripcion;
}

QString SentenciaUnidarios() { return QStringLiteral("select PATENTE, MODELO, ID   from MA_UNIDARIOS "); }

QString SentenciaUnidarioConCentroCosto(qlonglong Id, const QString& CentroCosto) {
    // The join compares c.CODIGO with a constant, not with a vehicle column, so a row comes back
    // only when both the vehicle and that cost centre exist.
    return QStringLiteral("SELECT TOP 1 u.ID FROM MA_UNIDARIOS u INNER JOIN TA_CCOSTO c ON c.CODIGO = ") +
           suite::LiteralTexto(CentroCosto) + QStringLiteral(" WHERE u.ID = ") + QString::number(Id);
}

QString ItemUnidario(const QString& Patente, const QString& Modelo, const QString& Id) {
    return Patente + QStringLiteral(" - ") + Modelo + QString(500, QLatin1Char(' ')) + QLatin1Char('@') + Id;
}

QString CondicionCuentasCaja() {
    return QStringLiteral("(MEDIODEPAGO='' or MEDIODEPAGO IS NULL) and titulo = 0 AND CAJAYBANCO = 1");
}

// A NULL MEDIODEPAGO fails this comparison by itself, whereas the condition above has to admit
// NULL explicitly.
QString CondicionMediosDePago() { return QStringLiteral("MEDIODEPAGO <> '' and titulo = 0 AND CAJAYBANCO = 1"); }
