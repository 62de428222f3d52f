// Daily work on the large company (scripts/genera-empresa-grande.py: 1,000,000 cash entries of 2026, two lines each):
// the cash subdiary staged for a day and for a month (with the time until its progress window shows), the two HTML
// ledger pages at 20,000 and 100,000 rows, and the sales page with the vouchers' articles, written and opened in
// the program's browser, and the accounts outside 1,200 copy-book titles. GRANDE_DB names a copy of the company
// that the run may change (vouchers with their article lines, NCPE entries and titles are added to it once).
//   GRANDE_DB=/tmp/x/GRANDE.db bench_grande --benchmark_filter=Subdiario
// Each figure's peak memory is the resident peak of the process since the benchmark began (the kernel's peak is
// reset before each one), so one process may run them all.
#include "BenchPrograma.h"
#include "copybooks/frmTA_TITCOPIADORESSentencias.h"
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "htmlreports/clsConsCptesVtas.h"
#include "htmlreports/clsTarq_HTM.h"
#include "ledger/Lbc_Asiento.h"
#include "platform/ado/ConnectionString.h"
#include "platform/controls/WebBrowser.h"
#include "platform/ui/ScriptedOperator.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QInputDevice>
#include <QTemporaryDir>
#include <QWidget>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

QTemporaryDir& carpeta() {
    static QTemporaryDir d;
    return d;
}

// The operator: a page past its row limit asks whether to show its first rows, answered Yes.
ui::ScriptedOperator& operador() {
    static ui::ScriptedOperator op;
    return op;
}

void conecta() {
    static bool hecho = false;
    if (hecho) return;
    const QString base = qEnvironmentVariable("GRANDE_DB");
    if (base.isEmpty() || !QFile::exists(base)) {
        std::fprintf(stderr, "GRANDE_DB debe nombrar una copia de la empresa grande\n");
        std::exit(2);
    }
    creaAplicacion();
    static ui::ScopedOperator alcance(operador());
    const QFileInfo f(base);
    abreEmpresa(f.absolutePath(), f.completeBaseName());
    gGlobales().gUsuarioLogeado = QStringLiteral("ADMIN");
    hecho = true;
}

double entero(const QString& sql) {
    ado::Recordset rs = gDB().gCnn.Execute(sql);
    return vb::CDbl(rs.Fields(0).Value());
}

// The peak resident memory (MB) since the last reset, and the reset.
void reiniciaPico() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}
double picoMB() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:")) return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// The staged rows of the user in a fixed order, hashed: the same figure before and after a change of the staging
// says the same rows were staged.
QString huellaAuxiliar() {
    ado::Recordset rs = gDB().gCnn.Execute(
        QStringLiteral("SELECT PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], FECHA, TC, SUCURSAL, NUMERO, LETRA, CABIMPORTE, "
                       "CONCEPTO, CUENTA_D, DESCRIPCION_D, IMPORTE_D, CUENTA_H, DESCRIPCION_H, IMPORTE_H FROM "
                       "AUX_SUBDIARIOS WHERE USUARIO = 'ADMIN' ORDER BY MES_OPERATIVO, [NUMERO ASIENTO], PERIODO, ID"));
    QCryptographicHash h(QCryptographicHash::Sha1);
    for (; !rs.Eof(); rs.MoveNext()) {
        for (int c = 0; c < 16; ++c) h.addData((vb::CStr(rs.Fields(c).Value()) + QLatin1Char('|')).toUtf8());
        h.addData("\n");
    }
    return QString::fromLatin1(h.result().toHex().left(16));
}

// The time from its making to the first window shown (the progress window), in ms; -1 while none was.
class PrimeraVentana : public QObject {
public:
    PrimeraVentana() {
        reloj_.start();
        qApp->installEventFilter(this);
    }
    ~PrimeraVentana() override { qApp->removeEventFilter(this); }
    double ms = -1;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (ms < 0 && e->type() == QEvent::Show && o->isWidgetType() && static_cast<QWidget*>(o)->isWindow())
            ms = double(reloj_.nsecsElapsed()) / 1e6;
        return false;
    }

private:
    QElapsedTimer reloj_;
};

