// The fleet's statements held against the demo schema: each one built with the arguments its form passes, run on
// the demo database and rolled back. A condition goes in the statement its caller builds around it.
#include "EsquemaDemo.h"
#include "FormTest.h"
#include "PlanesGrandes.h"

#include "data/SentenciasBusqueda.h"
#include "fleet/FrmPrincipalUnidariosSentencias.h"
#include "fleet/IdUnidarios.h"
#include "fleet/frmConfigCuentasSentencias.h"
#include "fleet/frmMA_UnidrSentencias.h"
#include "widgets/BusquedaGrilla.h"
#include "widgets/ModeloPaginado.h"

#include <QDate>

using EsquemaSentenciasFlota = BaseDemoTest;

TEST_F(EsquemaSentenciasFlota, FrmPrincipalUnidariosSentencias) {
    using namespace flota;
    const std::optional<QDate> desde = QDate(2026, 1, 1), hasta = QDate(2026, 12, 31), sinFecha;
    const std::optional<QString> patente = QStringLiteral("AB123CD"), todas;
    EsperaQueCorranEnDemo({
        {"unidarios sin ID", SentenciaUnidariosSinId()},
        {"primer unidario", SentenciaPrimerUnidario()},
        {"numera un unidario", SentenciaNumeraUnidario(8, "AB123CD")},
        {"combo de unidarios", SentenciaComboUnidarios()},
        {"general", SentenciaGeneral()},
        // The grid keeps its statement with a blank after it.
        {"general de un unidario, sin límite",
         QuitaLimiteConsultas(AgregaCondicionUnidario(SentenciaGeneral() + " ", "PATENTE", "AB123CD"), 1000)},
        {"gastos", SentenciaGastos(sinFecha, sinFecha, todas)},
        {"gastos de un período y un unidario", SentenciaGastos(desde, hasta, patente)},
        {"resumen de gastos", SentenciaResumenGastos(sinFecha, sinFecha, todas)},
        {"resumen de gastos de un período y un unidario", SentenciaResumenGastos(desde, hasta, patente)},
        {"vencimientos", SentenciaVencimiento(todas)},
        {"vencimientos de un unidario", SentenciaVencimiento(patente)},
        {"vistas guardadas", SentenciaVistasGuardadas("UNIDARIOS")},
    });
}

TEST_F(EsquemaSentenciasFlota, frmConfigCuentasSentencias) {
    EsperaQueCorranEnDemo({
        {"búsqueda de cuentas", SentenciaBusquedaCuentas("Combus")},
        {"consulta de cuentas",
         QStringLiteral("SELECT CODIGO FROM MA_CUENTAS WHERE ") + CondicionConsultaCuentas("Com")},
        {"centros de los unidarios", SentenciaCentrosUnidarios()},
        {"existe el vínculo (ExisteEnTabla)",
         SentenciaExisteEnTabla("MA_CUENTASCCOSTO", "", "", int32_t(8), CondicionVinculoCuenta("521", "V  7"))},
        {"borra el vínculo", SentenciaBorraVinculoCuenta("521", "V  7")},
        {"alta del vínculo", SentenciaAltaVinculoCuenta("521", "V  7", "15/12/2026 10:00:00")},
    });
}

TEST_F(EsquemaSentenciasFlota, frmMA_UnidrSentencias) {
    using namespace flota;
    EsperaQueCorranEnDemo({
        {"registros", SentenciaRegistros("MA_UNIDARIOS")},
        {"centros de costo de unidarios", SentenciaCCostosUnidarios()},
        {"existe el centro de costo", SentenciaExisteCCosto("V  7")},
        {"existe el vínculo", SentenciaExisteVinculoCuenta("521", "V  7")},
        {"alta del centro de costo", SentenciaInsertaCCosto("V 99", "ZZ999ZZ", "15/12/2026 10:00:00")},
        {"centro de costo en uso", SentenciaUsaCCosto("V  7")},
        {"borra el centro de costo", SentenciaBorraCCosto("V 99")},
        {"semis asociables", QStringLiteral("SELECT PATENTE FROM MA_UNIDARIOS") + FiltroSemiAsociado("AB123CD")},
    });
}

TEST_F(EsquemaSentenciasFlota, IdUnidarios) {
    // The table is made on first use: each statement runs after its creation, as the first use runs them.
    using namespace flota;
    const QString crea = SentenciaCreaUltimoIdUnidario() + QStringLiteral("\r\n");
    EsperaQueCorranEnDemo({
        {"crea el último ID", SentenciaCreaUltimoIdUnidario()},
        {"reserva un ID", crea + SentenciaReservaIdUnidario()},
        {"lee el último ID", crea + SentenciaLeeUltimoIdUnidario()},
        {"guarda el último ID", crea + SentenciaGuardaUltimoIdUnidario(9)},
    });
}

