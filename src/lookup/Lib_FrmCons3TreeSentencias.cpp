#include "lookup/Lib_FrmCons3TreeSentencias.h"

#include "lookup/Lib_FrmCons3Sentencias.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/tsql/Clauses.h"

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
    const tsql::Clauses clausulas(sql);
    const int orden = clausulas.find("ORDER BY");
    if (orden >= 0) {
        b.cola = sql.mid(orden);
        b.base = sql.left(orden);
    }
    const QString union_ = UnionCondicion(clausulas, sql, {b.base, b.cola});
    b.sql = b.base + union_ + campo + QStringLiteral(" like '%") + suite::TextoLiteral(texto) + QStringLiteral("%' ") +
            b.cola;
    return b;
}
