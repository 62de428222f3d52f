/*
 * Builds the T-SQL texts for existence checks, value lookups and highest or lowest value queries;
 * nothing is run here. The lookups turn their Tipodato into a code with CodigoTipoDato, and that
 * code decides how the searched value is written after the equals sign. Table and field names and
 * conditions are copied in as they come, so they must already be valid SQL. In the two existence
 * builders a condition takes the place of the field comparison, while SentenciaDatosTabla adds it
 * to the comparison with AND.
 */
#include "data/SentenciasBusqueda.h"

#include "platform/suite/LiteralesSQL.h"
#include "platform/suite/UtilTextos.h"
#include "platform/tsql/Clauses.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"

#include <algorithm>
#include <cmath>

namespace {

// The blanks on both sides let it be glued straight after a table name. The hint makes the server
// read without waiting for other sessions' locks, so rows not yet committed can be seen.
const QString kNolock = QStringLiteral(" with(nolock) ");

// The comparison after WHERE shared by the date, numeric and other kinds.
QString Comparacion(const QString& Campo, const QString& ValorBuscado, int tipo) {
    // Kind 8 does not arrive here: both callers write the quoted text comparison themselves,
    // because one trims the value and the other does not.
    switch (tipo) {
        case 7: return Campo + QStringLiteral(" = ") + vb::Trim(ValorBuscado) + QStringLiteral(" ");
        case 3:
        case 5:
        case 4: return Campo + QStringLiteral(" = ") + suite::NumeroLiteral(ValorBuscado);
        default: return Campo + QStringLiteral(" = ") + ValorBuscado;
    }
}

// Nothing but blanks (what Trim leaves empty), read in place.
bool EnBlanco(const QString& texto) {
    // An empty text counts as blank too, since all_of is true on an empty range. A tab or line
    // break counts as content.
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c == u' '; });
}

// Lets a condition bring its own WHERE: "CODIGO = 1" is joined by " WHERE ", "WHERE CODIGO = 1" by
// a single blank.
QString Enlace(const QString& Condicion) {
    return tsql::hasTopLevelWhere(Condicion) ? QStringLiteral(" ") : QStringLiteral(" WHERE ");
}

// A null pointer becomes an empty text, so HayCondicion can test the result without looking at the
// pointer first.
QString CondicionPasada(const vb::Variant* Condicion) {
    return Condicion ? suite::gUtilTextos().ValorTexto(*Condicion) : QString();
}

// A condition variable left Empty or blank counts as none: " WHERE " alone is no statement.
bool HayCondicion(const vb::Variant* Condicion) { return !vb::Trim(CondicionPasada(Condicion)).isEmpty(); }

}  // namespace

int CodigoTipoDato(const vb::Variant& Tipodato) {
    // Empty is refused separately because VB's IsNumeric accepts it and it would convert to 0.
    if (!vb::IsNumeric(Tipodato) || Tipodato.isEmpty()) return -1;
    const double d = vb::CDbl(Tipodato);
    // Only whole numbers are codes: 8.0 gives 8, 8.5 gives -1. The bound keeps the cast to int
    // within range, outside which its result is undefined.
    return d == std::floor(d) && std::fabs(d) < 1e9 ? int(d) : -1;
}

QString SentenciaExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                               const vb::Variant& Tipodato, const QString& Condicion) {
    // With a condition the field, the value and its kind are ignored altogether.
    if (!Condicion.isEmpty())
        return QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + kNolock + Enlace(Condicion) + Condicion;
    const int tipo = CodigoTipoDato(Tipodato);
    if (tipo != 8)
        return QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + kNolock + QStringLiteral(" WHERE ") +
               Comparacion(Campo, ValorBuscado, tipo);
    // Written in one piece: the save asks whether its account exists this way.
    QString s;
    // Only an estimate to avoid regrowing the text; a longer statement still fits at the price of
    // a reallocation.
    s.reserve(64 + Tabla.size() + Campo.size() + 2 * ValorBuscado.size());
    s += QLatin1StringView("SELECT TOP 1  * FROM ");
    s += Tabla;
    s += kNolock;
    // Both sides are trimmed, the column by the server and the value here, so a stored " 12 " is
    // found by "12 ".
    s += QLatin1StringView(" WHERE LTRIM(RTRIM(");
    s += Campo;
    s += QLatin1StringView(")) ='");
    s += suite::TextoLiteral(vb::Trim(ValorBuscado));
    s += u'\'';
    return s;
}

