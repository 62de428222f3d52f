#pragma once
// The statements of the voucher stager's detail sections (tasks, inputs and products, batches and dispatches,
// pending order inputs) and of the category tickets, as texts (pure: no database). Every value enters through the
// literal helpers; voucher types in their stored form.
#include "printing/FilaStaging.h"

#include <QList>
#include <QString>
#include <QStringList>

// ---- Tasks. IdTarea empty: every planned task of the voucher.
QString SentenciaTareas(const QString& Where, const QString& IdTarea);
QString SentenciaDiarios(const QString& Where, const QString& IdTarea);
// The title of the task band: to be done for a quote (PR) or a work order (OT), done otherwise.
QString TituloTareas(const QString& TC);

// A task row ('TA'): the printed columns of a planned task or a diary entry.
struct FilaTarea {
    QString IdTarea, Texto, Tiempo, ValorHora, Total, ValorHoraSinIva;
};
FilaStaging FilaDeTarea(const ClaveFila& k, const FilaTarea& f);
// The rich-text row that follows a task row: the additional description in COLUMNA2.
FilaStaging FilaDeTareaRTF(const ClaveFila& k, const QString& IdTarea, const QString& Rtf);
// Whether an additional description is rich text.
bool EsTextoRTF(const QString& texto);

// ---- Inputs and products.
QString SentenciaInsumos(const QString& Where);
QString TituloInsumos(const QString& TC);
// The input lines of an order (NP) and the test of one still pending.
QString SentenciaInsumosNP(const QString& ComprobanteOrigen);
QString CondicionPendienteNP(const QString& IdComprobante, const QString& IdArticulo);

// The columns 6 to 21 of an 'IN' row, as texts (they are quoted here) and CANTIDAD_ORIGEN as its number literal.
struct FilaInsumo {
    QString Articulo, Descripcion, Unidad, Columna4, Importe, Total, ImporteSinIva, Lote, Serie, PorcDto, Impuestos,
        ControladoPor, CantidadUd, UnidadBase, EquivUdBase, CantidadOrigen;
};
FilaStaging FilaDeInsumo(const ClaveFila& k, const FilaInsumo& f);

// ---- Dispatches: the lookup of a batch, and the 'XX' row written once per voucher and text.
QString SentenciaDespacho(const QString& TextoLote);
QString SentenciaRenglonDespacho(const ClaveFila& k, const QString& TextoLote);

// ---- Category tickets of an order.
QString SentenciaConfigTickets();
// The filter of a ticket row's ValorAux ("5,12|1"): categories and business units; "" when it names no code or
// holds no "|".
QString FiltroTicket(const QString& ValorAux);
QString SentenciaArticulosTicket(const QString& TC, const QString& IdComprobante, const QString& filtro);
// The copy's selection restricted to the staged rows of the articles.
QString SeleccionTicket(const QString& Seleccion, const QStringList& articulos);
