#include "platform/ui/OptionButton.h"

namespace vb {

OptionButton::OptionButton(QWidget* container, const QString& name) : Ctl<QRadioButton>(container, name) {
    // Qt's auto-exclusive radio buttons form one group per parent widget: the original's group per container.
    connect(this, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !quiet_) emit events().Click();
    });
}

bool OptionButton::Value() const {
    touch();
    return isChecked();
}

void OptionButton::SetValue(bool value) {
    touch();
    quiet_ = true;
    if (value) {
        setChecked(true);
    } else if (isChecked()) {
        // An exclusive group keeps one checked; the original lets code clear it.
        setAutoExclusive(false);
        setChecked(false);
        setAutoExclusive(true);
    }
    quiet_ = false;
    if (value) {
        emit events().Click();
        CheckPending();
    }
}

QString OptionButton::Caption() const {
    touch();
    return text();
}

void OptionButton::SetCaption(const QString& caption) {
    touch();
    setText(caption);
}

void OptionButton::saveDesign() {
    CtlBase::saveDesign();
    designValue_ = isChecked();
}

void OptionButton::restoreDesign() {
    CtlBase::restoreDesign();
    quiet_ = true;
    setAutoExclusive(false);
    setChecked(designValue_);
    setAutoExclusive(true);
    quiet_ = false;
}

void OptionButton::copyDesign(CtlBase& from) {
    CtlBase::copyDesign(from);
    setText(static_cast<OptionButton&>(from).text());
}

}  // namespace vb
