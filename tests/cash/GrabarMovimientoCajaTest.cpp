// The save of a cash movement on the real embedded database: the worked expense stored whole, the duplicate-key
// renumbering, the failures that must leave nothing behind, and two workstations saving at once.
#include "CajaTest.h"
#include "DiscoChico.h"
#include "OtroPuesto.h"

#include "data/ScriptsDatos.h"
#include "fleet/CuentasUnidarios.h"
#include "platform/tsql/Session.h"
#include "platform/ui/Operator.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <sqlite3.h>
#include <thread>
#include <unistd.h>

namespace {

bool abierta() { return gDB().gCnn.InTransaction(); }

}  // namespace

using GrabarMovimientoCajaTest = CajaTest;

TEST_F(GrabarMovimientoCajaTest, TheWorkedExpenseIsStoredWholeWithItsNumberingAndAudit) {
    ASSERT_EQ(ActualizarDatos(gasto(), QStringLiteral("ultimo aviso")), ResultadoGrabacion::Grabado);
    EXPECT_TRUE(op.prompts().isEmpty());
    EXPECT_FALSE(abierta());

    const QString linea = QStringLiteral(
        "SELECT COUNT(*) FROM MV_ASIENTOS WHERE CUENTA = '%1' AND SECUENCIA = %2 AND [DEBE-HABER] = '%3' AND "
        "CABIMPORTE = 150.5 AND IMPORTE = 150.5 AND IDCAJAS = '   1' AND UNEGOCIO = '   1' AND TC = ' CJA' AND "
        "SUCURSAL = '0001' AND NUMERO = '00000001' AND LETRA = 'X' AND PERIODO = 2026 AND MES_OPERATIVO = 12 AND "
        "[NUMERO ASIENTO] = 1 AND TIPO_REG = 'CAJ' AND DETALLE = 'Gasto de combustible' AND MONEDA = '   1' AND "
        "COTIZACION = 1 AND USUARIO_LOGEADO = 'OPERADOR' AND FECHA = '20261214' AND FECHASUBDIARIO = '20261214' AND "
        "CABCUENTA IS NULL AND FECHAHORA_GRABACION IS NOT NULL");
    EXPECT_EQ(cuenta(linea.arg("111").arg(1).arg("H")), 1);
    EXPECT_EQ(cuenta(linea.arg("521").arg(2).arg("D")), 1);
    EXPECT_EQ(lineas(), 2);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_ASIENTOSCCOSTO WHERE CUENTA = '521' AND SECUENCIA = 2 AND "
                     "[DEBE-HABER] = 'D' AND IMPORTE = 150.5 AND CCOSTO = 'V  7' AND UNEGOCIO = '   1' AND "
                     "PERIODO = 2026 AND MES_OPERATIVO = 12 AND [NUMERO ASIENTO] = 1 AND TIPO_REG = 'CAJ' AND "
                     "MONEDA = '   1' AND FECHA = '20261214'"),
              1);
    EXPECT_EQ(lineas("MV_ASIENTOSCCOSTO"), 1);
    EXPECT_EQ(posicionTalonario(), 2);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = ' CJA' AND SUCURSAL = '0001' AND "
                     "NUMERO = '00000001' AND LETRA = 'X'"),
              1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE TC = ' CJA' AND IDCOMPROBANTE = '000100000001X' "
                     "AND IDCOMPLEMENTO = 0 AND TIPO_ACCION = 'A' AND SYSTEMUSER = 'ultimo aviso'"),
              1);
}

TEST_F(GrabarMovimientoCajaTest, ADuplicateOnTheFirstAttemptRenumbersAndCommits) {
    otroPuestoGuardo(1);
    MovimientoCaja m = gasto();
    QString asignado;
    ASSERT_TRUE(GrabarMovimientoCaja(m, asignado));
    EXPECT_TRUE(op.prompts().isEmpty());
    EXPECT_EQ(asignado, QStringLiteral("0001 00000002X"));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_ASIENTOS WHERE NUMERO = '00000002'"), 2);
    EXPECT_EQ(lineas(), 2);
    EXPECT_EQ(lineas("MV_ASIENTOSCCOSTO"), 1);
    EXPECT_EQ(posicionTalonario(), 3);
    EXPECT_EQ(controles("CJA"), 2);
    EXPECT_EQ(auditorias(), 2);   // one per run of the batch
    EXPECT_FALSE(abierta());
}

