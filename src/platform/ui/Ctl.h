#pragma once
// The common part of every control stand-in: vb::Ctl<QtBase> is the Qt widget QtBase plus the members and events
// every control of the original platform has (CONTROLS.md, "The stand-in classes").
//
// How to build a stand-in on it (TextBox.h/.cpp is the worked example):
//  1. `class X : public vb::Ctl<QSomeWidget>`; add Q_OBJECT and a `signals:` section only for events of its own
//     (Change, Scroll, ...). The common events (GotFocus, LostFocus, Validate, KeyDown, KeyPress, KeyUp, Mouse*,
//     Click, DblClick) live on events(); forms connect them with On(control, &vb::Events::KeyDown, ...).
//  2. Constructor `X(QWidget* container, const QString& name)`: pass both on to Ctl; build the Qt side.
//  3. Members use the original names in PascalCase: getter `Caption()`, setter `SetCaption(v)`; methods as the
//     original (`AddItem`, `Clear`). Each public member starts with touch(), so the first touch of a control loads
//     its form. Build only what CONTROLS.md lists for the control.
//  4. Events: raise a common one with `emit events().Click()`; Key*, Mouse*, focus and Validate are raised for every
//     control by the form's router (Form.cpp), nothing to do. Events raised by a change made by code are raised in
//     the setter as CONTROLS.md's table says; such a setter ends with CheckPending() (see Handler.h).
//  5. Colours: override applyColors() to put BackColor/ForeColor on the right palette roles; defaultBackColor()
//     and defaultForeColor() give the original's design defaults.
//  6. Override saveDesign/restoreDesign (Unload puts the design state back) and copyDesign (ControlArray::Load)
//     for the state of its own, calling the base.
//  7. A composite control (an inner editor) returns that editor from focusTarget(); the router maps events of
//     inner widgets to the control.
#include "platform/ui/Convert.h"
#include "platform/ui/Handler.h"

#include <QMetaMethod>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <type_traits>

namespace vb {

class Form;
class UserControl;
template <typename T>
class ControlArray;

// The common events of a control. Emitted synchronously: a handler's change of a by-reference argument is seen by
// the emitter as soon as the signal returns (KeyCode = 0 consumes the key, Cancel = true keeps the focus).
class Events : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void GotFocus();
    void LostFocus();
    void Validate(bool& Cancel);
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    void MouseDown(int Button, int Shift, int X, int Y);  // X, Y in twips from the control's top left
    void MouseUp(int Button, int Shift, int X, int Y);
    void MouseMove(int Button, int Shift, int X, int Y);
    void Click();
    void DblClick();
};

// The non-template part of every stand-in (the router, arrays and forms reach controls through it).
class CtlBase {
public:
    CtlBase(QWidget& self, const QString& name);
    virtual ~CtlBase();
    CtlBase(const CtlBase&) = delete;
    CtlBase& operator=(const CtlBase&) = delete;

    // The control's widget (objectName = original name, "txtFields(3)" for an array element).
    QWidget& widget() { return self_; }
    const QWidget& widget() const { return self_; }
    Events& events() { return *events_; }

    // Name of the control (the array's name for an element) and its Index (-1 outside an array).
    QString Name() const;
    int Index() const { return index_; }

    QString Tag() const;
    void SetTag(const QString& tag);
    QString DataField() const;
    void SetDataField(const QString& field);
    int TabIndex() const;
    void SetTabIndex(int index);
    QString ToolTipText() const;
    void SetToolTipText(const QString& text);

    // Own flag, read back as set even inside a disabled frame; the effective state also needs the containers'.
    bool Enabled() const;
    void SetEnabled(bool enabled);
    // Own flag, read back as set even on a hidden form or container.
    bool Visible() const;
    void SetVisible(bool visible);

    // Geometry in twips, relative to the container; a value written reads back unchanged while the control keeps
    // that pixel geometry.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int twips);
    void SetTop(int twips);
    void SetWidth(int twips);
    void SetHeight(int twips);
    void Move(int left, std::optional<int> top = {}, std::optional<int> width = {}, std::optional<int> height = {});
    // The container: the form, a frame, a picture box, a tab page. Moving to another keeps Left/Top.
    QWidget* Container() const;
    void SetContainer(QWidget* container);

    // Error 5 when the control (or its form) is hidden or disabled.
    void SetFocus();
    void Refresh();

    uint32_t BackColor() const;
    void SetBackColor(uint32_t color);
    uint32_t ForeColor() const;
    void SetForeColor(uint32_t color);
    QString FontName() const;  // the name set, not the family drawn
    void SetFontName(const QString& name);
    double FontSize() const;
    void SetFontSize(double points);
    bool FontBold() const;
    void SetFontBold(bool bold);

