/*
 * Builds the SELECT text of a lookup from one of three sources: a statement the caller gives, a
 * saved definition, or a table's own columns. It is string work with no database access, and
 * results also come back through the in-out parameters: SentenciaDada turns Where into the
 * fragment it inserted, while the other two builders fill CampoBusqueda with the column they order
 * by. LeeColumnasDeTabla tells beforehand whether SentenciaPorDefecto will look at the column list
 * at all.
 */
#include "lookup/Lib_ClsCons3Sentencias.h"

#include "platform/suite/UtilTextos.h"
#include "platform/tsql/Clauses.h"
#include "platform/vb/Conversions.h"

#include <QRegularExpression>
#include <cmath>

namespace {

bool mismaTabla(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

}  // namespace

QString EnvuelveCondicion(const QString& Where) {
    // The parentheses hold an OR together once AND is put in front: "A = 1 OR B = 2" becomes " (A
    // = 1 OR B = 2) ".
    if (Where.trimmed().size() > 1 && !Where.startsWith(QLatin1Char('(')))
        return QStringLiteral(" (") + Where + QStringLiteral(") ");
    return Where;
}

int LimiteFilasConsulta(const QString& topConsArt) {
    const double n = vb::Val(QString(topConsArt).remove(QLatin1Char(' ')));
    // Text without a leading number reads as 0 and so takes the default too. Otherwise "2.5" gives
    // 2 and "3.5" gives 4.
    if (n == 0) return 1000;
    return int(std::nearbyint(n));
}

QString SentenciaDada(const QString& sql, QString& Where) {
    QString s = sql;
    if (s.contains(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive))
        s = suite::gUtilTextos().ReemplazaTabla(s, QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("VT_MA_ARTICULOS"));
    if (Where.trimmed().isEmpty()) return s;

    // A caller that wrote the keyword gets it once: the statement decides between WHERE and AND. A closing
    // parenthesis goes with the keyword only when one opened before it: "WHERE (A = 1)" keeps its own, which a
    // lookup run again passes back in.
    static const QRegularExpression conClave(
        QStringLiteral("^\\s*(\\(?)\\s*where\\s+(.*)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cierre(QStringLiteral("\\s*\\)\\s*$"));
    QString condicion = Where;
    const QRegularExpressionMatch m = conClave.match(Where);
    // "(WHERE A = 1)" captures "(" and "A = 1)", loses the closing parenthesis and is wrapped
    // again as " (A = 1) ". "WHERE (A = 1)" captures no parenthesis, so "(A = 1)" stays whole.
    // Without the keyword the condition is inserted as it was passed.
    if (m.hasMatch()) {
        condicion = m.captured(2);
        if (!m.captured(1).isEmpty()) condicion.remove(cierre);
        condicion = EnvuelveCondicion(condicion);
    }

    const tsql::Clauses clausulas(s);
    // The condition must stand before the first of these clauses, or at the end of the text when
    // there is none.
    const int cola = clausulas.findAny({"GROUP BY", "HAVING", "ORDER BY"});
    const int corte = cola >= 0 ? cola : int(s.size());
    const bool filtra = clausulas.whereBefore(corte) >= 0;

    // For "SELECT A FROM T ORDER BY A" and the condition " (A = 1) ", Where becomes " WHERE  (A =
    // 1) " and the result is "SELECT A FROM T WHERE  (A = 1) ORDER BY A".
    Where = (filtra ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + condicion;
    if (cola < 0) return s + Where;
    QString cabeza = s.left(corte);
    while (cabeza.endsWith(QLatin1Char(' '))) cabeza.chop(1);
    return cabeza + Where + (Where.endsWith(QLatin1Char(' ')) ? QString() : QStringLiteral(" ")) + s.mid(corte);
}

std::optional<QString> SentenciaDeMascara(const MascaraConsulta& m, int limite, const QString& where,
                                          QString& CampoBusqueda) {
    QString tabla = m.Tabla;
    // One comma is dropped at each end, so ",A,B," gives "A,B".
    QString campos = m.Campos.trimmed();
    if (campos.startsWith(QLatin1Char(','))) campos.remove(0, 1);
    if (campos.endsWith(QLatin1Char(','))) campos.chop(1);
    if (campos.isEmpty()) campos = QStringLiteral("*");

    if (CampoBusqueda.isEmpty()) {
        const int coma = int(campos.indexOf(QLatin1Char(',')));
        // This test is reached only with an empty CampoBusqueda: a caller that names the column
        // can use a one-column list.
        if (coma < 0) return std::nullopt;
        CampoBusqueda = campos.left(coma);
    }

    QString condicion = m.Condicion;
    if (condicion.isEmpty()) condicion = where;
    // These defaults come last: they apply only when neither the definition nor the caller
    // filters, so a caller's condition replaces them.
    if (condicion.trimmed().isEmpty() && (mismaTabla(tabla, "VT_CLIENTES") || mismaTabla(tabla, "VT_PROVEEDORES")))
        condicion = QStringLiteral("Dada_De_Baja = 0");
    if (mismaTabla(tabla, "V_MA_ARTICULOS")) {
        tabla = QStringLiteral("VT_MA_ARTICULOS");
        if (condicion.trimmed().isEmpty()) condicion = QStringLiteral("SUSPENDIDO = 0");
    }
    const QString filtro = condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ");
    const QString inicio = QStringLiteral("SELECT TOP ") + QString::number(limite) + QLatin1Char(' ') + campos +
                           QStringLiteral(" FROM ") + tabla;
    // A list that begins with an empty name leaves no column to order by.
    if (CampoBusqueda.isEmpty()) return inicio + QStringLiteral(" with(nolock) ") + filtro + condicion;
    // The nolock hint makes SQL Server read without waiting for writers, so rows not yet committed
    // can be listed.
    return inicio + QStringLiteral("  with(nolock) ") + filtro + condicion + QStringLiteral(" ORDER BY ") +
           CampoBusqueda;
}

bool LeeColumnasDeTabla(const QString& tabla) {
    return !(mismaTabla(tabla, "V_TA_Unidad") || mismaTabla(tabla, "V_TA_DEPOSITO") ||
             mismaTabla(tabla, "V_TA_STATUS"));
}

QString SentenciaPorDefecto(const QString& tabla, const QStringList& columnas, int limite, const QString& where,
                            QString& CampoBusqueda) {
    QString lista;
    if (mismaTabla(tabla, "V_TA_Unidad")) {
        lista = QStringLiteral("Descripcion,IdUnidad,");
        CampoBusqueda = QStringLiteral("IdUnidad");
    } else if (mismaTabla(tabla, "V_TA_DEPOSITO")) {
        lista = QStringLiteral("Descripcion,Unidad,IdDeposito,");
        CampoBusqueda = QStringLiteral("IdDeposito");
    } else if (mismaTabla(tabla, "V_TA_STATUS")) {
        lista = QStringLiteral("Descripcion,Tipo,CodigoEstado,");
        CampoBusqueda = QStringLiteral("CodigoEstado");
    } else {
        // These two views keep the three internal columns that the loop leaves out for other
        // tables.
        const bool tomaFechas = mismaTabla(tabla, "v_mv_mutuales") || mismaTabla(tabla, "V_MV_TROPA_STOCK");
        // Each column goes in front of the list, and the last one that qualifies becomes the
        // order. ID, IDARTICULO, DESCRIPCION skips ID, takes IDARTICULO because the list is still
        // empty, then DESCRIPCION by name: the list is "DESCRIPCION,IDARTICULO," before its last
        // comma goes, ordered by DESCRIPCION.
        for (const QString& c : columnas) {
            const bool interna =
                mismaTabla(c, "ID") || mismaTabla(c, "FECHAHORA_MODIFICACION") || mismaTabla(c, "FECHAHORA_GRABACION");
            bool busca;
            if (interna) {
                if (!tomaFechas) continue;
                busca = true;
            } else {
                busca = mismaTabla(c, "DESCRIPCION") || mismaTabla(c, "NOMBRE") || mismaTabla(c, "DETALLE") ||
                        lista.trimmed().isEmpty();
            }
            if (busca) CampoBusqueda = c;
            lista = c + QLatin1Char(',') + lista;
        }
    }
    if (lista.isEmpty())
        lista = QStringLiteral(" * ");
    else
        lista.chop(1);

    // The added blank is trimmed away in the test below, so an empty condition brings no WHERE.
    const QString condicion = QLatin1Char(' ') + where;
    QString s = QStringLiteral("SELECT TOP ") + QString::number(limite) + QLatin1Char(' ') + lista +
                QStringLiteral(" FROM ") + tabla +
                (condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ")) + condicion;
    // Without a column the clause would be a bare ORDER BY, which no engine accepts.
    if (!CampoBusqueda.trimmed().isEmpty()) s += QStringLiteral(" ORDER BY ") + CampoBusqueda;
    return s;
}
