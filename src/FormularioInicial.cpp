/*
 * Picks one of two global forms by exact argument match; arguments x, the switch and y leave "x y"
 * as the command string.
 */
#include "FormularioInicial.h"

#include "copybooks/frmTA_TITCOPIADORES.h"
#include "fleet/FrmPrincipalUnidarios.h"
#include "platform/vb/App.h"

vb::Form& FormularioInicial(const QStringList& argumentos) {
    if (!argumentos.contains(kSwitchTitulosCopiadores)) return gFrmPrincipalUnidarios.Get();
    QStringList resto = argumentos;
    resto.removeAll(kSwitchTitulosCopiadores);
    vb::App::SetCommand(resto.join(QLatin1Char(' ')));
    return gfrmTA_TITCOPIADORES.Get();
}
