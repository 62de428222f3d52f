#pragma once
// The hand-off of a voucher to the kitchen or bar ticket printer. The ticket printer lives in a later folder and
// registers itself here; with none registered the operator is told that this workstation has no ticket printer.
#include <QString>
#include <functional>

using ImpresoraComandera = std::function<void(const QString& TC, const QString& IdComprobante,
                                              const QString& Destino, bool Cocina, bool Barra)>;

// Installs the ticket printer (an empty function removes it).
void RegistraComandera(ImpresoraComandera impresora);

// Prints the voucher's order ticket on the printer that Destino names ("Comandera : <name>").
void ImprimeEnComandera(const QString& TC, const QString& IdComprobante, const QString& Destino, bool Cocina,
                        bool Barra);

// Tells the operator that this workstation has no ticket printer.
void AvisaSinComandera();
