/*
 * Declares the operator that shows prompts to a person at the screen and waits for the reply,
 * behind the same interface that other operators implement.
 */
#pragma once
#include "platform/ui/Operator.h"

namespace ui {

// The production operator: real Qt dialogs.
class QtOperator : public Operator {
public:
    int msgBox(const QString& prompt, int buttons, const QString& title) override;
    QString inputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString passwordBox(const QString& prompt, const QString& title) override;
    QString openFile(const QString& title, const QString& filter, const QString& initialDir) override;
    QString saveFile(const QString& title, const QString& filter, const QString& initialPath) override;
    int showModal(QWidget& form) override;
    void printPreview(QTextDocument& document, const QString& title) override;
    void doEvents() override;
    // Callers may rely on control not coming back, so an implementation must leave by exiting.
    [[noreturn]] void endProgram(int code) override;
};

}  // namespace ui
