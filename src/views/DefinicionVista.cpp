/*
 * Turns a view definition into one tagged text and back, and checks the values that go into it.
 * Each piece of the text starts with "@" and a letter, and reading splits at every "@", so a value
 * holding that mark would break the text apart. Writing does not check this itself: the caller
 * runs the mark check, or the replacement of marks, beforehand. Free SQL has two separate checks,
 * one for words and one for structure. The checks return an empty text when they find nothing, and
 * no function keeps state between calls.
 */
#include "views/DefinicionVista.h"

#include "platform/suite/UtilTextos.h"

#include "platform/vb/Strings.h"

#include <QRegularExpression>

namespace vistas {

namespace {

const Qt::CaseSensitivity CI = Qt::CaseInsensitive;

// Quotes are cleaned away first, so a name that is only a pair of quotes around blanks also counts
// as blank.
bool enBlanco(const QString& entrada) { return vb::Trim(suite::gUtilTextos().LimpiaComillas(entrada)).isEmpty(); }

// The pieces of a stored text: (tag, body) with the body's closing CR LF removed.
QList<QPair<QChar, QString>> piezas(const QString& texto) {
    QList<QPair<QChar, QString>> r;
    for (const QString& crudo : texto.split(QLatin1Char('@'))) {
        const QString p = vb::Trim(crudo);
        if (p.isEmpty()) continue;
        // "@CNOMBRE" and a line end gives the tag C and the body "NOMBRE". Only one closing CR LF
        // is dropped; line breaks inside the body stay, which a query of several lines needs.
        QString cuerpo = p.mid(1);
        if (cuerpo.endsWith(kCrLf)) cuerpo.chop(2);
        r << qMakePair(p.at(0).toUpper(), cuerpo);
    }
    return r;
}

}  // namespace

QString TextoDeFila(const FilaFiltro& f) {
    return f.campo + kBarra + f.operador + kBarra + f.valor + kBarra + f.conector;
}

std::optional<FilaFiltro> FilaDesdeTexto(const QString& texto) {
    const QStringList c = texto.split(kBarra);
    // Exactly four cells, as TextoDeFila writes them. A bar inside a cell would make five, and the
    // row would be refused.
    if (c.size() != 4) return std::nullopt;
    return FilaFiltro{c[0], c[1], c[2], c[3]};
}

QString EscribeDefinicion(const DefinicionVista& d) {
    QString t = QStringLiteral("@A") + d.tabla + kCrLf;
    for (const QString& c : d.campos) t += QStringLiteral("@C") + c + kCrLf;
    for (const FilaFiltro& f : d.filtros) t += QStringLiteral("@F") + TextoDeFila(f) + kCrLf;
    // A missing or blank order field writes no piece at all, so reading leaves the order unset.
    // This piece and the group piece end without CR LF; the next "@" closes them.
    if (d.campoOrden && !enBlanco(*d.campoOrden))
        t += QStringLiteral("@O") + *d.campoOrden + kBarra +
             (d.ascendente ? QStringLiteral("asc") : QStringLiteral("desc"));
    t += QStringLiteral("@D") + (d.pideFiltros ? QStringLiteral("SI") : QStringLiteral("NO")) + kCrLf;
    if (d.campoGrupo && !enBlanco(*d.campoGrupo)) t += QStringLiteral("@G") + *d.campoGrupo;
    // Info is written as it stands and read back untrimmed, unlike the comment and the query.
    t += QStringLiteral("@I") + d.info + kCrLf;
    t += QStringLiteral("@Y") + vb::Trim(d.comentario) + kCrLf;
    // The query is stored only for an advanced view; otherwise its text is not saved.
    if (d.avanzado) t += QStringLiteral("@XAvanzado") + kCrLf + QStringLiteral("@Z") + vb::Trim(d.consulta) + kCrLf;
    return t;
}

LecturaDefinicion LeeDefinicion(const QString& texto) {
    LecturaDefinicion l;
    // Pieces may come in any order. Fields and filters add up, while for the other tags a later
    // piece replaces an earlier one. A tag that does not appear leaves its member at its initial
    // value, and an unknown tag is ignored.
    for (const auto& [tag, cuerpo] : piezas(texto)) {
        switch (tag.unicode()) {
            case 'A':
                l.tabla = vb::Trim(cuerpo);
                // Set even when the name is empty, so a caller can tell a blank table from a text
                // without that piece.
                l.hayTabla = true;
                break;
            case 'C': l.campos << vb::Trim(QString(cuerpo).remove(kCrLf)); break;
            case 'F':
                // A row without four cells is dropped and the rest is still read.
                if (auto f = FilaDesdeTexto(cuerpo)) l.filtros << *f;
                break;
            case 'O': {
                const QStringList c = cuerpo.split(kBarra);
                // An order piece without a bar is ignored whole, so field and direction are set
                // together or not at all.
                if (c.size() < 2) break;
                l.campoOrden = vb::Trim(c[0]);
                l.sentidoOrden = vb::Trim(c[1]);
                break;
            }
            case 'D': l.pideFiltros = vb::Trim(cuerpo).compare(QStringLiteral("SI"), CI) == 0; break;
            case 'G': l.campoGrupo = vb::Trim(cuerpo); break;
            case 'I': l.info = cuerpo; break;
            // The word must match in exact case, unlike the SI of the filter flag.
            case 'X': l.avanzado = vb::Trim(QString(cuerpo).remove(kCrLf)) == QStringLiteral("Avanzado"); break;
            case 'Y': l.comentario = vb::Trim(cuerpo); break;
            case 'Z': l.consulta = vb::Trim(cuerpo); break;
            default: break;
        }
    }
    return l;
}

// Returns each body of one tag in the order of the text, repeated ones included; the tag may be
// given in either case.
QStringList Secciones(const QString& texto, QChar tag) {
    QStringList r;
    for (const auto& [t, cuerpo] : piezas(texto))
        if (t == tag.toUpper()) r << vb::Trim(cuerpo);
    return r;
}

QString PalabraProhibida(const QString& sql) {
    // The words are searched anywhere in the text, in any case, also within a longer word or a
    // literal. The result is the first match in list order, not in text order: a query with DROP
    // before DELETE reports DELETE.
    for (const char* w : {"DELETE", "INSERT", "UPDATE", "DROP", "TRUNCATE", "ALTER", "CREATE", "RENAME", "MERGE",
                          "REPLACE", "GRANT", "REVOKE", "LOCK TABLE", "BEGIN TRANSACTION"})
        if (sql.contains(QLatin1String(w), CI)) return QLatin1String(w);
    return {};
}

QString ProblemaCuerpoLibre(const QString& sql) {
    // Batch separators are whole lines, wherever they stand (inside a literal too): the runner would cut there.
    for (const QString& linea : sql.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const QString t = linea.trimmed();
        if (t.compare(QStringLiteral("GO"), CI) == 0 || t == QStringLiteral("/"))
            return QStringLiteral("la consulta contiene un separador de lotes (%1)").arg(t);
    }
    // Walks the text once, remembering whether it stands in code, in a quoted part or in a
    // comment. Only in code does a semicolon count, so 'a;b' passes while a;b is refused.
    enum { Codigo, Literal, Corchete, Comillas, Linea, Bloque } estado = Codigo;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // At the last character this is a null character, which matches none of the marks tested
        // below.
        const QChar sig = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        switch (estado) {
            case Codigo:
                if (c == QLatin1Char(';')) return QStringLiteral("la consulta contiene un fin de sentencia (;)");
                if (c == QLatin1Char('\''))
                    estado = Literal;
                else if (c == QLatin1Char('['))
                    estado = Corchete;
                else if (c == QLatin1Char('"'))
                    estado = Comillas;
                else if (c == QLatin1Char('-') && sig == QLatin1Char('-'))
                    estado = Linea, ++i;
                else if (c == QLatin1Char('/') && sig == QLatin1Char('*'))
                    estado = Bloque, ++i;
                break;
            case Literal:
                // A doubled quote is a quote inside the literal. In 'it''s' the two inner ones are
                // skipped together and the state stays Literal until the last one. Brackets and
                // double quotes follow the same rule with their own closing mark.
                if (c == QLatin1Char('\'')) {
                    if (sig == QLatin1Char('\''))
                        ++i;
                    else
                        estado = Codigo;
                }
                break;
            case Corchete:
                if (c == QLatin1Char(']')) {
                    if (sig == QLatin1Char(']'))
                        ++i;
                    else
                        estado = Codigo;
                }
                break;
            case Comillas:
                if (c == QLatin1Char('"')) {
                    if (sig == QLatin1Char('"'))
                        ++i;
                    else
                        estado = Codigo;
                }
                break;
            case Linea:
                // Either character ends the comment, so what follows on the next line is checked
                // as code again.
                if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) estado = Codigo;
                break;
            case Bloque:
                if (c == QLatin1Char('*') && sig == QLatin1Char('/')) estado = Codigo, ++i;
                break;
        }
    }
    // Text that ends inside a quoted part would draw whatever is put after it into that part.
    if (estado == Literal || estado == Corchete || estado == Comillas)
        return QStringLiteral("la consulta tiene un texto o un nombre sin cerrar");
    if (estado == Bloque) return QStringLiteral("la consulta tiene un comentario sin cerrar");
    return {};
}

