#include "platform/ui/CommandButton.h"

#include "platform/ui/Form.h"

namespace vb {

CommandButton::CommandButton(QWidget* container, const QString& name) : Ctl<QPushButton>(container, name) {
    // Enter and Esc are the form's to route: Qt's default-button handling never acts.
    setAutoDefault(false);
    QPushButton::setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] { emit events().Click(); });
}

QString CommandButton::Caption() const {
    touch();
    return text();
}

void CommandButton::SetCaption(const QString& caption) {
    touch();
    setText(caption);
}

bool CommandButton::Default() const {
    touch();
    Form* f = form();
    return f && f->DefaultButton() == this;
}

void CommandButton::SetDefault(bool on) {
    Form* f = form();
    if (!f) return;
    if (on)
        f->SetDefaultButton(this);
    else if (f->DefaultButton() == this)
        f->SetDefaultButton(nullptr);
}

bool CommandButton::Cancel() const {
    touch();
    Form* f = form();
    return f && f->CancelButton() == this;
}

void CommandButton::SetCancel(bool on) {
    Form* f = form();
    if (!f) return;
    if (on)
        f->SetCancelButton(this);
    else if (f->CancelButton() == this)
        f->SetCancelButton(nullptr);
}

void CommandButton::SetStyle(int style) { style_ = style; }

QIcon CommandButton::Picture() const {
    touch();
    return icon();
}

void CommandButton::SetPicture(const QIcon& picture) {
    touch();
    setIcon(picture);
}

void CommandButton::Press() {
    if (isEnabled() && isVisible()) click();
}

void CommandButton::applyColors() { CtlBase::applyColors(); }

void CommandButton::saveDesign() {
    CtlBase::saveDesign();
    designCaption_ = text();
}

void CommandButton::restoreDesign() {
    CtlBase::restoreDesign();
    setText(designCaption_);
}

void CommandButton::copyDesign(CtlBase& from) {
    CtlBase::copyDesign(from);
    auto& other = static_cast<CommandButton&>(from);
    setText(other.text());
    setIcon(other.icon());
    style_ = other.style_;
}

}  // namespace vb
