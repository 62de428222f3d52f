// What an operator waits for in the paged grid: reading page k of a large table through the grid's statements
// and the data layer, against bare SQLite reading the same rows with LIMIT/OFFSET; and the row count of a
// table of a million rows, against COUNT(*); and the progress window shown after each of 2,000 steps, painted
// every step (paint interval 0) and at most every 50 ms. Run by hand on a Release build:
//   bench_widgets --benchmark_filter=Pagina
#include "data/DB_Dll.h"
#include "platform/ado/ConnectionString.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversions.h"
#include "widgets/Dll_Display.h"
#include "widgets/ModeloPaginado.h"
#include "widgets/QmDbGridA.h"

#include <QApplication>
#include <QStringList>
#include <QTableWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Fifty pages of kPagina rows make exactly 100,000, so page 50, the deepest one asked for, is the
// last page and still full.
constexpr int kFilas = 100000;
constexpr int kMillon = 1000000;
constexpr int kPagina = 2000;

// Shared data of the table benchmarks. The tables are created through the engine, then filled
// through db, a second SQLite handle on BANCO.db in the folder given to App. That handle can fill
// them only after OpenServerADODB and Execute have run, and the bare SQLite benchmarks go on
// reading through it.
struct Base {
    QTemporaryDir dir;
    sqlite3* db = nullptr;

    Base() {
        vb::App::setPath(dir.path());
        DB_Dll& g = gDB();
        g.gServidor = ado::embeddedServer();
        g.gDBName = g.gUsuario = g.gUserPassWord = QStringLiteral("BANCO");
        g.OpenServerADODB(false, 3, QString(), false, false);
        if (!g.gOpenFlag) qFatal("no connection");
        g.gCnn.Execute(QStringLiteral("CREATE TABLE GRANDE (ID int NOT NULL PRIMARY KEY, NOMBRE varchar(30), "
                                      "A int, B int)\nCREATE TABLE MILLON (ID int NOT NULL PRIMARY KEY, A int)"));
        sqlite3_open((dir.path() + QStringLiteral("/BANCO.db")).toUtf8().constData(), &db);
        // Filled directly: the engine's catalog already knows the tables, and every value written here is in its
        // stored form already (the engine's check of that is answered here).
        sqlite3_create_function(
            db, "tsql_dirty", -1, SQLITE_UTF8, nullptr,
            [](sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_int(c, 0); }, nullptr, nullptr);
        // Returns its second argument as it came, so a value passed through it stays unchanged.
        sqlite3_create_function(
            db, "tsql_store", 2, SQLITE_UTF8, nullptr,
            [](sqlite3_context* c, int, sqlite3_value** v) { sqlite3_result_value(c, v[1]); }, nullptr, nullptr);
        // A failed statement ends the program through qFatal, so no benchmark times an empty
        // table.
        auto llena = [&](const char* sql) {
            char* err = nullptr;
            if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) qFatal("%s", err);
        };
        // The recursion adds rows while i is below %1, so IDs run from 1 to 100,000. B scatters
        // them: ID 1 gives 7919, ID 13 gives 102947 - 100003 = 2944. As 100003 is prime and above
        // every ID, no B repeats and ordering by B has no ties. The blank in "% 7" keeps arg from
        // taking it for a place marker.
        llena(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO GRANDE SELECT i, 'Nombre ' || i, i % 7, (i * 7919) % 100003 FROM n")
                  .arg(kFilas).toUtf8().constData());
        llena(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                             "INSERT INTO MILLON SELECT i, i % 7 FROM n")
                  .arg(kMillon).toUtf8().constData());
    }
};

// Built on the first call and kept until exit. The benchmarks that read tables call it before
// their timed loop, so the filling is not timed.
Base& base() {
    static Base b;
    return b;
}

// Every value of every row as text, as the grid takes them.
int64_t leeTodo(ado::Recordset& rs) {
    int64_t n = 0;
    const int campos = rs.Fields().Count();
    for (; !rs.Eof(); rs.MoveNext())
        for (int c = 0; c < campos; ++c) n += vb::CStr(rs.Fields(c).Value()).size();
    return n;
}

