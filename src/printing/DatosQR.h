#pragma once
// The QR and logo row of a staged voucher (AUX_MV_CPTEQR): the tax authority's QR image of an electronic voucher,
// the authority's own image beside it and the company logo with its placement; one row per voucher, replaced by
// every new staging of it. And the helpers it uses.
#include "printing/GeneraAuxiliarComprobantes.h"

#include <QString>
#include <cstdint>

namespace ado {
class Field;
}

// The company logo's placement for a voucher type, as the type comes to the stager: "NO", "IZ" (left) or "CE".
QString LogoComprobante(const QString& TC);

// Builds and stores the voucher's row. A QR that cannot be produced leaves QR_AFIP and IMG_AFIP empty (logged); a
// logo that cannot be read gives "NO" and no logo.
void AgregaDatosQR(const ComprobanteEnStaging& c);

// The number in Valor (the workstation's decimal separator) as exactly Enteros integer digits, zero-padded and never
// cut, then exactly Decimales fraction digits, cut without rounding; no separator ("-12,5", 4, 2 gives -001250).
QString FmtNroFijo(const QString& Valor, int16_t Enteros, int16_t Decimales);
// Ruta made absolute against the program folder: a folder gets a trailing separator; a path that already names
// its root ("/...", a drive letter, "\\server") is kept; fewer than 3 characters give "".
QString RutaCompleta(const QString& Ruta);
// The whole file into the field in one assignment; a file that cannot be read stores nothing.
void ArchivoACampo(ado::Field Campo, const QString& Ruta);
// The file appended to the field in pieces: first its length mod 1024 bytes, then pieces of 1024.
void ArchivoACampoPorPartes(ado::Field Campo, const QString& Ruta);
// The tax authority's codes of the voucher type and the receiver's document type: the system holds no table of
// them, so the QR carries 0 for both.
int16_t CodigoAfipComprobante(const QString& TC, const QString& Letra, bool EsFCE);
int16_t CodigoAfipDocumento(const QString& TipoDocumento);
// The authority's image for a voucher date: ARCA.PNG from the date of setting cfgFechaInicioeFacARCA (01/12/2024
// when missing, and then stored), AFIP.PNG before it; in the program folder.
QString ImagenAutoridad(const QDateTime& fecha);
