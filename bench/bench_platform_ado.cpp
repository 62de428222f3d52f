// What operators wait for on the embedded engine, at three sizes of a fleet (100 / 1,000 / 10,000 vehicles with
// 1,000 / 10,000 / 100,000 expense lines), each case beside bare SQLite doing the same work on equivalent native
// tables with the same indexes and statements prepared once. The engine side runs through the ADO stand-in as the
// program does (client recordsets, Execute). Run by hand, e.g.
//   build-rel/bench/bench_platform_ado --benchmark_min_time=0.2
// and compare each BM_Engine/<case>/<size> with BM_Native/<case>/<size>.
#include "platform/ado/Connection.h"
#include "platform/ado/EmbeddedDatabase.h"
#include "platform/tsql/Rewriter.h"
#include "platform/tsql/Session.h"
#include "platform/vb/App.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <sqlite3.h>

namespace {

constexpr int kPageSize = 20;

// The fleet tables as the suite's scripts declare them, and an index on the grid's order and on the cost centre.
const char* const engineSchema =
    "CREATE TABLE dbo.MA_UNIDARIOS (PATENTE varchar(10) NOT NULL CONSTRAINT PK_MA_UNIDARIOS PRIMARY KEY, "
    "MODELO varchar(30) NULL, TIPO char(1) NULL, ID int NULL, VTO_SEGURO datetime NULL)\n"
    "CREATE TABLE dbo.TA_CCOSTO (CODIGO varchar(6) NOT NULL CONSTRAINT PK_TA_CCOSTO PRIMARY KEY, DESCRIPCION varchar(50) NULL)\n"
    "CREATE TABLE dbo.MV_ASIENTOSCCOSTO (ID int IDENTITY(1,1) NOT NULL CONSTRAINT PK_MV_ASIENTOSCCOSTO PRIMARY KEY, "
    "CCOSTO varchar(6) NOT NULL, [DEBE-HABER] char(1) NOT NULL, Importe money NOT NULL, FECHA datetime NOT NULL, "
    "DETALLE varchar(60) NULL)\n"
    "CREATE INDEX IX_MV_ASIENTOSCCOSTO_FECHA ON dbo.MV_ASIENTOSCCOSTO (FECHA)\n"
    "CREATE INDEX IX_MV_ASIENTOSCCOSTO_CCOSTO ON dbo.MV_ASIENTOSCCOSTO (CCOSTO)\n"
    // The expense view as the fleet's lists read it: one row per line, the amount signed by its side.
    "GO\n"
    "CREATE VIEW dbo.VT_GASTOS AS SELECT cc.ID AS CODIGO, cc.FECHA AS fecha, c.DESCRIPCION AS DESCRIPCION, cc.CCOSTO, "
    "CASE WHEN cc.[DEBE-HABER] = 'H' THEN -cc.Importe ELSE cc.Importe END AS importe, cc.DETALLE "
    "FROM MV_ASIENTOSCCOSTO cc LEFT JOIN TA_CCOSTO c ON c.CODIGO = cc.CCOSTO\n";

// The same for SQLite as one would write it by hand: an integer key, case-blind texts.
const char* const nativeSchema =
    "PRAGMA journal_mode = WAL;"
    "CREATE TABLE MA_UNIDARIOS (PATENTE TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, MODELO TEXT COLLATE NOCASE, "
    "TIPO TEXT COLLATE NOCASE, ID INTEGER, VTO_SEGURO TEXT);"
    "CREATE TABLE TA_CCOSTO (CODIGO TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, DESCRIPCION TEXT COLLATE NOCASE);"
    "CREATE TABLE MV_ASIENTOSCCOSTO (ID INTEGER PRIMARY KEY AUTOINCREMENT, CCOSTO TEXT NOT NULL COLLATE NOCASE, "
    "\"DEBE-HABER\" TEXT NOT NULL COLLATE NOCASE, Importe REAL NOT NULL, FECHA TEXT NOT NULL, DETALLE TEXT COLLATE NOCASE);"
    "CREATE INDEX IX_MV_ASIENTOSCCOSTO_FECHA ON MV_ASIENTOSCCOSTO (FECHA);"
    "CREATE INDEX IX_MV_ASIENTOSCCOSTO_CCOSTO ON MV_ASIENTOSCCOSTO (CCOSTO);"
    "CREATE VIEW VT_GASTOS AS SELECT cc.ID AS CODIGO, cc.FECHA AS fecha, c.DESCRIPCION AS DESCRIPCION, cc.CCOSTO, "
    "CASE WHEN cc.\"DEBE-HABER\" = 'H' THEN -cc.Importe ELSE cc.Importe END AS importe, cc.DETALLE "
    "FROM MV_ASIENTOSCCOSTO cc LEFT JOIN TA_CCOSTO c ON c.CODIGO = cc.CCOSTO;";

QString plate(int i) { return QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')); }
QString costCentre(int i) { return QStringLiteral("V%1").arg(i, 5, 10, QLatin1Char('0')); }

// Expense i: spread over 2025 in an order unlike the insertion order, every date distinct.
QDateTime expenseDate(int i, int expenses) {
    const qint64 step = 365LL * 86400 / expenses;
    return QDateTime(QDate(2025, 1, 1), QTime(0, 0)).addSecs((qint64(i) * 7919 % expenses) * step);
}

struct Fixture {
    int expenses = 0;
    double megabytes = 0;   // the engine's file once filled
    QString name;
    ado::Connection cn;
    sqlite3* native = nullptr;

    ~Fixture() {
        if (cn.State() == ado::adStateOpen) cn.Close();
        sqlite3_close(native);
    }
};

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

void fill(sqlite3* engineDb, tsql::Session& s, sqlite3* native, int expenses) {
    const int vehicles = expenses / 10;
    sqlite3_exec(native, "BEGIN", nullptr, nullptr, nullptr);
    s.execute(QStringLiteral("BEGIN TRANSACTION"));
    sqlite3_stmt *nv, *nc, *ne;
    sqlite3_prepare_v2(native, "INSERT INTO MA_UNIDARIOS VALUES (?1, ?2, ?3, ?4, ?5)", -1, &nv, nullptr);
    sqlite3_prepare_v2(native, "INSERT INTO TA_CCOSTO VALUES (?1, ?2)", -1, &nc, nullptr);
    sqlite3_prepare_v2(native, "INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, \"DEBE-HABER\", Importe, FECHA, DETALLE) VALUES (?1, ?2, ?3, ?4, ?5)",
                       -1, &ne, nullptr);
    auto text = [](sqlite3_stmt* st, int i, const QString& v) {
        const QByteArray b = v.toUtf8();
        sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
    };
    auto step = [](sqlite3_stmt* st) {
        sqlite3_step(st);
        sqlite3_reset(st);
    };
    const QString vehicleSql = QStringLiteral("INSERT INTO MA_UNIDARIOS (PATENTE, MODELO, TIPO, ID, VTO_SEGURO) VALUES (?, ?, ?, ?, ?)");
    const QString centreSql = QStringLiteral("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES (?, ?)");
    const QString expenseSql =
        QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, \"DEBE-HABER\", Importe, FECHA, DETALLE) VALUES (?, ?, ?, ?, ?)");
    for (int i = 0; i < vehicles; ++i) {
        const QString tipo = i % 2 ? QStringLiteral("S") : QStringLiteral("T");
        const QString model = QStringLiteral("Modelo %1").arg(i % 37);
        const QDateTime due(QDate(2025, 1 + i % 12, 1 + i % 28), QTime(0, 0));
        s.executeNative(vehicleSql, {plate(i), model, tipo, vb::Variant(int32_t(i)), due});
        text(nv, 1, plate(i)), text(nv, 2, model), text(nv, 3, tipo), sqlite3_bind_int(nv, 4, i);
        text(nv, 5, due.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz")));
        step(nv);
        s.executeNative(centreSql, {costCentre(i), plate(i)});
        text(nc, 1, costCentre(i)), text(nc, 2, plate(i));
        step(nc);
    }
    for (int i = 0; i < expenses; ++i) {
        const QString dh = i % 3 ? QStringLiteral("D") : QStringLiteral("H");
        const QString detail = QStringLiteral("Gasto %1").arg(i);
        const QDateTime when = expenseDate(i, expenses);
        const double amount = (i % 5000) * 1.25 + 10;
        s.executeNative(expenseSql, {costCentre(i % vehicles), dh, vb::Variant(vb::Currency::fromDouble(amount)), when, detail});
        text(ne, 1, costCentre(i % vehicles)), text(ne, 2, dh), sqlite3_bind_double(ne, 3, amount);
        text(ne, 4, when.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))), text(ne, 5, detail);
        step(ne);
    }
    sqlite3_finalize(nv);
    sqlite3_finalize(nc);
    sqlite3_finalize(ne);
    s.execute(QStringLiteral("COMMIT TRANSACTION"));
    sqlite3_exec(native, "COMMIT; ANALYZE", nullptr, nullptr, nullptr);
    (void)engineDb;
}

