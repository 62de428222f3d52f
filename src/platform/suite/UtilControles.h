#pragma once
// Data-entry helpers of the suite library. Entry boxes carry the original's DataField and Tag as the dynamic
// properties "DataField" and "Tag".
#include <QChar>
#include <QList>
#include <QString>

class QWidget;
class QLineEdit;

namespace suite {

class UtilControles {
public:
    // Index, within a control array, of the control whose DataField equals the name (case ignored); -1 when none.
    template <typename W>
    int IndiceCampo(const QString& nombre, const QList<W*>& controles) const {
        for (int i = 0; i < controles.size(); ++i)
            if (controles[i] && dataField(controles[i]).compare(nombre.trimmed(), Qt::CaseInsensitive) == 0) return i;
        return -1;
    }
    // The element of a control array whose DataField equals the name (case ignored); error 340 (no such element)
    // when there is none.
    template <typename Array>
    auto& CampoPorDataField(const QString& nombre, const Array& controles) const {
        for (auto& c : controles)
            if (dataField(&c).compare(nombre.trimmed(), Qt::CaseInsensitive) == 0) return controles(c.Index());
        return controles(controles.UBound() + 1);
    }
    // Keys that end a field's entry: Enter (13) and Tab (9).
    bool EsTeclaAvance(int codigoTecla) const;
    // Moves the focus on to the next control of the focused window for such a key; from `desde` when given (its
    // window may not be the active one yet, as right after a modal lookup closed over it).
    void AvanzaControl(int codigoTecla, QWidget* desde = nullptr) const;
    // A typed character for a box: 0 refuses it. Number boxes (TextBox::Numeric) take digits, one sign at the start
    // and one decimal separator (a point typed becomes the workstation's decimal character). Date boxes (Tag
    // "FECHA") take digits and "/", a "-" or "." typed as "/".
    int FiltraTecla(QWidget* control, int caracter) const;
    // Empties the entry boxes of a form.
    void LimpiaFormulario(QWidget* form) const;
    QChar CaracterDecimal() const;

    static QString dataField(const QWidget* w);
};

UtilControles& gUtilControles();

}  // namespace suite
