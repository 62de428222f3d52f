#pragma once
// The main window's "&Nuevo Gasto": the cash-movement form preset for the chosen vehicle. The fleet folder cannot
// see the cash form, so the program installs it into the window's services at start.
#include <QString>

// The voucher type of a cash expense: the setting EQU_CYB_CreditoCaja, else CJA when that type exists, else CC when
// that one does, else none.
QString TipoComprobanteGasto();
// The payment account of a cash expense: the account whose optional code is the setting MedioDePagoContado.
QString CuentaPagoGasto();
// Opens the cash-movement form modally on a new expense of the vehicle of that plate, as the main window does.
void AbrirNuevoGasto(const QString& Patente);

// Makes AbrirNuevoGasto the main window's "&Nuevo Gasto".
void InstalaGastosEnPrincipal();
