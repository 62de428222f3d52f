#pragma once
// The printer settings of a voucher type and letter: the workstation's row of TA_CONFIG_IMP_CPTE, else the general
// row (no workstation); the two are never merged.
#include <QString>
#include <cstdint>

// A count as the settings hold it: the leading number of the text ("." the only decimal point), rounded half to
// even; 0 when there is none ("2.5" is 2, "3.5" is 4, "2,5" is 2).
int16_t CantidadConfigurada(const QString& texto);

// Usuario blank becomes MACHINE|USER of the workstation. Without a row: Impresora "", CantCopias 0, CantLineas and
// Destino as they came. Errors: the mouse pointer back to the default and AvisoError
// ("ObtieneImpresoraComprobante"), 4 retry, 5 go on, anything else leaves.
void ObtieneImpresoraComprobante(const QString& TC, const QString& Letra, QString& Impresora, int16_t& CantCopias,
                                 int16_t& CantLineas, QString& Destino, QString& Usuario);
