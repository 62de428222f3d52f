/*
 * Turns the data of one voucher copy into what the report receives, with no state of its own
 * beyond the caption it takes by reference. The settlement family is decided first, then the
 * single print, then the numbered copies; inside each of the last two the first matching trait
 * wins. The copies of one voucher should be asked for in ascending order with the same caption
 * variable, since a later copy can print the caption an earlier one left there.
 */
#include "printing/LlamadaCopia.h"

#include "numbering/TiposComprobante.h"

namespace {

// The form's address formulas are reused as carriers: f2 prints as Localidad='Ingresos Brutos:
// ...' and the copy caption travels in CodigoPostal. The blank of conBlanco falls after the
// closing quote, so the value is the same but the formula text is not, which operator== sees.
void empresaElectronica(LlamadaCopia& l, const DatosCopia& d, const QString& leyenda, bool conBlanco) {
    l.f1 = QStringLiteral("NombreEmpresa='") + d.RazonSocial + QLatin1Char('\'');
    l.f2 = QStringLiteral("Localidad='") + QStringLiteral("Ingresos Brutos: ") + d.IngresosBrutos + QLatin1Char('\'');
    l.f3 = QStringLiteral("Direccion='") + QStringLiteral("Inicio de Actividades: ") + d.InicioActividades +
           QLatin1Char('\'');
    l.f4 = QStringLiteral("Encabezado='") + d.Domicilio + QLatin1Char('\'');
    l.f5 = QStringLiteral("CodigoPostal='") + leyenda + (conBlanco ? QStringLiteral("' ") : QStringLiteral("'"));
}

}  // namespace

LlamadaCopia DecideCopia(const DatosCopia& d, QString& LeyendaCopia) {
    LlamadaCopia l;
    l.Reporte = d.Archivo;
    // Returns before Unica or Copia are looked at; f2 to f5 are passed on as complete formulas,
    // only f1 is built here.
    if (EsFamilia(d.TC, FamiliaTipo::Liquidacion)) {
        l.f1 = QStringLiteral("Empresa='") + d.NombreEmpresa + QLatin1Char('\'');
        l.f2 = d.Direccion;
        l.f3 = d.Localidad;
        l.f4 = d.CodigoPostal;
        l.f5 = d.Telefono;
        return l;
    }
    if (d.Unica) {
        if (TipoTiene(d.TC, rasgo::SubreportesCompraUnica)) {
            l.s1 = QStringLiteral("RP_CPTESER");
            l.s3 = QStringLiteral("RP_CpteObs");
        } else if (TipoTiene(d.ClaveTrabajo, rasgo::ImprimeClaveUnica)) {
            l.Reporte = d.ClaveTrabajo;
        } else if (d.Electronico) {
            // A single print sets no caption: it shows whatever the caller's variable holds.
            empresaElectronica(l, d, LeyendaCopia, false);
        }
        return l;
    }
    if (TipoTiene(d.TC, rasgo::SubreportesCompra)) {
        l.s1 = QStringLiteral("RP_CPTESER");
        l.s3 = QStringLiteral("RP_CpteObs");
    } else if (TipoTiene(d.ClaveReporte, rasgo::ImprimeClave)) {
        l.Reporte = d.ClaveTrabajo;
    } else if (TipoTiene(d.TC, rasgo::PagoConSubreporte)) {
        // The branch is taken even with the setting off, so such a type gets no subreport instead
        // of falling through to "opSub".
        if (d.PagosConSubreporte) l.s1 = QStringLiteral("OPGSR");
    } else if (EsFamilia(d.TC, FamiliaTipo::OrdenPago)) {
        l.s1 = QStringLiteral("opSub");
    } else {
        // A fourth copy matches none of these tests and keeps the caption: copies 1, 2, 3, 4 end
        // with TRIPLICADO twice.
        if (d.Copia == 1)
            LeyendaCopia = QStringLiteral("ORIGINAL");
        else if (d.Copia == 2)
            LeyendaCopia = QStringLiteral("DUPLICADO");
        else if (d.Copia == 3)
            LeyendaCopia = QStringLiteral("TRIPLICADO");
        if (d.Electronico) {
            empresaElectronica(l, d, LeyendaCopia, true);
        } else {
            l.f4 = QStringLiteral("Encabezado = '") + LeyendaCopia + QLatin1Char('\'');
            l.ConTickets = TipoTiene(d.TC, rasgo::TicketsPorRubro);
        }
    }
    return l;
}