namespace {

// What the grid sends for a list of the main window: its count, then its first, second and last page in the list's
// own order and sorted by a column both ways.
QList<SentenciaPlan> lecturasDeLista(const QString& vista, const QString& sql, const QString& clave,
                                     const QString& columna,
                                     std::initializer_list<const char*> paginas = {"1", "2", "10"}) {
    grid::ModeloPaginado m;
    m.sql = sql + QStringLiteral(" ");   // the grid keeps its statement with a blank after it
    m.PrimaryKey = clave;
    m.PageSize = 2000;
    QList<SentenciaPlan> lecturas = {{vista + " cuenta", grid::SentenciaCuentaEmbebida(m.sql)}};
    for (const int sentido : {0, 1, 2}) {
        m.OrderBy = sentido == 0 ? QString() : grid::ArmarOrderBy(QString(), int16_t(sentido), 1, m.sql, columna);
        for (const char* pagina : paginas)
            lecturas.append({vista + " página " + pagina + m.OrderBy, m.SentenciaLectura(QStringLiteral("*"), pagina)});
    }
    return lecturas;
}

}  // namespace

// On a fleet of thousands of vehicles and tens of thousands of expense lines, every list of the main window and
// each of its pages joins the vehicles, their cost centres and the journal through indexes.
TEST_F(EsquemaSentenciasFlota, TheMainWindowsListsOfALargeCompanyAreServedByIndexes) {
    using namespace flota;
    GeneraEmpresaGrande();
    const std::optional<QDate> desde = QDate(2026, 3, 1), hasta = QDate(2026, 3, 31), sinFecha;
    const std::optional<QString> patente = QStringLiteral("G00042"), todas;
    QList<SentenciaPlan> sentencias;
    sentencias << lecturasDeLista("General", SentenciaGeneral(), "PATENTE", "PATENTE")
               << lecturasDeLista("Gastos", SentenciaGastos(sinFecha, sinFecha, todas), "CODIGO", "importe")
               << lecturasDeLista("Gastos de un mes", SentenciaGastos(desde, hasta, todas), "CODIGO", "importe")
               << lecturasDeLista("Gastos de un unidario", SentenciaGastos(sinFecha, sinFecha, patente), "CODIGO",
                                  "importe")
               << lecturasDeLista("Resumen Gastos", SentenciaResumenGastos(sinFecha, sinFecha, todas), "PATENTE",
                                  "Total")
               << lecturasDeLista("Resumen Gastos de un mes", SentenciaResumenGastos(desde, hasta, todas), "PATENTE",
                                  "Total")
               << lecturasDeLista("Vencimiento", SentenciaVencimiento(todas), "PATENTE", "VTO_SEGURO")
               << SentenciaPlan{"combo de unidarios", SentenciaComboUnidarios()};
    EsperaPlanesConIndices(sentencias);
}

// Far from the first lines (page 27 skips 52,000), a page of the expenses, sorted by any column or in key order,
// computes each line's voucher, type, account and detail (look-ups in the journal) for the page's lines only, not
// for every line a sort keeps. (Near the first lines the sort keeps a page or two and reads them as written; a
// month's pages in key order read the month's lines by date: both are left out.)
TEST_F(EsquemaSentenciasFlota, TheExpensesFarPagesLookUpOnlyThePagesLines) {
    using namespace flota;
    GeneraEmpresaGrande();
    const std::optional<QDate> desde = QDate(2026, 3, 1), hasta = QDate(2026, 3, 31), sinFecha;
    const std::optional<QString> todas;
    QList<SentenciaPlan> sentencias =
        lecturasDeLista("Gastos", SentenciaGastos(sinFecha, sinFecha, todas), "CODIGO", "importe", {"27"});
    for (const SentenciaPlan& s :
         lecturasDeLista("Gastos de un mes", SentenciaGastos(desde, hasta, todas), "CODIGO", "fecha", {"27"}))
        if (s.caso.contains(QLatin1String("ORDER BY"), Qt::CaseInsensitive)) sentencias << s;
    sentencias.removeIf([](const SentenciaPlan& s) { return s.caso.endsWith(QLatin1String(" cuenta")); });
    EsperaConsultasSoloDeLaPagina(sentencias);
}
