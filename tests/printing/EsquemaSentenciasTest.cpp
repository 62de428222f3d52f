// The voucher stager's and printer's statements held against the demo schema: each one built with the arguments the
// stager passes, run on the demo database and rolled back. A fragment goes in the statement its caller puts it in.
#include "EsquemaDemo.h"
#include "FormTest.h"
#include "PlanesGrandes.h"

#include "data/SentenciasBusqueda.h"
#include "platform/suite/LiteralesSQL.h"
#include "printing/FilaStaging.h"
#include "printing/GeneraAuxiliarComprobantes.h"
#include "printing/SentenciasDetalle.h"
#include "printing/SentenciasImpresion.h"
#include "printing/SentenciasSecciones.h"

#include <QDateTime>

namespace {

using EsquemaSentenciasImpresion = BaseDemoTest;

// Built once, before any test runs, so it cannot depend on what a test sets up. The fragments
// below that take a condition receive this one, which names the same voucher as
// comprobanteEsquema.
const QString kWhere =
    WhereComprobante(QStringLiteral("FC"), QStringLiteral("0001"), QStringLiteral("00000101"), QStringLiteral("A"), 0);
// A QDateTime given a valid date and no valid time starts at midnight.
const QString kFecha = suite::LiteralFecha(QDateTime(QDate(2026, 12, 15), QTime()), false);

// The voucher as the stager hands it to the section statements. Type, branch, number and letter
// must agree with kWhere, since a statement may use the separate fields or the ready condition.
ComprobanteEnStaging comprobanteEsquema() {
    ComprobanteEnStaging c;
    c.TC = QStringLiteral("FC");
    c.Sucursal = QStringLiteral("0001");
    c.Numero = QStringLiteral("00000101");
    c.Letra = QStringLiteral("A");
    c.IdComplemento = QStringLiteral("0");
    c.Where = kWhere;
    c.ImporteEnLetras = QStringLiteral("MIL PESOS");
    return c;
}

}  // namespace

// Covers the statements that choose vouchers, reports, printers and business units, and those that
// follow a voucher to its entries and receipts. Each entry pairs a label with the finished text of
// a statement.
TEST_F(EsquemaSentenciasImpresion, SentenciasImpresion) {
    // Fills in the filter for a range that starts at 00000101; an empty upper number asks for that
    // voucher alone.
    const auto rango = [](const QString& hasta) {
        return FiltroComprobantes("FC", "0001", "00000101", "A", "0", "0001", hasta, "A", "0", {}, {}, false);
    };
    // A builder that writes different SQL depending on its arguments appears once for each form:
    // vouchers by range, alone, by ID or by identity, the printer of the workstation or the
    // general one, and entries with or without a date. Only the text built here is run, so a new
    // form needs an entry of its own.
    EsperaQueCorranEnDemo({
        {"comprobantes de un rango", SentenciaComprobantes(rango("00000120"))},
        {"comprobante solo", SentenciaComprobantes(rango(""))},
        {"comprobantes por ID",
         SentenciaComprobantes(FiltroComprobantes("FC", "", "", "", "", "", "", "", "", {1, 2}, {}, true))},
        {"comprobantes por identidad",
         SentenciaComprobantes(
             FiltroComprobantes("FC", "", "", "", "", "", "", "", "", {}, {"000100000101A", "000100000102A"}, false))},
        {"tipo de un ID", SentenciaTipoDeId(1)},
        {"borra la estación", SentenciaBorraEstacion("PC1|ANA")},
        {"reporte", SentenciaReporte("FC")},
        {"reportes de pagos", SentenciaReportesPagos()},
        {"electrónico", SentenciaElectronico("FC", "000100000101A")},
        {"unidad de negocio", SentenciaUnidadNegocio("1")},
        {"unidad por punto de venta", SentenciaUnidadPorPDV("0001")},
        {"unidad del comprobante", SentenciaUnidadDeComprobante("FC", "000100000101A")},
        {"sistema del tipo", SentenciaSistemaTipo("FC")},
        {"impresora de la estación", SentenciaConfigImpresora("FC", "A", "PC1", false)},
        {"impresora general", SentenciaConfigImpresora("FC", "A", "PC1", true)},
        {"existe el tipo", SentenciaExisteTipo("FC", "V")},
        {"condición de IVA", SentenciaDescripcionCondIva("1")},
        {"asientos del comprobante", SentenciaAsientosComprobante("FC", "0001", "00000101", "A", QString())},
        {"asientos del comprobante de un día", SentenciaAsientosComprobante("FC", "0001", "00000101", "A", kFecha)},
        {"aplicación", SentenciaAplicacion("CB", "0001", "00000050", "X")},
        {"líneas del recibo", SentenciaLineasRecibo("CB", "0001", "00000050", "X")},
    });
}