TEST_F(GrabarMovimientoCajaTest, FiveDuplicatesGiveUpWithTheMessageAndStoreNothing) {
    otroPuestoGuardo(1);
    // A faster workstation takes every new number before this one tries it.
    int renumeraciones = 0;
    const auto renumera = [&](MovimientoCaja& m) {
        AsignarNumeracionMovimiento(m);
        ++renumeraciones;
        otroPuestoGuardo(m.Numero.toInt());
    };
    op.answer(ui::vbOK, QStringLiteral("Se ha detectado la numeracion duplicada!"));
    MovimientoCaja m = gasto();
    QString asignado;
    EXPECT_FALSE(GrabarMovimientoCaja(m, asignado, QString(), renumera));
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_EQ(op.prompts()[0].text, QStringLiteral("Se ha detectado la numeracion duplicada!\r\nCambie la misma y vuelva a intentarlo!"));
    EXPECT_EQ(op.prompts()[0].title, QStringLiteral("Atención"));
    EXPECT_EQ(op.prompts()[0].buttons, ui::vbInformation);
    EXPECT_EQ(renumeraciones, 5);
    EXPECT_EQ(m.Numero, QStringLiteral("00000006"));
    EXPECT_EQ(asignado, QStringLiteral("0001 00000006X"));
    EXPECT_EQ(lineas(), 0);
    EXPECT_EQ(lineas("MV_ASIENTOSCCOSTO"), 0);
    EXPECT_EQ(auditorias(), 5);
    EXPECT_FALSE(abierta());
}

TEST_F(GrabarMovimientoCajaTest, AnotherErrorRollsBackTheLinesAlreadyWrittenAndShowsIt) {
    MovimientoCaja m = gasto();
    m.CuentaContra = QStringLiteral("5210000000000001");   // longer than the column: refused after the payment line
    op.answer(ui::vbOK);
    EXPECT_EQ(ActualizarDatos(m), ResultadoGrabacion::Fallido);
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_EQ(op.prompts()[0].title, QStringLiteral("QM - Aviso al Usuario"));
    EXPECT_EQ(op.prompts()[0].buttons, ui::vbCritical);
    EXPECT_FALSE(abierta());
    EXPECT_EQ(lineas(), 0);
    EXPECT_EQ(lineas("MV_ASIENTOSCCOSTO"), 0);
    EXPECT_EQ(controles("CJA"), 0);
    EXPECT_EQ(posicionTalonario(), 1);
    EXPECT_EQ(auditorias(), 1);
    // The shared connection is clean: the next movement saves.
    EXPECT_EQ(ActualizarDatos(gasto()), ResultadoGrabacion::Grabado);
    EXPECT_EQ(lineas(), 2);
}

