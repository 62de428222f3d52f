// What an operator waits for at the fleet main window: the start-up from the login to a usable window (the fleet's
// first page, the views and the vehicles listed) and each fixed view chosen from the combo, on the demo company and,
// when UNIDARIOS_BENCH_EMPRESA names a company file (<folder>/<NAME>.db, as scripts/ generates a large one), on that
// company too. The share spent in the database ("db_ms") is the same reads done again without widgets: the start-up
// routine alone, and for the lists the grid's count and first page through gDB read to the last field; the rest of
// the time ("widgets_ms") goes to the window and the grid. Run by hand on a Release build:
//   bench_fleet --benchmark_filter=Demo
//   UNIDARIOS_BENCH_EMPRESA=/tmp/GRANDE.db bench_fleet --benchmark_filter=Grande
// "Operador" times what the operator does in the list of expenses, one action after another as the mouse and the
// keys send them: the view chosen, a page move, a header sort, a search of a plate over all pages and a search in
// every column over all pages, cancelled with "Cancelar carga" after three seconds (the time until the window
// answers again). "GastosPorImporte" times the last page of the expenses, their first page sorted by amount and
// the last page in that order.
// "Acciones" does each action on each view, cancelling what still reads after three seconds.
#include "app/CartelDeInicio.h"
#include "app/ConexionesRegistradas.h"
#include "app/IniciarAplicacion.h"
#include "app/frmAcceso.h"
#include "data/AvisoError.h"
#include "data/BusquedaCodigoDatos.h"
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "fleet/FrmPrincipalUnidarios.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ui/Operator.h"
#include "platform/vb/App.h"
#include "widgets/Dll_Display.h"
#include "widgets/ModeloPaginado.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

QTemporaryDir& carpeta() {
    static QTemporaryDir d;
    return d;
}

QString cadena(const QString& base) {
    return QStringLiteral(" ; @server=") + ado::embeddedServer() + QStringLiteral("; @dbname=") + base +
           QStringLiteral(
               "; @usuario=OPERADOR; @Password=operador; @ParametroAdicional=; dors@ ; "
               "@UsuarioLogeado = OPERADOR; @Caja=1;");
}

// Everything a start-up builds, dropped, as a new run of the program would find it.
void reinicia() {
    vb::ReleaseAllForms();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReiniciaObjetosDatos();
    ReiniciaGlobales();
    ReiniciaConsulta();
    InstalaConsultasEnInicio();
}

// The company's name; the large company's file is put into the program folder once.
QString empresa(bool grande) {
    if (!grande) return QStringLiteral("EMPRESA");
    static QString nombre;
    if (nombre.isEmpty()) {
        const QString archivo = qEnvironmentVariable("UNIDARIOS_BENCH_EMPRESA");
        if (archivo.isEmpty()) return QString();
        nombre = QFileInfo(archivo).completeBaseName().toUpper();
        const QString destino = vb::App::path() + QLatin1Char('/') + nombre + QStringLiteral(".db");
        // Linked, not copied: the file is large, and the program opens it by its name in the program folder.
        if (!QFile::exists(destino) && !QFile::link(QFileInfo(archivo).absoluteFilePath(), destino)) std::abort();
    }
    return nombre;
}

double ms(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e6; }

double gCuentaMs = 0;  // the count's part of the last read

// The grid's count and first page of a list, read to the last field, through gDB.
double lecturaGrilla(const QString& sql, const QString& clave) {
    QElapsedTimer t;
    t.start();
    grid::ModeloPaginado m;
    m.sql = sql;
    m.PrimaryKey = clave;
    m.PageSize = 2000;
    m.Contar(QStringLiteral("*"));
    gCuentaMs = ms(t);
    m.ArmarPaginas();
    grid::ModeloPaginado::Lectura l = m.LeerPagina(QStringLiteral("*"), QStringLiteral("1"));
    for (; !l.rs.Eof(); l.rs.MoveNext())
        for (int i = 0; i < l.rs.Fields().Count(); ++i) benchmark::DoNotOptimize(l.rs.Fields(i).Value());
    return ms(t);
}

