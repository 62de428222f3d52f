#pragma once
// FhOcx: the date-range control. A list of named periods fills the start and end boxes (dd/mm/yyyy), which the
// operator may also type; the range in force is published in Fh_Desde and Fh_Hasta, which the host reads. A box
// publishes only a valid date (or "" when emptied): a text that is no date never reaches the host's statement.
#include "platform/ui/ComboBox.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Label.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/UserControl.h"
#include "platform/vb/Variant.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

// The periods of the list, in list order.
QStringList PeriodosFhOcx();

struct RangoFechas {
    QString desde;
    QString hasta;
};
// The range of a period on the day `hoy`; nullopt for a text that names no period (case and blanks ignored).
std::optional<RangoFechas> RangoPeriodo(const QString& periodo, const QDate& hoy);

// The day the periods count from (tests fix it); an empty function puts the workstation's clock back.
void SetHoyFhOcx(std::function<QDate()> hoy);

class FhOcx : public vb::UserControl {
    Q_OBJECT
public:
    FhOcx(QWidget* container, const QString& name);

    // Public variables, in declaration order.
    QString Fh_Desde;
    QString Fh_Hasta;
    QString PeriodoSeleccionado;

    // Sets the list's text to a period's name; the list applies it as a selection does.
    void SetComboText(const QString& periodo);
    void MostrarFechas();
    // "1" Sunday to "7" Saturday; "" when the value is no date.
    QString fDiaSem(const vb::Variant& fecha) const;
    int16_t fUltimoDiaDelMes(const QString& mes, const QString& anio) const;
    void CmbComboFH_Click();
    // A period (when not empty), then each date that is valid into its box, published as the boxes are.
    void CargarPeriodo(const QString& Periodo, const QString& FechaD, const QString& FechaH);
    // 0 becomes the button-face colour, also in the caller's variable.
    void DefineColorFondo(uint32_t& color);
    void txtFechas_LostFocus(int Index);

    // Inner controls: the background first, so it stays under the others.
    vb::PictureBox PicFondo{this, QStringLiteral("PicFondo")};
    vb::ComboBox CmbComboFH{this, QStringLiteral("CmbComboFH")};
    vb::ControlArray<vb::TextBox> txtFechas{this, QStringLiteral("txtFechas")};
    vb::Label Label1{this, QStringLiteral("Label1")};
    vb::Label Label2{this, QStringLiteral("Label2")};

private:
    void txtFechas_GotFocus(int Index);
    void txtFechas_KeyDown(int Index, int& KeyCode, int Shift);
    void txtFechas_KeyPress(int Index, int& KeyAscii);
    // Both boxes into Fh_Desde and Fh_Hasta, each only when it holds a valid date or nothing.
    void Publicar();
};
