/*
 * Wraps a QTimer so that it runs while enabled with a positive interval; both setters go through
 * update(), which restarts or stops it.
 */
#include "platform/ui/Timer.h"

#include "platform/ui/Form.h"

namespace vb {

Timer::Timer(QObject* owner, const QString& name) : QObject(owner) {
    setObjectName(name);
    // A timer runs while its form is loaded.
    connect(&timer_, &QTimer::timeout, this, [this] {
        // Checked at each timeout: a timer left enabled stays silent until its form is loaded.
        if (auto* form = qobject_cast<Form*>(parent()); form && !form->IsLoaded()) return;
        emit Tick();
    });
}

void Timer::SetInterval(int milliseconds) {
    interval_ = std::max(0, milliseconds);
    update();
}

void Timer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    update();
}

void Timer::update() {
    if (enabled_ && interval_ > 0)
        timer_.start(interval_);
    else
        timer_.stop();
}

void Timer::Fire() {
    emit Tick();
    CheckPending();
}

}  // namespace vb
