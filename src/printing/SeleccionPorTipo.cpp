#include "printing/SeleccionPorTipo.h"

#include "printing/ComunImpresion.h"
#include "printing/SentenciasImpresion.h"
#include "platform/vb/Strings.h"

namespace {

QString q(const QString& v) { return TextoFormula(v); }

}  // namespace

bool EsClaveRetencion(const QString& clave) {
    return TCEnLista(clave, {QStringLiteral("RETIGAN"), QStringLiteral("RETIBR"), QStringLiteral("RETIVA"),
                             QStringLiteral("RETSUSS")});
}

ReglaSeleccion ReglasSeleccion(const DatosSeleccion& d, const QString& Seleccion, const QStringList& Orden) {
    ReglaSeleccion r;
    r.Seleccion = Seleccion;
    r.Orden = Orden.isEmpty() ? QStringList{QString()} : Orden;
    const QString id = vb::Trim(d.IdComprobante);
    const QString tc = vb::Trim(d.TC);
    const QString tc4 = TC4(d.TC);
    const QString letra = vb::Mid(d.IdComprobante, 13, 1);
    const QString complemento = QString::number(EnteroInicial(d.IdComplemento));
    const QString estacion = q(d.Estacion);
    QString clave = d.ClaveReporte;

    auto agrega = [&](const QString& t) {
        r.Seleccion = vb::Trim(r.Seleccion).isEmpty() ? r.Seleccion + t : r.Seleccion + QStringLiteral(" AND ") + t;
    };
    auto fija = [&](const QString& t) { r.Seleccion = t; };
    auto reporte = [&](const QString& codigo, const QString& variante = QString(), const QString& ident = QString()) {
        r.Reportes.append({codigo, variante, ident});
        clave.clear();  // the working key is a file path from here on
    };
    auto es = [&](std::initializer_list<const char*> tipos) {
        for (const char* t : tipos)
            if (MismoTC(tc, QString::fromLatin1(t))) return true;
        return false;
    };
    const QString codigo = tc + QLatin1Char('-') + letra;

    if (d.Stock) {
        agrega(QStringLiteral(" {V_MV_STOCK.TC} = '") + q(tc4) + QLatin1Char('\''));
        if (!d.SinFiltro) agrega(QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = '") + q(id) + QStringLiteral("' "));
        r.Orden[0] = QString();
        reporte(QStringLiteral("STK5"));
    }

    if (es({"OT", "PR", "RM", "FC", "FCE", "NC", "NCFP", "ND", "FP", "NP", "GF", "TK", "TKFC", "REC", "EEFC", "EENC",
            "EEND"})) {
        agrega(QStringLiteral(" {V_MV_CPTE.TC} = '") + q(tc4) + QLatin1Char('\''));
        if (!d.SinFiltro)
            agrega(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + q(id) +
                   QStringLiteral("' AND {V_MV_CPTE.IDCOMPLEMENTO} = ") + complemento +
                   QStringLiteral(" AND {Aux_MV_CPte.USUARIO} = '") + estacion + QLatin1Char('\''));
        r.Version2 = MismoTC(clave, QStringLiteral("OT2"));
        reporte(codigo, QString(), id);
    } else if (es({"OP"})) {
        agrega(QStringLiteral(" {V_MV_CPTE.TC} = '") + q(tc4) + QLatin1Char('\''));
        if (!d.SinFiltro) agrega(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + q(id) + QStringLiteral("' "));
        r.Orden[0] = QStringLiteral("+{V_Mv_CpteInsumos.Id}");
        reporte(codigo);
    } else if (es({"PE"})) {
        r.Orden[0] = QString();
        reporte(QStringLiteral("ParteConsumoPE"));
    } else if (es({"IR"})) {
        agrega(QStringLiteral(" {V_MV_STOCK.TC} = '") + q(TC4(QStringLiteral("IR"))) + QLatin1Char('\''));
        if (!d.SinFiltro) agrega(QStringLiteral("{V_MV_STOCK.IDCOMPROBANTE} = '") + q(id) + QStringLiteral("' "));
        r.Orden[0] = QString();
        reporte(QStringLiteral("IR-OC"));
    } else if (es({"PEC", "PECO", "PEBA", "PEBR"})) {
        agrega(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + q(id) + QStringLiteral("' AND {V_MV_CPTE.TC} = '") +
               q(TC4(QStringLiteral("PE"))) + QLatin1Char('\''));
        if (es({"PEC"})) {
            r.DestinoImpresora = d.DestinoTexto.trimmed().compare(QLatin1String("Impresora"), Qt::CaseInsensitive) == 0;
            reporte(QStringLiteral("COMANDA"));
        } else if (es({"PECO"})) {
            reporte(QStringLiteral("COMANDA_COCINA"));
        } else if (es({"PEBA"})) {
            reporte(QStringLiteral("COMANDA_BAR"));
        } else {
            reporte(QStringLiteral("COMANDA_BAR2"));
        }
    } else if (es({"T3"})) {
        if (!d.SinFiltro)
            fija(QStringLiteral("({v_mv_cpte.tc} = '") + q(TC4(QStringLiteral("OT"))) + QStringLiteral("') and (") +
                 QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + q(id) + QStringLiteral("' ") + QLatin1Char(')'));
        reporte(QStringLiteral("RP_MV_3ros"), d.Estacion);
    } else if (es({"LQ"})) {
        fija(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + q(id) + QStringLiteral("' AND {V_MV_CPTE.TC} = '") +
             q(TC4(QStringLiteral("OT"))) + QLatin1Char('\''));
        reporte(QStringLiteral("RP_Liq_Com"), d.Estacion);
    } else if (es({"STK5", "STK7"})) {
        if (!MismoTC(clave, QStringLiteral("STK5CLIENTE"))) reporte(codigo);
    } else if (es({"OPG"})) {
        const bool retencion = EsClaveRetencion(clave);
        fija(QStringLiteral("{V_MV_CPTE.TC} = '") + q(tc4) + QLatin1Char('\''));
        if (!d.SinFiltro)
            agrega(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + q(id) + QLatin1Char('\'') +
                   (retencion ? QString()
                              : QStringLiteral(" and {AUX_MV_CPTE.USUARIO} = '") + estacion + QLatin1Char('\'')));
        if (!retencion) reporte(codigo);
    } else if (es({"PG", "PGFP"}) && EsClaveRetencion(clave)) {
        fija(QStringLiteral("{V_MV_CPTE.TC} = '") + q(tc4) + QLatin1Char('\''));
        if (!d.SinFiltro) agrega(QStringLiteral(" {V_MV_CPTE.IDCOMPROBANTE} = '") + q(id) + QLatin1Char('\''));
        reporte(vb::Trim(clave));
    } else if (es({"PG", "PGFP"})) {
        fija(QStringLiteral("{AUX_MV_CPTE.TC} = '") + q(tc4) + QLatin1Char('\''));
        agrega(QStringLiteral("{AUX_MV_CPTE.USUARIO} = '") + estacion + QLatin1Char('\''));
        if (!d.SinFiltro)
            agrega(QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = '") + q(id) +
                   QStringLiteral("' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") + complemento);
        reporte(QStringLiteral("LiqOPG"));
    } else if (es({"CB", "CBCT", "CBFP"})) {
        agrega(QStringLiteral(" {AUX_MV_CPTE.TC} = '") + q(tc4) + QLatin1Char('\''));
        agrega(QStringLiteral(" {AUX_MV_CPTE.IDCOMPROBANTE} = '") + q(id) +
               QStringLiteral("' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = ") + complemento);
        agrega(QStringLiteral(" {AUX_MV_CPTE.USUARIO} = '") + estacion + QLatin1Char('\''));
        r.Orden = QStringList{QString()};
        reporte(codigo);
    } else if (es({"AutOt"})) {
        agrega(QStringLiteral(" {V_MV_CPTE.TC} = '") + q(TC4(QStringLiteral("OT"))) + QLatin1Char('\''));
        if (!d.SinFiltro)
            agrega(QStringLiteral("{V_MV_CPTE.IDCOMPROBANTE} = '") + q(id) +
                   QStringLiteral("' AND {V_MV_CPTE.IDCOMPLEMENTO} = ") + complemento +
                   QStringLiteral(" AND {Aux_MV_CPte.USUARIO} = '") + estacion + QLatin1Char('\''));
        r.Orden[0] = QStringLiteral("+{Aux_Mv_Cpte.ID}");
        r.MismoArchivo = true;
        reporte(QStringLiteral("AutOT"));
    } else if (es({"RMC", "OC", "FCC", "NCC", "LNCC", "NCCP", "NDC", "LNDC", "FPC", "LQCO"})) {
        agrega(QStringLiteral("{C_MV_CPTE.IDCOMPROBANTE} = '") + q(id) + QStringLiteral("' AND {C_MV_CPTE.TC} = '") +
               q(tc4) + QLatin1Char('\''));
        reporte(codigo);
    }
    return r;
}
