/*
 * Builds SQL texts from values handed in and runs none of them; apart from constant tables and
 * patterns there is no shared state. TextoWhere turns filter rows into a clause through
 * OperadorSql, ConectorSql and the column types, and its result goes into TextoSelect, whose text
 * can be the body for ScriptCrearVista. Refusals come in two forms: the Problema functions return
 * a message, empty when the name passes, while TextoWhere throws vb::Error. Table names are joined
 * in as given, so ProblemaNombreTabla has to come before the statement builders.
 */
#include "views/FrmFiltrosSentencias.h"

#include "platform/suite/LiteralesSQL.h"
#include "platform/vb/Error.h"
#include "views/EjecutorScripts.h"

#include "platform/vb/Strings.h"

#include <QRegularExpression>

namespace vistas {

namespace {

const Qt::CaseSensitivity CI = Qt::CaseInsensitive;

// Removes the blanks inside the text too, not just those at its ends.
QString sinBlancos(QString s) { return s.remove(QLatin1Char(' ')); }

// A number as typed: sign, digits, one decimal point or comma. Written back with a point.
std::optional<QString> numero(const QString& valor) {
    // Digits are required before the separator and just one separator fits, so "12,50" becomes
    // "12.50" while ",5" and "1.234,5" give nullopt.
    static const QRegularExpression re(QStringLiteral("^\\s*([+-]?)(\\d+)(?:[.,](\\d+))?\\s*$"));
    const auto m = re.match(valor);
    if (!m.hasMatch()) return std::nullopt;
    QString t = m.captured(1) + m.captured(2);
    if (!m.captured(3).isEmpty()) t += QLatin1Char('.') + m.captured(3);
    return t;
}

}  // namespace

// The keys of tipos are upper case, so the lookup has to trim and upper-case the name as well; "
// codigo " finds CODIGO.
bool ColumnasTabla::tiene(const QString& campo) const { return tipos.contains(vb::Trim(campo).toUpper()); }

// An unknown column also yields 201, the same as a text one, so a caller that must tell them apart
// asks tiene first.
int ColumnasTabla::tipo(const QString& campo) const {
    if (!conFilas) return 201;
    return tipos.value(vb::Trim(campo).toUpper(), 201);
}

// Codes outside this list, 201 among them, make TextoWhere write the value as a quoted literal.
bool TipoNumerico(int t) {
    switch (t) {
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 14:
        case 16:
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
        case 131: return true;
        default: return false;
    }
}

QString OperadorSql(const QString& caption) {
    static const QList<QPair<QString, QString>> tabla{{QStringLiteral("Igual a"), QStringLiteral(" = ")},
                                                      {QStringLiteral("Es distinto a"), QStringLiteral(" <> ")},
                                                      {QStringLiteral("Es mayor que"), QStringLiteral(" > ")},
                                                      {QStringLiteral("Es mayor o igual a"), QStringLiteral(" >= ")},
                                                      {QStringLiteral("Es menor que"), QStringLiteral(" < ")},
                                                      {QStringLiteral("Es menor o igual a"), QStringLiteral(" <= ")},
                                                      {QStringLiteral("Contiene"), QStringLiteral(" like ")}};
    // Captions match whole, ignoring case and outer blanks; the SQL text carries its own blanks
    // because TextoWhere joins it straight to the column name.
    const QString c = vb::Trim(caption);
    for (const auto& [nombre, sql] : tabla)
        if (c.compare(nombre, CI) == 0) return sql;
    return {};
}

// Only the first word counts: "Y algo" is cut at the blank to "Y " and trimmed to "Y". A cell
// without blanks that ends in CR LF keeps its first character, so "Y" plus CR LF also gives " AND
// ".
QString ConectorSql(const QString& celda) {
    QString c = vb::Trim(celda);
    const qsizetype blanco = c.indexOf(QLatin1Char(' '));
    if (blanco >= 0)
        c = c.left(blanco + 1);
    else if (c.endsWith(QStringLiteral("\r\n")))
        c = c.left(1);
    c = vb::Trim(c);
    if (c.compare(QStringLiteral("Y"), CI) == 0) return QStringLiteral(" AND ");
    if (c.compare(QStringLiteral("O"), CI) == 0) return QStringLiteral(" OR ");
    return QStringLiteral("  ");
}

QString Identificador(const QString& nombre) { return suite::IdentificadorDelimitado(nombre); }

// For a numeric Codigo equal to 5 joined by Y to a Nombre containing ana, the text grows as
// [Codigo] = 5 AND [Nombre] like %ana%, the last value as a literal. No parentheses are added, so
// SQL binds AND before OR.
QString TextoWhere(const QList<FilaFiltro>& filas, const ColumnasTabla& columnas, bool incluyeWhere) {
    // Returns before any row is checked, so with incluyeWhere false a bad field or value raises
    // nothing.
    if (filas.isEmpty() || !incluyeWhere) return QStringLiteral("  ");
    QString t = QStringLiteral(" ");
    for (qsizetype i = 0; i < filas.size(); ++i) {
        const FilaFiltro& f = filas[i];
        const QString campo = vb::Trim(f.campo);
        if (!columnas.tiene(campo))
            throw vb::Error(vb::err::InvalidProcedureCall,
                            QStringLiteral("El campo %1 no pertenece a la tabla").arg(campo));
        const QString op = OperadorSql(f.operador);
        // Tested before the column type: a "Contiene" on a numeric column is a text pattern, and
        // its value need not be a number.
        const bool contiene = op == QStringLiteral(" like ");
        t += QLatin1Char(' ') + Identificador(campo) + op;
        // Values are written for the script runner, which re-creates the database view with this clause.
        if (contiene) {
            t += LiteralEnScript(QStringLiteral("%") + f.valor + QStringLiteral("%"));
        } else if (TipoNumerico(columnas.tipo(campo))) {
            // The normalised number is written, not the typed text, because a decimal comma would
            // split the value in SQL.
            const auto n = numero(f.valor);
            if (!n)
                throw vb::Error(vb::err::TypeMismatch,
                                QStringLiteral("El valor '%1' del campo %2 no es un numero").arg(f.valor, campo));
            t += *n;
        } else {
            t += LiteralEnScript(f.valor);
        }
        // The last row joins nothing: a connector left on it (after a removal) would end the clause in AND/OR.
        t += i + 1 < filas.size() ? ConectorSql(f.conector) : QStringLiteral("  ");
    }
    return QStringLiteral(" where ") + t + QStringLiteral(" ");
}

// The where text must bring its own keyword, as TextoWhere does; its two-blank result leaves the
// SELECT unfiltered.
QString TextoSelect(const QStringList& campos, const QString& tabla, const QString& where) {
    QString t = QStringLiteral("SELECT ");
    for (int i = 0; i < campos.size(); ++i)
        t += vb::Trim(campos[i]) + (i + 1 < campos.size() ? QStringLiteral(" , ") : QStringLiteral(" "));
    return t + QStringLiteral(" from ") + tabla + QStringLiteral(" ") + QStringLiteral("\r\n") + where +
           QStringLiteral("\r\n");
}

QString TextoOrderBy(const std::optional<QString>& campo, bool ascendente) {
    // No field and a blank field both mean no ordering, so the caller can append the result
    // unconditionally.
    if (!campo || vb::Trim(*campo).isEmpty()) return {};
    return QStringLiteral(" order by  ") + vb::Trim(*campo) + QStringLiteral(" ") +
           (ascendente ? QStringLiteral(" asc") : QStringLiteral(" desc"));
}

// Process "Punto Venta" and view "Mis Ventas" give VTP_PuntoVenta_MisVentas. Names that differ
// only in blanks give the same database view.
QString NombreVistaBD(const QString& proceso, const QString& nombre) {
    return QStringLiteral("VTP_") + sinBlancos(proceso) + QStringLiteral("_") + sinBlancos(nombre);
}

namespace {
// Checks a trimmed copy, so outer blanks are accepted; que is the noun put into the message. The
// letter test is needed besides the pattern, whose \p{L} would also take letters above 0xFF: ñ
// (0xF1) passes, ł (0x142) is refused.
QString problemaNombre(const QString& nombre, const QString& que) {
    static const QRegularExpression re(QStringLiteral("^[\\p{L}\\p{N}_ ]+$"),
                                       QRegularExpression::UseUnicodePropertiesOption);
    const QString t = vb::Trim(nombre);
    if (t.isEmpty()) return QStringLiteral("Falta el nombre de %1").arg(que);
    // Letters are those of Spanish (accented and the eñe), not every script's.
    for (const QChar c : t)
        if (c.isLetter() && c.unicode() > 0xFF)
            return QStringLiteral("El nombre de %1 tiene caracteres no permitidos").arg(que);
    if (!re.match(t).hasMatch())
        return QStringLiteral("El nombre de %1 solo puede tener letras, numeros y \"_\"").arg(que);
    return {};
}
}  // namespace

QString ProblemaNombreVista(const QString& nombre) {
    const QString p = problemaNombre(nombre, QStringLiteral("la vista"));
    if (!p.isEmpty()) return p;
    // The prefix is compared without case, so "Favoritos" is refused while "MiFAV" passes.
    if (vb::Trim(nombre).startsWith(QStringLiteral("FAV"), CI))
        return QStringLiteral("El nombre de la vista no puede comenzar con \"FAV\"");
    return {};
}

QString ProblemaProceso(const QString& proceso) { return problemaNombre(proceso, QStringLiteral("el proceso")); }

QString ProblemaNombreTabla(const QString& tabla) {
    // At most one owner part fits, so dbo.Ventas passes and a.b.c does not. The owner may begin
    // with a digit, the table name may not; a leading # admits temporary tables.
    static const QRegularExpression re(QStringLiteral("^(\\[?[A-Za-z0-9_]+\\]?\\.)?\\[?[A-Za-z_#][A-Za-z0-9_]*\\]?$"));
    if (!re.match(vb::Trim(tabla)).hasMatch()) return QStringLiteral("El nombre de tabla %1 no es valido").arg(tabla);
    return {};
}

// GO splits the script into batches, which CREATE VIEW needs because it must open its own. Both
// SET options precede it since SQL Server stores them with the view. The drop is conditional, so a
// first creation works too. The name lands inside a quoted string and brackets unescaped, so it
// should be built from names that passed the checks.
QString ScriptCrearVista(const QString& nombre, const QString& cuerpo) {
    const QStringList lineas{QStringLiteral("SET QUOTED_IDENTIFIER ON "),
                             QStringLiteral("GO"),
                             QStringLiteral("SET ANSI_NULLS ON "),
                             QStringLiteral("GO"),
                             QStringLiteral("if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[") +
                                 nombre + QStringLiteral("]') and OBJECTPROPERTY(id, N'IsView') = 1) "),
                             QStringLiteral("drop view [dbo].[") + nombre + QStringLiteral("]"),
                             QStringLiteral("GO"),
                             QStringLiteral("CREATE VIEW [dbo].[") + nombre + QStringLiteral("]"),
                             QStringLiteral("AS"),
                             QStringLiteral(" "),
                             cuerpo,
                             QStringLiteral(" "),
                             QStringLiteral("GO"),
                             QStringLiteral("SET QUOTED_IDENTIFIER ON"),
                             QStringLiteral("GO"),
                             QStringLiteral("SET ANSI_NULLS ON"),
                             QStringLiteral("GO"),
                             QStringLiteral("SET NOCOUNT OFF"),
                             QStringLiteral("GO"),
                             QStringLiteral(" ")};
    return lineas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

QString SentenciaFilaConfig(const QString& tabla, const QString& clave) {
    return QStringLiteral("SELECT * FROM ") + tabla + QStringLiteral(" with(nolock)  WHERE CLAVE = ") +
           suite::LiteralTexto(clave);
}

// The new row has no VALORaux yet; SentenciaDefinicionConfig fills it, so the insert has to run
// first. An UPDATE for a missing key changes no row and raises no error.
QString SentenciaAltaConfig(const QString& tabla, const QString& clave, const QString& proceso) {
    return QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (CLAVE,VALOR,POLITICANEGOCIO,GRUPO) VALUES(") +
           suite::LiteralTexto(clave) + QStringLiteral(",") + suite::LiteralTexto(proceso) +
           QStringLiteral(",0,'TPV') ");
}

QString SentenciaProcesoConfig(const QString& tabla, const QString& clave, const QString& proceso) {
    return QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET VALOR = ") + suite::LiteralTexto(proceso) +
           QStringLiteral(" WHERE CLAVE = ") + suite::LiteralTexto(clave);
}

QString SentenciaDefinicionConfig(const QString& tabla, const QString& clave, const QString& definicion) {
    return QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET VALORaux = ") + suite::LiteralTexto(definicion) +
           QStringLiteral(" WHERE CLAVE = ") + suite::LiteralTexto(clave);
}

QString SentenciaBajaConfig(const QString& tabla, const QString& clave) {
    return QStringLiteral("delete ") + tabla + QStringLiteral(" WHERE CLAVE = ") + suite::LiteralTexto(clave);
}

// Both key and process must match, so a key stored under another process returns no row. The key
// is trimmed here, while the writing statements use it as given.
QString SentenciaLeeConfig(const QString& tabla, const QString& clave, const QString& proceso) {
    return QStringLiteral("SELECT VALOR, valoraux FROM ") + tabla + QStringLiteral(" with(nolock)  WHERE CLAVE = ") +
           suite::LiteralTexto(vb::Trim(clave)) + QStringLiteral(" and valor = ") + suite::LiteralTexto(proceso);
}

QString SentenciaVistasGuardadas(const QString& proceso) {
    return QStringLiteral("select * from TA_CONFIGURACION where CLAVE like 'CC_%' AND VALOR = ") +
           suite::LiteralTexto(proceso);
}

QString SentenciaValoresPosibles(const QString& campo, const QString& tabla) {
    return QStringLiteral("Select Distinct ") + Identificador(vb::Trim(campo)) + QStringLiteral(" from ") + tabla;
}

// An empty table still returns its column list, just no row, the case ColumnasTabla marks with
// conFilas false.
QString SentenciaColumnasTabla(const QString& tabla) { return QStringLiteral("SELECT TOP 1 * FROM ") + tabla; }

// Nothing separates the name from resto, so resto must begin with a blank, as the texts of
// TextoWhere and TextoOrderBy do.
QString SentenciaDesdeVista(const QString& nombreVista, const QString& resto) {
    return QStringLiteral("SELECT * FROM ") + nombreVista + resto;
}

}  // namespace vistas
