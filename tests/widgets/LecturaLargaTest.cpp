// The grid's long reads as the operator meets them, with input sent through the windows as the window system
// delivers it: a message box raised in the middle of a read is answered, "Cancelar carga..." stops the read on a
// click and on its keys, no second read starts inside the first (keys, a mnemonic, a timer, a close), a cancelled
// action leaves the list exactly as it was, and a search over a list read whole keeps its order and its rows.
#include "GrillaFuncionesTest.h"
#include "QStringGtest.h"

#include "platform/ado/ProgresoLectura.h"
#include "platform/ui/Operator.h"
#include "widgets/QmDbGridA.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {

class FrmLectura : public vb::Form {
public:
    FrmLectura() : vb::Form(QStringLiteral("FrmLectura")) {
        SetWidth(16200);
        SetHeight(8400);
        grilla.Move(0, 0, 15600, 7200);
        cmdRecargar.SetCaption(QStringLiteral("&Recargar"));
        cmdRecargar.Move(120, 7320, 1200, 375);
        On(cmdRecargar, &vb::Events::Click, [this] {
            ++recargas;
            grilla.LoadQmDBGrid();
        });
        connect(&grilla, &QmDbGridA::GridCargado, this, [this](int&) { ++lecturas; });
    }
    QmDbGridA grilla{this, QStringLiteral("QmDbGridA1")};
    vb::CommandButton cmdRecargar{this, QStringLiteral("cmdRecargar")};
    int recargas = 0;
    int lecturas = 0;
};

// 45 rows whose reads turn slow at will: with FRENO.LENTO = 1 every row after the first waits for a scan of a
// hundred million rows, so a count or a page read runs until it is cancelled, while the first row (what the
// field list reads) still comes at once.
constexpr const char* kLista = "SELECT ID, NOMBRE, IMPORTE FROM LISTA ORDER BY ID";
constexpr const char* kOtraLista = "SELECT ID, NOMBRE FROM LISTA_CORTA ORDER BY ID";

// What the operator sees of the list, and what the next action reads from.
struct Vista {
    QStringList filas;
    QString caption, estado, registros, filtro, buscar, sql, orderBy;
    QStringList paginas, filtros;
    int pagina = 0, actual = 0, ultima = 0;
    bool operator==(const Vista&) const = default;
};

std::ostream& operator<<(std::ostream& o, const Vista& v) {
    return o << v.sql.toStdString() << " | " << v.orderBy.toStdString() << " | " << v.caption.simplified().toStdString()
             << " | pág. " << v.actual << "/" << v.ultima << " combo " << v.pagina << " de " << v.paginas.size()
             << " | " << v.estado.toStdString() << " | " << v.registros.toStdString() << " | "
             << v.filtro.toStdString() << "/" << v.filtros.join(',').toStdString() << " | " << v.buscar.toStdString()
             << " | " << v.filas.join(" / ").toStdString();
}

