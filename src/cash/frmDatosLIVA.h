#pragma once
// The purchase VAT-book form: supplier, voucher and the split of the voucher's total into nets, VAT at up to four
// rates, internal taxes and perceptions. It refuses to confirm until the amounts add up to the total, and writes
// nothing itself: the cash form reads its 23 boxes by index while it saves.
#include "platform/controls/Utilvex.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRef.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextBox.h"
#include "platform/vb/Currency.h"

#include <QString>
#include <QStringList>
#include <optional>

class frmDatosLIVA : public vb::Form {
public:
    frmDatosLIVA();

    // Set true when the operator confirms data that passed every check and balance, false when declined.
    bool aceptar = false;

    // Controls, in tab order of the data entry.
    vb::Utilvex Utilvex1{this, QStringLiteral("Utilvex1")};
    vb::ControlArray<vb::Label> Label1{this, QStringLiteral("Label1")};
    vb::ControlArray<vb::TextBox> txtFields{this, QStringLiteral("txtFields")};
    vb::Label lblDesc{this, QStringLiteral("lblDesc")};
    vb::ComboBox cboTC{this, QStringLiteral("cboTC")};
    vb::CommandButton cmdMantenimiento{this, QStringLiteral("cmdMantenimiento")};

    // The box whose DataField is the name (case ignored); error 340 when none.
    vb::TextBox& Campo(const QString& DataField);
    // Runs the check of every box from index 0 up, stopping at the first that fails (its message shown, the focus
    // on it).
    bool DatosValidos();
    void ValidarCampo(vb::TextBox& Caja);
    // Puts the sum of the amount boxes in TOTAL2 (blue when it reads as TOTAL, red otherwise); true when the two
    // agree at the configured decimals.
    bool Totalizar();
    // Splits TOTAL over the rates typed: taxed net and the VAT amount of each rate.
    void CalcularIVA();
    void ConsultarCampoIVA();
    void Confirmar(bool Aceptar);

    // The texts of boxes 0 to 22, by index, as the save reads them.
    QStringList Datos();

    // Private state, readable by tests.
    bool HayError() const { return hayError_; }
    int CampoActual() const { return campoActual_; }

    static constexpr uint32_t kAmarillo = 0x00C0FFFF;
    static constexpr uint32_t kCian = 0x00FFFF00;
    static constexpr uint32_t kBlanco = 0x00FFFFFF;
    static constexpr uint32_t kAzul = 0x00FF0000;
    static constexpr uint32_t kRojo = 0x000000FF;

protected:
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void Utilvex1_AccionBoton(const QString& Boton);
    void cmdMantenimiento_Click();
    void cboTC_Click();
    void txtFields_GotFocus(int Index);
    void txtFields_LostFocus(int Index);
    void txtFields_Validate(int Index, bool& Cancel);
    void txtFields_KeyDown(int Index, int& KeyCode, int Shift);
    void txtFields_KeyPress(int Index, int& KeyAscii);

    vb::Currency importe(const QString& DataField);
    void escribeImporte(const QString& DataField, const vb::Currency& valor);
    bool fallo(vb::TextBox& Caja, const QString& mensaje);

    int campoActual_ = -1;
    bool hayError_ = false;
};

inline vb::FormRef<frmDatosLIVA> gfrmDatosLIVA;

// "Datos Comprobante" of the cash form: with the movement's amount (read as every amount is, under the regional
// settings) at 0, or its contra account blank, only "Debe informar el importe y la imputacion"; otherwise a fresh
// VAT-book form gets the amount's absolute value as TOTAL, the contra account's description as the supplier,
// the movement's date and the voucher type FCC, and is shown modally. Returns the 23 boxes when the operator
// confirmed them, nothing when refused, declined or closed. The form is unloaded and released before returning.
// Anteriores: the boxes confirmed for a save that did not land, written back over the presets but for TOTAL and
// FechaSubDiario (which follow the movement), so the operator does not type them again.
std::optional<QStringList> PedirDatosLibroIVA(const QString& Importe, const QString& CuentaContra,
                                              const QString& DescripcionContra, const QString& Fecha,
                                              const std::optional<QStringList>& Anteriores = std::nullopt);