// Counterpart of leeTodo: it too turns each cell into a QString and adds up the lengths, so both
// sides pay for the text. Preparing and finalizing happen in each call and are timed with it.
int64_t leeSqlite(const QString& sql) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(base().db, sql.toUtf8().constData(), -1, &st, nullptr);
    int64_t n = 0;
    const int campos = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < campos; ++c)
            n += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))).size();
    sqlite3_finalize(st);
    return n;
}

struct Orden {
    const char* grilla;  // OrderBy of the grid
    const char* sqlite;  // the same order for bare SQLite
};
// Indexed by the second benchmark argument: 0 is the primary key's order, 1 that of B, for which
// Base creates no index.
const Orden kOrdenes[] = {{" ORDER BY ID", "ORDER BY ID"}, {" ORDER BY B", "ORDER BY B"}};

void PaginaGrilla(benchmark::State& state) {
    base();
    const int pagina = int(state.range(0));
    grid::ModeloPaginado m;
    m.sql = QStringLiteral("SELECT NOMBRE, A, B, ID FROM GRANDE  ");
    m.PageSize = kPagina;
    m.OrderBy = QString::fromLatin1(kOrdenes[state.range(1)].grilla);
    const QString campos = QStringLiteral("[NOMBRE], [A], [B], [ID]");
    int64_t n = 0;
    for (auto _ : state) {
        grid::ModeloPaginado::Lectura l = m.LeerPagina(campos, QString::number(pagina));
        n += leeTodo(l.rs);
        gDB().CierraRecordset(l.rs);
    }
    benchmark::DoNotOptimize(n);
}

void PaginaSqlite(benchmark::State& state) {
    base();
    const int pagina = int(state.range(0));
    // The offset counts the rows before the page: page 1 skips 0, page 50 skips 49 * 2,000 =
    // 98,000.
    const QString sql = QStringLiteral("SELECT NOMBRE, A, B, ID FROM GRANDE %1 LIMIT %2 OFFSET %3")
                            .arg(QString::fromLatin1(kOrdenes[state.range(1)].sqlite))
                            .arg(kPagina)
                            .arg((pagina - 1) * kPagina);
    int64_t n = 0;
    for (auto _ : state) n += leeSqlite(sql);
    benchmark::DoNotOptimize(n);
}

// The whole control: page k read, laid out and numbered in its flex grid.
void PaginaControl(benchmark::State& state) {
    base();
    // One grid serves all page arguments; its set-up and first load run once, outside the timed
    // loop.
    static QmDbGridA* g = [] {
        auto* c = new QmDbGridA(nullptr, QStringLiteral("QmDbGridA1"));
        c->InitProperties();
        c->Setsql(QStringLiteral("SELECT NOMBRE, A, B, ID FROM GRANDE ORDER BY ID"));
        c->SetPageSize(kPagina);
        c->LoadQmDBGrid();
        return c;
    }();
    g->CargarPagina(int32_t(state.range(0)));
    for (auto _ : state) g->CargarGrid();
    // Column 0 of the first data row must hold the row's number in the whole table: for page 10, 9
    // * 2,000 + 1 = 18,001.
    if (g->MsFlexGrid1.TextMatrix(1, 0) != QString::number((state.range(0) - 1) * kPagina + 1))
        state.SkipWithError("wrong page");
}

// Bare SQLite into a plain table widget.
void PaginaTabla(benchmark::State& state) {
    base();
    static QTableWidget tabla;
    const QString sql = QStringLiteral("SELECT NOMBRE, A, B, ID FROM GRANDE ORDER BY ID LIMIT %1 OFFSET %2")
                            .arg(kPagina)
                            .arg((state.range(0) - 1) * kPagina);
    for (auto _ : state) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(base().db, sql.toUtf8().constData(), -1, &st, nullptr);
        const int campos = sqlite3_column_count(st);
        tabla.clear();
        tabla.setColumnCount(campos);
        tabla.setRowCount(0);
        for (int r = 0; sqlite3_step(st) == SQLITE_ROW; ++r) {
            // The row count is not known before the statement ends, so the table grows one row at
            // a time; it takes ownership of the items set.
            tabla.setRowCount(r + 1);
            for (int c = 0; c < campos; ++c)
                tabla.setItem(r, c, new QTableWidgetItem(QString::fromUtf8(
                                        reinterpret_cast<const char*>(sqlite3_column_text(st, c)))));
        }
        sqlite3_finalize(st);
    }
}