TEST_F(GrabarMovimientoCajaTest, AFailureBeforeTheCommitOrAFailedCommitStoresNothing) {
    struct Caso {
        const char* nombre;
        std::function<void()> gancho;
        QString aviso;
    } casos[] = {
        {"error left by the operator",
         [] { throw vb::Error{5, QStringLiteral("Falla simulada"), QStringLiteral("prueba")}; },
         QStringLiteral("Falla simulada")},
        {"COMMIT refused", [] { gDB().gCnn.Execute(QStringLiteral("ROLLBACK TRANSACTION")); },
         QStringLiteral("COMMIT TRANSACTION")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        gAntesDeConfirmarMovimiento() = c.gancho;
        op.answer(ui::vbAbort, c.aviso);
        EXPECT_EQ(ActualizarDatos(gasto()), ResultadoGrabacion::Fallido);
        EXPECT_EQ(op.pending(), 0);
        EXPECT_FALSE(abierta());
        EXPECT_EQ(lineas(), 0);
        EXPECT_EQ(lineas("MV_ASIENTOSCCOSTO"), 0);
        EXPECT_EQ(controles("CJA"), 0);
        EXPECT_EQ(posicionTalonario(), 1);
    }
    EXPECT_TRUE(op.unexpected().isEmpty());
    EXPECT_EQ(auditorias(), 2);
}

TEST_F(GrabarMovimientoCajaTest, AConnectionClosedBeforeTheCommitIsAFailureNotASave) {
    gAntesDeConfirmarMovimiento() = [] { gDB().gCnn.Close(); };
    op.answer(ui::vbAbort, QStringLiteral("(3704)"));
    EXPECT_EQ(ActualizarDatos(gasto()), ResultadoGrabacion::Fallido);
    EXPECT_EQ(op.pending(), 0);
    gDB().gCnn.Open(gDB().gConnString);
    EXPECT_EQ(lineas(), 0);
    EXPECT_EQ(controles("CJA"), 0);
    EXPECT_EQ(posicionTalonario(), 1);
}

TEST_F(GrabarMovimientoCajaTest, AnotherWorkstationsWriteLockFailsTheSaveAtTheCommandTimeOut) {
    // The other workstation: a process holding the file's write lock until told to let go.
    OtroPuesto otra(programFolder() + "/EMPRESA.db");
    ASSERT_TRUE(otra.bloquea());
    const int antes = lineas();
    // The batch and the audit row after it wait once between them: the save fails at the time-out.
    for (int segundos : {1, 2}) {
        SCOPED_TRACE(segundos);
        gDB().gCnn.setCommandTimeout(segundos);
        op.answer(ui::vbOK, "Se ha superado el tiempo de espera del bloqueo.");
        QElapsedTimer reloj;
        reloj.start();
        EXPECT_EQ(ActualizarDatos(gasto()), ResultadoGrabacion::Fallido);
        const qint64 esperado = reloj.elapsed();
        EXPECT_GE(esperado, segundos * 1000 - 100);
        EXPECT_LT(esperado, segundos * 1000 + 600);
        EXPECT_EQ(op.pending(), 0);
        EXPECT_FALSE(abierta());
    }
    EXPECT_TRUE(otra.suelta());
    EXPECT_EQ(lineas(), antes);
}

TEST_F(GrabarMovimientoCajaTest, NothingIsSentWithoutAccountsOrWithANumberNoTalonarioRecords) {
    struct Caso {
        const char* nombre;
        std::function<void(MovimientoCaja&)> cambio;
        QString aviso;
    } casos[] = {
        {"payment account", [](MovimientoCaja& m) { m.Cuenta = QStringLiteral("  "); },
         QStringLiteral("Faltan configurar las cuentas.\r\nImposible realizar el asiento.")},
        {"contra account", [](MovimientoCaja& m) { m.CuentaContra.clear(); },
         QStringLiteral("Faltan configurar las cuentas.\r\nImposible realizar el asiento.")},
        {"branch of no talonario", [](MovimientoCaja& m) { m.Sucursal = QStringLiteral("0002"); },
         QStringLiteral("No se pudo registrar el número del comprobante en su talonario.\r\nImposible realizar el asiento.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        MovimientoCaja m = gasto();
        c.cambio(m);
        op.answer(ui::vbOK, c.aviso);
        EXPECT_EQ(ActualizarDatos(m), ResultadoGrabacion::Fallido);
        EXPECT_EQ(op.prompts().last().text, c.aviso);
        EXPECT_EQ(op.prompts().last().buttons, ui::vbCritical);
    }
    EXPECT_TRUE(op.unexpected().isEmpty());
    EXPECT_EQ(lineas(), 0);
    EXPECT_EQ(auditorias(), 0);
    EXPECT_FALSE(abierta());
}

namespace {

// The operator of two workstations at once: answers OK to every box and keeps what it was shown.
class OperadorDePuestos : public ui::Operator {
public:
    int msgBox(const QString& prompt, int, const QString&) override {
        QMutexLocker l(&mutex_);
        avisos << prompt;
        return ui::vbOK;
    }
    QString inputBox(const QString&, const QString&, const QString&) override { return {}; }
    QString openFile(const QString&, const QString&, const QString&) override { return {}; }
    int showModal(QWidget&) override { return 0; }
    void printPreview(QTextDocument&, const QString&) override {}
    void doEvents() override {}
    [[noreturn]] void endProgram(int) override { std::abort(); }

    QMutex mutex_;
    QStringList avisos;
};

struct Puesto {
    int guardados = 0;
    int rendiciones = 0;   // five duplicates in a row: the operator presses F2 again
};

void guardaGastos(DB_Dll& db, int cantidad, Puesto& p) {
    DBDelHilo propio(db);
    while (p.guardados < cantidad) {
        MovimientoCaja m = CajaTest::gasto();
        AsignarNumeracionMovimiento(m);
        QString asignado;
        if (GrabarMovimientoCaja(m, asignado)) ++p.guardados;
        else ++p.rendiciones;
        if (p.rendiciones > 50) return;
    }
}

}  // namespace

TEST_F(GrabarMovimientoCajaTest, TwoWorkstationsSaving200ExpensesEachNeverShareANumber) {
    constexpr int kCantidad = 200;
    OperadorDePuestos operador;
    struct Restaura {
        ui::Operator& anterior;
        ~Restaura() { ui::setOperator(&anterior); }
    } restaura{op};
    ui::setOperator(&operador);
    DB_Dll puesto1, puesto2;
    conecta(puesto1, "EMPRESA");
    conecta(puesto2, "EMPRESA");
    Puesto p1, p2;
    std::thread t1(guardaGastos, std::ref(puesto1), kCantidad, std::ref(p1));
    std::thread t2(guardaGastos, std::ref(puesto2), kCantidad, std::ref(p2));
    t1.join();
    t2.join();
    ASSERT_EQ(p1.guardados, kCantidad);
    ASSERT_EQ(p2.guardados, kCantidad);

    // The only box either operator saw is the five-duplicates one, when the other workstation won five times.
    for (const QString& aviso : operador.avisos)
        EXPECT_TRUE(aviso.startsWith(QLatin1String("Se ha detectado la numeracion duplicada!"))) << aviso.toStdString();
    EXPECT_EQ(cuenta("SELECT COUNT(DISTINCT NUMERO) FROM MV_ASIENTOS"), 2 * kCantidad);
    EXPECT_EQ(lineas(), 4 * kCantidad);
    EXPECT_EQ(lineas("MV_ASIENTOSCCOSTO"), 2 * kCantidad);
    // Every entry whole: two lines and its cost-centre line, under one entry number of its own.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM (SELECT NUMERO FROM MV_ASIENTOS GROUP BY NUMERO "
                     "HAVING COUNT(*) <> 2 OR COUNT(DISTINCT [NUMERO ASIENTO]) <> 1) X"),
              0);
    EXPECT_EQ(cuenta("SELECT COUNT(DISTINCT [NUMERO ASIENTO]) FROM MV_ASIENTOSCCOSTO"), 2 * kCantidad);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MV_ASIENTOS A WHERE SECUENCIA = 2 AND NOT EXISTS (SELECT 1 FROM "
                     "MV_ASIENTOSCCOSTO C WHERE C.[NUMERO ASIENTO] = A.[NUMERO ASIENTO])"),
              0);
    EXPECT_EQ(posicionTalonario(), 2 * kCantidad + 1);
    EXPECT_EQ(controles("CJA"), 2 * kCantidad);
    std::printf("five-duplicate give-ups: %d\n", p1.rendiciones + p2.rendiciones);
}

