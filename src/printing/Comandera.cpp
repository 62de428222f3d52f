/*
 * Keeps one replaceable ticket-printer function for the process and passes it each voucher
 * unchanged, or warns the operator when none is registered.
 */
#include "printing/Comandera.h"

#include "platform/ui/Operator.h"

namespace {
// Built on first use, so a registration made while the program is still loading finds it ready.
ImpresoraComandera& registrada() {
    static ImpresoraComandera impresora;
    return impresora;
}
}  // namespace

void RegistraComandera(ImpresoraComandera impresora) { registrada() = std::move(impresora); }

void ImprimeEnComandera(const QString& TC, const QString& IdComprobante, const QString& Destino, bool Cocina,
                        bool Barra) {
    if (registrada()) return registrada()(TC, IdComprobante, Destino, Cocina, Barra);
    AvisaSinComandera();
}

void AvisaSinComandera() {
    ui::MsgBox(QStringLiteral("No se ha configurado una comandera en este equipo, verifiquelo y vuelva a intentarlo!!!"),
               ui::vbCritical | ui::vbOKOnly, QStringLiteral("Aviso al operador!!! - 7"));
}
