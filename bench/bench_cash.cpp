// Cost of saving one cash movement on the embedded demo database, at three depths of the program: the save's batch
// alone through the engine (BM_LoteMotor), the save without the form (the field lookups of the validation, next
// voucher number, entry number, the batch of two journal lines, the cost-centre line and the numbering statements
// in one transaction, the audit row), and the cash form's F2 pressed as a key (every field checked, the save, the
// form readied for the next movement with its next number); against bare SQLite reading the same numbers and
// writing the same rows, with statements prepared once, on a copy of the same database file.
#include "cash/FrmSalidaCaja.h"
#include "cash/GrabarMovimientoCaja.h"
#include "cash/SentenciasMovimientoCaja.h"
#include "data/Auditoria.h"
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "data/ScriptsDatos.h"
#include "data/Utilidades.h"
#include "numbering/Asientos.h"
#include "numbering/Comprobantes.h"
#include "numbering/SentenciasNumeracion.h"
#include "platform/ado/EmbeddedDatabase.h"
#include "platform/ui/Handler.h"
#include "platform/ui/ScriptedOperator.h"
#include "platform/vb/Conversions.h"

#include "BenchPrograma.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QFile>
#include <QKeyEvent>
#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

const QString& copiaDirecta();

// UNIDARIOS_BENCH_VUELTAS=n runs each benchmark exactly n times in one trial: two counts under callgrind give the
// instructions of one save by difference, free of the first save's warm-up.
void vueltas(benchmark::internal::Benchmark* b) {
    const int n = qEnvironmentVariableIntValue("UNIDARIOS_BENCH_VUELTAS");
    if (n > 0) b->Iterations(n);
}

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
    copiaDirecta();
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
BENCHMARK(BM_GuardaMovimientoPrograma)->Unit(benchmark::kMicrosecond)->Apply(vueltas);

