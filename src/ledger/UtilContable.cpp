/*
 * Reads company data from the configuration and tests whether an account falls in another title's
 * range, walking the TA_TITCOPIADORES rows until the first range that holds it.
 */
#include "ledger/UtilContable.h"

#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "platform/ado/Recordset.h"
#include "platform/suite/UtilTextos.h"

QString UtilContable::DatoEmpresaContable(const QString& Dato) const { return Cfg(Dato.trimmed()).trimmed(); }

bool UtilContable::CuentaEnOtroCopiador(const QString& Cuenta, const QString& CodigoTitulo) const {
    suite::UtilTextos& util = suite::gUtilTextos();
    // Account and bounds take the same form here, so the text comparison below sets like against
    // like.
    const auto codigo15 = [&](const QString& c) { return util.FormatoCodigo(c, 15).toUpper(); };
    const QString cuenta = codigo15(Cuenta);
    ado::Recordset rs = gDB().gCnn.Execute(QStringLiteral("SELECT CODIGO, DESDE, HASTA FROM TA_TITCOPIADORES"));
    for (; !rs.Eof(); rs.MoveNext()) {
        const QString codigo = util.ValorTexto(rs.Fields(0).Value()).trimmed();
        // Skipped, or the title's own range would answer true.
        if (codigo.compare(CodigoTitulo.trimmed(), Qt::CaseInsensitive) == 0) continue;
        const QString desde = codigo15(util.ValorTexto(rs.Fields(1).Value()));
        const QString hasta = codigo15(util.ValorTexto(rs.Fields(2).Value()));
        if (desde <= cuenta && cuenta <= hasta) return true;
    }
    return false;
}
