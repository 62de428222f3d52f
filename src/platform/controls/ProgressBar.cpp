/*
 * Keeps the range and the value as doubles and draws them on an integer bar as a share of a fixed
 * number of steps. The setters check their argument before storing it, so a refused call leaves
 * the old state. Moving a limit past the value drags the value along; the limits must stay
 * strictly apart, since showValue divides by their difference.
 */
#include "platform/controls/ProgressBar.h"

#include <cmath>

namespace vb {

namespace {
constexpr int kSteps = 10000;  // the bar's resolution: the values are doubles, QProgressBar's ints
[[noreturn]] void invalid() { vb::raise(err::InvalidPropertyValue); }
}  // namespace

ProgressBar::ProgressBar(QWidget* container, const QString& name) : Ctl<QProgressBar>(container, name) {
    setTextVisible(false);
    setRange(0, kSteps);
    setFocusPolicy(Qt::NoFocus);
    showValue();
}

double ProgressBar::Min() const {
    touch();
    return min_;
}

void ProgressBar::SetMin(double min) {
    touch();
    if (min >= max_) invalid();
    min_ = min;
    value_ = std::max(value_, min_);
    showValue();
}

double ProgressBar::Max() const {
    touch();
    return max_;
}

void ProgressBar::SetMax(double max) {
    touch();
    if (max <= min_) invalid();
    max_ = max;
    value_ = std::min(value_, max_);
    showValue();
}

double ProgressBar::Value() const {
    touch();
    return value_;
}

void ProgressBar::SetValue(double value) {
    touch();
    if (value < min_ || value > max_) invalid();
    value_ = value;
    showValue();
}

// With Min 0, Max 200 and Value 50 this is 50 / 200 * 10000, so the bar stands at step 2500.
void ProgressBar::showValue() { setValue(int(std::lround((value_ - min_) / (max_ - min_) * kSteps))); }

void ProgressBar::saveDesign() {
    CtlBase::saveDesign();
    designMin_ = min_;
    designMax_ = max_;
    designValue_ = value_;
}

void ProgressBar::restoreDesign() {
    CtlBase::restoreDesign();
    min_ = designMin_;
    max_ = designMax_;
    value_ = designValue_;
    showValue();
}

}  // namespace vb