Fixture& fixture(int expenses) {
    folder();   // made before the fixtures, gone after them
    static std::map<int, std::unique_ptr<Fixture>> all;
    auto& f = all[expenses];
    if (f) return *f;
    f = std::make_unique<Fixture>();
    f->expenses = expenses;
    f->name = QStringLiteral("BENCH%1").arg(expenses);
    vb::App::setPath(folder().path());
    // The engine's file made as a schema script would make it, then filled through a session.
    {
        const QString file = ado::embedded::fileFor(f->name);
        sqlite3* db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        sqlite3_open((folder().path() + QStringLiteral("/native%1.db").arg(expenses)).toUtf8().constData(), &f->native);
        sqlite3_exec(f->native, nativeSchema, nullptr, nullptr, nullptr);
        {
            tsql::Session s(db);
            const tsql::BatchResult r = s.execute(QString::fromLatin1(engineSchema));
            if (!r.errors.isEmpty()) qFatal("schema: %s", qPrintable(r.errors.front().message));
            fill(db, s, f->native, expenses);
        }
        sqlite3_close(db);
        f->megabytes = double(QFileInfo(file).size()) / 1e6;
    }
    f->cn.setCursorLocation(ado::adUseClient);
    f->cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=(embebido);Database =%1;UId=%1;Pwd=%1;").arg(f->name));
    return *f;
}

