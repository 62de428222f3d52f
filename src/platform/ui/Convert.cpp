/*
 * Translates between Qt's keys, modifiers, colours, rectangles and fonts and the numbers and names
 * the forms use. A key event is read in two independent ways: KeyCodeOf() tells which key it was,
 * KeyAsciiOf() which character it types, and either may be 0 while the other is not. QtKeyOf() and
 * QtModifiersOf() go the other way, and the key table serves both directions. The functions keep
 * no state; system colours and font families are looked up at each call, so the application object
 * must exist.
 */
#include "platform/ui/Convert.h"

#include "platform/vb/Cp1252.h"

#include <QApplication>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QPalette>

namespace vb {

namespace {

// One row of the table searched in both directions, where the first match wins. Row order
// therefore matters for shared codes: vbKeyTab turns back into Key_Tab, not Key_Backtab, and 187
// into Key_Plus, not Key_Equal.
struct KeyPair {
    Qt::Key qt;
    int code;
};

// Keys whose code does not follow from the key itself.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, vbKeyBack}, {Qt::Key_Tab, vbKeyTab}, {Qt::Key_Backtab, vbKeyTab},
    {Qt::Key_Return, vbKeyReturn}, {Qt::Key_Enter, vbKeyReturn}, {Qt::Key_Shift, vbKeyShift},
    {Qt::Key_Control, vbKeyControl}, {Qt::Key_Alt, vbKeyMenu}, {Qt::Key_Pause, vbKeyPause},
    {Qt::Key_CapsLock, vbKeyCapital}, {Qt::Key_Escape, vbKeyEscape}, {Qt::Key_Space, vbKeySpace},
    {Qt::Key_PageUp, vbKeyPageUp}, {Qt::Key_PageDown, vbKeyPageDown}, {Qt::Key_End, vbKeyEnd},
    {Qt::Key_Home, vbKeyHome}, {Qt::Key_Left, vbKeyLeft}, {Qt::Key_Up, vbKeyUp}, {Qt::Key_Right, vbKeyRight},
    {Qt::Key_Down, vbKeyDown}, {Qt::Key_Insert, vbKeyInsert}, {Qt::Key_Delete, vbKeyDelete},
    // Punctuation keys of a Spanish/US keyboard, as the OEM codes of the original.
    {Qt::Key_Semicolon, 186}, {Qt::Key_Plus, 187}, {Qt::Key_Equal, 187}, {Qt::Key_Comma, 188},
    {Qt::Key_Minus, 189}, {Qt::Key_Period, 190}, {Qt::Key_Slash, 191}, {Qt::Key_QuoteLeft, 192},
    {Qt::Key_BracketLeft, 219}, {Qt::Key_Backslash, 220}, {Qt::Key_BracketRight, 221}, {Qt::Key_Apostrophe, 222},
};

// Returns 0 for a keypad key without a code of its own, such as an arrow with Num Lock off, and
// KeyCodeOf() then treats it like the ordinary key. Keypad 5 gives 96 + 5 = 101. Period and comma
// share one code because the decimal key's character depends on the layout.
int keypadCode(int key) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return vbKeyNumpad0 + (key - Qt::Key_0);
    switch (key) {
    case Qt::Key_Asterisk: return vbKeyMultiply;
    case Qt::Key_Plus: return vbKeyAdd;
    case Qt::Key_Minus: return vbKeySubtract;
    case Qt::Key_Period:
    case Qt::Key_Comma: return vbKeyDecimal;
    case Qt::Key_Slash: return vbKeyDivide;
    case Qt::Key_Enter:
    case Qt::Key_Return: return vbKeyReturn;
    default: return 0;
    }
}

}  // namespace

int KeyCodeOf(const QKeyEvent& event) {
    const int key = event.key();
    // The keypad goes first because Qt gives both 7 keys the same Key_7: the keypad one must
    // become 103, the top-row one 55.
    if (event.modifiers() & Qt::KeypadModifier) {
        if (int code = keypadCode(key)) return code;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return vbKeyA + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return vbKey0 + (key - Qt::Key_0);
    // The codes run on past the last named constant: F24 gives 112 + 23 = 135.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return vbKeyF1 + (key - Qt::Key_F1);
    for (const KeyPair& p : kKeys)
        if (p.qt == key) return p.code;
    // Letters with accents and the like: the code of their base letter, when there is one.
    const QString text = event.text();
    if (text.size() == 1) {
        // Decomposition splits "é" into "e" and a combining accent; the first character in upper
        // case is "E", code 69.
        const QString base = text.normalized(QString::NormalizationForm_D).left(1).toUpper();
        const ushort u = base.isEmpty() ? 0 : base[0].unicode();
        if (u >= 'A' && u <= 'Z') return u;
    }
    return 0;
}

// The masks add up, so Ctrl with Shift gives 3. Other modifiers, such as Meta or the keypad flag,
// are dropped.
int ShiftOf(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) shift |= vbShiftMask;
    if (modifiers & Qt::ControlModifier) shift |= vbCtrlMask;
    if (modifiers & Qt::AltModifier) shift |= vbAltMask;
    return shift;
}

int KeyAsciiOf(const QKeyEvent& event) {
    const int key = event.key();
    // These keys are settled before the modifiers are looked at, so Ctrl+Enter also gives 13.
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 0;  // Tab moves the focus; it types nothing
    default: break;
    }
    const Qt::KeyboardModifiers mods = event.modifiers();
    // Ctrl+C gives 3. With Alt held as well, the next test returns 0.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return 1 + (key - Qt::Key_A);
    if (mods & (Qt::ControlModifier | Qt::AltModifier)) return 0;
    const QString text = event.text();
    if (text.size() != 1) return 0;
    const QChar c = text[0];
    if (c.unicode() < 32 || c.unicode() == 127) return 0;
    // A negative result means the character has no Windows-1252 byte; it is reported as typing
    // nothing.
    const int byte = cp1252::fromUnicode(c);
    return byte < 0 ? 0 : byte;
}

