#include "platform/ui/Operator.h"

#include "platform/ui/QtOperator.h"
#include "platform/ui/TrabajoLargo.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdlib>
#include <utility>

namespace ui {

namespace {
Operator* installed = nullptr;
std::function<void()>& atProgramEnd() {
    static std::function<void()> work;
    return work;
}
int trabajos = 0;     // long work running
int atendiendo = 0;   // of which, serving the window's messages

// Marks the messages served in the middle of long work.
class Atencion {
public:
    Atencion() : activa_(trabajos > 0) {
        if (activa_) ++atendiendo;
    }
    ~Atencion() {
        if (activa_) --atendiendo;
    }
    Atencion(const Atencion&) = delete;
    Atencion& operator=(const Atencion&) = delete;

private:
    bool activa_;
};
}  // namespace

void SetAtProgramEnd(std::function<void()> work) { atProgramEnd() = std::move(work); }

void RunAtProgramEnd() {
    // Once: an end reached again from inside the work ends at once.
    const std::function<void()> work = std::exchange(atProgramEnd(), {});
    if (work) work();
}

TrabajoLargo::TrabajoLargo() { ++trabajos; }
TrabajoLargo::~TrabajoLargo() { --trabajos; }
bool TrabajoLargo::EnCurso() { return trabajos > 0; }
bool TrabajoLargo::Atendiendo() { return atendiendo > 0; }

Operator& currentOperator() {
    static QtOperator qtOperator;
    return installed ? *installed : qtOperator;
}

void setOperator(Operator* op) { installed = op; }

int MsgBox(const QString& prompt, int buttons, const QString& title) {
    Atencion atencion;
    return currentOperator().msgBox(prompt, buttons, title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    Atencion atencion;
    return currentOperator().inputBox(prompt, title, defaultText);
}

QString PasswordBox(const QString& prompt, const QString& title) {
    Atencion atencion;
    return currentOperator().passwordBox(prompt, title);
}

void PrintPreview(QTextDocument& document, const QString& title) {
    currentOperator().printPreview(document, title);
}

QString OpenFileDialog(const QString& title, const QString& filter, const QString& initialDir) {
    Atencion atencion;
    return currentOperator().openFile(title, filter, initialDir);
}

QString SaveFileDialog(const QString& title, const QString& filter, const QString& initialPath) {
    Atencion atencion;
    return currentOperator().saveFile(title, filter, initialPath);
}

int ShowModal(QWidget& form) {
    Atencion atencion;
    return currentOperator().showModal(form);
}

void DoEvents() {
    Atencion atencion;
    // In long work the operator's input goes only to a modal window; without one it waits.
    if (trabajos > 0 && !QGuiApplication::modalWindow())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    else
        currentOperator().doEvents();
}

void EndProgram(int code) {
    currentOperator().endProgram(code);
    RunAtProgramEnd();
    std::_Exit(code);  // an operator that returned: end all the same
}

}  // namespace ui
