// Cost of numbering one cash voucher through the program (next number, validation, recording statements run in a
// transaction) on the embedded demo database, against bare SQLite running the same statements written for it.
#include "data/DB_Dll.h"
#include "numbering/ProximoComprobante.h"
#include "numbering/RegistroNumeracion.h"

#include "BenchPrograma.h"

#include <benchmark/benchmark.h>

namespace {

void BM_NumeraComprobantePrograma(benchmark::State& state) {
    // Connecting before the loop keeps it out of the measured time.
    conectaPrograma();
    DB_Dll& db = gDB();
    for (auto _ : state) {
        QString suc, nro, letra, sql, tc = QStringLiteral("CJA");
        bool habilitado = false;
        Obtener_Nro_Comprobante(tc, suc, nro, letra, habilitado, true, QString(), QString(), false);
        // The number goes through an int, so leading zeros are dropped: "00000007" is passed on as
        // "8". A text that is not a number converts to 0 and is passed as "1".
        ConsultaComprobante(tc, QStringLiteral("CONTABLE"), suc, QString::number(nro.toInt() + 1), letra, true, sql,
                            true, false);
        int32_t afectados = 0;
        // BEGIN travels in the same batch as the recording statements while COMMIT is a call of
        // its own, so the transaction stays open between the two calls.
        db.EjecutaConsultaSQL(QStringLiteral("BEGIN TRANSACTION \r") + sql, afectados);
        db.EjecutaConsultaSQL(QStringLiteral("COMMIT TRANSACTION"), afectados);
        if (db.gCnn.Errors().Count() > 0) state.SkipWithError("refused");
    }
}
BENCHMARK(BM_NumeraComprobantePrograma)->Unit(benchmark::kMicrosecond);

// The voucher code is stored with a leading space, so exact matches below must write ' CJA'.
// TA_CONFIGURACION and MV_ASIENTOS start empty, and the only seeded row sets the counter
// X_ULTIMO_NRO to 1.
const char* const kEsquema = R"(
PRAGMA journal_mode = WAL;
CREATE TABLE TA_CONFIGURACION (GRUPO TEXT, CLAVE TEXT, VALOR TEXT, VALORAUX TEXT, PRIMARY KEY (GRUPO, CLAVE));
CREATE TABLE V_TA_CPTE (CODIGO TEXT, TALONARIO INT, SISTEMA TEXT, EXTERNO TEXT, MODIFICANUMERACION TEXT, LETRAS TEXT,
  UNEGOCIO TEXT, X_SUC_DEFAULT INT, X_ULTIMO_NRO INT, X_NRO_DESDE INT, X_NRO_HASTA INT, VENCEX TEXT,
  FECHAHORA_MODIFICACION TEXT, PRIMARY KEY (CODIGO, TALONARIO));
CREATE TABLE V_MV_CTROL_CPTE (TC TEXT, SUCURSAL TEXT, NUMERO TEXT, LETRA TEXT, PRIMARY KEY (TC, SUCURSAL, NUMERO, LETRA));
CREATE TABLE MV_ASIENTOS (ID INTEGER PRIMARY KEY, TC TEXT, SUCURSAL TEXT, NUMERO TEXT, LETRA TEXT, CUENTA TEXT,
  MES_OPERATIVO INT, "NUMERO ASIENTO" INT);
CREATE INDEX IX_MV_ASIENTOS_COMPROBANTE ON MV_ASIENTOS (TC, SUCURSAL, LETRA, NUMERO);
INSERT INTO V_TA_CPTE VALUES (' CJA', 1, 'CONTABLE', 'NO', 'NO', 'X', NULL, 1, 1, 1, 99999999, '', NULL);
)";

void BM_NumeraComprobanteSQLite(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open((carpetaBench().path() + QStringLiteral("/directo.db")).toUtf8().constData(), &db);
    // sqlite3_exec stops at the first error. If the file already holds the tables, the first
    // CREATE fails, the seed row is not inserted again and numbering goes on from the stored
    // counter.
    sqlite3_exec(db, kEsquema, nullptr, nullptr, nullptr);
    for (auto _ : state) {
        QString numero;
        corre(db, QStringLiteral("SELECT VALOR, VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'NUM_CJA'"));
        corre(db, QStringLiteral("SELECT X_ULTIMO_NRO, * FROM V_TA_CPTE WHERE CODIGO = ' CJA' ORDER BY TALONARIO"), &numero);
        const int n = numero.toInt();
        // NUMERO is text, so the number is padded to eight digits: a counter of 1 becomes
        // "00000001".
        const QString nro = QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
        corre(db, QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = ' CJA' AND SUCURSAL = '0001' AND NUMERO = '%1' AND LETRA = 'X'").arg(nro));
        // Clears a control row for this number unless an entry already uses it. It must run before
        // the INSERT below, where a leftover row would break the primary key.
        corre(db, QStringLiteral("DELETE FROM V_MV_CTROL_CPTE WHERE TC = ' CJA' AND SUCURSAL = '0001' AND NUMERO = '%1' AND LETRA = 'X' "
                                 "AND NOT EXISTS (SELECT * FROM MV_ASIENTOS WHERE TC = ' CJA' AND SUCURSAL = '0001' AND NUMERO = '%1' AND LETRA = 'X')")
                      .arg(nro));
        corre(db, QStringLiteral("SELECT VALOR, VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'NUM_CJA'"));
        corre(db, QStringLiteral("SELECT EXTERNO FROM V_TA_CPTE WHERE trim(CODIGO) = 'CJA' LIMIT 1"));
        corre(db, QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = ' CJA' AND X_SUC_DEFAULT = 1"));
        corre(db, QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = ' CJA' AND TALONARIO = 1"));
        corre(db, QStringLiteral("SELECT * FROM V_TA_CPTE WHERE CODIGO = ' CJA' AND TALONARIO = 1"));
        // The counter holds the number to use now, and the next one is stored for the following
        // pass. With n = 1, the control row gets "00000001" and X_ULTIMO_NRO becomes 2, so the
        // next pass takes "00000002".
        sqlite3_exec(db,
                     QStringLiteral("BEGIN; UPDATE V_TA_CPTE SET X_ULTIMO_NRO = %1 WHERE CODIGO = ' CJA' AND TALONARIO = 1; "
                                    "INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES (' CJA', '0001', '%2', 'X'); COMMIT;")
                         .arg(n + 1)
                         .arg(nro)
                         .toUtf8()
                         .constData(),
                     nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
}
// No iteration count is fixed, so the library chooses it and may call the function several times
// while sizing the run.
BENCHMARK(BM_NumeraComprobanteSQLite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
