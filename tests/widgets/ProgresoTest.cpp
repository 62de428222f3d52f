// The progress window: lines, the cancel state as the button's caption, the animation on its timer, the top-most
// switch, and closing in any order.
#include "WidgetsTest.h"

#include "Servicios.h"

#include "platform/ui/Globals.h"
#include "app/CartelDeInicio.h"
#include "platform/vb/App.h"
#include "widgets/Dll_Display.h"

#include <QApplication>
#include <QScreen>
#include <QTest>
#include <QPointer>
#include <QThread>
#include <QElapsedTimer>
#include <QPaintEvent>

namespace {

// The tests drive a real window through Dll_Display: CartelInicio opens it, CartelMostrar writes
// lines, lets events run and reports the cancel state, and CartelCerrar drops the form. The two
// helpers read back only what the form shows, the current animation frame and its three lines, so
// a check never depends on the display's internal state.
class ProgresoTest : public WidgetsTest {
protected:
    // The frame (1 to 12) the animation picture shows; 0 when it shows none of them.
    static int cuadro(Lbf_CtrlDisplay& f) {
        // Copies of a Qt picture share one cacheKey until a copy is changed, so equal keys mean
        // the form shows that very list image, with no pixel comparison.
        const qint64 clave = f.Image1.Picture().cacheKey();
        for (int n = 1; n <= f.ImageList1.Count(); ++n)
            if (f.ImageList1.ListImages(n).Picture().cacheKey() == clave) return n;
        return 0;
    }
    static QStringList lineas(Lbf_CtrlDisplay& f) {
        return {f.LblCtrol(0).Caption(), f.LblCtrol(1).Caption(), f.LblCtrol(2).Caption()};
    }
};

TEST_F(ProgresoTest, ShowsCentredTranslucentWithItsLinesAndTheCancelStateIsTheButtonsCaption) {
    Dll_Display cartel;
    cartel.CartelInicio("Cargando unidades", true);
    Lbf_CtrlDisplay& f = cartel.Formulario();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.Caption(), "Cargando unidades");
    EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
    // The tolerance of 0.01 is about two and a half steps of 1/255, which leaves room for rounding
    // when the opacity is stored.
    EXPECT_NEAR(f.windowOpacity(), 200.0 / 255.0, 0.01);
    const QPoint centro = QGuiApplication::primaryScreen()->geometry().center();
    EXPECT_LE((f.geometry().center() - centro).manhattanLength(), 2) << "centred on the screen";
    // At 15 twips to the pixel, 7845 / 15 = 523 and 2790 / 15 = 186.
    EXPECT_EQ(f.size(), QSize(523, 186)) << "7845 x 2790 twips";
    EXPECT_TRUE(f.CmdDisplayCancelar.Visible());
    EXPECT_EQ(f.CmdDisplayCancelar.Caption(), "&Cancelar");

    // Starts as true so that the first check proves CartelMostrar writes the flag even when
    // nothing was cancelled.
    bool cancelado = true;
    cartel.CartelMostrar(cancelado, vb::Variant(QStringLiteral("Leyendo")), vb::Variant(int32_t(12)),
                         vb::Variant(QStringLiteral("de 40")));
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(lineas(f), (QStringList{"Leyendo", "12", "de 40"}));
    cartel.CartelMostrar(cancelado, std::nullopt, vb::Variant(int32_t(13)));
    EXPECT_EQ(lineas(f), (QStringList{"Leyendo", "13", "de 40"})) << "lines not given keep their text";
    cartel.CartelMostrar(cancelado, std::nullopt, std::nullopt, vb::Variant::null());
    EXPECT_EQ(lineas(f), (QStringList{"Leyendo", "13", ""})) << "a Null line is emptied";

    FormDriver d(f);
    d.checkLayout("Lbf_CtrlDisplay");
    d.click(f.CmdDisplayCancelar);
    EXPECT_EQ(f.CmdDisplayCancelar.Caption(), "Abortado");
    EXPECT_TRUE(f.isVisible()) << "the window stays until the process closes it";
    // Two rounds, because reading the cancel state must not use it up: every later step has to
    // report it too.
    for (int i = 0; i < 2; ++i) {
        cartel.CartelMostrar(cancelado, vb::Variant(QStringLiteral("paso %1").arg(i)));
        EXPECT_TRUE(cancelado);
    }

