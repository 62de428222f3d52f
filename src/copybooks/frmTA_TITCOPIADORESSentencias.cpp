#include "copybooks/frmTA_TITCOPIADORESSentencias.h"

#include "platform/suite/LiteralesSQL.h"
#include "platform/suite/UtilTextos.h"

namespace copiadores {

namespace {

QString Codigo4(const QString& Codigo) { return suite::gUtilTextos().FormatoCodigo(Codigo, 4); }

// A bound between the quotes of a statement or a formula: both double the apostrophe.

}  // namespace

QString SentenciaTitulos(const QString& Tabla) { return QStringLiteral("SELECT * FROM ") + Tabla; }

QString SentenciaComprobantes() {
    return QStringLiteral("SELECT * ") + QStringLiteral("FROM VT_TA_CPTE  ") +
           QStringLiteral("WHERE (CODIGO <> '\u00FFRS') ");
}

QString SentenciaGrabacionTitulo(const QString& Codigo) {
    return QStringLiteral("SELECT fechahora_grabacion FROM TA_TITCOPIADORES WHERE CODIGO=") +
           suite::LiteralTexto(Codigo4(Codigo));
}

QString SentenciaBorraTitulo(const QString& Codigo) {
    return QStringLiteral("DELETE FROM TA_TITCOPIADORES WHERE CODIGO=") + suite::LiteralTexto(Codigo4(Codigo));
}

QString SentenciaPlanillaTitulos(const QString& Tabla) {
    return QStringLiteral("SELECT CODIGO,DESCRIPCION,DESDE,HASTA FROM ") + Tabla;
}

QString SentenciaPlanillaCuentasVarias(const QString& Condicion) {
    return QStringLiteral("select CODIGO,DESCRIPCION,DV from ma_cuentas where ") + Condicion;
}

QString ItemComprobante(const QString& Descripcion, const QString& Codigo) {
    return Descripcion + QStringLiteral(" /     ") + Codigo4(Codigo);
}

QString CodigoDeItem(const QString& Item) { return Item.right(4); }

bool ExistePalabra(const QString& Texto, const QString& Palabra, const QString& Separador) {
    if (Texto.trimmed().isEmpty()) return false;
    const QString palabra = Palabra.trimmed();
    const auto igual = [&](const QString& pieza) { return pieza.trimmed().compare(palabra, Qt::CaseInsensitive) == 0; };
    qsizetype desde = 0;
    while (!Separador.isEmpty()) {
        const qsizetype en = Texto.indexOf(Separador, desde, Qt::CaseInsensitive);
        if (en < 0) break;
        if (igual(Texto.mid(desde, en - desde))) return true;
        desde = en + Separador.size();
    }
    const QString resto = Texto.mid(desde);
    return !resto.trimmed().isEmpty() && igual(resto);
}

namespace {

// One AND chain of the titles' ranges, flat, as the suite writes it.
QString CadenaDeRangos(const QList<QPair<QString, QString>>& Rangos, Dialecto Cual) {
    QString texto;
    bool primero = true;
    for (const auto& [desdeGuardado, hastaGuardado] : Rangos) {
        if (Cual == Dialecto::Sql) {
            const QString d = suite::LiteralTexto(desdeGuardado.trimmed()),
                          h = suite::LiteralTexto(hastaGuardado.trimmed());
            texto += (primero ? QStringLiteral(" (ltrim(codigo)< ") : QStringLiteral(" AND (ltrim(codigo)< ")) + d +
                     QStringLiteral(" OR ltrim(codigo)> ") + h + (primero ? QStringLiteral(") ") : QStringLiteral(")"));
        } else {
            const QString campo = Cual == Dialecto::FormulaCuentas ? QStringLiteral("{ma_cuentas.codigo}")
                                                                   : QStringLiteral("{Aux_Mayores.CUENTA}");
            texto += (primero ? QStringLiteral("(") : QStringLiteral(" AND (")) + campo + QStringLiteral(" < ") +
                     suite::LiteralTexto(desdeGuardado) + QStringLiteral(" OR ") + campo + QStringLiteral(" > ") +
                     suite::LiteralTexto(hastaGuardado) + (primero ? QStringLiteral(")") : QStringLiteral(") "));
        }
        primero = false;
    }
    return texto.trimmed();
}

// The engines nest an AND chain one level per term, and refuse about a thousand levels: past this many titles the
// chain is cut into groups of this many, each in parentheses, and the groups joined the same way, so the condition
// is only as deep as a group times the levels of grouping.
constexpr qsizetype kRangosPorGrupo = 100;

QString Agrupa(const QStringList& Partes) {
    QStringList grupos;
    for (qsizetype i = 0; i < Partes.size(); i += kRangosPorGrupo)
        grupos << QStringLiteral("(") + Partes.mid(i, kRangosPorGrupo).join(QStringLiteral(") AND (")) +
                      QStringLiteral(")");
    return grupos.size() == 1 ? grupos.front() : Agrupa(grupos);
}

}  // namespace

QString CondicionCuentasVarias(const QList<QPair<QString, QString>>& Rangos, Dialecto Cual) {
    QString texto;
    if (Rangos.size() <= kRangosPorGrupo) {
        texto = CadenaDeRangos(Rangos, Cual);
    } else {
        QStringList cadenas;
        for (qsizetype i = 0; i < Rangos.size(); i += kRangosPorGrupo)
            cadenas << CadenaDeRangos(Rangos.mid(i, kRangosPorGrupo), Cual);
        texto = Agrupa(cadenas);
    }
    texto = texto.trimmed();
    // Without a title every account is outside the ranges: the closing clause alone stands.
    const QString cierre = Cual == Dialecto::Sql              ? QStringLiteral("titulo = 0")
                           : Cual == Dialecto::FormulaCuentas ? QStringLiteral("not {ma_cuentas.titulo}")
                                                              : QString();
    if (cierre.isEmpty()) return texto;
    return texto.isEmpty() ? cierre : texto + QStringLiteral(" and ") + cierre;
}

}  // namespace copiadores
