// Staging a receipt of 50 applied documents paid in 50 cash lines through the receipt stager (the workstation's rows
// deleted, both lists read, per document its type, header and balance, per line the four withholding probes and the
// cash probe, 50 rows written), against the bare reference: the same reads and 50 inserts on SQLite. The same receipt
// paid in cheques and cards, in two copies, beside its own bare reference (its probes, bank lookups, inserts and the
// copy statement).
#include "platform/ado/EmbeddedDatabase.h"
#include "platform/ui/ScriptedOperator.h"
#include "receipts/GeneraAuxiliarRecibo.h"

#include "BenchPrograma.h"

#include <benchmark/benchmark.h>

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kDocumentos = 50;

QString factura(int i) { return QStringLiteral("0001%1A").arg(200 + i, 8, 10, QLatin1Char('0')); }

void preparaRecibo() {
    static bool hecho = false;
    if (hecho) return;
    conectaPrograma();
    DB_Dll& db = gDB();
    for (int i = 1; i <= kDocumentos; ++i) {
        const QString id = factura(i);
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, "
                                             "LETRA, FECHA, TOTAL, IMPORTE) VALUES ('  FC', '%1', 0, '0001', '%2', 'A', "
                                             "'20260401', 1000, 1000)")
                                  .arg(id, id.mid(4, 8)));
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO MV_APLICACION (tc, sucursal, numero, letra, tc_origen, "
                                             "sucursal_origen, numero_origen, letra_origen, importe, CUENTA, TCO_ORIGEN, "
                                             "IDCOMPROBANTE_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT) VALUES ('  CB', "
                                             "'0001', '00000900', 'X', '  FC', '0001', '%2', 'A', 1000, '112001', "
                                             "'  FC', '%1', '  CB', '000100000900X')")
                                  .arg(id, id.mid(4, 8)));
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO MV_ASIENTOS (FECHA, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, "
                                             "SECUENCIA, [DEBE-HABER], IMPORTE, PERIODO, TC, SUCURSAL, NUMERO, LETRA, "
                                             "TIPO_REG, DETALLE, MONEDA, COTIZACION) VALUES ('20260401', 4, 900, "
                                             "'111001', %1, 'D', 1000, 2026, '  CB', '0001', '00000900', 'X', 'CAJ', "
                                             "'Cobranza', '   1', 1)")
                                  .arg(i));
    }
    hecho = true;
}

// Stages CB 0001-<numero> X through the receipt stager with `copias` copies.
void staging(benchmark::State& state, const QString& numero, int32_t copias) {
    ui::ScriptedOperator operador;
    ui::ScopedOperator instalado(operador);
    for (auto _ : state) {
        QStringList formulas{QString()};
        GeneraAuxiliarRecibo_PagoCobranza(QStringLiteral("CB"), QStringLiteral("0001"), numero, QStringLiteral("X"),
                                          QString(), formulas, copias, -1);
        if (!operador.prompts().isEmpty()) state.SkipWithError("operator prompt");
    }
}

void BM_StagingRecibo(benchmark::State& state) {
    preparaRecibo();
    staging(state, QStringLiteral("00000900"), 1);
}
BENCHMARK(BM_StagingRecibo)->Unit(benchmark::kMillisecond);

