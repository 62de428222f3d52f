/*
 * Helps data entry by finding a box's bound field name, moving the focus on after an advance key
 * and filtering characters as they are typed. What a box accepts is read from its dynamic
 * properties or from the number box itself, so the shared instance keeps no state.
 */
#include "platform/suite/UtilControles.h"

#include "platform/ui/TextBox.h"
#include "platform/vb/Regional.h"

#include <QApplication>
#include <QLineEdit>
#include <QWidget>

namespace suite {

QString UtilControles::dataField(const QWidget* w) { return w->property("DataField").toString().trimmed(); }

bool UtilControles::EsTeclaAvance(int codigoTecla) const { return codigoTecla == 13 || codigoTecla == 9; }

void UtilControles::AvanzaControl(int codigoTecla, QWidget* desde) const {
    if (!EsTeclaAvance(codigoTecla)) return;
    if (QWidget* w = desde ? desde : QApplication::focusWidget()) {
        QWidget* next = w->nextInFocusChain();
        // The focus chain is circular, so the walk ends on coming back to its start; when no other
        // control qualifies, the focus is set on the starting one again.
        while (next && next != w && !(next->isEnabled() && next->isVisible() && (next->focusPolicy() & Qt::TabFocus)))
            next = next->nextInFocusChain();
        if (next) next->setFocus(Qt::TabFocusReason);
    }
}

int UtilControles::FiltraTecla(QWidget* control, int caracter) const {
    // Codes below 32, such as Backspace (8), pass unfiltered so that editing keys keep working.
    if (!control || caracter < 32) return caracter;
    // Date boxes (Tag "FECHA") take digits and the slash; the other usual separators are typed as a slash.
    if (control->property("Tag").toString().trimmed().compare(QStringLiteral("FECHA"), Qt::CaseInsensitive) == 0) {
        const QChar c(caracter);
        // isDigit also accepts digits of other scripts; the limit of 128 leaves 0 to 9.
        if (c.isDigit() && c.unicode() < 128) return caracter;
        if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')) return '/';
        return 0;
    }
    // A number box answers for itself, as it does for pasted text.
    if (auto* caja = qobject_cast<vb::TextBox*>(control); caja && caja->Numeric()) return caja->TypedChar(caracter);
    return caracter;
}

void UtilControles::LimpiaFormulario(QWidget* form) const {
    if (!form) return;
    for (QLineEdit* e : form->findChildren<QLineEdit*>()) e->clear();
}

QChar UtilControles::CaracterDecimal() const { return vb::Regional::current().decimalSeparator; }

UtilControles& gUtilControles() {
    static UtilControles instance;
    return instance;
}

}  // namespace suite
