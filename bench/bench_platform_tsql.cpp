// Cost of answering the system's T-SQL on SQLite: the rewrite (cached and not) against the execution of the same
// statements, and against SQLite running hand-written equivalents directly.
#include "platform/tsql/Session.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

// Statements as the system writes them.
const char* const systemStatements[] = {
    "SELECT TOP 1  * FROM MA_UNIDARIOS with(nolock)  WHERE LTRIM(RTRIM(PATENTE)) ='P0500'",
    "SELECT VALOR, valoraux FROM TA_CONFIGURACION with(nolock)  WHERE CLAVE = 'FECHAOPERHASTA'",
    "SELECT  [PATENTE], [MODELO], CONVERT(NVARCHAR,[VTO_SEGURO],103) AS [VTO_SEGURO], [ID]  FROM (SELECT TOP 20 *  FROM "
    "MA_UNIDARIOS WHERE ID NOT IN (SELECT TOP 40 ID FROM MA_UNIDARIOS WHERE TIPO = 'S'   ORDER BY PATENTE  )  and TIPO = 'S'"
    "   ORDER BY PATENTE  ) AS Paginacion WHERE TIPO = 'S'   ORDER BY PATENTE",
    " select (SELECT SUM(CASE WHEN [DEBE-HABER] = 'H' THEN Importe * - 1 ELSE Importe END) AS IMPORTE  FROM        "
    "dbo.MV_ASIENTOSCCOSTO WHERE     CCOSTO = c.CODIGO  )  AS Total , PATENTE, MODELO, c.CODIGO  as ccosto from "
    "MA_UNIDARIOS  V INNER JOIN dbo.TA_CCOSTO AS c ON v.PATENTE  = c.DESCRIPCION and c.CODIGO like 'V%' ",
    "select  getDate() as fecha",
};

// The same work written for SQLite by hand.
const char* const nativeStatements[] = {
    "SELECT * FROM MA_UNIDARIOS WHERE trim(PATENTE) = 'P0500' COLLATE NOCASE LIMIT 1",
    "SELECT VALOR, valoraux FROM TA_CONFIGURACION WHERE CLAVE = 'FECHAOPERHASTA'",
    "SELECT PATENTE, MODELO, strftime('%d/%m/%Y', VTO_SEGURO), ID FROM (SELECT * FROM MA_UNIDARIOS WHERE ID NOT IN "
    "(SELECT ID FROM MA_UNIDARIOS WHERE TIPO = 'S' ORDER BY PATENTE LIMIT 40) AND TIPO = 'S' ORDER BY PATENTE LIMIT 20) "
    "WHERE TIPO = 'S' ORDER BY PATENTE",
    "SELECT (SELECT SUM(CASE WHEN \"DEBE-HABER\" = 'H' THEN -Importe ELSE Importe END) FROM MV_ASIENTOSCCOSTO WHERE "
    "CCOSTO = c.CODIGO) AS Total, PATENTE, MODELO, c.CODIGO FROM MA_UNIDARIOS v JOIN TA_CCOSTO c ON v.PATENTE = "
    "c.DESCRIPCION AND c.CODIGO LIKE 'V%'",
    "SELECT datetime('now', 'localtime')",
};

