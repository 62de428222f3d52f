/*
 * Builds the SQL text for the ledger-rules class; nothing here opens a recordset or keeps state,
 * so each function depends on its arguments alone. Text values pass through TextoLiteral inside
 * single quotes, and numbers that arrive as text pass through NumeroLiteral. Date limits named
 * `desde` and `hasta` are joined in as received, so the caller must hand them over as complete SQL
 * literals. Voucher types are first put in their stored form, and the journal lookups of a voucher
 * share one condition so that they all match it alike. The one INSERT takes its values as
 * parameters instead.
 */
#include "ledger/Lbc_AsientoSentencias.h"

#include "numbering/Comprobantes.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/vb/Strings.h"

namespace lbc {

namespace {

// The stored form comes first and the quoting last, because the quoting has to see the final text.
QString tc(const QString& TC) { return suite::TextoLiteral(TCAlmacenado(TC)); }

// The part shared by the three journal lookups of a voucher, from " TC = '".
QString comprobante(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& letra) {
    // Only the letter is trimmed. Branch and number are compared as received, so they must come
    // padded as the journal holds them: "123" does not find "00000123". The text carries no
    // leading or trailing blank, and whoever joins it adds the separators.
    return QStringLiteral("TC = '") + tc(TC) + QStringLiteral("' AND SUCURSAL = '") + suite::TextoLiteral(Sucursal) +
           QStringLiteral("' AND NUMERO = '") + suite::TextoLiteral(Numero) + QStringLiteral("' AND LETRA = '") +
           suite::TextoLiteral(vb::Trim(letra)) + QStringLiteral("'");
}

}  // namespace

// The TIPO_REG that SqlUltimoNumeroAsiento accepts, besides a blank one, for entries that belong
// to no subdiary.
QString MarcaRegistroGeneral() { return QString(QChar(0xFF)) + QStringLiteral("RS"); }

QString SqlUltimoAjuste(int periodo) {
    return QStringLiteral("SELECT top 1  * FROM MV_ASIENTOS WHERE PERIODO = ") + QString::number(periodo) +
           QStringLiteral(" AND EsAjuste = 1");
}

QString SqlEjercicio(const QString& periodo) {
    return QStringLiteral("SELECT * FROM MV_EJERCICIOS WHERE PERIODO = ") + suite::NumeroLiteral(periodo);
}

QString SqlEjercicios() { return QStringLiteral("SELECT * FROM MV_EJERCICIOS ORDER BY PERIODO"); }

// Strictly earlier years in ascending order, so the year just before `periodo` is the last row,
// not the first: for 2024 the rows may run 2022, 2023.
QString SqlEjerciciosAnteriores(const QString& periodo) {
    return QStringLiteral("SELECT * FROM MV_EJERCICIOS WHERE PERIODO < ") + suite::NumeroLiteral(periodo) +
           QStringLiteral(" ORDER BY PERIODO");
}

// The parentheses keep the OR inside the year; without them the second comparison would bring in
// entries of other years. Both comparisons include their limit, so an entry dated exactly on
// `desde` or `hasta` is selected.
QString SqlMovFueraPeriodo(const QString& periodo, const QString& desde, const QString& hasta) {
    return QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE PERIODO = ") + suite::NumeroLiteral(periodo) +
           QStringLiteral(" AND (FECHA <= ") + desde + QStringLiteral(" OR FECHA >= ") + hasta + QStringLiteral(" )");
}

// An empty Uneg adds no condition and brings the books of every unit. The order matters:
// DatosComprobante uses only the first row.
QString SqlTalonariosTipo(const QString& TC, const QString& Uneg) {
    QString sql = QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = '") + tc(TC) + QStringLiteral("'");
    if (!Uneg.isEmpty())
        sql += QStringLiteral(" AND UNEGOCIO = '") + suite::TextoLiteral(TCAlmacenado(Uneg)) + QStringLiteral("'");
    return sql + QStringLiteral(" ORDER BY TALONARIO ASC");
}

// Stage 1 asks for subdiary, voucher and date, stage 2 for subdiary and voucher, any other value
// for the voucher alone. One row is enough, as the caller tests whether it exists and reads its
// columns.
QString SqlComprobanteEnDiario(int etapa, const QString& subdiario, const QString& TC, const QString& Sucursal,
                               const QString& Numero, const QString& letra, const QString& fecha,
                               const QString& cuenta) {
    const QString inicio = QStringLiteral("SELECT TOP 1 *  FROM MV_ASIENTOS WHERE ");
    const QString sub = QStringLiteral("TIPO_REG = '") + suite::TextoLiteral(subdiario) + QStringLiteral("' AND ");
    // A cuenta of blanks only counts as not given; otherwise it is compared untrimmed, as
    // received.
    const QString condCuenta = vb::Trim(cuenta).isEmpty() ? QString()
                                                          : QStringLiteral(" AND CUENTA = '") +
                                                                suite::TextoLiteral(cuenta) + QStringLiteral("'");
    const QString cpte = comprobante(TC, Sucursal, Numero, letra);
    switch (etapa) {
        case 1:
            return inicio + sub + QStringLiteral(" ") + cpte + QStringLiteral(" and Fecha = '") +
                   suite::TextoLiteral(fecha) + QStringLiteral("'") + condCuenta;
        case 2: return inicio + sub + cpte + condCuenta;
        default: return inicio + cpte + condCuenta;
    }
}

QString SqlTipoComprobante(const QString& TC) {
    return QStringLiteral("SELECT * FROM TA_COMPROBANTES WHERE CODIGO = '") + tc(TC) + QStringLiteral("'");
}

// NOLOCK reads without waiting for other sessions, so lines of an entry not yet committed can be
// found. A null `proveedor` drops the supplier condition, while a blank one keeps it.
QString SqlExisteEnMVAsientos(const QString& TC, const QString& Suc, const QString& Nro, const QString& L,
                              const QString* proveedor) {
    QString sql = proveedor ? QStringLiteral("SELECT * FROM MV_ASIENTOS WITH(NOLOCK) WHERE ")
                            : QStringLiteral("SELECT * FROM MV_ASIENTOS  WITH(NOLOCK) WHERE ");
    sql += comprobante(TC, Suc, Nro, L);
    if (proveedor)
        sql += QStringLiteral(" AND CABCUENTA = '") + suite::TextoLiteral(vb::Trim(*proveedor)) + QStringLiteral("'");
    return sql;
}

QString SqlExisteEnMVAsientos2(const QString& TC, const QString& Suc, const QString& Nro, const QString& L,
                               const QString& NroAsiento, const QString& MesOP, const QString& Periodo,
                               const QString* proveedor) {
    QString sql = QStringLiteral("SELECT * FROM MV_ASIENTOS WITH(NOLOCK) WHERE ") + comprobante(TC, Suc, Nro, L) +
                  QStringLiteral(" AND [NUMERO ASIENTO] = ") + suite::NumeroLiteral(NroAsiento);
    // Periodo takes part only with a supplier; without one the lines are matched by entry number
    // and month, whatever their year. Both forms leave out rows whose ESRESUMEN is not 0.
    if (proveedor)
        return sql + QStringLiteral(" AND Periodo = ") + suite::NumeroLiteral(Periodo) +
               QStringLiteral(" AND MES_OPERATIVO = ") + suite::NumeroLiteral(MesOP) +
               QStringLiteral("  AND (ESRESUMEN = 0) AND CABCUENTA = '") + suite::TextoLiteral(vb::Trim(*proveedor)) +
               QStringLiteral("'");
    return sql + QStringLiteral("  AND MES_OPERATIVO = ") + suite::NumeroLiteral(MesOP) +
           QStringLiteral(" AND (ESRESUMEN = 0)");
}

// The code is not trimmed here; CuentaImputable does it before calling. A Null in either flag
// fails its comparison and leaves the account out too.
QString SqlCuentaImputable(const QString& cuenta) {
    return QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CODIGO ='") + suite::TextoLiteral(cuenta) +
           QStringLiteral("' AND DADA_DE_BAJA=0 AND BLOQUEO = 0");
}

// Gives the highest number used, not the next one. MAX without grouping returns one row even when
// no entry matches, holding Null, so an end-of-file test does not reveal an empty month.
QString SqlUltimoNumeroAsiento(const QString& mes, const QString& periodo, const QString& subdiario) {
    const QString inicio = QStringLiteral(
                               "SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOS WHERE "
                               "MES_OPERATIVO = ") +
                           suite::NumeroLiteral(mes) + QStringLiteral(" AND PERIODO = '") +
                           suite::NumeroLiteral(periodo);
    // The quote opened before the year is closed by whichever branch follows: year 2024 and
    // subdiary "VTA" give PERIODO = '2024' AND TIPO_REG = 'VTA'. A new branch must close it as
    // well.
    if (!subdiario.isEmpty())
        return inicio + QStringLiteral("' AND TIPO_REG = '") + suite::TextoLiteral(subdiario) + QStringLiteral("' ");
    return inicio + QStringLiteral("' AND (TIPO_REG = '") + MarcaRegistroGeneral() + QStringLiteral("' OR TIPO_REG = '') ");
}

// Trimmed on both sides, so codes stored with padding still match.
QString SqlSubdiarioComprobantes(const QString& subdiario) {
    return QStringLiteral("SELECT * FROM MA_SUBDIARIOSCOMPROBANTES WHERE RTRIM(LTRIM(SUBDIARIO)) = '") +
           suite::TextoLiteral(vb::Trim(subdiario)) + QStringLiteral("'");
}

QString SqlTCRegistraciones(const QString& tipo) {
    return QStringLiteral("SELECT TC FROM MA_SUBDIARIOSCOMPROBANTES WHERE TC='") + tc(tipo) + QStringLiteral("'");
}

QString SqlResumenesSubdiario(const QString& subdiario, int periodo) {
    return QStringLiteral("SELECT * FROM MV_CONTROL_AS_RES WHERE RTRIM(LTRIM(SUBDIARIO)) = '") +
           suite::TextoLiteral(vb::Trim(subdiario)) + QStringLiteral("' AND PERIODO = ") + QString::number(periodo);
}

// The month is that of the summary's starting date, so one that begins in May is found only with
// `mes` 5, even if it ends in June.
QString SqlResumenAnulado(const QString& subdiario, long long numero, int mes, int periodo) {
    return QStringLiteral("SELECT * FROM MV_CONTROL_AS_RES WHERE SUBDIARIO='") +
           suite::TextoLiteral(vb::Trim(subdiario)) + QStringLiteral("' AND ID=") + QString::number(numero) +
           QStringLiteral(" AND MONTH(FECHA_DESDE) = ") + QString::number(mes) + QStringLiteral(" AND PERIODO = ") +
           QString::number(periodo);
}

// Limited to one user, so printouts staged by others stay in the table.
QString SqlBorraAuxiliarSubdiarios(const QString& usuario) {
    return QStringLiteral("DELETE AUX_SUBDIARIOS WHERE RTRIM(LTRIM(USUARIO)) = '") +
           suite::TextoLiteral(vb::Trim(usuario)) + QStringLiteral("'");
}

// DISTINCT gives one row per entry rather than per line, and both date limits are included. The
// columns are the keys SqlLineasSubdiarioMes filters by.
QString SqlAsientosSubdiario(const QString& subdiario, const QString& desde, const QString& hasta) {
    return QStringLiteral(
               "SELECT DISTINCT Periodo,[MES_OPERATIVO],[NUMERO ASIENTO] FROM MV_ASIENTOS WHERE "
               "RTRIM(LTRIM(TIPO_REG)) = '") +
           suite::TextoLiteral(vb::Trim(subdiario)) + QStringLiteral("' AND FECHA >= ") + desde +
           QStringLiteral(" AND FECHA <= ") + hasta + QStringLiteral(" ORDER BY [MES_OPERATIVO],[NUMERO ASIENTO]");
}

// LADO puts the debit lines of an entry ahead of its credit lines: H 200, D 110 and D 100 come
// back as D 100, D 110, H 200. The last condition admits only D and H, so the ELSE can only mean
// H. Year and month are both needed, since the same entry number can occur in another month or
// year.
QString SqlLineasSubdiarioMes(const QString& subdiario, const QString& periodo, const QString& mes, long long desde,
                              long long hasta) {
    return QStringLiteral("SELECT [NUMERO ASIENTO], CASE WHEN [DEBE-HABER] = 'D' THEN 0 ELSE 1 END AS LADO, Periodo, "
                          "Mes_Operativo, FECHA, Cuenta, Importe, Detalle, TC, Sucursal, Numero, letra, CabImporte FROM "
                          "MV_ASIENTOS WHERE RTRIM(LTRIM(TIPO_REG)) = '") +
           suite::TextoLiteral(vb::Trim(subdiario)) + QStringLiteral("' AND PERIODO = ") +
           suite::NumeroLiteral(periodo) + QStringLiteral(" AND MES_OPERATIVO = ") + suite::NumeroLiteral(mes) +
           QStringLiteral(" AND [NUMERO ASIENTO] >= ") + QString::number(desde) +
           QStringLiteral(" AND [NUMERO ASIENTO] <= ") + QString::number(hasta) +
           QStringLiteral(" AND ([DEBE-HABER] = 'D' OR [DEBE-HABER] = 'H') ORDER BY [NUMERO ASIENTO], LADO, CUENTA");
}

// The identifier with a blank in double quotes, as every engine's row writes quote it (brackets are not everyone's).
QString SqlInsertaAuxiliarSubdiarios() {
    // The parameters are positional: the 17 marks must be bound in the order of the column list,
    // debit account, description and amount in places 12 to 14 and the credit ones in 15 to 17.
    return QStringLiteral("INSERT INTO AUX_SUBDIARIOS (USUARIO, PERIODO, MES_OPERATIVO, \"NUMERO ASIENTO\", FECHA, TC, "
                          "SUCURSAL, NUMERO, LETRA, CABIMPORTE, CONCEPTO, CUENTA_D, DESCRIPCION_D, IMPORTE_D, CUENTA_H, "
                          "DESCRIPCION_H, IMPORTE_H) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
}

// On an empty table this still returns one row, with Null in ELCODIGO.
QString SqlUltimoBien() { return QStringLiteral("SELECT MAX(CODIGO) AS [ELCODIGO] FROM MA_BIENES"); }

QString SqlUltimaNovedadBien(long long codigo) {
    return QStringLiteral("SELECT MAX(ID) AS [ELID] FROM MA_BIENES_novedades WHERE CODIGO = ") + QString::number(codigo);
}

QString SqlCuentaAdicional(const QString& codigo) {
    return QStringLiteral("SELECT * FROM MA_CUENTASADIC WHERE Codigo = '") + suite::TextoLiteral(vb::Trim(codigo)) +
           QStringLiteral("'");
}

// Unlike SqlCuentaImputable it also finds accounts written off or blocked, so the caller has to
// look at those flags itself.
QString SqlCuenta(const QString& codigo) {
    return QStringLiteral("SELECT * FROM MA_CUENTAS WHERE Codigo = '") + suite::TextoLiteral(vb::Trim(codigo)) +
           QStringLiteral("'");
}

}  // namespace lbc