void subdiario(benchmark::State& state, const QString& desde, const QString& hasta) {
    conecta();
    Lbc_Asiento asiento;
    reiniciaPico();
    for (auto _ : state) {
        QString d = desde;
        PrimeraVentana ventana;
        asiento.GeneraAuxiliarSubdiarios(d, hasta, QStringLiteral("CAJ"));
        state.counters["ventana_ms"] = ventana.ms;
    }
    state.counters["filas"] = entero(QStringLiteral("SELECT COUNT(*) FROM AUX_SUBDIARIOS WHERE USUARIO = 'ADMIN'"));
    state.counters["asientos"] = entero(
        QStringLiteral("SELECT COUNT(DISTINCT [NUMERO ASIENTO]) FROM AUX_SUBDIARIOS WHERE USUARIO = 'ADMIN'"));
    state.counters["pico_MB"] = picoMB();
    std::fprintf(stderr, "huella %s..%s: %s\n", qPrintable(desde), qPrintable(hasta), qPrintable(huellaAuxiliar()));
}

void BM_SubdiarioDia(benchmark::State& state) {
    subdiario(state, QStringLiteral("10/03/2026"), QStringLiteral("10/03/2026"));
}
BENCHMARK(BM_SubdiarioDia)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SubdiarioMes(benchmark::State& state) {
    subdiario(state, QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026"));
}
BENCHMARK(BM_SubdiarioMes)->Unit(benchmark::kMillisecond)->Iterations(1);

// 100,000 sales vouchers (branch 0099, beside the company's own) with an article line each, and 100,000 unreconciled
// NCPE entries: the first
// 20,000 of each dated in 2025, the rest in 2026, so a page to the end of 2025 holds 20,000 rows and a page without
// dates 100,000 (and the company's few vouchers).
void preparaPaginas() {
    static bool hecho = false;
    conecta();
    if (hecho) return;
    DB_Dll& db = gDB();
    if (entero(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTE WHERE IDCOMPROBANTE LIKE '0099%'")) < 100000) {
        db.gCnn.BeginTrans();
        for (int n = 1; n <= 100000; ++n) {
            const int anio = n <= 20000 ? 2025 : 2026;
            db.gCnn.Execute(
                QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, CUENTA, NOMBRE, IDVENDEDOR, MONEDA, "
                               "IMPORTE, USUARIO, ANULADA) VALUES ('%1', '0099%2A', '%3%4%5', '1120%6', 'Cliente %7 & "
                               "Cía', '%8', '%9', %10.25, 'ADMIN', %11)")
                    .arg(n % 7 == 0 ? QStringLiteral("  NC") : QStringLiteral("  FC"))
                    .arg(n, 8, 10, QLatin1Char('0'))
                    .arg(anio)
                    .arg(n % 12 + 1, 2, 10, QLatin1Char('0'))
                    .arg(n % 28 + 1, 2, 10, QLatin1Char('0'))
                    .arg(n % 50, 2, 10, QLatin1Char('0'))
                    .arg(n % 400)
                    .arg(QStringLiteral("%1").arg(n % 9, 4))
                    .arg(n % 5 == 0 ? QStringLiteral("   2") : QStringLiteral("   1"))
                    .arg(1000 + n)
                    .arg(n % 13 == 0 ? 1 : 0));
        }
        db.gCnn.CommitTrans();
    }
    if (entero(QStringLiteral("SELECT COUNT(*) FROM V_MV_CPTEINSUMOS WHERE IDCOMPROBANTE LIKE '0099%'")) < 100000) {
        // One article line for each of those vouchers, beside the company's own lines.
        db.gCnn.Execute(QStringLiteral(
            "INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, RENGLON, IdArticulo, Descripcion, "
            "IdUnidad, Cantidad, COSTO, Importe, Total, AlicIVA) SELECT TC, IDCOMPROBANTE, IDCOMPLEMENTO, 1, "
            "'ART' + CONVERT(varchar(10), ID % 500), 'Artículo ' + CONVERT(varchar(10), ID % 500), 'UN', 1 + ID % 5, "
            "10, IMPORTE, IMPORTE, 21 FROM V_MV_CPTE WHERE IDCOMPROBANTE LIKE '0099%'"));
    }
    if (entero(QStringLiteral("SELECT COUNT(*) FROM MV_ASIENTOS WHERE TC = 'NCPE'")) < 100000) {
        // The debit lines of the first 100,000 cash entries, copied as NCPE entries of a subdiary of their own.
        db.gCnn.Execute(QStringLiteral(
            "INSERT INTO MV_ASIENTOS (FECHA, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, SECUENCIA, CABIMPORTE, "
            "[DEBE-HABER], IMPORTE, PERIODO, TC, SUCURSAL, NUMERO, LETRA, TIPO_REG, DETALLE, TC_ORIGEN, CPTE_ORIGEN, "
            "CABCUENTA, CABNOMBRE, ESRESUMEN, ESAJUSTE, CONCILIADO) SELECT CASE WHEN ID <= 40000 THEN "
            "DATEADD(year, -1, FECHA) ELSE FECHA END, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, 1, CABIMPORTE, "
            "'D', IMPORTE, PERIODO, 'NCPE', SUCURSAL, NUMERO, LETRA, 'NCP', DETALLE, '  FC', '0001' + NUMERO + 'A', "
            "'211001', 'Proveedor ' + NUMERO, 0, 0, 0 FROM MV_ASIENTOS WHERE TC = ' CJA' AND ID <= 200000 AND "
            "[DEBE-HABER] = 'D'"));
    }
    hecho = true;
}

void pagina(benchmark::State& state, bool ventas, bool articulos = false) {
    preparaPaginas();
    const bool todas = state.range(0) == 100000;
    const QString hasta = todas ? QString() : QStringLiteral("31/12/2025");
    const QString archivo = carpeta().path() + (ventas ? QStringLiteral("/ventas.htm") : QStringLiteral("/pendientes.htm"));
    double escribe = 0, abre = 0, filas = 0;
    reiniciaPico();
    for (auto _ : state) {
        QElapsedTimer reloj;
        reloj.start();
        operador().answer(ui::vbYes);   // a page past its row limit: the first rows
        if (ventas)
            clsConsCptesVtas().writeHTML(archivo, QStringLiteral("Comprobantes de venta"), QString(), QString(), hasta,
                                         QString(), QString(), QString(), QString(), QString(), QString(), QString(),
                                         {}, QString(), articulos, QString());
        else
            clsTarq_HTM().writeHTML(archivo, QStringLiteral("NCPE sin conciliar"), QString(), QString(), hasta,
                                    QString(), QString(), QString(), QString(), QString(), QString(), QString(), {});
        escribe = reloj.restart();
        vb::WebBrowser navegador(nullptr, QStringLiteral("WebBrowser1"));
        navegador.Navigate(archivo);
        abre = reloj.elapsed();
        QFile f(archivo);
        f.open(QIODevice::ReadOnly);
        const QByteArray texto = f.readAll();
        filas = double(texto.count("\n<TR>\r\n"));
        state.counters["MB_pagina"] = double(texto.size()) / 1e6;
    }
    state.counters["filas"] = filas;
    state.counters["escribe_ms"] = escribe;
    state.counters["abre_ms"] = abre;
    state.counters["pico_MB"] = picoMB();
}

void BM_PaginaVentas(benchmark::State& state) { pagina(state, true); }
BENCHMARK(BM_PaginaVentas)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
// The sales page with each voucher's article lines joined (one row per line).
void BM_PaginaVentasArticulos(benchmark::State& state) { pagina(state, true, true); }
BENCHMARK(BM_PaginaVentasArticulos)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);
void BM_PaginaPendientes(benchmark::State& state) { pagina(state, false); }
BENCHMARK(BM_PaginaPendientes)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// 1,200 titles of ten thousand accounts each, in the order of their codes; the spreadsheet's statement of the
// accounts outside every title, run and read whole.
void BM_CuentasFueraDeTitulos(benchmark::State& state) {
    conecta();
    QList<QPair<QString, QString>> rangos;
    for (int n = 1; n <= 1200; ++n)
        rangos.append({QStringLiteral("7%10000").arg(n, 4, 10, QLatin1Char('0')),
                       QStringLiteral("7%19999").arg(n, 4, 10, QLatin1Char('0'))});
    const QString sql = copiadores::SentenciaPlanillaCuentasVarias(
        copiadores::CondicionCuentasVarias(rangos, copiadores::Dialecto::Sql));
    double filas = 0;
    reiniciaPico();
    for (auto _ : state) {
        try {
            ado::Recordset rs = gDB().gCnn.Execute(sql);
            for (filas = 0; !rs.Eof(); rs.MoveNext()) ++filas;
        } catch (const vb::Error& e) {
            state.SkipWithError(qPrintable(QStringLiteral("%1: %2").arg(e.number).arg(e.description)));
            return;
        }
    }
    state.counters["filas"] = filas;
    state.counters["pico_MB"] = picoMB();
}
BENCHMARK(BM_CuentasFueraDeTitulos)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
