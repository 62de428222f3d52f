#include "platform/ui/Operator.h"

#include "platform/ui/QtOperator.h"

#include <cstdlib>
#include <utility>

namespace ui {

namespace {
Operator* installed = nullptr;
std::function<void()>& atProgramEnd() {
    static std::function<void()> work;
    return work;
}
}  // namespace

void SetAtProgramEnd(std::function<void()> work) { atProgramEnd() = std::move(work); }

void RunAtProgramEnd() {
    // Once: an end reached again from inside the work ends at once.
    const std::function<void()> work = std::exchange(atProgramEnd(), {});
    if (work) work();
}

Operator& currentOperator() {
    static QtOperator qtOperator;
    return installed ? *installed : qtOperator;
}

void setOperator(Operator* op) { installed = op; }

int MsgBox(const QString& prompt, int buttons, const QString& title) {
    return currentOperator().msgBox(prompt, buttons, title);
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    return currentOperator().inputBox(prompt, title, defaultText);
}

QString PasswordBox(const QString& prompt, const QString& title) {
    return currentOperator().passwordBox(prompt, title);
}

void PrintPreview(QTextDocument& document, const QString& title) {
    currentOperator().printPreview(document, title);
}

QString OpenFileDialog(const QString& title, const QString& filter, const QString& initialDir) {
    return currentOperator().openFile(title, filter, initialDir);
}

QString SaveFileDialog(const QString& title, const QString& filter, const QString& initialPath) {
    return currentOperator().saveFile(title, filter, initialPath);
}

int ShowModal(QWidget& form) { return currentOperator().showModal(form); }

void DoEvents() { currentOperator().doEvents(); }

void EndProgram(int code) {
    currentOperator().endProgram(code);
    RunAtProgramEnd();
    std::_Exit(code);  // an operator that returned: end all the same
}

}  // namespace ui
