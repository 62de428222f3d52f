#include "printing/LlamadaCopia.h"

#include "printing/ComunImpresion.h"

namespace {

const QStringList comprasCopias{QStringLiteral("RMC"), QStringLiteral("OC"),  QStringLiteral("FCC"),
                                QStringLiteral("NCCP"), QStringLiteral("NCC"), QStringLiteral("LNCC"),
                                QStringLiteral("NDC"), QStringLiteral("LNDC"), QStringLiteral("FPC")};
const QStringList comprasUnica{QStringLiteral("RMC"), QStringLiteral("OC"),   QStringLiteral("FCC"),
                               QStringLiteral("NCC"), QStringLiteral("LNCC"), QStringLiteral("LNDC"),
                               QStringLiteral("NDC"), QStringLiteral("FPC")};
const QStringList certificadosCopias{QStringLiteral("RETIGAN"), QStringLiteral("RETIBR"), QStringLiteral("RETIVA"),
                                     QStringLiteral("RETSUSS"), QStringLiteral("STK5CLIENTE")};
const QStringList certificadosUnica{QStringLiteral("RETIGAN"), QStringLiteral("RETIBR"), QStringLiteral("RETIVA"),
                                    QStringLiteral("STK5CLIENTE")};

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
    if (TCEnLista(d.TC, {QStringLiteral("T3"), QStringLiteral("LQ")})) {
        l.f1 = QStringLiteral("Empresa='") + d.NombreEmpresa + QLatin1Char('\'');
        l.f2 = d.Direccion;
        l.f3 = d.Localidad;
        l.f4 = d.CodigoPostal;
        l.f5 = d.Telefono;
        return l;
    }
    if (d.Unica) {
        if (TCEnLista(d.TC, comprasUnica)) {
            l.s1 = QStringLiteral("RP_CPTESER");
            l.s3 = QStringLiteral("RP_CpteObs");
        } else if (TCEnLista(d.ClaveTrabajo, certificadosUnica)) {
            l.Reporte = d.ClaveTrabajo;
        } else if (d.Electronico) {
            empresaElectronica(l, d, LeyendaCopia, false);
        }
        return l;
    }
    if (TCEnLista(d.TC, comprasCopias)) {
        l.s1 = QStringLiteral("RP_CPTESER");
        l.s3 = QStringLiteral("RP_CpteObs");
    } else if (TCEnLista(d.ClaveReporte, certificadosCopias)) {
        l.Reporte = d.ClaveTrabajo;
    } else if (TCEnLista(d.TC, {QStringLiteral("OPG"), QStringLiteral("PG")})) {
        if (d.PagosConSubreporte) l.s1 = QStringLiteral("OPGSR");
    } else if (MismoTC(d.TC, QStringLiteral("OP"))) {
        l.s1 = QStringLiteral("opSub");
    } else {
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
            l.ConTickets = MismoTC(d.TC, QStringLiteral("NP"));
        }
    }
    return l;
}
