// Subdiary staging: the entries of one subdiary in a date range copied into AUX_SUBDIARIOS, the debit and credit
// lines of each entry side by side, in one transaction with the progress window. The entries' lines are read with
// one statement per month and year of the run, not two per entry: a month of a large company holds tens of
// thousands of entries.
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
#include <QPair>

#include <algorithm>
#include <memory>
#include <vector>

using namespace lbc;

namespace {

const suite::UtilTextos& util() { return suite::gUtilTextos(); }

// The columns of a journal line the staging copies.
struct Linea {
    vb::Variant periodo, mes, asiento, fecha, cuenta, importe, detalle, tc, sucursal, numero, letra, cabImporte;
};

// One entry of the run's list: its key as the list gives it, and its number as the lines are ordered by.
struct Entrada {
    QString periodo, mes, numero;
    long long n = 0;
    bool conClave = false;   // a key part left Null selects no line
};

// The lines of one month and year of the run, read by one statement in entry-number order and walked entry by entry
// as the list reaches them: the list is in number order within a month and year, and a line of an entry the list
// does not hold (dated outside the range) is passed over.
class LineasDelMes {
public:
    LineasDelMes(const QString& subdiario, const QString& periodo, const QString& mes, long long desde, long long hasta)
        : sql_(SqlLineasSubdiarioMes(subdiario, periodo, mes, desde, hasta)) {}

    // The entry's debit and credit lines, each side in account order. The statement runs at the first entry of its
    // month (again after a failure answered Retry); a refused one meets its error here, as every read does.
    void LineasDe(long long numero, std::vector<Linea>& debes, std::vector<Linea>& haberes) {
        if (rs_.State() != 1) {
            campos_.clear();
            abre(sql_, rs_, kForwardOnly, kReadOnly);
        }
        if (campos_.empty() && !rs_.Eof())
            for (int i = 0; i < 13; ++i) campos_.push_back(rs_.Fields(i));
        auto v = [&](int i) { return campos_[size_t(i)].Value(); };
        for (; !rs_.Eof(); rs_.MoveNext()) {
            const vb::Variant n = v(0);
            const long long este = vb::CLng(n);
            if (este < numero) continue;
            if (este > numero) break;
            Linea l{v(2), v(3), n, v(4), v(5), v(6), v(7), v(8), v(9), v(10), v(11), v(12)};
            (vb::CLng(v(1)) == 0 ? debes : haberes).push_back(std::move(l));
        }
    }

private:
    QString sql_;
    ado::Recordset rs_;
    std::vector<ado::Field> campos_;
};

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
    ado::Recordset asientos;
    std::vector<Entrada> entradas;
    // The entry numbers each month and year of the list spans, and the years of each month.
    QHash<QPair<QString, QString>, QPair<long long, long long>> numeros;
    QHash<QString, QStringList> periodosDelMes;
    // The lines of the month under way, by year: entries of equal month and number of two years alternate in the list.
    QString mesCargado;
    QHash<QString, std::shared_ptr<LineasDelMes>> lineasDelMes;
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
                          entradas.clear();
                          numeros.clear();
                          periodosDelMes.clear();
                          for (; !asientos.Eof(); asientos.MoveNext()) {
                              Entrada e{texto(asientos, QStringLiteral("Periodo")),
                                        texto(asientos, QStringLiteral("Mes_Operativo")),
                                        texto(asientos, QStringLiteral("numero asiento"))};
                              e.conClave = !e.periodo.isEmpty() && !e.mes.isEmpty() && !e.numero.isEmpty();
                              if (e.conClave) {
                                  e.n = vb::CLng(vb::Variant(vb::Val(e.numero)));
                                  const QPair<QString, QString> clave(e.periodo, e.mes);
                                  auto it = numeros.find(clave);
                                  if (it == numeros.end()) {
                                      numeros.insert(clave, {e.n, e.n});
                                      periodosDelMes[e.mes] << e.periodo;
                                  } else {
                                      it->first = std::min(it->first, e.n);
                                      it->second = std::max(it->second, e.n);
                                  }
                              }
                              entradas.push_back(std::move(e));
                          }
                          asientos.Close();
                      },
                      [&] {
                          if (entradas.empty()) return;
                          gCartel().CartelInicio(titulo, true);
                          ventana = true;
                          util().RelojArena(true);
                      }},
                     reporte) != 0) {
        cierraVentana();
        return;
    }

    bool abortado = false;
    for (size_t i = 0; ventana && !abortado && i < entradas.size(); ++i) {
        const Entrada& e = entradas[i];
        const QString linea2 = vb::Format(vb::Variant(vb::Val(e.mes)), QStringLiteral("0000")) + QStringLiteral("-") +
                               vb::Format(vb::Variant(vb::Val(e.numero)), QStringLiteral("0000000"));
        std::vector<Linea> debes, haberes;
        std::vector<vb::Step> pasos = {
            [&] {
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
                // A new month: the lines of each of its years read at once.
                if (abortado || !e.conClave || e.mes == mesCargado) return;
                lineasDelMes.clear();
                mesCargado.clear();
                for (const QString& periodo : periodosDelMes.value(e.mes)) {
                    const auto rango = numeros.value({periodo, e.mes});
                    lineasDelMes.insert(periodo, std::make_shared<LineasDelMes>(TipoSub, periodo, e.mes, rango.first,
                                                                                rango.second));
                }
                mesCargado = e.mes;
            },
            [&] {
                if (abortado || !e.conClave) return;
                if (const auto lineas = lineasDelMes.value(e.periodo)) lineas->LineasDe(e.n, debes, haberes);
            }};
        if (vb::runSteps(pasos, reporte) != 0) {
            cierraVentana();
            return;
        }
        if (abortado) break;

        // Pairs by position, each side in account order; the longer side drives (a tie: the debit side).
        std::vector<vb::Step> filas;
        const bool guiaDebe = debes.size() >= haberes.size();
        const std::vector<Linea>& guias = guiaDebe ? debes : haberes;
        const std::vector<Linea>& otras = guiaDebe ? haberes : debes;
        for (size_t k = 0; k < guias.size(); ++k)
            filas.push_back([&, k] {
                const Linea* otra = k < otras.size() ? &otras[k] : nullptr;
                agregaFila(inserta, guias[k], guiaDebe, guiaDebe ? &guias[k] : otra, guiaDebe ? otra : &guias[k],
                           descripciones);
            });
        if (vb::runSteps(filas, reporte) != 0) {
            cierraVentana();
            return;
        }
    }

    if (vb::runSteps({[&] { cierraVentana(); }, [&] {
                          if (transaccion) transaccion->Commit();
                      }}, reporte) != 0) cierraVentana();
}
