#include "receipts/SentenciasRecibos.h"

#include "platform/suite/LiteralesSQL.h"
#include "platform/vb/Strings.h"
#include "printing/ComunImpresion.h"

namespace {

QString lit(const QString& s) { return suite::LiteralTexto(s); }

}  // namespace

QString ClausulaCuenta(const QString& CuentaFiltro) {
    if (vb::Trim(CuentaFiltro).isEmpty()) return QString();
    return QStringLiteral(" AND CUENTA = ") + lit(vb::Trim(CuentaFiltro)) + QLatin1Char(' ');
}

QString SentenciaAplicaciones(const QString& TC, const QString& IdComprobante) {
    return QStringLiteral("SELECT CUENTA,TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUM(IMPORTE) AS IMPORTE, TC_PRINT, "
                          "IDCOMPROBANTE_PRINT, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN From MV_APLICACION "
                          " WHERE TC_PRINT = ") +
           lit(TC4(TC)) + QStringLiteral(" AND IDCOMPROBANTE_PRINT = ") + lit(IdComprobante) +
           QStringLiteral(" GROUP BY CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT, "
                          "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN ORDER BY TCO_ORIGEN, IDCOMPROBANTE_ORIGEN");
}

QString SentenciaAsientosRecibo(const QString& TC, const QString& Sucursal, const QString& Numero,
                                const QString& Letra) {
    return QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = ") + lit(TC4(TC)) + QStringLiteral(" AND SUCURSAL = ") +
           lit(Sucursal) + QStringLiteral(" AND NUMERO = ") + lit(Numero) + QStringLiteral(" AND LETRA = ") +
           lit(Letra) + QStringLiteral(" ORDER BY ID");
}

QString SentenciaOrigenCabecera(const QString& Vista, const QString& TCOrigen, const QString& IdOrigen,
                                const QString& CuentaFiltro) {
    return QStringLiteral("SELECT FECHA,IMPORTE FROM ") + Vista + QStringLiteral(" WHERE TC = ") + lit(TC4(TCOrigen)) +
           QStringLiteral(" AND IDCOMPROBANTE = ") + lit(IdOrigen) + QLatin1Char(' ') + ClausulaCuenta(CuentaFiltro);
}

QString SentenciaOrigenAsientoUnido(const QString& TCOrigen, const QString& IdOrigen, const QString& CuentaFiltro) {
    return QStringLiteral("SELECT FECHA,IMPORTE FROM MV_ASIENTOS WHERE TC = ") + lit(TC4(TCOrigen)) +
           QStringLiteral(" AND SUCURSAL + NUMERO + LETRA = ") + lit(IdOrigen) + QLatin1Char(' ') +
           ClausulaCuenta(CuentaFiltro);
}

QString SentenciaOrigenAsiento(const QString& TCOrigen, const QString& Sucursal, const QString& Numero,
                               const QString& Letra, const QString& CuentaFiltro) {
    return QStringLiteral("SELECT FECHA,CABIMPORTE, FECHASUBDIARIO FROM MV_ASIENTOS WHERE TC = ") + lit(TC4(TCOrigen)) +
           QStringLiteral(" AND SUCURSAL = ") + lit(Sucursal) + QStringLiteral(" AND NUMERO = ") + lit(Numero) +
           QStringLiteral(" AND LETRA = ") + lit(Letra) + QLatin1Char(' ') + ClausulaCuenta(CuentaFiltro);
}

QString SentenciaSaldo(const QString& TCOrigen, const QString& Sucursal, const QString& Numero, const QString& Letra,
                       const QString& CuentaFiltro, bool BlancoTrasLetra) {
    return QStringLiteral("SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = ") + lit(TC4(TCOrigen)) +
           QStringLiteral(" AND SUCURSAL_ORIGEN = ") + lit(Sucursal) + QStringLiteral(" AND NUMERO_ORIGEN = ") +
           lit(Numero) + QStringLiteral(" AND LETRA_ORIGEN = ") + lit(Letra) +
           (BlancoTrasLetra ? QStringLiteral(" ") : QString()) + ClausulaCuenta(CuentaFiltro);
}

QString SentenciaCuentaRetencion(const QString& Codigo, const QString& MedioDePago) {
    return QStringLiteral("select * from ma_cuentas where codigo = ") + lit(Codigo) +
           QStringLiteral(" and MedioDePago = ") + lit(MedioDePago);
}