class LecturaLargaTest : public GrillaFuncionesTest {
protected:
    void SetUp() override {
        GrillaFuncionesTest::SetUp();
        ejecuta(QStringLiteral("CREATE TABLE LENTA_BASE (N INT)"));
        for (int i = 0; i < 100; ++i) ejecuta(QStringLiteral("INSERT INTO LENTA_BASE VALUES (%1)").arg(i));
        ejecuta(QStringLiteral("CREATE TABLE FRENO (LENTO INT)"));
        ejecuta(QStringLiteral("INSERT INTO FRENO VALUES (0)"));
        ejecuta(QStringLiteral("CREATE TABLE FILAS (ID int NOT NULL PRIMARY KEY, NOMBRE varchar(50) NULL, "
                               "IMPORTE money NULL)"));
        for (int i = 1; i <= 45; ++i)
            ejecuta(QStringLiteral("INSERT INTO FILAS VALUES (%1, 'Nombre %2', %3)").arg(i).arg(46 - i).arg(i * 10));
        const QString freno = QStringLiteral(
            "WHERE F.ID = 1 OR (SELECT LENTO FROM FRENO) = 0 OR EXISTS (SELECT 1 FROM LENTA_BASE a, LENTA_BASE b, "
            "LENTA_BASE c, LENTA_BASE d WHERE a.N + b.N + c.N + d.N < 0)");
        ejecuta(QStringLiteral("CREATE VIEW LISTA AS SELECT F.ID, F.NOMBRE, F.IMPORTE FROM FILAS F ") + freno);
        ejecuta(QStringLiteral("CREATE VIEW LISTA_CORTA AS SELECT F.ID, F.NOMBRE FROM FILAS F ") + freno);
        host = std::make_unique<FrmLectura>();
        driver = std::make_unique<FormDriver>(*host);
    }
    void TearDown() override {
        ui::setOperator(&op);
        driver.reset();
        host.reset();
        GrillaFuncionesTest::TearDown();
    }
    QmDbGridA& g() const { return host->grilla; }
    void carga(const QString& sql = QString::fromLatin1(kLista), int pageSize = 20) {
        g().Setsql(sql);
        g().SetPrimaryKey(QStringLiteral("ID"));
        g().SetPageSize(pageSize);
        g().LoadQmDBGrid();
    }
    static void lento(bool si) { ejecuta(QStringLiteral("UPDATE FRENO SET LENTO = %1").arg(si ? 1 : 0)); }
    Vista vista() const {
        Vista v;
        vb::FlexGrid& f = g().MsFlexGrid1;
        for (int r = 0; r < f.Rows(); ++r) {
            QStringList celdas;
            for (int c = 1; c < f.Cols(); ++c) celdas << f.TextMatrix(r, c).trimmed();
            v.filas << celdas.join(QLatin1Char(','));
        }
        v.caption = g().lblPaginas.Caption();
        v.estado = g().StatusBar1.Panels(1).Text();
        v.registros = g().CboRegistros.Text();
        v.filtro = g().CboFiltroCampo.Text();
        v.buscar = g().txtBuscar.Text();
        v.sql = g().sql();
        v.orderBy = g().OrderBy();
        for (int i = 0; i < g().cboPagSelect.ListCount(); ++i) v.paginas << g().cboPagSelect.List(i);
        for (int i = 0; i < g().CboFiltroCampo.ListCount(); ++i) v.filtros << g().CboFiltroCampo.List(i);
        v.pagina = g().cboPagSelect.ListIndex();
        v.actual = g().PaginaActual();
        v.ultima = g().UltimaPagina();
        return v;
    }
    QStringList columna(int c) const {
        QStringList r;
        for (int i = 1; i < g().MsFlexGrid1.Rows(); ++i) r << g().MsFlexGrid1.TextMatrix(i, c).trimmed();
        return r;
    }

    // The "Cancelar carga..." button the operator sees during a read: the progress window's, which owns the input
    // while it is up; the grid's own otherwise.
    QWidget* botonCancelar() const {
        if (QWidget* modal = QApplication::activeModalWidget())
            if (auto* b = modal->findChild<QPushButton*>(QStringLiteral("CmdCancelarCarga")); b && b->isVisible())
                return b;
        return g().CmdCancel.Visible() ? FormDriver::mouseTarget(g().CmdCancel) : nullptr;
    }
    // Runs `accion` (which starts a long read); every 50 ms `durante` is offered the time elapsed and does its part
    // of the operator's work, answering true once it is done. Each offer runs from a timer of its own, so that a
    // box it raises or a read it starts does not stop the watch: a read still running after 8 s is taken to have
    // ignored the operator, and the test records it and ends the read from code.
    struct Resultado {
        qint64 ms = 0;
        bool atendido = true;  // the operator's input did what it should before the time ran out
    };
    Resultado mientrasLee(const std::function<void()>& accion, const std::function<bool(qint64)>& durante) {
        Resultado r;
        QElapsedTimer reloj;
        bool hecho = false, terminada = false, ofrecida = false;
        QTimer vigia;
        vigia.setInterval(50);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            if (terminada) return;
            if (reloj.elapsed() > 8000) {
                r.atendido = false;
                terminada = true;
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) box->done(QMessageBox::Ok);
                g().CmdCancel.click();  // the widget's own signal: past any filter
                return;
            }
            if (hecho || ofrecida) return;
            ofrecida = true;
            QTimer::singleShot(0, &vigia, [&] {
                if (!terminada && !hecho) hecho = durante(reloj.elapsed());
                ofrecida = false;
            });
        });
        reloj.start();
        vigia.start();
        accion();
        terminada = true;
        r.ms = reloj.elapsed();
        if (!hecho) r.atendido = false;
        return r;
    }
    // An operator who clicks "Cancelar carga..." as soon as it shows.
    std::function<bool(qint64)> cancelaConClic() {
        return [this](qint64) {
            QWidget* b = botonCancelar();
            if (!b) return false;
            FormDriver::clickThroughWindow(b);
            return true;
        };
    }

    // The progress window over the host as the operator sees it, kept among the test artefacts.
    void retrata(QWidget* ventana) const {
        QPixmap p = host->grab();
        QPainter pintor(&p);
        pintor.drawPixmap(ventana->geometry().topLeft() - host->geometry().topLeft(), ventana->grab());
        pintor.end();
        p.save(TestArtefactsFolder() + QStringLiteral("/LecturaLarga-VentanaCarga.png"));
    }

    std::unique_ptr<FrmLectura> host;
    std::unique_ptr<FormDriver> driver;
};

