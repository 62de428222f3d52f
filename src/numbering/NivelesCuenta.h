#pragma once
// Widths of the six levels of an account code (chapter, sub-chapter, heading, sub-heading, account, sub-account)
// from the Digitos_ settings, and the display text of a voucher number.
#include <QString>
#include <array>
#include <cstdint>

// Entries 1 to 6: the width of each level; entry 7: their sum (the length of a full code). 0 before a load.
std::array<int16_t, 8>& gDigitosNivelCuenta();
// Entries 1 to 6: the position of the last digit of each level in a full code; entry 7 equals entry 6.
std::array<int16_t, 8>& gFinNivelCuenta();

// Load the two tables from the settings; a missing or non-numeric setting counts as 0. A total beyond the
// 16-bit range raises to the caller.
void CargaDigitosCuenta();
void CargaNivelesCuenta();

// Branch (at least 4 digits), "-", number (at least 8 digits) and the letter in one character: "0001-00000025A".
QString FormatoNroComprobante(const QString& Sucursal, const QString& Numero, const QString& Letra);
