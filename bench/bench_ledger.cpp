// The subdiary staging over 2,000 entries of three lines (two debits, one credit) on the embedded demo database,
// beside bare SQLite doing the same reads and inserts in one transaction; and how long another workstation waits to
// write while the staging holds the file. The sales-voucher HTML report of 10,000 vouchers without detail, beside the
// same SELECT on bare SQLite with its rows written through the same writer.
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "htmlreports/InformeHTML.h"
#include "htmlreports/InformesHTMLSentencias.h"
#include "htmlreports/clsConsCptesVtas.h"
#include "ledger/Lbc_Asiento.h"
#include "platform/vb/Conversions.h"

#include "BenchPrograma.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <benchmark/benchmark.h>
#include <thread>

namespace {

// The literal 2000 in kEsquema must follow this figure, or the two sides stage different amounts
// of data. At 200 entries a month, 2,000 entries fill months 1 to 10; past 2,400 the month would
// be 13 and the dates invalid.
constexpr int kAsientos = 2000;

// Connects and sets the user on each call, but fills the tables once per process, so the
// benchmarks that need this data can run alone or together in one process.
void preparaPrograma() {
    static bool hecho = false;
    conectaPrograma();
    // The staged rows are later counted with USUARIO = 'ADMIN', so this name and that filter must
    // stay equal.
    gGlobales().gUsuarioLogeado = QStringLiteral("ADMIN");
    if (hecho) return;
    DB_Dll& db = gDB();
    db.gCnn.BeginTrans();
    for (int n = 1; n <= kAsientos; ++n) {
        // Integer division: entries 1 to 200 fall in month 1, entry 201 in month 2, entry 2000 in
        // month 10.
        const int mes = (n - 1) / 200 + 1;
        // The values shared by the three lines of an entry. Days run from 1 to 28, so the date
        // exists in any month: entry 201 gets month 2 and day 201 % 28 + 1 = 6, written
        // '20260206'.
        const QString comun = QStringLiteral("%1, %2, 2026, 'BEN', ' CJA', '0001', '%3', 'X', '2026%4%5', 300, 'Asiento %2'")
                                  .arg(mes)
                                  .arg(n)
                                  .arg(n, 8, 10, QLatin1Char('0'))
                                  .arg(mes, 2, 10, QLatin1Char('0'))
                                  .arg(n % 28 + 1, 2, 10, QLatin1Char('0'));
        // Sequence, side and account of each line. The sides are uneven on purpose of the pairing:
        // with two debits against one credit, one debit has no credit beside it.
        const char* lineas[][3] = {{"1", "D", "422001"}, {"2", "D", "422002"}, {"3", "H", "111001"}};
        for (const auto& l : lineas)
            db.gCnn.Execute(QStringLiteral("INSERT INTO MV_ASIENTOS (MES_OPERATIVO, [NUMERO ASIENTO], PERIODO, TIPO_REG, "
                                           "TC, SUCURSAL, NUMERO, LETRA, FECHA, CABIMPORTE, DETALLE, SECUENCIA, "
                                           "[DEBE-HABER], CUENTA, IMPORTE) VALUES (%1, %2, '%3', '%4', 100)")
                                .arg(comun, QLatin1String(l[0]), QLatin1String(l[1]), QLatin1String(l[2])));
    }
    // The commit has to come before the second connection below: its CREATE TABLE needs the write
    // lock, and that connection sets no busy timeout.
    db.gCnn.CommitTrans();
    // The other workstation's table, bare (no trigger of the program's engine): any write to the file waits for the
    // same lock.
    sqlite3* otra = nullptr;
    sqlite3_open((carpetaBench().path() + QStringLiteral("/programa/EMPRESA.db")).toUtf8().constData(), &otra);
    sqlite3_exec(otra, "CREATE TABLE OTRA_ESTACION (N INT)", nullptr, nullptr, nullptr);
    sqlite3_close(otra);
    hecho = true;
}

// Filling the tables happens before the loop and counting the rows after it, so neither enters the
// measured time.
void BM_GeneraAuxiliarSubdiariosPrograma(benchmark::State& state) {
    preparaPrograma();
    Lbc_Asiento asiento;
    for (auto _ : state) {
        // Made anew in each pass, so a change the call might make to its argument cannot reach the
        // next pass. Dates are written day first, and the range takes in all the generated
        // entries.
        QString desde = QStringLiteral("01/01/2026");
        asiento.GeneraAuxiliarSubdiarios(desde, QStringLiteral("31/12/2026"), QStringLiteral("BEN"));
    }
    // The rows the last run staged, as stored (a run that failed shows here, not as a fast figure).
    ado::Recordset filas = gDB().gCnn.Execute(QStringLiteral("SELECT COUNT(*) FROM AUX_SUBDIARIOS WHERE USUARIO = 'ADMIN'"));
    state.counters["filas"] = vb::CDbl(filas.Fields(0).Value());
}
BENCHMARK(BM_GeneraAuxiliarSubdiariosPrograma)->Unit(benchmark::kMillisecond)->Iterations(3);

// Another workstation writes one row while the staging runs: the time it waits for the file.
void BM_EsperaOtraEstacion(benchmark::State& state) {
    preparaPrograma();
    Lbc_Asiento asiento;
    const QByteArray archivo = (carpetaBench().path() + QStringLiteral("/programa/EMPRESA.db")).toUtf8();
    double espera = 0;
    // In each pass a second thread plays the other workstation on a connection of its own, while
    // this thread runs the staging. The flag lines up their starts.
    for (auto _ : state) {
        std::atomic<bool> empezado{false};
        // The lambda holds this pass's flag and the outer variables by reference, so the thread
        // must be joined before the pass ends.
        std::thread otra([&] {
            sqlite3* db = nullptr;
            sqlite3_open(archivo.constData(), &db);
            // SQLite retries for up to 60 seconds while the file is locked. A longer wait fails
            // the INSERT and ends the process below.
            sqlite3_busy_timeout(db, 60000);
            // The program's collations are its own: this workstation compares bytes where the schema names one.
            sqlite3_collation_needed(db, nullptr, [](void*, sqlite3* c, int, const char* nombre) {
                // Registered on demand under whatever name the schema asks for; without it, a
                // statement that needs an unknown collation fails to prepare.
                sqlite3_create_collation(c, nombre, SQLITE_UTF8, nullptr,
                                         [](void*, int na, const void* a, int nb, const void* b) {
                                             // Compares the common length first, then puts the
                                             // shorter text first: "ab" against "abc" gives 0 over
                                             // two bytes, then 2 - 3 = -1.
                                             const int r = std::memcmp(a, b, size_t(std::min(na, nb)));
                                             return r != 0 ? r : na - nb;
                                         });
            });
            while (!empezado) std::this_thread::yield();
            // A head start for the staging, so that the INSERT arrives while it is under way. The
            // clock starts after the pause, so these 50 ms are not part of the reported wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            QElapsedTimer reloj;
            reloj.start();
            char* error = nullptr;
            // Outside an explicit transaction the INSERT commits by itself, so the time holds the
            // wait for the lock plus its own small commit.
            if (sqlite3_exec(db, "INSERT INTO OTRA_ESTACION VALUES (1)", nullptr, nullptr, &error) !=
                SQLITE_OK) {
                std::fprintf(stderr, "otra estación: %s\n", error ? error : "?");
                // A failed write would otherwise be reported as a wait, so the whole run stops
                // instead.
                std::abort();
            }
            espera = reloj.elapsed();
            sqlite3_close(db);
        });
        // Released just before the staging call; opening the connection and setting it up are
        // normally over by then or delay only the other thread.
        empezado = true;
        QString desde = QStringLiteral("01/01/2026");
        asiento.GeneraAuxiliarSubdiarios(desde, QStringLiteral("31/12/2026"), QStringLiteral("BEN"));
        // Joining makes the thread's value of espera ready to read here. Destroying a thread that
        // is still joinable would terminate the program.
        otra.join();
    }
    // This is the other station's wait in milliseconds. The benchmark's own time is a different
    // figure: the whole pass, staging and join included.
    state.counters["espera_ms"] = espera;
}
BENCHMARK(BM_EsperaOtraEstacion)->Unit(benchmark::kMillisecond)->Iterations(1);

// The bare copy of the demo data: the cross join of 2,000 entries with three lines gives 6,000
// rows. The column order of MV_ASIENTOS matters, because the code below reads SELECT * by
// position. Dates are ISO text, so comparing them as text follows the calendar.
const char* const kEsquema = R"(
PRAGMA journal_mode = WAL;
CREATE TABLE MA_CUENTAS (CODIGO TEXT PRIMARY KEY, DESCRIPCION TEXT);
CREATE TABLE MV_ASIENTOS (ID INTEGER PRIMARY KEY, MES_OPERATIVO INT, "NUMERO ASIENTO" INT, PERIODO INT, TIPO_REG TEXT,
  TC TEXT, SUCURSAL TEXT, NUMERO TEXT, LETRA TEXT, FECHA TEXT, CABIMPORTE NUMERIC, DETALLE TEXT, SECUENCIA INT,
  "DEBE-HABER" TEXT, CUENTA TEXT, IMPORTE NUMERIC);
CREATE UNIQUE INDEX UQ_MV_ASIENTOS_NUMERO ON MV_ASIENTOS (PERIODO, MES_OPERATIVO, TIPO_REG, "NUMERO ASIENTO", SECUENCIA);
CREATE TABLE AUX_SUBDIARIOS (ID INTEGER PRIMARY KEY, USUARIO TEXT, PERIODO INT, MES_OPERATIVO INT, "NUMERO ASIENTO" INT,
  FECHA TEXT, TC TEXT, SUCURSAL TEXT, NUMERO TEXT, LETRA TEXT, CABIMPORTE NUMERIC, CONCEPTO TEXT, CUENTA_D TEXT,
  DESCRIPCION_D TEXT, IMPORTE_D NUMERIC, CUENTA_H TEXT, DESCRIPCION_H TEXT, IMPORTE_H NUMERIC);
CREATE INDEX IX_AUX_SUBDIARIOS_USUARIO ON AUX_SUBDIARIOS (USUARIO);
INSERT INTO MA_CUENTAS VALUES ('111001', 'Caja'), ('422001', 'Combustibles'), ('422002', 'Neumaticos');
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000),
     l(s, dh, cuenta) AS (VALUES (1, 'D', '422001'), (2, 'D', '422002'), (3, 'H', '111001'))
