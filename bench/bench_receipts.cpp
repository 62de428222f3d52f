// Staging a receipt of 50 applied documents paid in 50 cash lines through the receipt stager (the workstation's rows
// deleted, both lists read, per document its type, header and balance, per line the four withholding probes and the
// cash probe, 50 rows written), against the bare reference: the same reads and 50 inserts on SQLite.
#include "platform/ado/EmbeddedDatabase.h"
#include "platform/ui/ScriptedOperator.h"
#include "receipts/GeneraAuxiliarRecibo.h"

#include "BenchPrograma.h"

#include <benchmark/benchmark.h>

#include <QFile>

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

void BM_StagingRecibo(benchmark::State& state) {
    preparaRecibo();
    ui::ScriptedOperator operador;
    ui::ScopedOperator instalado(operador);
    for (auto _ : state) {
        QStringList formulas{QString()};
        GeneraAuxiliarRecibo_PagoCobranza(QStringLiteral("CB"), QStringLiteral("0001"), QStringLiteral("00000900"),
                                          QStringLiteral("X"), QString(), formulas, 1, -1);
        if (!operador.prompts().isEmpty()) state.SkipWithError("operator prompt");
    }
}
BENCHMARK(BM_StagingRecibo)->Unit(benchmark::kMillisecond);

void BM_ReferenciaSQLite(benchmark::State& state) {
    preparaRecibo();
    const QByteArray archivo = QFile::encodeName(ado::embedded::fileFor(gDB().gDBName));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(archivo.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) std::abort();
    for (auto _ : state) {
        corre(db, QStringLiteral("DELETE FROM AUX_MV_CPTE WHERE Usuario = 'REFERENCIA'"));
        corre(db, QStringLiteral("SELECT CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUM(IMPORTE) FROM MV_APLICACION "
                                 "WHERE TC_PRINT = '  CB' AND IDCOMPROBANTE_PRINT = '000100000900X' GROUP BY CUENTA, "
                                 "TCO_ORIGEN, IDCOMPROBANTE_ORIGEN ORDER BY TCO_ORIGEN, IDCOMPROBANTE_ORIGEN"));
        corre(db, QStringLiteral("SELECT * FROM MV_ASIENTOS WHERE TC = '  CB' AND SUCURSAL = '0001' AND NUMERO = "
                                 "'00000900' AND LETRA = 'X' ORDER BY ID"));
        for (int i = 1; i <= kDocumentos; ++i) {
            const QString id = factura(i);
            corre(db, QStringLiteral("SELECT SISTEMA FROM V_TA_CPTE WHERE CODIGO = '  FC'"));
            corre(db, QStringLiteral("SELECT FECHA, IMPORTE FROM V_MV_CPTE WHERE TC = '  FC' AND IDCOMPROBANTE = '%1'")
                          .arg(id));
            corre(db, QStringLiteral("SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = '  FC' AND "
                                     "SUCURSAL_ORIGEN = '0001' AND NUMERO_ORIGEN = '%1' AND LETRA_ORIGEN = 'A'")
                          .arg(id.mid(4, 8)));
            for (const char* medio : {"RO", "RI", "RB", "RG"})
                corre(db, QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CODIGO = '111001' AND MEDIODEPAGO = '%1'")
                              .arg(QLatin1String(medio)));
            corre(db, QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CODIGO = '111001'"));
            corre(db, QStringLiteral("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo, "
                                     "COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA8, COLUMNA9, COLUMNA10, COLUMNA11, "
                                     "COLUMNA12, COLUMNA13) VALUES ('REFERENCIA', '  CB', '000100000900X', '0', '1', "
                                     "'01/04/2026', '  FC-%1', '1000,00', 'Caja', '1000,00', '1000,00', '   1', "
                                     "'0,00', '1', '1000')")
                          .arg(id));
        }
    }
    sqlite3_close(db);
}
BENCHMARK(BM_ReferenciaSQLite)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
