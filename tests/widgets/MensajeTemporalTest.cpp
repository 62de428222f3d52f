// The timed message box: its picture by style, closing at the deadline on a test clock (also past the old 32
// seconds), waiting for the button without a deadline, and the button during a timed wait.
#include "WidgetsTest.h"

#include "widgets/MsgBoxTemporal.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

class MensajeTemporalTest : public WidgetsTest {
protected:
    // A clock that moves 50 ms on at every reading; the readings are kept.
    void SetUp() override {
        WidgetsTest::SetUp();
        SetRelojMensajeTemporal([this] {
            lecturas.push_back(ahora += 50);
            return ahora;
        });
    }
    // What the operator saw of the box.
    struct Visto {
        QString titulo, mensaje;
        int imagen = -1;
        bool centrado = false;
        bool abierta = false;  // still shown once the box had its activation
    };
    // A modal handler that shows the box and activates it, as the modal display does, and leaves it to itself;
    // `durante` runs (if given) from the event loop once the wait has started.
    ui::ScriptedOperator::ModalHandler mostrar(Visto& visto, std::function<void(FrmMsgBox&)> durante = {}) {
        return [this, &visto, durante](QWidget& w) {
            auto& f = dynamic_cast<FrmMsgBox&>(w);
            visto.titulo = f.Caption();
            visto.mensaje = f.LblMensaje.Caption();
            for (const vb::Label& imagen : f.Image1)
                if (imagen.Visible()) visto.imagen = imagen.Index();
            const QPoint centro = QGuiApplication::primaryScreen()->geometry().center();
            if (durante) QTimer::singleShot(0, &f, [&f, durante] { durante(f); });
            f.show();
            visto.centrado = (f.frameGeometry().center() - centro).manhattanLength() <= 6;
            QApplication::setActiveWindow(&f);
            for (int i = 0; i < 50 && f.isVisible(); ++i) QCoreApplication::processEvents();
            visto.abierta = f.isVisible();
            f.hide();
            return 0;
        };
    }
    int64_t esperado() const { return lecturas.empty() ? 0 : lecturas.back() - lecturas.front(); }
    int64_t ahora = 86'395'000;  // five seconds before midnight: a monotonic clock does not care
    std::vector<int64_t> lecturas;
};

struct CasoEstilo {
    const char* nombre;
    int16_t boton;
    int imagen;
};

TEST_F(MensajeTemporalTest, EachStyleShowsItsOnePictureAndEachCallAFreshCentredBox) {
    const CasoEstilo casos[] = {{"critico", 16, 0},     {"informacion", 64, 1}, {"pregunta", 32, 2},
                                {"exclamacion", 48, 3}, {"ninguno", 0, 4},      {"con_botones", 17, 4}};
    for (const CasoEstilo& c : casos) {
        SCOPED_TRACE(c.nombre);
        Visto visto;
        op.modal(mostrar(visto));
        lecturas.clear();
        MostrarMensajeTemporal(QStringLiteral("Mensaje %1").arg(c.boton), c.boton, QStringLiteral("Título %1").arg(c.nombre), 1);
        EXPECT_EQ(visto.imagen, c.imagen);
        EXPECT_EQ(visto.titulo, QStringLiteral("Título %1").arg(c.nombre));
        EXPECT_EQ(visto.mensaje, QStringLiteral("Mensaje %1").arg(c.boton));
        EXPECT_TRUE(visto.centrado);
        EXPECT_FALSE(visto.abierta) << "closed at its deadline";
        EXPECT_FALSE(gFrmMsgBox.Exists()) << "released after every call";
    }
    EXPECT_EQ(ImagenDeEstilo(16 + 4), 4) << "only the exact icon values count";
}

TEST_F(MensajeTemporalTest, ClosesItselfAtTheDeadlineOnTheTestClock) {
    for (const int16_t espera : {int16_t(2), int16_t(32), int16_t(40), int16_t(600)}) {
        SCOPED_TRACE(espera);
        Visto visto;
        op.modal(mostrar(visto));
        lecturas.clear();
        MostrarMensajeTemporal("Se encontraron errores", 48, "Scripts", espera);
        EXPECT_FALSE(visto.abierta);
        // Hidden at the first reading at or past the deadline: 33 seconds and more wait as well (the wait is
        // counted in 32-bit milliseconds).
        EXPECT_GE(esperado(), espera * 1000);
        EXPECT_LT(esperado(), espera * 1000 + 50);
    }
}

TEST_F(MensajeTemporalTest, WithoutAWaitTheBoxStaysForTheButtonOrEnter) {
    for (const int16_t espera : {int16_t(0), int16_t(-1)}) {
        SCOPED_TRACE(espera);
        bool abierta = false;
        op.modal(FormDriver::modal([&](FormDriver& d) {
            auto& f = d.form<FrmMsgBox>();
            for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
            abierta = f.isVisible();
            d.checkLayout("FrmMsgBox");
            const QImage imagen = f.grab().toImage();
            EXPECT_LT(qGray(imagen.pixel(f.Line1.geometry().center())), 100) << "the rule is drawn along its row";
            if (espera == 0)
                d.key(vb::vbKeyReturn);  // Enter presses the default button from anywhere
            else
                d.click(f.CmdAceptar);
        }));
        lecturas.clear();
        MostrarMensajeTemporal("Vista grabada", 64, "Vistas", espera);
        EXPECT_TRUE(abierta);
        EXPECT_TRUE(lecturas.empty()) << "no deadline is kept";
        EXPECT_FALSE(gFrmMsgBox.Exists());
    }
}

TEST_F(MensajeTemporalTest, TheButtonClosesTheBoxAtOnceAndTheCallReturnsWhenTheWaitEnds) {
    Visto visto;
    bool ocultaAlPulsar = false;
    QString leyenda = "?";
    op.modal(mostrar(visto, [&](FrmMsgBox& f) {
        QTest::mouseClick(&f.CmdAceptar, Qt::LeftButton);
        ocultaAlPulsar = !f.isVisible();
        leyenda = f.Caption();
    }));
    MostrarMensajeTemporal("Listo", 64, "Aviso", 5);
    EXPECT_TRUE(ocultaAlPulsar);
    EXPECT_EQ(leyenda, "ATENCION");
    EXPECT_GE(esperado(), 5000);
}

}  // namespace
