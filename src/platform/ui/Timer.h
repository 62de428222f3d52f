#pragma once
// Timer: raises Timer every Interval milliseconds while Enabled and Interval > 0. Not a widget: its handler is
// connected through its form's On like any other event; tests may call Fire() instead of waiting.
#include <QObject>
#include <QTimer>

namespace vb {

class Timer : public QObject {
    Q_OBJECT
public:
    Timer(QObject* owner, const QString& name);

    int Interval() const { return interval_; }
    void SetInterval(int milliseconds);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Raises the event now (tests).
    void Fire();

signals:
    // The original's Timer event (a member cannot bear the class's name).
    void Tick();

private:
    void update();
    QTimer timer_;
    int interval_ = 0;
    bool enabled_ = true;
};

}  // namespace vb
