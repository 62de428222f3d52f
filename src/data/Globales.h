#pragma once
// Run-wide values: those the start-up leaves for everyone (workstation, logged-in user, cash box, ...) and the
// configuration flags loaded at every start-up. One object, so a test can put them all back at once.
#include "platform/vb/Variant.h"

#include <QString>
#include <cstdint>

struct Globales {
    // Set by the start-up.
    QString gSeccionEstacion;      // workstation key: MACHINE|USER, upper case, at most 50 characters
    vb::Variant gFlatToolbars;
    QString gParametroAdicional;
    QString gUsuarioLogeado;       // the logged-in application user
    QString gPasswordUsuario;      // in clear, or "* *" while still to be looked up
    QString gCaja = QStringLiteral("1");
    int16_t gTimeOut = 90;
    QString gCadenaDSN;            // report connection text

    // Configuration flags, set by CargarConfiguracion.
    QString gTablaConfiguracion;
    QString gCantidadDecimales;
    bool gConfidencialidad = false;
    bool gMaderera = false;
    bool gUtilizarFechaDia = false;
};

Globales& gGlobales();
// Back to the values of program start (tests).
void ReiniciaGlobales();