// ---- the cases: the system's T-SQL, and SQLite's own text for the same rows -------------------------------------

// The grid's pages come in two orders: by date alone (dates may tie: the engine reads the page by position, ties
// ordered by the key) and by date then key (a total order: read by position as it stands).
enum Case {
    FirstPage, MiddlePage, LastPage, FirstPageDateKey, MiddlePageDateKey, LastPageDateKey, VehicleTotals, DateRange,
    CodeLookup, OpenAll, GetDate, ViewFirstPage, ViewMiddlePage, CaseCount
};
const char* const caseNames[] = {"FirstPage", "MiddlePage", "LastPage", "FirstPageDateKey", "MiddlePageDateKey",
                                 "LastPageDateKey", "VehicleTotals", "DateRange", "CodeLookup", "OpenAllExpenses",
                                 "GetDate", "ViewFirstPage", "ViewMiddlePage"};

bool isPage(Case c) { return c <= LastPageDateKey; }
const char* pageOrder(Case c) { return c >= FirstPageDateKey ? "FECHA, ID" : "FECHA"; }

int skipOf(Case c, int expenses) {
    if (c == FirstPage || c == FirstPageDateKey) return 0;
    if (c == MiddlePage || c == MiddlePageDateKey) return expenses / 2 / kPageSize * kPageSize;
    return (expenses - 1) / kPageSize * kPageSize;
}