// A message box raised while a read runs (a timer of the program, the lost-connection question) takes the mouse
// and the keys: answered by a click on its button and by Return; then "Cancelar carga..." ends the read.
TEST_F(LecturaLargaTest, AMessageBoxRaisedInTheMiddleOfAReadIsAnswered) {
    carga();
    const Vista antes = vista();
    for (const bool conRaton : {true, false}) {
        SCOPED_TRACE(conRaton ? "click" : "Return");
        lento(true);
        ui::setOperator(nullptr);  // the real box
        int respuesta = 0;
        bool preguntada = false, contestada = false;
        const Resultado r = mientrasLee([&] { driver->key(vb::vbKeyF9); }, [&](qint64 ms) {
            if (ms < 300) return false;
            if (!preguntada) {
                preguntada = true;
                QTimer::singleShot(300, host.get(), [&] {
                    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                    if (!box) return;
                    QAbstractButton* ok = box->button(QMessageBox::Ok);
                    if (conRaton) FormDriver::clickThroughWindow(ok);
                    else FormDriver::keyThroughWindow(box, Qt::Key_Return);
                });
                respuesta = ui::MsgBox(QStringLiteral("Tiempo de espera agotado"), ui::vbOKCancel);
                contestada = true;
                return false;
            }
            return contestada && cancelaConClic()(ms);
        });
        ui::setOperator(&op);
        lento(false);
        EXPECT_TRUE(r.atendido) << r.ms << " ms";
        EXPECT_EQ(respuesta, ui::vbOK);
        EXPECT_EQ(vista(), antes);
    }
    EXPECT_TRUE(op.prompts().isEmpty());
}

// "Cancelar carga..." stops a read on a click through the window, on Space and Return when it has the focus, and
// on Esc; the read ends at once, without a message, and the list stays as it was.
TEST_F(LecturaLargaTest, CancelarCargaStopsTheReadOnAClickAndOnItsKeys) {
    carga();
    const Vista antes = vista();
    const struct {
        const char* nombre;
        std::function<void(QWidget*)> entrada;
    } casos[] = {
        {"click", [](QWidget* b) { FormDriver::clickThroughWindow(b); }},
        {"Space", [](QWidget* b) { b->setFocus(); FormDriver::keyThroughWindow(b, Qt::Key_Space); }},
        {"Return", [](QWidget* b) { b->setFocus(); FormDriver::keyThroughWindow(b, Qt::Key_Return); }},
        {"Esc", [](QWidget* b) { FormDriver::keyThroughWindow(b, Qt::Key_Escape); }},
    };
    bool retratada = false;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        lento(true);
        const Resultado r = mientrasLee([&] { driver->key(vb::vbKeyF9); }, [&](qint64) {
            QWidget* b = botonCancelar();
            if (!b) return false;
            if (!retratada) {
                retratada = true;
                retrata(b->window());
            }
            c.entrada(b);
            return true;
        });
        lento(false);
        EXPECT_TRUE(r.atendido) << r.ms << " ms";
        EXPECT_LT(r.ms, 3000);
        EXPECT_EQ(vista(), antes);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_TRUE(op.prompts().isEmpty());
    // The next read starts afresh.
    driver->click(g().cmdSiguiente);
    EXPECT_EQ(columna(1).first(), QStringLiteral("21"));
}

