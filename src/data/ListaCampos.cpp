#include "data/ListaCampos.h"

#include "data/DB_Dll.h"
#include "platform/suite/UtilTextos.h"
#include "platform/tsql/Clauses.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"

QList<CampoValor>& gCamposValores() {
    // One list per thread: a second workstation played on another thread collects its own statements.
    thread_local QList<CampoValor> pares;
    return pares;
}

void AgregaCampoValor(const QString& Campo, QString& Valor, const QString& Tipo, bool Reiniciar) {
    QList<CampoValor>& pares = gCamposValores();
    if (Reiniciar) pares.clear();
    Valor.remove(QLatin1Char('\''));
    AgregaCampoValor(pares, Campo, Valor, Tipo);
}

void AgregaCampoValor(QList<CampoValor>& Pares, const QString& Campo, const QString& Valor, const QString& Tipo) {
    QString valor = Valor;
    valor.remove(QLatin1Char('\''));
    const bool nulo = valor.size() == 4 && valor.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
    Pares.append({Campo, nulo ? QStringLiteral("Null") : vb::CStr(gDB().SQLValue(valor, Tipo))});
}

void AgregaCampoValor(const QString& Campo, const QString& Valor, const QString& Tipo, bool Reiniciar) {
    QString copia = Valor;
    AgregaCampoValor(Campo, copia, Tipo, Reiniciar);
}

namespace {

QString unidos(const QList<CampoValor>& pares, QString CampoValor::*miembro) {
    QStringList partes;
    partes.reserve(pares.size());
    for (const CampoValor& p : pares) partes << p.*miembro;
    return partes.join(QLatin1Char(','));
}

}  // namespace

void ArmaSentenciaSQL(QList<CampoValor>& Pares, QStringList& Lote, const QString& Tabla, bool EsUpdate,
                      QString& Condicion, bool Conservar) {
    QString sentencia;
    if (EsUpdate) {
        QStringList asignaciones;
        asignaciones.reserve(Pares.size());
        for (const CampoValor& p : Pares) asignaciones << p.Campo + QStringLiteral(" = ") + p.Valor;
        if (!tsql::hasTopLevelWhere(Condicion))
            Condicion = QStringLiteral(" WHERE ") + Condicion;
        sentencia = QStringLiteral("UPDATE ") + Tabla + QStringLiteral(" SET ") + asignaciones.join(QLatin1Char(',')) +
                    QLatin1Char(' ') + Condicion;
    } else {
        sentencia = QStringLiteral("INSERT INTO ") + Tabla + QLatin1Char(' ');
        ArmaValoresInsert(sentencia, Pares, false);
    }
    Lote << sentencia << QString();
    if (!Conservar) Pares = QList<CampoValor>(1);
}

void ArmaSentenciaSQL(QList<CampoValor>& Pares, QStringList& Lote, const QString& Tabla, bool EsUpdate,
                      const QString& Condicion, bool Conservar) {
    QString copia = Condicion;
    ArmaSentenciaSQL(Pares, Lote, Tabla, EsUpdate, copia, Conservar);
}

void ArmaValoresInsert(QString& Texto, QList<CampoValor>& Pares, bool Vaciar) {
    Texto += QLatin1Char('(') + unidos(Pares, &CampoValor::Campo) + QStringLiteral(") VALUES (") +
             unidos(Pares, &CampoValor::Valor) + QLatin1Char(')');
    if (Vaciar) Pares.clear();
}

namespace {

// The literal of one listed value: its quote character doubled inside; without a quote character, a number
// written from its parsed value (when the money type holds it), or else a text literal, so that a value never
// becomes SQL of its own.
QString literalDeLista(const QString& valor, const QString& comilla) {
    if (comilla.isEmpty()) {
        if (suite::gUtilTextos().EsMoneda(valor)) return vb::CStr(gDB().SQLValue(valor, QStringLiteral("@")));
        return vb::CStr(gDB().SQLValue(valor, QStringLiteral("'")));
    }
    QString cuerpo = valor;
    cuerpo.replace(comilla, comilla + comilla);
    return comilla + cuerpo + comilla;
}

}  // namespace

QString ArmaCondicionLista(const QString& Campo, const QString& Operador, const QStringList& Valores,
                           const QString& Conector, const QString& Comilla, bool IncluyeNulos, bool OmiteVacios) {
    // Any failure keeps the surrounding WHERE valid.
    if (Valores.isEmpty()) return QStringLiteral("1=1");
    try {
        QString condicion = Campo + Operador + literalDeLista(Valores.first(), Comilla);
        for (qsizetype i = 1; i < Valores.size(); ++i) {
            if (OmiteVacios && vb::Trim(Valores[i]).isEmpty()) continue;
            condicion += Conector + Campo + Operador + literalDeLista(Valores[i], Comilla);
        }
        if (IncluyeNulos) condicion += Conector + Campo + QStringLiteral(" is null ");
        return condicion;
    } catch (const vb::Error&) {
        return QStringLiteral("1=1");
    }
}
