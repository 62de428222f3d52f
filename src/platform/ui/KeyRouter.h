#pragma once
// The router of keys, mouse buttons and focus moves of every form (Form.h describes the order). One instance,
// installed as the application's event filter by the first form built.
#include <QObject>
#include <QPointer>
#include <QList>

class QKeyEvent;
class QMouseEvent;
class QWidget;

namespace vb {

class CtlBase;
class Form;
class UserControl;

class KeyRouter : public QObject {
    Q_OBJECT
public:
    static void install();
    static int buttonsOf(Qt::MouseButtons buttons);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyRouter();
    bool routeKeyPress(QWidget* receiver, Form& form, QKeyEvent& event);
    bool routeKeyRelease(QWidget* receiver, Form& form, QKeyEvent& event);
    bool routeMouse(QWidget* receiver, QMouseEvent& event);
    void focusChanged(QWidget* old, QWidget* now);
    // Delivers an event to its widget as Qt would, without routing it again.
    bool deliver(QWidget* receiver, QEvent* event);

    QEvent* delivering_ = nullptr;
    bool validating_ = false;
    bool bouncing_ = false;
    QList<int> swallowedReleases_;  // keys whose release nobody sees (Default/Cancel), one entry a press
    QPointer<QWidget> pressedOn_;  // the control a left press began on (Click on release inside it)
    QPointer<QWidget> refused_;    // the control Validate just kept the focus from: its click is not taken
    bool swallowRelease_ = false;
};

// The user controls holding a control, outermost first.
QList<UserControl*> HoldingUserControls(CtlBase& control);

}  // namespace vb