// Nothing starts a second read inside the first: the host's mnemonic Alt+R pressed with F9 (its click comes a
// moment later, through a timer, in the middle of F9's read), a timer of the host that reloads, a close of the
// window. The mnemonic's reload and the timer's are dropped; a close cancels the read and then closes the window.
TEST_F(LecturaLargaTest, NoSecondReadStartsInsideTheFirst) {
    carga();
    const Vista antes = vista();
    const int lecturas = host->lecturas;
    const auto f9 = [this] { driver->key(vb::vbKeyF9); };
    const struct {
        const char* nombre;
        std::function<void()> accion;
        std::function<void()> durante;
    } casos[] = {
        {"Alt+R y F9",
         [&] {
             FormDriver::keyThroughWindow(&g().MsFlexGrid1, Qt::Key_R, Qt::AltModifier);
             f9();
         },
         [] {}},
        {"timer", f9, [this] { g().LoadQmDBGrid(); }},
        {"cierre", f9, [this] { host->close(); }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        lento(true);
        const bool cierre = QByteArray(c.nombre) == "cierre";
        bool hecho = false;
        const Resultado r = mientrasLee(c.accion, [&](qint64 ms) {
            if (!hecho && ms >= 300) {
                hecho = true;
                c.durante();
                return cierre;  // the close is the operator's whole part
            }
            return hecho && cancelaConClic()(ms);
        });
        // What was asked inside the read would have run by now.
        QTest::qWait(300);
        lento(false);
        EXPECT_TRUE(r.atendido) << r.ms << " ms";
        EXPECT_LT(r.ms, 3000);
        EXPECT_EQ(host->lecturas, lecturas);
        if (cierre) EXPECT_FALSE(host->isVisible());
        else EXPECT_EQ(vista(), antes);
    }
    EXPECT_EQ(host->recargas, 1);  // the mnemonic's click came, and read nothing
    EXPECT_TRUE(op.prompts().isEmpty());
}

// Every action of the operator, cancelled in the middle of its read, leaves the list exactly as before it: rows,
// statement, search, order and its status text, page, page list, captions and combos; the next action reads on
// from there.
TEST_F(LecturaLargaTest, ACancelledActionLeavesTheListAsItWas) {
    carga();
    // A page after the first, sorted by a header, so that every part of the state has something to lose.
    driver->clickHeader(g().MsFlexGrid1, 2);
    driver->click(g().cmdSiguiente);
    ASSERT_EQ(g().PaginaActual(), 2);
    const Vista antes = vista();
    const struct {
        const char* nombre;
        std::function<void()> accion;
    } casos[] = {
        {"página siguiente", [this] { driver->click(g().cmdSiguiente); }},
        {"última página", [this] { driver->click(g().cmdUltimo); }},
        {"orden por encabezado", [this] { driver->clickHeader(g().MsFlexGrid1, 3); }},
        {"búsqueda en todas las páginas",
         [this] {
             driver->type(g().txtBuscar, QStringLiteral("Nombre 1"));
             driver->key(g().txtBuscar, vb::vbKeyReturn);
         }},
        {"búsqueda sin resultados",
         [this] {
             driver->type(g().txtBuscar, QStringLiteral("no existe"));
             driver->key(g().txtBuscar, vb::vbKeyReturn);
         }},
        {"F9", [this] { driver->key(vb::vbKeyF9); }},
        {"tamaño de página", [this] { driver->choose(g().CboRegistros, 0); }},
        {"otra vista",
         [this] {
             g().Setsql(QString::fromLatin1(kOtraLista));
             g().LoadQmDBGrid();
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        lento(true);
        const Resultado r = mientrasLee(c.accion, cancelaConClic());
        lento(false);
        EXPECT_TRUE(r.atendido) << r.ms << " ms";
        EXPECT_EQ(vista(), antes);
    }
    EXPECT_TRUE(op.prompts().isEmpty()) << op.prompts().first().text.toStdString();
    // The next page move reads on in the same order from the same page.
    driver->click(g().cmdSiguiente);
    EXPECT_EQ(g().PaginaActual(), 3);
    EXPECT_EQ(columna(2), QStringList({"Nombre 5", "Nombre 6", "Nombre 7", "Nombre 8", "Nombre 9"}));
}

// A read cancelled at the operator's request is no failure for the data layer: no retry, no reconnection, no box;
// the recordset stays closed, and the connection serves the next read.
TEST_F(LecturaLargaTest, ACancelledReadIsNoFailure) {
    lento(true);
    ado::SetProgresoLectura([] { return true; });
    ado::Recordset rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT COUNT(*) FROM LISTA"), rs, nullptr, 0, 1, -1, true);
    ado::SetProgresoLectura({});
    lento(false);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    EXPECT_TRUE(op.prompts().isEmpty()) << op.prompts().first().text.toStdString();
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM LISTA")), 45);
}

// A search over a list read whole (a join) returns the rows of the list that match, in the list's own order; a
// TOP list is searched within its rows; the status bar names the order the rows are in.
TEST_F(LecturaLargaTest, ASearchOverAListReadWholeKeepsItsOrderAndItsRows) {
    ejecuta(QStringLiteral("CREATE TABLE MUCHOS (ID int NOT NULL PRIMARY KEY, NOMBRE varchar(50) NULL, GRUPO int)"));
    ejecuta(QStringLiteral("CREATE TABLE GRUPOS (GRUPO int NOT NULL PRIMARY KEY, DESCRIPCION varchar(20))"));
    ejecuta(QStringLiteral("INSERT INTO GRUPOS VALUES (1, 'Uno')"));
    // IDs 1 to 3000 named "Nombre <ID>".
    ejecuta(QStringLiteral("INSERT INTO MUCHOS SELECT a.N * 100 + b.N + 1, 'Nombre ' + CAST(a.N * 100 + b.N + 1 AS "
                           "varchar(10)), 1 FROM LENTA_BASE a, LENTA_BASE b WHERE a.N < 30"));
    const struct {
        const char* sql;
        const char* texto;
        int desde;  // the lowest ID the list holds
    } casos[] = {
        {"SELECT M.ID, M.NOMBRE, G.DESCRIPCION FROM MUCHOS M JOIN GRUPOS G ON G.GRUPO = M.GRUPO ORDER BY M.ID DESC",
         "Nombre 29", 1},
        {"SELECT M.ID AS Codigo, M.NOMBRE, G.DESCRIPCION FROM MUCHOS M JOIN GRUPOS G ON G.GRUPO = M.GRUPO "
         "ORDER BY M.ID DESC",
         "Nombre 299", 1},
        {"SELECT TOP 5 M.ID, M.NOMBRE, G.DESCRIPCION FROM MUCHOS M JOIN GRUPOS G ON G.GRUPO = M.GRUPO "
         "ORDER BY M.ID DESC",
         "Nombre 2", 2996},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        QStringList esperadas;
        for (int id = 3000; id >= c.desde; --id)
            if (QStringLiteral("Nombre %1").arg(id).contains(QLatin1String(c.texto))) esperadas << QString::number(id);
        carga(QString::fromLatin1(c.sql), 2000);
        driver->type(g().txtBuscar, QString::fromLatin1(c.texto));
        driver->key(g().txtBuscar, vb::vbKeyReturn);
        EXPECT_EQ(columna(1), esperadas);
        EXPECT_EQ(g().StatusBar1.Panels(1).Text().simplified(), QStringLiteral("Orden: ORDER BY M.ID DESC"));
    }
    EXPECT_TRUE(op.prompts().isEmpty());
}

}  // namespace
