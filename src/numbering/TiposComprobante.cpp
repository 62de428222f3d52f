/*
 * Looks voucher types up in one constant table, so that a type is described by data instead of by
 * tests spread over its callers. Each entry is filled by position, and the fields left out at its
 * end take the defaults of TipoComprobante. TipoDe walks the table, with Coincide deciding each
 * comparison, and the trait and family questions go through TipoDe. Nothing here changes the
 * table, so the references handed out stay valid while the program runs.
 */
#include "numbering/TiposComprobante.h"

#include "platform/vb/Strings.h"

namespace {

using F = FamiliaTipo;
using S = SeleccionTipo;
using namespace rasgo;

constexpr uint32_t kVentaUnidad = DatosDeUnidad;
// For purchases that print their subreports both on every copy and on a single chosen file. NCCP
// takes just the first trait, and LQCO neither.
constexpr uint32_t kCompraCopias = SubreportesCompra | SubreportesCompraUnica;
// RETSUSS takes ImprimeClave alone, so it lacks the single-file half. STK5CLIENTE uses this pair
// without being a withholding certificate.
constexpr uint32_t kCertificado = ImprimeClave | ImprimeClaveUnica;

// Code, family, selection, fixed report code, traits, equivalent type, receipt type, settings type.
const QList<TipoComprobante> kCatalogo{
    {"OT", F::Orden, S::Comprobante, "", kVentaUnidad | TareasARealizar | OcultaImportes},
    {"PR", F::Orden, S::Comprobante, "", kVentaUnidad | TareasARealizar},
    {"RM", F::Venta, S::Comprobante, "", kVentaUnidad | InsumosDelPedido | FormularioDeUnidad},
    {"FC", F::Venta, S::Comprobante, "",
     kVentaUnidad | PieDePago | LogoFactura | ConCAE | IvaIncluidoEnB | SalidaContable},
    {"FCE", F::Venta, S::Comprobante, "", kVentaUnidad | LogoFactura},
    {"NC", F::Venta, S::Comprobante, "",
     kVentaUnidad | LogoFactura | ConCAE | IvaIncluidoEnB | LotesSinDespacho | SalidaContable},
    {"ND", F::Venta, S::Comprobante, "", kVentaUnidad | LogoFactura | ConCAE | SalidaContable},
    {"FP", F::Proforma, S::Comprobante, "", kVentaUnidad | PieDePago | SalidaContable, "", "CBFP"},
    {"NCFP", F::Proforma, S::Comprobante, "", kVentaUnidad | SalidaContable},
    {"NP", F::Pedido, S::Comprobante, "", kVentaUnidad | TicketsPorRubro},
    {"GF", F::Venta, S::Comprobante, "", kVentaUnidad},
    {"TK", F::Venta, S::Comprobante, "", kVentaUnidad},
    {"TKFC", F::Venta, S::Comprobante, "", kVentaUnidad},
    {"REC", F::Venta, S::Comprobante, "", kVentaUnidad},
    {"EEFC", F::Venta, S::Comprobante, "", 0, "FC"},
    {"EENC", F::Venta, S::Comprobante, "", 0, "NC"},
    {"EEND", F::Venta, S::Comprobante, "", 0, "ND"},
    {"OP", F::OrdenPago, S::OrdenPago},
    {"PE", F::Comanda, S::ParteConsumo, "ParteConsumoPE"},
    {"PEC", F::Comanda, S::Comanda, "COMANDA", DestinoImpresora, "", "CBCT", "PE"},
    {"PECO", F::Comanda, S::Comanda, "COMANDA_COCINA", ComandaCocina},
    {"PEBA", F::Comanda, S::Comanda, "COMANDA_BAR", ComandaBarra},
    {"PEBR", F::Comanda, S::Comanda, "COMANDA_BAR2", ComandaBarra},
    {"IR", F::Stock, S::IngresoStock, "IR-OC", SinDatosEmpresa | SinIvaPorTipo},
    {"STK5", F::Stock, S::Stock, "", SinIvaPorClave},
    {"STK7", F::Stock, S::Stock, "", SinIvaPorClave},
    {"T3", F::Liquidacion, S::Terceros, "RP_MV_3ros", SinIvaPorTipo},
    {"LQ", F::Liquidacion, S::Liquidacion, "RP_Liq_Com"},
    {"OPG", F::Pago, S::PagoGenerado, "", kVentaUnidad | PagoConSubreporte},
    {"PG", F::Pago, S::Pago, "LiqOPG", kVentaUnidad | PagoConSubreporte},
    {"PGFP", F::Pago, S::Pago, "LiqOPG", SalidaContable},
    {"CB", F::Cobranza, S::Cobranza, "", kVentaUnidad | HaberNegativo},
    {"CBCT", F::Cobranza, S::Cobranza, "", kVentaUnidad},
    {"CBFP", F::Cobranza, S::Cobranza, "", kVentaUnidad | HaberNegativo | SalidaContable},
    {"AutOt", F::Orden, S::Autorizacion, "AutOT", MismoArchivo},
    {"RMC", F::Compra, S::Compra, "", kCompraCopias | SinIvaPorClave},
    {"OC", F::Compra, S::Compra, "", kCompraCopias},
    {"FCC", F::Compra, S::Compra, "", kCompraCopias | EntradaContable},
    {"NCC", F::Compra, S::Compra, "", kCompraCopias | EntradaContable},
    {"LNCC", F::Compra, S::Compra, "", kCompraCopias},
    {"NCCP", F::Compra, S::Compra, "", SubreportesCompra | EntradaContable},
    {"NDC", F::Compra, S::Compra, "", kCompraCopias | EntradaContable},
    {"LNDC", F::Compra, S::Compra, "", kCompraCopias},
    {"FPC", F::Compra, S::Compra, "", kCompraCopias | EntradaContable},
    {"LQCO", F::Compra, S::Compra},
    {"NCPE", F::Contable},
    {"RN", F::Contable},
    // Report keys the caller passes in place of the voucher's own.
    {"RETIGAN", F::ClaveReporte, S::Ninguna, "", Retencion | kCertificado},
    {"RETIBR", F::ClaveReporte, S::Ninguna, "", Retencion | kCertificado},
    {"RETIVA", F::ClaveReporte, S::Ninguna, "", Retencion | kCertificado},
    {"RETSUSS", F::ClaveReporte, S::Ninguna, "", Retencion | ImprimeClave},
    {"STK5CLIENTE", F::ClaveReporte, S::Ninguna, "", kCertificado | SinIvaPorClave | SinFiltroDeClave},
    {"OT2", F::ClaveReporte, S::Ninguna, "", Version2},
};

// Compares the whole code, so "FC" does not match "FCE". Only Exacto minds the case: "autot" finds
// AutOt under the other two modes but not under Exacto.
bool Coincide(const QString& TC, const char* codigo, ComparaTipo compara) {
    const QLatin1String c(codigo);
    // A trimmed comparison gets the type already trimmed.
    return compara == ComparaTipo::Exacto ? TC == c : TC.compare(c, Qt::CaseInsensitive) == 0;
}

}  // namespace

