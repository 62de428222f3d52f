/*
 * Builds the SQL texts of the read filter and decides whether a hand-edited criteria text may run.
 * AgregaCondicionFiltro grows the criteria one condition at a time, with GrupoTipo choosing how
 * the value is written, and SentenciaFiltroLectura wraps the finished criteria into the SELECT.
 * The two Objecion functions are meant to run in that order: the first judges the criteria text
 * alone, the second asks the database about the whole statement. Both answer with an empty string
 * when there is nothing to object to.
 */
#include "lookup/Lbf_FiltroLectura.h"

#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/tsql/Clauses.h"
#include "platform/vb/Conversions.h"

// A code in neither list falls to Otro, including the 0 that the dialog passes when it could not
// read the field's type.
GrupoTipoFiltro GrupoTipo(int tipoAdo) {
    switch (tipoAdo) {
        // 129 is fixed-length text: unquoted it would be read as a column name or a number.
        case 8:
        case 129:
        case 130:
        case 200:
        case 201:
        case 202:
        case 203: return GrupoTipoFiltro::Texto;
        case 7:
        case 64:
        case 133:
        case 134:
        case 135:
        case 137: return GrupoTipoFiltro::Fecha;
        default: return GrupoTipoFiltro::Otro;
    }
}

QString AgregaCondicionFiltro(const QString& criterio, const QString& campo, const QString& operador,
                              const QString& valor, int tipoAdo, bool o) {
    QString t = criterio;
    // The first condition gets no connector, so the text can follow WHERE directly. Conditions are
    // joined without parentheses and AND binds tighter than OR in SQL: adding a, then b with Or,
    // then c with And reads as a Or (b And c).
    if (!t.isEmpty()) t += o ? QStringLiteral("\r\n Or ") : QStringLiteral("\r\nAnd ");
    GrupoTipoFiltro grupo = GrupoTipo(tipoAdo);
    // This test must come before the switch, because the date branch converts with CDate and
    // relies on the value being a date.
    if (grupo == GrupoTipoFiltro::Fecha && !vb::IsDate(vb::Variant(valor))) grupo = GrupoTipoFiltro::Otro;
    switch (grupo) {
        case GrupoTipoFiltro::Texto:
            return t + campo + QLatin1Char(' ') + operador + QLatin1Char(' ') + suite::LiteralTexto(valor);
        case GrupoTipoFiltro::Fecha: {
            const QDateTime f = vb::CDate(vb::Variant(valor));
            // The time goes into the literal only when it is not midnight: a value of 14:30 on
            // some day keeps its time, a plain day is written as a date alone.
            const QString literal = suite::LiteralFecha(f, f.time() != QTime(0, 0));
            return t + campo + QLatin1Char(' ') + operador + (o ? QString() : QStringLiteral(" ")) + literal;
        }
        case GrupoTipoFiltro::Otro: break;
    }
    return t + campo + QLatin1Char(' ') + operador + QLatin1Char(' ') + valor + QLatin1Char(' ');
}

QString SentenciaFiltroLectura(const QString& columnas, const QString& tabla, const QString& criterio,
                               const QString& campoOrden, bool descendente) {
    // Line breaks become blanks one by one, so the "\r\n" between two conditions leaves two
    // blanks; breaks inside a quoted value are replaced as well. With no columns, table T,
    // criteria "T.a = 1" and order field b ascending, the result is "SELECT * FROM T WHERE T.a = 1
    // ORDER BY  b ASC". WHERE is written even for an empty criteria, so the caller must supply
    // one.
    QString t = criterio.trimmed();
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    if (!campoOrden.trimmed().isEmpty())
        t += QStringLiteral(" ORDER BY  ") + campoOrden.trimmed() + QLatin1Char(' ') +
             (descendente ? QStringLiteral("DESC") : QStringLiteral("ASC"));
    return QStringLiteral("SELECT ") + (columnas.isEmpty() ? QStringLiteral("*") : columnas) +
           QStringLiteral(" FROM ") + tabla + QStringLiteral(" WHERE ") + t;
}

QString SentenciaValoresCampoFiltro(const QString& campo) {
    const int punto = int(campo.indexOf(QLatin1Char('.')));
    return QStringLiteral("Select Distinct ") + campo + QStringLiteral(" from ") +
           (punto < 0 ? campo : campo.left(punto));
}

QString ObjecionCriterioFiltro(const QString& criterio) {
    // Holds the character that ends the literal or bracketed name being read, and is null outside
    // them. In 'x;y' the semicolon is skipped, while in "T.a = 1; x" it is refused. A doubled
    // apostrophe needs no case of its own: the first closes the literal and the second opens it
    // again at once.
    QChar cierre;
    for (int i = 0; i < criterio.size(); ++i) {
        const QChar c = criterio[i];
        const QChar sig = i + 1 < criterio.size() ? criterio[i + 1] : QChar();
        if (!cierre.isNull()) {
            if (c == cierre) cierre = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            cierre = c;
        } else if (c == QLatin1Char('[')) {
            cierre = QLatin1Char(']');
        } else if (c == QLatin1Char(';')) {
            return QStringLiteral("El criterio no puede contener más de una sentencia (\";\").");
        } else if ((c == QLatin1Char('-') && sig == QLatin1Char('-')) ||
                   (c == QLatin1Char('/') && sig == QLatin1Char('*'))) {
            return QStringLiteral("El criterio no puede contener comentarios.");
        }
    }
    if (!cierre.isNull()) return QStringLiteral("El criterio tiene un texto sin cerrar.");
    // Whatever engine runs it, the text stays one condition: a statement word at its top level begins another
    // statement or query ("1=1 DELETE FROM ...", "1=0 UNION SELECT ..."); in parentheses it is a sub-query.
    const tsql::Clauses clausulas(criterio);
    if (!clausulas.readable()) return QStringLiteral("El criterio tiene caracteres que no forman parte de una condición.");
    for (const char* palabra : {"SELECT", "INSERT", "UPDATE", "DELETE", "EXEC", "EXECUTE", "DROP", "ALTER", "CREATE",
                                "TRUNCATE", "MERGE", "DECLARE", "SET", "GO"})
        if (clausulas.find(palabra) >= 0) return QStringLiteral("El criterio no puede contener más de una sentencia.");
    return QString();
}

QString ObjecionSentenciaFiltro(const QString& sentencia) {
    // Starting as Unreadable makes a failed inspection end like a statement the database cannot
    // read: no objection is raised.
    tsql::QueryKind tipo = tsql::QueryKind::Unreadable;
    try {
        tipo = gDB().gCnn.InspectQuery(sentencia);
    } catch (const vb::Error&) {
        // No connection to ask: the text check stands alone, and the open that follows reports the connection.
    }
    switch (tipo) {
        case tsql::QueryKind::Several: return QStringLiteral("El criterio no puede contener más de una sentencia.");
        case tsql::QueryKind::Writes: return QStringLiteral("El criterio solo puede leer datos, no modificarlos.");
        case tsql::QueryKind::ReadOnly:
        case tsql::QueryKind::Unreadable: break;
    }
    return QString();
}
