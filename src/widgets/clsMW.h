#pragma once
// Mouse-wheel scrolling for a window that does not scroll with the wheel as the system wants: each wheel message
// over a hooked window scrolls it exactly one line (down when the wheel turns towards the user), whatever the size
// of the step. The hook is an event filter on the window, kept in a table by window; it ends when the object ends.
// A failed hook is reported in the program's event log and in a warning box, and leaves the window without it.
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QWidget;

class clsMW : public QObject {
    Q_OBJECT
public:
    clsMW() = default;
    ~clsMW() override;
    clsMW(const clsMW&) = delete;
    clsMW& operator=(const clsMW&) = delete;

    // Hooks the window and watches its wheel messages.
    void InitMouseWheel(QWidget* lhWnd);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Gancho {
        QPointer<QWidget> ventana;
        // Where the window's wheel messages arrive: the window, and for a scroll area its viewport and bars.
        QList<QPointer<QWidget>> vigilados;
    };
    // Answers a wheel message over a hooked window; false when the window's kind takes no scrolling.
    bool ProcesarRueda(QWidget* ventana, int pasos);
    void Reporta(const QString& rutina, const QString& mensaje);
    QList<Gancho> ganchos_;
};