TEST_F(EsquemaSentenciasImpresion, SentenciasSecciones) {
    const ComprobanteEnStaging c = comprobanteEsquema();
    // The fields hold texts as they are printed, with a thousands point, a decimal comma and the
    // day first, so the statement has to carry them as text and not as numbers or dates.
    FilaOtroConcepto oc;
    oc.Observacion = QStringLiteral("FLETE");
    oc.Columna6 = QStringLiteral("1.000,00");
    oc.fechavj = QStringLiteral("15/12/2026");
    oc.NroViaje = QStringLiteral("12");
    // The header update appears twice because std::nullopt, no observation at all, is a different
    // argument from a text. The reads of the voucher take kWhere, while the inserts and updates of
    // staged rows take the workstation and the voucher.
    EsperaQueCorranEnDemo({
        {"CAE", SentenciaCAE("FC", "000100000101A")},
        {"moneda", SentenciaDescripcionMoneda("1")},
        {"observación del encabezado", SentenciaObservacionEncabezado(kWhere)},
        {"observación del pie", SentenciaObservacionPie(kWhere)},
        {"otros conceptos", SentenciaOtrosConceptos(kWhere)},
        {"fila de encabezado", SentenciaFilaEncabezado("PC1", c, "ENCABEZADO")},
        {"fila de pie", SentenciaFilaPie("PC1", c, "PIE")},
        {"fila de título", SentenciaFilaTitulo("PC1", c, "Tareas")},
        {"fila en blanco", SentenciaFilaBlanca("PC1", c)},
        {"fila de lotes", SentenciaFilaLotes("PC1", c, "L1, L2")},
        {"fila de otro concepto", SentenciaFilaOtroConcepto("PC1", c, oc)},
        {"importe en letras", SentenciaActualizaImporteEnLetras("PC1", c)},
        {"encabezado con observación", SentenciaActualizaEncabezado("PC1", c, QStringLiteral("OBS"))},
        {"encabezado sin observación", SentenciaActualizaEncabezado("PC1", c, std::nullopt)},
        {"forma de pago", SentenciaActualizaFormaDePago("PC1", c, "CONTADO")},
        {"borra el QR", SentenciaBorraQR(c)},
        {"cotización", SentenciaCotizacion(kFecha)},
    });
}

// Covers the lines of a voucher: tasks, supplies, customs clearance and tickets. Reads take the
// condition or an identity; inserts are built from a key and a filled row.
TEST_F(EsquemaSentenciasImpresion, SentenciasDetalle) {
    // The key shared by the rows inserted below: workstation, type padded to four characters,
    // identity and complement.
    const ClaveFila k{QStringLiteral("PC1"), QStringLiteral("  FC"), QStringLiteral("000100000101A"),
                      QStringLiteral("0")};
    // Only two fields are set; the rest keep their defaults, so the INSERT must also be valid with
    // those.
    FilaTarea t;
    t.IdTarea = QStringLiteral("T1");
    t.Texto = QStringLiteral("Cambio de aceite");
    FilaInsumo in;
    in.Articulo = QStringLiteral("A1");
    in.CantidadOrigen = QStringLiteral("2");
    // Tasks and diaries are asked for twice, with an empty task and with "T1", since the task
    // narrows the statement. The RTF row carries braces and a backslash, which have to pass
    // through the SQL text intact.
    EsperaQueCorranEnDemo({
        {"tareas", SentenciaTareas(kWhere, "")},
        {"una tarea", SentenciaTareas(kWhere, "T1")},
        {"diarios", SentenciaDiarios(kWhere, "")},
        {"una tarea de los diarios", SentenciaDiarios(kWhere, "T1")},
        {"fila de tarea", FilaDeTarea(k, t).Insert()},
        {"fila de tarea en RTF", FilaDeTareaRTF(k, "T1", "{\\rtf1\\ansi x}").Insert()},
        {"insumos", SentenciaInsumos(kWhere)},
        {"insumos de la nota de pedido", SentenciaInsumosNP("000100000009X")},
        {"insumo pendiente (ExisteEnTabla)",
         SentenciaExisteEnTabla("VT_V_MV_Insumos_NPPendiente", "NP", "TC", int32_t(8),
                                CondicionPendienteNP("000100000009X", "A1"))},
        {"fila de insumo", FilaDeInsumo(k, in).Insert()},
        {"despacho", SentenciaDespacho("L1")},
        {"renglón del despacho", SentenciaRenglonDespacho(k, "L1")},
        {"configuración de tickets", SentenciaConfigTickets()},
        {"artículos del ticket", SentenciaArticulosTicket("NP", "000100000009X", FiltroTicket("5,12|1"))},
    });
}

// On a company of thousands of vouchers with their lines and many workstations' staged rows, printing a voucher
// reads its own rows through indexes.
TEST_F(EsquemaSentenciasImpresion, AVouchersRowsInALargeCompanyAreReadThroughIndexes) {
    // The large company has to exist before the plans are asked for: on a small table a database
    // may prefer to read every row even where an index would serve.
    GeneraEmpresaGrande();
    // Has its own condition because kWhere names a voucher of branch 0001, while the statements
    // here look in branch 0099.
    const QString where = WhereComprobante("FC", "0099", "00000042", "A", 0);
    // Same filter as in the first test, now from 00000040: with 00000050 as the upper number it
    // spans eleven numbers, and with none it asks for one voucher.
    const auto rango = [](const QString& hasta) {
        return FiltroComprobantes("FC", "0099", "00000040", "A", "0", "0099", hasta, "A", "0", {}, {}, false);
    };
    // Here the way the rows are reached is checked, not just that the statement runs. Clearing a
    // workstation is included because its rows lie among those staged by many others, and reading
    // them all would slow each printing down.
    EsperaPlanesConIndices({
        {"comprobantes de un rango", SentenciaComprobantes(rango("00000050")), true},
        {"comprobante solo", SentenciaComprobantes(rango("")), true},
        {"tareas", SentenciaTareas(where, ""), true},
        {"una tarea", SentenciaTareas(where, "T2"), true},
        {"una tarea de los diarios", SentenciaDiarios(where, "T2"), true},
        {"insumos", SentenciaInsumos(where), true},
        {"insumos de la nota de pedido", SentenciaInsumosNP("009900000042A"), true},
        {"borra la estación", SentenciaBorraEstacion("PUESTO42|ADMIN"), true},
    });
}
