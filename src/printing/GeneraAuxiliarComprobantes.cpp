/*
 * Stages the vouchers a filter selects as auxiliary rows under the workstation's key. The public
 * function runs Staging through EjecutaStaging; Staging formats the type, opens the voucher set,
 * clears the workstation's earlier rows unless told to keep them, and takes the vouchers one by
 * one. Each becomes a ComprobanteEnStaging that the sections receive in a fixed order. A section
 * runs as its own Paso, so an error in its data costs only that part, while FallaStaging ends the
 * run. The vouchers staged stay in a list per thread for ComprobantesEnStaging.
 */
#include "printing/GeneraAuxiliarComprobantes.h"

#include "data/DB_Dll.h"
#include "data/ListaCampos.h"
#include "numbering/TiposComprobante.h"
#include "platform/suite/ErrorLog.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Strings.h"
#include "printing/ComunImpresion.h"
#include "printing/AgregaInsumos.h"
#include "printing/AgregaTareas.h"
#include "printing/DatosQR.h"
#include "printing/LecturaImpresion.h"
#include "printing/PasoStaging.h"
#include "printing/SeccionesComprobante.h"
#include "printing/SentenciasImpresion.h"

namespace {

// One list per thread: ComprobantesEnStaging has to be called on the thread that staged, and the
// reference it gives changes content with that thread's next run.
thread_local QList<ComprobanteEnStaging> comprobantes;

// One run of the stager inside its unit.
void Staging(const ContextoImpresion& ctx, QString& TC, const QString& SucursalDesde, const QString& NumeroDesde,
             const QString& LetraDesde, const QString& IdComplementoDesde, int16_t Lineas, const QString& SucursalHasta,
             const QString& NumeroHasta, const QString& LetraHasta, const QString& IdComplementoHasta,
             const QList<int>& ListaIds, const QStringList& ListaIdComprobantes, const QString& IdTarea,
             bool Conservar);

}  // namespace

const QList<ComprobanteEnStaging>& ComprobantesEnStaging() { return comprobantes; }

bool GeneraAuxiliarComprobantes(QString& TC, const QString& SucursalDesde, const QString& NumeroDesde,
                                const QString& LetraDesde, const QString& IdComplementoDesde, int16_t Lineas,
                                const QString& SucursalHasta, const QString& NumeroHasta, const QString& LetraHasta,
                                const QString& IdComplementoHasta, const QList<int>& ListaIds,
                                const QStringList& ListaIdComprobantes, const QString& IdTarea, bool Conservar) {
    // The temporary context lives until the call returns, so each call reads its settings afresh.
    return GeneraAuxiliarComprobantes(ContextoImpresion::DelPuesto(), TC, SucursalDesde, NumeroDesde, LetraDesde,
                                      IdComplementoDesde, Lineas, SucursalHasta, NumeroHasta, LetraHasta,
                                      IdComplementoHasta, ListaIds, ListaIdComprobantes, IdTarea, Conservar);
}

bool GeneraAuxiliarComprobantes(const ContextoImpresion& ctx, QString& TC, const QString& SucursalDesde,
                                const QString& NumeroDesde, const QString& LetraDesde,
                                const QString& IdComplementoDesde, int16_t Lineas, const QString& SucursalHasta,
                                const QString& NumeroHasta, const QString& LetraHasta,
                                const QString& IdComplementoHasta, const QList<int>& ListaIds,
                                const QStringList& ListaIdComprobantes, const QString& IdTarea, bool Conservar) {
    const QString tipo = TC;
    const bool hecho = EjecutaStaging(QStringLiteral("GeneraAuxiliarComprobantes"), [&] {
        TC = tipo;
        Staging(ctx, TC, SucursalDesde, NumeroDesde, LetraDesde, IdComplementoDesde, Lineas, SucursalHasta, NumeroHasta,
                LetraHasta, IdComplementoHasta, ListaIds, ListaIdComprobantes, IdTarea, Conservar);
    });
    gCamposValores().clear();
    // A staging that did not finish leaves no vouchers listed; the shared field/value list is
    // emptied either way.
    if (!hecho) comprobantes.clear();
    return hecho;
}

