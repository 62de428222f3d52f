#pragma once
// The order ticket of a kitchen or bar printer as the bytes sent to it: ESC/POS sequences and text lines, each a
// piece of its own, in the order they go to the port. One builder serves the customer ticket (prices, total,
// footer), the kitchen ticket (articles marked "C", quantity still to prepare) and the bar ticket (articles marked
// "B", quantity still to invoice). Texts from data lose their control characters, so only the builder's own
// sequences carry control bytes; a character outside Windows-1252 prints as "?".
#include "platform/vb/Currency.h"
#include "ticketprinter/ConfigComandera.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// One item row as read (the texts of its columns; "" for Null).
struct ItemComandera {
    QString Descripcion;
    QString Cantidad;
    QString CantidadPreparada;
    QString CantidadAFacturar;
    QString Importe;  // unit price
    QString Pesable;
    QString TalleDefault;  // "C" kitchen, "B" bar
};

struct TicketComandera {
    ConfigComandera Registro;
    QString TC;
    QString IdComprobante;
    bool Cocina = false;
    bool Barra = false;
    QDateTime Momento;
    // The voucher's row.
    QString Transporte;  // table number
    QString Cliente;
    QString Importe;     // voucher total
    QString Mozo;        // the waiter's name as stored
    QList<ItemComandera> Items;
    // Settings of group DATOS for blank header lines.
    QString Nombre, Calle, Numero, Localidad;
};

// The pieces of the ticket, in order. Raises what reading a quantity or price raises (6 for an overflow).
QList<QByteArray> ArmaTicketComandera(const TicketComandera& t);

// A priced line: Texto cut or blank-filled to Ancho - 9, "$ " and the amount as "###0.00" right-aligned in 7 (a
// wider amount whole).
QString FormatearLineaComandera(const QString& Texto, const vb::Currency& Importe, int Ancho);

// Kitchen and bar lines of an item: the quantity as "###0.00  " and the description in slices of 27 characters,
// the second and third slice after six blanks; what lies past the 81st character is not printed.
QStringList LineasEnvueltas(const QString& cantidad, const QString& Descripcion);
