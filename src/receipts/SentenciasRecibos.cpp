/*
 * Builds the SELECT texts for receipts: applied documents, journal lines, the date and amount of
 * an origin document, its balance, and withholding accounts. LiteralTexto supplies the whole
 * literal, so no quotes are written around it here, and voucher types pass through TC4 first. The
 * origin and balance queries end with the optional account condition from ClausulaCuenta.
 */
#include "receipts/SentenciasRecibos.h"

#include "platform/suite/LiteralesSQL.h"
#include "platform/vb/Strings.h"
#include "printing/ComunImpresion.h"

// The text starts with AND, so it can only follow a WHERE that already has a condition. A blank
// filter gives an empty text, which leaves the statement open to all accounts.
QString ClausulaCuenta(const QString& CuentaFiltro) {
    if (vb::Trim(CuentaFiltro).isEmpty()) return QString();
    return QStringLiteral(" AND CUENTA = ") + suite::LiteralTexto(vb::Trim(CuentaFiltro)) + QLatin1Char(' ');
}

// Sums the amounts per account and origin document: two applications of 300 and 200 to one invoice
// on one account come back as a single row of 500. A plain column added to the select list must
// also go into GROUP BY.
QString SentenciaAplicaciones(const QString& TC, const QString& IdComprobante) {
    return QStringLiteral(
               "SELECT CUENTA,TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUM(IMPORTE) AS IMPORTE, TC_PRINT, "
               "IDCOMPROBANTE_PRINT, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN From MV_APLICACION "
               " WHERE TC_PRINT = ") +
           suite::LiteralTexto(TC4(TC)) + QStringLiteral(" AND IDCOMPROBANTE_PRINT = ") +
           suite::LiteralTexto(IdComprobante) +
           QStringLiteral(
               " GROUP BY CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT, "
               "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN ORDER BY TCO_ORIGEN, IDCOMPROBANTE_ORIGEN");
}

// ORDER BY ID fixes the order of the lines, which the engine would otherwise be free to choose.
QString SentenciaAsientosRecibo(const QString& TC, const QString& Sucursal, const QString& Numero,
                                const QString& Letra) {
    return QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = ") + suite::LiteralTexto(TC4(TC)) +
           QStringLiteral(" AND SUCURSAL = ") + suite::LiteralTexto(Sucursal) + QStringLiteral(" AND NUMERO = ") +
           suite::LiteralTexto(Numero) + QStringLiteral(" AND LETRA = ") + suite::LiteralTexto(Letra) +
           QStringLiteral(" ORDER BY ID");
}

// Vista goes in as a bare name, because a table or view cannot be given as a literal. It must
// offer FECHA, IMPORTE, TC and IDCOMPROBANTE, and CUENTA as well when a filter is given.
QString SentenciaOrigenCabecera(const QString& Vista, const QString& TCOrigen, const QString& IdOrigen,
                                const QString& CuentaFiltro) {
    return QStringLiteral("SELECT FECHA,IMPORTE FROM ") + Vista + QStringLiteral(" WHERE TC = ") +
           suite::LiteralTexto(TC4(TCOrigen)) + QStringLiteral(" AND IDCOMPROBANTE = ") +
           suite::LiteralTexto(IdOrigen) + QLatin1Char(' ') + ClausulaCuenta(CuentaFiltro);
}

// Joins the three stored parts to compare them with an undivided number: "0001", "00001234" and
// "A" match "000100001234A".
QString SentenciaOrigenAsientoUnido(const QString& TCOrigen, const QString& IdOrigen, const QString& CuentaFiltro) {
    return QStringLiteral("SELECT FECHA,IMPORTE FROM MV_ASIENTOS WHERE TC = ") + suite::LiteralTexto(TC4(TCOrigen)) +
           QStringLiteral(" AND SUCURSAL + NUMERO + LETRA = ") + suite::LiteralTexto(IdOrigen) + QLatin1Char(' ') +
           ClausulaCuenta(CuentaFiltro);
}

// Compares the parts separately and reads CABIMPORTE and FECHASUBDIARIO instead of IMPORTE, so its
// rows cannot be read like those of SentenciaOrigenAsientoUnido.
QString SentenciaOrigenAsiento(const QString& TCOrigen, const QString& Sucursal, const QString& Numero,
                               const QString& Letra, const QString& CuentaFiltro) {
    return QStringLiteral("SELECT FECHA,CABIMPORTE, FECHASUBDIARIO FROM MV_ASIENTOS WHERE TC = ") +
           suite::LiteralTexto(TC4(TCOrigen)) + QStringLiteral(" AND SUCURSAL = ") + suite::LiteralTexto(Sucursal) +
           QStringLiteral(" AND NUMERO = ") + suite::LiteralTexto(Numero) + QStringLiteral(" AND LETRA = ") +
           suite::LiteralTexto(Letra) + QLatin1Char(' ') + ClausulaCuenta(CuentaFiltro);
}

// BlancoTrasLetra changes only the spacing: ClausulaCuenta brings its own leading blank, so the
// statement means the same either way.
QString SentenciaSaldo(const QString& TCOrigen, const QString& Sucursal, const QString& Numero, const QString& Letra,
                       const QString& CuentaFiltro, bool BlancoTrasLetra) {
    return QStringLiteral("SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = ") +
           suite::LiteralTexto(TC4(TCOrigen)) + QStringLiteral(" AND SUCURSAL_ORIGEN = ") +
           suite::LiteralTexto(Sucursal) + QStringLiteral(" AND NUMERO_ORIGEN = ") + suite::LiteralTexto(Numero) +
           QStringLiteral(" AND LETRA_ORIGEN = ") + suite::LiteralTexto(Letra) +
           (BlancoTrasLetra ? QStringLiteral(" ") : QString()) + ClausulaCuenta(CuentaFiltro);
}

// The code is not trimmed or padded, so the caller must give it as the table holds it.
QString SentenciaCuentaRetencion(const QString& Codigo, const QString& MedioDePago) {
    return QStringLiteral("select * from ma_cuentas where codigo = ") + suite::LiteralTexto(Codigo) +
           QStringLiteral(" and MedioDePago = ") + suite::LiteralTexto(MedioDePago);
}
