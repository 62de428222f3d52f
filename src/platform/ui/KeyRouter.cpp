#include "platform/ui/KeyRouter.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/UserControl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace vb {

namespace {
KeyRouter* instance = nullptr;

bool usable(CommandButton* b) { return b && b->isVisible() && b->isEnabled(); }

// The form's key events: with key preview, or for the form itself; never a key the focused control keeps.
bool formSeesKey(Form& form, QWidget* receiver, CtlBase* control, int keyCode) {
    if (control && control->keepsKey(keyCode)) return false;
    return form.KeyPreview() || (!control && receiver == &form);
}
}  // namespace

void KeyRouter::install() {
    if (instance || !QCoreApplication::instance()) return;
    instance = new KeyRouter();
    instance->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(instance);
    connect(qApp, &QApplication::focusChanged, instance, &KeyRouter::focusChanged);
}

KeyRouter::KeyRouter() = default;

int KeyRouter::buttonsOf(Qt::MouseButtons buttons) {
    int b = 0;
    if (buttons & Qt::LeftButton) b |= vbLeftButton;
    if (buttons & Qt::RightButton) b |= vbRightButton;
    if (buttons & Qt::MiddleButton) b |= vbMiddleButton;
    return b;
}

QList<UserControl*> HoldingUserControls(CtlBase& control) {
    QList<UserControl*> holders;
    for (QWidget* w = control.widget().parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (auto* c = dynamic_cast<CtlBase*>(w))
            if (UserControl* uc = c->asUserControl()) holders.prepend(uc);
    return holders;
}

bool KeyRouter::deliver(QWidget* receiver, QEvent* event) {
    QEvent* saved = delivering_;
    delivering_ = event;
    const bool result = QCoreApplication::sendEvent(receiver, event);
    delivering_ = saved;
    return result;
}

bool KeyRouter::eventFilter(QObject* watched, QEvent* event) {
    if (event == delivering_ || !watched->isWidgetType()) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::MouseButtonPress &&
        type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick && type != QEvent::MouseMove)
        return false;
    auto* receiver = static_cast<QWidget*>(watched);
    Form* form = qobject_cast<Form*>(receiver->window());
    if (!form) return false;
    // Qt gives the focus to a clicked control before the press gets here: when Validate kept it where it was, the
    // click never happened (a button does not run, a list does not move).
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        const bool refused = refused_ && CtlBase::of(receiver) == CtlBase::of(refused_);
        refused_ = nullptr;
        if (refused) {
            swallowRelease_ = true;
            event->accept();
            return true;
        }
    } else if (type == QEvent::MouseButtonRelease && swallowRelease_) {
        swallowRelease_ = false;
        event->accept();
        return true;
    } else if (type == QEvent::KeyPress) {
        refused_ = nullptr;
    }
    bool routed;
    if (type == QEvent::KeyPress)
        routed = routeKeyPress(receiver, *form, static_cast<QKeyEvent&>(*event));
    else if (type == QEvent::KeyRelease)
        routed = routeKeyRelease(receiver, *form, static_cast<QKeyEvent&>(*event));
    else
        routed = routeMouse(receiver, static_cast<QMouseEvent&>(*event));
    // Routed once, from the widget it was meant for: Qt must not offer it to the parents again.
    if (routed) event->accept();
    return routed;
}

