#pragma once
// Long work on the window's thread (a list read, a report written, a script run) that lets the window's messages
// run between its steps. While one runs, DoEvents keeps the windows painted and the timers running, but the
// operator's mouse and keys wait for its end unless an application-modal window is up (the work's own progress
// window with its cancel button, a message box), which Qt then gives them to alone: no action of the operator
// starts other work in the middle of it.

namespace ui {

class TrabajoLargo {
public:
    TrabajoLargo();
    ~TrabajoLargo();
    TrabajoLargo(const TrabajoLargo&) = delete;
    TrabajoLargo& operator=(const TrabajoLargo&) = delete;
    static bool EnCurso();
    // True while long work serves the window's messages (DoEvents, a message box, a modal form): whatever runs
    // now came from a timer or a handler in the middle of that work, not from the work itself, and must not
    // start another piece of it.
    static bool Atendiendo();
};

}  // namespace ui
