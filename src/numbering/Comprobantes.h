#pragma once
// The vocabulary of voucher numbering: the stored form of a voucher type, the voucher letters, the shared
// numbering of a type and the talonario chosen last.
#include "platform/vb/Variant.h"

#include <QString>
#include <cstdint>

// The valid voucher letters, as the suite lists them.
inline const QString kLetrasComprobante = QStringLiteral("A,B,C,E,R,X,M");

// The one stored form of a voucher type: trimmed, upper case and right-justified with blanks to four characters
// ("cja" is " CJA"). Every table of the numbering keeps types this way and every statement compares with this form.
QString TCAlmacenado(const QString& TC);

// True when the letter, trimmed, is one of A, B, C, E, R, X, M (any case). Only such a letter may form a column
// name (X_ULTIMO_NRO, VenceX, ...).
bool LetraValida(const QString& Letra);

// The voucher type whose talonarios and numbers TC uses: the setting NUM_<type>, else TC unchanged.
QString TCNumeracion(const QString& TC);

// TALONARIO of the talonario chosen or validated last; 0 at start. One per thread: each thread plays one
// workstation.
int16_t& gTalonarioActual();

// Branch, number and letter of a 13-character IDCOMPROBANTE (0001 00000123 A).
QString SucursalDeId(const QString& IdComprobante);
QString NumeroDeId(const QString& IdComprobante);
QString LetraDeId(const QString& IdComprobante);

// A whole number written with at least `digitos` digits, zero-padded ("00000124"); a longer one is kept whole.
QString ConDigitos(double numero, int digitos);

// A column's value as a number, as its text reads under the regional settings; Null, Empty and texts without a
// number count as 0.
double ValorNumerico(const vb::Variant& valor);
