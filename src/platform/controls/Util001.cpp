/*
 * Sets up a compact, icon-only bar of record navigation commands on top of KeywordBar and passes
 * each keyword on as a signal. The constructor registers the buttons, and raiseKeyword is the hook
 * through which a keyword leaves as AccionNavegacion.
 */
#include "platform/controls/Util001.h"

namespace vb {

Util001::Util001(QWidget* container, const QString& name) : KeywordBar(container, name) {
    setToolButtonStyle(Qt::ToolButtonIconOnly);
    setIconSize(QSize(16, 16));  // a small bar beside the record's boxes
    // The bar shows icons only, so the last argument's longer wording is what explains the button.
    addKeyword(QStringLiteral("PRIMERO"), QStringLiteral("Primero"), QStyle::SP_MediaSkipBackward,
               QStringLiteral("Primer registro"));
    addKeyword(QStringLiteral("ANTERIOR"), QStringLiteral("Anterior"), QStyle::SP_MediaSeekBackward,
               QStringLiteral("Registro anterior"));
    addKeyword(QStringLiteral("SIGUIENTE"), QStringLiteral("Siguiente"), QStyle::SP_MediaSeekForward,
               QStringLiteral("Registro siguiente"));
    addKeyword(QStringLiteral("ULTIMO"), QStringLiteral("Último"), QStyle::SP_MediaSkipForward,
               QStringLiteral("Último registro"));
    addKeyword(QStringLiteral("FILTRAR"), QStringLiteral("Filtrar"), QStyle::SP_FileDialogContentsView,
               QStringLiteral("Filtrar registros"));
    SetStyleBar(1);
}

// Upper case whatever was passed in, so handlers can compare with the keywords as written above.
void Util001::raiseKeyword(const QString& keyword) { emit AccionNavegacion(keyword.toUpper()); }

}  // namespace vb
