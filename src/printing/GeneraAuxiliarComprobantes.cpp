#include "printing/GeneraAuxiliarComprobantes.h"

#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "data/ListaCampos.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Strings.h"
#include "printing/ComunImpresion.h"
#include "printing/AgregaInsumos.h"
#include "printing/AgregaTareas.h"
#include "printing/LecturaImpresion.h"
#include "printing/PasosStaging.h"
#include "printing/SentenciasImpresion.h"

namespace {

thread_local QList<ComprobanteEnStaging> comprobantes;

// Runs a step; a vb::Error skips it (logged).
template <typename F>
bool Paso(const QString& nombre, F&& f) {
    return PasoStaging(nombre, std::forward<F>(f));
}

}  // namespace

const QList<ComprobanteEnStaging>& ComprobantesEnStaging() { return comprobantes; }

void GeneraAuxiliarComprobantes(QString& TC, const QString& SucursalDesde, const QString& NumeroDesde,
                                const QString& LetraDesde, const QString& IdComplementoDesde, int16_t Lineas,
                                const QString& SucursalHasta, const QString& NumeroHasta, const QString& LetraHasta,
                                const QString& IdComplementoHasta, const QList<int>& ListaIds,
                                const QStringList& ListaIdComprobantes, const QString& IdTarea, bool Conservar) {
    DB_Dll& db = gDB();
    comprobantes.clear();
    bool noMostrarImportes = false;
    Paso(QStringLiteral("NoMostrarImportesEnOT"), [&] {
        noMostrarImportes = Cfg(QStringLiteral("NoMostrarImportesEnOT")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    });

    bool retail = false;
    Paso(QStringLiteral("RETAIL"), [&] {
        retail = Cfg(QStringLiteral("RETAIL")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    });

    const bool todo = MismoTC(TC, QStringLiteral("Todo")) && ListaIdComprobantes.isEmpty() && !ListaIds.isEmpty();
    if (!todo) TC = TC4(TC);
    const QString filtro = FiltroComprobantes(TC, SucursalDesde, NumeroDesde, LetraDesde, IdComplementoDesde,
                                              SucursalHasta, NumeroHasta, LetraHasta, IdComplementoHasta, ListaIds,
                                              ListaIdComprobantes, todo);
    if (todo)
        Paso(QStringLiteral("Tipo del comprobante"), [&] {
            TC = TC4(PrimerValor(SentenciaTipoDeId(ListaIds.first())));
        });

    ado::Recordset rs;
    const bool abierto = Paso(QStringLiteral("Comprobantes"), [&] {
        db.AbrirRecordset(SentenciaComprobantes(filtro), rs);
        if (rs.State() == 0) vb::raise(vb::err::InvalidProcedureCall, SentenciaComprobantes(filtro));
    });

    if (!Conservar)
        Paso(QStringLiteral("Borrado de la estación"), [&] {
            int32_t afectados = 0;
            db.EjecutaConsultaSQL(SentenciaBorraEstacion(ClaveEstacion()), afectados);
            if (db.gCnn.Errors().Count() > 0) vb::raise(vb::err::InvalidProcedureCall, db.gCnn.Errors().Item(0).Description);
        });

    if (abierto) {
        while (!rs.Eof()) {
            ComprobanteEnStaging c;
            Paso(QStringLiteral("Datos del comprobante"), [&] {
                const QString id = vb::Trim(TextoDe(rs, QStringLiteral("IDCOMPROBANTE")));
                c.TC = TC;
                c.Sucursal = vb::Mid(id, 1, 4);
                c.Numero = vb::Mid(id, 5, 8);
                c.Letra = vb::Mid(id, 13, 1);
                const int complemento = EnteroInicial(TextoDe(rs, QStringLiteral("IDCOMPLEMENTO")));
                c.IdComplemento = QString::number(complemento);
                c.Where = WhereComprobante(TC, c.Sucursal, c.Numero, c.Letra, complemento);
                c.Lineas = Lineas;
                c.IdTarea = IdTarea;
                c.NoMostrarImportesEnOT = noMostrarImportes;
            });
            Paso(QStringLiteral("Origen del comprobante"), [&] {
                c.ComprobanteOrigen = rs.Fields(QStringLiteral("ComprobanteOrigen")).Value();
                c.TcOrigen = TextoDe(rs, QStringLiteral("TcOrigen"));
            });
            Paso(QStringLiteral("Condición de IVA"), [&] { c.CondicionIva = TextoDe(rs, QStringLiteral("CONDIVA")); });
            // The sections of each voucher (header, QR and logo, tasks, inputs, pending NP inputs, other concepts,
            // footer, voucher-wide columns) run here in that order as they are added.
            AgregaTareas(c);
            AgregaInsumos(c);
            if (retail && MismoTC(TC, QStringLiteral("RM"))) AgregaInsumosNP(c);
            comprobantes.append(c);
            if (!Paso(QStringLiteral("Siguiente comprobante"), [&] { rs.MoveNext(); })) break;
        }
        db.CierraRecordset(rs);
    }
    gCamposValores().clear();
}