// Handed to the session as one T-SQL batch whose statements are parted by newlines alone, with no
// semicolons. The closing INSERT supplies the FECHAOPERHASTA row that the second statement looks
// up.
const char* const schema =
    "CREATE TABLE dbo.MA_UNIDARIOS (PATENTE varchar(10) NOT NULL PRIMARY KEY, MODELO varchar(30) NULL, TIPO char(1) NULL, "
    "ID int NULL, VTO_SEGURO datetime NULL)\n"
    "CREATE TABLE dbo.TA_CCOSTO (CODIGO varchar(4) NOT NULL PRIMARY KEY, DESCRIPCION varchar(50) NULL)\n"
    "CREATE TABLE dbo.MV_ASIENTOSCCOSTO (ID int IDENTITY(1,1) NOT NULL PRIMARY KEY, CCOSTO varchar(4) NOT NULL, "
    "[DEBE-HABER] char(1) NOT NULL, Importe money NOT NULL, FECHA datetime NOT NULL)\n"
    "CREATE INDEX IX_MV_ASIENTOSCCOSTO_CCOSTO ON MV_ASIENTOSCCOSTO (CCOSTO)\n"
    "CREATE TABLE dbo.TA_CONFIGURACION (Grupo varchar(20) NULL, Clave varchar(50) NOT NULL PRIMARY KEY, Valor varchar(255) NULL, "
    "ValorAux varchar(255) NULL)\n"
    "INSERT INTO TA_CONFIGURACION (Grupo, Clave, Valor) VALUES ('DATOS', 'FECHAOPERHASTA', '31/12/2024')";

// Owns the temporary folder, the connection and the session over it. The destructor body closes
// the last two before the members are destroyed, so the folder is removed only after the database
// file has been let go.
struct Database {
    QTemporaryDir dir;
    sqlite3* db = nullptr;
    std::unique_ptr<tsql::Session> session;

    Database() {
        sqlite3_open((dir.path() + QStringLiteral("/bench.db")).toUtf8().constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        session = std::make_unique<tsql::Session>(db);
        session->execute(QString::fromLatin1(schema));
        // One transaction around all 12,000 inserts (1,000 units, 1,000 cost centres, 10,000
        // movements); without it SQLite would commit each one by itself and the setup would take
        // far longer.
        session->execute(QStringLiteral("BEGIN TRANSACTION"));
        for (int i = 0; i < 1000; ++i) {
            // Padded to four digits: i = 7 gives P0007, and i = 500 gives the P0500 that the first
            // statement searches for.
            const QString plate = QStringLiteral("P%1").arg(i, 4, 10, QLatin1Char('0'));
            // Odd i get type S, so 500 units pass the paging statement's filter: enough to skip 40
            // and still fill a page of 20. One arg(i) fills both places marked %2, the model and
            // the ID.
            session->execute(QStringLiteral("INSERT INTO MA_UNIDARIOS (PATENTE, MODELO, TIPO, ID, VTO_SEGURO) VALUES ('%1', 'Modelo %2', '%3', %2, '%4/01/2025')")
                                 .arg(plate).arg(i).arg(i % 2 ? QLatin1Char('S') : QLatin1Char('T')).arg(i % 28 + 1));
            // Codes run from V000 to V999 and just fit varchar(4). All start with V and each
            // description is a plate, so the join statement keeps all 1,000 pairs and sums
            // movements for each.
            const QString cc = QStringLiteral("V%1").arg(i % 1000, 3, 10, QLatin1Char('0'));
            session->execute(QStringLiteral("INSERT INTO TA_CCOSTO (CODIGO, DESCRIPCION) VALUES ('%1', '%2')").arg(cc, plate));
            // k = 0, 3, 6 and 9 are H and the other six D, with amounts from 0.25 to 90.25. The
            // signed sum for each cost centre is therefore 271.50 - 181.00 = 90.50.
            for (int k = 0; k < 10; ++k)
                session->execute(QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO, [DEBE-HABER], Importe, FECHA) VALUES ('%1', '%2', %3.25, '%4/02/2025')")
                                     .arg(cc).arg(k % 3 ? QLatin1Char('D') : QLatin1Char('H')).arg(k * 10).arg(k + 1));
        }
        session->execute(QStringLiteral("COMMIT TRANSACTION"));
    }
    ~Database() {
        // The session works on this handle, so it goes first; sqlite3_close also refuses to close
        // a connection that still has unfinalized statements.
        session.reset();
        sqlite3_close(db);
    }
};