// The grid's page statement over the expense lines, as the grid assembles it.
QString gridPage(int skip, const char* order = "FECHA") {
    return QStringLiteral("SELECT  [ID], [CCOSTO], [DEBE-HABER], [Importe], [FECHA], [DETALLE]  FROM (SELECT TOP %1 *  FROM "
                          "MV_ASIENTOSCCOSTO WHERE ID NOT IN (SELECT TOP %2 ID FROM MV_ASIENTOSCCOSTO   ORDER BY %3  )  "
                          " ORDER BY %3  ) AS Paginacion   ORDER BY %3  ")
        .arg(kPageSize)
        .arg(skip)
        .arg(QLatin1String(order));
}

// The grid's page statement over the expense view, by its key.
QString viewPage(int skip) {
    return QStringLiteral("SELECT  [CODIGO], [fecha], [DESCRIPCION], [importe], [DETALLE]  FROM (SELECT TOP %1 *  FROM "
                          "VT_GASTOS WHERE CODIGO NOT IN (SELECT TOP %2 CODIGO FROM VT_GASTOS   ORDER BY CODIGO  )  "
                          " ORDER BY CODIGO  ) AS Paginacion   ORDER BY CODIGO  ")
        .arg(kPageSize)
        .arg(skip);
}

int viewSkip(Case c, int expenses) { return c == ViewFirstPage ? 0 : expenses / 2 / kPageSize * kPageSize; }

QString engineSql(Case c, int expenses) {
    if (isPage(c)) return gridPage(skipOf(c, expenses), pageOrder(c));
    switch (c) {
    case ViewFirstPage:
    case ViewMiddlePage: return viewPage(viewSkip(c, expenses));
    case VehicleTotals:
        return QStringLiteral("SELECT v.PATENTE, c.CODIGO, SUM(a.Importe) AS Total FROM MA_UNIDARIOS v INNER JOIN TA_CCOSTO c "
                              "ON v.PATENTE = c.DESCRIPCION INNER JOIN MV_ASIENTOSCCOSTO a ON a.CCOSTO = c.CODIGO "
                              "GROUP BY v.PATENTE, c.CODIGO");
    case DateRange:
        return QStringLiteral("SELECT * FROM MV_ASIENTOSCCOSTO with(nolock) WHERE FECHA >= '01/03/2025' AND FECHA < '01/04/2025'");
    case CodeLookup:
        return QStringLiteral("SELECT * FROM MA_UNIDARIOS WHERE PATENTE = '%1  '").arg(plate(expenses / 20).toLower());
    case OpenAll: return QStringLiteral("SELECT * FROM MV_ASIENTOSCCOSTO");
    case GetDate: return QStringLiteral("select  getDate() as fecha");
    default: break;   // the pages, above
    }
    return {};
}