namespace {

void Staging(const ContextoImpresion& ctx, QString& TC, const QString& SucursalDesde, const QString& NumeroDesde,
             const QString& LetraDesde, const QString& IdComplementoDesde, int16_t Lineas, const QString& SucursalHasta,
             const QString& NumeroHasta, const QString& LetraHasta, const QString& IdComplementoHasta,
             const QList<int>& ListaIds, const QStringList& ListaIdComprobantes, const QString& IdTarea,
             bool Conservar) {
    DB_Dll& db = ctx.Db();
    comprobantes.clear();
    const bool noMostrarImportes = ctx.Ajustes.NoMostrarImportesEnOT();

    // The logo's placement is read from the type as it came, before it is formatted.
    QString muestraLogo = QStringLiteral("NO");
    Paso(QStringLiteral("Logo"), [&] { muestraLogo = LogoComprobante(TC); });
    const bool retail = ctx.Ajustes.Retail();

    const bool todo = MismoTC(TC, QStringLiteral("Todo")) && ListaIdComprobantes.isEmpty() && !ListaIds.isEmpty();
    if (!todo) TC = TC4(TC);
    const QString filtro = FiltroComprobantes(TC, SucursalDesde, NumeroDesde, LetraDesde, IdComplementoDesde,
                                              SucursalHasta, NumeroHasta, LetraHasta, IdComplementoHasta, ListaIds,
                                              ListaIdComprobantes, todo);
    if (todo)
        Paso(QStringLiteral("Tipo del comprobante"), [&] {
            // With ids 15 and 16 the caller gets the type of voucher 15 back in TC; if the lookup
            // fails, TC keeps the text it came with.
            TC = TC4(PrimerValor(SentenciaTipoDeId(ListaIds.first())));
        });

    ado::Recordset rs;
    const bool abierto = Paso(QStringLiteral("Comprobantes"), [&] {
        db.AbrirRecordset(SentenciaComprobantes(filtro), rs);
        // A failed opening shows as a closed set, so it is raised here. The clearing below still
        // runs, and no voucher is staged.
        if (rs.State() == 0) vb::raise(vb::err::InvalidProcedureCall, SentenciaComprobantes(filtro));
    });

    // Rows added to a set that could not be cleared would print twice: a failed clearing ends the staging.
    if (!Conservar) {
        try {
            EjecutaEnStaging(SentenciaBorraEstacion(ctx.Estacion));
        } catch (const vb::Error& e) {
            throw FallaStaging{e};
        }
    }

    if (abierto) {
        while (!rs.Eof()) {
            // Made anew for each voucher, so a value that could not be read is not inherited from
            // the voucher before.
            ComprobanteEnStaging c;
            c.Estacion = ctx.Estacion;
            c.TC = TC;
            c.Lineas = Lineas;
            c.IdTarea = IdTarea;
            c.NoMostrarImportesEnOT = noMostrarImportes;
            c.MuestraLogo = muestraLogo;
            // Without its header values a voucher gets no rows and is not listed.
            if (!Paso(QStringLiteral("Datos del comprobante"), [&] { ValoresEncabezado(rs, c); })) {
                // The continue skips the advance at the foot of the loop, so it is done here. If
                // advancing fails the loop must end, or it could meet the same voucher again.
                if (!Paso(QStringLiteral("Siguiente comprobante"), [&] { rs.MoveNext(); })) break;
                continue;
            }
            Paso(QStringLiteral("Encabezado"), [&] { AgregaObservacionEncabezado(c); });
            Paso(QStringLiteral("QR y logo"), [&] { AgregaDatosQR(c); });
            // Read apart from CONDIVA, so a failure here does not cost that value; both are tried
            // before the detail sections receive c.
            Paso(QStringLiteral("Origen del comprobante"), [&] {
                c.ComprobanteOrigen = rs.Fields(QStringLiteral("ComprobanteOrigen")).Value();
                c.TcOrigen = TextoDe(rs, QStringLiteral("TcOrigen"));
            });
            Paso(QStringLiteral("Condición de IVA"), [&] { c.CondicionIva = TextoDe(rs, QStringLiteral("CONDIVA")); });
            Paso(QStringLiteral("Tareas"), [&] { AgregaTareas(c); });
            Paso(QStringLiteral("Insumos"), [&] { AgregaInsumos(c); });
            if (retail && TipoTiene(TC, rasgo::InsumosDelPedido))
                Paso(QStringLiteral("Insumos pendientes del pedido"), [&] { AgregaInsumosNP(c); });
            Paso(QStringLiteral("Otros conceptos"), [&] { AgregaOtrosConceptos(c); });
            Paso(QStringLiteral("Pie de página"), [&] { AgregaPieDePagina(c); });
            Paso(QStringLiteral("Importe en letras"), [&] { ActualizaImporteEnLetras(c); });
            Paso(QStringLiteral("Encabezado de las filas"), [&] { ActualizaEncabezado(c); });
            Paso(QStringLiteral("Forma de pago"), [&] { ActualizaFormaDePago(c); });
            // Copied after the sections have run; a failed section does not keep the voucher out
            // of the list.
            comprobantes.append(c);
            if (!Paso(QStringLiteral("Siguiente comprobante"), [&] { rs.MoveNext(); })) break;
        }
        db.CierraRecordset(rs);
    }
}

}  // namespace
