/*
 * Keeps one shared Globales object, reset in place so references stay valid.
 */
#include "data/Globales.h"

Globales& gGlobales() {
    static Globales valores;
    return valores;
}

void ReiniciaGlobales() {
    gGlobales() = Globales();
}
