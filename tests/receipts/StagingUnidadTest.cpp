// A staging as one unit of the database, on the real embedded engine: another workstation's lock past the time-out,
// a full disk and a kill at any moment leave the workstation's earlier staged set whole and print nothing; a retry
// prints the right voucher with each line once; two workstations printing at once both print right.
#include "ReciboTest.h"

#include "OtroPuesto.h"
#include "Raised.h"

#include "data/DB_Dll.h"
#include "platform/ado/Connection.h"
#include "platform/ui/Operator.h"
#include "printing/GeneraAuxiliarComprobantes.h"
#include "receipts/GeneraAuxiliarRecibo.h"
#include "receipts/ImprimirComprobanteGenerico.h"
#include "platform/tsql/Session.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <csignal>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

const QString kFC = QStringLiteral("000100000060A");
const QString kCB = QStringLiteral("000100000050X");
const QString kOcupado =
    QStringLiteral("Otro puesto está grabando: no se pudo preparar el comprobante para imprimir. Intente nuevamente.");

}  // namespace

class StagingUnidad : public ReciboTest {
protected:
    void SetUp() override {
        ReciboTest::SetUp();
        // An order of 120 input lines (the shape of the reprints that came out doubled), and a receipt.
        comprobante("FC", kFC);
        ejecuta("INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION) VALUES "
                "('  FC', '" + kFC + "', 0, 'EN', 'Primera')");
        for (int i = 1; i <= 120; ++i)
            ejecuta(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IdArticulo, "
                                   "Descripcion, Cantidad, Importe, Total) VALUES ('  FC', '%1', 0, 'A%2', "
                                   "'Artículo %2 %3', 1, 10, 10)")
                        .arg(kFC)
                        .arg(i, 3, 10, QLatin1Char('0'))
                        .arg(QString(180, QLatin1Char('x'))));
        voucher("CB", {fc101(), fc102()}, {caja("1500")}, kCB);
    }

    // The voucher changed after a print: its header observation and every line's description.
    static void cambia(const QString& texto) {
        ejecuta("UPDATE V_MV_CPTE_Observ SET OBSERVACION = '" + texto + "' WHERE IDCOMPROBANTE = '" + kFC + "'");
        ejecuta("UPDATE V_MV_CPTEINSUMOS SET Descripcion = 'Artículo ' + IdArticulo + ' " + texto +
                "' WHERE IDCOMPROBANTE = '" + kFC + "'");
        ejecuta("UPDATE MV_APLICACION SET IMPORTE = IMPORTE + 1 WHERE IDCOMPROBANTE_PRINT = '" + kCB + "'");
    }
    // Every staged row of a workstation, all its columns but ID, in print order.
    static QStringList conjunto(const QString& clave) {
        QStringList r;
        ado::Recordset rs = gDB().gCnn.Execute(QStringLiteral("SELECT * FROM AUX_MV_CPTE WHERE Usuario = '%1' ORDER BY ID")
                                                   .arg(QString(clave).replace(QLatin1Char('\''), QStringLiteral("''"))));
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList f;
            for (int i = 0; i < rs.Fields().Count(); ++i)
                if (rs.Fields(i).Name().compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0)
                    f << texto(rs.Fields(i).Value());
            r << f.join(QLatin1Char('|'));
        }
        return r;
    }
    // Prints as "&Ver Comprobante" does; the new preview window, or nullptr when nothing was printed.
    QWidget* imprime(const QString& tc, const QString& id) {
        const qsizetype antes = ventanas().size();
        QString TC = tc, filtro;
        ImprimirComprobanteGenerico(TC, id, filtro);
        return ventanas().size() > antes ? ventanas().last() : nullptr;
    }
    // The staging of a workstation as the print entry makes it.
    static bool stageFC(const QString& estacion = QString()) {
        QString tc = QStringLiteral("FC");
        const ContextoImpresion ctx = ContextoImpresion::DelPuesto();
        return GeneraAuxiliarComprobantes(estacion.isEmpty() ? ctx : ctx.ConEstacion(estacion), tc, kFC.mid(0, 4),
                                          kFC.mid(4, 8), kFC.mid(12, 1), "0", 3, "", "", "", "", {}, {}, "");
    }
    // Runs `cuerpo` in a child process with its own connection to the test's database (ours is closed meanwhile:
    // a connection is never carried across a fork); its exit code, 128 + the signal when it was killed.
    template <typename F, typename G>
    int enOtroProceso(F cuerpo, G mientras) {
        gDB().gCnn.Close();
        int listo[2];
        if (pipe(listo) != 0) return -1;
        const pid_t pid = fork();
        if (pid == 0) {
            close(listo[0]);
            int codigo = 100;
            try {
                gDB().gCnn.Open(gDB().gConnString);
                const char c = 'r';
                if (write(listo[1], &c, 1) != 1) _exit(101);
                codigo = cuerpo();
            } catch (...) {
            }
            _exit(codigo);
        }
        close(listo[1]);
        char c = 0;
        if (read(listo[0], &c, 1) == 1) mientras(pid);
        close(listo[0]);
        int estado = 0;
        waitpid(pid, &estado, 0);
        gDB().gCnn.Open(gDB().gConnString);
        return WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
    }
};

