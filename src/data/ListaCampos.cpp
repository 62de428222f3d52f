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

namespace {

enum class Literal { Texto, Numero, Otro };

Literal tipoLiteral(const QString& Tipo) {
    if (Tipo.size() == 1 && Tipo[0] == u'\'') return Literal::Texto;
    if (Tipo.size() == 1 && Tipo[0] == u'@') return Literal::Numero;
    return Literal::Otro;
}

bool esNulo(QStringView valor) {
    return valor.size() == 4 && valor.compare(QLatin1StringView("NULL"), Qt::CaseInsensitive) == 0;
}

// The literal of a value without apostrophes, for the two kinds a row's columns use: SQLValue's text literal (no
// quote left to double) and its number (the amount the text reads as; Currency's text never has a comma).
void anexaLiteral(QString& out, QStringView valor, Literal tipo) {
    if (esNulo(valor)) {
        out += QLatin1StringView("Null");
    } else if (tipo == Literal::Texto) {
        out += u'\'';
        out += valor;
        out += u'\'';
    } else {
        out += suite::gUtilTextos().TextoAMoneda(valor.toString()).toString();
    }
}

// Apostrophes are dropped from every value, so a value never closes its literal.
void anexaSinComillas(QString& out, QStringView valor, Literal tipo) {
    if (!valor.contains(u'\'')) return anexaLiteral(out, valor, tipo);
    QString limpio = valor.toString();
    limpio.remove(QLatin1Char('\''));
    anexaLiteral(out, limpio, tipo);
}

}  // namespace

void AgregaCampoValor(QList<CampoValor>& Pares, const QString& Campo, const QString& Valor, const QString& Tipo) {
    const Literal tipo = tipoLiteral(Tipo);
    QString literal;
    if (tipo != Literal::Otro) {
        anexaSinComillas(literal, Valor, tipo);
    } else {
        QString valor = Valor;
        valor.remove(QLatin1Char('\''));
        literal = esNulo(valor) ? QStringLiteral("Null") : vb::CStr(gDB().SQLValue(valor, Tipo));
    }
    Pares.append({Campo, std::move(literal)});
}

FilaInsert::FilaInsert() {
    columnas_.reserve(512);
    valores_.reserve(512);
}

void FilaInsert::campo(QLatin1StringView Campo) {
    if (!columnas_.isEmpty()) {
        columnas_ += u',';
        valores_ += u',';
    }
    columnas_ += Campo;
}

void FilaInsert::Texto(QLatin1StringView Campo, QStringView Valor) {
    campo(Campo);
    anexaSinComillas(valores_, Valor, Literal::Texto);
}

void FilaInsert::Numero(QLatin1StringView Campo, const QString& Valor) {
    campo(Campo);
    anexaSinComillas(valores_, Valor, Literal::Numero);
}

void FilaInsert::Numero(QLatin1StringView Campo, vb::Currency Valor) {
    campo(Campo);
    valores_ += Valor.toString();
}

void FilaInsert::Numero(QLatin1StringView Campo, int32_t Valor) {
    campo(Campo);
    valores_ += QString::number(Valor);
}

QString FilaInsert::Insert(QStringView Tabla) const {
    QString s;
    s.reserve(Tabla.size() + columnas_.size() + valores_.size() + 32);
    s += QLatin1StringView("INSERT INTO ");
    s += Tabla;
    s += QLatin1StringView(" (");
    s += columnas_;
    s += QLatin1StringView(") VALUES (");
    s += valores_;
    s += u')';
    return s;
}

void AgregaCampoValor(const QString& Campo, const QString& Valor, const QString& Tipo, bool Reiniciar) {
    QString copia = Valor;
    AgregaCampoValor(Campo, copia, Tipo, Reiniciar);
}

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
    // Written into the text in one piece: the audit row of every save passes here.
    qsizetype largo = Texto.size() + 12 + 2 * Pares.size();
    for (const CampoValor& p : Pares) largo += p.Campo.size() + p.Valor.size();
    Texto.reserve(largo);
    const auto anexa = [&](QString CampoValor::*miembro) {
        for (qsizetype i = 0; i < Pares.size(); ++i) {
            if (i > 0) Texto += QLatin1Char(',');
            Texto += std::as_const(Pares)[i].*miembro;
        }
    };
    Texto += QLatin1Char('(');
    anexa(&CampoValor::Campo);
    Texto += QLatin1StringView(") VALUES (");
    anexa(&CampoValor::Valor);
    Texto += QLatin1Char(')');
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