void Arranque(benchmark::State& state, bool grande) {
    const QString base = empresa(grande);
    if (base.isEmpty()) {
        state.SkipWithError("UNIDARIOS_BENCH_EMPRESA is not set");
        return;
    }
    // A first start makes the company's files (schema scripts, statistics database): not what an operator waits for.
    reinicia();
    vb::App::SetCommand(cadena(base));
    gFrmPrincipalUnidarios->Show();
    double db = 0, total = 0;
    for (auto _ : state) {
        // The start-up routine alone (connection, configuration, login, access record) ...
        reinicia();
        vb::App::SetCommand(cadena(base));
        QElapsedTimer t;
        t.start();
        IniciarAplicacion(false, QString(), QString(), 3);
        const double inicio = ms(t);
        // ... then the whole start as the program makes it.
        reinicia();
        t.restart();
        gFrmPrincipalUnidarios->Show();
        QCoreApplication::processEvents();
        const double vuelta = ms(t);
        state.SetIterationTime(vuelta / 1000.0);
        FrmPrincipalUnidarios& f = *gFrmPrincipalUnidarios;
        // The general list is read twice at start-up (the start-up and the choice of "General").
        const double lista = lecturaGrilla(f.QmDbGridA1.sql(), QStringLiteral("PATENTE"));
        db += inicio + 2 * lista;
        total += vuelta;
        state.counters["filas"] = f.QmDbGridA1.MsFlexGrid->Rows() - 1;
    }
    state.counters["db_ms"] = db / double(state.iterations());
    state.counters["widgets_ms"] = (total - db) / double(state.iterations());
}

// The main window started on the company, or null (the benchmark skipped) when no large company is named.
FrmPrincipalUnidarios* abreVentana(benchmark::State& state, bool grande) {
    const QString base = empresa(grande);
    if (base.isEmpty()) {
        state.SkipWithError("UNIDARIOS_BENCH_EMPRESA is not set");
        return nullptr;
    }
    reinicia();
    vb::App::SetCommand(cadena(base));
    gFrmPrincipalUnidarios->Show();
    return &*gFrmPrincipalUnidarios;
}

void Vista(benchmark::State& state, bool grande, const QString& vista) {
    FrmPrincipalUnidarios* ventana = abreVentana(state, grande);
    if (!ventana) return;
    FrmPrincipalUnidarios& f = *ventana;
    double db = 0, total = 0, cuenta = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        f.cboVista.SetText(vista);
        f.ProcesaFiltros();
        QCoreApplication::processEvents();
        const double vuelta = ms(t);
        state.SetIterationTime(vuelta / 1000.0);
        total += vuelta;
        db += lecturaGrilla(f.QmDbGridA1.sql(), f.QmDbGridA1.PrimaryKey());
        cuenta += gCuentaMs;
        state.counters["filas"] = f.QmDbGridA1.MsFlexGrid->Rows() - 1;
    }
    state.counters["cuenta_ms"] = cuenta / double(state.iterations());
    state.counters["db_ms"] = db / double(state.iterations());
    state.counters["widgets_ms"] = (total - db) / double(state.iterations());
}