// Keypad digits come back as plain digit keys: 101 gives Key_5. An event built from it needs
// Qt::KeypadModifier for KeyCodeOf() to return 101 again rather than 53.
Qt::Key QtKeyOf(int keyCode) {
    if (keyCode >= vbKeyA && keyCode <= vbKeyZ) return Qt::Key(Qt::Key_A + (keyCode - vbKeyA));
    if (keyCode >= vbKey0 && keyCode <= vbKey9) return Qt::Key(Qt::Key_0 + (keyCode - vbKey0));
    if (keyCode >= vbKeyNumpad0 && keyCode <= vbKeyNumpad9) return Qt::Key(Qt::Key_0 + (keyCode - vbKeyNumpad0));
    if (keyCode >= vbKeyF1 && keyCode <= vbKeyF12) return Qt::Key(Qt::Key_F1 + (keyCode - vbKeyF1));
    switch (keyCode) {
    case vbKeyMultiply: return Qt::Key_Asterisk;
    case vbKeyAdd: return Qt::Key_Plus;
    case vbKeySubtract: return Qt::Key_Minus;
    case vbKeyDecimal: return Qt::Key_Period;
    case vbKeyDivide: return Qt::Key_Slash;
    default: break;
    }
    for (const KeyPair& p : kKeys)
        if (p.code == keyCode) return p.qt;
    return Qt::Key_unknown;
}

Qt::KeyboardModifiers QtModifiersOf(int shift) {
    Qt::KeyboardModifiers m;
    if (shift & vbShiftMask) m |= Qt::ShiftModifier;
    if (shift & vbCtrlMask) m |= Qt::ControlModifier;
    if (shift & vbAltMask) m |= Qt::AltModifier;
    return m;
}

QString TextOfKeyAscii(int keyAscii) {
    // The upper bound also guards the cast below, which would wrap 321 round to 65 and type "A".
    if (keyAscii < 32 || keyAscii > 255) return QString();
    return QString(cp1252::toUnicode(uint8_t(keyAscii)));
}

QColor ColorOf(uint32_t color) {
    // The top bit marks a system colour, and only the low byte then selects it: 0x8000000F is the
    // palette's Button colour. Numbers without a case get the Window colour.
    if (color & 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (color & 0xFF) {
        case 0: return pal.color(QPalette::Button);                 // scroll bars
        case 1: return pal.color(QPalette::Dark);                   // desktop
        case 2: return pal.color(QPalette::Highlight);              // active title bar
        case 5: return pal.color(QPalette::Base);                   // window background
        case 6: return pal.color(QPalette::Shadow);                 // window frame
        case 7: return pal.color(QPalette::WindowText);             // menu text
        case 8: return pal.color(QPalette::Text);                   // window text
        case 0x0D: return pal.color(QPalette::Highlight);
        case 0x0E: return pal.color(QPalette::HighlightedText);
        case 0x0F: return pal.color(QPalette::Button);              // button face
        case 0x10: return pal.color(QPalette::Dark);                // button shadow
        case 0x11: return pal.color(QPalette::Disabled, QPalette::Text);
        case 0x12: return pal.color(QPalette::ButtonText);
        case 0x17: return pal.color(QPalette::ToolTipText);
        case 0x18: return pal.color(QPalette::ToolTipBase);
        default: return pal.color(QPalette::Window);
        }
    }
    // Red is the lowest byte, so 0x0000FF is red and 0xFF0000 blue.
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

uint32_t ColorNumberOf(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

// Width and height are converted by themselves, not as the difference of two edges, so controls of
// equal size in twips stay equal in pixels wherever they stand.
QRect TwipsToRect(int left, int top, int width, int height) {
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

QString FontFamilyFor(const QString& originalName) {
    const QString n = originalName.trimmed().toLower();
    const QStringList families = QFontDatabase::families();
    // Returns the first listed family that is installed; when none is, Qt's default family for the
    // style hint.
    const auto first = [&](std::initializer_list<const char*> names, QFont::StyleHint hint) {
        for (const char* f : names)
            if (families.contains(QLatin1String(f), Qt::CaseInsensitive)) return QString::fromLatin1(f);
        QFont probe;
        probe.setStyleHint(hint);
        return probe.defaultFamily();
    };
    if (n.contains(QLatin1String("consolas")) || n.contains(QLatin1String("courier")) ||
        n.contains(QLatin1String("mono")) || n.contains(QLatin1String("lucida console")))
        return first({"Liberation Mono", "DejaVu Sans Mono"}, QFont::Monospace);
    // "MS Sans Serif" contains "serif" too; the test for "sans" keeps it out of the serif group.
    if (n.contains(QLatin1String("times")) || (n.contains(QLatin1String("serif")) && !n.contains(QLatin1String("sans"))))
        return first({"Liberation Serif", "DejaVu Serif"}, QFont::Serif);
    return first({"Liberation Sans", "DejaVu Sans"}, QFont::SansSerif);
}

QFont FontFor(const QString& originalName, double points, bool bold, bool italic) {
    QFont f(FontFamilyFor(originalName.isEmpty() ? QStringLiteral("MS Sans Serif") : originalName));
    // A size of zero or less means the default, as setPointSizeF() does not accept such values.
    f.setPointSizeF(points > 0 ? points : 8.25);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

}  // namespace vb
