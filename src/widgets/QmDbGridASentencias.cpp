#include "widgets/QmDbGridASentencias.h"

#include "platform/tsql/Clauses.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/Strings.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>

namespace grid {

using vb::InStr;
using vb::InStrRev;
using vb::Left;
using vb::Mid;
using vb::Replace;
using vb::Trim;
using vb::UCase;
using vb::vbTextCompare;

namespace {

int pos(const QString& s, const QString& find) { return InStr(s, find, vbTextCompare); }

// Like pos, for the statement's own clause words (a literal, a comment or a sub-query may hold the same words).
int clausula(const QString& s, const char* palabras) { return tsql::Clauses(s).find(palabras) + 1; }
// The same in a sub-query too.
int palabra(const QString& s, const char* palabras) { return tsql::Clauses(s).findAnywhere(palabras) + 1; }

[[noreturn]] void falla() {
    throw vb::Error(vb::err::InvalidProcedureCall, QStringLiteral("Llamada a procedimiento o argumento no válidos"));
}

bool letraDeNombre(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('@'); }

// Whether the condition holds the operator OR outside quotes and brackets.
bool tieneOr(const QString& c) {
    for (int i = 0; i < c.size(); ++i) {
        const QChar ch = c[i];
        if (ch == QLatin1Char('\'')) {
            for (++i; i < c.size() && c[i] != QLatin1Char('\''); ++i) {
            }
            continue;
        }
        if (ch == QLatin1Char('[')) {
            for (++i; i < c.size() && c[i] != QLatin1Char(']'); ++i) {
            }
            continue;
        }
        if ((ch == QLatin1Char('o') || ch == QLatin1Char('O')) && i + 1 < c.size() &&
            (c[i + 1] == QLatin1Char('r') || c[i + 1] == QLatin1Char('R')) && (i == 0 || !letraDeNombre(c[i - 1])) &&
            (i + 2 >= c.size() || !letraDeNombre(c[i + 2])))
            return true;
    }
    return false;
}

// The host's condition from its WHERE (keyword kept) up to its first ORDER BY; "" without WHERE.
QString condicionHost(const QString& sql) {
    const int w = clausula(sql, "WHERE");
    if (w == 0) return QString();
    const int o = clausula(sql, "ORDER BY");
    if (o == 0) return Mid(sql, w);
    if (o < w) falla();
    return Mid(sql, w, o - w);
}

// The condition after the keyword of a host condition, one blank after WHERE dropped.
QString sinWhere(const QString& condicion) {
    QString r = Mid(condicion, 6);
    if (r.startsWith(QLatin1Char(' '))) r.remove(0, 1);
    return r;
}

// A text whose first WHERE runs to its end, with that condition grouped when it holds an OR.
QString conWhereAgrupado(const QString& texto) {
    const int w = clausula(texto, "WHERE");
    if (w == 0) return texto;
    const QString resto = Mid(texto, w + 5);
    if (!tieneOr(resto)) return texto;
    return Left(texto, w + 4) + QStringLiteral(" (") + Trim(resto) + QStringLiteral(") ");
}

// 1 when the order is the key ascending, 2 descending, 0 any other order.
int OrdenPorClave(const QString& orderBy, const QString& clave) {
    QString o = orderBy.simplified();
    if (!o.startsWith(QStringLiteral("ORDER BY "), Qt::CaseInsensitive)) return 0;
    o = o.mid(9).remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    const QString k = QString(clave).remove(QLatin1Char('[')).remove(QLatin1Char(']')).trimmed();
    if (o.compare(k, Qt::CaseInsensitive) == 0 || o.compare(k + QStringLiteral(" ASC"), Qt::CaseInsensitive) == 0)
        return 1;
    if (o.compare(k + QStringLiteral(" DESC"), Qt::CaseInsensitive) == 0) return 2;
    return 0;
}

}  // namespace

Dialecto DialectoProveedor(const QString& proveedor) {
    return pos(proveedor, QStringLiteral("ORACLE")) > 0 ? Dialecto::Oracle : Dialecto::SqlServer;
}

QString CondicionAgrupada(const QString& condicion) {
    if (!tieneOr(condicion)) return condicion;
    return QStringLiteral("(") + Trim(condicion) + QStringLiteral(")");
}

QString ArmarWhere(const QString& sql, const QString& filtro) {
    const QString host = condicionHost(sql);
    QString where;
    if (host.isEmpty()) {
        if (!filtro.isEmpty()) where = QStringLiteral(" where ") + CondicionAgrupada(filtro);
        return where;
    }
    const QString cond = sinWhere(host);
    // The keyword and the blanks stay as the host wrote them unless the condition needs grouping.
    where = tieneOr(cond) ? Left(host, 5) + QStringLiteral(" ") + CondicionAgrupada(cond) + QStringLiteral(" ") : host;
    if (!filtro.isEmpty()) where += QStringLiteral(" AND ") + CondicionAgrupada(filtro);
    return where;
}

QString ClavePaginado(const QString& primaryKey) { return primaryKey.isEmpty() ? QStringLiteral("ID") : primaryKey; }

bool LecturaSinPaginar(const QString& sql) {
    return palabra(sql, "EXEC") > 0 || palabra(sql, "JOIN") > 0 || palabra(sql, "GROUP BY") > 0;
}

int32_t NumeroInicial(const QString& texto) {
    const double v = vb::Val(texto);
    if (!(v >= 0)) return 0;
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return int32_t(v);
}

int64_t FilasSaltadas(int32_t pagina, int32_t pageSize) { return int64_t(pagina) * pageSize - pageSize; }

int32_t CantidadPaginas(int64_t filas, int32_t pageSize) {
    if (filas <= 0) return 0;
    if (pageSize <= 0) return 1;  // every row on one page, as the walk over the rows gave
    const int64_t n = (filas + pageSize - 1) / pageSize;
    return n > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : int32_t(n);
}

QString ArmarFromPaginado(const EstadoPaginado& e, const QString& where) {
    if (palabra(e.sql, "JOIN") > 0 || palabra(e.sql, "GROUP BY") > 0) return QString();
    const int f = clausula(e.sql, "FROM");
    if (f == 0) falla();
    const QString tras = Mid(e.sql, f + 5);
    const int blanco = InStr(tras, QStringLiteral(" "));
    if (blanco == 0) falla();
    const QString tabla = Trim(Left(tras, blanco - 1));
    const QString k = ClavePaginado(e.primaryKey);
    const int64_t s = FilasSaltadas(NumeroInicial(e.paginaTexto), e.pageSize);
    const QString n = QString::number(e.pageSize);
    const bool oracle = e.dialecto == Dialecto::Oracle;

    QString r;
    const int porClave = e.dialecto == Dialecto::Embebido && s > 0 && (e.find != 1 || e.filtro.isEmpty())
                             ? OrdenPorClave(e.orderBy, k)
                             : 0;
    if (porClave) {
        // In key order the skipped keys are those up to the s-th: SQLite seeks past it on the key instead of
        // testing every row against the list of skipped keys, whose cost grows with the page number.
        r = QStringLiteral(" FROM (SELECT TOP ") + n + QStringLiteral(" *  FROM ") + tabla + QStringLiteral(" WHERE ") +
            k + (porClave == 1 ? QStringLiteral(" > (SELECT MAX(") : QStringLiteral(" < (SELECT MIN(")) + k +
            QStringLiteral(") FROM (SELECT TOP ") + QString::number(s) + QStringLiteral(" ") + k +
            QStringLiteral(" FROM ") + tabla + QStringLiteral(" ") + where + QStringLiteral(" ") + e.orderBy +
            QStringLiteral(") AS Salto) ");
    } else if (oracle) {
        const QString c = Trim(where).isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ");
        r = QStringLiteral(" FROM (SELECT *  FROM ") + tabla + QStringLiteral(" WHERE ROWNUM<=") + n +
            QStringLiteral(" AND ") + k + QStringLiteral(" NOT IN (SELECT ") + k + QStringLiteral(" FROM ") + tabla +
            QStringLiteral(" ") + where + c + QStringLiteral(" ROWNUM<=") + QString::number(s) + QStringLiteral(" ") +
            e.orderBy + QStringLiteral(") ");
    } else {
        r = QStringLiteral(" FROM (SELECT TOP ") + n + QStringLiteral(" *  FROM ") + tabla + QStringLiteral(" WHERE ") +
            k + QStringLiteral(" NOT IN (SELECT TOP ") + QString::number(s) + QStringLiteral(" ") + k +
            QStringLiteral(" FROM ") + tabla + QStringLiteral(" ") + where + QStringLiteral(" ") + e.orderBy +
            QStringLiteral(") ");
    }
    // The search and the host's condition choose the page's rows inside the derived table too.
    if (e.find != 1 && !e.filtro.isEmpty()) r += QStringLiteral(" and ") + CondicionAgrupada(e.filtro);
    const QString host = condicionHost(e.sql);
    const QString cond = host.isEmpty() ? QString() : CondicionAgrupada(sinWhere(host));
    if (!Trim(cond).isEmpty()) r += QStringLiteral(" and ") + cond;
    r += QStringLiteral(" ") + e.orderBy +
         (oracle ? QStringLiteral(")  Paginacion ") : QStringLiteral(") AS Paginacion "));
    return r;
}

QStringList PartesDeLista(const QString& lista) {
    QStringList r;
    int nivel = 0;
    qsizetype inicio = 0;
    for (qsizetype i = 0; i < lista.size(); ++i) {
        const QChar c = lista[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('[')) {
            const QChar cierre = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            while (++i < lista.size() && lista[i] != cierre) {
            }
        } else if (c == QLatin1Char('(')) {
            ++nivel;
        } else if (c == QLatin1Char(')')) {
            --nivel;
        } else if (c == QLatin1Char(',') && nivel == 0) {
            r << lista.mid(inicio, i - inicio);
            inicio = i + 1;
        }
    }
    r << lista.mid(inicio);
    return r;
}

QString SinCorchetes(QString nombre) { return nombre.remove(QLatin1Char('[')).remove(QLatin1Char(']')).trimmed(); }

QString OrdenSobrePaginacion(const QString& orderBy, const QString& campos) {
    // Names the field list converts: "CONVERT(NVARCHAR,[name],style) as [name]".
    QStringList convertidas;
    const QString marca = QStringLiteral("CONVERT(NVARCHAR,[");
    for (qsizetype p = campos.indexOf(marca, 0, Qt::CaseInsensitive); p >= 0;
         p = campos.indexOf(marca, p + 1, Qt::CaseInsensitive)) {
        const qsizetype desde = p + marca.size();
        const qsizetype cierre = campos.indexOf(QLatin1Char(']'), desde);
        if (cierre > desde) convertidas << campos.mid(desde, cierre - desde);
    }
    const int o = clausula(orderBy, "ORDER BY");
    if (convertidas.isEmpty() || o == 0) return orderBy;

    auto convertida = [&](QString nombre) {
        if (nombre.startsWith(QLatin1Char('[')) && nombre.endsWith(QLatin1Char(']')))
            nombre = nombre.mid(1, nombre.size() - 2);
        for (const QString& c : convertidas)
            if (c.compare(nombre, Qt::CaseInsensitive) == 0) return true;
        return false;
    };
    // Each term that is a converted column alone (with its direction) is qualified; the rest of the text stays.
    QString r = Left(orderBy, o + 7);
    const QStringList terminos = PartesDeLista(orderBy.mid(o + 7));
    for (qsizetype i = 0; i < terminos.size(); ++i) {
        if (i > 0) r += QLatin1Char(',');
        const QString& termino = terminos[i];
        const QStringList palabras = termino.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const bool sentido =
            palabras.size() == 2 && (palabras[1].compare(QStringLiteral("ASC"), Qt::CaseInsensitive) == 0 ||
                                     palabras[1].compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0);
        if ((palabras.size() == 1 || sentido) && convertida(palabras[0])) {
            const qsizetype n = termino.indexOf(palabras[0]);
            r += termino.left(n) + QStringLiteral("Paginacion.") + termino.mid(n);
        } else {
            r += termino;
        }
    }
    return r;
}

namespace {

// The terms of an ORDER BY text, trimmed.
QStringList partesOrden(const QString& orderBy) {
    QStringList r;
    const int o = clausula(orderBy, "ORDER BY");
    if (o == 0) return r;
    for (const QString& parte : PartesDeLista(orderBy.mid(o + 7)))
        if (!parte.trimmed().isEmpty()) r << parte.trimmed();
    return r;
}

}  // namespace

QList<TerminoOrden> TerminosOrden(const QString& orderBy) {
    QList<TerminoOrden> r;
    for (const QString& parte : partesOrden(orderBy)) {
        QStringList palabras = parte.simplified().split(QLatin1Char(' '));
        TerminoOrden t;
        const QString ultima = palabras.last();
        if (palabras.size() > 1 && (ultima.compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0 ||
                                    ultima.compare(QStringLiteral("ASC"), Qt::CaseInsensitive) == 0)) {
            t.desc = ultima.compare(QStringLiteral("DESC"), Qt::CaseInsensitive) == 0;
            palabras.removeLast();
        }
        t.expresion = palabras.join(QLatin1Char(' '));
        r << t;
    }
    return r;
}

QString OrdenConClave(const QString& orderBy, const QString& clave) {
    if (Trim(orderBy).isEmpty()) return QStringLiteral(" ORDER BY ") + clave + QStringLiteral(" ");
    const QList<TerminoOrden> terminos = TerminosOrden(orderBy);
    // The key named with its table's name or alias is the key all the same: written twice, the server refuses it.
    for (const TerminoOrden& t : terminos)
        if (NombreSinTabla(t.expresion).compare(NombreSinTabla(clave), Qt::CaseInsensitive) == 0) return orderBy;
    QString r = orderBy;
    while (r.endsWith(QLatin1Char(' '))) r.chop(1);
    // The key runs the way the last term does: an index on that column (which ends with the key) then serves the
    // whole order, and a page stops reading once it is full.
    const bool desc = !terminos.isEmpty() && terminos.last().desc;
    return r + QStringLiteral(", ") + clave + (desc ? QStringLiteral(" DESC ") : QStringLiteral(" "));
}

QString SentenciaPagina(const EstadoPaginado& e, const QString& campos) {
    if (LecturaSinPaginar(e.sql)) return SentenciaBusquedaEntera(e.sql, e.filtro);
    const QString where = ArmarWhere(e.sql, e.filtro);
    return QStringLiteral("SELECT ") + QStringLiteral(" ") + campos + QStringLiteral(" ") +
           ArmarFromPaginado(e, where) + where + QStringLiteral(" ") + OrdenSobrePaginacion(e.orderBy, campos);
}

QString SentenciaCuenta(const QString& sql, const QString& filtro, const QString& campos) {
    const int w = clausula(sql, "WHERE");
    const int o = clausula(sql, "ORDER BY");
    const QString f = CondicionAgrupada(filtro);
    auto desdeFrom = [&] {
        const int p = clausula(sql, "FROM");
        if (p == 0) falla();
        return QStringLiteral("SELECT ") + campos + QStringLiteral(" ") + Mid(sql, p);
    };
    if (w > 0 && o > 0) {
        const QString antes = Left(sql, o - 1);
        return (o > w ? conWhereAgrupado(antes) : antes) + QStringLiteral(" and ") + f;
    }
    if (w > 0) return conWhereAgrupado(desdeFrom()) + QStringLiteral(" and ") + f;
    if (o > 0) return Left(sql, o - 1) + QStringLiteral(" where ") + f;
    return desdeFrom() + QStringLiteral(" where ") + f;
}

namespace {

// Position (0-based) of the last ORDER BY outside quotes, brackets and parentheses; -1 when there is none.
qsizetype ultimoOrdenExterior(const QString& s) {
    qsizetype ultimo = -1;
    int nivel = 0;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('[')) {
            const QChar cierre = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            for (++i; i < s.size() && s[i] != cierre; ++i) {
            }
        } else if (c == QLatin1Char('(')) {
            ++nivel;
        } else if (c == QLatin1Char(')')) {
            --nivel;
        } else if (nivel == 0 && (i == 0 || !letraDeNombre(s[i - 1])) &&
                   s.mid(i, 5).compare(QStringLiteral("ORDER"), Qt::CaseInsensitive) == 0 &&
                   (i + 5 >= s.size() || !letraDeNombre(s[i + 5]))) {
            const QString resto = s.mid(i + 5).trimmed();
            if (resto.startsWith(QStringLiteral("BY"), Qt::CaseInsensitive) &&
                (resto.size() == 2 || !letraDeNombre(resto[2])))
                ultimo = i;
        }
    }
    return ultimo;
}

}  // namespace

