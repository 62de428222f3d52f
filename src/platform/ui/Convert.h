#pragma once
// One place for the original platform's numbers: key codes, the Shift mask and the KeyPress character of a Qt key
// event; colours kept as 0x00BBGGRR / 0x800000nn numbers; twips geometry; font names.
#include "platform/ui/Operator.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <cstdint>

class QKeyEvent;

namespace vb {

// Key codes of the original (virtual-key codes).
enum KeyCodeConstants : int {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17, vbKeyMenu = 18,
    vbKeyPause = 19, vbKeyCapital = 20, vbKeyEscape = 27, vbKeySpace = 32, vbKeyPageUp = 33, vbKeyPageDown = 34,
    vbKeyEnd = 35, vbKeyHome = 36, vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39, vbKeyDown = 40,
    vbKeyInsert = 45, vbKeyDelete = 46, vbKey0 = 48, vbKey9 = 57, vbKeyA = 65, vbKeyZ = 90,
    vbKeyNumpad0 = 96, vbKeyNumpad9 = 105, vbKeyMultiply = 106, vbKeyAdd = 107, vbKeySeparator = 108,
    vbKeySubtract = 109, vbKeyDecimal = 110, vbKeyDivide = 111,
    vbKeyF1 = 112, vbKeyF2, vbKeyF3, vbKeyF4, vbKeyF5, vbKeyF6, vbKeyF7, vbKeyF8, vbKeyF9, vbKeyF10, vbKeyF11,
    vbKeyF12
};
// Shift argument of the key and mouse events.
enum ShiftConstants : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
// Button argument of the mouse events.
enum MouseButtonConstants : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
// Show argument.
enum FormShowConstants : int { vbModeless = 0, vbModal = 1 };

// The original key code of a Qt key event; 0 for keys it has none for.
int KeyCodeOf(const QKeyEvent& event);
// The Shift mask of Qt modifiers.
int ShiftOf(Qt::KeyboardModifiers modifiers);
// The single-byte (Windows-1252) character the key types; 0 when it types none. Enter 13, Esc 27, Backspace 8;
// Ctrl with a letter gives its control character (1 to 26).
int KeyAsciiOf(const QKeyEvent& event);
// The Qt key and modifiers that produce an original key code (for the form driver and SendKeys).
Qt::Key QtKeyOf(int keyCode);
Qt::KeyboardModifiers QtModifiersOf(int shift);
// The text a KeyPress character types ("" for 0 and control characters).
QString TextOfKeyAscii(int keyAscii);

// Colours: 0x00BBGGRR, or 0x800000nn for system colour nn.
enum ColorConstants : uint32_t {
    vbBlack = 0x000000, vbRed = 0x0000FF, vbGreen = 0x00FF00, vbYellow = 0x00FFFF, vbBlue = 0xFF0000,
    vbMagenta = 0xFF00FF, vbCyan = 0xFFFF00, vbWhite = 0xFFFFFF,
    vbScrollBars = 0x80000000, vbDesktop = 0x80000001, vbActiveTitleBar = 0x80000002, vbWindowBackground = 0x80000005,
    vbWindowFrame = 0x80000006, vbMenuText = 0x80000007, vbWindowText = 0x80000008, vbButtonFace = 0x8000000F,
    vbButtonShadow = 0x80000010, vbGrayText = 0x80000011, vbButtonText = 0x80000012, vbHighlight = 0x8000000D,
    vbHighlightText = 0x8000000E, vbInfoText = 0x80000017, vbInfoBackground = 0x80000018
};
constexpr uint32_t RGB(int r, int g, int b) {
    return uint32_t(r & 0xFF) | (uint32_t(g & 0xFF) << 8) | (uint32_t(b & 0xFF) << 16);
}
// The Qt colour of an original colour number; system colours come from the application palette.
QColor ColorOf(uint32_t color);
// The colour number of a Qt colour (never a system colour).
uint32_t ColorNumberOf(const QColor& color);

// Twips geometry (15 twips a pixel at 96 dpi), through the seam's one converter.
using ui::PixelsToTwips;
using ui::TwipsToPixels;
QRect TwipsToRect(int left, int top, int width, int height);

// The font family present on the machine for an original font name: a sans ("Tahoma", "MS Sans Serif", "Calibri",
// "Arial", ...), a monospace ("Consolas", "Courier New"), a serif ("Times New Roman"). Unknown names get the sans.
QString FontFamilyFor(const QString& originalName);
// A font of that original name and size in points; the default font of the forms is "MS Sans Serif" 8.25.
QFont FontFor(const QString& originalName, double points, bool bold = false, bool italic = false);

}  // namespace vb