// Unlike SentenciaExisteEnTabla this asks for all matching rows, and a text value is compared
// untrimmed, so its leading blanks count.
QString SentenciaExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                                 const vb::Variant& Tipodato, const QString& Condicion) {
    if (!Condicion.isEmpty())
        return QStringLiteral("SELECT * FROM ") + Tabla + kNolock + QStringLiteral(" ") + Enlace(Condicion) + Condicion;
    const int tipo = CodigoTipoDato(Tipodato);
    const QString inicio = QStringLiteral("SELECT * FROM ") + Tabla + kNolock + QStringLiteral("  WHERE ");
    if (tipo == 8)
        return inicio + Campo + QStringLiteral(" ='") + suite::TextoLiteral(ValorBuscado) + QStringLiteral("'");
    return inicio + Comparacion(Campo, ValorBuscado, tipo);
}

QString SentenciaDatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                            const vb::Variant& Tipodato, const QString& Condicion, bool UsaTrim) {
    // Written in one piece: the numbering and the save look values up this way several times a save.
    QString s;
    s.reserve(64 + Tabla.size() + Campo.size() + 2 * ValorBuscado.size() + Condicion.size());
    s += QLatin1StringView("SELECT TOP 1 * FROM ");
    s += Tabla;
    s += kNolock;
    s += QLatin1StringView(" WHERE ");
    switch (CodigoTipoDato(Tipodato)) {
        case 8:
            if (UsaTrim) {
                s += QLatin1StringView("LTRIM(RTRIM(");
                s += Campo;
                s += QLatin1StringView(")) ='");
                s += suite::TextoLiteral(vb::Trim(ValorBuscado));
            } else {
                s += Campo;
                s += QLatin1StringView(" ='");
                s += suite::TextoLiteral(ValorBuscado);
            }
            s += QLatin1StringView("' ");
            break;
        case 7:
            s += Campo;
            s += QLatin1StringView(" = #");
            s += vb::Trim(ValorBuscado);
            s += QLatin1StringView("# ");
            break;
        case 3:
        case 5:
        case 4:
            s += Campo;
            s += QLatin1StringView(" = ");
            s += suite::NumeroLiteral(ValorBuscado);
            break;
        default:
            s += Campo;
            s += QLatin1StringView(" = ");
            s += ValorBuscado;
            break;
    }
    // The condition must not start with WHERE. AND binds tighter than OR, so one holding an OR
    // needs its own parentheses: "A OR B" would be read as (field = value AND A) OR B.
    if (!EnBlanco(Condicion)) {
        s += QLatin1StringView(" AND ");
        s += Condicion;
    }
    return s;
}

// An aggregate without GROUP BY returns one row even when nothing matches, with MAYOR Null; the
// reader has to expect Null rather than an end of file.
QString SentenciaBuscaMaximo(const QString& QueTabla, const QString& QueCampo, const vb::Variant* Condicion) {
    QString s = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    if (HayCondicion(Condicion)) s += QStringLiteral(" WHERE ") + vb::Trim(CondicionPasada(Condicion));
    return s;
}

QString SentenciaBuscaMinimo(const QString& QueTabla, const QString& QueCampo, const vb::Variant* Condicion) {
    QString s = QStringLiteral("SELECT MIN(") + QueCampo + QStringLiteral(") AS MENOR FROM ") + QueTabla +
                QStringLiteral("  with(nolock) ");
    if (HayCondicion(Condicion)) s += QStringLiteral(" WHERE ") + vb::Trim(CondicionPasada(Condicion));
    return s;
}

QString SentenciaBuscaUltimoCodigo(const QString& QueTabla, const QString& QueCampo, const QString& Condicion) {
    QString s = QStringLiteral("SELECT MAX(") + QueCampo + QStringLiteral(") AS MAYOR FROM ") + QueTabla;
    if (!vb::Trim(Condicion).isEmpty()) s += QStringLiteral(" WHERE ") + Condicion;
    return s;
}