    // From here f refers to the closed window; the checks below go through a freshly fetched
    // reference.
    cartel.CartelCerrar();
    EXPECT_FALSE(cartel.TieneFormulario());
    cartel.CartelInicio("Otra vez", false);
    Lbf_CtrlDisplay& nuevo = cartel.Formulario();
    EXPECT_EQ(nuevo.CmdDisplayCancelar.Caption(), "&Cancelar") << "a new window after CartelCerrar";
    EXPECT_FALSE(nuevo.CmdDisplayCancelar.isVisible());
    // A call without any line still reports the state. The flag was left true by the cancelled
    // window, so false here comes from the new one.
    cartel.CartelMostrar(cancelado);
    EXPECT_FALSE(cancelado);
    cartel.CartelCerrar();
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(ProgresoTest, TheAnimationRunsFramesOneToTwelveOnItsTimerWhileTheProcessShowsProgress) {
    Dll_Display cartel;
    cartel.CartelInicio("Procesando", false);
    Lbf_CtrlDisplay& f = cartel.Formulario();
    // Frame 1 is already there before any tick, and the first tick shows frame 1 again. That is
    // why 14 ticks below end on frame 2 and not on frame 3.
    EXPECT_EQ(cuadro(f), 1);
    EXPECT_EQ(f.Timer1.Interval(), 100);
    EXPECT_TRUE(f.Timer1.Enabled());

    // Each tick shows the next frame; after the twelfth the count starts again.
    QList<int> vistos;
    for (int i = 0; i < 14; ++i) {
        // Firing by hand keeps the count exact, as this loop never waits for the real timer.
        f.Timer1.Fire();
        vistos << cuadro(f);
    }
    EXPECT_EQ(vistos, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2}));

    // On the real timer, served only while CartelMostrar lets events run: the frames move on one at a time.
    vistos.clear();
    bool cancelado = false;
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 1500) {
        // The sleep blocks the event loop, so ticks can only be served inside CartelMostrar. At 30
        // ms it stays well below the 100 ms interval, and a frame is recorded only when it differs
        // from the last one noted.
        QThread::msleep(30);
        cartel.CartelMostrar(cancelado, vb::Variant(QStringLiteral("%1 ms").arg(reloj.elapsed())));
        if (vistos.isEmpty() || vistos.last() != cuadro(f)) vistos << cuadro(f);
    }
    // 1500 ms would allow about 15 ticks; asking for 6 leaves room for a slow machine.
    EXPECT_GE(vistos.size(), 6) << "about one frame every 100 ms";
    // The remainder handles the wrap: after 5 comes 5 % 12 + 1 = 6, after 12 comes 12 % 12 + 1 =
    // 1. The first recorded frame may be any of them.
    for (int i = 1; i < vistos.size(); ++i) EXPECT_EQ(vistos[i], vistos[i - 1] % 12 + 1) << "frames in order";

    QPointer<Lbf_CtrlDisplay> ventana(&f);
    cartel.CartelCerrar();
    // No event loop is running here to carry out a deferred deletion, so it is delivered by hand
    // before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ventana.isNull()) << "the window and its timer are gone";
}

// Counts a label's paints and the text each one showed.
class Pintadas : public QObject {
public:
    // The filter sees each paint event before the label handles it and returns false, so the label
    // still draws itself.
    explicit Pintadas(QLabel& l) : label_(&l) { l.installEventFilter(this); }
    QStringList textos;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) textos << label_->text();
        return false;
    }

private:
    // CartelCerrar may destroy the label while this object is still in scope; the guarded pointer
    // then turns null instead of dangling.
    QPointer<QLabel> label_;
};

// The paint interval of every window, put back after the test.
struct IntervaloPintado {
    // The interval is static and shared by all windows. Restoring it in the destructor also covers
    // a failed ASSERT, which leaves the test early.
    explicit IntervaloPintado(int ms) { Dll_Display::SetIntervaloPintado(ms); }
    ~IntervaloPintado() { Dll_Display::SetIntervaloPintado(50); }
};

