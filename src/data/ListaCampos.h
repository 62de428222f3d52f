#pragma once
// Statements that write rows, built as text: the columns of one row are collected as (column, literal) pairs, in
// the shared list gCamposValores or in a list of the writer's own, then rendered into an INSERT or UPDATE appended
// to a batch that GActualizarDatoScript runs as one transaction.
#include "platform/vb/Currency.h"

#include <QList>
#include <QString>
#include <QStringList>

struct CampoValor {
    QString Campo;   // as it stands in the statement, brackets included ("[NUMERO ASIENTO]")
    QString Valor;   // already an SQL literal: 'text', a number with a point, or Null
};

// The pairs of the one statement being collected. Every writer in the process shares it: a statement's pairs are
// rendered before the next statement's are collected. Each thread has its own list.
QList<CampoValor>& gCamposValores();

// Adds one pair; Reiniciar starts the list anew with it. Every apostrophe is removed from Valor (the caller's
// variable too); a value reading NULL in any case becomes the keyword Null whatever Tipo says, any other the
// literal of Tipo ("'" text, "@" number).
void AgregaCampoValor(const QString& Campo, QString& Valor, const QString& Tipo, bool Reiniciar);
void AgregaCampoValor(const QString& Campo, const QString& Valor, const QString& Tipo, bool Reiniciar);
// The same pair appended to a statement's own list, for writers that collect their pairs as a value.
void AgregaCampoValor(QList<CampoValor>& Pares, const QString& Campo, const QString& Valor, const QString& Tipo);

// One INSERT written straight into its text, column by column, with the literals AgregaCampoValor gives: no pair
// list and no intermediate values. A save writes its rows this way.
class FilaInsert {
public:
    FilaInsert();
    // AgregaCampoValor's "'" literal: apostrophes removed, NULL in any case the keyword Null, else 'text'.
    void Texto(QLatin1StringView Campo, QStringView Valor);
    // AgregaCampoValor's "@" literal of a text: the amount it reads as under the regional settings, with a point.
    void Numero(QLatin1StringView Campo, const QString& Valor);
    // The "@" literal of a value already parsed: what the text the workstation writes for it would give.
    void Numero(QLatin1StringView Campo, vb::Currency Valor);
    void Numero(QLatin1StringView Campo, int32_t Valor);
    // "INSERT INTO " Tabla " (columns) VALUES (literals)", as ArmaSentenciaSQL renders the same pairs.
    QString Insert(QStringView Tabla) const;

private:
    void campo(QLatin1StringView Campo);
    QString columnas_;
    QString valores_;
};

// Appends an UPDATE (EsUpdate) or an INSERT of the pairs on Tabla to Lote, then one empty entry. A Condicion
// without WHERE gets " WHERE " in front (the caller's variable too). The pairs are left as one empty element
// unless Conservar.
void ArmaSentenciaSQL(QList<CampoValor>& Pares, QStringList& Lote, const QString& Tabla, bool EsUpdate,
                      QString& Condicion, bool Conservar = false);
void ArmaSentenciaSQL(QList<CampoValor>& Pares, QStringList& Lote, const QString& Tabla, bool EsUpdate,
                      const QString& Condicion = QString(), bool Conservar = false);

// Appends "(columns) VALUES (values)" to the head of an INSERT already in Texto; Vaciar empties the pairs.
void ArmaValoresInsert(QString& Texto, QList<CampoValor>& Pares, bool Vaciar);

// One WHERE fragment: Campo Operador value for every value, joined by Conector; no blank is added anywhere.
// Comilla "'" makes text literals; an empty Comilla writes numbers. "1=1" when the list is empty.
QString ArmaCondicionLista(const QString& Campo, const QString& Operador, const QStringList& Valores,
                           const QString& Conector, const QString& Comilla, bool IncluyeNulos = false,
                           bool OmiteVacios = false);
