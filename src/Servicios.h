#pragma once
// The program's services: what a higher folder installs into a lower one's hooks at start (the error report of
// handlers, the code search, the login dialog, the lookup settings, the start-up banner, the main window's view
// designer and expense form, the vehicle form's report-file choice, the voucher print of "&Ver Comprobante", the
// voucher printer's ticket printer). The program installs them all; a test installs those its case runs with.
#include <cstdint>

enum Servicio : uint32_t {
    ServicioAvisoError = 1u << 0,
    ServicioBusquedaCodigo = 1u << 1,
    ServicioFormularioAcceso = 1u << 2,
    ServicioConsultas = 1u << 3,
    ServicioCartel = 1u << 4,
    ServicioDisenador = 1u << 5,
    ServicioGastos = 1u << 6,
    ServicioImpresion = 1u << 7,
    TodosLosServicios = (1u << 8) - 1,
};

// Installs the services named (all of them by default).
void InstalaServicios(uint32_t servicios = TodosLosServicios);

// Takes every service back to its start: the services above removed, the report data source uninstalled, the
// lookup and report objects made anew.
void ReiniciaServicios();
