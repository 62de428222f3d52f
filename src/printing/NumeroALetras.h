#pragma once
// Amounts in Spanish words, as vouchers, receipts and payment orders print their totals
// ("un mil doscientos treinta y cuatro Pesos con 56/100").
#include <QString>
#include <optional>

// The amount text (digits, a sign, the workstation's decimal separator, blanks anywhere) in words, then the
// currency word and the cents as a fraction of one hundred. Cents are cut to two digits, never rounded; "00" cents
// print no fraction, while an amount without separator gets " con 00/100". Ancho > 0 pads or cuts the text to that
// width (before the " con 00/100" of an amount without separator). Sufijo is accepted and not printed.
QString NumeroALetras(const QString& Importe, int Ancho = 0, const std::optional<QString>& Moneda = std::nullopt,
                      const QString& Sufijo = QString());
// A whole number (possibly signed) in words; anything below one, or a text that is no number, is "cero".
// Only the last twelve digits are read.
QString EnteroALetras(const QString& Numero);
// Fills the word tables EnteroALetras reads (it calls this itself).
void CargaTablasLetras();
