/*
 * Keeps the tick state in the Qt widget itself and translates it to 0, 1 or 2. Click has two
 * sources: Qt's clicked signal for the operator, and SetValue for code. Restoring or copying a
 * design sets the state directly, so neither raises Click.
 */
#include "platform/ui/CheckBox.h"

namespace vb {

CheckBox::CheckBox(QWidget* container, const QString& name) : Ctl<QCheckBox>(container, name) {
    // The operator's click (mouse or Space); a change by code raises Click in SetValue.
    connect(this, &QCheckBox::clicked, this, [this] {
        if (!quiet_) emit events().Click();
    });
}

int CheckBox::Value() const {
    touch();
    switch (checkState()) {
    case Qt::Checked: return vbChecked;
    case Qt::PartiallyChecked: return vbGrayed;
    default: return vbUnchecked;
    }
}

void CheckBox::SetValue(int value) {
    touch();
    if (value < 0 || value > 2) vb::raise(err::InvalidPropertyValue);
    // Writing the value already held ends here without Click, so a handler that writes the same
    // value back does not recurse.
    if (value == Value()) return;
    quiet_ = true;
    if (value == vbGrayed) setTristate(true);
    setCheckState(value == vbChecked ? Qt::Checked : value == vbGrayed ? Qt::PartiallyChecked : Qt::Unchecked);
    quiet_ = false;
    // Raised after the state is set, so a handler reading Value gets the new one.
    emit events().Click();
    CheckPending();
}

QString CheckBox::Caption() const {
    touch();
    return text();
}

void CheckBox::SetCaption(const QString& caption) {
    touch();
    setText(caption);
}

void CheckBox::saveDesign() {
    CtlBase::saveDesign();
    // A grey box is stored as 2, which restoreDesign turns back into PartiallyChecked.
    designValue_ = checkState() == Qt::Checked ? 1 : checkState() == Qt::PartiallyChecked ? 2 : 0;
}

void CheckBox::restoreDesign() {
    CtlBase::restoreDesign();
    quiet_ = true;
    setCheckState(designValue_ == 1 ? Qt::Checked : designValue_ == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    quiet_ = false;
}

void CheckBox::copyDesign(CtlBase& from) {
    CtlBase::copyDesign(from);
    // The cast is unchecked: the caller must pass a CheckBox.
    auto& other = static_cast<CheckBox&>(from);
    setText(other.text());
    quiet_ = true;
    setCheckState(other.checkState());
    quiet_ = false;
}

}  // namespace vb