INSERT INTO MV_ASIENTOS (MES_OPERATIVO, "NUMERO ASIENTO", PERIODO, TIPO_REG, TC, SUCURSAL, NUMERO, LETRA, FECHA,
  CABIMPORTE, DETALLE, SECUENCIA, "DEBE-HABER", CUENTA, IMPORTE)
SELECT (i - 1) / 200 + 1, i, 2026, 'BEN', ' CJA', '0001', printf('%08d', i), 'X',
       printf('2026-%02d-%02d', (i - 1) / 200 + 1, i % 28 + 1), 300, 'Asiento ' || i, s, dh, cuenta, 100 FROM n, l;
)";

// Stages by hand: list the entries, read each one's debits and credits separately, look up each
// line's account, then insert the two sides paired row by row.
void BM_GeneraAuxiliarSubdiariosSQLite(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open((carpetaBench().path() + QStringLiteral("/directo.db")).toUtf8().constData(), &db);
    // sqlite3_exec stops at the first statement that fails, so on a file that already holds these
    // tables it ends at the first CREATE TABLE and the rows there are kept, not doubled.
    sqlite3_exec(db, kEsquema, nullptr, nullptr, nullptr);
    sqlite3_stmt* asientos = nullptr;
    sqlite3_stmt* lineas = nullptr;
    sqlite3_stmt* cuenta = nullptr;
    sqlite3_stmt* inserta = nullptr;
    // DISTINCT folds the three lines of an entry into one row. The order is by month, then entry
    // number.
    sqlite3_prepare_v2(db,
                       "SELECT DISTINCT PERIODO, MES_OPERATIVO, \"NUMERO ASIENTO\" FROM MV_ASIENTOS WHERE trim(TIPO_REG) = "
                       "'BEN' AND FECHA >= '2026-01-01' AND FECHA <= '2026-12-31' ORDER BY 2, 3",
                       -1, &asientos, nullptr);
    // The period and month lead the unique index, so a search can be narrowed to one month, 600
    // lines; the trim keeps TIPO_REG from being matched through the index.
    sqlite3_prepare_v2(db,
                       "SELECT * FROM MV_ASIENTOS WHERE trim(TIPO_REG) = 'BEN' AND \"NUMERO ASIENTO\" = ?1 AND "
                       "MES_OPERATIVO = ?2 AND PERIODO = ?3 AND \"DEBE-HABER\" = ?4 ORDER BY CUENTA",
                       -1, &lineas, nullptr);
    sqlite3_prepare_v2(db, "SELECT DESCRIPCION FROM MA_CUENTAS WHERE trim(CODIGO) = ?1", -1, &cuenta, nullptr);
    // Parameters 1 to 10 are the entry's heading, 11 to 13 the debit side and 14 to 16 the credit
    // side, each side as account, description and amount.
    sqlite3_prepare_v2(db,
                       "INSERT INTO AUX_SUBDIARIOS (USUARIO, PERIODO, MES_OPERATIVO, \"NUMERO ASIENTO\", FECHA, TC, "
                       "SUCURSAL, NUMERO, LETRA, CABIMPORTE, CONCEPTO, CUENTA_D, DESCRIPCION_D, IMPORTE_D, CUENTA_H, "
                       "DESCRIPCION_H, IMPORTE_H) VALUES ('ADMIN', ?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, "
                       "?13, ?14, ?15, ?16)",
                       -1, &inserta, nullptr);
    // Must be called while the line's statement still stands on its row, since it reads the
    // account (column 14) from there. An account that is not found gives an empty description,
    // which is later stored as empty text, not as NULL.
    auto descripcion = [&](sqlite3_stmt* linea) {
        sqlite3_bind_value(cuenta, 1, sqlite3_column_value(linea, 14));
        QString d;
        if (sqlite3_step(cuenta) == SQLITE_ROW) d = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(cuenta, 0)));
        // A statement has to be reset before it can be bound again; the description was copied out
        // first, because its pointer does not outlive the reset.
        sqlite3_reset(cuenta);
        return d;
    };
    for (auto _ : state) {
        // Each pass replaces the user's rows: the first deletes nothing, later ones delete what
        // the pass before staged. The delete and the inserts share one transaction, so there is a
        // single commit.
        sqlite3_exec(db, "BEGIN; DELETE FROM AUX_SUBDIARIOS WHERE trim(USUARIO) = 'ADMIN';", nullptr, nullptr, nullptr);
        while (sqlite3_step(asientos) == SQLITE_ROW) {
            QList<QList<QVariant>> lados[2];
            for (int lado = 0; lado < 2; ++lado) {
                // The entry query yields period, month, number, while the line query takes number,
                // month, period, hence the crossed indexes.
                sqlite3_bind_value(lineas, 1, sqlite3_column_value(asientos, 2));
                sqlite3_bind_value(lineas, 2, sqlite3_column_value(asientos, 1));
                sqlite3_bind_value(lineas, 3, sqlite3_column_value(asientos, 0));
                sqlite3_bind_text(lineas, 4, lado == 0 ? "D" : "H", 1, SQLITE_STATIC);
                while (sqlite3_step(lineas) == SQLITE_ROW) {
                    QList<QVariant> fila;
                    // Texts are copied because SQLite's pointers die at the next step. The 16
                    // columns take positions 0 to 15, so the description appended after them lands
                    // at 16.
                    for (int c = 0; c < sqlite3_column_count(lineas); ++c)
                        fila << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(lineas, c)));
                    fila << descripcion(lineas);
                    lados[lado] << fila;
                }
                sqlite3_reset(lineas);
            }
            // The longer side decides how many rows are written, and a tie goes to the debits.
            // Here there are 2 debits and 1 credit, so the debits lead and each entry gives 2
            // rows.
            const int guia = lados[0].size() >= lados[1].size() ? 0 : 1;
            // Entry 1 gives 422001 beside 111001, then 422002 with its credit side NULL: 4,000
            // rows for the 2,000 entries. The heading comes from the leading side, which has a
            // line at every i.
            for (int i = 0; i < lados[guia].size(); ++i) {
                const QList<QVariant>& g = lados[guia][i];
                // SQLite must take its own copy, as the bytes are gone when the lambda returns.
                // Numbers are bound as text too; the INT and NUMERIC columns turn "100" back into
                // 100 when it is stored.
                auto texto = [&](int p, const QVariant& v) {
                    const QByteArray b = v.toString().toUtf8();
                    sqlite3_bind_text(inserta, p, b.constData(), b.size(), SQLITE_TRANSIENT);
                };
                texto(1, g[3]); texto(2, g[1]); texto(3, g[2]); texto(4, g[9]); texto(5, g[5]); texto(6, g[6]);
                texto(7, g[7]); texto(8, g[8]); texto(9, g[10]); texto(10, g[11]);
                for (int lado = 0; lado < 2; ++lado) {
                    // A reset keeps the old bindings, so the missing side is bound to NULL
                    // explicitly; otherwise the second row would repeat the credit of the first.
                    const bool hay = i < lados[lado].size();
                    // The parameter is 11 + lado * 3 + k: the credit's amount, with lado 1 and k
                    // 2, goes to 16. The fields come from positions 14, 16 and 15 of the line.
                    for (int k = 0; k < 3; ++k) {
                        if (!hay) sqlite3_bind_null(inserta, 11 + lado * 3 + k);
                        else texto(11 + lado * 3 + k, lados[lado][i][k == 0 ? 14 : k == 1 ? 16 : 15]);
                    }
                }
                sqlite3_step(inserta);
                sqlite3_reset(inserta);
            }
        }
        // Rewinds the entry list for the next pass and ends its read before the commit, which is
        // part of the measured time.
        sqlite3_reset(asientos);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    }
    // sqlite3_close refuses to close a connection that still has unfinalized statements.
    for (sqlite3_stmt* st : {asientos, lineas, cuenta, inserta}) sqlite3_finalize(st);
    sqlite3_close(db);
}
BENCHMARK(BM_GeneraAuxiliarSubdiariosSQLite)->Unit(benchmark::kMillisecond)->Iterations(3);

