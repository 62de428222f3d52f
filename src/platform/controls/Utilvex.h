#pragma once
// Utilvex: the suite's record toolbar. Eight buttons named by keyword, in this order: GRABAR, NUEVO, BORRAR,
// CONSULTAR, PLANILLA, REPORTE, CANCELAR, CERRAR. A click raises AccionBoton with the keyword; the form hands its
// keys to ProcesaTecla, which acts on the hot key of a visible, enabled button only:
// F2 GRABAR, F3 NUEVO, F4 BORRAR, F5 CONSULTAR, F6 PLANILLA, F7 REPORTE, F8 CANCELAR, Esc CERRAR.
#include "platform/controls/KeywordBar.h"

namespace vb {

class Utilvex : public KeywordBar {
    Q_OBJECT
public:
    Utilvex(QWidget* container, const QString& name);

    // The hot key's button, when visible and enabled, raises AccionBoton and the answer is true (the form then
    // sets KeyCode to 0); any other key or state: false, nothing raised.
    bool ProcesaTecla(int KeyCode);
    // One button enabled or disabled, shown or hidden, by keyword (case ignored; an unknown keyword: nothing).
    void HabilitaBoton(const QString& Boton, bool Habilitado);
    void MuestraBoton(const QString& Boton, bool Visible);

    // NUEVO, REPORTE and PLANILLA shown (the same state as MuestraBoton).
    void Setnuevovisible(bool visible);
    void Setreportevisible(bool visible);
    void Setplanillavisible(bool visible);

    // Design: with title (captions under the pictures) or pictures alone.
    void Setcontitulo(bool on);

signals:
    void AccionBoton(const QString& Boton);

protected:
    void raiseKeyword(const QString& keyword) override;
};

}  // namespace vb
