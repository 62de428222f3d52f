#pragma once
// An operator for tests: answers from a queue, records every prompt, and turns the end of the program into
// ProgramEnded. A prompt with nothing scripted for it is recorded as unexpected and throws UnexpectedPrompt.
#include "platform/ui/Operator.h"

#include <QList>
#include <QStringList>
#include <deque>
#include <exception>
#include <functional>

namespace ui {

struct UnexpectedPrompt : std::exception {
    const char* what() const noexcept override { return "unexpected operator prompt"; }
};

struct Prompt {
    enum Kind { Message, Input, File, Modal, End, Preview };
    Kind kind = Message;
    QString text;       // message prompt, input prompt, file dialog title, the form's object/class name, or the
                        // plain text of a previewed document
    QString title;
    int buttons = 0;    // message boxes: the style flags; end of program: the exit code
    bool masked = false;  // an input box whose typing is hidden (PasswordBox)
};

class ScriptedOperator : public Operator {
public:
    using ModalHandler = std::function<int(QWidget&)>;

    // Next message box gets `code`; when `expect` is given the prompt text must contain it.
    ScriptedOperator& answer(int code, const QString& expect = QString());
    ScriptedOperator& input(const QString& text, const QString& expect = QString());
    ScriptedOperator& file(const QString& path);
    // Next modal form is handed to `handler` (which fills it, clicks its buttons, ...); its return is the result.
    ScriptedOperator& modal(ModalHandler handler);

    const QList<Prompt>& prompts() const { return prompts_; }
    // Messages of prompts that found nothing scripted, or whose text did not match.
    const QStringList& unexpected() const { return unexpected_; }
    // Scripted answers not yet used.
    int pending() const;

    int msgBox(const QString& prompt, int buttons, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString passwordBox(const QString& prompt, const QString& title) override;
    QString openFile(const QString& title, const QString& filter, const QString& initialDir) override;
    int showModal(QWidget& form) override;
    // Recorded only: the operator closes the preview at once.
    void printPreview(QTextDocument& document, const QString& title) override;
    void doEvents() override;
    [[noreturn]] void endProgram(int code) override;

private:
    struct Scripted {
        Prompt::Kind kind;
        int code = 0;
        QString text;
        QString expect;
        ModalHandler handler;
    };
    Scripted take(Prompt::Kind kind, const Prompt& prompt);

    std::deque<Scripted> queue_;
    QList<Prompt> prompts_;
    QStringList unexpected_;
};

// Installs a scripted operator for the lifetime of this object.
class ScopedOperator {
public:
    explicit ScopedOperator(Operator& op) { setOperator(&op); }
    ~ScopedOperator() { setOperator(nullptr); }
    ScopedOperator(const ScopedOperator&) = delete;
    ScopedOperator& operator=(const ScopedOperator&) = delete;
};

}  // namespace ui
