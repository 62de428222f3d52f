/*
 * Wraps a horizontal scroll bar so that each move of its value, by code or by the operator, raises
 * Change through the one valueChanged connection. The setters that can move the value finish with
 * CheckPending, which throws what a Change handler left pending.
 */
#include "platform/ui/HScrollBar.h"

#include <QSignalBlocker>

namespace vb {

HScrollBar::HScrollBar(QWidget* container, const QString& name) : Ctl<QScrollBar>(container, name) {
    setOrientation(Qt::Horizontal);
    setRange(0, 32767);
    setSingleStep(1);
    setPageStep(1);
    setFocusPolicy(Qt::StrongFocus);
    // By the operator or by code: Change whenever the value moves.
    connect(this, &QScrollBar::valueChanged, this, [this] { emit Change(); });
}

int HScrollBar::Min() const {
    touch();
    return minimum();
}
void HScrollBar::SetMin(int value) {
    touch();
    // Raising the minimum can move the value: at 5, a new minimum of 10 takes it to 10 and raises
    // Change.
    setMinimum(value);
    CheckPending();
}
int HScrollBar::Max() const {
    touch();
    return maximum();
}
void HScrollBar::SetMax(int value) {
    touch();
    setMaximum(value);
    CheckPending();
}
int HScrollBar::Value() const {
    touch();
    return value();
}
void HScrollBar::SetValue(int v) {
    touch();
    // Qt would silently clamp a value out of range, so it is refused before it gets there.
    if (v < std::min(minimum(), maximum()) || v > std::max(minimum(), maximum()))
        vb::raise(err::InvalidPropertyValue);
    setValue(v);
    CheckPending();
}
int HScrollBar::SmallChange() const {
    touch();
    return singleStep();
}
void HScrollBar::SetSmallChange(int value) {
    touch();
    setSingleStep(value);
}
int HScrollBar::LargeChange() const {
    touch();
    return pageStep();
}
void HScrollBar::SetLargeChange(int value) {
    touch();
    setPageStep(value);
}

void HScrollBar::saveDesign() {
    CtlBase::saveDesign();
    design_ = {minimum(), maximum(), value()};
}

void HScrollBar::restoreDesign() {
    CtlBase::restoreDesign();
    // Putting the design back must not raise Change. The range goes first, or the value would be
    // clamped to the old limits.
    const QSignalBlocker block(this);
    setRange(design_.min, design_.max);
    setValue(design_.value);
}

}  // namespace vb