// With " fc ", Recortado finds FC, while SinRecortar and Exacto find nothing because of the
// blanks. An empty type matches no entry, as no code in the table is empty.
const TipoComprobante& TipoDe(const QString& TC, ComparaTipo compara) {
    // Returned for a type that is not found, so callers need no null test: Conocido() is false and
    // no trait is set. Its Recibo is still the default "CBCT", so a filled receipt type does not
    // prove that the type is known.
    static const TipoComprobante ninguno;
    const QString tipo = compara == ComparaTipo::Recortado ? vb::Trim(TC) : TC;
    // The first match wins. A new code that differs from an earlier one only in case would be
    // reached through Exacto alone.
    for (const TipoComprobante& t : kCatalogo)
        if (Coincide(tipo, t.Codigo, compara)) return t;
    return ninguno;
}

bool TipoTiene(const QString& TC, RasgoTipo r) { return TipoDe(TC).Tiene(r); }

// An unknown type belongs to Ninguna, so asking for that family answers true for it.
bool EsFamilia(const QString& TC, FamiliaTipo familia) { return TipoDe(TC).Familia == familia; }

// Report keys such as RETIGAN are in the list too; a caller that wants only voucher types has to
// skip the family ClaveReporte.
const QList<TipoComprobante>& CatalogoTipos() { return kCatalogo; }
