#include "data/SentenciasBusqueda.h"

#include "platform/suite/LiteralesSQL.h"
#include "platform/suite/UtilTextos.h"
#include "platform/tsql/Clauses.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"

#include <cmath>

using suite::NumeroLiteral;
using suite::TextoLiteral;

namespace {

const QString kNolock = QStringLiteral(" with(nolock) ");

// The comparison after WHERE shared by the date, numeric and other kinds.
QString Comparacion(const QString& Campo, const QString& ValorBuscado, int tipo) {
    switch (tipo) {
        case 7: return Campo + QStringLiteral(" = ") + vb::Trim(ValorBuscado) + QStringLiteral(" ");
        case 3:
        case 5:
        case 4: return Campo + QStringLiteral(" = ") + NumeroLiteral(ValorBuscado);
        default: return Campo + QStringLiteral(" = ") + ValorBuscado;
    }
}

QString Enlace(const QString& Condicion) {
    return tsql::hasTopLevelWhere(Condicion) ? QStringLiteral(" ") : QStringLiteral(" WHERE ");
}

QString CondicionPasada(const vb::Variant* Condicion) {
    return Condicion ? suite::gUtilTextos().ValorTexto(*Condicion) : QString();
}

// A condition variable left Empty or blank counts as none: " WHERE " alone is no statement.
bool HayCondicion(const vb::Variant* Condicion) { return !vb::Trim(CondicionPasada(Condicion)).isEmpty(); }

}  // namespace

int CodigoTipoDato(const vb::Variant& Tipodato) {
    if (!vb::IsNumeric(Tipodato) || Tipodato.isEmpty()) return -1;
    const double d = vb::CDbl(Tipodato);
    return d == std::floor(d) && std::fabs(d) < 1e9 ? int(d) : -1;
}

QString SentenciaExisteEnTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                               const vb::Variant& Tipodato, const QString& Condicion) {
    if (!Condicion.isEmpty())
        return QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + kNolock + Enlace(Condicion) + Condicion;
    const int tipo = CodigoTipoDato(Tipodato);
    if (tipo == 8)
        return QStringLiteral("SELECT TOP 1  * FROM ") + Tabla + kNolock + QStringLiteral(" WHERE LTRIM(RTRIM(") +
               Campo + QStringLiteral(")) ='") + TextoLiteral(vb::Trim(ValorBuscado)) + QStringLiteral("'");
    return QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + kNolock + QStringLiteral(" WHERE ") +
           Comparacion(Campo, ValorBuscado, tipo);
}

QString SentenciaExisteEnTablaST(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                                 const vb::Variant& Tipodato, const QString& Condicion) {
    if (!Condicion.isEmpty())
        return QStringLiteral("SELECT * FROM ") + Tabla + kNolock + QStringLiteral(" ") + Enlace(Condicion) + Condicion;
    const int tipo = CodigoTipoDato(Tipodato);
    const QString inicio = QStringLiteral("SELECT * FROM ") + Tabla + kNolock + QStringLiteral("  WHERE ");
    if (tipo == 8) return inicio + Campo + QStringLiteral(" ='") + TextoLiteral(ValorBuscado) + QStringLiteral("'");
    return inicio + Comparacion(Campo, ValorBuscado, tipo);
}

QString SentenciaDatosTabla(const QString& Tabla, const QString& ValorBuscado, const QString& Campo,
                            const vb::Variant& Tipodato, const QString& Condicion, bool UsaTrim) {
    const QString cola = vb::Trim(Condicion).isEmpty() ? QString() : QStringLiteral(" AND ") + Condicion;
    const QString inicio = QStringLiteral("SELECT TOP 1 * FROM ") + Tabla + kNolock + QStringLiteral(" WHERE ");
    switch (CodigoTipoDato(Tipodato)) {
        case 8:
            if (UsaTrim)
                return inicio + QStringLiteral("LTRIM(RTRIM(") + Campo + QStringLiteral(")) ='") +
                       TextoLiteral(vb::Trim(ValorBuscado)) + QStringLiteral("' ") + cola;
            return inicio + Campo + QStringLiteral(" ='") + TextoLiteral(ValorBuscado) + QStringLiteral("' ") + cola;
        case 7: return inicio + Campo + QStringLiteral(" = #") + vb::Trim(ValorBuscado) + QStringLiteral("# ") + cola;
        case 3:
        case 5:
        case 4: return inicio + Campo + QStringLiteral(" = ") + NumeroLiteral(ValorBuscado) + cola;
        default: return inicio + Campo + QStringLiteral(" = ") + ValorBuscado + cola;
    }
}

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
