// Opening the list lookup dialog on 10,000 and 100,000 rows (time until the dialog shows its first row), against
// bare SQLite reading the same rows into a plain QTreeWidget.
#include "data/DB_Dll.h"
#include "lookup/Lib_FrmCons3.h"
#include "platform/ado/ConnectionString.h"
#include "platform/vb/App.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// The embedded schema's text columns name a collation of the engine: bare SQLite must know the name to open the
// table, and sorts with its own NOCASE.
int CompararSinCaso(void*, int n1, const void* a, int n2, const void* b) {
    // SQLite passes lengths because these texts need not end in a zero byte. Texts that differ
    // only in case compare as equal, so "ABC" against "abc" gives 0.
    return QString::fromUtf8(static_cast<const char*>(a), n1)
        .compare(QString::fromUtf8(static_cast<const char*>(b), n2), Qt::CaseInsensitive);
}

// A collation belongs to one connection, so it is registered again on each handle opened here. The
// caller owns the handle and must close it.
sqlite3* Abre(const QString& archivo) {
    sqlite3* s = nullptr;
    sqlite3_open(archivo.toUtf8().constData(), &s);
    sqlite3_create_collation(s, "CI_AS", SQLITE_UTF8, nullptr, CompararSinCaso);
    return s;
}

struct Base {
    QTemporaryDir dir;
    QString archivo;

    Base() {
        // Set before the database opens, since its file is expected in this folder afterwards.
        vb::App::setPath(dir.path());
        DB_Dll& db = gDB();
        db.gServidor = ado::embeddedServer();
        db.gDBName = QStringLiteral("BENCH");
        db.gUsuario = db.gDBName;
        db.gUserPassWord = db.gDBName;
        db.OpenServerADODB(false, 3, QString(), false, false);
        if (!db.gOpenFlag) qFatal("the bench database did not open");
        db.gCnn.Execute(
            QStringLiteral("CREATE TABLE BENCH_ARTICULOS (CODIGO varchar(15) NOT NULL PRIMARY KEY, "
                           "DESCRIPCION varchar(100) NULL, RUBRO varchar(30) NULL)"));
        archivo = dir.path() + QStringLiteral("/BENCH.db");
        // 100,000 rows from five tables of digits, descriptions in another order than codes.
        db.gCnn.Execute(QStringLiteral("CREATE TABLE DIGITOS (D int NOT NULL)"));
        for (int d = 0; d < 10; ++d) db.gCnn.Execute(QStringLiteral("INSERT INTO DIGITOS (D) VALUES (%1)").arg(d));
        // The code takes the digits forwards and the description takes them backwards: a=1, b=2,
        // c=3, d=4, e=5 gives code 112345 and "Articulo 54321". Each combination occurs once, so
        // the codes run from 100000 to 199999 without repeats, as the primary key requires.
        db.gCnn.Execute(QStringLiteral(
            "INSERT INTO BENCH_ARTICULOS (CODIGO, DESCRIPCION, RUBRO) SELECT CONVERT(varchar(15), 100000 + "
            "a.D * 10000 + b.D * 1000 + c.D * 100 + d.D * 10 + e.D), 'Articulo ' + CONVERT(varchar(10), e.D * 10000 + "
            "d.D * 1000 + c.D * 100 + b.D * 10 + a.D), 'Repuestos' FROM DIGITOS a CROSS JOIN DIGITOS b CROSS JOIN "
            "DIGITOS c CROSS JOIN DIGITOS d CROSS JOIN DIGITOS e"));
        // Checked here because sqlite3_open creates a missing file, and the bare SQLite case would
        // then find no table to read.
        if (!QFile::exists(archivo)) qFatal("no database file %s", qPrintable(archivo));
    }
};

Base& base() {
    // Built on the first call and shared by both benchmarks, so the rows are inserted once per
    // process.
    static Base b;
    return b;
}

void BM_Lib_FrmCons3_Abrir(benchmark::State& state) {
    base();
    const QString sql = QStringLiteral(
                            "SELECT TOP %1 DESCRIPCION,CODIGO,RUBRO FROM BENCH_ARTICULOS  with(nolock)  "
                            "ORDER BY DESCRIPCION")
                            .arg(state.range(0));
    for (auto _ : state) {
        Lib_FrmCons3& f = gLib_FrmCons3.Get();
        f.sql = sql;
        f.CampoDevuelto = QStringLiteral("CODIGO");
        f.Show();
        // Events queued by the opening are handled inside the timed part, so painting counts too.
        QApplication::processEvents();
        state.counters["filas"] = f.ListView1.ListItemsCount();
        // Closing is not timed. The events it leaves are handled before the clock resumes, or they
        // would count in the next pass.
        state.PauseTiming();
        f.Unload();
        gLib_FrmCons3.Release();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Lib_FrmCons3_Abrir)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SQLite_QTreeWidget(benchmark::State& state) {
    const QByteArray sql =
        "SELECT DESCRIPCION, CODIGO, RUBRO FROM BENCH_ARTICULOS ORDER BY DESCRIPCION COLLATE NOCASE LIMIT " +
        QByteArray::number(state.range(0));
    for (auto _ : state) {
        sqlite3* s = Abre(base().archivo);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(s, sql.constData(), -1, &st, nullptr);
        auto* lista = new QTreeWidget();
        lista->setHeaderLabels({QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"), QStringLiteral("RUBRO")});
        QList<QTreeWidgetItem*> filas;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList textos;
            // SQLite owns each text only until the next step, so fromUtf8 copies it into the row
            // first.
            for (int c = 0; c < 3; ++c)
                textos << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            filas << new QTreeWidgetItem(textos);
        }
        // The tree takes ownership of the items here, so deleting lista later frees them as well.
        lista->addTopLevelItems(filas);
        // Finalized before closing, because sqlite3_close refuses a connection that still has a
        // live statement.
        sqlite3_finalize(st);
        sqlite3_close(s);
        lista->show();
        QApplication::processEvents();
        state.counters["filas"] = lista->topLevelItemCount();
        state.PauseTiming();
        delete lista;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SQLite_QTreeWidget)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    // Must come before QApplication, which picks its platform plugin when constructed. A value
    // already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