QString SinOrdenFinal(const QString& sentencia) {
    const qsizetype o = ultimoOrdenExterior(sentencia);
    if (o < 0) return sentencia;
    // An order that chooses rows (ties of a TOP, OFFSET ... FETCH) or is followed by more than its terms stays.
    if (sentencia.contains(QStringLiteral("WITH TIES"), Qt::CaseInsensitive)) return sentencia;
    const QString resto = QLatin1Char(' ') + sentencia.mid(o).simplified() + QLatin1Char(' ');
    for (const char* palabra : {" OFFSET ", " FETCH ", " FOR ", " OPTION ", " COMPUTE "})
        if (resto.contains(QLatin1String(palabra), Qt::CaseInsensitive)) return sentencia;
    return sentencia.left(o);
}

QString SentenciaCuentaEmbebida(const QString& sentencia) {
    return QStringLiteral("SELECT COUNT(*) FROM (") + SinOrdenFinal(sentencia) + QStringLiteral(") AS Cuenta");
}

QString SentenciaBusquedaEntera(const QString& sql, const QString& filtro) {
    if (filtro.trimmed().isEmpty() || palabra(sql, "EXEC") > 0) return sql;
    // A TOP chooses its rows by the list's order: the SELECT stays whole inside, its order with it. Without one a
    // derived table keeps no order (the server refuses it there): the list's order goes outside, by the names the
    // derived table shows.
    static const QRegularExpression top(QStringLiteral(R"(^\s*SELECT\s+(DISTINCT\s+)?TOP\b)"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QString dentro = top.match(sql).hasMatch() ? sql : SinOrdenFinal(sql);
    const QString orden = OrdenDeLaLista(sql);
    return QStringLiteral("SELECT * FROM (") + dentro + QStringLiteral(") AS Busqueda WHERE ") +
           CondicionAgrupada(filtro) + QStringLiteral(" ") +
           (orden.isEmpty() ? QString() : QStringLiteral("ORDER BY ") + orden + QStringLiteral(" "));
}

QString OrdenFinal(const QString& sql) {
    const qsizetype o = ultimoOrdenExterior(sql);
    return o < 0 ? QString() : sql.mid(o).trimmed();
}

QString NombreSinTabla(const QString& expresion) {
    const QStringList partes = SinCorchetes(expresion).split(QLatin1Char('.'));
    return SinCorchetes(partes.last());
}

QString OrdenDeLaLista(const QString& sql) {
    const QString orden = OrdenFinal(sql);
    if (orden.isEmpty() || SinOrdenFinal(sql) == sql) return QString();
    // A column, bracketed or not, with its table's name or alias before it or not.
    static const QRegularExpression nombre(
        QStringLiteral(R"(^(\[[^\]]+\]|[A-Za-z_@#][\w@#$]*)(\.(\[[^\]]+\]|[A-Za-z_@#][\w@#$]*))*$)"));
    static const QRegularExpression posicion(QStringLiteral(R"(^\d+$)"));
    const QList<ParEquivalencia> alias = CargarEquivalencias(sql);
    QStringList terminos;
    for (const TerminoOrden& t : TerminosOrden(orden)) {
        const QString e = t.expresion.trimmed();
        QString columna;
        const QString conAlias =
            EquiCampo(alias, e.contains(QLatin1Char('[')) ? e : QStringLiteral("[") + e + QStringLiteral("]"), true);
        if (SinCorchetes(conAlias).compare(SinCorchetes(e), Qt::CaseInsensitive) != 0)
            columna = QStringLiteral("[") + SinCorchetes(conAlias) + QStringLiteral("]");
        else if (posicion.match(e).hasMatch())
            columna = e;  // the same place in SELECT *
        else if (nombre.match(e).hasMatch())
            columna = QStringLiteral("[") + NombreSinTabla(e) + QStringLiteral("]");
        else
            return QString();  // an expression the derived table does not show: no order is better than a wrong one
        terminos << columna + (t.desc ? QStringLiteral(" DESC") : QString());
    }
    return terminos.join(QStringLiteral(", "));
}

// ---- Alias table.

QList<ParEquivalencia> CargarEquivalencias(const QString& sql) {
    QList<ParEquivalencia> tabla;
    const QString as = QStringLiteral(" as ");
    auto conCorchetes = [](const QString& t) {
        return t.contains(QLatin1Char('[')) ? t : QStringLiteral("[") + Trim(t) + QStringLiteral("]");
    };
    QString s = sql;
    for (int p = pos(s, as); p > 0; p = pos(s, as)) {
        // Alias: a bracketed name, or the word up to a comma or a blank.
        const QString t = Trim(Mid(s, p + 4));
        QString aliasCrudo;
        if (t.startsWith(QLatin1Char('['))) {
            const int cierre = InStr(t, QStringLiteral("]"));
            aliasCrudo = cierre > 0 ? Left(t, cierre) : t;
        } else {
            const int coma = InStr(t, QStringLiteral(","));
            const int blanco = InStr(t, QStringLiteral(" "));
            if (coma > 0 && (blanco == 0 || coma < blanco))
                aliasCrudo = Left(t, coma - 1);
            else
                aliasCrudo = blanco > 0 ? Left(t, blanco - 1) : t;
        }
        // Expression: a bracketed name, or what follows the last comma or blank before " as ".
        const QString w = Trim(Left(s, p));
        QString exprCruda;
        if (w.endsWith(QLatin1Char(']'))) {
            exprCruda = Mid(w, qMax(1, InStrRev(w, QStringLiteral("["))));
        } else {
            const int coma = InStrRev(w, QStringLiteral(","));
            const int blanco = InStrRev(w, QStringLiteral(" "));
            exprCruda = Mid(w, (coma > 0 && coma > blanco ? coma : blanco) + 1);
        }
        QString alias = aliasCrudo;
        alias.remove(QLatin1Char(','));
        QString expr = exprCruda;
        expr.remove(QLatin1Char(',')).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        tabla.append({conCorchetes(expr), conCorchetes(alias)});

        const QString leido = Replace(s, exprCruda + as + aliasCrudo, QStringLiteral(" "), 1, -1, vbTextCompare);
        // Other blanks around "as", or an "as" inside an expression (a CAST), leave the pair where it was:
        // the scan drops this " as " itself and goes on, so it always ends.
        s = leido != s ? leido : Left(s, p - 1) + QStringLiteral(" ") + Mid(s, p + 4);
    }
    tabla.append(ParEquivalencia{});
    return tabla;
}

QString EquiCampo(const QList<ParEquivalencia>& tabla, const QString& campo, bool equivalencia) {
    for (const ParEquivalencia& par : tabla) {
        const QString& clave = equivalencia ? par.Expresion : par.Alias;
        if (clave.compare(campo, Qt::CaseInsensitive) == 0) return equivalencia ? par.Alias : par.Expresion;
    }
    return campo;
}

QString AplicarEquivalencias(const QList<ParEquivalencia>& tabla, const QString& campos) {
    QString resultado = campos;
    QString lista = Replace(campos, QStringLiteral(", "), QStringLiteral("|")) + QStringLiteral("|");
    while (!Trim(lista).isEmpty()) {
        const int barra = InStr(lista, QStringLiteral("|"));
        const QString nombre = Left(lista, barra - 1);
        const QString expr = EquiCampo(tabla, nombre, false);
        if (UCase(expr) != UCase(nombre))
            resultado = Replace(resultado, nombre, expr + QStringLiteral(" as ") + nombre, 1, -1, vbTextCompare);
        lista = Mid(lista, barra + 1);
    }
    return resultado;
}

// ---- Column lists.

QString SentenciaCampos(const QString& sql, bool conEleccion) {
    // A SELECT that already has a TOP is read as it is: a second TOP would make it fail.
    if (pos(sql, QStringLiteral("SELECT TOP")) > 0) return sql;
    const int o = clausula(sql, "ORDER BY");
    if (conEleccion && o == 0) return sql;
    const QString base = o > 0 ? Left(sql, o - 1) : sql;
    return Replace(base, QStringLiteral("SELECT"), QStringLiteral("SELECT TOP 1"), 1, -1, vbTextCompare);
}

ListasCampos ArmarListasCampos(const QList<CampoLeido>& campos, const QString& primaryKey, int formatDate,
                               bool conEleccion) {
    constexpr int adLongVarWChar = 203, adLongVarBinary = 205, adDBTimeStamp = 135;
    ListasCampos l;
    const QString fd = QString::number(formatDate);
    for (int i = 0; i < campos.size(); ++i) {
        const CampoLeido& c = campos[i];
        if (c.tipo == adLongVarWChar || c.tipo == adLongVarBinary) continue;
        const QString b = QStringLiteral("[") + c.nombre + QStringLiteral("]");
        if (!conEleccion) l.combo.append(c.nombre);
        if (c.tipo == adDBTimeStamp) {
            if (!conEleccion) l.columnasFecha += QStringLiteral("|") + QString::number(i) + QStringLiteral("|");
            l.nombresCampos += (l.nombresCampos.isEmpty() ? QString() : QStringLiteral(",")) + b;
            const QString conv = QStringLiteral("CONVERT(NVARCHAR,") + b + QStringLiteral(",") + fd;
            if (conEleccion)
                l.campos += (l.campos.isEmpty() ? QString() : QStringLiteral(",")) + conv + QStringLiteral(") as ") + b;
            else
                l.campos += (l.campos.isEmpty() ? QStringLiteral(" ") : QStringLiteral(", ")) + conv +
                            QStringLiteral(") AS ") + b;
        } else {
            l.nombresCampos += (l.nombresCampos.isEmpty() ? QString() : QStringLiteral(", ")) + b;
            l.campos += (l.campos.isEmpty() ? QString() : QStringLiteral(", ")) + b;
        }
    }
    const QString clave = ClavePaginado(primaryKey);
    auto conClave = [&](QString& lista) { lista += (lista.isEmpty() ? QString() : QStringLiteral(", ")) + clave; };
    if (!conEleccion) {
        if (!l.nombresCampos.contains(QStringLiteral("[ID],")) && !l.nombresCampos.contains(QStringLiteral(", [ID]"))) {
            conClave(l.nombresCampos);
            if (!l.campos.contains(QStringLiteral("[") + primaryKey + QStringLiteral("]"))) conClave(l.campos);
        }
    } else if (!l.nombresCampos.contains(QStringLiteral("[ID],")) &&
               !l.nombresCampos.contains(QStringLiteral(", [ID]"))) {
        // The same test as without a choice: a key read last is not added a second time, which would offer it
        // in the chooser.
        conClave(l.campos);
        conClave(l.nombresCampos);
    }
    return l;
}

QStringList NombresEleccion(const QString& nombresSel) {
    QStringList nombres;
    if (nombresSel.isEmpty()) return nombres;
    for (QString n : Replace(nombresSel, QStringLiteral(", "), QStringLiteral(",")).split(QLatin1Char(','))) {
        n.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        nombres.append(n);
    }
    nombres.removeLast();
    return nombres;
}

}  // namespace grid
