/*
 * Implements a group box whose caption lives in the Qt title, which is saved as designed and put
 * back on restore.
 */
#include "platform/ui/Frame.h"

namespace vb {

Frame::Frame(QWidget* container, const QString& name) : Ctl<QGroupBox>(container, name) {
    setFocusPolicy(Qt::NoFocus);
}

QString Frame::Caption() const {
    touch();
    return title();
}

void Frame::SetCaption(const QString& caption) {
    touch();
    setTitle(caption);
}

void Frame::SetBorderStyle(int style) {
    touch();
    borderStyle_ = style;
    setFlat(style == 0);
}

void Frame::applyColors() {
    CtlBase::applyColors();
    // Without a colour of its own the frame leaves its background unfilled, so the container shows
    // through.
    setAutoFillBackground(backColorSet());
}

void Frame::saveDesign() {
    CtlBase::saveDesign();
    designCaption_ = title();
}

void Frame::restoreDesign() {
    CtlBase::restoreDesign();
    setTitle(designCaption_);
}

}  // namespace vb
