#pragma once
// The receipt and payment-order stager: replaces the workstation's rows of AUX_MV_CPTE by the voucher's body rows,
// each an applied document beside a means of payment taken from the voucher's journal entry.
#include "printing/ContextoImpresion.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// TC: CB, CBCT, CBFP (receipts) or PG, OPG, PGFP (payment orders), any case. CuentaFiltro: an account whose lines
// are treated apart (empty for none). Formulas: the caller's formula list (position 0 is the caller's). Copias: copies
// of the body; Items: body rows the printed form expects (-1 for none). Errors 401 and a command the database
// rejects pass over (logged); any other asks AvisoError: 4 retries the step, 5 goes on, anything else leaves with
// the rows saved so far. The staging is one unit of the database: a failure of the database rolls it back whole and
// tells the operator, who may stage again; false then, and nothing may be printed from the staged rows.
bool GeneraAuxiliarRecibo_PagoCobranza(const QString& TC, const QString& Sucursal, const QString& Numero,
                                       const QString& Letra, const QString& CuentaFiltro, QStringList& Formulas,
                                       int32_t Copias, int32_t Items);
// The same for the context's workstation.
bool GeneraAuxiliarRecibo_PagoCobranza(const ContextoImpresion& ctx, const QString& TC, const QString& Sucursal,
                                       const QString& Numero, const QString& Letra, const QString& CuentaFiltro,
                                       QStringList& Formulas, int32_t Copias, int32_t Items);
