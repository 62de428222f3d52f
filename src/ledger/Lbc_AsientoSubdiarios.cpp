// Subdiary staging: the entries of one subdiary in a date range copied into AUX_SUBDIARIOS, the debit and credit
// lines of each entry side by side, in one transaction with the progress window.
#include "data/FallaDeLaBase.h"
#include "data/Globales.h"
#include "ledger/Lbc_Asiento.h"
#include "ledger/Lbc_AsientoComun.h"
#include "ledger/Lbc_AsientoSentencias.h"
#include "platform/ado/Command.h"
#include "platform/ado/Transaction.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"
#include "widgets/Dll_Display.h"

#include <QHash>

#include <vector>

using namespace lbc;

namespace {

const suite::UtilTextos& util() { return suite::gUtilTextos(); }

// The columns of a journal line the staging copies.
struct Linea {
    vb::Variant periodo, mes, asiento, fecha, cuenta, importe, detalle, tc, sucursal, numero, letra, cabImporte;
};

// The copied columns of one side's rows. Each side's recordset is opened again for every entry of the run on the
// same table, so its fields are looked up by name at the first entry and read by position after that (again only
// if the rows came back with other columns).
struct Campos {
    int columnas = -1;
    std::vector<ado::Field> campos;
};

std::vector<Linea> leeLineas(ado::Recordset& rs, Campos& c) {
    static const char* const nombres[] = {"Periodo", "Mes_Operativo", "numero asiento", "FECHA", "Cuenta", "Importe",
                                          "Detalle", "TC", "Sucursal", "Numero", "letra", "CabImporte"};
    if (c.columnas != rs.Fields().Count()) {
        c.campos.clear();
        for (const char* n : nombres) c.campos.push_back(rs.Fields(QLatin1String(n)));
        c.columnas = rs.Fields().Count();
    }
    std::vector<Linea> lineas;
    for (; !rs.Eof(); rs.MoveNext()) {
        auto v = [&](int i) { return c.campos[size_t(i)].Value(); };
        lineas.push_back({v(0), v(1), v(2), v(3), v(4), v(5), v(6), v(7), v(8), v(9), v(10), v(11)});
    }
    return lineas;
}

// Account descriptions by trimmed code, read once per run: a few accounts recur over thousands of lines, and the
// run's transaction keeps the accounts table as it was when the run started. An empty answer (no such account, or a
// read the operator ignored) is not kept, so such a line is looked up, and reported, as before.
using Descripciones = QHash<QString, QString>;

QString descripcionCuenta(const vb::Variant& cuenta, Descripciones& leidas) {
    const QString codigo = vb::Trim(util().ValorTexto(cuenta));
    const auto it = leidas.constFind(codigo);
    if (it != leidas.constEnd()) return *it;
    const QString descripcion = util().ValorTexto(
        gDB().DatosTabla(QStringLiteral("MA_CUENTAS"), codigo, QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO")));
    if (!descripcion.isEmpty()) leidas.insert(codigo, descripcion);
    return descripcion;
}

// The values as the table's columns hold them (what a recordset's field would make of them).
vb::Variant entero(const vb::Variant& v) {
    return v.isNull() || v.isEmpty() ? vb::Variant::null() : vb::Variant(vb::CLng(v));
}
// The number a column's text starts with, as a Long; a whole number held as one is that number already.
vb::Variant enteroDelTexto(const vb::Variant& v) {
    if (v.type() == vb::VarType::Long || v.type() == vb::VarType::Integer) return vb::Variant(vb::CLng(v));
    return entero(vb::Variant(vb::Val(util().ValorTexto(v))));
}
vb::Variant decimal(const vb::Variant& v) {
    return v.isNull() || v.isEmpty() ? vb::Variant::null() : vb::Variant(vb::CDec(v));
}

void ponLado(QList<vb::Variant>& valores, const Linea* l, Descripciones& leidas) {
    if (!l) {
        valores << vb::Variant::null() << vb::Variant::null() << vb::Variant::null();
        return;
    }
    valores << vb::Variant(util().ValorTexto(l->cuenta)) << vb::Variant(descripcionCuenta(l->cuenta, leidas))
            << decimal(l->importe);
}

// One staging row: the driving line's entry and voucher, the debit side and the credit side when there is one.
// Every row goes through the one statement of the run, prepared once.
void agregaFila(ado::Command& inserta, const Linea& guia, bool guiaDebe, const Linea* debe, const Linea* haber,
                Descripciones& leidas) {
    QList<vb::Variant> valores;
    valores.reserve(17);
    valores << vb::Variant(gGlobales().gUsuarioLogeado)
            << enteroDelTexto(guia.periodo) << enteroDelTexto(guia.mes) << entero(guia.asiento)
            << vb::Variant(guiaDebe ? util().ValorTexto(guia.fecha) : vb::Format(guia.fecha, QStringLiteral("dd/mm/yy")))
            << vb::Variant(util().ValorTexto(guia.tc)) << vb::Variant(util().ValorTexto(guia.sucursal))
            << vb::Variant(util().ValorTexto(guia.numero)) << vb::Variant(util().ValorTexto(guia.letra))
            << decimal(guia.cabImporte) << vb::Variant(util().ValorTexto(guia.detalle));
    ponLado(valores, debe, leidas);
    ponLado(valores, haber, leidas);
    inserta.Execute(nullptr, valores);
}

}  // namespace

void Lbc_Asiento::GeneraAuxiliarSubdiarios(QString& Fecha_Desde, const QString& Fecha_Hasta, const QString& TipoSub,
                                           const std::optional<vb::Variant>& EsArchivoLegal) {
    const QString titulo = EsArchivoLegal && vb::IsTrue(*EsArchivoLegal) ? QStringLiteral("Archivo Legal de Información")
                                                                          : QStringLiteral("Generando Reporte de Subdiarios");
    std::optional<ado::Transaction> transaccion;
    // A failure of the database (another workstation's lock, a full disk, a lost connection, a refused COMMIT) is
    // no step's to repeat or pass over: the rows written so far could not be committed without the rest, or would
    // be committed on their own after a lost transaction. The run is rolled back whole and the operator told once.
    const vb::Reporter reporte = [&](const vb::Error& e) -> int {
        const ado::Connection& cn = gDB().gCnn;
        const std::optional<vb::Error> falla = transaccion ? FallaDeLaTransaccion(cn) : FallaDeLaBase(cn);
        if (!falla) return int(AvisoError(e, 18, QStringLiteral("GeneraAuxiliarSubdiarios")));
        AvisoError(FallaParaElOperador(*falla, QStringLiteral("no se pudo preparar el reporte del subdiario")),
                   ui::vbCritical, QStringLiteral("GeneraAuxiliarSubdiarios"));
        return ui::vbCancel;
    };
    ado::Recordset asientos, debe, haber;
    Campos camposDebe, camposHaber;
    const SqlLineasSubdiario lineasSql(TipoSub);
    ado::Command inserta;
    inserta.setActiveConnection(gDB().gCnn);
    inserta.setCommandText(SqlInsertaAuxiliarSubdiarios());
    Descripciones descripciones;
    bool ventana = false;
    // A leaving answer rolls the run back (the transaction's end of scope) and takes the window away.
    auto cierraVentana = [&] {
        if (!ventana) return;
        util().RelojArena(false);
        gCartel().CartelCerrar();
        ventana = false;
    };

    if (vb::runSteps({[&] { transaccion.emplace(gDB().gCnn); },
                      [&] { gDB().gCnn.Execute(SqlBorraAuxiliarSubdiarios(gGlobales().gUsuarioLogeado)); },
                      [&] {
                          if (vb::Trim(Fecha_Desde).isEmpty()) Fecha_Desde = QStringLiteral("01/01/1990");
                      },
                      [&] {
                          abre(SqlAsientosSubdiario(TipoSub, util().FechaSQL(Fecha_Desde), util().FechaSQL(Fecha_Hasta)),
                               asientos, kDynamic, kReadOnly);
                      },
                      [&] {
                          if (asientos.Eof()) return;
                          gCartel().CartelInicio(titulo, true);
                          ventana = true;
                          util().RelojArena(true);
                      }},
                     reporte) != 0) {
        cierraVentana();
        return;
    }

    bool abortado = false;
    while (ventana && !abortado) {
        QString periodo, mes, numero, linea2, asiento;
        std::vector<Linea> debes, haberes;
        bool fin = false;
        std::vector<vb::Step> pasos = {
            [&] { fin = asientos.Eof(); },
            [&] {
                if (fin) return;
                periodo = texto(asientos, QStringLiteral("Periodo"));
                mes = texto(asientos, QStringLiteral("Mes_Operativo"));
                numero = texto(asientos, QStringLiteral("numero asiento"));
                linea2 = vb::Format(vb::Variant(vb::Val(mes)), QStringLiteral("0000")) + QStringLiteral("-") +
                         vb::Format(vb::Variant(vb::Val(numero)), QStringLiteral("0000000"));
            },
            [&] {
                if (fin) return;
                bool cancelado = false;
                gCartel().CartelMostrar(cancelado, vb::Variant(QStringLiteral("Generando el Reporte")),
                                        vb::Variant(linea2));
                if (!cancelado) return;
                gCartel().SetSiempre_Visible(false);
                if (ui::MsgBox(QStringLiteral("¿Realmente desea abortar el proceso?"), ui::vbQuestion | ui::vbYesNo) ==
                    ui::vbYes) {
                    abortado = true;
                    return;
                }
                gCartel().CartelCerrar();
                gCartel().CartelInicio(titulo, true);
                gCartel().CartelMostrar(cancelado, vb::Variant(QStringLiteral("Generando el Reporte ")),
                                        vb::Variant(linea2));
                gCartel().SetSiempre_Visible(true);
            },
            [&] {
                if (fin || abortado) return;
                asiento = lineasSql.Asiento(numero, mes, periodo);
                abre(lineasSql.Lineas(asiento, QStringLiteral("D")), debe, kDynamic, kReadOnly);
                debes = leeLineas(debe, camposDebe);
            },
            [&] {
                if (fin || abortado) return;
                abre(lineasSql.Lineas(asiento, QStringLiteral("H")), haber, kDynamic, kReadOnly);
                haberes = leeLineas(haber, camposHaber);
            }};
        if (vb::runSteps(pasos, reporte) != 0) {
            cierraVentana();
            return;
        }
        if (fin || abortado) break;

        // Pairs by position, each side in account order; the longer side drives (a tie: the debit side).
        std::vector<vb::Step> filas;
        const bool guiaDebe = debes.size() >= haberes.size();
        const std::vector<Linea>& guias = guiaDebe ? debes : haberes;
        const std::vector<Linea>& otras = guiaDebe ? haberes : debes;
        for (size_t i = 0; i < guias.size(); ++i)
            filas.push_back([&, i] {
                const Linea* otra = i < otras.size() ? &otras[i] : nullptr;
                agregaFila(inserta, guias[i], guiaDebe, guiaDebe ? &guias[i] : otra, guiaDebe ? otra : &guias[i],
                           descripciones);
            });
        filas.push_back([&] { asientos.MoveNext(); });
        if (vb::runSteps(filas, reporte) != 0) {
            cierraVentana();
            return;
        }
    }

    if (vb::runSteps({[&] { cierraVentana(); }, [&] {
                          if (transaccion) transaccion->Commit();
                      }}, reporte) != 0) cierraVentana();
}
