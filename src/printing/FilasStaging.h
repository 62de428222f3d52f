#pragma once
// Rows a detail section stages from its field/value pairs.
#include "printing/GeneraAuxiliarComprobantes.h"
#include "printing/SentenciasDetalle.h"

// Inserts one row of AUX_MV_CPTE from the pairs, collected in the shared field/value list; an error the connection
// reports raises, so the step that ran it is skipped.
void InsertaFilaAux(const QList<CampoValor>& pares);

// The key of the rows staged for the voucher: this workstation's, the voucher's type and identity.
ClaveFila ClaveDe(const ComprobanteEnStaging& c);
