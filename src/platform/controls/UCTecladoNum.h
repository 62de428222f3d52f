#pragma once
// UCTecladoNum: the suite's on-screen numeric keypad. It keeps the text keyed so far (TextoTeclado): a digit or the
// decimal separator of the regional settings appends to it, the back key removes its last character, and each
// change raises ValorTeclado with the whole text, which the form writes into its last focused box. The Enter key
// raises TeclaEnter and starts a new text. A click on a key gives the keypad the focus, as a click on the
// original's did, and while it holds the focus the keyboard's digits, separator, Backspace and Enter act as its keys.
// The keys are named "0" to "9", "Decimal", "Retroceso" and "Enter".
#include "platform/ui/Ctl.h"

#include <QWidget>

namespace vb {

class UCTecladoNum : public Ctl<QWidget> {
    Q_OBJECT
public:
    UCTecladoNum(QWidget* container, const QString& name);

    void SetTextoTeclado(const QString& texto);  // raises nothing

    bool clickOnMouseUp() const override { return false; }
    void restoreDesign() override;

signals:
    void ValorTeclado(const QString& texto);
    void TeclaEnter();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void pressed(const QString& key);
    QString texto_;
};

}  // namespace vb