void BM_GuardaMovimientoFormulario(benchmark::State& state) {
    copiaDirecta();
    gGlobales().gUsuarioLogeado = QStringLiteral("OPERADOR");
    // Nothing asks the operator on the way; a box would be a failure of the run.
    ui::ScriptedOperator operador;
    ui::ScopedOperator instalado(operador);
    DB_Dll& db = gDB();
    int32_t n = 0;
    for (const char* sql :
         {"CREATE TABLE MA_UNIDARIOS (ID int NULL, PATENTE varchar(7) NULL, MODELO varchar(50) NULL)",
          "CREATE TABLE MA_CUENTASCCOSTO (CCOSTO varchar(4) NOT NULL, CODIGO varchar(15) NOT NULL)",
          "DELETE FROM MA_CUENTASCCOSTO WHERE CCOSTO = 'V  7'", "DELETE FROM MA_UNIDARIOS WHERE PATENTE = 'AB123CD'",
          "INSERT INTO MA_UNIDARIOS (ID, PATENTE, MODELO) VALUES (7, 'AB123CD', 'Scania R450')",
          "INSERT INTO MA_CUENTASCCOSTO (CCOSTO, CODIGO) VALUES ('V  7', '422001')"}) {
        QString s = QString::fromLatin1(sql);
        db.EjecutaConsultaSQL(s, n);  // the fleet tables of the company schema stay as they are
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
        // F2 as the operator presses it: a key event to the focused box, through the form's key handling.
        QWidget* foco = QApplication::focusWidget();
        QKeyEvent pulsa(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_F2, Qt::NoModifier);
        try {
            QApplication::sendEvent(foco ? foco : &f, &pulsa);
            QApplication::sendEvent(foco ? foco : &f, &suelta);
            vb::CheckPending();
        } catch (const ui::UnexpectedPrompt&) {
        }
        if (f.HayErrorActual() || !operador.unexpected().isEmpty()) {
            state.SkipWithError(
                qPrintable(QStringLiteral("not saved: ") + operador.unexpected().join(QLatin1Char('|'))));
            break;
        }
    }
    state.counters["grabaciones/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    gFrmSalidaCaja.Unload();
}
BENCHMARK(BM_GuardaMovimientoFormulario)->Unit(benchmark::kMicrosecond)->Apply(vueltas);

// The save's batch alone through gDB and the engine, as the save builds it (BEGIN, the two journal lines, the
// cost-centre line, the numbering statements), COMMIT and the audit row: no reads, no validation, no form. Its
// numbers are taken far above the demo's, so the benchmarks before and after it never collide with them.
void BM_LoteMotor(benchmark::State& state) {
    copiaDirecta();
    gGlobales().gUsuarioLogeado = QStringLiteral("OPERADOR");
    DB_Dll& db = gDB();
    MovimientoCaja m = gasto();
    m.Sucursal = QStringLiteral("0001");
    m.Letra = QStringLiteral("X");
    ValoresAsiento v;
    v.Periodo = PeriodoEjercicio(m.Fecha);
    v.TipoReg = ObtieneTipoRegCont(m.TC);
    v.Caja = gGlobales().gCaja;
    v.Usuario = gGlobales().gUsuarioLogeado;
    const QString tc = TCAlmacenado(m.TC);
    static int numero = 90000000;
    for (auto _ : state) {
        ++numero;
        m.Numero = QString::number(numero);
        v.NumeroAsiento = numero;
        v.FechaHora = vb::CStr(QDateTime::currentDateTime());
        const QString proximo = QString::number(numero + 1);
        const QString numeracion = SentenciaPosicionTalonario(tc, m.Letra, proximo, 1) +
                                   SentenciaControlComprobante(tc, m.Sucursal, proximo, m.Letra);
        int32_t n = 0;
        db.EjecutaConsultaSQL(LoteMovimientoCaja(ListaMovimientoCaja(m, v, numeracion)), n);
        if (db.gCnn.Errors().Count() > 0) {
            state.SkipWithError(qPrintable(db.gCnn.Errors()[0].Description));
            break;
        }
        db.EjecutaConsultaSQL(QStringLiteral("COMMIT TRANSACTION"));
        RegistrarAccionComprobante(m.TC, m.Sucursal + m.Numero + m.Letra, QStringLiteral("0"), true, false, false,
                                   QString(), QString(), false);
    }
}
BENCHMARK(BM_LoteMotor)->Unit(benchmark::kMicrosecond)->Apply(vueltas);

// One of the save's lookups (an account by its code) at each depth: through gDB as the save reads it, through the
// connection's recordset alone, and bare SQLite with the statement prepared once: where a read's time goes.
const QString kCuenta = QStringLiteral("SELECT * FROM MA_CUENTAS with(nolock) WHERE Codigo = '111001'");

void BM_LecturaPrograma(benchmark::State& state) {
    copiaDirecta();
    for (auto _ : state) {
        ado::Recordset rs;
        gDB().AbrirRecordset(kCuenta, rs);
        if (rs.Eof()) state.SkipWithError("no account");
        gDB().CierraRecordset(rs);
    }
}
BENCHMARK(BM_LecturaPrograma)->Unit(benchmark::kMicrosecond)->Apply(vueltas);

void BM_LecturaRecordset(benchmark::State& state) {
    copiaDirecta();
    for (auto _ : state) {
        ado::Recordset rs;
        rs.Open(kCuenta, gDB().gCnn, ado::adOpenStatic, ado::adLockReadOnly);
        if (rs.Eof()) state.SkipWithError("no account");
        rs.Close();
    }
}
BENCHMARK(BM_LecturaRecordset)->Unit(benchmark::kMicrosecond)->Apply(vueltas);

// ---- Bare SQLite -------------------------------------------------------------------------------------------------
// The same database the program writes: a copy of the demo file taken before the first save (same tables, columns,
// defaults, keys, indexes and rows), without the engine's row triggers, whose work the bare side does itself: values
// bound in their stored form, the identity drawn as the next ID. Texts compare as the embedded schema declares
// (case and trailing blanks ignored), by a plain collation of the same names.

int comparaTexto(void*, int na, const void* pa, int nb, const void* pb) {
    const auto* a = static_cast<const unsigned char*>(pa);
    const auto* b = static_cast<const unsigned char*>(pb);
    while (na > 0 && a[na - 1] == ' ') --na;
    while (nb > 0 && b[nb - 1] == ' ') --nb;
    for (int i = 0; i < std::min(na, nb); ++i) {
        const int x = std::tolower(a[i]), y = std::tolower(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return na < nb ? -1 : na > nb ? 1 : 0;
}

void ejecuta(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", sql, error ? error : "?");
        std::abort();
    }
}

// Taken once, before any benchmark saves: the copy then starts from the rows the program started from.
const QString& copiaDirecta() {
    static QString copia;
    if (!copia.isEmpty()) return copia;
    conectaPrograma();
    const QByteArray origen = QFile::encodeName(ado::embedded::fileFor(gDB().gDBName));
    copia = carpetaBench().path() + QStringLiteral("/directo.db");
    sqlite3 *de = nullptr, *a = nullptr;
    sqlite3_open_v2(origen.constData(), &de, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_open(QFile::encodeName(copia).constData(), &a);
    sqlite3_backup* b = sqlite3_backup_init(a, "main", de, "main");
    if (!b || sqlite3_backup_step(b, -1) != SQLITE_DONE) std::abort();
    sqlite3_backup_finish(b);
    sqlite3_close(de);
    QStringList disparadores;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(
        a, "SELECT name FROM sqlite_master WHERE type = 'trigger' AND name LIKE '\\_\\_tsql\\_%' ESCAPE '\\'", -1, &st,
        nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        disparadores << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    for (const QString& d : disparadores) ejecuta(a, QStringLiteral("DROP TRIGGER \"%1\"").arg(d).toUtf8().constData());
    sqlite3_close(a);
    return copia;
}

sqlite3* abreDirecta() {
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(copiaDirecta()).constData(), &db);
    for (const char* c : {"CI_AS", "TSQL_DATE", "CI_AS_EXPR"})
        sqlite3_create_collation_v2(db, c, SQLITE_UTF8, nullptr, comparaTexto, nullptr);
    // The program's file settings: WAL, SQLite's default synchronous (FULL), the same page cache.
    ejecuta(db, "PRAGMA journal_mode = WAL; PRAGMA cache_size = -65536; PRAGMA foreign_keys = ON");
    return db;
}

// A statement prepared once; each run binds its values, steps to the end and reads every column of every row, as
// a recordset read whole does.
class Preparada {
public:
    Preparada(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &st_, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", sql, sqlite3_errmsg(db));
            std::abort();
        }
    }
    ~Preparada() { sqlite3_finalize(st_); }
    Preparada& texto(int i, const QByteArray& v) {
        sqlite3_bind_text(st_, i, v.constData(), int(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Preparada& entero(int i, qint64 v) {
        sqlite3_bind_int64(st_, i, v);
        return *this;
    }
    Preparada& real(int i, double v) {
        sqlite3_bind_double(st_, i, v);
        return *this;
    }
    // The first column of the first row (0 when none or Null); false when the statement failed.
    bool corre(qint64* primero = nullptr) {
        bool uno = true;
        int rc;
        while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
            for (int i = 0; i < sqlite3_column_count(st_); ++i) sqlite3_column_text(st_, i);
            if (uno && primero) *primero = sqlite3_column_int64(st_, 0);
            uno = false;
        }
        if (uno && primero) *primero = 0;
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

QByteArray ahora() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.000")).toUtf8(); }

// Reads what the save needs (voucher type, both accounts, fiscal period, subdiary, next entry number, talonario
// position) and writes the two journal lines, the cost-centre line, the talonario position and the used number in
// one transaction, then the audit row: the rows a save through the program writes.
// With `mismasLecturas`, the bare side reads everything the program's save reads, as often (the same statements,
// each prepared once): what the save's own work costs SQLite, whatever runs it.
void guardaDirecto(benchmark::State& state, bool mismasLecturas) {
    sqlite3* db = abreDirecta();
    {
        Preparada tipoRecortado(db, "SELECT * FROM VT_TA_CPTE WHERE LTRIM(RTRIM(CODIGO)) = 'CJA' LIMIT 1");
        Preparada tipoVRecortado(db, "SELECT * FROM V_TA_CPTE WHERE LTRIM(RTRIM(CODIGO)) = 'CJA' LIMIT 1");
        Preparada ajuste(db, "SELECT VALOR, valoraux FROM TA_CONFIGURACION WHERE CLAVE = 'NUM_CJA'");
        Preparada talonarios(db,
                             "SELECT * FROM V_TA_CPTE WHERE CODIGO = ' CJA' AND (UNEGOCIO = '   1' OR (UNEGOCIO = '' "
                             "OR UNEGOCIO IS NULL)) ORDER BY UNEGOCIO DESC, TALONARIO");
        Preparada usado(db, "SELECT * FROM MV_ASIENTOS WHERE TC = ' CJA' AND SUCURSAL = '0001' AND NUMERO = ?1 AND "
                            "LETRA = 'X'");
        Preparada libera(db, "DELETE FROM V_MV_CTROL_CPTE WHERE TC = ' CJA' AND SUCURSAL = '0001' AND NUMERO = ?1 AND "
                             "LETRA = 'X' AND NOT EXISTS (SELECT * FROM MV_ASIENTOS WHERE TC = ' CJA' AND SUCURSAL = "
                             "'0001' AND NUMERO = ?1 AND LETRA = 'X')");
        Preparada subdiarioCodigo(db, "SELECT * FROM MA_SUBDIARIOS WHERE CODIGO = 'CAJ'");
        Preparada asientoCentro(db, "SELECT \"NUMERO ASIENTO\" FROM MV_ASIENTOSCCOSTO WHERE MES_OPERATIVO = 12 AND "
                                    "TIPO_REG = 'CAJ' AND PERIODO = ?1 AND \"NUMERO ASIENTO\" = ?2");
        Preparada sucursal(db, "SELECT * FROM V_TA_CPTE WHERE CODIGO = ' CJA' AND X_SUC_DEFAULT = 1");
        Preparada talonarioUno(db, "SELECT * FROM V_TA_CPTE WHERE CODIGO = ' CJA' AND TALONARIO = 1");
        Preparada hora(db, "SELECT strftime('%Y-%m-%d %H:%M:%f', 'now', 'localtime')");
        Preparada tipo(db, "SELECT * FROM V_TA_CPTE WHERE CODIGO = ?1");
        Preparada cuenta(db, "SELECT * FROM MA_CUENTAS WHERE CODIGO = ?1");
        Preparada ejercicio(db, "SELECT * FROM MV_EJERCICIOS WHERE \"FECHA DESDE\" <= ?1 AND \"FECHA HASTA\" >= ?1");
        Preparada subdiario(db, "SELECT * FROM MA_SUBDIARIOSCOMPROBANTES WHERE TC = ?1");
        Preparada asiento(db,
                          "SELECT MAX(\"NUMERO ASIENTO\") FROM MV_ASIENTOS WHERE MES_OPERATIVO = ?1 AND TIPO_REG = ?2 "
                          "AND PERIODO = ?3");
        Preparada talonario(db, "SELECT X_ULTIMO_NRO, * FROM V_TA_CPTE WHERE CODIGO = ?1 AND TALONARIO = ?2");
        Preparada comienza(db, "BEGIN IMMEDIATE");
        Preparada linea(
            db,
            "INSERT INTO MV_ASIENTOS (ID, FECHA, MES_OPERATIVO, \"NUMERO ASIENTO\", CUENTA, SECUENCIA, "
            "CABIMPORTE, FECHASUBDIARIO, \"DEBE-HABER\", IMPORTE, PERIODO, TC, SUCURSAL, NUMERO, LETRA, "
            "TIPO_REG, DETALLE, MONEDA, COTIZACION, CPTE_ORIGEN, IDCAJAS, UNEGOCIO, USUARIO_LOGEADO, "
            "FECHAHORA_GRABACION) VALUES ((SELECT IFNULL(MAX(ID), 0) + 1 FROM MV_ASIENTOS), ?1, ?2, ?3, "
            "?4, ?5, ?6, ?1, ?7, ?6, ?8, ?9, ?10, ?11, ?12, ?13, ?14, '   1', 1, '', '   1', ?15, ?16, ?17)");
        Preparada centro(
            db,
            "INSERT INTO MV_ASIENTOSCCOSTO (ID, FECHA, MES_OPERATIVO, \"NUMERO ASIENTO\", CUENTA, SECUENCIA, "
            "\"DEBE-HABER\", IMPORTE, PERIODO, TIPO_REG, CCOSTO, MONEDA, UNEGOCIO, FECHAHORA_GRABACION) "
            "VALUES ((SELECT IFNULL(MAX(ID), 0) + 1 FROM MV_ASIENTOSCCOSTO), ?1, ?2, ?3, ?4, 2, 'D', ?5, "
            "?6, ?7, ?8, '   1', ?9, ?10)");
        Preparada posicion(db, "UPDATE V_TA_CPTE SET X_ULTIMO_NRO = ?1 WHERE CODIGO = ?2 AND TALONARIO = ?3");
        Preparada control(db, "INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES (?1, ?2, ?3, ?4)");
        Preparada confirma(db, "COMMIT");
        Preparada auditoria(
            db,
            "INSERT INTO V_MV_CPTEACCIONES (ID, TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_ACCION, FECHAHORA, "
            "USUARIO, PC, SYSTEMUSER, PROCESO, PROCESOLOTE, CUENTA) VALUES ((SELECT IFNULL(MAX(ID), 0) + 1 "
            "FROM V_MV_CPTEACCIONES), ?1, ?2, 0, 'A', ?3, 'OPERADOR', 'pc', '', 'unidarios ', '', '')");
        const QByteArray tc = " CJA", fecha = "2026-12-14 00:00:00.000";
        for (auto _ : state) {
            qint64 periodo = 0, ultimo = 0, maximo = 0;
            bool bien = tipo.texto(1, tc).corre() && cuenta.texto(1, "111001").corre() &&
                        cuenta.texto(1, "422001").corre() && ejercicio.texto(1, fecha).corre(&periodo) &&
                        subdiario.texto(1, tc).corre() &&
                        asiento.entero(1, 12).texto(2, "CAJ").entero(3, periodo).corre(&maximo) &&
                        talonario.texto(1, tc).entero(2, 1).corre(&ultimo);
            const QByteArray numero = QByteArray::number(ultimo).rightJustified(8, '0');
            if (mismasLecturas)
                bien = bien && tipoRecortado.corre() && ajuste.corre() && talonarios.corre() &&
                       usado.texto(1, numero).corre() && libera.texto(1, numero).corre() && subdiarioCodigo.corre() &&
                       asientoCentro.entero(1, periodo).entero(2, maximo + 1).corre() && ajuste.corre() &&
                       tipoVRecortado.corre() && sucursal.corre() && talonarioUno.corre() && hora.corre();
            const QByteArray hora = ahora();
            bien = bien && comienza.corre();
            for (int secuencia = 1; bien && secuencia <= 2; ++secuencia)
                bien = linea.texto(1, fecha)
                           .entero(2, 12)
                           .entero(3, maximo + 1)
                           .texto(4, secuencia == 1 ? "111001" : "422001")
                           .entero(5, secuencia)
                           .real(6, 150.5)
                           .texto(7, secuencia == 1 ? "H" : "D")
                           .entero(8, periodo)
                           .texto(9, tc)
                           .texto(10, "0001")
                           .texto(11, numero)
                           .texto(12, "X")
                           .texto(13, "CAJ")
                           .texto(14, "Gasto de combustible")
                           .texto(15, "   1")
                           .texto(16, "OPERADOR")
                           .texto(17, hora)
                           .corre();
            bien = bien &&
                   centro.texto(1, fecha)
                       .entero(2, 12)
                       .entero(3, maximo + 1)
                       .texto(4, "422001")
                       .real(5, 150.5)
                       .entero(6, periodo)
                       .texto(7, "CAJ")
                       .texto(8, "V  7")
                       .texto(9, "   1")
                       .texto(10, hora)
                       .corre() &&
                   posicion.entero(1, ultimo + 1).texto(2, tc).entero(3, 1).corre() &&
                   control.texto(1, tc).texto(2, "0001").texto(3, numero).texto(4, "X").corre() && confirma.corre() &&
                   auditoria.texto(1, tc).texto(2, "0001" + numero + "X").texto(3, hora).corre();
            if (!bien) {
                state.SkipWithError(sqlite3_errmsg(db));
                break;
            }
        }
    }
    sqlite3_close(db);
}

void BM_GuardaMovimientoSQLite(benchmark::State& state) { guardaDirecto(state, false); }
BENCHMARK(BM_GuardaMovimientoSQLite)->Unit(benchmark::kMicrosecond)->Apply(vueltas);

void BM_GuardaMovimientoSQLiteMismasLecturas(benchmark::State& state) { guardaDirecto(state, true); }
BENCHMARK(BM_GuardaMovimientoSQLiteMismasLecturas)->Unit(benchmark::kMicrosecond)->Apply(vueltas);

void BM_LecturaSQLite(benchmark::State& state) {
    sqlite3* db = abreDirecta();
    {
        Preparada cuenta(db, "SELECT * FROM MA_CUENTAS WHERE CODIGO = ?1");
        for (auto _ : state)
            if (!cuenta.texto(1, "111001").corre()) state.SkipWithError(sqlite3_errmsg(db));
    }
    sqlite3_close(db);
}
BENCHMARK(BM_LecturaSQLite)->Unit(benchmark::kMicrosecond)->Apply(vueltas);

}  // namespace

BENCHMARK_MAIN();
