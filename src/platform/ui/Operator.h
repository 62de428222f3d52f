#pragma once
// The operator seam: every message box, input box, file dialog, modal form and "end of program" passes here,
// so the program shows Qt dialogs and tests answer from a script.
#include <QString>
#include <exception>

class QTextDocument;
class QWidget;

namespace ui {

// Button and icon flags of the original MsgBox.
enum MsgBoxStyle : int {
    vbOKOnly = 0, vbOKCancel = 1, vbAbortRetryIgnore = 2, vbYesNoCancel = 3, vbYesNo = 4, vbRetryCancel = 5,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
    vbDefaultButton1 = 0, vbDefaultButton2 = 256, vbDefaultButton3 = 512,
    vbApplicationModal = 0, vbSystemModal = 4096
};

// Answer codes of the original MsgBox.
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Thrown by EndProgram under a scripted operator: the program would have ended at once.
struct ProgramEnded : std::exception {
    explicit ProgramEnded(int code) : code(code) {}
    const char* what() const noexcept override { return "program ended"; }
    int code;
};

class Operator {
public:
    virtual ~Operator() = default;
    virtual int msgBox(const QString& prompt, int buttons, const QString& title) = 0;
    // Empty text when the operator cancels, as the original InputBox.
    virtual QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // An input box whose typing is masked (passwords); empty when cancelled. Scripted as an input box.
    virtual QString passwordBox(const QString& prompt, const QString& title) { return inputBox(prompt, title, {}); }
    // Empty text when cancelled. `filter` in Qt form ("Informes (*.rpt)").
    virtual QString openFile(const QString& title, const QString& filter, const QString& initialDir) = 0;
    // The name of a file to write; empty when cancelled. Scripted as a file dialog (the answer is the path).
    virtual QString saveFile(const QString& title, const QString& filter, const QString& initialPath) {
        return openFile(title, filter, initialPath);
    }
    // Shows a form modally and returns its result (QDialog::Accepted / Rejected for dialogs).
    virtual int showModal(QWidget& form) = 0;
    // A print preview of a document, from which the operator prints or closes it (the web browser's preview).
    virtual void printPreview(QTextDocument& document, const QString& title) = 0;
    virtual void doEvents() = 0;
    [[noreturn]] virtual void endProgram(int code) = 0;
};

// The operator in force: the Qt one unless a test installed another.
Operator& currentOperator();
// Installs an operator (nullptr: back to the Qt one). The caller keeps ownership.
void setOperator(Operator* op);

int MsgBox(const QString& prompt, int buttons = vbOKOnly, const QString& title = QString());
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());
QString PasswordBox(const QString& prompt, const QString& title = QString());
QString OpenFileDialog(const QString& title, const QString& filter = QString(), const QString& initialDir = QString());
QString SaveFileDialog(const QString& title, const QString& filter = QString(), const QString& initialPath = QString());
int ShowModal(QWidget& form);
void PrintPreview(QTextDocument& document, const QString& title = QString());
// Lets pending window messages run; long loops call it between steps.
void DoEvents();
// Ends the program at once, with no clean-up, as the original End statement.
[[noreturn]] void EndProgram(int code = 0);

// Twips of the original geometry to pixels at 96 dpi (15 twips a pixel).
constexpr int TwipsToPixels(int twips) { return (twips + (twips >= 0 ? 7 : -7)) / 15; }
constexpr int PixelsToTwips(int pixels) { return pixels * 15; }

}  // namespace ui
