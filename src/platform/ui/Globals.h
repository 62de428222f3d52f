#pragma once
// The original's global objects and statements that touch the screen: Screen, Clipboard, SendKeys, Shell, DoEvents,
// and the look of the program (style, palette, fonts). App lives in platform/vb/App.h; MsgBox, InputBox, modal
// show and EndProgram in the seam (Operator.h).
#include <QPixmap>
#include <QString>
#include <QStringList>

class QApplication;

namespace vb {

namespace Screen {
// The screen's size in twips.
int Width();
int Height();
// Mouse pointer: 0 default, 11 hourglass; the hourglass shows while any caller holds it.
int MousePointer();
void SetMousePointer(int pointer);
}  // namespace Screen

namespace Clipboard {
void Clear();
QString GetText();
void SetText(const QString& text);
}  // namespace Clipboard

// Only "{TAB}" is used: the focus goes to the next control of the active form in tab order. Any other text raises
// error 5.
void SendKeys(const QString& keys);

// Lets pending events run (the seam's DoEvents), then throws what a handler left pending (Handler.h).
void DoEvents();

// A picture from a file (form icons, images); "" gives an empty picture, a file missing or unreadable error 53.
QPixmap LoadPicture(const QString& file);

// Starts a program with its arguments, never through a shell; returns the process id. Error 53 when it cannot
// start.
double Shell(const QString& program, const QStringList& arguments = QStringList());

// The look of the program: Fusion style, the application font ("MS Sans Serif" 8.25 as the fonts present draw it).
void InstallLook(QApplication& app);

}  // namespace vb