// The bare connection, opened once per process as the program's is. The program's collations are its own: it
// compares bytes where the schema names one.
sqlite3* conexionReferencia() {
    static sqlite3* db = nullptr;
    if (db) return db;
    const QByteArray archivo = QFile::encodeName(ado::embedded::fileFor(gDB().gDBName));
    if (sqlite3_open_v2(archivo.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) std::abort();
    sqlite3_collation_needed(db, nullptr, [](void*, sqlite3* c, int, const char* nombre) {
        sqlite3_create_collation(c, nombre, SQLITE_UTF8, nullptr, [](void*, int na, const void* a, int nb, const void* b) {
            const int r = std::memcmp(a, b, size_t(std::min(na, nb)));
            return r != 0 ? r : na - nb;
        });
    });
    // The staged rows go to a table of the database file, as the program's do (one durable commit per staging),
    // with the staging table's columns, identity and workstation index but without the engine's triggers.
    QStringList columnas;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info('AUX_MV_CPTE')", -1, &st, nullptr) !=
        SQLITE_OK)
        std::abort();
    while (sqlite3_step(st) == SQLITE_ROW) {
        const QString nombre = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        const QString tipo = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
        if (nombre.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            columnas << QStringLiteral("ID INTEGER PRIMARY KEY");
        else if (nombre.compare(QLatin1String("COPIA"), Qt::CaseInsensitive) == 0)
            columnas << QStringLiteral("COPIA int DEFAULT 1");
        else
            columnas << nombre + QLatin1Char(' ') + tipo;
    }
    sqlite3_finalize(st);
    corre(db, QStringLiteral("CREATE TABLE REFERENCIA (%1)").arg(columnas.join(QStringLiteral(", "))));
    corre(db, QStringLiteral("CREATE INDEX IX_REFERENCIA ON REFERENCIA (Usuario, TC, IdComprobante, ID)"));
    return db;
}

// The bare reference of staging CB 0001-<numero> X, statement by statement as the staging reads and writes, in one
// transaction as the staging is: its two settings and the withholding accounts; the workstation's rows deleted; both
// lists; per
// document its type, header and balance; per payment line the four withholding probes and the probes of its account
// until one takes it (cash 1; cheque 2 and its bank; card 5), one insert; the other vouchers and the header; copies 2
// to `copias`. Codes are looked up trimmed, as the data-access object looks them up.
void referencia(benchmark::State& state, const QString& numero, bool medios, int copias) {
    sqlite3* db = conexionReferencia();
    const QString id = QStringLiteral("0001") + numero + QLatin1Char('X');
    for (auto _ : state) {
        corre(db, QStringLiteral("BEGIN IMMEDIATE"));
        corre(db, QStringLiteral("SELECT VALOR, valoraux FROM TA_CONFIGURACION WHERE CLAVE = 'IncluirCuitLibrador'"));
        corre(db, QStringLiteral("SELECT * FROM TA_CUENTASIVA"));
        corre(db,
              QStringLiteral("SELECT VALOR, valoraux FROM TA_CONFIGURACION WHERE CLAVE = 'CuentaDesCuentosOtorgados'"));
        corre(db, QStringLiteral("DELETE FROM REFERENCIA WHERE Usuario = 'REFERENCIA'"));
        corre(db, QStringLiteral("SELECT CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUM(IMPORTE) FROM MV_APLICACION "
                                 "WHERE TC_PRINT = '  CB' AND IDCOMPROBANTE_PRINT = '%1' GROUP BY CUENTA, "
                                 "TCO_ORIGEN, IDCOMPROBANTE_ORIGEN ORDER BY TCO_ORIGEN, IDCOMPROBANTE_ORIGEN")
                      .arg(id));
        corre(db, QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = '  CB' AND SUCURSAL = '0001' AND NUMERO = "
                                 "'%1' AND LETRA = 'X' ORDER BY ID")
                      .arg(numero));
        for (int i = 1; i <= kDocumentos; ++i) {
            const QString doc = factura(i);
            const bool cheque = medios && i % 2;
            const QString cuenta = !medios ? QStringLiteral("111001") : cheque ? QStringLiteral("111074")
                                                                               : QStringLiteral("111072");
            corre(db, QStringLiteral("SELECT * FROM V_TA_CPTE WHERE LTRIM(RTRIM(CODIGO)) = 'FC' LIMIT 1"));
            corre(db, QStringLiteral("SELECT FECHA, IMPORTE FROM V_MV_CPTE WHERE TC = '  FC' AND IDCOMPROBANTE = '%1'")
                          .arg(doc));
            // The balance as the view computes it, filtered to the document: the view itself uses the engine's
            // functions, unknown to bare SQLite.
            corre(db, QStringLiteral("SELECT MAX(v.IMPORTE) - SUM(a.IMPORTE) FROM MV_APLICACION a LEFT JOIN V_MV_CPTE v "
                                     "ON v.TC = a.TCO_ORIGEN AND v.IDCOMPROBANTE = a.IDCOMPROBANTE_ORIGEN AND "
                                     "v.IDCOMPLEMENTO = 0 WHERE a.TCO_ORIGEN = '  FC' AND a.SUCURSAL_ORIGEN = '0001' "
                                     "AND a.NUMERO_ORIGEN = '%1' AND a.LETRA_ORIGEN = 'A' GROUP BY a.CUENTA")
                          .arg(doc.mid(4, 8)));
            for (const char* medio : {"RO", "RI", "RB", "RG"})
                corre(db, QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CODIGO = '%1' AND MEDIODEPAGO = '%2'")
                              .arg(cuenta, QLatin1String(medio)));
            for (int probe = 0; probe < (!medios ? 1 : cheque ? 2 : 5); ++probe)
                corre(db,
                      QStringLiteral("SELECT * FROM MA_CUENTAS WHERE LTRIM(RTRIM(CODIGO)) = '%1' LIMIT 1").arg(cuenta));
            if (cheque)
                corre(db, QStringLiteral("SELECT * FROM V_TA_BANCOS WHERE LTRIM(RTRIM(IDBANCO)) = '11' LIMIT 1"));
            corre(db, QStringLiteral("INSERT INTO REFERENCIA (Usuario, TC, IdComprobante, IdComplemento, Tipo, COPIA, "
                                     "COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA8, COLUMNA9, COLUMNA10, COLUMNA11, "
                                     "COLUMNA12, COLUMNA13) VALUES ('REFERENCIA', '  CB', '%1', '0', '1', 1, "
                                     "'01/04/2026', '  FC-%2', '1000,00', 'Caja', '1000,00', '1000,00', '   1', "
                                     "'0,00', '1', '1000')")
                          .arg(id, doc));
        }
        corre(db, QStringLiteral("SELECT * FROM MV_APLICACION WHERE TC_PRINT = '  CB' AND IDCOMPROBANTE_PRINT = '%1' "
                                 "AND TC = '  NC' ORDER BY ID")
                      .arg(id));
        corre(db, QStringLiteral("SELECT * FROM V_MV_CPTE WHERE TC = '  CB' AND IDCOMPROBANTE = '%1'").arg(id));
        for (int k = 2; k <= copias; ++k)
            corre(db, QStringLiteral("INSERT INTO REFERENCIA (TC, Usuario, COPIA, Tipo, IdComprobante, IdComplemento, "
                                     "COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA8, COLUMNA9, COLUMNA10, COLUMNA11, "
                                     "COLUMNA12, COLUMNA13) SELECT TC, Usuario, %1, Tipo, IdComprobante, IdComplemento, "
                                     "COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA8, COLUMNA9, COLUMNA10, COLUMNA11, "
                                     "COLUMNA12, COLUMNA13 FROM REFERENCIA WHERE Usuario = 'REFERENCIA' AND COPIA = 1 "
                                     "ORDER BY ID")
                          .arg(k));
        corre(db, QStringLiteral("COMMIT"));
    }
}

