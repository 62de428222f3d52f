#pragma once
// Util001: the suite's record navigation bar. Five buttons named by keyword, PRIMERO, ANTERIOR, SIGUIENTE, ULTIMO
// and FILTRAR; a click raises AccionNavegacion with the keyword. Enabled and Visible are the control's own.
#include "platform/controls/KeywordBar.h"

namespace vb {

class Util001 : public KeywordBar {
    Q_OBJECT
public:
    Util001(QWidget* container, const QString& name);

signals:
    void AccionNavegacion(const QString& Accion);

protected:
    void raiseKeyword(const QString& keyword) override;
};

}  // namespace vb