void CuentaGrilla(benchmark::State& state) {
    base();
    grid::ModeloPaginado m;
    m.sql = QStringLiteral("SELECT A, ID FROM MILLON  ");
    for (auto _ : state) {
        // Cleared in each pass, so no total is left over from the pass before.
        m.gTotalRegistros = 0;
        if (m.Contar(QStringLiteral("[A], [ID]")) != kMillon) state.SkipWithError("count");
    }
}

void CuentaSqlite(benchmark::State& state) {
    base();
    // What is kept is the length of the result's text, 7 for "1000000", not the count itself.
    for (auto _ : state) benchmark::DoNotOptimize(leeSqlite(QStringLiteral("SELECT COUNT(*) FROM MILLON")));
}

void paginas(benchmark::internal::Benchmark* b) {
    // Gives six runs. The order in Args must match range(0) for the page and range(1) for the
    // index into kOrdenes.
    for (int orden : {0, 1})
        for (int p : {1, 10, 50}) b->Args({p, orden});
    b->ArgNames({"pagina", "orden"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(PaginaGrilla)->Apply(paginas);
BENCHMARK(PaginaSqlite)->Apply(paginas);
BENCHMARK(PaginaControl)->Arg(1)->Arg(10)->Arg(50)->ArgName("pagina")->Unit(benchmark::kMillisecond);
BENCHMARK(PaginaTabla)->Arg(1)->Arg(10)->Arg(50)->ArgName("pagina")->Unit(benchmark::kMillisecond);
BENCHMARK(CuentaGrilla)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(CuentaSqlite)->Unit(benchmark::kMillisecond);

// A long job's 2,000 steps, each writing its own second line, as the subdiary staging does.
void CartelPasos(benchmark::State& state) {
    // Set through a static function, so it outlives this run's cartel; the last line puts it back
    // to 50 for whatever runs next.
    Dll_Display::SetIntervaloPintado(int(state.range(0)));
    Dll_Display cartel;
    cartel.CartelInicio(QStringLiteral("Procesando"), true);
    double pintadas = 0;
    // Counts the paint events of the second-line label; returning false lets each event go on to
    // the label, so it still paints.
    struct Cuenta : QObject {
        double* n;
        explicit Cuenta(double* c) : n(c) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++*n;
            return false;
        }
    } cuenta(&pintadas);
    cartel.Formulario().LblCtrol(1).installEventFilter(&cuenta);
    bool cancelado = false;
    // One iteration is all 2,000 steps, and cancelado is not tested, so none is skipped. Step 1
    // writes "0003-0000001".
    for (auto _ : state)
        for (int i = 1; i <= 2000; ++i)
            cartel.CartelMostrar(cancelado, vb::Variant(QStringLiteral("Generando el Reporte")),
                                 vb::Variant(QStringLiteral("0003-%1").arg(i, 7, 10, QLatin1Char('0'))));
    // Divided by the iterations, so it reads as paints per 2,000 steps.
    state.counters["pintadas"] = benchmark::Counter(pintadas, benchmark::Counter::kAvgIterations);
    cartel.Formulario().LblCtrol(1).removeEventFilter(&cuenta);
    cartel.CartelCerrar();
    Dll_Display::SetIntervaloPintado(50);
}
BENCHMARK(CartelPasos)->Arg(0)->Arg(50)->ArgName("intervalo")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Qt reads this when QApplication is built, so it must come first; the widgets then need no
    // screen.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
