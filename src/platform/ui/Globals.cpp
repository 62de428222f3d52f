/*
 * Gives form code its screen size, mouse pointer, clipboard, Tab key, event pump, picture loading
 * and program start through Qt. Failures come out as vb errors raised to the caller. The calls
 * that can run event handlers, SendKeys and DoEvents, end with CheckPending, so an exception held
 * back by a handler is thrown from the statement that set it off. The pointer value is the one
 * piece of state kept here.
 */
#include "platform/ui/Globals.h"

#include "platform/ui/Form.h"
#include "platform/ui/Handler.h"
#include "platform/ui/Operator.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleFactory>

namespace vb {

namespace Screen {

namespace {
int pointer = 0;
}

int Width() {
    QScreen* s = QApplication::primaryScreen();
    return s ? PixelsToTwips(s->geometry().width()) : 0;
}

int Height() {
    QScreen* s = QApplication::primaryScreen();
    return s ? PixelsToTwips(s->geometry().height()) : 0;
}

int MousePointer() { return pointer; }

void SetMousePointer(int value) {
    if (value == pointer) return;
    // At most one override cursor of ours is on Qt's stack: the old one is popped before another
    // is pushed. Going 0, 11, 0 pushes the wait cursor once and pops it once; a push without the
    // pop would leave a cursor behind.
    if (pointer != 0) QApplication::restoreOverrideCursor();
    pointer = value;
    if (value == 11)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (value != 0)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
}

}  // namespace Screen

namespace Clipboard {
void Clear() { QApplication::clipboard()->clear(); }
QString GetText() { return QApplication::clipboard()->text(); }
void SetText(const QString& text) { QApplication::clipboard()->setText(text); }
}  // namespace Clipboard

void SendKeys(const QString& keys) {
    if (keys.compare(QLatin1String("{TAB}"), Qt::CaseInsensitive) != 0)
        vb::raise(err::InvalidProcedureCall, QStringLiteral("SendKeys: solo se admite {TAB}"));
    QWidget* focused = QApplication::focusWidget();
    Form* form = focused ? qobject_cast<Form*>(focused->window()) : qobject_cast<Form*>(QApplication::activeWindow());
    if (!form) return;
    // With no focused widget, the walk starts from the control that last had the focus on the
    // active form.
    CtlBase* from = focused ? CtlBase::of(focused) : form->ActiveControl();
    if (CtlBase* next = form->NextControl(from, true)) next->focusTarget()->setFocus(Qt::TabFocusReason);
    CheckPending();
}

void DoEvents() {
    ui::DoEvents();
    CheckPending();
}

QPixmap LoadPicture(const QString& file) {
    if (file.isEmpty()) return QPixmap();
    QPixmap picture(file);
    if (picture.isNull()) vb::raise(err::FileNotFound, QStringLiteral("File not found: %1").arg(file));
    return picture;
}

double Shell(const QString& program, const QStringList& arguments) {
    QString path = program;
    // An absolute path that exists is taken as it is; anything else is searched for in the
    // executable path. A name not found there stays unchanged and must pass the executable test
    // below.
    if (!QFileInfo(path).isAbsolute() || !QFileInfo::exists(path)) {
        const QString found = QStandardPaths::findExecutable(program);
        if (!found.isEmpty()) path = found;
    }
    qint64 pid = 0;
    if (!QFileInfo(path).isExecutable() || !QProcess::startDetached(path, arguments, QString(), &pid))
        vb::raise(err::FileNotFound, QStringLiteral("No se encontró el archivo %1").arg(program));
    return double(pid);
}

void InstallLook(QApplication& app) {
    app.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Follows setStyle because the palette is taken from the style just installed.
    app.setPalette(app.style()->standardPalette());
    app.setFont(FontFor(QStringLiteral("MS Sans Serif"), 8.25));
}

}  // namespace vb
