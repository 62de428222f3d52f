#include "widgets/clsMW.h"

#include "platform/ui/Operator.h"
#include "platform/vb/App.h"

#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

clsMW::~clsMW() {
    // Last hooked first; from here on no message of those windows reaches this object.
    for (auto it = ganchos_.rbegin(); it != ganchos_.rend(); ++it)
        for (const QPointer<QWidget>& w : it->vigilados)
            if (w) w->removeEventFilter(this);
    ganchos_.clear();
}

void clsMW::Reporta(const QString& rutina, const QString& mensaje) {
    vb::App::LogEvent(QStringLiteral("clsMW.") + rutina + QStringLiteral(": ") + mensaje);
    ui::MsgBox(mensaje + QLatin1Char('.'), ui::vbExclamation, QStringLiteral("Error in clsMW.") + rutina);
}

void clsMW::InitMouseWheel(QWidget* lhWnd) {
    if (!lhWnd) {
        Reporta(QStringLiteral("ssc_Subclass"), QStringLiteral("Invalid window handle"));
        return;
    }
    for (const Gancho& g : ganchos_)
        if (g.ventana == lhWnd) {
            Reporta(QStringLiteral("ssc_Subclass"), QStringLiteral("Window handle is already subclassed"));
            return;
        }
    Gancho g{lhWnd, {lhWnd}};
    // A scroll area gets its wheel messages on its viewport and bars; the filter put last runs first, before the
    // area's own handling.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(lhWnd))
        g.vigilados << area->viewport() << area->verticalScrollBar() << area->horizontalScrollBar();
    for (const QPointer<QWidget>& w : g.vigilados) w->installEventFilter(this);
    ganchos_.append(g);
}

bool clsMW::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel) return QObject::eventFilter(watched, event);
    for (const Gancho& g : ganchos_) {
        if (std::none_of(g.vigilados.begin(), g.vigilados.end(),
                         [watched](const QPointer<QWidget>& w) { return w.data() == watched; }))
            continue;
        const auto* rueda = static_cast<QWheelEvent*>(event);
        const int pasos = rueda->angleDelta().y();
        if (pasos == 0) return false;  // a sideways turn
        // Answered here, so the window's own wheel handling does not scroll a second time.
        return ProcesarRueda(g.ventana, pasos);
    }
    return QObject::eventFilter(watched, event);
}

bool clsMW::ProcesarRueda(QWidget* ventana, int pasos) {
    if (!ventana) return false;
    // Towards the user (a negative step) is down.
    const auto accion = pasos < 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(ventana)) {
        area->verticalScrollBar()->triggerAction(accion);
        return true;
    }
    if (auto* barra = qobject_cast<QAbstractSlider*>(ventana)) {
        barra->triggerAction(accion);
        return true;
    }
    return false;
}