namespace {

// The operator of a run whose file went: keeps every box, answers each as leaving it (Abort, No, OK), and ends the
// process at the program's end (exit code 90).
class OperadorQueAbandona : public OperadorDePuestos {
public:
    int msgBox(const QString& prompt, int buttons, const QString& title) override {
        OperadorDePuestos::msgBox(prompt, buttons, title);
        const int botones = buttons & 0xF;
        if (botones == ui::vbAbortRetryIgnore) return ui::vbAbort;
        if (botones == ui::vbYesNo || botones == ui::vbYesNoCancel) return ui::vbNo;
        return ui::vbOK;
    }
    [[noreturn]] void endProgram(int) override { _exit(90); }
};

// The first column of a statement's first row on a file, straight through SQLite; or its error.
QString enArchivo(const QString& archivo, const char* sql) {
    sqlite3* db = nullptr;
    QString r;
    if (sqlite3_open_v2(QFile::encodeName(archivo).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        tsql::Session sesion(db);   // the collations of the schema
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            r = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        else
            r = sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return r;
}

}  // namespace

// The company's file deleted, moved away or replaced by a backup while the program runs. A cost-centre link (a
// statement run silently), then an expense: each is refused and told naming the file; nothing reconnects, no
// company is made under the name, nothing lands in the backup put back, and nothing is reported saved.
TEST_F(GrabarMovimientoCajaTest, AFileDeletedMovedOrReplacedTakesNoWriteOnAnyPath) {
    const QString empresa = programFolder() + "/EMPRESA.db";
    const QString copia = tempFile("copia.db");
    const QString movida = tempFile("movida.db");
    gDB().gCnn.Close();   // the file whole, and each run opens it afresh
    ASSERT_TRUE(QFile::copy(empresa, copia));
    const QString lineasCopia = enArchivo(copia, "SELECT COUNT(*) FROM MV_ASIENTOS");
    for (const char* caso : {"deleted", "moved", "replaced"}) {
        SCOPED_TRACE(caso);
        const QString c = caso;
        const int hijo = inChildProcess([&] {
            OperadorQueAbandona operador;
            ui::setOperator(&operador);
            gDB().gCnn.Open(gDB().gConnString);
            const bool cambio = c == "deleted"    ? QFile::remove(empresa)
                                : c == "moved"    ? QFile::rename(empresa, movida)
                                                  : ::rename(QFile::encodeName(copia).constData(),
                                                             QFile::encodeName(empresa).constData()) == 0;
            if (!cambio) return 10;
            // Each fault found adds its bit to the exit code.
            int fallas = 0;
            QString vinculo;
            try {
                if (VinculaCuentaCentro("521", "V999")) vinculo = "saved";
            } catch (const vb::Error& e) {
                vinculo = e.description;
            }
            if (!vinculo.contains(empresa)) {
                fprintf(stderr, "the link: %s\n", qPrintable(vinculo));
                fallas |= 1;
            }
            MovimientoCaja m = gasto();
            QString asignado;
            if (GrabarMovimientoCaja(m, asignado)) {
                fprintf(stderr, "the expense was saved as %s\n", qPrintable(asignado));
                fallas |= 2;
            }
            // Told for the expense, naming the file; never asked whether to reconnect.
            for (const QString& a : operador.avisos) fprintf(stderr, "%s: box: %s\n", qPrintable(c), qPrintable(a.left(90)));
            if (operador.avisos.filter(empresa).isEmpty() || !operador.avisos.filter("Se perdio la conexion").isEmpty()) {
                fprintf(stderr, "boxes:\n%s\n", qPrintable(operador.avisos.join("\n---\n")));
                fallas |= 4;
            }
            return fallas;
        });
        EXPECT_EQ(hijo, 0);
        if (c == "replaced") {
            EXPECT_EQ(enArchivo(empresa, "SELECT COUNT(*) FROM MA_CUENTASCCOSTO WHERE CCOSTO = 'V999'"), "0");
            EXPECT_EQ(enArchivo(empresa, "SELECT COUNT(*) FROM MV_ASIENTOS"), lineasCopia);
        } else {
            EXPECT_FALSE(QFileInfo::exists(empresa)) << "a new company was made under the name";
            // The next case starts from the company as it was.
            QFile::remove(empresa);
            for (const char* s : {"-wal", "-shm"}) QFile::remove(empresa + s);
            ASSERT_TRUE(QFile::copy(c == "moved" ? movida : copia, empresa));
        }
    }
    gDB().gCnn.Open(gDB().gConnString);
}
