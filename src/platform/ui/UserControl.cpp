/*
 * Drives a user control through its life and keeps its saved properties. The life-cycle methods
 * call the overridable UserControl_ handlers through runEvent, which names the event after the
 * control for RunHandler. The flags initialised_ and terminated_ decide which handler a load or an
 * unload reaches, and the bag filled by WriteProperties is the one the next ReadProperties hands
 * back.
 */
#include "platform/ui/UserControl.h"

#include <QFontMetrics>

namespace vb {

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
    return values_.value(name.toUpper(), defaultValue);
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) {
    // An equal value also erases an older entry, which a later read would otherwise return instead
    // of the default. An invalid default means none was given, so the value is stored.
    if (defaultValue.isValid() && value == defaultValue)
        values_.remove(name.toUpper());
    else
        values_.insert(name.toUpper(), value);
}

UserControl::UserControl(QWidget* container, const QString& name) : Ctl<QWidget>(container, name) {
    setFocusPolicy(Qt::NoFocus);
}

UserControl::~UserControl() = default;

void UserControl::runEvent(const char* name, const std::function<void()>& body) {
    RunHandler(objectName() + QLatin1Char('.') + QLatin1String(name), body);
}

void UserControl::PropertyChanged(const QString& name) {
    if (!changed_.contains(name)) changed_.append(name);
}

int UserControl::TextWidth(const QString& text) const {
    return PixelsToTwips(QFontMetrics(font()).horizontalAdvance(text));
}

int UserControl::TextHeight(const QString& text) const {
    // A line feed at the end opens one more line: "a" followed by a line feed measures two.
    const qsizetype lines = std::max<qsizetype>(1, text.split(QLatin1Char('\n')).size());
    return PixelsToTwips(QFontMetrics(font()).height() * int(lines));
}

void UserControl::InitProperties() {
    initialised_ = true;
    terminated_ = false;
    runEvent("UserControl_InitProperties", [this] { UserControl_InitProperties(); });
}

void UserControl::ReadProperties() {
    if (!initialised_) {
        InitProperties();
        return;
    }
    // Re-arms Terminate, which would otherwise ignore the unload that follows a reload.
    terminated_ = false;
    runEvent("UserControl_ReadProperties", [this] { UserControl_ReadProperties(bag_); });
}

void UserControl::WriteProperties() {
    runEvent("UserControl_WriteProperties", [this] { UserControl_WriteProperties(bag_); });
    changed_.clear();
}

void UserControl::Terminate() {
    if (terminated_) return;
    // Set before the handler runs, so a Terminate called from inside it returns at once.
    terminated_ = true;
    runEvent("UserControl_Terminate", [this] { UserControl_Terminate(); });
}

void UserControl::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    runEvent("UserControl_Resize", [this] { UserControl_Resize(); });
}

QWidget* UserControl::focusTarget() {
    // The first control inside that can take the focus.
    for (QWidget* w : findChildren<QWidget*>()) {
        auto* c = dynamic_cast<CtlBase*>(w);
        if (!c || c == this || !c->owns(w)) continue;
        QWidget* t = c->focusTarget();
        if (t && t->isEnabled() && (t->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(this)) return t;
    }
    return this;
}

}  // namespace vb
