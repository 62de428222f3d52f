/*
 * Builds a bar of record commands from one table and lets each be raised by its hot key as well.
 * The constructor and ProcesaTecla both walk kBotones, so a button and its key are defined in a
 * single row. Keywords leave through raiseKeyword as AccionBoton, in upper case.
 */
#include "platform/controls/Utilvex.h"

#include <QAction>

namespace vb {

namespace {
// hotKey is what ProcesaTecla compares, while keyName only appears in the tool tip, as in "Grabar
// (F2)"; the two must be kept in step by hand.
struct Boton {
    const char* keyword;
    const char* caption;
    QStyle::StandardPixmap icon;
    int hotKey;
    const char* keyName;
};
// The texts are read with fromLatin1, so an accented letter in a UTF-8 source would come out
// wrong.
constexpr Boton kBotones[] = {
    {"GRABAR", "Grabar", QStyle::SP_DialogSaveButton, vbKeyF2, "F2"},
    {"NUEVO", "Nuevo", QStyle::SP_FileIcon, vbKeyF3, "F3"},
    {"BORRAR", "Borrar", QStyle::SP_TrashIcon, vbKeyF4, "F4"},
    {"CONSULTAR", "Consultar", QStyle::SP_FileDialogContentsView, vbKeyF5, "F5"},
    {"PLANILLA", "Planilla", QStyle::SP_FileDialogDetailedView, vbKeyF6, "F6"},
    {"REPORTE", "Reporte", QStyle::SP_FileDialogInfoView, vbKeyF7, "F7"},
    {"CANCELAR", "Cancelar", QStyle::SP_DialogCancelButton, vbKeyF8, "F8"},
    {"CERRAR", "Cerrar", QStyle::SP_DialogCloseButton, vbKeyEscape, "Esc"},
};
}  // namespace

Utilvex::Utilvex(QWidget* container, const QString& name) : KeywordBar(container, name) {
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    for (const Boton& b : kBotones)
        addKeyword(QString::fromLatin1(b.keyword), QString::fromLatin1(b.caption), b.icon,
                   QStringLiteral("%1 (%2)").arg(QString::fromLatin1(b.caption), QString::fromLatin1(b.keyName)));
    SetStyleBar(1);
}

void Utilvex::raiseKeyword(const QString& keyword) { emit AccionBoton(keyword.toUpper()); }

// Returns true only when the key raised a command, so the caller can tell whether it was used. A
// key whose button is hidden or disabled raises nothing and returns false.
bool Utilvex::ProcesaTecla(int KeyCode) {
    touch();
    for (const Boton& b : kBotones) {
        if (b.hotKey != KeyCode) continue;
        // Not tested for null, because the constructor registered every keyword of this table.
        const QAction* a = find(QString::fromLatin1(b.keyword));
        if (!a->isVisible() || !a->isEnabled()) return false;
        raiseKeyword(QString::fromLatin1(b.keyword));
        CheckPending();
        return true;
    }
    return false;
}

// A name that matches no button is ignored.
void Utilvex::HabilitaBoton(const QString& Boton, bool Habilitado) {
    touch();
    if (QAction* a = find(Boton)) a->setEnabled(Habilitado);
}

void Utilvex::MuestraBoton(const QString& Boton, bool Visible) {
    touch();
    if (QAction* a = find(Boton)) a->setVisible(Visible);
    // Hiding or showing a button changes the room the others take, so the bar is laid out again.
    relayout();
}

void Utilvex::Setnuevovisible(bool visible) { MuestraBoton(QStringLiteral("NUEVO"), visible); }
void Utilvex::Setreportevisible(bool visible) { MuestraBoton(QStringLiteral("REPORTE"), visible); }
void Utilvex::Setplanillavisible(bool visible) { MuestraBoton(QStringLiteral("PLANILLA"), visible); }

// Switches between captions under the icons and icons alone, which changes the buttons' size and
// calls for a new layout.
void Utilvex::Setcontitulo(bool on) {
    setToolButtonStyle(on ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    relayout();
}

}  // namespace vb
