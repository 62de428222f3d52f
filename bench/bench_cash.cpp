// Cost of saving one cash movement through the program (the field lookups of the validation, next voucher number,
// entry number, the batch of two journal lines, the cost-centre line and the numbering statements in one
// transaction, the audit row) on the embedded demo database, against bare SQLite reading the same numbers and
// writing the same rows in one transaction. The whole stack: the cash form's F2 (every field checked, the save, the
// form readied for the next movement with its next number).
#include "cash/FrmSalidaCaja.h"
#include "cash/GrabarMovimientoCaja.h"
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "data/ScriptsDatos.h"
#include "platform/ui/ScriptedOperator.h"

#include "BenchPrograma.h"

#include <benchmark/benchmark.h>

namespace {

MovimientoCaja gasto() {
    MovimientoCaja m;
    m.TC = QStringLiteral("CJA");
    m.Fecha = QStringLiteral("14/12/2026");
    m.Importe = QStringLiteral("150,50");
    m.Cuenta = QStringLiteral("111001");
    m.CuentaContra = QStringLiteral("422001");
    m.Observaciones = QStringLiteral("Gasto de combustible");
    m.TipoMovimiento = QStringLiteral("Egresos");
    m.Unidario = QStringLiteral("AB123CD - Scania R450@7");
    m.UNegocio = QStringLiteral("   1 Casa central");
    return m;
}

void BM_GuardaMovimientoPrograma(benchmark::State& state) {
    conectaPrograma();
    gGlobales().gUsuarioLogeado = QStringLiteral("OPERADOR");
    for (auto _ : state) {
        MovimientoCaja m = gasto();
        QString cuenta = m.Cuenta, contra = m.CuentaContra;
        bool opcional = false;
        if (!gDB().ExisteEnTabla(QStringLiteral("VT_TA_CPTE"), QStringLiteral(" CJA"), QStringLiteral("CODIGO")) ||
            !ExisteCuenta(cuenta, nullptr, true, opcional) || !ExisteCuenta(contra, nullptr, true, opcional))
            state.SkipWithError("validation");
        AsignarNumeracionMovimiento(m);
        QString asignado;
        if (!GrabarMovimientoCaja(m, asignado)) state.SkipWithError("not saved");
    }
}
BENCHMARK(BM_GuardaMovimientoPrograma)->Unit(benchmark::kMicrosecond);

void BM_GuardaMovimientoFormulario(benchmark::State& state) {
    conectaPrograma();
    gGlobales().gUsuarioLogeado = QStringLiteral("OPERADOR");
    // Nothing asks the operator on the way; a box would be a failure of the run.
    ui::ScriptedOperator operador;
    ui::ScopedOperator instalado(operador);
    DB_Dll& db = gDB();
    int32_t n = 0;
    for (const char* sql : {"CREATE TABLE MA_UNIDARIOS (ID int NULL, PATENTE varchar(7) NULL, MODELO varchar(50) NULL)",
                            "CREATE TABLE MA_CUENTASCCOSTO (CCOSTO varchar(4) NOT NULL, CODIGO varchar(15) NOT NULL)",
                            "DELETE FROM MA_CUENTASCCOSTO WHERE CCOSTO = 'V  7'",
                            "DELETE FROM MA_UNIDARIOS WHERE PATENTE = 'AB123CD'",
                            "INSERT INTO MA_UNIDARIOS (ID, PATENTE, MODELO) VALUES (7, 'AB123CD', 'Scania R450')",
                            "INSERT INTO MA_CUENTASCCOSTO (CCOSTO, CODIGO) VALUES ('V  7', '422001')"}) {
        QString s = QString::fromLatin1(sql);
        db.EjecutaConsultaSQL(s, n);   // the fleet tables of the company schema stay as they are
        db.gCnn.Errors().Clear();
    }
    FrmSalidaCaja& f = gFrmSalidaCaja.Get();
    f.TC_DEFAULT = QStringLiteral("CJA");
    f.CUENTA_DEFAULT = QStringLiteral("111001");
    f.Unidario = QStringLiteral("AB123CD");
    f.Campo(QStringLiteral("fecha")).SetText(QStringLiteral("14/12/2026"));
    f.Show();
    for (auto _ : state) {
        f.Campo(QStringLiteral("IMPORTE")).SetText(QStringLiteral("150,50"));
        try {
            f.EjecutarAccion(QStringLiteral("GRABAR"));
        } catch (const ui::UnexpectedPrompt&) {
        }
        if (f.HayErrorActual() || !operador.unexpected().isEmpty()) {
            state.SkipWithError(qPrintable(QStringLiteral("not saved: ") + operador.unexpected().join(QLatin1Char('|'))));
            break;
        }
    }
    gFrmSalidaCaja.Unload();
}
BENCHMARK(BM_GuardaMovimientoFormulario)->Unit(benchmark::kMicrosecond);

const char* const kEsquema = R"(
PRAGMA journal_mode = WAL;
CREATE TABLE MA_CUENTAS (CODIGO TEXT PRIMARY KEY, DESCRIPCION TEXT, CODIGOOPCIONAL TEXT, TITULO INT, MEDIODEPAGO TEXT);
CREATE TABLE V_TA_CPTE (CODIGO TEXT, TALONARIO INT, DESCRIPCION TEXT, SISTEMA TEXT, X_SUC_DEFAULT INT,
  X_ULTIMO_NRO INT, PRIMARY KEY (CODIGO, TALONARIO));
CREATE TABLE V_MV_CTROL_CPTE (TC TEXT, SUCURSAL TEXT, NUMERO TEXT, LETRA TEXT, PRIMARY KEY (TC, SUCURSAL, NUMERO, LETRA));
CREATE TABLE MV_ASIENTOS (ID INTEGER PRIMARY KEY, FECHA TEXT, MES_OPERATIVO INT, "NUMERO ASIENTO" INT, CUENTA TEXT,
  SECUENCIA INT, CABIMPORTE NUMERIC, FECHASUBDIARIO TEXT, "DEBE-HABER" TEXT, IMPORTE NUMERIC, PERIODO INT, TC TEXT,
  SUCURSAL TEXT, NUMERO TEXT, LETRA TEXT, TIPO_REG TEXT, DETALLE TEXT, MONEDA TEXT, COTIZACION NUMERIC,
  CPTE_ORIGEN TEXT, IDCAJAS TEXT, UNEGOCIO TEXT, USUARIO_LOGEADO TEXT, FECHAHORA_GRABACION TEXT,
  UNIQUE (PERIODO, MES_OPERATIVO, TIPO_REG, "NUMERO ASIENTO", SECUENCIA));
CREATE INDEX IX_MV_ASIENTOS_COMPROBANTE ON MV_ASIENTOS (TC, SUCURSAL, LETRA, NUMERO);
CREATE TABLE MV_ASIENTOSCCOSTO (ID INTEGER PRIMARY KEY, FECHA TEXT, MES_OPERATIVO INT, "NUMERO ASIENTO" INT,
  CUENTA TEXT, SECUENCIA INT, "DEBE-HABER" TEXT, IMPORTE NUMERIC, PERIODO INT, TIPO_REG TEXT, CCOSTO TEXT,
  MONEDA TEXT, UNEGOCIO TEXT, FECHAHORA_GRABACION TEXT);
CREATE INDEX IX_MV_ASIENTOSCCOSTO_NUMERO ON MV_ASIENTOSCCOSTO (PERIODO, MES_OPERATIVO, TIPO_REG, "NUMERO ASIENTO");
CREATE TABLE V_MV_CPTEACCIONES (ID INTEGER PRIMARY KEY, TC TEXT, IDCOMPROBANTE TEXT, IDCOMPLEMENTO INT,
  TIPO_ACCION TEXT, FECHAHORA TEXT, USUARIO TEXT, PC TEXT, SYSTEMUSER TEXT, PROCESO TEXT, CUENTA TEXT);
INSERT INTO MA_CUENTAS VALUES ('111001', 'Caja', 'CAJA', 0, 'EF'), ('422001', 'Combustibles', 'COMB', 0, NULL);
INSERT INTO V_TA_CPTE VALUES (' CJA', 1, 'Movimiento de caja', 'CONTABLE', 1, 1);
)";