TEST_F(StagingUnidad, AnotherWorkstationsLockRefusesThePrintKeepsTheEarlierSetAndARetryPrintsItRight) {
    // The third workstation's rows, never touched.
    fila(QStringLiteral("PC3|EVA"), "FC", kFC, "ajena");
    const QStringList ajenas = conjunto(QStringLiteral("PC3|EVA"));
    struct Caso {
        const char* nombre;
        QString tc, id, ventana;
        int filasCuerpo;  // the body rows of the right voucher
        QString linea;    // a line of the changed voucher, printed once
    };
    const Caso casos[] = {{"order of 120 lines", "FC", kFC, "Vista previa - FC", 120, "Artículo A007 Segunda"},
                          {"receipt", "CB", kCB, "Vista previa - CB", 2, "FC-000100000102A"}};
    gDB().gCnn.setCommandTimeout(1);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        ASSERT_NE(imprime(c.tc, c.id), nullptr);
        const QStringList antes = conjunto(ClaveEstacion());
        ASSERT_FALSE(antes.isEmpty());
        cambia(QStringLiteral("Segunda"));
        {
            OtroPuesto otro(programFolder() + "/EMPRESA.db");
            ASSERT_TRUE(otro.bloquea());
            // Retry while the lock is still held waits once more; Cancel refuses the print.
            op.answer(ui::vbRetry, kOcupado).answer(ui::vbCancel, kOcupado);
            const qsizetype avisos = op.prompts().size();
            QElapsedTimer reloj;
            reloj.start();
            EXPECT_EQ(imprime(c.tc, c.id), nullptr);
            EXPECT_GE(reloj.elapsed(), 1900);
            EXPECT_LT(reloj.elapsed(), 4000);
            EXPECT_EQ(op.pending(), 0);
            ASSERT_EQ(op.prompts().size(), avisos + 2);
            EXPECT_EQ(op.prompts()[avisos].buttons, ui::vbRetryCancel + ui::vbCritical);
            EXPECT_EQ(conjunto(ClaveEstacion()), antes);
        }
        // The lock let go: the same print is the changed voucher, each line once.
        QWidget* reimpreso = imprime(c.tc, c.id);
        ASSERT_NE(reimpreso, nullptr);
        EXPECT_EQ(reimpreso->windowTitle(), c.ventana);
        const QString impreso = textoDeVistaPrevia(reimpreso, tempFile(c.tc + ".pdf"));
        EXPECT_EQ(impreso.count(c.linea), 1) << impreso.left(3000).toStdString();
        const QString tipo = c.tc == QLatin1String("FC") ? QStringLiteral("IN") : QStringLiteral("1");
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE Tipo = '" + tipo + "' AND Usuario = '" +
                         ClaveEstacion() + "'"),
                  c.filasCuerpo);
        EXPECT_EQ(cuenta("SELECT COUNT(DISTINCT COLUMNA1 + COLUMNA2) FROM AUX_MV_CPTE WHERE Tipo = '" + tipo +
                         "' AND Usuario = '" + ClaveEstacion() + "'"),
                  c.filasCuerpo);
        EXPECT_NE(conjunto(ClaveEstacion()), antes);
    }
    EXPECT_EQ(conjunto(QStringLiteral("PC3|EVA")), ajenas);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