// Both sides insert this many vouchers from valoresComprobante, so their rows agree apart from the
// form of the date.
constexpr int kComprobantes = 10000;

// Voucher n: a sales invoice, every seventh a credit note, every thirteenth annulled, every fifth in dollars.
QString valoresComprobante(int n, bool fechaIso) {
    const QString tc = n % 7 == 0 ? QStringLiteral("  NC") : QStringLiteral("  FC");
    const int mes = n % 12 + 1, dia = n % 28 + 1;
    // The bare table keeps dates as text, so it needs the ISO form for ORDER BY to follow the
    // calendar; the program's side gets the day first. Voucher 13 is '2026-02-14' or '14/02/2026'.
    const QString fecha = fechaIso ? QStringLiteral("2026-%1-%2").arg(mes, 2, 10, QLatin1Char('0')).arg(dia, 2, 10, QLatin1Char('0'))
                                   : QStringLiteral("%1/%2/2026").arg(dia, 2, 10, QLatin1Char('0')).arg(mes, 2, 10, QLatin1Char('0'));
    // Voucher 13 becomes '  FC', '000100000013A', its date, '112013', 'Cliente 13 & Cía', '   4',
    // '   1', 1013.25, 'ADMIN', 1. Codes are padded on the left to four characters, and the
    // ampersand makes the page's escaping do real work.
    return QStringLiteral("'%1', '0001%2A', '%3', '1120%4', 'Cliente %5 & Cía', '%6', '%7', %8.25, 'ADMIN', %9")
        .arg(tc)
        .arg(n, 8, 10, QLatin1Char('0'))
        .arg(fecha)
        .arg(n % 50, 2, 10, QLatin1Char('0'))
        .arg(n % 400)
        .arg(QStringLiteral("%1").arg(n % 9, 4))
        .arg(n % 5 == 0 ? QStringLiteral("   2") : QStringLiteral("   1"))
        .arg(1000 + n)
        .arg(n % 13 == 0 ? 1 : 0);
}