    bool CausesValidation() const;
    void SetCausesValidation(bool causes);

    // The form the control is on (nullptr while it is on none).
    Form* form() const;
    // The widget that takes the keyboard focus (an inner editor for composite controls).
    virtual QWidget* focusTarget();
    // Whether Enter and Space are the control's own (a command button clicks itself).
    virtual bool takesEnter() const { return false; }
    // Whether a key is the control's own while it has the focus: the form's key preview never sees it (a pop-up
    // list's Esc closes the list, not the form).
    virtual bool keepsKey(int keyCode) const {
        (void)keyCode;
        return false;
    }
    // Whether a left click (press and release inside) raises Click; controls whose Click has another source (a
    // button's press, a list's selection) answer false.
    virtual bool clickOnMouseUp() const { return true; }
    // Whether the control is a user control (key preview at control level).
    virtual UserControl* asUserControl() { return nullptr; }
    // The height in pixels the control needs to show what it holds whole (a toolbar's icons with their captions);
    // 0 when the height it is given will do. The form grows it at the first load (Form::EnsureLoaded).
    virtual int neededHeight() { return 0; }

    // Raw reads for the platform (no touch, so no load).
    bool causesValidationFlag() const { return causesValidation_; }
    int tabIndexValue() const { return tabIndex_; }

    // The stand-in of a widget or of the control an inner widget belongs to; nullptr when none.
    static CtlBase* of(QWidget* widget);
    // The control's own widget or an inner one of it (not of a control inside it).
    bool owns(QWidget* widget) const;

    // Design state kept at the first load and put back by Unload; copied to a new array element by Load.
    virtual void saveDesign();
    virtual void restoreDesign();
    virtual void copyDesign(CtlBase& from);

protected:
    // Loads the control's form on the first touch of a control (see Form::EnsureLoaded).
    void touch() const;
    virtual void applyColors();
    virtual uint32_t defaultBackColor() const { return vbButtonFace; }
    virtual uint32_t defaultForeColor() const { return vbButtonText; }
    void applyFont();
    bool backColorSet() const { return backColor_.has_value(); }
    bool fontItalic_ = false;  // Label's FontItalic

private:
    template <typename T>
    friend class ControlArray;
    friend class Form;
    void setIndex(const QString& arrayName, int index);

    struct Design;
public:
    struct TwipsCache {
        QRect pixels;
        int left = 0, top = 0, width = 0, height = 0;
        bool valid = false;
    };

private:
    TwipsCache twips() const;
    void setTwips(int left, int top, int width, int height);
    QWidget& self_;
    Events* events_;
    QString arrayName_;
    int index_ = -1;
    std::optional<uint32_t> backColor_, foreColor_;
    QString fontName_;
    double fontSize_ = 0;
    bool fontBold_ = false;
    bool causesValidation_ = true;
    int tabIndex_ = 0;
    TwipsCache twips_;
    Design* design_ = nullptr;
};

template <typename QtBase>
class Ctl : public QtBase, public CtlBase {
    static_assert(std::is_base_of_v<QWidget, QtBase>, "a control stand-in is a widget");

public:
    Ctl(QWidget* container, const QString& name) : QtBase(container), CtlBase(*this, name) {}
};

// The object whose signal `signal` is: the control's events() for the common events, else the control itself.
template <typename Sender, typename Signal>
QObject* signalSource(Sender& sender, Signal) {
    using C = typename detail::MemberClass<Signal>::type;
    if constexpr (std::is_same_v<C, Events> && !std::is_same_v<Sender, Events>)
        return &sender.events();
    else
        return &sender;
}

// The name a control goes by in the error report.
template <typename Sender>
QString senderName(Sender& sender) {
    if constexpr (std::is_base_of_v<CtlBase, Sender>)
        return sender.widget().objectName();
    else
        return static_cast<const QObject&>(sender).objectName();
}

// Connects a control's event to a handler through the boundary; `owner` (a form or user control) names it in the
// error report and bounds the connection's life.
template <typename Sender, typename Signal, typename Handler>
QMetaObject::Connection OnEvent(QObject* owner, Sender& sender, Signal signal, Handler handler) {
    using C = typename detail::MemberClass<Signal>::type;
    auto* source = static_cast<C*>(signalSource(sender, signal));
    const QString where = owner->objectName() + QLatin1Char('.') + senderName(sender) + QLatin1Char('_') +
                          QString::fromLatin1(QMetaMethod::fromSignal(signal).name());
    return ConnectHandler(source, signal, owner, handler, where);
}

}  // namespace vb
