#pragma once
// The one writer of staged rows of AUX_MV_CPTE, for the voucher stager and the receipt stager alike: the row's key
// (the workstation, the voucher, the row kind `Tipo`, the copy), its columns, and the one INSERT that writes it.
#include "data/ListaCampos.h"

#include <QList>
#include <QString>

// The key of every row staged for one voucher.
struct ClaveFila {
    QString Usuario;        // the workstation key
    QString TC;             // in its stored form (" FCC")
    QString IdComprobante;  // branch, number, letter
    QString IdComplemento;
};

// A workstation's key for a voucher's rows, the type in its stored form.
ClaveFila ClaveStaging(const QString& Estacion, const QString& TC, const QString& IdComprobante,
                       const QString& IdComplemento = QStringLiteral("0"));

// One row: its key first, then the columns in the order they were given.
class FilaStaging {
public:
    FilaStaging(const ClaveFila& clave, const QString& Tipo, int Copia = 1);
    // A text column: its literal, the apostrophes doubled.
    FilaStaging& Texto(const QString& columna, const QString& valor);
    // A column whose value is already an SQL literal (a number, Null).
    FilaStaging& Literal(const QString& columna, const QString& literal);

    // "INSERT INTO AUX_MV_CPTE (Usuario,TC,IdComprobante,IdComplemento,Tipo,COPIA,...) VALUES (...)".
    QString Insert() const;

private:
    QList<CampoValor> pares_;
};

// Writes the row in the staging under way. An error of the row's own data raises vb::Error with the provider's
// number (the stager passes the row over); a failure of the database raises FallaStaging.
void EscribeFila(const FilaStaging& fila);

// Runs one more statement of the staging (the clearing, a column update, a copy) the same way.
void EjecutaEnStaging(const QString& sql);
