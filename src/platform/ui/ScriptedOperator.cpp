/*
 * Replays scripted answers in place of a person. The builder calls append to one first-in,
 * first-out queue shared by message boxes, inputs, files and modal forms, so the script must
 * follow the order in which the program prompts. Each of those prompts goes through take(), which
 * logs it, checks it against the front entry and either hands that entry over or throws. Previews
 * and the program's end are logged without using the queue.
 */
#include "platform/ui/ScriptedOperator.h"

#include <QCoreApplication>
#include <QTextDocument>
#include <QWidget>

namespace ui {

namespace {
const char* kindName(Prompt::Kind k) {
    switch (k) {
    case Prompt::Message: return "message box";
    case Prompt::Input: return "input box";
    case Prompt::File: return "file dialog";
    case Prompt::Modal: return "modal form";
    case Prompt::End: return "end of program";
    case Prompt::Preview: return "print preview";
    }
    return "?";
}
}  // namespace

// Returns itself so that a script can be chained: after answer(vbYes, "Delete").input("5"), a box
// saying "Delete row?" gets vbYes and pending() drops from 2 to 1.
ScriptedOperator& ScriptedOperator::answer(int code, const QString& expect) {
    queue_.push_back({Prompt::Message, code, {}, expect, {}});
    return *this;
}

ScriptedOperator& ScriptedOperator::input(const QString& text, const QString& expect) {
    queue_.push_back({Prompt::Input, 0, text, expect, {}});
    return *this;
}

ScriptedOperator& ScriptedOperator::file(const QString& path) {
    queue_.push_back({Prompt::File, 0, path, {}, {}});
    return *this;
}

ScriptedOperator& ScriptedOperator::modal(ModalHandler handler) {
    queue_.push_back({Prompt::Modal, 0, {}, {}, std::move(handler)});
    return *this;
}

int ScriptedOperator::pending() const { return int(queue_.size()); }

ScriptedOperator::Scripted ScriptedOperator::take(Prompt::Kind kind, const Prompt& prompt) {
    // Logged before any check, so prompts() also shows the prompt that failed.
    prompts_.append(prompt);
    QString problem;
    if (queue_.empty()) {
        // The multi-argument arg() substitutes in one pass, so a "%1" inside the prompt text is
        // not replaced in turn.
        problem = QStringLiteral("nothing scripted for %1: \"%2\" (%3)")
                      .arg(QLatin1String(kindName(kind)), prompt.text, prompt.title);
    } else if (queue_.front().kind != kind) {
        problem = QStringLiteral("%1 \"%2\" came where a %3 was scripted")
                      .arg(QLatin1String(kindName(kind)), prompt.text, QLatin1String(kindName(queue_.front().kind)));
    } else if (!queue_.front().expect.isEmpty() && !prompt.text.contains(queue_.front().expect)) {
        problem = QStringLiteral("%1 \"%2\" does not contain \"%3\"")
                      .arg(QLatin1String(kindName(kind)), prompt.text, queue_.front().expect);
    }
    if (!problem.isEmpty()) {
        unexpected_.append(problem);
        // The front entry is still queued at this point, so a mismatch uses up no answer and
        // pending() keeps counting it.
        throw UnexpectedPrompt();
    }
    // The entry is moved out and removed before its handler runs, so prompts raised inside a modal
    // form meet the entries scripted after it.
    Scripted s = std::move(queue_.front());
    queue_.pop_front();
    return s;
}

int ScriptedOperator::msgBox(const QString& prompt, int buttons, const QString& title) {
    return take(Prompt::Message, {Prompt::Message, prompt, title, buttons}).code;
}

QString ScriptedOperator::inputBox(const QString& prompt, const QString& title, const QString&) {
    return take(Prompt::Input, {Prompt::Input, prompt, title, 0}).text;
}

QString ScriptedOperator::passwordBox(const QString& prompt, const QString& title) {
    Prompt p{Prompt::Input, prompt, title, 0};
    p.masked = true;
    return take(Prompt::Input, p).text;
}

QString ScriptedOperator::openFile(const QString& title, const QString&, const QString&) {
    // A file dialog has no prompt text, so its title stands in both fields.
    return take(Prompt::File, {Prompt::File, title, title, 0}).text;
}

int ScriptedOperator::showModal(QWidget& form) {
    // An unnamed form is logged under its class name, so the test can still tell which one opened.
    const QString name = form.objectName().isEmpty() ? QString::fromLatin1(form.metaObject()->className())
                                                     : form.objectName();
    Scripted s = take(Prompt::Modal, {Prompt::Modal, name, form.windowTitle(), 0});
    // A modal entry with an empty handler counts as a form that returned 0.
    return s.handler ? s.handler(form) : 0;
}

void ScriptedOperator::printPreview(QTextDocument& document, const QString& title) {
    prompts_.append({Prompt::Preview, document.toPlainText(), title, 0});
}

void ScriptedOperator::doEvents() { QCoreApplication::processEvents(); }

void ScriptedOperator::endProgram(int code) {
    prompts_.append({Prompt::End, QString(), QString(), code});
    // Throwing unwinds back to the test, which can read the exit code from the exception or from
    // the logged prompt.
    throw ProgramEnded(code);
}

}  // namespace ui