// The company's file deleted, or replaced by a backup, while the program has it open: the print is refused with the
// file named, nothing more is written into the file the program had, and the next start opens the file now there,
// sound: the backup's staged set, or a new company.
TEST_F(StagingUnidad, TheFileDeletedOrReplacedUnderARunningPrintIsToldAndTheNextStartIsSound) {
    const QString empresa = programFolder() + "/EMPRESA.db";
    // A statement on the file straight through SQLite (with the schema's collations); its rows' first column, or
    // SQLite's error.
    const auto revisa = [&](const char* sql) {
        sqlite3* db = nullptr;
        QString r;
        if (sqlite3_open_v2(QFile::encodeName(empresa).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            tsql::Session sesion(db);
            const auto fila = [](void* salida, int, char** valores, char**) {
                *static_cast<QString*>(salida) += QString::fromUtf8(valores[0]);
                return 0;
            };
            if (sqlite3_exec(db, sql, fila, &r, nullptr) != SQLITE_OK) r = sqlite3_errmsg(db);
        }
        sqlite3_close(db);
        return r;
    };
    for (const char* caso : {"replaced", "deleted"}) {
        SCOPED_TRACE(caso);
        ASSERT_TRUE(stageFC());
        const QStringList antes = conjunto(ClaveEstacion());
        const QString copia = tempFile("copia.db");
        QFile::remove(copia);
        ASSERT_EQ(revisa(qPrintable("VACUUM INTO '" + copia + "'")), "");
        cambia(QStringLiteral("Segunda"));
        if (QString(caso) == "replaced")
            ASSERT_EQ(::rename(QFile::encodeName(copia).constData(), QFile::encodeName(empresa).constData()), 0);
        else
            ASSERT_TRUE(QFile::remove(empresa));
        op.answer(ui::vbCancel);
        const qsizetype avisos = op.prompts().size();
        EXPECT_EQ(imprime("FC", kFC), nullptr);
        ASSERT_EQ(op.prompts().size(), avisos + 1);
        EXPECT_TRUE(op.prompts()[avisos].text.contains(empresa)) << op.prompts()[avisos].text.toStdString();
        EXPECT_TRUE(op.prompts()[avisos].text.contains("borrado, movido o reemplazado"));

        // The run refuses the name from now on, reads included; the next start (a new run) opens it.
        EXPECT_NE(errorOf([] { gDB().gCnn.Execute("SELECT COUNT(*) FROM AUX_MV_CPTE"); }), 0);
        gDB().gCnn.Close();
        ado::ForgetMovedFiles();
        gDB().gCnn.Open(gDB().gConnString);
        EXPECT_EQ(revisa("PRAGMA quick_check"), "ok");
        if (QString(caso) == "replaced") EXPECT_EQ(conjunto(ClaveEstacion()), antes);
        else EXPECT_EQ(cuenta("SELECT COUNT(*) FROM AUX_MV_CPTE"), 0);
    }
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

TEST_F(StagingUnidad, AFullDiskInTheMiddleOfAStagingKeepsTheEarlierSetWhole) {
    fila(QStringLiteral("PC3|EVA"), "FC", kFC, "ajena");
    ASSERT_TRUE(stageFC());
    const QStringList antes = conjunto(ClaveEstacion());
    const QStringList ajenas = conjunto(QStringLiteral("PC3|EVA"));
    cambia(QStringLiteral("Segunda"));
    op.answer(ui::vbCancel);
    const int hijo = enOtroProceso(
        [&] {
            // A small heap makes SQLite write the staging's pages to the log half way, where the size limit stops it.
            signal(SIGXFSZ, SIG_IGN);
            sqlite3_soft_heap_limit64(256 * 1024);
            const rlim_t limite = rlim_t(QFileInfo(programFolder() + "/EMPRESA.db-wal").size() + 64 * 1024);
            const rlimit tamanio{limite, limite};
            if (setrlimit(RLIMIT_FSIZE, &tamanio) != 0) return 10;
            if (stageFC()) return 11;
            if (op.prompts().size() != 1) return 12;
            const QString aviso = op.prompts()[0].text;
            if (!aviso.contains("disco está lleno") && !aviso.contains("entrada/salida")) return 13;
            return 0;
        },
        [](pid_t) {});
    EXPECT_EQ(hijo, 0);
    EXPECT_EQ(conjunto(ClaveEstacion()), antes);
    EXPECT_EQ(conjunto(QStringLiteral("PC3|EVA")), ajenas);
    // The disk has room again: the print is the changed voucher.
    EXPECT_TRUE(stageFC());
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE Tipo = 'IN' AND COLUMNA2 LIKE '%Segunda'"), 120);
}

TEST_F(StagingUnidad, AKillAtAnyMomentLeavesThePreviousOrTheNewSetWhole) {
    // 40 lines: a staging in a forked copy of the test process is several times slower than in the program.
    ejecuta("DELETE FROM V_MV_CPTEINSUMOS WHERE IDCOMPROBANTE = '" + kFC + "' AND IdArticulo > 'A040'");
    fila(QStringLiteral("PC3|EVA"), "FC", kFC, "ajena");
    const QStringList ajenas = conjunto(QStringLiteral("PC3|EVA"));
    ASSERT_TRUE(stageFC());
    // How long a staging takes in a child, from its connection to its end.
    qint64 duracion = 0;
    {
        QElapsedTimer reloj;
        EXPECT_EQ(enOtroProceso([] { return stageFC() ? 0 : 1; }, [&](pid_t) { reloj.start(); }), 0);
        duracion = std::max<qint64>(reloj.elapsed(), 20);
    }
    QStringList previo = conjunto(ClaveEstacion());
    int previos = 0, nuevos = 0;
    QStringList tabla;
    constexpr int kMomentos = 21;
    for (int i = 0; i < kMomentos; ++i) {
        SCOPED_TRACE(i);
        cambia(QStringLiteral("Ronda%1").arg(i));
        // From the start of the staging to a little past its usual end.
        const qint64 microsegundos = duracion * 1100 * i / (kMomentos - 1);
        const int hijo = enOtroProceso([] { return stageFC() ? 0 : 1; },
                                       [&](pid_t pid) {
                                           usleep(useconds_t(microsegundos));
                                           kill(pid, SIGKILL);
                                       });
        const QStringList tras = conjunto(ClaveEstacion());
        ASSERT_TRUE(stageFC());
        const QStringList nuevo = conjunto(ClaveEstacion());
        ASSERT_NE(previo, nuevo);
        const bool esPrevio = tras == previo, esNuevo = tras == nuevo;
        EXPECT_TRUE(esPrevio || esNuevo) << tras.size() << " rows";
        previos += esPrevio;
        nuevos += esNuevo;
        tabla << QStringLiteral("%1 ms: %2 (%3)")
                     .arg(double(microsegundos) / 1000, 0, 'f', 1)
                     .arg(esPrevio ? "previous set" : esNuevo ? "new set" : "MIXED")
                     .arg(hijo == 128 + SIGKILL ? "killed" : "had ended");
        EXPECT_EQ(conjunto(QStringLiteral("PC3|EVA")), ajenas);
        previo = nuevo;
    }
    std::cout << "staging in a child: " << duracion << " ms\n" << tabla.join('\n').toStdString() << std::endl;
    // Moments were taken on both sides of the commit.
    EXPECT_GT(previos, 0);
    EXPECT_GT(nuevos, 0);
}

TEST_F(StagingUnidad, TwoWorkstationsPrintingAtOnceUnderTheDefaultTimeOutPrintRight) {
    constexpr int kVeces = 12;
    struct Puesto {
        QString clave;
        QList<qint64> tiempos;
        int correctos = 0;
        int espera = 0;  // the connection's command time-out
    };
    // Each workstation stages the order and reads back what its print would read, time after time.
    const auto imprimeVeces = [&](Puesto& p) {
        DB_Dll db;
        conecta(db, QStringLiteral("EMPRESA"));
        const DBDelHilo propia(db);
        p.espera = db.gCnn.CommandTimeout();
        for (int i = 0; i < kVeces; ++i) {
            QElapsedTimer reloj;
            reloj.start();
            const bool hecho = stageFC(p.clave);
            p.tiempos << reloj.elapsed();
            const int lineas = cuenta("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE Tipo = 'IN' AND Usuario = '" +
                                          p.clave + "'",
                                      db.gCnn);
            const int distintas = cuenta("SELECT COUNT(DISTINCT COLUMNA1) FROM AUX_MV_CPTE WHERE Tipo = 'IN' AND "
                                         "Usuario = '" + p.clave + "'",
                                         db.gCnn);
            const int filas = cuenta("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE Usuario = '" + p.clave + "'", db.gCnn);
            // Header, title band, 120 lines: 124 rows, each line once.
            p.correctos += hecho && lineas == 120 && distintas == 120 && filas == 124;
            // An operator looks at one print before asking for the next. Without that pause a workstation takes
            // the lock back within a millisecond of its commit and the other, napping in SQLite's busy wait (not a
            // queue), can miss every gap until its time-out: a loop no operator makes.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    };
    Puesto uno{QStringLiteral("PC1|ANA")}, dos{QStringLiteral("PC2|LUIS")};
    // Whatever either workstation meets (a failure raised under load included) is told as this test's failure: the
    // other workstation's thread is joined on every way out, and nothing it raises leaves it.
    QString fallaDelHilo;
    std::thread t([&] {
        try {
            imprimeVeces(dos);
        } catch (const vb::Error& e) {
            fallaDelHilo = e.description;
        } catch (const std::exception& e) {
            fallaDelHilo = e.what();
        } catch (...) {
            fallaDelHilo = QStringLiteral("an exception");
        }
    });
    struct Junta {
        std::thread& hilo;
        ~Junta() {
            if (hilo.joinable()) hilo.join();
        }
    } junta{t};
    imprimeVeces(uno);
    t.join();
    EXPECT_TRUE(fallaDelHilo.isEmpty()) << fallaDelHilo.toStdString();
    EXPECT_EQ(uno.espera, 30);
    EXPECT_EQ(dos.espera, 30);
    EXPECT_EQ(uno.correctos, kVeces);
    EXPECT_EQ(dos.correctos, kVeces);
    for (const Puesto* p : {&uno, &dos}) {
        QList<qint64> t = p->tiempos;
        std::sort(t.begin(), t.end());
        std::cout << p->clave.toStdString() << ": staging ms min " << t.first() << " median " << t[t.size() / 2]
                  << " max " << t.last() << std::endl;
    }
    EXPECT_TRUE(op.prompts().isEmpty());
}