TEST_F(ProgresoTest, LinesArePaintedAtMostOnceAnIntervalYetEveryTextIsSetAndCancelShowsAtOnce) {
    // One hour cannot run out during the test, so a paint recorded below can only have been forced
    // by the cancel.
    IntervaloPintado intervalo(3600 * 1000);
    Dll_Display cartel;
    cartel.CartelInicio("Procesando", true);
    Lbf_CtrlDisplay& f = cartel.Formulario();
    bool cancelado = false;
    // This first step is painted at once, so it runs before the paint counter is attached and
    // stays out of the count.
    cartel.CartelMostrar(cancelado, vb::Variant(QStringLiteral("Generando")), vb::Variant(QStringLiteral("paso 0")));
    Pintadas pintadas(f.LblCtrol(1));

    // Within the interval every step's text is set (the process and whoever watches read it) but none is painted,
    // not even at the events each step lets through.
    for (int i = 1; i <= 200; ++i) {
        cartel.CartelMostrar(cancelado, vb::Variant(QStringLiteral("Generando")), vb::Variant(QStringLiteral("paso %1").arg(i)));
        ASSERT_EQ(f.LblCtrol(1).Caption(), QStringLiteral("paso %1").arg(i));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(pintadas.textos, QStringList{});

    // The press of cancel is seen at the next step, and that step is painted at once.
    FormDriver(f).click(f.CmdDisplayCancelar);
    cartel.CartelMostrar(cancelado, std::nullopt, vb::Variant(QStringLiteral("paso 201")));
    EXPECT_TRUE(cancelado);
    EXPECT_EQ(pintadas.textos, QStringList{"paso 201"});
    cartel.CartelCerrar();
}

TEST_F(ProgresoTest, TheLastLineWrittenIsPaintedWhenTheIntervalEndsWithoutAnotherStep) {
    // One second is ample for the three calls below to fall within a single interval.
    IntervaloPintado intervalo(1000);
    Dll_Display cartel;
    cartel.CartelInicio("Procesando", false);
    Lbf_CtrlDisplay& f = cartel.Formulario();
    Pintadas pintadas(f.LblCtrol(1));
    bool cancelado = false;
    cartel.CartelMostrar(cancelado, std::nullopt, vb::Variant(QStringLiteral("primero")));
    cartel.CartelMostrar(cancelado, std::nullopt, vb::Variant(QStringLiteral("segundo")));
    cartel.CartelMostrar(cancelado, std::nullopt, vb::Variant(QStringLiteral("último")));
    // No further step: the events of a box or an idle wait are enough.
    QElapsedTimer reloj;
    reloj.start();
    // value() gives an empty text for index -1, so the loop also works before the first paint. The
    // limit of 5000 ms is five intervals and keeps a failure from hanging the test.
    while (pintadas.textos.value(pintadas.textos.size() - 1) != QStringLiteral("último") && reloj.elapsed() < 5000)
        QTest::qWait(10);
    EXPECT_EQ(pintadas.textos.value(pintadas.textos.size() - 1), QStringLiteral("último"));
    EXPECT_EQ(pintadas.textos.first(), "primero") << "the first step is painted at once";
    EXPECT_FALSE(pintadas.textos.contains("segundo")) << "a text overwritten within the interval is never painted";
    cartel.CartelCerrar();
}

TEST_F(ProgresoTest, TopMostSwitchKeepsPositionAndSize) {
    Dll_Display& cartel = gCartel();
    cartel.CartelInicio("Grabando", true);
    Lbf_CtrlDisplay& f = cartel.Formulario();
    const QRect antes = f.geometry();
    // Qt hides a visible widget when its window flags change, so the switch has to show the window
    // again, in the same place.
    cartel.SetSiempre_Visible(true);
    EXPECT_TRUE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.geometry(), antes);
    cartel.SetSiempre_Visible(false);
    EXPECT_FALSE(f.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(f.geometry(), antes);
    // gCartel() is shared with other tests, which expect to find no window open.
    cartel.CartelCerrar();
}

TEST_F(ProgresoTest, ClosingTwiceOrBeforeStartingShowsAndRaisesNothing) {
    Dll_Display cartel;
    cartel.CartelCerrar();
    EXPECT_FALSE(cartel.TieneFormulario());

    // A first access other than CartelInicio loads the window without showing it.
    bool cancelado = true;
    cartel.CartelMostrar(cancelado, vb::Variant(QStringLiteral("sin mostrar")));
    EXPECT_FALSE(cancelado);
    // Checked before Formulario() is called, so the form examined next is the one CartelMostrar
    // loaded.
    ASSERT_TRUE(cartel.TieneFormulario());
    EXPECT_TRUE(cartel.Formulario().IsLoaded());
    EXPECT_FALSE(cartel.Formulario().isVisible());

    cartel.CartelCerrar();
    cartel.CartelCerrar();
    EXPECT_FALSE(cartel.TieneFormulario());
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(ProgresoTest, TheStartUpOpensAndClosesTheSharedWindowOnceInstalled) {
    CartelDeInicio(true);  // nothing installed: nothing shown
    EXPECT_FALSE(gCartel().TieneFormulario());

    // The case without the service has to be tried before this call, since the same start-up call
    // opens the window from here on.
    InstalaServicios(ServicioCartel);
    CartelDeInicio(true);
    Lbf_CtrlDisplay& f = gCartel().Formulario();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Caption(), "Conectando Base de Datos");
    EXPECT_FALSE(f.CmdDisplayCancelar.isVisible());
    EXPECT_EQ(lineas(f), (QStringList{"Iniciando Aplicacion", vb::App::EXEName(), "Espere por favor"}));
    CartelDeInicio(false);
    EXPECT_FALSE(gCartel().TieneFormulario());
}

}  // namespace