// The operator of the timed actions: each message box is counted and answered at once (Ignore, No or OK), so a
// list that fails shows how often instead of waiting; the rest goes to the program's own operator.
class OperadorQueCuenta : public ui::Operator {
public:
    explicit OperadorQueCuenta(ui::Operator& qt) : qt_(qt) {}
    int msgBox(const QString&, int buttons, const QString&) override {
        ++avisos;
        switch (buttons & 7) {
        case ui::vbAbortRetryIgnore: return ui::vbIgnore;
        case ui::vbYesNo:
        case ui::vbYesNoCancel: return ui::vbNo;
        default: return ui::vbOK;
        }
    }
    QString inputBox(const QString& p, const QString& t, const QString& d) override { return qt_.inputBox(p, t, d); }
    QString openFile(const QString& t, const QString& f, const QString& d) override { return qt_.openFile(t, f, d); }
    int showModal(QWidget& form) override { return qt_.showModal(form); }
    void printPreview(QTextDocument& d, const QString& t) override { qt_.printPreview(d, t); }
    void doEvents() override { qt_.doEvents(); }
    [[noreturn]] void endProgram(int code) override { qt_.endProgram(code); }
    int avisos = 0;

private:
    ui::Operator& qt_;
};

// A mouse click on a cell of the grid (row 0: the header), as the operator's mouse sends it.
void clickCelda(vb::FlexGrid& g, int fila, int col) {
    // As the operator does: the column brought into view first, else the click lands on whatever lies there.
    g.scrollTo(g.model()->index(fila, col));
    const QPoint en = g.cellRect(fila, col).center();
    for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(tipo, en, g.viewport()->mapToGlobal(en), Qt::LeftButton,
                      tipo == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(g.viewport(), &e);
    }
    QCoreApplication::processEvents();
}

