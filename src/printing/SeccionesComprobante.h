#pragma once
// The sections of the voucher stager that frame a voucher: its header values and header row, the section title
// band and batch-summary row every detail section shares, the other concepts, the footer row, and the three
// columns set on every row of the voucher at its end. Each reads the stager's state of the voucher being staged;
// a statement that fails raises, and the stager passes the step over (logged).
#include "printing/FilaStaging.h"
#include "printing/GeneraAuxiliarComprobantes.h"

#include <QString>

namespace ado {
class Recordset;
}

// The key of the rows staged for the voucher: this workstation's, the voucher's type and identity.
ClaveFila ClaveDe(const ComprobanteEnStaging& c);

// ---- Header values and header row.
// Fills, from the current row of the voucher query, the voucher's identity, its filter `Where`, `CAE` (FC, NC and
// ND only), `EsFCE`, `Moneda` ("1" when blank), `ImporteEnLetras` (in the currency's own name above currency 1)
// and the row values later sections read. A lookup that fails leaves its value empty and is logged.
void ValoresEncabezado(const ado::Recordset& rs, ComprobanteEnStaging& c);
// The tax authority's credit-invoice codes.
bool EsCodigoFCE(const QString& CodCpteAfip);
// Whether a text holds an apostrophe.
bool TieneApostrofe(const QString& Texto);
// The voucher's first row: its first header observation, or "." when it has none. Nothing for a task sheet.
void AgregaObservacionEncabezado(const ComprobanteEnStaging& c);

// ---- Section bands. Each row carries the workstation key and the voucher's identity.
// `Lineas` rows, the one at Lineas \ 2 the title (Tipo 'M', `Seccion` = `TituloSeccion`), the rest blank (Tipo '3');
// 0 and 1 give the title row alone. A row that fails is passed over and the band goes on.
void InsertaTituloSeccion(const ComprobanteEnStaging& c);
// One blank spacing row (Tipo '3').
void InsertaRenglonBlanco(const ComprobanteEnStaging& c);
// The batch-summary row (Tipo 'ZZ', `Seccion` = `TextoLotes`); nothing when the batch text is blank.
void InsertaRenglonLotes(const ComprobanteEnStaging& c);

// ---- Other concepts and footer row. Nothing for a task sheet.
// The 'OC' observations in ID order, under their title band.
void AgregaOtrosConceptos(ComprobanteEnStaging& c);
// The first footer observation ('PP'), as the voucher's last row.
void AgregaPieDePagina(const ComprobanteEnStaging& c);

// ---- Voucher-wide columns on every row of the voucher this workstation staged.
void ActualizaImporteEnLetras(const ComprobanteEnStaging& c);
// The first header observation, or "."; nothing for a task sheet.
void ActualizaEncabezado(const ComprobanteEnStaging& c);
// The payment form configured for the voucher's business unit, padded to 250; nothing when it has no unit.
void ActualizaFormaDePago(const ComprobanteEnStaging& c);
