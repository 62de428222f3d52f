#include "printing/ContextoImpresion.h"

#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "platform/report/ImpresorReportes.h"
#include "platform/vb/Strings.h"
#include "printing/ComunImpresion.h"

namespace {

bool EsSi(const QString& valor) { return vb::Trim(valor).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }

}  // namespace

AjustesImpresion AjustesImpresion::Lee() {
    AjustesImpresion a;
    a.Localidad = Cfg(QStringLiteral("LOCALIDAD"));
    a.CodigoPostal = Cfg(QStringLiteral("CPOSTAL"));
    a.Telefono = Cfg(QStringLiteral("TELEFONO"));
    a.NombreEmpresa = Cfg(QStringLiteral("Nombre"));
    a.CopiasEFactura = Cfg(QStringLiteral("copias_efactura"));
    a.PagosConSubreporte = EsSi(Cfg(QStringLiteral("ImpresionPagosConSubReporte")));
    // These two were always compared untrimmed.
    a.NoMostrarImportesEnOT =
        Cfg(QStringLiteral("NoMostrarImportesEnOT")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    a.Retail = Cfg(QStringLiteral("RETAIL")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    return a;
}

ContextoImpresion ContextoImpresion::DelPuesto() {
    return {&gDB(), ClaveEstacion(), AjustesImpresion::Lee(), &report::gImpresorReportes()};
}

ContextoImpresion ContextoImpresion::ConEstacion(const QString& estacion) const {
    ContextoImpresion c = *this;
    c.Estacion = NormalizaClaveEstacion(estacion);
    return c;
}
