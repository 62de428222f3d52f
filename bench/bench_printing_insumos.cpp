// Staging a voucher of 200 input lines (for each line the supplier's code, two dispatch lookups and its row, the whole
// staging one transaction) through the voucher stager, against the bare reference: the same statements on bare SQLite
// in one transaction.
#include "platform/ado/EmbeddedDatabase.h"
#include "platform/ui/ScriptedOperator.h"
#include "platform/vb/Conversions.h"
#include "printing/ComunImpresion.h"
#include "printing/GeneraAuxiliarComprobantes.h"

#include "BenchPrograma.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int kLineas = 200;

// Seeds the voucher through the program's own connection, once per process. The benchmark library
// may call a benchmark function several times while it settles the iteration count, and two
// benchmarks call this. Without the flag the lines would be inserted again and the checks for
// exactly 200 rows would fail.
void preparaComprobante() {
    static bool hecho = false;
    if (hecho) return;
    conectaPrograma();
    DB_Dll& db = gDB();
    // IDCOMPROBANTE is branch, number and letter run together: 0001 + 00009999 + B. The stagings
    // below pass those same three parts separately, so the literals have to stay in step.
    db.EjecutaConsultaSQL(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, UNEGOCIO, CODIGO, "
        "RAZON_SOCIAL, TOTAL, IMPORTE) VALUES ('  FC', '000100009999B', 0, '0001', '00009999', 'B', '20260401', '   1', "
        "'   7', 'Cliente de prueba', 24200, 24200)"));
    for (int i = 1; i <= kLineas; ++i) {
        // Even lines carry a dispatch as their batch, odd lines a plain batch.
        const QString lote = i % 2 ? QStringLiteral("L%1|X%1").arg(i) : QStringLiteral("D%1").arg(i);
        if (i % 2 == 0)
            db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion) "
                                                 "VALUES ('D%1', 'ADU', '1/3/2026')").arg(i));
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, "
                                             "IdArticulo, Descripcion, IdUnidad, Cantidad, Importe, Importe_S_IVA, "
                                             "AlicIVA, Total, Nro_Lote, Nro_Serie) VALUES ('  FC', '000100009999B', 0, "
                                             "'A100', 'Artículo de prueba %1', 'UN', 1, 100, 100, 21, 100, '%2', "
                                             "'1|0')")
                                  .arg(i)
                                  .arg(lote));
    }
    hecho = true;
}