void BM_GuardaMovimientoSQLite(benchmark::State& state) {
    sqlite3* db = nullptr;
    sqlite3_open((carpetaBench().path() + QStringLiteral("/directo.db")).toUtf8().constData(), &db);
    sqlite3_exec(db, kEsquema, nullptr, nullptr, nullptr);
    const QString linea = QStringLiteral(
        "INSERT INTO MV_ASIENTOS (FECHA, MES_OPERATIVO, \"NUMERO ASIENTO\", CUENTA, SECUENCIA, CABIMPORTE, FECHASUBDIARIO, "
        "\"DEBE-HABER\", IMPORTE, PERIODO, TC, SUCURSAL, NUMERO, LETRA, TIPO_REG, DETALLE, MONEDA, COTIZACION, CPTE_ORIGEN, "
        "IDCAJAS, UNEGOCIO, USUARIO_LOGEADO, FECHAHORA_GRABACION) VALUES ('2026-12-14', 12, %1, '%2', %3, 150.5, "
        "'2026-12-14', '%4', 150.5, 2026, 'CJA', '0001', '%5', 'X', 'CAJ', 'Gasto de combustible', '   1', 1, '', '   1', "
        "'   1', 'OPERADOR', datetime('now'));");
    for (auto _ : state) {
        QString numero, asiento;
        corre(db, QStringLiteral("SELECT CODIGO FROM V_TA_CPTE WHERE CODIGO = ' CJA'"));
        corre(db, QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CODIGO = '111001'"));
        corre(db, QStringLiteral("SELECT * FROM MA_CUENTAS WHERE CODIGO = '422001'"));
        corre(db, QStringLiteral("SELECT X_ULTIMO_NRO FROM V_TA_CPTE WHERE CODIGO = ' CJA' AND TALONARIO = 1"), &numero);
        corre(db, QStringLiteral("SELECT COALESCE(MAX(\"NUMERO ASIENTO\"), 0) + 1 FROM MV_ASIENTOS WHERE PERIODO = 2026 "
                                 "AND MES_OPERATIVO = 12 AND TIPO_REG = 'CAJ'"),
              &asiento);
        const int n = numero.toInt();
        const QString nro = QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'));
        const QString lote =
            QStringLiteral("BEGIN IMMEDIATE;") + linea.arg(asiento, QStringLiteral("111001")).arg(1).arg(QStringLiteral("H"), nro) +
            linea.arg(asiento, QStringLiteral("422001")).arg(2).arg(QStringLiteral("D"), nro) +
            QStringLiteral("INSERT INTO MV_ASIENTOSCCOSTO (FECHA, MES_OPERATIVO, \"NUMERO ASIENTO\", CUENTA, SECUENCIA, "
                           "\"DEBE-HABER\", IMPORTE, PERIODO, TIPO_REG, CCOSTO, MONEDA, UNEGOCIO, FECHAHORA_GRABACION) VALUES "
                           "('2026-12-14', 12, %1, '422001', 2, 'D', 150.5, 2026, 'CAJ', 'V  7', '   1', '   1', datetime('now'));"
                           "UPDATE V_TA_CPTE SET X_ULTIMO_NRO = %2 WHERE CODIGO = ' CJA' AND TALONARIO = 1;"
                           "INSERT INTO V_MV_CTROL_CPTE VALUES (' CJA', '0001', '%3', 'X');COMMIT;"
                           "INSERT INTO V_MV_CPTEACCIONES (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_ACCION, FECHAHORA, USUARIO, "
                           "PC, SYSTEMUSER, PROCESO, CUENTA) VALUES (' CJA', '0001%3X', 0, 'A', datetime('now'), 'OPERADOR', "
                           "'pc', '', 'unidarios', '');")
                .arg(asiento)
                .arg(n + 1)
                .arg(nro);
        if (sqlite3_exec(db, lote.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            state.SkipWithError("refused");
    }
    sqlite3_close(db);
}
BENCHMARK(BM_GuardaMovimientoSQLite)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
