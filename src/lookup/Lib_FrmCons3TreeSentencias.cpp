#include "lookup/Lib_FrmCons3TreeSentencias.h"

#include "platform/suite/LiteralesSQL.h"

QString SentenciaFamiliasArbol() {
    // The outer view is named bare (no owner prefix) so that the restricted-view rule reaches it; written
    // "dbo.V_TA_FAMILIAS" it escaped that rule and a restricted user saw every family.
    return QStringLiteral("SELECT     TOP 100 PERCENT IdFamilia, Descripcion, ") +
           QStringLiteral("(SELECT     TOP 1 idfamilia FROM @Admin_v_ta_familias a  ") +
           QStringLiteral(
               " Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < "
               "Len(LTrim(RTrim(b.IdFamilia)))) ") +
           QStringLiteral(
               " ORDER BY idfamilia DESC) AS [relative] FROM V_TA_FAMILIAS b Where IdFamilia<>'' ORDER BY "
               "IdFamilia");
}

BusquedaArbol SentenciaBusquedaArbol(const QString& sql, const QString& campo, const QString& texto) {
    BusquedaArbol b{QString(), sql, QString()};
    const int orden = int(sql.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive));
    if (orden >= 0) {
        b.cola = sql.mid(orden);
        b.base = sql.left(orden);
    }
    const QString union_ =
        sql.contains(QLatin1String("where"), Qt::CaseInsensitive) ? QStringLiteral(" and ") : QStringLiteral(" where ");
    b.sql = b.base + union_ + campo + QStringLiteral(" like '%") + suite::TextoLiteral(texto) + QStringLiteral("%' ") +
            b.cola;
    return b;
}