// The rows a written page holds: its "<TR>" lines, the caption row's aside.
double filasEscritas(const QString& archivo) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray texto = f.readAll();
    // The pattern needs a line end before the tag, so a row that opens the file is added apart. A
    // page that cannot be opened counts as 0 rows.
    return double(texto.count("\n<TR>\r\n") + (texto.startsWith("<TR>\r\n") ? 1 : 0));
}

// Like preparaPrograma, it connects on each call and inserts once per process, so the page and
// query benchmarks read the same vouchers.
void preparaVentas() {
    static bool hecho = false;
    conectaPrograma();
    if (hecho) return;
    DB_Dll& db = gDB();
    db.gCnn.BeginTrans();
    for (int n = 1; n <= kComprobantes; ++n)
        db.gCnn.Execute(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, CUENTA, NOMBRE, IDVENDEDOR, "
                                       "MONEDA, IMPORTE, USUARIO, ANULADA) VALUES (") +
                        valoresComprobante(n, false) + QStringLiteral(")"));
    db.gCnn.CommitTrans();
    hecho = true;
}

void BM_InformeVentasPrograma(benchmark::State& state) {
    preparaVentas();
    const QString archivo = carpetaBench().path() + QStringLiteral("/ventas.htm");
    // A new report object writes to the same path in each pass. The false near the end leaves out
    // the article lines.
    for (auto _ : state)
        clsConsCptesVtas().writeHTML(archivo, QStringLiteral("Ventas"), QString(), QString(), QString(), QString(),
                                     QString(), QString(), QString(), QString(), QString(), QString(), {}, QString(),
                                     false, QString());
    state.counters["filas"] = filasEscritas(archivo);
}
BENCHMARK(BM_InformeVentasPrograma)->Unit(benchmark::kMillisecond)->Iterations(3);

