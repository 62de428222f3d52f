/*
 * Builds the record-selection formula, sort fields and report requests for printing one voucher,
 * without touching a database or file. The type's entry in the type table picks a case of the
 * switch, which extends or replaces the caller's formula through small lambdas that share the
 * result and a working key. Stock prints add their own conditions and report before the switch
 * runs. The order inside a case matters, because requesting a report clears the working key.
 */
#include "printing/SeleccionPorTipo.h"

#include "numbering/TiposComprobante.h"
#include "printing/ComunImpresion.h"
#include "printing/SentenciasImpresion.h"
#include "platform/vb/Strings.h"

namespace {

// Applied to the texts placed between single quotes in a formula; the complement is a number and
// goes in without it.
QString q(const QString& v) { return TextoFormula(v); }

}  // namespace

bool EsClaveRetencion(const QString& clave) { return TipoTiene(clave, rasgo::Retencion); }

ReglaSeleccion ReglasSeleccion(const DatosSeleccion& d, const QString& Seleccion, const QStringList& Orden) {
    ReglaSeleccion r;
    r.Seleccion = Seleccion;
    // Keeps at least one entry, so the cases below can assign Orden[0] without checking.
    r.Orden = Orden.isEmpty() ? QStringList{QString()} : Orden;
    const QString id = vb::Trim(d.IdComprobante);
    const QString tc = vb::Trim(d.TC);
    const QString tc4 = TC4(d.TC);
    const QString letra = vb::Mid(d.IdComprobante, 13, 1);
    // Reduced to an integer, because the formulas compare it unquoted.
    const QString complemento = QString::number(EnteroInicial(d.IdComplemento));
    const QString estacion = q(d.Estacion);
    QString clave = d.ClaveReporte;

    // Joins with AND only when there is something to join: a blank formula takes the condition
    // alone, "X" becomes "X AND" plus the condition.
    auto agrega = [&](const QString& t) {
        r.Seleccion = vb::Trim(r.Seleccion).isEmpty() ? r.Seleccion + t : r.Seleccion + QStringLiteral(" AND ") + t;
    };
    // Discards the caller's formula; conditions added afterwards join this one.
    auto fija = [&](const QString& t) { r.Seleccion = t; };
    // Tests on the working key must come before this call, since it leaves the key empty.
    auto reporte = [&](const QString& codigo, const QString& variante = QString(), const QString& ident = QString()) {
        r.Reportes.append({codigo, variante, ident});
        clave.clear();  // the working key is a file path from here on
    };
    const TipoComprobante& tipo = TipoDe(tc);
    // Type and the thirteenth character of the identity: FC with "000100001234A" asks for FC-A.
    const QString codigo = tc + QLatin1Char('-') + letra;
    const QString fijo = QString::fromLatin1(tipo.Reporte);

    // Does not return: the switch still runs, so its conditions and reports come after these.
    if (d.Stock) {
        agrega(QStringLiteral(" {V_MV_STOCK.TC} = '") + q(tc4) + QLatin1Char('\''));
        if (!d.SinFiltro) agrega(QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = '") + q(id) + QStringLiteral("' "));
        r.Orden[0] = QString();
        reporte(QStringLiteral("STK5"));
    }

    switch (tipo.Seleccion) {
        case SeleccionTipo::Comprobante:
            agrega(QStringLiteral(" {V_MV_CPTE.TC} = '") + q(tc4) + QLatin1Char('\''));
            // Without this filter the formula keeps the type condition and whatever the caller
            // sent, so it is not tied to one voucher.
            if (!d.SinFiltro)
                agrega(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + q(id) +
                       QStringLiteral("' AND {V_MV_CPTE.IDCOMPLEMENTO} = ") + complemento +
                       QStringLiteral(" AND {Aux_MV_CPte.USUARIO} = '") + estacion + QLatin1Char('\''));
            // Read before the report request below clears the key.
            r.Version2 = TipoTiene(clave, rasgo::Version2);
            // The one case that sends the voucher's identity along with the report request.
            reporte(codigo, QString(), id);
            break;
        case SeleccionTipo::OrdenPago:
            agrega(QStringLiteral(" {V_MV_CPTE.TC} = '") + q(tc4) + QLatin1Char('\''));
            if (!d.SinFiltro) agrega(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + q(id) + QStringLiteral("' "));
            // Replaces the first sort field; further ones from the caller remain.
            r.Orden[0] = QStringLiteral("+{V_Mv_CpteInsumos.Id}");
            reporte(codigo);
            break;
        case SeleccionTipo::ParteConsumo:
            // Adds no condition: the caller's formula goes through as it is, only the first sort
            // field is emptied.
            r.Orden[0] = QString();
            reporte(fijo);
            break;
        case SeleccionTipo::IngresoStock:
            agrega(QStringLiteral(" {V_MV_STOCK.TC} = '") + q(tc4) + QLatin1Char('\''));
            if (!d.SinFiltro) agrega(QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = '") + q(id) + QStringLiteral("' "));
            r.Orden[0] = QString();
            reporte(fijo);
            break;
        case SeleccionTipo::Comanda:
            // Every order of the kitchen and the bar is staged as its "PE".
            agrega(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + q(id) +
                   QStringLiteral("' AND {V_MV_CPTE.TC} = '") + q(TC4(QStringLiteral("PE"))) + QLatin1Char('\''));
            // Needs both the type's trait and the word "Impresora", in any case and with outer
            // blanks ignored.
            r.DestinoImpresora = tipo.Tiene(rasgo::DestinoImpresora) &&
                                 d.DestinoTexto.trimmed().compare(QLatin1String("Impresora"), Qt::CaseInsensitive) == 0;
            reporte(fijo);
            break;
        case SeleccionTipo::Terceros:
            // With SinFiltro the caller's formula survives; otherwise it is replaced, and the type
            // is OT whatever was asked for.
            if (!d.SinFiltro)
                fija(QStringLiteral("({v_mv_cpte.tc} = '") + q(TC4(QStringLiteral("OT"))) + QStringLiteral("') and (") +
                     QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + q(id) + QStringLiteral("' ") + QLatin1Char(')'));
            reporte(fijo, d.Estacion);
            break;
        case SeleccionTipo::Liquidacion:
            // Replaces the formula even with SinFiltro, unlike the previous case.
            fija(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + q(id) + QStringLiteral("' AND {V_MV_CPTE.TC} = '") +
                 q(TC4(QStringLiteral("OT"))) + QLatin1Char('\''));
            reporte(fijo, d.Estacion);
            break;
        case SeleccionTipo::Stock:
            // Adds no condition of its own; those on V_MV_STOCK come from the stock block above
            // when it ran.
            if (!TipoTiene(clave, rasgo::SinFiltroDeClave)) reporte(codigo);
            break;
        case SeleccionTipo::PagoGenerado: {
            // Decided once up front, because both the filter and the report request depend on it.
            const bool retencion = EsClaveRetencion(clave);
            fija(QStringLiteral("{V_MV_CPTE.TC} = '") + q(tc4) + QLatin1Char('\''));
            if (!d.SinFiltro)
                agrega(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + q(id) + QLatin1Char('\'') +
                       (retencion ? QString()
                                  : QStringLiteral(" and {AUX_MV_CPTE.USUARIO} = '") + estacion + QLatin1Char('\'')));
            // For a certificate no report is requested here, so this case leaves the choice to the
            // caller's key.
            if (!retencion) reporte(codigo);
            break;
        }
        case SeleccionTipo::Pago:
            if (EsClaveRetencion(clave)) {
                fija(QStringLiteral("{V_MV_CPTE.TC} = '") + q(tc4) + QLatin1Char('\''));
                if (!d.SinFiltro) agrega(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + q(id) + QLatin1Char('\''));
                // The certificate's own key serves as the report code, in place of the type's
                // fixed one.
                reporte(vb::Trim(clave));
                break;
            }
            fija(QStringLiteral("{AUX_MV_CPTE.TC} = '") + q(tc4) + QLatin1Char('\''));
            // Payments print from staged rows, so the workstation condition holds even with
            // SinFiltro; only the identity is optional.
            agrega(QStringLiteral("{AUX_MV_CPTE.USUARIO} = '") + estacion + QLatin1Char('\''));
            if (!d.SinFiltro)
                agrega(QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = '") + q(id) +
                       QStringLiteral("' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") + complemento);
            reporte(fijo);
            break;
        case SeleccionTipo::Cobranza:
            // Collections ignore SinFiltro: type, identity, complement and workstation are always
            // required.
            agrega(QStringLiteral(" {AUX_MV_CPTE.TC} = '") + q(tc4) + QLatin1Char('\''));
            agrega(QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = '") + q(id) +
                   QStringLiteral("' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") + complemento);
            agrega(QStringLiteral(" {AUX_MV_CPTE.USUARIO} = '") + estacion + QLatin1Char('\''));
            // Drops every sort field of the caller, where other cases change only the first.
            r.Orden = QStringList{QString()};
            reporte(codigo);
            break;
        case SeleccionTipo::Autorizacion:
            // The rows carry the type OT, not the one requested, so the filter names OT.
            agrega(QStringLiteral(" {V_MV_CPTE.TC} = '") + q(TC4(QStringLiteral("OT"))) + QLatin1Char('\''));
            if (!d.SinFiltro)
                agrega(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + q(id) +
                       QStringLiteral("' AND {V_MV_CPTE.IDCOMPLEMENTO} = ") + complemento +
                       QStringLiteral(" AND {Aux_MV_CPte.USUARIO} = '") + estacion + QLatin1Char('\''));
            // Sorts by the ID of the staged rows, whatever first field the caller sent.
            r.Orden[0] = QStringLiteral("+{Aux_Mv_Cpte.ID}");
            r.MismoArchivo = tipo.Tiene(rasgo::MismoArchivo);
            reporte(fijo);
            break;
        case SeleccionTipo::Compra:
            // Purchases are filtered on C_MV_CPTE, by identity and type, even with SinFiltro.
            agrega(QStringLiteral("{C_MV_CPTE.IDCOMPROBANTE} = '") + q(id) +
                   QStringLiteral("' AND {C_MV_CPTE.TC} = '") + q(tc4) + QLatin1Char('\''));
            reporte(codigo);
            break;
        // The caller's formula and sort fields stay as they were, apart from what the stock block
        // may have added.
        case SeleccionTipo::Ninguna: break;
    }
    return r;
}
