/*
 * Builds the SQL texts that voucher printing runs to choose vouchers, clear a workstation's rows,
 * pick the report and printer, and read journal entries and payments. FiltroComprobantes gives the
 * tail that SentenciaComprobantes appends to its SELECT, and WhereComprobante gives the tail for a
 * single voucher. Types pass through TC4 before they are compared, so callers may hand over the
 * type as they hold it. Whole numbers go in as plain digits through EnteroInicial or
 * QString::number, and texts as quoted literals.
 */
#include "printing/SentenciasImpresion.h"

#include "printing/ComunImpresion.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/vb/Strings.h"

#include <QRegularExpression>

// Leading blanks and a sign are accepted and whatever follows the digits is ignored: " -3/4" gives
// -3 and "12.9" gives 12.
int EnteroInicial(const QString& texto) {
    static const QRegularExpression numero(QStringLiteral("^\\s*([-+]?\\d+)"));
    const auto m = numero.match(texto);
    if (!m.hasMatch()) return 0;
    bool ok = false;
    const long long v = m.captured(1).toLongLong(&ok);
    // A number too long for 64 bits fails the conversion, and one outside 32 bits fails the range
    // test; both count as 0, so "3000000000" gives 0 and not a wrapped value.
    if (!ok || v > INT32_MAX || v < INT32_MIN) return 0;
    return int(v);
}

// Only a blank or sign and digits can come out, which is why the filter writes the result without
// quotes; "abc" gives " 0".
QString NumeroConSigno(const QString& texto) {
    const int n = EnteroInicial(texto);
    return n < 0 ? QString::number(n) : QLatin1Char(' ') + QString::number(n);
}

