/*
 * Builds the SQL text that narrows, orders and inspects a lookup's SELECT, and picks the program
 * that adds a record to its table; it runs nothing itself. A LIKE search parses the statement once
 * into clauses, cuts off the trailing GROUP BY or ORDER BY, chooses the joining word and puts
 * base, condition and tail back together.
 */
#include "lookup/Lib_FrmCons3Sentencias.h"

#include "platform/suite/LiteralesSQL.h"
#include "platform/suite/UtilTextos.h"
#include "platform/tsql/Clauses.h"

#include <QRegularExpression>

QString TablaDeConsulta(const QString& sql) {
    const int desde = tsql::Clauses(sql).find("FROM");
    if (desde < 0) return QString();
    // In "select * from V_TA_RUBROS where x=1" the keyword is at 9, so the name is cut from 13 and
    // its end sought from 14; the blank at 25 closes it and the trim drops the leading one.
    const int inicio = desde + 4;
    // The blank that ends the name is looked for from the second character after "from", so the blank right
    // after the keyword does not end it.
    int fin = sql.indexOf(QLatin1Char(' '), inicio + 1);
    // The table name may be the last word of the statement.
    if (fin < 0) fin = sql.size();
    return sql.mid(inicio, fin - inicio).trimmed();
}

PartesConsulta PartesParaBusqueda(const QString& sql, const QString& base) {
    return PartesParaBusqueda(tsql::Clauses(sql), sql, base);
}

PartesConsulta PartesParaBusqueda(const tsql::Clauses& clausulas, const QString& sql, const QString& base) {
    PartesConsulta p{base, QString()};
    // GROUP BY goes before ORDER BY, so the first of the two takes the other with it.
    const int corte = clausulas.findAny({"GROUP BY", "ORDER BY"});
    // With a clause to cut, the base comes from sql and the caller's base is dropped; that base
    // survives only when there is nothing to cut.
    if (corte >= 0) {
        p.cola = sql.mid(corte);
        p.base = sql.left(corte);
    }
    return p;
}

QString UnionCondicion(const tsql::Clauses& clausulas, const QString& sql, const PartesConsulta& p) {
    // The tail's length, counted back from the end of sql, gives the cut position, so p must have
    // been split from this same sql. With no tail the limit lies past the end and the whole
    // statement counts.
    const int fin = p.cola.isEmpty() ? int(sql.size()) + 1 : int(sql.size() - p.cola.size());
    return clausulas.whereBefore(fin) >= 0 ? QStringLiteral(" and ") : QStringLiteral(" where ");
}

QString SentenciaBusquedaLike(const QString& sql, const QString& base, const QString& campo, QString& texto,
                              bool usaLike) {
    const tsql::Clauses clausulas(sql);
    const PartesConsulta p = PartesParaBusqueda(clausulas, sql, base);
    QString calificador;
    if (p.base.contains(QLatin1String("stk_ma_articulos."), Qt::CaseInsensitive))
        calificador = QStringLiteral("stk_ma_articulos.");
    // Tested second, so this prefix wins when the base mentions both tables; with neither, the
    // column goes unqualified.
    if (p.base.contains(QLatin1String("v_ma_articulos."), Qt::CaseInsensitive))
        calificador = QStringLiteral("v_ma_articulos.");
    // The word is chosen from sql but follows p.base, so a caller's base must have a WHERE exactly
    // when sql does.
    const QString union_ = UnionCondicion(clausulas, sql, p);
    if (usaLike) {
        // Works on a copy, so the caller's text stays as typed: "ab cd" searches '%ab%cd%'.
        QString patron = texto;
        patron.replace(QLatin1Char(' '), QLatin1Char('%'));
        return p.base + union_ + calificador + campo + QStringLiteral(" like '%") + suite::TextoLiteral(patron) +
               QStringLiteral("%' ") + p.cola;
    }
    texto = suite::gUtilTextos().Reemplaza(texto, QStringLiteral("*"), QStringLiteral("%"));
    return p.base + union_ + calificador + campo + QStringLiteral(" like '") + suite::TextoLiteral(texto) +
           QStringLiteral("%' ") + p.cola;
}

int TopDeSentencia(const QString& sql) {
    static const QRegularExpression top(QStringLiteral(R"(^\s*select\s+(?:distinct\s+|all\s+)?top\s*\(?\s*(\d+))"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = top.match(sql);
    // "select top (50) *" gives 50; a number too big for an int also gives 0, the same as no
    // limit.
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

QString SentenciaOrdenFecha(const QString& sql, const QString& columna) {
    // Makes a repeated call harmless: a statement already ordered here comes back as it is.
    if (tsql::Clauses(sql).find("ORDER BY") >= 0) return sql;
    if (columna.compare(QLatin1String("fechahorafinromaneo"), Qt::CaseInsensitive) == 0)
        return sql + QStringLiteral(" order by ") + columna + QStringLiteral(" desc ");
    return sql + QStringLiteral(" order by ") + columna;
}

QString SentenciaFaltanteStock(const QDateTime& fechaHora, const QString& idArticulo, const QString& descripcion,
                               const QString& usuario) {
    return QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora,IdArticulo,Descripcion,Usuario) values(") +
           suite::LiteralFecha(fechaHora) + QStringLiteral(",") +
           suite::LiteralTexto(suite::gUtilTextos().FormatoCodigo(idArticulo, 25)) + QStringLiteral(",") +
           suite::LiteralTexto(descripcion.trimmed()) + QStringLiteral(",") + suite::LiteralTexto(usuario) +
           QStringLiteral(")");
}

ProgramaNuevo ProgramaNuevoDeTabla(const QString& tablaConsulta) {
    const QString t = tablaConsulta.trimmed().toUpper();
    // Names are compared in upper case, but the parameter keeps the caller's casing.
    if (t == QLatin1String("V_TA_RUBROS") || t == QLatin1String("V_TA_UNIDAD"))
        return {QStringLiteral("SHELL:V_TA_TABLAS"), tablaConsulta.trimmed()};
    // Customers and suppliers open the same program; only the parameter, 1 or 0, tells them apart.
    if (t == QLatin1String("VT_CLIENTES")) return {QStringLiteral("SHELL:V_MA_CLIENTES"), QStringLiteral("1")};
    if (t == QLatin1String("VT_PROVEEDORES")) return {QStringLiteral("SHELL:V_MA_CLIENTES"), QStringLiteral("0")};
    if (t == QLatin1String("V_TA_TECNICOS")) return {QStringLiteral("SHELL:V_TA_Tecnicos"), QString()};
    if (t == QLatin1String("V_TA_VENDEDORES")) return {QStringLiteral("SHELL:V_TA_VENDEDORES"), QString()};
    if (t == QLatin1String("V_MA_ARTICULOS") || t == QLatin1String("VT_MA_ARTICULOS"))
        return {QStringLiteral("SHELL:V_MA_ARTICULOS"), QString()};
    return {QStringLiteral("SHELL:V_TA_TABLAS"), tablaConsulta.trimmed()};
}
