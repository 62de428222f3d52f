#pragma once
// "Movimientos de Caja": one cash movement of a vehicle (an expense or an income) typed field by field and saved
// as one journal entry with its cost-centre line, numbered from the voucher type's talonario in the chosen
// business unit, then printed as ticked. The opener (the main window's "&Nuevo Gasto") sets TC_DEFAULT,
// CUENTA_DEFAULT and Unidario, writes the date into the "Fecha" box (which loads the form), shows it modally and
// unloads it. Every field is checked when its entry ends; F2 saves, F5 looks the focused field up, Esc closes.
#include "cash/MovimientoCaja.h"
#include "platform/controls/BusquedaCodigo.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/UCTecladoNum.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRef.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TextBox.h"
#include "widgets/BusquedaEnCajas.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <optional>

class FrmSalidaCaja : public vb::Form {
public:
    FrmSalidaCaja();

    // Set by the opener before the first touch of a control.
    QString TC_DEFAULT;      // voucher type; when not blank it replaces the configured one
    QString CUENTA_DEFAULT;  // payment account preset
    QString Importe;         // kept in the interface; nothing reads it
    QString Recepcion;       // written into Cpte_Origen of the journal lines
    bool aceptar = false;    // cleared by every action
    QString Unidario;        // plate of the vehicle to preselect

    vb::Label Label1{this, QStringLiteral("Label1")};
    vb::ComboBox CmbUnidarios{this, QStringLiteral("CmbUnidarios")};
    vb::Frame Frame1{this, QStringLiteral("Frame1")};
    vb::ControlArray<vb::TextBox> txtFields{this, QStringLiteral("txtFields")};
    vb::Label lblTC{&Frame1, QStringLiteral("lblTC")};
    vb::Label lblCuentaContra{&Frame1, QStringLiteral("lblCuentaContra")};
    vb::Label lblcuenta{&Frame1, QStringLiteral("lblcuenta")};
    vb::ControlArray<vb::Label> lblCampo{this, QStringLiteral("lblCampo")};
    vb::Label lblTipo{&Frame1, QStringLiteral("lblTipo")};
    vb::ComboBox CmbTipo{&Frame1, QStringLiteral("CmbTipo")};
    vb::Label lblUNegocio{&Frame1, QStringLiteral("lblUNegocio")};
    vb::ComboBox cboUNegocio{&Frame1, QStringLiteral("cboUNegocio")};
    vb::UCTecladoNum UCTecladoNum1{this, QStringLiteral("UCTecladoNum1")};
    vb::Frame Frame2{this, QStringLiteral("Frame2")};
    vb::ControlArray<vb::OptionButton> Optdonde{this, QStringLiteral("Optdonde")};
    vb::CheckBox ChkImprimir{&Frame2, QStringLiteral("ChkImprimir")};
    vb::CheckBox ChkImprimirComandera{&Frame2, QStringLiteral("ChkImprimirComandera")};
    vb::CheckBox ChkImprimirFiscal{&Frame2, QStringLiteral("ChkImprimirFiscal")};
    vb::CommandButton CmdComprobantes{this, QStringLiteral("CmdComprobantes")};
    vb::CommandButton CmdConsultarDatos{this, QStringLiteral("CmdConsultarDatos")};
    vb::CommandButton CmdGuardar{this, QStringLiteral("CmdGuardar")};
    vb::CommandButton CmdSalir{this, QStringLiteral("CmdSalir")};
    vb::Label lblmensaje{this, QStringLiteral("lblmensaje")};
    vb::Toolbar Toolbar1{this, QStringLiteral("Toolbar1")};
    vb::BusquedaCodigo BusquedaCodigo1{this, QStringLiteral("BusquedaCodigo1")};

    // The movement fields to their defaults.
    void inicializa();
    // Fills the vehicle combo and selects the preset vehicle.
    void CargarCombo();
    // Checks one box by its DataField and rewrites it into its stored form; a refusal sets HayError, shows the
    // message and keeps the focus on the box.
    void CampoValida(vb::TextBox& texto);
    // The contra account of the vehicle's cost centre (else the configured one), validated.
    void AsignarDatos(const QString& IdUnidario);
    // The lookup of the focused field.
    void ConsultarCampoCaja();
    // "GRABAR", "CONSULTAR" or "SALIR" (case ignored); any other word does nothing.
    void EjecutarAccion(const QString& Accion);
    // The business units: the given one or the user's own first, then the "A" units.
    void CargarUNegocio(const QString& Codigo);
    // Branch, number and letter of the voucher type in the chosen unit, into the voucher fields.
    void AsignarNumeracion();
    // The vehicle, then every box in index order, stopping at the first refusal; true when all passed.
    bool ValidarMovimientoCaja();

    // The box of a DataField (case ignored); error 340 when the form has none.
    vb::TextBox& Campo(const QString& DataField) const;
    // The movement as the fields hold it now.
    MovimientoCaja Movimiento() const;

    bool HayErrorActual() const { return HayError; }
    QString NumeroAsignadoActual() const { return NumeroAsignado; }

protected:
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_KeyPress(int& KeyAscii) override;
    void Form_MouseMove(int Button, int Shift, int X, int Y) override;
    void Form_Activate() override;

private:
    void txtFields_GotFocus(int Index);
    void txtFields_LostFocus(int Index);
    void txtFields_KeyDown(int Index, int& KeyCode, int Shift);
    void txtFields_KeyPress(int Index, int& KeyAscii);
    void CmbUnidarios_Elegido();
    void ChkImprimir_LostFocus();
    void CmdComprobantes_Click();
    void Grabar();
    void Refusa(vb::CtlBase& control, const QString& Mensaje);
    // The vehicle box names a registered vehicle whose cost centre exists: the movement's cost-centre line is
    // charged to it.
    bool UnidarioValido();
    // Enter typed in a box, as the program simulates it after a lookup, a chosen code or the load.
    void SimulaEnter(int Index);

    bool ValidandoTodo = false;
    QPointer<vb::TextBox> ControlActual;
    int CampoActual = 0;
    bool HayError = false;
    QString MensajeError;
    bool Duplicado = false;
    QString NumeroAsignado;
    bool ConDatosIVA = false;
    // The VAT-book boxes of the save the VAT-book form's confirmation starts; kept after a failed save so that
    // the operator does not type them again.
    std::optional<QStringList> datosIVA_;
    // Where the load asked the focus to go; the window takes it when it is first shown.
    QPointer<QWidget> focoInicial_;
    // The code-search list over the boxes.
    BusquedaEnCajas busqueda_{*this, BusquedaCodigo1, txtFields, CampoActual, [this](int i) { SimulaEnter(i); }};
};

// The default instance.
inline vb::FormRef<FrmSalidaCaja> gFrmSalidaCaja;