// The report's statement alone, through the data layer, every row and column read: the share of the page's time
// that is the query.
void BM_InformeVentasConsulta(benchmark::State& state) {
    preparaVentas();
    // Built before the loop, so composing the statement is not part of the measured time.
    const QString sql = informe::SentenciaCptesVtas(informe::FiltroCptesVtas({}), false);
    double filas = 0;
    for (auto _ : state) {
        ado::Recordset rs;
        gDB().AbrirRecordset(sql, rs);
        // Back to zero in each pass, so the counter shows the rows of one pass and not the sum of
        // three.
        filas = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++filas)
            for (int c = 0; c < 10; ++c) benchmark::DoNotOptimize(rs.Fields(c).Value());
    }
    state.counters["filas"] = filas;
}
BENCHMARK(BM_InformeVentasConsulta)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same rows on bare SQLite: one SELECT, each currency looked up once, each row's cells escaped and written as
// one line through the report's writer.
void BM_InformeVentasSQLite(benchmark::State& state) {
    // A fresh file for each run of the benchmark (repetitions run this function again).
    const QString base = carpetaBench().path() + QStringLiteral("/ventas-directo.db");
    // With the old file in place the first CREATE TABLE would fail and BEGIN would be skipped with
    // the rest of the batch: each insert would then commit alone, on top of the earlier vouchers.
    QFile::remove(base);
    sqlite3* db = nullptr;
    sqlite3_open(base.toUtf8().constData(), &db);
    // The batch ends with an open BEGIN, so the inserts below form one transaction, closed by the
    // COMMIT after them.
    sqlite3_exec(db,
                 "CREATE TABLE V_MV_CPTE (ID INTEGER PRIMARY KEY, TC TEXT, IDCOMPROBANTE TEXT, FECHA TEXT, CUENTA TEXT, "
                 "NOMBRE TEXT, IDVENDEDOR TEXT, MONEDA TEXT, IMPORTE NUMERIC, USUARIO TEXT, ANULADA INT);"
                 "CREATE TABLE TA_MONEDAS (Codigo TEXT PRIMARY KEY, Descripcion TEXT);"
                 "INSERT INTO TA_MONEDAS VALUES ('1', 'Pesos'), ('2', 'Dólares'); BEGIN;",
                 nullptr, nullptr, nullptr);
    for (int n = 1; n <= kComprobantes; ++n)
        sqlite3_exec(db,
                     (QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, CUENTA, NOMBRE, IDVENDEDOR, MONEDA, "
                                     "IMPORTE, USUARIO, ANULADA) VALUES (") +
                      valoresComprobante(n, true) + QStringLiteral(")"))
                         .toUtf8()
                         .constData(),
                     nullptr, nullptr, nullptr);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_stmt* filas = nullptr;
    sqlite3_stmt* moneda = nullptr;
    // Credit notes change sign: voucher 7, of 1007.25, comes out as -1007.25. The column positions
    // are used by number below, so the order of this list is fixed.
    sqlite3_prepare_v2(db,
                       "SELECT fecha, TC, IDCOMPROBANTE, cuenta, nombre, idvendedor, moneda, CASE TC WHEN '  NC' THEN "
                       "importe * -1 ELSE importe END AS importe, USUARIO, CAST(ANULADA AS INT) AS ANULADA FROM V_MV_CPTE "
                       "WHERE TC <> '  PG' AND TC <> ' OPG' AND TC <> 'PGFP' GROUP BY fecha, TC, IDCOMPROBANTE, cuenta, "
                       "nombre, importe, moneda, USUARIO, IDVENDEDOR, CAST(ANULADA AS INT) ORDER BY fecha, TC, "
                       "IDCOMPROBANTE, cuenta, nombre, USUARIO DESC",
                       -1, &filas, nullptr);
    // Vouchers hold the currency padded ('   1') and the table holds it bare ('1'). Trimming the
    // parameter and not the column leaves the primary key usable.
    sqlite3_prepare_v2(db, "SELECT Descripcion FROM TA_MONEDAS WHERE Codigo = trim(?1)", -1, &moneda, nullptr);
    const QString archivo = carpetaBench().path() + QStringLiteral("/ventas-directo.htm");
    const auto texto = [](sqlite3_stmt* st, int c) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
    };
    for (auto _ : state) {
        informe::ArchivoTexto f;
        f.Abre(archivo);
        // Made anew in each pass, so every pass pays for its own lookups: two, one for each
        // currency code.
        QHash<QString, QString> monedas;
        while (sqlite3_step(filas) == SQLITE_ROW) {
            const bool anulada = sqlite3_column_int(filas, 9) == 1;
            const QString celda = anulada ? QStringLiteral("<TD CLASS=TableRow2>") : QStringLiteral("<TD CLASS=TableRow3>");
            const QString iso = texto(filas, 0);
            // Cuts the ISO text into day, month and year: '2026-02-14' becomes 14/02/2026.
            QString s = celda + iso.mid(8, 2) + QLatin1Char('/') + iso.mid(5, 2) + QLatin1Char('/') + iso.left(4) +
                        QStringLiteral("</TD>");
            const QString enlace = informe::Enlace(QStringLiteral("_TCorigen_") + texto(filas, 1) +
                                                   QStringLiteral("_CpteOrigen_") + texto(filas, 2));
            s += celda + QStringLiteral("<B>") + enlace + informe::EscapaHTML(texto(filas, 1)) + QStringLiteral("</TD></B>");
            s += celda + QStringLiteral("<B>") + enlace + informe::EscapaHTML(texto(filas, 2)) + QStringLiteral("</TD></B>");
            // The page's order differs from the query's: account, name, amount, seller, user and
            // annulled flag.
            for (int c : {3, 4, 7, 5, 8, 9}) s += celda + QLatin1Char(' ') + informe::EscapaHTML(texto(filas, c)) + QStringLiteral("</TD>");
            // Annulled vouchers get no currency cell, so their rows have nine cells against ten in
            // the others.
            if (!anulada) {
                const QString codigo = texto(filas, 6);
                auto it = monedas.find(codigo);
                if (it == monedas.end()) {
                    sqlite3_bind_text(moneda, 1, codigo.toUtf8().constData(), -1, SQLITE_TRANSIENT);
                    // A code without a currency is kept as an empty name, so it is not searched
                    // again. The name is copied before the reset that frees its text.
                    it = monedas.insert(codigo, sqlite3_step(moneda) == SQLITE_ROW ? texto(moneda, 0) : QString());
                    sqlite3_reset(moneda);
                }
                s += celda + QLatin1Char(' ') + informe::EscapaHTML(*it) + QStringLiteral("</TD>");
            }
            // The tag goes on a line of its own, because filasEscritas counts exactly those lines.
            f.Linea(QStringLiteral("<TR>"));
            f.Linea(s + QStringLiteral("</TR>"));
        }
        sqlite3_reset(filas);
        // Closing inside the pass puts the end of the writing in the measured time and leaves the
        // file complete for the count after the loop.
        f.Cierra();
    }
    sqlite3_finalize(filas);
    sqlite3_finalize(moneda);
    sqlite3_close(db);
    state.counters["filas"] = filasEscritas(archivo);
}
BENCHMARK(BM_InformeVentasSQLite)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
