#include "lookup/Lib_FrmCons3Sentencias.h"

#include "platform/suite/LiteralesSQL.h"
#include "platform/suite/UtilTextos.h"

QString TablaDeConsulta(const QString& sql) {
    const int desde = sql.indexOf(QLatin1String("from"), 0, Qt::CaseInsensitive);
    if (desde < 0) return QString();
    const int inicio = desde + 4;
    // The blank that ends the name is looked for from the second character after "from", so the blank right
    // after the keyword does not end it.
    int fin = sql.indexOf(QLatin1Char(' '), inicio + 1);
    if (fin < 0) fin = sql.size();
    return sql.mid(inicio, fin - inicio).trimmed();
}

PartesConsulta PartesParaBusqueda(const QString& sql, const QString& base) {
    PartesConsulta p{base, QString()};
    if (sql.contains(QLatin1String("order"), Qt::CaseInsensitive)) {
        const int en = sql.indexOf(QLatin1String("order by"), 0, Qt::CaseInsensitive);
        if (en >= 0) {
            p.cola = sql.mid(en);
            p.base = sql.left(en);
        }
    }
    const int grupo = sql.indexOf(QLatin1String("group by"), 0, Qt::CaseInsensitive);
    if (grupo >= 0 && !sql.mid(grupo).trimmed().isEmpty()) {
        p.cola = sql.mid(grupo);
        p.base = sql.left(grupo);
    }
    return p;
}

QString SentenciaBusquedaLike(const QString& sql, const QString& base, const QString& campo, QString& texto,
                              bool usaLike) {
    const PartesConsulta p = PartesParaBusqueda(sql, base);
    QString calificador;
    if (p.base.contains(QLatin1String("stk_ma_articulos."), Qt::CaseInsensitive))
        calificador = QStringLiteral("stk_ma_articulos.");
    if (p.base.contains(QLatin1String("v_ma_articulos."), Qt::CaseInsensitive))
        calificador = QStringLiteral("v_ma_articulos.");
    const QString union_ =
        sql.contains(QLatin1String("where"), Qt::CaseInsensitive) ? QStringLiteral(" and ") : QStringLiteral(" where ");
    if (usaLike) {
        QString patron = texto;
        patron.replace(QLatin1Char(' '), QLatin1Char('%'));
        return p.base + union_ + calificador + campo + QStringLiteral(" like '%") + suite::TextoLiteral(patron) +
               QStringLiteral("%' ") + p.cola;
    }
    texto = suite::gUtilTextos().Reemplaza(texto, QStringLiteral("*"), QStringLiteral("%"));
    return p.base + union_ + calificador + campo + QStringLiteral(" like '") + suite::TextoLiteral(texto) +
           QStringLiteral("%' ") + p.cola;
}

QString SentenciaOrdenFecha(const QString& sql, const QString& columna) {
    if (sql.contains(QLatin1String("order"), Qt::CaseInsensitive)) return sql;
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
    if (t == QLatin1String("V_TA_RUBROS") || t == QLatin1String("V_TA_UNIDAD"))
        return {QStringLiteral("SHELL:V_TA_TABLAS"), tablaConsulta.trimmed()};
    if (t == QLatin1String("VT_CLIENTES")) return {QStringLiteral("SHELL:V_MA_CLIENTES"), QStringLiteral("1")};
    if (t == QLatin1String("VT_PROVEEDORES")) return {QStringLiteral("SHELL:V_MA_CLIENTES"), QStringLiteral("0")};
    if (t == QLatin1String("V_TA_TECNICOS")) return {QStringLiteral("SHELL:V_TA_Tecnicos"), QString()};
    if (t == QLatin1String("V_TA_VENDEDORES")) return {QStringLiteral("SHELL:V_TA_VENDEDORES"), QString()};
    if (t == QLatin1String("V_MA_ARTICULOS") || t == QLatin1String("VT_MA_ARTICULOS"))
        return {QStringLiteral("SHELL:V_MA_ARTICULOS"), QString()};
    return {QStringLiteral("SHELL:V_TA_TABLAS"), tablaConsulta.trimmed()};
}
