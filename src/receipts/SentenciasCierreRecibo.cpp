/*
 * Builds the SQL texts for closing a receipt or payment-order staging, without running them.
 * Voucher types pass through TC4 so that they compare equal to the stored form, and text values
 * through TextoLiteral before they go between quotes. The count and the copy match the same type,
 * voucher and workstation key, so they stay within one workstation's rows.
 */
#include "receipts/SentenciasCierreRecibo.h"

#include "numbering/TiposComprobante.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/vb/Strings.h"
#include "printing/ComunImpresion.h"

#include <QStringList>

namespace {

// "(TC = '  NC' OR TC = '  CB' ...)" in the stored form of each type.
QString ListaTipos(const QStringList& tipos) {
    QStringList partes;
    for (const QString& t : tipos) partes << QStringLiteral("TC = '") + suite::TextoLiteral(TC4(t)) + QLatin1Char('\'');
    // The brackets are needed because the list follows an AND: without them each OR would stand
    // alone and let in rows of other prints.
    return QLatin1Char('(') + partes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

// Columns a copy repeats, in the order of its select list.
const QString kColumnasCopia = QStringLiteral(
    "Seccion, IDCOMPROBANTE, IDCOMPLEMENTO, Tipo, COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, "
    "COLUMNA7, COLUMNA8, Encabezado, PieDePagina, COLUMNA9, COLUMNA10, COLUMNA11, COLUMNA12, COLUMNA13");

}  // namespace

bool EsTipoCobranza(const QString& TC) { return EsFamilia(TC, FamiliaTipo::Cobranza); }

QString SentenciaOtrosComprobantes(const QString& TC, const QString& IdComprobante, const QString& CuentaFiltro) {
    const QString tipos =
        EsTipoCobranza(TC)
            ? ListaTipos({QStringLiteral("NC"), QStringLiteral("CB"), QStringLiteral("CBCT"), QStringLiteral("CBFP")})
            : ListaTipos({QStringLiteral("NCC"), QStringLiteral("NCCP"), QStringLiteral("ND"), QStringLiteral("FC"),
                          QStringLiteral("PG"), QStringLiteral("OPG"), QStringLiteral("CJA"), QStringLiteral("CC"),
                          QStringLiteral("RC")});
    // TC_PRINT and IDCOMPROBANTE_PRINT identify the printed voucher, whereas TC and IDCOMPROBANTE
    // are those of the row itself; both pairs are needed to find other vouchers under this print.
    QString s = QStringLiteral("SELECT * FROM MV_APLICACION WHERE TC_PRINT = '") + suite::TextoLiteral(TC4(TC)) +
                QStringLiteral("' AND IDCOMPROBANTE_PRINT = '") + suite::TextoLiteral(IdComprobante) +
                QStringLiteral("' AND ") + tipos + QLatin1Char(' ');
    // Trimmed first, so a filter made only of blanks adds no condition instead of asking for a
    // blank account.
    const QString filtro = vb::Trim(CuentaFiltro);
    if (!filtro.isEmpty()) s += QStringLiteral(" AND CUENTA = '") + suite::TextoLiteral(filtro) + QStringLiteral("' ");
    // The voucher itself is left out by its stored type and number.
    s += QStringLiteral(" AND (TC + IDCOMPROBANTE <> '") + suite::TextoLiteral(TC4(TC) + IdComprobante) +
         QStringLiteral("')");
    // Rows listed under one print come in the order they were applied, on every engine.
    s += QStringLiteral(" ORDER BY IDCOMPROBANTE_PRINT, ID");
    return s;
}

// COPIA is not tested, so copies already made are counted too: 10 rows and one further copy give
// 20.
QString SentenciaCuentaFilas(const QString& TC, const QString& IdComprobante, const QString& Clave) {
    return QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE TC = '") + suite::TextoLiteral(TC4(TC)) +
           QStringLiteral("' AND IDCOMPROBANTE = '") + suite::TextoLiteral(IdComprobante) +
           QStringLiteral("' AND USUARIO = '") + suite::TextoLiteral(Clave) + QLatin1Char('\'');
}

// The same column constant serves the INSERT list and the SELECT list, so each value lands in its
// own column; a column added to only one of them would break the match. Reading only COPIA = 1
// keeps copy 3 from also repeating copy 2. `copia` must be 2 or more, since 1 would double the
// source rows.
QString SentenciaCopia(const QString& TC, const QString& IdComprobante, const QString& Clave, int copia) {
    return QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, USUARIO, COPIA, ") + kColumnasCopia +
           QStringLiteral(") SELECT TC, USUARIO, ") + QString::number(copia) + QStringLiteral(", ") + kColumnasCopia +
           QStringLiteral(" FROM AUX_MV_CPTE WHERE IDCOMPROBANTE = '") + suite::TextoLiteral(IdComprobante) +
           QStringLiteral("' AND TC = '") + suite::TextoLiteral(TC4(TC)) + QStringLiteral("' AND USUARIO = '") +
           suite::TextoLiteral(Clave) + QStringLiteral("' AND COPIA = 1 ORDER BY ID");
}

QString SentenciaCabeceraRecibo(const QString& TC, const QString& IdComprobante) {
    return QStringLiteral("SELECT * From V_MV_CPTE  WHERE TC = '") + suite::TextoLiteral(TC4(TC)) +
           QStringLiteral("' AND IDCOMPROBANTE = '") + suite::TextoLiteral(IdComprobante) + QLatin1Char('\'');
}
