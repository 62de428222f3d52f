#pragma once
// One staging of a receipt or payment order into the workstation's rows of AUX_MV_CPTE: its state and its steps.
// Each body row sets one applied document (left) beside one means of payment (right). Both lists are read whole
// before the body is written and walked by explicit positions; nothing holds a live cursor.
#include "platform/ado/Recordset.h"
#include "platform/vb/Currency.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Variant.h"
#include "printing/FilaStaging.h"
#include "receipts/FilasChequeTarjeta.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <cstdint>

// The rows of a query, read whole, with the position of the current one.
class ListaLeida {
public:
    // Reads every row of an open recordset (a closed one gives no rows).
    void Carga(ado::Recordset& rs);
    // For fixtures and benchmarks: rows of named columns.
    void Pon(const QStringList& columnas, const QList<QList<vb::Variant>>& filas);

    int Cuenta() const { return int(filas_.size()); }
    int Posicion() const { return pos_; }
    bool HayFila() const { return pos_ >= 0 && pos_ < filas_.size(); }
    void Primera() { pos_ = 0; }
    // Past the end stays past the end.
    void Siguiente() {
        if (HayFila()) ++pos_;
    }
    // A column of the current row (names without regard to case): 3021 without a current row, 3265 for a name the
    // list does not have.
    vb::Variant Campo(const QString& nombre) const;
    // The column as text, "" for Null.
    QString Texto(const QString& nombre) const;

private:
    QHash<QString, int> indice_;
    QList<QList<vb::Variant>> filas_;
    int pos_ = 0;
};

// The body row being added: the columns written so far (a column not written stays Null).
struct FilaRecibo {
    QMap<QString, vb::Variant> columnas;
    void Pon(const QString& columna, const vb::Variant& valor) { columnas.insert(columna.toUpper(), valor); }
    // "" for a column not written.
    QString Texto(const QString& columna) const;
};

// Running totals of one staging (money, four decimals).
struct TotalesRecibo {
    vb::Currency Cpte, Aplicado, Saldo, MP;
    vb::Currency RetIVA, RetOtra, RetIBrtos, RetGanancias, RetSUSS, Descuentos;
};

// Which way the payment-means step decided the row: a line went to a total (right half empty), a line filled the
// right half, or the lines ran out (right half empty).
enum class DecisionMedio { Total, Fila, Agotadas };

class StagingRecibo {
public:
    // The arguments of GeneraAuxiliarRecibo_PagoCobranza; Formulas is the caller's list. The rows carry Estacion.
    StagingRecibo(const QString& Estacion, const QString& TC, const QString& Sucursal, const QString& Numero,
                  const QString& Letra, const QString& CuentaFiltro, QStringList& Formulas, int32_t Copias,
                  int32_t Items);

    // The whole staging, as one unit of the database: a failure of the database rolls it back whole (the
    // workstation's earlier rows stay) and tells the operator, who may stage again. False when it was refused:
    // nothing may be printed from the staged rows, and Formulas is as the caller gave it.
    bool Ejecuta();

    // ---- Arguments.
    QString Estacion;
    QString TC, Sucursal, Numero, Letra, CuentaFiltro;
    QStringList& Formulas;
    int32_t Copias, Items;

    // ---- Values of the staging.
    bool IncluirCuitLibrador = false;
    bool EsCobranza = false;
    QString ctaDescuento;
    QString Concepto;
    ClaveFila Clave;   // the key of every row written (its workstation that of every row deleted and counted)
    ListaLeida Aplic;     // applied documents
    ListaLeida Asientos;  // the voucher's journal lines (rsPay in either role)
    int countAplic = 0, countAsientos = 0;
    bool AplicacionesConducen = true;  // which list drives the body
    TotalesRecibo Totales;
    FilaRecibo Fila;  // the body row being added

    // ---- The payment-means step and what its head leaves for the cases.
    QString CuentaLinea;       // the examined line's account, as stored
    bool OmiteLinea = false;   // the line-skip flag of the account filter
    QString DescripcionCuenta; // set by the probe that recognised the case
    DecisionMedio CargaMedioDePago();

    // ---- Steps of the body (public for the steps that other files add).
    // Left half of the current applied document, each lookup a step of its own; false when the operator left.
    bool CargaAplicado();
    // Adds the row's document amount, applied amount and balance to their totals.
    void SumaAplicado();
    // A new body row, its key set.
    void NuevaFila();
    // Writes the body row as it stands, through the one writer of staged rows.
    void GrabaFila();
    // The payment-means amount as the row shows it ("########0.00") and adds it to TotalMP.
    void PonImporteMedio(const vb::Currency& importe);
    // Currency columns of a cash or DC row: code, rate and the amount in the line's own currency.
    void PonMonedaMedio();
    // The sign rule of cash and DC rows: the line's amount, negated on the side that gives money back.
    vb::Currency ImporteConSigno() const;
    // The examined line's amount as money.
    vb::Currency ImporteLinea() const;

    // Runs steps under the staging's error treatment: 401 and the provider's rejected command pass over (logged
    // with the statement), any other error of the data asks AvisoError; a failure of the database ends the unit.
    // False when the operator chose to leave.
    bool Pasos(std::initializer_list<vb::StepRef> pasos);
    // The statement a failure is logged with.
    QString UltimaSentencia;
    // A line of the error log under the staging's name.
    static void Registra(const QString& mensaje);

private:
    // Head of each examined line: its account, the line-skip flag, the discount account blanked by the filter,
    // the concept.
    void CabezaMedio();
    // Cases 1 to 5: a withholding or the discount; the amount to its total.
    bool CasoRetencionOtra();
    bool CasoRetencionesYDescuento();
    // Case 6: a cash row.
    bool CasoEfectivo();
    // Case 7: a cheque, bank-cheque or bank-debit row (a cheque makes its row even on a skipped line).
    bool CasoChequeBanco();
    // Case 8: a card row; case 9: a DC row, built as a cash row.
    bool CasoTarjeta();
    bool CasoDC();
    // Writes a cheque or card half into the row and its amount into TotalMP.
    void PonMitad(const MitadMedioDePago& m);
    // After the body: the other vouchers printed with this one, filler rows, copies and the header withholdings,
    // each statement a step; false when the operator left.
    bool Cierre();
    bool OtrosComprobantes();
    bool FilasRelleno();
    bool CopiasRecibo();
    bool RetencionesCabecera();
    // The report formulas of the totals.
    bool EscribeFormulas();
    // The flags, the discount account, the workstation's rows deleted, both lists read: false when both are empty
    // or the operator left.
    bool Inicio();
    // One run inside the unit.
    void Staging();
    // The body-row loop, then the documents still waiting when the journal lines ran out.
    bool Cuerpo();
    // A read run on the connection itself: the fields of its first row; false when it returns none.
    bool Lee(const QString& sql, const QStringList& campos, QList<vb::Variant>& valores);
};