QString FiltroComprobantes(const QString& TC, const QString& SucursalDesde, const QString& NumeroDesde,
                           const QString& LetraDesde, const QString& IdComplementoDesde,
                           const QString& SucursalHasta, const QString& NumeroHasta, const QString& LetraHasta,
                           const QString& IdComplementoHasta, const QList<int>& ListaIds,
                           const QStringList& ListaIdComprobantes, bool Todo) {
    if (!ListaIdComprobantes.isEmpty()) {
        QStringList ids;
        for (const QString& id : ListaIdComprobantes) ids << suite::LiteralTexto(vb::Left(id.trimmed(), 13));
        return QStringLiteral(" WHERE TC = ") + suite::LiteralTexto(TC4(TC)) +
               QStringLiteral(" AND IdComprobante IN ( ") + ids.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    if (!ListaIds.isEmpty()) {
        QStringList ids;
        for (int id : ListaIds) ids << QString::number(id);
        if (Todo) return QStringLiteral(" WHERE ID IN(") + ids.join(QLatin1Char(',')) + QLatin1Char(')');
        return QStringLiteral(" WHERE TC = ") + suite::LiteralTexto(TC4(TC)) + QStringLiteral(" AND ID IN(") +
               ids.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    // An end of the range counts as empty only when its three parts joined and trimmed leave
    // nothing. The bounds are compared as text, so the parts must have the same padding as the
    // stored identities.
    const QString D = vb::Trim(SucursalDesde + NumeroDesde + LetraDesde);
    const QString H = vb::Trim(SucursalHasta + NumeroHasta + LetraHasta);
    QString hasta;
    // With a first voucher and no last one, the upper bound repeats the lower: identity D and its
    // complement are both the floor and the ceiling, which leaves one voucher. With both ends
    // empty neither branch runs, and the range stays open upwards.
    if (H.isEmpty() && !D.isEmpty())
        hasta = QStringLiteral(" AND (IDCOMPROBANTE <= ") + suite::LiteralTexto(D) +
                QStringLiteral(" AND IDCOMPLEMENTO <= ") + NumeroConSigno(IdComplementoDesde) + QStringLiteral(") ");
    else if (!H.isEmpty())
        hasta = QStringLiteral(" AND IDCOMPROBANTE <= ") + suite::LiteralTexto(H) +
                QStringLiteral(" AND IDCOMPLEMENTO <= ") + NumeroConSigno(IdComplementoHasta);
    // Complements are limited separately from identities. From voucher 10 complement 0 to voucher
    // 20 complement 0, complement 1 of voucher 15 is left out even though its number lies inside
    // the range.
    return QStringLiteral(" WHERE TC = ") + suite::LiteralTexto(TC4(TC)) + QStringLiteral(" AND (IDCOMPROBANTE >= ") +
           suite::LiteralTexto(D) + QStringLiteral(" AND IDCOMPLEMENTO >= ") +
           QString::number(EnteroInicial(IdComplementoDesde)) + QStringLiteral(") ") + hasta;
}

// The filter brings its own WHERE, as FiltroComprobantes returns it. No order is requested, so
// callers cannot rely on one.
QString SentenciaComprobantes(const QString& filtro) { return QStringLiteral("SELECT * FROM V_MV_CPTE ") + filtro; }

QString SentenciaTipoDeId(int id) {
    return QStringLiteral("SELECT TOP 1 TC FROM V_MV_CPTE with(nolock) WHERE ID = ") + QString::number(id);
}

// Removes the workstation's rows for all vouchers, not just one, so it belongs before the staging
// of a run and not between its vouchers.
QString SentenciaBorraEstacion(const QString& clave) {
    return QStringLiteral("DELETE Aux_MV_Cpte where USUARIO = ") + suite::LiteralTexto(clave.trimmed()) +
           QLatin1Char(' ');
}

// The three parts are joined as they come, without trimming, so they must carry the stored
// padding. The text opens with WHERE, and the section queries extend it with AND.
QString WhereComprobante(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                         int IdComplemento) {
    return QStringLiteral(" WHERE TC = ") + suite::LiteralTexto(TC4(TC)) + QStringLiteral(" AND IDCOMPROBANTE = ") +
           suite::LiteralTexto(Sucursal + Numero + Letra) + QStringLiteral(" AND IDCOMPLEMENTO = ") +
           QString::number(IdComplemento);
}

QString SentenciaReporte(const QString& clave) {
    return QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = ") +
           suite::LiteralTexto(vb::Trim(clave));
}

// Both names are fetched at once and in no set order; the caller must tell the rows apart by
// NOMBRE.
QString SentenciaReportesPagos() {
    return QStringLiteral("SELECT * FROM TA_REPORTES  with(nolock)  WHERE NOMBRE = 'OPG-X' OR NOMBRE = 'PG-X' ");
}

// The complement is not tested, so an electronic record is found by type and identity alone.
QString SentenciaElectronico(const QString& TC, const QString& IdComprobante) {
    return QStringLiteral("select * from V_MV_CPTE_ELECTRONICOS WHERE TC=") + suite::LiteralTexto(TC4(TC)) +
           QStringLiteral(" AND IDCOMPROBANTE=") + suite::LiteralTexto(vb::Trim(IdComprobante));
}

// The code is right-aligned in four characters: "7" becomes three blanks and 7, and "12345" keeps
// only "2345". An empty code becomes four blanks.
QString SentenciaUnidadNegocio(const QString& codigo) {
    return QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE CODIGO=") +
           suite::LiteralTexto(vb::Right(QString(4, QLatin1Char(' ')) + vb::Trim(codigo), 4));
}

// LTRIM removes only leading blanks from the column; SQL Server already ignores trailing ones when
// it compares with "=".
QString SentenciaUnidadPorPDV(const QString& pdv) {
    return QStringLiteral("SELECT * FROM V_TA_UNIDADNEGOCIO WHERE LTRIM(PDV)=") + suite::LiteralTexto(vb::Trim(pdv));
}

QString SentenciaUnidadDeComprobante(const QString& TC, const QString& IdComprobante) {
    return QStringLiteral("Select UNegocio from v_mv_cpte WHERE TC = ") + suite::LiteralTexto(TC4(TC)) +
           QStringLiteral(" AND IDCOMPROBANTE = ") + suite::LiteralTexto(IdComprobante);
}

QString SentenciaSistemaTipo(const QString& TC) {
    return QStringLiteral("SELECT TOP 1 SISTEMA FROM V_TA_CPTE with(nolock) WHERE CODIGO = ") +
           suite::LiteralTexto(TC4(TC));
}

// The two forms never mix: with General the Usuario argument is ignored. The general row needs IS
// NULL because "= NULL" matches nothing in SQL. Trying one form after the other is left to the
// caller.
QString SentenciaConfigImpresora(const QString& TC, const QString& Letra, const QString& Usuario, bool General) {
    const QString base = QStringLiteral("SELECT * FROM TA_CONFIG_IMP_CPTE  with(nolock)  WHERE TC = ") +
                         suite::LiteralTexto(TC4(TC)) + QStringLiteral(" AND LETRA = ") + suite::LiteralTexto(Letra);
    if (General) return base + QStringLiteral(" AND USUARIO IS NULL");
    return base + QStringLiteral(" AND USUARIO = ") + suite::LiteralTexto(Usuario);
}

// The answer is whether a row comes back; TOP 1 is enough for that.
QString SentenciaExisteTipo(const QString& TC, const QString& Sistema) {
    return QStringLiteral("SELECT TOP 1 * FROM V_TA_CPTE with(nolock) WHERE CODIGO=") + suite::LiteralTexto(TC4(TC)) +
           QStringLiteral(" AND SISTEMA=") + suite::LiteralTexto(Sistema);
}

QString SentenciaDescripcionCondIva(const QString& codigo) {
    return QStringLiteral("SELECT TOP 1 DESCRIPCION FROM TA_CONDIVA with(nolock) WHERE Codigo = ") +
           suite::LiteralTexto(vb::Trim(codigo));
}

// The grouping folds the lines of a journal entry into one row per entry number, operating month
// and period. A column added to the SELECT must also be added to the GROUP BY, or SQL Server
// rejects the statement.
QString SentenciaAsientosComprobante(const QString& TC, const QString& Sucursal, const QString& Numero,
                                     const QString& Letra, const QString& fecha) {
    QString s = QStringLiteral(
                    "SELECT TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO FROM "
                    "@ADMIN_MV_ASIENTOS with(nolock) WHERE TC=") +
                suite::LiteralTexto(TC4(TC)) + QStringLiteral(" AND SUCURSAL=") + suite::LiteralTexto(Sucursal) +
                QStringLiteral(" AND NUMERO=") + suite::LiteralTexto(Numero) + QStringLiteral(" AND LETRA=") +
                suite::LiteralTexto(Letra);
    // The date goes in as received, so it must arrive as a finished SQL literal with its quotes.
    if (!fecha.isEmpty()) s += QStringLiteral(" AND FECHA=") + fecha;
    return s + QStringLiteral(" GROUP BY TC, SUCURSAL, NUMERO, LETRA, [NUMERO ASIENTO],MES_OPERATIVO,PERIODO");
}

// The receipt is matched on the origin side of the application, part by part and not as a joined
// identity.
QString SentenciaAplicacion(const QString& TipoRecibo, const QString& Sucursal, const QString& Numero,
                            const QString& Letra) {
    return QStringLiteral("select * from mv_aplicacion where (tc = ") + suite::LiteralTexto(TC4(TipoRecibo)) +
           QStringLiteral(" ) and sucursal_origen = ") + suite::LiteralTexto(Sucursal) +
           QStringLiteral(" and numero_origen = ") + suite::LiteralTexto(Numero) +
           QStringLiteral(" and letra_origen = ") + suite::LiteralTexto(Letra) + QStringLiteral(" ORDER BY ID");
}

// The inner join drops a line whose account is not in ma_cuentas, and the last test drops lines
// without a payment method. ORDER BY names its table because the query reads two.
QString SentenciaLineasRecibo(const QString& TipoRecibo, const QString& Sucursal, const QString& Numero,
                              const QString& Letra) {
    return QStringLiteral(
               "Select cuenta,importe, mediodepago, [DEBE-HABER], DESCRIPCION  from mv_asientos INNER "
               "JOIN ma_cuentas on cuenta = codigo where tc = ") +
           suite::LiteralTexto(TC4(TipoRecibo)) + QStringLiteral(" and sucursal = ") + suite::LiteralTexto(Sucursal) +
           QStringLiteral(" and numero = ") + suite::LiteralTexto(Numero) + QStringLiteral(" and letra = ") +
           suite::LiteralTexto(Letra) + QStringLiteral("  and not MedioDePago is null ORDER BY mv_asientos.ID");
}
