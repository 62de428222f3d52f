/*
 * Works out the voucher type and payment account of a new expense, hands them with the plate to
 * the shared form instance, and runs it modally. The presets must be set before the date is
 * written, because that write loads the form.
 */
#include "cash/GastosEnPrincipal.h"

#include "cash/FrmSalidaCaja.h"
#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "fleet/FrmPrincipalUnidarios.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/DateTime.h"

#include <QDate>

QString TipoComprobanteGasto() {
    const QString configurado = Cfg(QStringLiteral("EQU_CYB_CreditoCaja")).trimmed();
    if (!configurado.isEmpty()) return configurado;
    // The order decides: with both types registered, CJA is taken and CC is never looked up.
    for (const char* tc : {"CJA", "CC"})
        if (gDB().ExisteEnTabla(QStringLiteral("V_TA_Cpte"), QString::fromLatin1(tc), QStringLiteral("Codigo")))
            return QString::fromLatin1(tc);
    return QString();
}

QString CuentaPagoGasto() {
    return suite::gUtilTextos().ValorTexto(
        gDB().DatosTabla(QStringLiteral("ma_cuentas"), Cfg(QStringLiteral("MedioDePagoContado")),
                         QStringLiteral("Codigo"), QStringLiteral("CodigoOpcional"), int32_t(8)));
}

void AbrirNuevoGasto(const QString& Patente) {
    FrmSalidaCaja& f = gFrmSalidaCaja.Get();
    f.TC_DEFAULT = TipoComprobanteGasto();
    f.CUENTA_DEFAULT = CuentaPagoGasto();
    f.Unidario = Patente;
    // The first touch of a control loads the form, with the presets already set.
    f.Campo(QStringLiteral("fecha")).SetText(vb::CStr(vb::Variant(vb::Date())));
    f.Show(vb::vbModal);
    // Show returns once the modal form closes; unloading here makes the next expense load again
    // with its own presets.
    gFrmSalidaCaja.Unload();
    gFrmSalidaCaja.Release();
}

void InstalaGastosEnPrincipal() { gServiciosPrincipal().nuevoGasto = AbrirNuevoGasto; }
