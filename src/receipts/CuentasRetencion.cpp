/*
 * Tests whether an account exists in ma_cuentas with a given means of payment. The four public
 * functions differ only in the means they pass to the shared probe, which runs the query and
 * raises an error if it could not be opened.
 */
#include "receipts/CuentasRetencion.h"

#include "data/DB_Dll.h"
#include "platform/vb/Error.h"
#include "receipts/SentenciasRecibos.h"

namespace {

QString probe(const QString& Codigo, const QString& medio) {
    if (Codigo.isEmpty()) return QString();
    DB_Dll& db = gDB();
    ado::Recordset rs;
    const QString sql = SentenciaCuentaRetencion(Codigo, medio);
    db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    // The data-access object reported its own failure and left the recordset closed: the caller meets it here.
    if (rs.State() == 0) vb::raise(3704, sql, QStringLiteral("CuentaRetencion"));
    // Eof is read while the recordset is still open; a row's existence is the whole answer, so no
    // column is read.
    const bool hallada = !rs.Eof();
    db.CierraRecordset(rs);
    return hallada ? Codigo : QString();
}

}  // namespace

QString CuentaRetencionIVA(const QString& Codigo) { return probe(Codigo, QStringLiteral("RI")); }
QString CuentaRetencionGanancias(const QString& Codigo) { return probe(Codigo, QStringLiteral("RG")); }
QString CuentaRetencionIBrtos(const QString& Codigo) { return probe(Codigo, QStringLiteral("RB")); }
QString CuentaRetencionOtra(const QString& Codigo) { return probe(Codigo, QStringLiteral("RO")); }