void BM_ReferenciaSQLite(benchmark::State& state) {
    preparaRecibo();
    referencia(state, QStringLiteral("00000900"), false, 1);
}
BENCHMARK(BM_ReferenciaSQLite)->Unit(benchmark::kMillisecond);

// Receipt CB 0001-00000901 X: the same 50 documents, paid by 25 cheques and 25 card payments.
void preparaReciboMedios() {
    static bool hecho = false;
    if (hecho) return;
    preparaRecibo();
    DB_Dll& db = gDB();
    for (int i = 1; i <= kDocumentos; ++i) {
        const QString id = factura(i);
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO MV_APLICACION (tc, sucursal, numero, letra, importe, CUENTA, "
                                             "TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, "
                                             "IDCOMPROBANTE_ORIGEN, TC_PRINT, IDCOMPROBANTE_PRINT) VALUES ('  CB', "
                                             "'0001', '00000901', 'X', 1000, '112001', '  FC', '0001', '%2', 'A', '%1', "
                                             "'  CB', '000100000901X')")
                                  .arg(id, id.mid(4, 8)));
        const QString medio = i % 2 ? QStringLiteral("'111074', 'ch-%1', '11', '20260501', NULL, NULL, NULL")
                                    : QStringLiteral("'111072', NULL, NULL, NULL, 'vx-%1', '4509', 3");
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO MV_ASIENTOS (FECHA, MES_OPERATIVO, [NUMERO ASIENTO], "
                                             "SECUENCIA, [DEBE-HABER], IMPORTE, PERIODO, TC, SUCURSAL, NUMERO, LETRA, "
                                             "TIPO_REG, DETALLE, MONEDA, COTIZACION, CUENTA, NROCOMPROBANTEBANCARIO, "
                                             "IdBanco, vencimiento, TJ_NroCupon, TJ_NroSocio, TJ_cuotas) VALUES "
                                             "('20260401', 4, 901, %1, 'D', 1000, 2026, '  CB', '0001', '00000901', "
                                             "'X', 'CAJ', 'Cobranza', '   1', 1, %2)")
                                  .arg(i)
                                  .arg(medio.arg(i)));
    }
    hecho = true;
}

void BM_StagingReciboChequesTarjetasDosCopias(benchmark::State& state) {
    preparaReciboMedios();
    staging(state, QStringLiteral("00000901"), 2);
}
BENCHMARK(BM_StagingReciboChequesTarjetasDosCopias)->Unit(benchmark::kMillisecond);

void BM_ReferenciaSQLiteChequesTarjetasDosCopias(benchmark::State& state) {
    preparaReciboMedios();
    referencia(state, QStringLiteral("00000901"), true, 2);
}
BENCHMARK(BM_ReferenciaSQLiteChequesTarjetasDosCopias)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
