#pragma once
// The base of the system's own controls (the paged grid, the date range). A user control is a control on its host
// form (Ctl<QWidget>: Name, geometry, focus, the common events) holding controls of its own, whose handlers it
// connects with On(...) through the same boundary as a form. With KeyPreview it sees the keys of its inner controls
// after the form and before the control (UserControl_KeyDown ...; KeyCode 0 stops the key).
// Life: when its form loads, InitProperties runs the first time and ReadProperties (with what WriteProperties saved
// at the last Unload) afterwards; Resize follows its size; Terminate runs when its form unloads.
#include "platform/ui/Ctl.h"

#include <QMap>
#include <QVariant>

namespace vb {

// The property store of a user control.
class PropertyBag {
public:
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = QVariant()) const;
    // A value equal to the default is not stored, as the original.
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = QVariant());
    bool isEmpty() const { return values_.isEmpty(); }
    QStringList names() const { return values_.keys(); }

private:
    QMap<QString, QVariant> values_;  // names compared without case (stored upper-cased)
};

class UserControl : public Ctl<QWidget> {
    Q_OBJECT
public:
    UserControl(QWidget* container, const QString& name);
    ~UserControl() override;

    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool on) { keyPreview_ = on; }

    // Marks a property as changed by the host (the original's hint that the bag must be written).
    void PropertyChanged(const QString& name = QString());
    // Twips of a text in the control's font.
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

    // Run by the host form's load and unload (see above); public for hosts that build controls at run time.
    void InitProperties();
    void ReadProperties();
    void WriteProperties();
    void Terminate();
    const PropertyBag& Properties() const { return bag_; }

    // Connects an event of an inner control (or of every element of an inner control array) to a handler of this
    // control, through the handler boundary.
    template <typename Sender, typename Signal, typename Handler>
    QMetaObject::Connection On(Sender& sender, Signal signal, Handler handler) {
        return OnEvent(this, sender, signal, handler);
    }
    template <typename T, typename Signal, typename Handler>
    void On(ControlArray<T>& array, Signal signal, Handler handler) {
        array.On(signal, handler);
    }

    UserControl* asUserControl() override { return this; }
    QWidget* focusTarget() override;

protected:
    virtual void UserControl_InitProperties() {}
    virtual void UserControl_ReadProperties(PropertyBag& PropBag) { (void)PropBag; }
    virtual void UserControl_WriteProperties(PropertyBag& PropBag) { (void)PropBag; }
    virtual void UserControl_Resize() {}
    virtual void UserControl_Terminate() {}
    virtual void UserControl_KeyDown(int& KeyCode, int Shift) { (void)KeyCode, (void)Shift; }
    virtual void UserControl_KeyPress(int& KeyAscii) { (void)KeyAscii; }
    virtual void UserControl_KeyUp(int& KeyCode, int Shift) { (void)KeyCode, (void)Shift; }

    void resizeEvent(QResizeEvent* e) override;
    uint32_t defaultBackColor() const override { return vbButtonFace; }

private:
    friend class KeyRouter;
    void runEvent(const char* name, const std::function<void()>& body);

    bool keyPreview_ = false;
    bool initialised_ = false;
    bool terminated_ = false;
    PropertyBag bag_;
    QStringList changed_;
};

}  // namespace vb