// Names the first text that holds a forbidden mark. "@" is refused everywhere, because reading
// would start a new piece there: a filter value "10@5" would leave a row of three cells, which is
// dropped. The bar is refused only in the table, fields, filters, order and group; comment, info
// and query may hold it.
QString ProblemaMarcas(const DefinicionVista& d) {
    const QString arroba = QStringLiteral("@");
    // The first mark the text holds, "" when none.
    const auto marca = [&](const QString& t, bool barra) {
        return t.contains(arroba) ? arroba : (barra && t.contains(kBarra)) ? kBarra : QString();
    };
    QList<QPair<QString, QString>> textos{{QStringLiteral("la tabla"), marca(d.tabla, true)},
                                          {QStringLiteral("el comentario"), marca(d.comentario, false)},
                                          {QStringLiteral("la informacion"), marca(d.info, false)}};
    // Checked only for an advanced view, since otherwise the query is not written.
    if (d.avanzado) textos.append({QStringLiteral("la consulta"), marca(d.consulta, false)});
    for (const QString& c : d.campos) textos.append({QStringLiteral("un campo"), marca(c, true)});
    for (const FilaFiltro& f : d.filtros)
        for (const QString& celda : {f.campo, f.operador, f.valor, f.conector})
            textos.append({QStringLiteral("un filtro"), marca(celda, true)});
    if (d.campoOrden) textos.append({QStringLiteral("el orden"), marca(*d.campoOrden, true)});
    if (d.campoGrupo) textos.append({QStringLiteral("el grupo"), marca(*d.campoGrupo, true)});
    for (const auto& [donde, m] : textos)
        if (!m.isEmpty())
            return QStringLiteral("No se puede grabar: %1 no puede contener el caracter \"%2\"").arg(donde, m);
    return {};
}

// "3@4" becomes "3(arroba)4". Reading does not turn it back, so the stored text keeps the
// replacement.
QString LimpiaMarcas(const QString& texto) {
    return QString(texto).replace(QLatin1Char('@'), QStringLiteral("(arroba)")).replace(kBarra, QStringLiteral("|"));
}

}  // namespace vistas
