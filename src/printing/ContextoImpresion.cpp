/*
 * Gathers what a print needs and serves its settings through a cache. The typed getters go through
 * Valor, which reads a key with Cfg once and afterwards answers from the hash. The context only
 * points to the shared connection and printer, so those must outlive it.
 */
#include "printing/ContextoImpresion.h"

#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "platform/report/ImpresorReportes.h"
#include "platform/vb/Strings.h"
#include "printing/ComunImpresion.h"

namespace {

bool EsSi(const QString& valor) { return vb::Trim(valor).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0; }

}  // namespace

QString AjustesImpresion::Valor(const QString& clave) const {
    auto it = leidos_.constFind(clave);
    // Whatever Cfg answers is kept, an empty text included; a setting changed later is not seen by
    // this context.
    if (it == leidos_.constEnd()) it = leidos_.insert(clave, Cfg(clave));
    return *it;
}

QString AjustesImpresion::Localidad() const { return Valor(QStringLiteral("LOCALIDAD")); }
QString AjustesImpresion::CodigoPostal() const { return Valor(QStringLiteral("CPOSTAL")); }
QString AjustesImpresion::Telefono() const { return Valor(QStringLiteral("TELEFONO")); }
QString AjustesImpresion::NombreEmpresa() const { return Valor(QStringLiteral("Nombre")); }
QString AjustesImpresion::CopiasEFactura() const { return Valor(QStringLiteral("copias_efactura")); }
bool AjustesImpresion::PagosConSubreporte() const { return EsSi(Valor(QStringLiteral("ImpresionPagosConSubReporte"))); }
// These two were always compared untrimmed.
bool AjustesImpresion::NoMostrarImportesEnOT() const {
    return Valor(QStringLiteral("NoMostrarImportesEnOT")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}
bool AjustesImpresion::Retail() const {
    return Valor(QStringLiteral("RETAIL")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

ContextoImpresion ContextoImpresion::DelPuesto() {
    return {&gDB(), ClaveEstacion(), AjustesImpresion(), &report::gImpresorReportes()};
}

ContextoImpresion ContextoImpresion::ConEstacion(const QString& estacion) const {
    // The copy brings the settings already read; after that each context fills its own cache.
    ContextoImpresion c = *this;
    c.Estacion = NormalizaClaveEstacion(estacion);
    return c;
}