QByteArray nativeSql(Case c, int expenses) {
    if (isPage(c))
        return QStringLiteral("SELECT ID, CCOSTO, \"DEBE-HABER\", Importe, FECHA, DETALLE FROM (SELECT * FROM MV_ASIENTOSCCOSTO "
                              "WHERE ID NOT IN (SELECT ID FROM MV_ASIENTOSCCOSTO ORDER BY %3 LIMIT %2) ORDER BY %3 "
                              "LIMIT %1) ORDER BY %3")
            .arg(kPageSize)
            .arg(skipOf(c, expenses))
            .arg(QLatin1String(pageOrder(c)))
            .toUtf8();
    switch (c) {
    case ViewFirstPage:
    case ViewMiddlePage:
        return QStringLiteral("SELECT CODIGO, fecha, DESCRIPCION, importe, DETALLE FROM (SELECT * FROM VT_GASTOS WHERE CODIGO "
                              "NOT IN (SELECT CODIGO FROM VT_GASTOS ORDER BY CODIGO LIMIT %2) ORDER BY CODIGO LIMIT %1) "
                              "ORDER BY CODIGO")
            .arg(kPageSize)
            .arg(viewSkip(c, expenses))
            .toUtf8();
    case VehicleTotals:
        return "SELECT v.PATENTE, c.CODIGO, SUM(a.Importe) AS Total FROM MA_UNIDARIOS v JOIN TA_CCOSTO c ON v.PATENTE = "
               "c.DESCRIPCION JOIN MV_ASIENTOSCCOSTO a ON a.CCOSTO = c.CODIGO GROUP BY v.PATENTE, c.CODIGO";
    case DateRange:
        return "SELECT * FROM MV_ASIENTOSCCOSTO WHERE FECHA >= '2025-03-01 00:00:00.000' AND FECHA < '2025-04-01 00:00:00.000'";
    case CodeLookup:
        return QStringLiteral("SELECT * FROM MA_UNIDARIOS WHERE PATENTE = rtrim('%1  ')").arg(plate(expenses / 20).toLower()).toUtf8();
    case OpenAll: return "SELECT * FROM MV_ASIENTOSCCOSTO";
    case GetDate: return "SELECT strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime') AS fecha";
    default: break;   // the pages, above
    }
    return {};
}

void BM_Engine(benchmark::State& state, Case c) {
    Fixture& f = fixture(int(state.range(0)));
    const QString sql = engineSql(c, f.expenses);
    long rows = 0;
    for (auto _ : state) {
        ado::Recordset rs;
        rs.Open(sql, f.cn, ado::adOpenStatic, ado::adLockReadOnly);
        rows = rs.RecordCount();
        rs.Close();
    }
    state.counters["rows"] = double(rows);
    state.counters["MB"] = f.megabytes;
}

void BM_Native(benchmark::State& state, Case c) {
    Fixture& f = fixture(int(state.range(0)));
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(f.native, nativeSql(c, f.expenses).constData(), -1, &st, nullptr) != SQLITE_OK)
        qFatal("native: %s", sqlite3_errmsg(f.native));
    long rows = 0;
    for (auto _ : state) {
        rows = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            ++rows;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(st, i)); break;
                case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(st, i)); break;
                case SQLITE_TEXT: benchmark::DoNotOptimize(sqlite3_column_text(st, i)); break;
                default: break;
                }
            }
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    state.counters["rows"] = double(rows);
}

// 10,000 expense lines in one transaction, each its own statement text as the program writes them (then rolled
// back, so that every size keeps its rows).
constexpr int kInserts = 10000;

// Expense line i as the program writes it (a day/month/year date), or as one writes it for SQLite.
QString insertText(int i, bool native = false) {
    const QString text =
        native ? QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, \"DEBE-HABER\", Importe, FECHA, DETALLE) VALUES ('V%1', "
                                "'%2', %3.%4, '2025-03-%5 00:00:00.000', 'Carga %6')")
               : QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, [DEBE-HABER], Importe, FECHA, DETALLE) VALUES ('V%1', '%2', "
                                "%3.%4, '%5/03/2025', 'Carga %6')");
    return text.arg(i % 100, 5, 10, QLatin1Char('0'))
        .arg(i % 3 ? QLatin1Char('D') : QLatin1Char('H'))
        .arg(i % 9000 + 1)
        .arg(i % 100, 2, 10, QLatin1Char('0'))
        .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
        .arg(i);
}

