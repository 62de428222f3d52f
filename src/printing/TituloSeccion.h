#pragma once
// The rows that frame a detail section of a staged voucher: its title band and the batch-summary row.
#include "printing/GeneraAuxiliarComprobantes.h"

#include <QString>

// Lineas rows, the 'M' row with the title at Lineas \ 2 and blank '3' rows around it (one row at least).
void InsertaTituloSeccion(const ComprobanteEnStaging& c, const QString& TituloSeccion);
// The 'ZZ' row carrying the voucher's batches in Seccion.
void InsertaRenglonLotes(const ComprobanteEnStaging& c, const QString& TextoLotes);