bool KeyRouter::routeKeyPress(QWidget* receiver, Form& form, QKeyEvent& event) {
    CtlBase* control = CtlBase::of(receiver);
    const int keyCode = KeyCodeOf(event);
    const int shift = ShiftOf(event.modifiers());
    const bool plain = !(shift & (vbCtrlMask | vbAltMask));

    // Enter and Esc to the form's buttons: nobody else sees the key.
    if (plain && (keyCode == vbKeyReturn || keyCode == vbKeyEscape)) {
        CommandButton* button = nullptr;
        if (keyCode == vbKeyReturn && control && control->takesEnter())
            button = dynamic_cast<CommandButton*>(control);
        if (!button) button = keyCode == vbKeyReturn ? form.DefaultButton() : form.CancelButton();
        if (usable(button)) {
            if (!event.isAutoRepeat()) swallowedReleases_.append(keyCode);
            button->Press();
            return true;
        }
    }
    // Tab and Shift+Tab follow the form's tab order; no key event sees them.
    if (keyCode == vbKeyTab && !(shift & (vbCtrlMask | vbAltMask))) {
        CtlBase* from = control ? control : form.ActiveControl();
        const bool forward = !(shift & vbShiftMask) && event.key() != Qt::Key_Backtab;
        if (CtlBase* next = form.NextControl(from, forward)) next->focusTarget()->setFocus(
            forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }

    const QList<UserControl*> holders = control ? HoldingUserControls(*control) : QList<UserControl*>();
    const bool formSees = formSeesKey(form, receiver, control, keyCode);

    // KeyDown: the form, the user controls with preview, the control; KeyCode 0 stops the key.
    int code = keyCode;
    if (formSees) form.runEvent("Form_KeyDown", [&] { form.Form_KeyDown(code, shift); });
    for (UserControl* uc : holders) {
        if (code == 0) break;
        if (uc->KeyPreview()) uc->runEvent("UserControl_KeyDown", [&] { uc->UserControl_KeyDown(code, shift); });
    }
    if (code != 0 && control) emit control->events().KeyDown(code, shift);
    if (code == 0 && keyCode != 0) {
        return true;
    }

    // KeyPress for a key that types a character; KeyAscii 0 drops it, another value is typed instead.
    const int ascii = KeyAsciiOf(event);
    if (ascii != 0) {
        int typed = ascii;
        if (formSees) form.runEvent("Form_KeyPress", [&] { form.Form_KeyPress(typed); });
        for (UserControl* uc : holders) {
            if (typed == 0) break;
            if (uc->KeyPreview()) uc->runEvent("UserControl_KeyPress", [&] { uc->UserControl_KeyPress(typed); });
        }
        if (typed != 0 && control) emit control->events().KeyPress(typed);
        if (typed == 0) return true;
        if (typed != ascii) {
            QKeyEvent changed(QEvent::KeyPress, typed == 13 ? Qt::Key_Return : typed == 27 ? Qt::Key_Escape
                                                                 : typed == 8  ? Qt::Key_Backspace
                                                                               : Qt::Key_unknown,
                              event.modifiers() & ~Qt::ControlModifier, TextOfKeyAscii(typed));
            if (receiver) deliver(receiver, &changed);
            return true;
        }
    }
    if (receiver) deliver(receiver, &event);
    // Enter that the control and the form left alone, on a control whose Enter means nothing else: the next one.
    if (plain && keyCode == vbKeyReturn && !event.isAccepted() && control && Form::entersToNext(control) &&
        CtlBase::of(QApplication::focusWidget()) == control) {
        if (CtlBase* next = form.NextControl(control)) next->focusTarget()->setFocus(Qt::TabFocusReason);
    }
    return true;
}

bool KeyRouter::routeKeyRelease(QWidget* receiver, Form& form, QKeyEvent& event) {
    const int keyCode = KeyCodeOf(event);
    if (!event.isAutoRepeat() && swallowedReleases_.removeOne(keyCode)) return true;
    if (keyCode == vbKeyTab) return true;
    CtlBase* control = CtlBase::of(receiver);
    const int shift = ShiftOf(event.modifiers());
    const QList<UserControl*> holders = control ? HoldingUserControls(*control) : QList<UserControl*>();
    int code = keyCode;
    if (formSeesKey(form, receiver, control, keyCode))
        form.runEvent("Form_KeyUp", [&] { form.Form_KeyUp(code, shift); });
    for (UserControl* uc : holders) {
        if (code == 0) break;
        if (uc->KeyPreview()) uc->runEvent("UserControl_KeyUp", [&] { uc->UserControl_KeyUp(code, shift); });
    }
    if (code != 0 && control) emit control->events().KeyUp(code, shift);
    if (code == 0 && keyCode != 0) return true;
    if (receiver) deliver(receiver, &event);
    return true;
}

bool KeyRouter::routeMouse(QWidget* receiver, QMouseEvent& event) {
    CtlBase* control = CtlBase::of(receiver);
    if (!control) return false;
    QWidget& w = control->widget();
    const QPoint at = w.mapFromGlobal(event.globalPosition().toPoint());
    const int x = PixelsToTwips(at.x()), y = PixelsToTwips(at.y());
    const int shift = ShiftOf(event.modifiers());
    QPointer<QWidget> guard(receiver);
    switch (event.type()) {
    case QEvent::MouseButtonPress: {
        // The widget first (a click that moves the focus raises Validate, LostFocus, GotFocus before MouseDown).
        const int button = buttonsOf(event.button());
        QPointer<QWidget> self(&w);
        deliver(receiver, &event);
        if (!self) return true;
        // Marked before MouseDown: a handler that waits for the release with the window messages running (an
        // arrow held down) still gets the Click of that release.
        if (event.button() == Qt::LeftButton) pressedOn_ = &w;
        emit control->events().MouseDown(button, shift, x, y);
        return true;
    }
    case QEvent::MouseButtonDblClick: {
        // The second press of a double click: the widget's own handling, then DblClick.
        const int button = buttonsOf(event.button());
        emit control->events().MouseDown(button, shift, x, y);
        if (guard) deliver(receiver, &event);
        if (event.button() == Qt::LeftButton) emit control->events().DblClick();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        if (guard) deliver(receiver, &event);
        emit control->events().MouseUp(buttonsOf(event.button()), shift, x, y);
        const bool inside = w.rect().contains(at);
        if (event.button() == Qt::LeftButton && pressedOn_ == &w && inside && control->clickOnMouseUp())
            emit control->events().Click();
        // A release that Qt hands on to the parents first reaches them before the control pressed: only that
        // control's own release ends the press.
        if (event.button() == Qt::LeftButton && pressedOn_ == &w) pressedOn_ = nullptr;
        return true;
    }
    case QEvent::MouseMove:
        emit control->events().MouseMove(buttonsOf(event.buttons()), shift, x, y);
        break;
    default: break;
    }
    if (guard) deliver(receiver, &event);
    return true;
}

void KeyRouter::focusChanged(QWidget*, QWidget* now) {
    if (bouncing_ || validating_ || !now) return;
    Form* form = qobject_cast<Form*>(now->window());
    if (!form || !form->IsLoaded()) return;
    CtlBase* gaining = CtlBase::of(now);
    if (!gaining) return;
    CtlBase* losing = form->ActiveControl();
    if (losing == gaining) return;
    if (losing && losing->form() != form) losing = nullptr;

    // Validate on the control losing the focus when the one gaining it causes validation.
    if (losing && gaining->causesValidationFlag()) {
        bool cancel = false;
        validating_ = true;
        emit losing->events().Validate(cancel);
        validating_ = false;
        if (cancel && form->ActiveControl() == losing) {
            refused_ = &gaining->widget();
            bouncing_ = true;
            if (QWidget* back = losing->focusTarget()) back->setFocus(Qt::OtherFocusReason);
            bouncing_ = false;
            return;
        }
    }
    form->setActiveControl(gaining);
    QPointer<QWidget> gainingWidget(&gaining->widget());
    if (losing) {
        QList<UserControl*> left = HoldingUserControls(*losing);
        const QList<UserControl*> entered = HoldingUserControls(*gaining);
        emit losing->events().LostFocus();
        for (auto it = left.rbegin(); it != left.rend(); ++it)
            if (!entered.contains(*it)) emit (*it)->events().LostFocus();
        if (!gainingWidget) return;
        for (UserControl* uc : entered)
            if (!left.contains(uc)) emit uc->events().GotFocus();
    } else {
        for (UserControl* uc : HoldingUserControls(*gaining)) emit uc->events().GotFocus();
    }
    // A LostFocus handler may have sent the focus elsewhere already.
    if (gainingWidget && form->ActiveControl() == gaining) emit gaining->events().GotFocus();
}

}  // namespace vb
