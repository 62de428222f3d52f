#pragma once
// The input and product rows of a staged voucher ('IN'), each with its batch text and the dispatch row of its
// batch ('XX'), closed by the batch summary ('ZZ'); and the still pending input lines of the order (NP) a retail
// delivery note (RM) was made from.
#include "printing/GeneraAuxiliarComprobantes.h"

#include <QString>

// Nothing for a task sheet.
void AgregaInsumos(ComprobanteEnStaging& c);
// Only for a voucher made from an order (TcOrigen NP); its rows carry the staged voucher's identity.
void AgregaInsumosNP(ComprobanteEnStaging& c);

// The printed form of a dispatch field: a text that reads as a date as dd/mm/yyyy, any other text unchanged.
QString FechaDespacho(const QString& texto);