int columna(vb::FlexGrid& g, const QString& nombre) {
    for (int c = 1; c < g.Cols(); ++c)
        if (g.TextMatrix(0, c).trimmed().compare(nombre, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

// A search over all pages: the field chosen, the text typed and Enter.
void busca(QmDbGridA& g, const QString& campo, const QString& texto) {
    for (int i = 0; i < g.CboFiltroCampo.ListCount(); ++i)
        if (g.CboFiltroCampo.List(i).compare(campo, Qt::CaseInsensitive) == 0) g.CboFiltroCampo.SetListIndex(i);
    g.txtBuscar.SetText(texto);
    QLineEdit* caja = g.txtBuscar.findChild<QLineEdit*>();
    QWidget* destino = caja ? static_cast<QWidget*>(caja) : static_cast<QWidget*>(&g.txtBuscar);
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(destino, &e);
    QCoreApplication::processEvents();
}

void Operador(benchmark::State& state) {
    FrmPrincipalUnidarios* ventana = abreVentana(state, true);
    if (!ventana) return;
    FrmPrincipalUnidarios& f = *ventana;
    QmDbGridA& g = f.QmDbGridA1;
    OperadorQueCuenta operador(ui::currentOperator());
    ui::setOperator(&operador);
    double vista = 0, pagina = 0, orden = 0, placa = 0, todos = 0;
    for (auto _ : state) {
        f.cboVista.SetText(QStringLiteral("General"));
        f.ProcesaFiltros();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        f.cboVista.SetText(QStringLiteral("Gastos"));
        f.ProcesaFiltros();
        QCoreApplication::processEvents();
        vista += ms(t);
        // Each action as it ends: a list that hangs still shows what came before it.
        std::fprintf(stderr, "Operador vista_ms=%.0f avisos=%d\n", ms(t), operador.avisos);
        const QString patente = g.MsFlexGrid->TextMatrix(1, columna(*g.MsFlexGrid, QStringLiteral("DESCRIPCION")));

        t.restart();
        g.cmdSiguiente.click();
        QCoreApplication::processEvents();
        pagina += ms(t);
        std::fprintf(stderr, "Operador pagina_ms=%.0f avisos=%d\n", ms(t), operador.avisos);

        t.restart();
        clickCelda(*g.MsFlexGrid, 0, columna(*g.MsFlexGrid, QStringLiteral("DESCRIPCION")));
        orden += ms(t);
        std::fprintf(stderr, "Operador orden_ms=%.0f avisos=%d\n", ms(t), operador.avisos);
        state.counters["filas"] = g.MsFlexGrid->Rows() - 1;

        t.restart();
        busca(g, QStringLiteral("DESCRIPCION"), patente.trimmed());
        placa += ms(t);
        std::fprintf(stderr, "Operador busca_placa_ms=%.0f avisos=%d\n", ms(t), operador.avisos);
        state.counters["halladas_paginas"] = g.UltimaPagina();

        // UNIDARIOS_BENCH_CANCELA_MS other than 3000 times the search left to run longer.
        const int cancela = qEnvironmentVariableIsSet("UNIDARIOS_BENCH_CANCELA_MS")
                                ? qEnvironmentVariableIntValue("UNIDARIOS_BENCH_CANCELA_MS")
                                : 3000;
        QTimer::singleShot(cancela, &g, [&g] { g.CmdCancel.click(); });
        t.restart();
        busca(g, QStringLiteral("Todos"), patente.trimmed());
        todos += ms(t);
        std::fprintf(stderr, "Operador busca_todos_ms=%.0f avisos=%d paginas=%d\n", ms(t), operador.avisos,
                     g.UltimaPagina());
        QCoreApplication::processEvents();
        state.SetIterationTime((vista + pagina + orden + placa + todos) / 1000.0);
    }
    const double n = double(state.iterations());
    state.counters["vista_ms"] = vista / n;
    state.counters["pagina_ms"] = pagina / n;
    state.counters["orden_ms"] = orden / n;
    state.counters["busca_placa_ms"] = placa / n;
    state.counters["busca_todos_ms"] = todos / n;
    state.counters["avisos"] = operador.avisos;
    ui::setOperator(nullptr);
}

// "Gastos" moved to its last page; then, from its first page, sorted by the amount (a header click) and moved to
// its last page again.
void GastosPorImporte(benchmark::State& state) {
    FrmPrincipalUnidarios* ventana = abreVentana(state, true);
    if (!ventana) return;
    FrmPrincipalUnidarios& f = *ventana;
    QmDbGridA& g = f.QmDbGridA1;
    double ultima = 0, orden = 0, ultimaOrdenada = 0;
    for (auto _ : state) {
        f.cboVista.SetText(QStringLiteral("Gastos"));
        f.ProcesaFiltros();
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        g.cmdUltimo.click();
        QCoreApplication::processEvents();
        ultima += ms(t);
        g.cmdPrimero.click();
        QCoreApplication::processEvents();
        t.restart();
        clickCelda(*g.MsFlexGrid, 0, columna(*g.MsFlexGrid, QStringLiteral("importe")));
        orden += ms(t);
        // What the click sorted by, as the grid took it (its order may name another column than the header's).
        std::fprintf(stderr, "GastosPorImporte orden: %s\n", qPrintable(g.OrderBy()));
        t.restart();
        g.cmdUltimo.click();
        QCoreApplication::processEvents();
        ultimaOrdenada += ms(t);
        state.SetIterationTime((ultima + orden + ultimaOrdenada) / 1000.0);
        state.counters["pagina"] = g.UltimaPagina();
    }
    const double n = double(state.iterations());
    state.counters["ultima_ms"] = ultima / n;
    state.counters["orden_importe_ms"] = orden / n;
    state.counters["ultima_ordenada_ms"] = ultimaOrdenada / n;
}

// Every action of the operator on every view of the large company: a header sort, the next page, the last page, a
// search of a plate over all pages and a search that finds nothing. An action still reading after 3 s is cancelled
// with "Cancelar carga" (the time then is when the window answers again); each line tells which.
void Acciones(benchmark::State& state) {
    FrmPrincipalUnidarios* ventana = abreVentana(state, true);
    if (!ventana) return;
    FrmPrincipalUnidarios& f = *ventana;
    QmDbGridA& g = f.QmDbGridA1;
    OperadorQueCuenta operador(ui::currentOperator());
    ui::setOperator(&operador);
    const int plazo = qEnvironmentVariableIsSet("UNIDARIOS_BENCH_CANCELA_MS")
                          ? qEnvironmentVariableIntValue("UNIDARIOS_BENCH_CANCELA_MS")
                          : 3000;
    double total = 0;
    int canceladas = 0;
    for (auto _ : state) {
        for (const char* vista : {"General", "Gastos", "Resumen Gastos", "Vencimiento"}) {
            f.cboVista.SetText(QLatin1String(vista));
            f.ProcesaFiltros();
            QCoreApplication::processEvents();
            const QString campoPlaca = columna(*g.MsFlexGrid, QStringLiteral("PATENTE")) > 0
                                           ? QStringLiteral("PATENTE")
                                           : QStringLiteral("DESCRIPCION");
            const int colPlaca = columna(*g.MsFlexGrid, campoPlaca);
            const QString placa = colPlaca > 0 ? g.MsFlexGrid->TextMatrix(1, colPlaca).trimmed() : QString();
            int colOrden = -1;
            for (const char* c : {"IMPORTE", "Total", "VTO_SEGURO", "MODELO"})
                if (colOrden < 0) colOrden = columna(*g.MsFlexGrid, QLatin1String(c));
            const struct {
                const char* nombre;
                std::function<void()> accion;
            } acciones[] = {
                {"orden", [&] { clickCelda(*g.MsFlexGrid, 0, colOrden > 0 ? colOrden : 1); }},
                {"pagina", [&] { g.cmdSiguiente.click(); }},
                {"ultima", [&] { g.cmdUltimo.click(); }},
                {"placa", [&] { busca(g, campoPlaca, placa); }},
                {"nada", [&] { busca(g, QStringLiteral("Todos"), QStringLiteral("ZZZ-NO-EXISTE")); }},
            };
            for (const auto& a : acciones) {
                bool cancelada = false;
                QTimer cancela;
                cancela.setSingleShot(true);
                QObject::connect(&cancela, &QTimer::timeout, &g, [&] {
                    cancelada = true;
                    g.CmdCancel.click();
                });
                const int avisos = operador.avisos;
                QElapsedTimer t;
                t.start();
                cancela.start(plazo);
                a.accion();
                QCoreApplication::processEvents();
                cancela.stop();
                const double dura = ms(t);
                total += dura;
                canceladas += cancelada;
                std::fprintf(stderr, "Acciones %s %s ms=%.0f cancelada=%d avisos=%d\n", vista, a.nombre, dura,
                             int(cancelada), operador.avisos - avisos);
            }
        }
        state.SetIterationTime(total / 1000.0);
    }
    state.counters["canceladas"] = canceladas;
    state.counters["avisos"] = operador.avisos;
    ui::setOperator(nullptr);
}

void registra(const char* empresaNombre, bool grande) {
    const QString prefijo = QLatin1String(empresaNombre);
    benchmark::RegisterBenchmark((prefijo + QStringLiteral("/Arranque")).toUtf8().constData(),
                                 [grande](benchmark::State& s) { Arranque(s, grande); })
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(5);
    for (const char* vista : {"General", "Gastos", "Resumen Gastos", "Vencimiento"})
        benchmark::RegisterBenchmark((prefijo + QStringLiteral("/") + QLatin1String(vista)).toUtf8().constData(),
                                     [grande, vista](benchmark::State& s) { Vista(s, grande, QLatin1String(vista)); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    if (grande) {
        benchmark::RegisterBenchmark((prefijo + QStringLiteral("/Operador")).toUtf8().constData(), Operador)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark((prefijo + QStringLiteral("/GastosPorImporte")).toUtf8().constData(),
                                     GastosPorImporte)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark((prefijo + QStringLiteral("/Acciones")).toUtf8().constData(), Acciones)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    vb::App::setPath(carpeta().path() + QStringLiteral("/programa"));
    InstalaAvisoErrorEnFormularios();
    InstalaBusquedaCodigoDatos();
    InstalaCartelDeInicio();
    RegistraFormularioAcceso();
    InstalaConsultasEnInicio();
    registra("Demo", false);
    registra("Grande", true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
