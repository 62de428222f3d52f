#pragma once
// The talonario (receipt book) from which the next voucher of a type takes its number.
#include <QString>

// Chooses the talonario of the type TC for the requested branch, letter and business unit and hands back its
// branch (4 digits), its numbering position as the proposed number (8 digits, "00000001" for zero), the letter
// used, whether its numbering may be changed, and its range end; records it in gTalonarioActual.
// A leading "*" on Sucursal asks for talonarios whose A_SUC_DEFAULT is the rest; on Letra, for talonarios whose
// Letras contain it. Fecha, when not blank, passes over talonarios expired before it. A type without talonarios
// gives branch "1", number "1", letter "X". Errors go to the data-access error report.
void Obtener_Nro_Comprobante_Contable(const QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                                      bool& Habilitado, const QString& Fecha, const QString& UNegocio,
                                      QString& NroHasta);