void BM_EngineInserts(benchmark::State& state) {
    Fixture& f = fixture(int(state.range(0)));
    for (auto _ : state) {
        f.cn.BeginTrans();
        for (int i = 0; i < kInserts; ++i) f.cn.Execute(insertText(i));
        f.cn.RollbackTrans();
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}

// Bare SQLite with literal statements: each text prepared and run, as a program without parameters would.
void BM_NativeInsertsLiteral(benchmark::State& state) {
    Fixture& f = fixture(int(state.range(0)));
    for (auto _ : state) {
        sqlite3_exec(f.native, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < kInserts; ++i) sqlite3_exec(f.native, insertText(i, true).toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(f.native, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}

// Bare SQLite at its best: one statement prepared once, values bound.
void BM_NativeInsertsPrepared(benchmark::State& state) {
    Fixture& f = fixture(int(state.range(0)));
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(f.native, "INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, \"DEBE-HABER\", Importe, FECHA, DETALLE) VALUES (?1, ?2, ?3, ?4, ?5)",
                       -1, &st, nullptr);
    for (auto _ : state) {
        sqlite3_exec(f.native, "BEGIN", nullptr, nullptr, nullptr);
        for (int i = 0; i < kInserts; ++i) {
            const QByteArray cc = costCentre(i % 100).toUtf8();
            const QByteArray detail = QStringLiteral("Carga %1").arg(i).toUtf8();
            const QByteArray date = QStringLiteral("2025-03-%1 00:00:00.000").arg(i % 28 + 1, 2, 10, QLatin1Char('0')).toUtf8();
            sqlite3_bind_text(st, 1, cc.constData(), int(cc.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, i % 3 ? "D" : "H", 1, SQLITE_STATIC);
            sqlite3_bind_double(st, 3, i % 9000 + 1 + (i % 100) / 100.0);
            sqlite3_bind_text(st, 4, date.constData(), int(date.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 5, detail.constData(), int(detail.size()), SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_exec(f.native, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * kInserts);
}

// The rewrite of a paging statement never seen before (a new skip count each time).
void BM_RewriteGridPageUncached(benchmark::State& state) {
    // Counted across the runs the library makes to size the measurement: a text of an earlier run would be cached.
    static long n = 0;
    for (auto _ : state) benchmark::DoNotOptimize(tsql::rewrite(gridPage(int(++n))));
}

// The same as a session plans it, the key ID proved unique: the page by date is read by position with its ties
// ordered by the key (the schema's answers are cached by the session and not counted here).
void BM_RewriteGridPageByPositionUncached(benchmark::State& state) {
    static long n = 0;
    const tsql::detail::SchemaLookup noColumns = [](const QString&) { return tsql::detail::ColumnTypes{}; };
    const tsql::detail::KeyLookup unique = [](const QString&, const QString& column, bool*) {
        return column.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0;
    };
    for (auto _ : state) {
        const auto plan = tsql::detail::planFor(gridPage(int(++n)), noColumns, &unique);
        if (!plan->sql.value(0).contains(QLatin1String(" OFFSET "))) state.SkipWithError("not read by position");
        benchmark::DoNotOptimize(plan);
    }
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int n : {1000, 10000, 100000}) b->Arg(n);
    b->Unit(benchmark::kMicrosecond);
}

void registerAll() {
    for (int c = 0; c < CaseCount; ++c) {
        const std::string name = caseNames[c];
        benchmark::RegisterBenchmark(("BM_Engine/" + name).c_str(), BM_Engine, Case(c))->Apply(sizes);
        benchmark::RegisterBenchmark(("BM_Native/" + name).c_str(), BM_Native, Case(c))->Apply(sizes);
    }
    benchmark::RegisterBenchmark("BM_Engine/Inserts10000", BM_EngineInserts)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark("BM_Native/Inserts10000Literal", BM_NativeInsertsLiteral)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BM_Native/Inserts10000Prepared", BM_NativeInsertsPrepared)->Apply(sizes)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("BM_RewriteGridPageUncached", BM_RewriteGridPageUncached)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_RewriteGridPageByPositionUncached", BM_RewriteGridPageByPositionUncached)
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
