#pragma once
// The catalogue of voucher types, and of the report keys that stand in for one: what the printer, the stagers, the
// report choice and the ledger ask of a type, in one table. A type missing from it has no family and no trait.
#include <QList>
#include <QString>
#include <cstdint>

enum class FamiliaTipo {
    Ninguna,
    Venta,     // invoices, notes, tickets, delivery notes
    Proforma,  // FP, NCFP
    Orden,     // work orders and quotes
    Pedido,    // NP
    Comanda,   // PE and its kitchen and bar orders
    Stock,
    Compra,
    Cobranza,     // CB, CBCT, CBFP
    Pago,         // PG, PGFP, OPG
    OrdenPago,    // OP
    Liquidacion,  // T3, LQ
    Contable,     // always printed as journal entries
    ClaveReporte  // not a type: a report key the caller passes
};

// How the printer selects a type's rows and which report code it asks for.
enum class SeleccionTipo {
    Ninguna,
    Comprobante,  // the voucher's rows and this workstation's, report "TC-letter"
    OrdenPago,
    ParteConsumo,
    IngresoStock,  // IR
    Comanda,
    Terceros,      // T3
    Liquidacion,   // LQ
    Stock,         // STK5, STK7
    PagoGenerado,  // OPG
    Pago,          // PG, PGFP: the liquidation, or a withholding certificate by key
    Cobranza,
    Autorizacion,  // AutOt
    Compra
};

namespace rasgo {
enum RasgoTipo : uint32_t {
    DatosDeUnidad = 1u << 1,           // company data of the voucher's business unit
    SinDatosEmpresa = 1u << 2,         // no company-name formulas
    SinIvaPorTipo = 1u << 3,           // no VAT and CUIT formulas, by the voucher type
    SinIvaPorClave = 1u << 4,          // no VAT and CUIT formulas, by the report key
    PieDePago = 1u << 5,               // the invoice footer with the payment breakdown
    SubreportesCompra = 1u << 6,       // purchase subreports on every copy
    SubreportesCompraUnica = 1u << 7,  // ... and on a single chosen file
    ImprimeClave = 1u << 8,            // certificates: the bare key is the report looked for
    ImprimeClaveUnica = 1u << 9,       // ... also on a single chosen file
    Retencion = 1u << 10,              // withholding certificate key
    PagoConSubreporte = 1u << 11,      // setting ImpresionPagosConSubReporte applies
    TicketsPorRubro = 1u << 12,        // category tickets after each copy
    ComandaCocina = 1u << 13,
    ComandaBarra = 1u << 14,
    DestinoImpresora = 1u << 15,    // the printer destination when configured so
    Version2 = 1u << 16,            // report key: the files chosen end in 2.rpt
    MismoArchivo = 1u << 17,        // every copy prints the chosen file
    SinFiltroDeClave = 1u << 18,    // report key that prints no file of its own (STK5CLIENTE)
    LogoFactura = 1u << 19,         // logo setting PrintLogo_FC_NC_ND
    ConCAE = 1u << 20,              // electronic authorisation code on the header
    IvaIncluidoEnB = 1u << 21,      // letter B lines print with their VAT
    LotesSinDespacho = 1u << 22,    // batch column without the separator
    TareasARealizar = 1u << 23,     // task title "a Realizar"
    OcultaImportes = 1u << 24,      // setting NoMostrarImportesEnOT applies
    InsumosDelPedido = 1u << 25,    // retail: the inputs still pending on the order
    FormularioDeUnidad = 1u << 26,  // letter R: the business unit's own form
    HaberNegativo = 1u << 27,       // receipts: a credit line counts negative
    EntradaContable = 1u << 28,     // ledger: an incoming voucher
    SalidaContable = 1u << 29,      // ledger: an outgoing voucher
};
}  // namespace rasgo
using rasgo::RasgoTipo;

struct TipoComprobante {
    const char* Codigo = "";
    FamiliaTipo Familia = FamiliaTipo::Ninguna;
    SeleccionTipo Seleccion = SeleccionTipo::Ninguna;
    const char* Reporte = "";  // fixed report code; empty: "TC-letter"
    uint32_t Rasgos = 0;
    const char* Equivalente = "";  // the type whose forms it prints with (electronic "EEFC": "FC")
    const char* Recibo = "CBCT";   // the receipt type its payments are found in
    const char* Ajustes = "";      // the type whose printer settings it uses; empty: its own

    bool Tiene(RasgoTipo r) const { return (Rasgos & r) != 0; }
    bool Conocido() const { return *Codigo != '\0'; }
};

enum class ComparaTipo {
    Recortado,    // trimmed, any case: how types are compared everywhere
    SinRecortar,  // any case, blanks count
    Exacto
};

// The catalogue's entry of a type; an empty entry when the type is not in it.
const TipoComprobante& TipoDe(const QString& TC, ComparaTipo compara = ComparaTipo::Recortado);
bool TipoTiene(const QString& TC, RasgoTipo rasgo);
bool EsFamilia(const QString& TC, FamiliaTipo familia);

// Every entry, in table order.
const QList<TipoComprobante>& CatalogoTipos();
