#include "widgets/Lbf_CtrlDisplay.h"

#include "platform/ui/Globals.h"
#include "platform/vb/StepRunner.h"

#include <QPainter>
#include <algorithm>
#include <QtMath>

namespace {

constexpr int kFrames = 12;
int gIntervaloPintado = 50;

// The animation's frames: a ring of twelve dots, the bright one a step further round in each frame.
QPixmap Frame(int n) {
    const int side = 64;
    QPixmap p(side, side);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(Qt::NoPen);
    for (int i = 0; i < kFrames; ++i) {
        const int age = (n - 1 - i + kFrames) % kFrames;  // 0: the dot of this frame
        QColor c(0x1f, 0x5f, 0xa8);
        c.setAlpha(std::max(40, 255 - age * 28));
        g.setBrush(c);
        const double a = 2 * M_PI * i / kFrames - M_PI / 2;
        g.drawEllipse(QPointF(side / 2 + 22 * std::cos(a), side / 2 + 22 * std::sin(a)), 5, 5);
    }
    return p;
}

}  // namespace

Lbf_CtrlDisplay::Lbf_CtrlDisplay() : vb::Form(QStringLiteral("Lbf_CtrlDisplay")) {
    SetCaption(QStringLiteral("Procesando Datos"));
    SetBorderStyle(vbBSNone);
    SetControlBox(false);
    SetShowInTaskbar(false);
    SetBackColor(vb::vbWhite);
    SetWidth(7845);
    SetHeight(2790);

    for (int i = 0; i < 3; ++i) {
        vb::Label& l = LblCtrol.Add(i, this);
        l.Move(0, 120 + i * 360, 7815, 290);
        l.SetAlignment(vb::Label::vbCenter);
        l.SetBackColor(vb::vbWhite);
        l.SetFontName(QStringLiteral("MS Sans Serif"));
        l.SetFontSize(12);
        l.SetFontBold(true);
        l.setWordWrap(false);
    }
    Image1.Move(3480, 1320, 1095, 975);
    Image1.SetStretch(true);
    Image1.SetBackColor(vb::vbWhite);
    for (int n = 1; n <= kFrames; ++n) ImageList1.Add(Frame(n));
    CmdDisplayCancelar.Move(3120, 2400, 1695, 375);
    CmdDisplayCancelar.SetBackColor(vb::vbWhite);
    CmdDisplayCancelar.SetCaption(QStringLiteral("&Cancelar "));
    Timer1.SetInterval(100);
    Timer1.SetEnabled(false);  // runs while the form is loaded

    On(CmdDisplayCancelar, &vb::Events::Click, &Lbf_CtrlDisplay::CmdDisplayCancelar_Click);
    On(Timer1, &vb::Timer::Tick, &Lbf_CtrlDisplay::Timer1_Timer);

    pintaAlVencer_.setSingleShot(true);
    QObject::connect(&pintaAlVencer_, &QTimer::timeout, this, [this] { PintaPendiente(); });
}

int Lbf_CtrlDisplay::IntervaloPintado() { return gIntervaloPintado; }
void Lbf_CtrlDisplay::SetIntervaloPintado(int milisegundos) { gIntervaloPintado = std::max(0, milisegundos); }

void Lbf_CtrlDisplay::MuestraLineas(const std::optional<QString> (&lineas)[3]) {
    bool alguna = false;
    for (int i = 0; i < 3; ++i) {
        if (!lineas[i]) continue;
        alguna = true;
        vb::Label& l = LblCtrol(i);
        // A line that already shows its text, as the title line of each step does, is not painted again.
        if (l.Caption() == *lineas[i]) continue;
        // Held from painting until its turn: setting the text alone would have it painted at the next event.
        l.setUpdatesEnabled(false);
        l.SetCaption(*lineas[i]);
        lineasPendientes_ |= 1 << i;
    }
    if (!alguna) ventanaPendiente_ = true;
    if (!lineasPendientes_ && !ventanaPendiente_) return;
    const qint64 desde = ultimoPintado_.isValid() ? ultimoPintado_.elapsed() : gIntervaloPintado;
    if (desde >= gIntervaloPintado) PintaPendiente();
    else if (!pintaAlVencer_.isActive()) pintaAlVencer_.start(int(gIntervaloPintado - desde));
}

void Lbf_CtrlDisplay::PintaPendiente() {
    pintaAlVencer_.stop();
    if (!lineasPendientes_ && !ventanaPendiente_) return;
    for (int i = 0; i < 3; ++i)
        if (lineasPendientes_ & (1 << i)) LblCtrol(i).setUpdatesEnabled(true);
    if (ventanaPendiente_) {
        Refresh();
    } else {
        for (int i = 0; i < 3; ++i)
            if (lineasPendientes_ & (1 << i)) LblCtrol(i).Refresh();
    }
    lineasPendientes_ = 0;
    ventanaPendiente_ = false;
    ultimoPintado_.start();
}

void Lbf_CtrlDisplay::Form_Load() {
    vb::runSteps({[this] { Move((vb::Screen::Width() - Width()) / 2, (vb::Screen::Height() - Height()) / 2); },
                  [this] { CmdDisplayCancelar.SetCaption(QStringLiteral("&Cancelar")); },
                  [this] { Image1.SetPicture(ImageList1.ListImages(1).Picture()); },
                  [this] { SetOpacity(200); },
                  [this] {
                      contador_ = 0;
                      Timer1.SetEnabled(true);
                  }},
                 vb::ignoreErrors);
}

void Lbf_CtrlDisplay::Form_Unload(bool&) {
    Timer1.SetEnabled(false);
    // Nothing waits to be painted on a window that is gone (touching a line would load it again).
    pintaAlVencer_.stop();
    for (int i = 0; i < 3; ++i)
        if (lineasPendientes_ & (1 << i)) LblCtrol(i).setUpdatesEnabled(true);
    lineasPendientes_ = 0;
    ventanaPendiente_ = false;
}

void Lbf_CtrlDisplay::CmdDisplayCancelar_Click() {
    // The caption is the cancel state: the process reads it at its next CartelMostrar.
    CmdDisplayCancelar.SetCaption(QStringLiteral("Abortado"));
}

void Lbf_CtrlDisplay::Timer1_Timer() {
    vb::runSteps({[this] {
                     ++contador_;
                     Image1.SetPicture(ImageList1.ListImages(contador_).Picture());
                     if (contador_ == kFrames) contador_ = 0;
                 }},
                 vb::ignoreErrors);
}
