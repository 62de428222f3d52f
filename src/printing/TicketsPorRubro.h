#pragma once
// The tickets of an order (NP) by article category and business unit: after each copy, for every configured
// "NPS_IMPRESION_" row, the copy's report restricted to the order's articles of the row's categories and units, on
// the row's printer (the destination stays the copy's).
#include "platform/vb/StepRunner.h"

#include <QString>
#include <QStringList>
#include <functional>

struct DatosTicket {
    QString TC, IdComprobante;
    QStringList Orden;
    QString Seleccion;      // the copy's selection formula
    QString Archivo;        // the copy's report file
    QString LeyendaCopia;   // the copy's caption
};

// Each step runs through `paso` (the voucher printer's error handling); false when the operator chose to leave.
bool ImprimeTicketsPorRubro(const DatosTicket& d, const std::function<bool(const vb::Step&)>& paso);
