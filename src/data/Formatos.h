#pragma once
// Money, number, boolean and date formats, and the CUIT check, under the workstation's regional settings; the
// check of texts for single-byte columns.
#include "platform/vb/Variant.h"

#include <QDateTime>
#include <QString>
#include <cstdint>

// An amount text formatted with Decimales decimals: -3 the text unchanged, -2 none, -1 the configured count
// (gCantidadDecimales), 0 the regional currency digits, n > 0 that many; ties go to the even digit. Ancho > 0
// right-justifies to Ancho characters, Ancho capped at 25 (the caller's variable too). Errors go to AvisoError;
// leaving answers an empty text.
vb::Variant FmtMoneda(const QString& Valor, const vb::Variant& Decimales, bool SeparadorMiles, int16_t& Ancho);
vb::Variant FmtMoneda(const QString& Valor, const vb::Variant& Decimales = int32_t(-1), bool SeparadorMiles = true,
                      int Ancho = 0);

// An empty Texto becomes "0" (the caller's variable too). With PorDefectoVerdadero only "FALSE", "FALSO", "0",
// "NO" and "N" are false; without it only "TRUE", "VERDADERO", "-1", "1", "SI" and "S" are true. Case ignored.
bool TextoABooleano(QString& Texto, bool PorDefectoVerdadero = true);
bool TextoABooleano(const QString& Texto, bool PorDefectoVerdadero = true);

// Patterns of vb::Format: "dd/mm/yy hh:mm", "dd/mm/yy", "hh:mm".
QString FormatoFechaHora();
QString FormatoFecha();
QString FormatoHora();

// True when TA_TIPODOCUMENTO describes the document type as a CUIT or a CUIL.
bool EsTipoDocCUIT(const QString& TipoDoc);
// Only CUIT and CUIL types are tested: 11 to 13 characters once "-", "/", "." and blanks are out, and the digits'
// weighted sum (5432765432 then 1) divisible by 11. Any other type passes.
bool ValidaCUIT(const QString& Numero, const QString& TipoDoc);

// "," or "." as the regional settings write decimals.
QString SeparadorDecimal();

int32_t LargoTexto(const QString& Texto, const vb::Variant& = vb::Variant());
// The refusal of a text meant for a single-byte column, naming the field: the characters Windows-1252 lacks (the
// column would store "?"); empty when the whole text can be stored.
QString CaracteresNoGrabables(const QString& Campo, const QString& Texto);
// Key filter of some entry boxes: the key unchanged.
int16_t TeclaMayuscula(int16_t KeyAscii);