Database& database() {
    // Built on the first call, so a run filtered to the rewrite benchmarks never pays for filling
    // it. Later callers share the same rows, and a benchmark that writes has to undo its changes.
    static Database d;
    return d;
}

void BM_RewriteCached(benchmark::State& state) {
    const QString s = QString::fromLatin1(systemStatements[state.range(0)]);
    // This untimed call puts the text in the cache, so that the loop meets it already there from
    // its first pass.
    tsql::rewrite(s);
    for (auto _ : state) benchmark::DoNotOptimize(tsql::rewrite(s));
}

void BM_RewriteUncached(benchmark::State& state) {
    // A different literal each time: a statement text never seen before.
    const QString s = QString::fromLatin1(systemStatements[state.range(0)]) + QStringLiteral(" AND 1 = %1");
    // Counted across the runs the library makes to size the measurement: a text of an earlier run would be cached.
    static long n = 0;
    // The text is only rewritten, never run, so the added condition need not make sense after an
    // ORDER BY. The 'V%' in the fourth statement has no digit after its percent sign, so arg()
    // fills just the final %1. Building the string is part of the measured time.
    for (auto _ : state) benchmark::DoNotOptimize(tsql::rewrite(s.arg(++n)));
}

void BM_Execute(benchmark::State& state) {
    Database& d = database();
    const QString s = QString::fromLatin1(systemStatements[state.range(0)]);
    for (auto _ : state) benchmark::DoNotOptimize(d.session->execute(s));
}

void BM_NativeSqlite(benchmark::State& state) {
    Database& d = database();
    sqlite3_stmt* st = nullptr;
    // Prepared once outside the loop, so parsing and planning are not in the measured time. The
    // index picks the counterpart of the system statement at the same position; the two arrays
    // must keep the same order.
    sqlite3_prepare_v2(d.db, nativeStatements[state.range(0)], -1, &st, nullptr);
    for (auto _ : state) {
        // SQLite produces rows as they are stepped, so the whole result has to be walked to
        // measure the full query. The reset afterwards lets the same statement start again.
        while (sqlite3_step(st) == SQLITE_ROW)
            for (int i = 0; i < sqlite3_column_count(st); ++i) benchmark::DoNotOptimize(sqlite3_column_value(st, i));
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

void BM_SaveMovementBatch(benchmark::State& state) {
    Database& d = database();
    long n = 0;
    for (auto _ : state) {
        // The number goes into both amounts and the setting: with n = 3 the movements are 3.5 on
        // each side and Valor becomes '3', so the text changes from pass to pass.
        ++n;
        d.session->execute(QStringLiteral(
            "BEGIN TRANSACTION \r\r\r"
            "INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO,[DEBE-HABER],Importe,FECHA) VALUES ('V001','D',%1.5,'15/03/2025')\r"
            "INSERT INTO MV_ASIENTOSCCOSTO (CCOSTO,[DEBE-HABER],Importe,FECHA) VALUES ('V001','H',%1.5,'15/03/2025')\r"
            "UPDATE TA_CONFIGURACION SET Valor = '%1' WHERE Clave = 'FECHAOPERHASTA'\r").arg(n));
        // Undoes the two movements and the changed setting, so the tables do not grow between
        // passes or for the other benchmarks. Its cost is part of the measurement.
        d.session->execute(QStringLiteral("ROLLBACK TRANSACTION"));
    }
}

// Both ends are included: 0 to 4 covers the five entries of each statement array. Adding or
// removing a statement means changing these ranges too, since the index is not checked.
BENCHMARK(BM_RewriteCached)->DenseRange(0, 4);
BENCHMARK(BM_RewriteUncached)->DenseRange(0, 4);
BENCHMARK(BM_Execute)->DenseRange(0, 4);
BENCHMARK(BM_NativeSqlite)->DenseRange(0, 4);
BENCHMARK(BM_SaveMovementBatch);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Takes the library's own options out of argc and argv, and has to come before the run for
    // filters and formats to apply.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