// Restages the same voucher on every pass. The row count is taken after the loop, outside the
// measured time, and fails the benchmark unless exactly 200 input rows remain, so rows piling up
// from pass to pass would show as well as missing ones.
void BM_StagingInsumos(benchmark::State& state) {
    preparaComprobante();
    ui::ScriptedOperator operador;
    ui::ScopedOperator instalado(operador);
    for (auto _ : state) {
        QString tc = QStringLiteral("FC");
        try {
            GeneraAuxiliarComprobantes(tc, "0001", "00009999", "B", "0", 3, "", "", "", "", {}, {}, "");
        } catch (const ui::UnexpectedPrompt&) {
            // Static storage keeps the characters behind c_str() valid after the handler is left.
            static std::string texto;
            texto = operador.prompts().last().text.toStdString();
            state.SkipWithError(texto.c_str());
            // SkipWithError only marks the run as failed; leaving the loop is up to the caller.
            break;
        }
    }
    ado::Recordset rs;
    // Counts the input rows of every workstation, so it relies on running before
    // BM_DosPuestosALaVez, which stages rows under two more keys.
    gDB().AbrirRecordset(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE Tipo = 'IN'"), rs);
    if (vb::CLng(rs.Fields(0).Value()) != kLineas) state.SkipWithError("input rows missing");
}
BENCHMARK(BM_StagingInsumos)->Unit(benchmark::kMillisecond);

// Two workstations staging the voucher at once, each on its own connection under the default command time-out, 20
// times each: every staging one unit, so one waits for the other's lock. Reports the longest staging (its wait
// included) and whether every staging left exactly its own 200 input rows.
void BM_DosPuestosALaVez(benchmark::State& state) {
    preparaComprobante();
    ui::ScriptedOperator operador;
    ui::ScopedOperator instalado(operador);
    double maxima = 0;
    bool bien = true;
    int espera = 0;
    for (auto _ : state) {
        std::vector<std::thread> puestos;
        std::mutex m;
        // The key is captured by value because the loop variable moves on while the thread is
        // still running; the rest is captured by reference and outlives the threads thanks to the
        // join below.
        for (const char* clave : {"BENCH|UNO", "BENCH|DOS"})
            puestos.emplace_back([&, clave] {
                DB_Dll db;
                db.gServidor = ado::embeddedServer();
                db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("EMPRESA");
                db.OpenServerADODB(false, 3, QString(), false, false);
                // Declared after the connection it refers to, so it is destroyed first when the
                // thread ends.
                const DBDelHilo propia(db);
                const ContextoImpresion ctx = ContextoImpresion::DelPuesto().ConEstacion(QString::fromLatin1(clave));
                espera = db.gCnn.CommandTimeout();
                for (int i = 0; i < 20; ++i) {
                    const auto inicio = std::chrono::steady_clock::now();
                    QString tc = QStringLiteral("FC");
                    const bool hecho = GeneraAuxiliarComprobantes(ctx, tc, "0001", "00009999", "B", "0", 3, "", "", "",
                                                                  "", {}, {}, "");
                    // The clock stops before the count query, so the check adds nothing to the
                    // staging's figure.
                    const double ms =
                        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count();
                    ado::Recordset rs;
                    // Filtered by this thread's own key: a total other than 200 means rows lost,
                    // left over from the previous staging, or written under the wrong workstation.
                    db.AbrirRecordset(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE Tipo = 'IN' AND Usuario = '") +
                                          QString::fromLatin1(clave) + QLatin1Char('\''),
                                      rs);
                    const bool suyas = vb::CLng(rs.Fields(0).Value()) == kLineas;
                    // Taken only once the staging and its check are done, so the two threads
                    // contend for the database and not for this mutex.
                    const std::lock_guard<std::mutex> l(m);
                    maxima = std::max(maxima, ms);
                    // Once false it stays false: one bad staging among the 40 fails the whole
                    // benchmark.
                    bien = bien && hecho && suyas;
                }
            });
        // Both threads must be joined before the vector and the mutex go out of scope; destroying
        // a std::thread that is still joinable terminates the process.
        for (std::thread& t : puestos) t.join();
    }
    state.counters["staging_max_ms"] = maxima;
    state.counters["timeout_s"] = espera;
    if (!bien) state.SkipWithError("a staging was refused or not its own");
}
// One pass already holds 40 stagings. Its reported time also includes opening the connections and
// the count queries, so staging_max_ms is the figure for a single staging.
BENCHMARK(BM_DosPuestosALaVez)->Unit(benchmark::kMillisecond)->Iterations(1);

// The bare engine (plain tables in a file of their own, no collations or triggers, the same WAL journal): the lines read once, then per
// line the supplier's code, two dispatch lookups and one INSERT, all in one transaction; the band and summary rows
// around them.
void BM_ReferenciaSQLite(benchmark::State& state) {
    const QByteArray archivo = QFile::encodeName(carpetaBench().path() + QStringLiteral("/referencia.db"));
    sqlite3* db = nullptr;
    if (sqlite3_open(archivo.constData(), &db) != SQLITE_OK) std::abort();
    // The journal the embedded engine opens its files with.
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    // Aborts on any error, so a failed statement cannot pass for a fast one.
    const auto ejecuta = [&](const QString& sql) {
        if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
    };
    // The connection is reopened on each call but the file keeps its tables, so a second CREATE
    // TABLE would fail and abort.
    static bool listo = false;
    if (!listo) {
        ejecuta(QStringLiteral("CREATE TABLE AUX_MV_CPTE (ID INTEGER PRIMARY KEY, Usuario TEXT, TC TEXT, IdComprobante TEXT, "
                               "IdComplemento TEXT, Tipo TEXT, Seccion TEXT, PieDePagina TEXT, COLUMNA1 TEXT, COLUMNA2 TEXT, "
                               "COLUMNA3 TEXT, COLUMNA4 TEXT, COLUMNA5 TEXT, COLUMNA6 TEXT, COLUMNA7 TEXT, COLUMNA8 TEXT, "
                               "COLUMNA9 TEXT, COLUMNA10 TEXT, COLUMNA11 TEXT, COLUMNA12 TEXT, COLUMNA13 TEXT, COLUMNA14 TEXT, "
                               "COLUMNA15 TEXT, COLUMNA16 TEXT, COLUMNA17 TEXT, CANTIDAD_ORIGEN REAL, IDARTICULO TEXT)"));
        ejecuta(QStringLiteral("CREATE INDEX IX_AUX ON AUX_MV_CPTE (Usuario, TC, IdComprobante)"));
        ejecuta(QStringLiteral("CREATE TABLE V_MV_CPTEINSUMOS (ID INTEGER PRIMARY KEY, TC TEXT, IDCOMPROBANTE TEXT, "
                               "IDCOMPLEMENTO INTEGER, IdArticulo TEXT, Descripcion TEXT, Nro_Lote TEXT, Nro_Serie TEXT)"));
        ejecuta(QStringLiteral("CREATE TABLE V_MA_ARTICULOS (IDARTICULO TEXT PRIMARY KEY, CodigoArtProveedor TEXT)"));
        ejecuta(QStringLiteral("CREATE TABLE stk_despachos (ID INTEGER PRIMARY KEY, NroLote TEXT, ControladoPor TEXT, "
                               "Descripcion TEXT)"));
        ejecuta(QStringLiteral("INSERT INTO V_MA_ARTICULOS VALUES ('A100', 'PRV-A100')"));
        ejecuta(QStringLiteral("BEGIN"));
        for (int i = 1; i <= kLineas; ++i) {
            const QString lote = i % 2 ? QStringLiteral("L%1|X%1").arg(i) : QStringLiteral("D%1").arg(i);
            if (i % 2 == 0)
                ejecuta(QStringLiteral("INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion) VALUES ('D%1', 'ADU', "
                                       "'1/3/2026')").arg(i));
            ejecuta(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, Descripcion, "
                                   "Nro_Lote, Nro_Serie) VALUES ('  FC', '000100009999B', 0, 'A100', 'Artículo de prueba %1', "
                                   "'%2', '1|0')").arg(i).arg(lote));
        }
        ejecuta(QStringLiteral("COMMIT"));
        listo = true;
    }
    for (auto _ : state) {
        ejecuta(QStringLiteral("BEGIN IMMEDIATE"));
        // Clears the previous pass, so every pass ends with the same 204 rows: 3 band rows, 200
        // lines and 1 summary row.
        ejecuta(QStringLiteral("DELETE FROM AUX_MV_CPTE WHERE Usuario = 'BENCH|REF'"));
        for (int i = 0; i < 3; ++i)
            ejecuta(QStringLiteral("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo) VALUES "
                                   "('BENCH|REF', '  FC', '000100009999B', '0', '3')"));
        QList<QStringList> lineas;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT IdArticulo, Descripcion, Nro_Lote FROM V_MV_CPTEINSUMOS WHERE TC = '  FC' AND "
                               "IDCOMPROBANTE = '000100009999B' AND IDCOMPLEMENTO = 0 ORDER BY ID", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList l;
            // Copied at once, since SQLite's text pointer is only good until the next step or
            // finalize.
            for (int c = 0; c < 3; ++c) l << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
            lineas << l;
        }
        sqlite3_finalize(st);
        for (const QStringList& l : lineas) {
            QString codigo;
            corre(db, QStringLiteral("SELECT CodigoArtProveedor FROM V_MA_ARTICULOS WHERE idarticulo = '%1' LIMIT 1").arg(l[0]),
                  &codigo);
            // Keeps what precedes the bar: L3|X3 gives L3, and D4, having no bar, stays D4.
            const QString lote = l[2].section(QLatin1Char('|'), 0, 0);
            corre(db, QStringLiteral("SELECT * FROM stk_despachos WHERE ltrim(rtrim(NroLote)) = '%1'").arg(lote));
            // Finds nothing for these seeds, as no NroLote carries the /ADU suffix; it is here for
            // the cost of the second lookup.
            corre(db, QStringLiteral("SELECT * FROM stk_despachos WHERE ltrim(rtrim(NroLote)) = '%1 /ADU'").arg(lote));
            // The four values go in through a single arg call, so a percent sign inside one is not
            // taken for a placeholder. The description fills both COLUMNA2 and COLUMNA16, and the
            // supplier's code goes to PieDePagina. The amounts are fixed text: 100,00 plus 21% is
            // 121,00. The batch is padded to 50 characters.
            ejecuta(QStringLiteral("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo, COLUMNA1, "
                                   "COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, COLUMNA9, "
                                   "COLUMNA10, COLUMNA11, COLUMNA12, COLUMNA13, COLUMNA14, COLUMNA15, CANTIDAD_ORIGEN, "
                                   "COLUMNA17, COLUMNA16, PieDePagina, IDARTICULO) VALUES ('BENCH|REF', '  FC', "
                                   "'000100009999B', 0, 'IN', '%1', '%2', 'UN', '1', '121,00', '121,00', '100,00', "
                                   "'%3', '10', '0', '0', '0', '1', 'UN', '1', 0, 21, '%2', '%4', '%1')")
                        .arg(l[0], l[1], lote.leftJustified(50), codigo));
        }
        ejecuta(QStringLiteral("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo, Seccion) "
                               "VALUES ('BENCH|REF', '  FC', '000100009999B', '0', 'ZZ', 'L1')"));
        ejecuta(QStringLiteral("COMMIT"));
    }
    sqlite3_close(db);
}
BENCHMARK(BM_ReferenciaSQLite)->Unit(benchmark::kMillisecond);

}  // namespace

// Stays outside the unnamed namespace because it defines main, which must be global.
BENCHMARK_MAIN();
