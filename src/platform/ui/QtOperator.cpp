/*
 * Carries out the program's prompts with blocking Qt dialogs and turns their results into the
 * values callers expect. For message boxes, one style number is split into a button set, an icon
 * and a default button, and the Qt button pressed is mapped back through the same set. Modal forms
 * that are not dialogs get an event loop of their own, and ending the program runs the registered
 * cleanup before the process exits.
 */
#include "platform/ui/QtOperator.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextDocument>
#include <cstdlib>

namespace ui {

namespace {

struct ButtonSet {
    // The order matters: msgBox picks the default button by index and falls back to the first
    // entry's answer.
    QList<QPair<QMessageBox::StandardButton, int>> buttons;  // Qt button, original answer
};

ButtonSet buttonsFor(int style) {
    using B = QMessageBox;
    // The low three bits select the buttons: vbYesNo + vbQuestion is 4 + 32 = 36, and 36 & 7 gives
    // 4 again.
    switch (style & 7) {
    case vbOKCancel: return {{{B::Ok, vbOK}, {B::Cancel, vbCancel}}};
    case vbAbortRetryIgnore: return {{{B::Abort, vbAbort}, {B::Retry, vbRetry}, {B::Ignore, vbIgnore}}};
    case vbYesNoCancel: return {{{B::Yes, vbYes}, {B::No, vbNo}, {B::Cancel, vbCancel}}};
    case vbYesNo: return {{{B::Yes, vbYes}, {B::No, vbNo}}};
    case vbRetryCancel: return {{{B::Retry, vbRetry}, {B::Cancel, vbCancel}}};
    default: return {{{B::Ok, vbOK}}};
    }
}

QMessageBox::Icon iconFor(int style) {
    // The icon is compared as a whole field, not bit by bit, because vbExclamation (48) contains
    // the bits of both vbCritical (16) and vbQuestion (32).
    switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

int QtOperator::msgBox(const QString& prompt, int buttons, const QString& title) {
    QMessageBox box(iconFor(buttons), title.isEmpty() ? QApplication::applicationName() : title, prompt);
    const ButtonSet set = buttonsFor(buttons);
    QMessageBox::StandardButtons all;
    for (const auto& b : set.buttons) all |= b.first;
    box.setStandardButtons(all);
    const int defaultIndex = (buttons & vbDefaultButton3) ? 2 : (buttons & vbDefaultButton2) ? 1 : 0;
    // A default beyond the set is ignored: vbDefaultButton3 with Yes/No gives index 2 of 2
    // buttons, and the choice is left to Qt.
    if (defaultIndex < set.buttons.size()) box.setDefaultButton(set.buttons[defaultIndex].first);
    const auto chosen = static_cast<QMessageBox::StandardButton>(box.exec());
    for (const auto& b : set.buttons)
        if (b.first == chosen) return b.second;
    // Closed with Esc or the window button: the cancelling answer of the set.
    if (all & QMessageBox::Cancel) return vbCancel;
    if (all & QMessageBox::No) return vbNo;
    // Neither Cancel nor No is in the set: Abort/Retry/Ignore answers vbAbort, a lone OK answers
    // vbOK.
    return set.buttons.front().second;
}

QString QtOperator::inputBox(const QString& prompt, const QString& title, const QString& defaultText) {
    bool ok = false;
    const QString text = QInputDialog::getText(nullptr, title, prompt, QLineEdit::Normal, defaultText, &ok);
    // Cancelling gives a null string, which isEmpty() cannot tell from OK on an empty field.
    return ok ? text : QString();
}

QString QtOperator::passwordBox(const QString& prompt, const QString& title) {
    bool ok = false;
    const QString text = QInputDialog::getText(nullptr, title, prompt, QLineEdit::Password, QString(), &ok);
    return ok ? text : QString();
}

QString QtOperator::openFile(const QString& title, const QString& filter, const QString& initialDir) {
    return QFileDialog::getOpenFileName(nullptr, title, initialDir, filter);
}

QString QtOperator::saveFile(const QString& title, const QString& filter, const QString& initialPath) {
    return QFileDialog::getSaveFileName(nullptr, title, initialPath, filter);
}

void QtOperator::printPreview(QTextDocument& document, const QString& title) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    QPrintPreviewDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(title.isEmpty() ? QStringLiteral("Vista previa") : title);
    // The preview asks for its pages through this signal. The document is captured by reference,
    // which holds because exec() blocks until the dialog closes.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&document](QPrinter* p) { document.print(p); });
    dialog.exec();
}

int QtOperator::showModal(QWidget& form) {
    if (auto* dialog = qobject_cast<QDialog*>(&form)) return dialog->exec();
    // A plain window shown modally: wait until it closes.
    QPointer<QWidget> guard(&form);
    // The form must outlive its closing so that the caller can still read it; the guard covers a
    // form deleted by other means.
    form.setAttribute(Qt::WA_DeleteOnClose, false);
    // Modality has to be set before show(), since Qt does not apply a change to a visible window.
    form.setWindowModality(Qt::ApplicationModal);
    form.show();
    QEventLoop loop;
    while (guard && form.isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
    return 0;
}

void QtOperator::doEvents() { QCoreApplication::processEvents(); }

void QtOperator::endProgram(int code) {
    // _Exit runs no destructors or atexit handlers, so cleanup has to happen here first.
    RunAtProgramEnd();
    std::_Exit(code);
}

}  // namespace ui
