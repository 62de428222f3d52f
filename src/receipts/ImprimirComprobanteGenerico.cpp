/*
 * Prints one voucher in two stages: a stager prepares the workstation's rows, then a print request
 * goes to ImprimirComprobante with the same context. The type decides which stager runs, which
 * report key is used and whether the request carries the receipt formulas or an empty placeholder
 * list. Staging has to come first, since printing relies on its rows.
 */
#include "receipts/ImprimirComprobanteGenerico.h"

#include "data/Configuracion.h"
#include "fleet/FrmPrincipalUnidarios.h"
#include "numbering/TiposComprobante.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"
#include "printing/GeneraAuxiliarComprobantes.h"
#include "printing/ImprimirComprobante.h"
#include "receipts/GeneraAuxiliarRecibo.h"

#include <limits>

void ImprimirComprobanteGenerico(QString& TC, const QString& IdComprobante, QString& CuentaFiltro) {
    ImprimirComprobanteGenerico(ContextoImpresion::DelPuesto(), TC, IdComprobante, CuentaFiltro);
}

void ImprimirComprobanteGenerico(const ContextoImpresion& ctx, QString& TC, const QString& IdComprobante,
                                 QString& CuentaFiltro) {
    QStringList formulasRecibo{QString()};
    const QStringList sinFormulas{QString()};
    TC = vb::Trim(TC);
    // Positions count from 1: "000100001234A" gives branch "0001", number "00001234" and letter
    // "A".
    const QString sucursal = vb::Mid(IdComprobante, 1, 4);
    const QString numero = vb::Mid(IdComprobante, 5, 8);
    const QString letra = vb::Mid(IdComprobante, 13, 1);

    const bool recibo = EsFamilia(TC, FamiliaTipo::Cobranza);
    const bool pago = EsFamilia(TC, FamiliaTipo::Pago);
    QString clave = TC;
    const QStringList* extra = &sinFormulas;
    // A staging the database refused was rolled back and told: the rows there are an older staging's, so nothing is
    // printed, on any destination.
    if (recibo || pago) {
        // Payment orders of every type share this report key, while the request's TC keeps the
        // real type.
        if (pago) clave = QStringLiteral("LiqOPG");
        QString aux;
        const long long items = suite::gUtilTextos().TextoAEntero(Cfg(QStringLiteral("CobranzasItems"), aux));
        // The limits are applied before narrowing, because a bare cast could turn a huge setting
        // into an unrelated count; 3000000000 becomes 2147483647.
        const int32_t Items = int32_t(std::clamp<long long>(items, std::numeric_limits<int32_t>::min(),
                                                            std::numeric_limits<int32_t>::max()));
        if (!GeneraAuxiliarRecibo_PagoCobranza(ctx, TC, sucursal, numero, letra, CuentaFiltro, formulasRecibo, 1,
                                               Items))
            return;
        extra = &formulasRecibo;
    } else {
        // The stager works on a copy, so whatever it does to it, TC keeps the trimmed type for the
        // request below.
        QString tc = TC;
        if (!GeneraAuxiliarComprobantes(ctx, tc, sucursal, numero, letra, QStringLiteral("0"), 3, QString(), QString(),
                                        QString(), QString(), {}, {}, QString(), false))
            return;
    }
    PedidoImpresion pedido;
    pedido.TC = TC;
    pedido.IdComprobante = IdComprobante;
    pedido.IdComplemento = QStringLiteral("0");
    pedido.ClaveReporte = clave;
    pedido.Orden = QStringList{QString()};
    pedido.FormulasExtra = *extra;
    pedido.Destino = 0;
    ImprimirComprobante(ctx, pedido);
}

void InstalaVerComprobante() {
    gServiciosPrincipal().verComprobante = [](const QString& tc, const QString& comprobante) {
        // The print entry takes the type and the account filter by non-const reference, so the
        // callback needs variables of its own; the empty filter sets no account apart.
        QString TC = tc;
        QString filtro;
        // The stagers and the printer have reported their own errors already.
        vb::runSteps({[&] { ImprimirComprobanteGenerico(TC, comprobante, filtro); }}, vb::ignoreErrors);
    };
}
