#pragma once
// "Actualización de Unidarios": the vehicle register MA_UNIDARIOS one vehicle at a time. Typing a plate and
// accepting it loads that vehicle for editing, or starts a new one when the plate is not registered; each box is
// checked when its entry ends, coded boxes are looked up (Enter on an empty one, right click, F5, or the code-search
// list while typing), the custom "P_" columns are edited on the second tab. The record toolbar saves (the vehicle,
// its cost centre and the cost centre's expense-account links, in one transaction), deletes, cancels, exports and
// prints; the navigation bar browses the table, or the rows of a read filter, while no vehicle is being edited.
#include "platform/ado/Recordset.h"
#include "platform/controls/BusquedaCodigo.h"
#include "platform/controls/FlexGrid.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/Util001.h"
#include "platform/controls/Utilvex.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRef.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TextBox.h"
#include "widgets/BusquedaEnCajas.h"

#include <QString>
#include <functional>

// The report file of a report code, as the report command prints it. The fleet folder cannot see the report-file
// choice of voucher printing, so the program installs it at start; unset, the bare code is printed.
void SetNombreReporteFicha(std::function<QString(const QString& Codigo)> elegir);

class frmMA_Unidr : public vb::Form {
public:
    frmMA_Unidr();

    // Controls, in the design's order (containers before what they hold).
    vb::Utilvex Utilvex1{this, QStringLiteral("Utilvex1")};
    vb::TabControl SSTab1{this, QStringLiteral("SSTab1")};
    vb::Frame Frame3{SSTab1.Page(0), QStringLiteral("Frame3")};
    vb::ControlArray<vb::TextBox> txtFields{this, QStringLiteral("txtFields")};
    vb::ControlArray<vb::Label> lblLabels{this, QStringLiteral("lblLabels")};
    vb::ControlArray<vb::OptionButton> OptTipoUnidr{this, QStringLiteral("OptTipoUnidr")};
    vb::Label lblDescTipoUnidario{&Frame3, QStringLiteral("lblDescTipoUnidario")};
    vb::Label lblDescMarca{&Frame3, QStringLiteral("lblDescMarca")};
    vb::Label lblDescProveedor{&Frame3, QStringLiteral("lblDescProveedor")};
    vb::Frame FrmOtros{&Frame3, QStringLiteral("FrmOtros")};
    vb::CheckBox ChkFlota{&FrmOtros, QStringLiteral("ChkFlota")};
    vb::CheckBox ChkPublicidad{&FrmOtros, QStringLiteral("ChkPublicidad")};
    vb::CheckBox ChkDisponible{&FrmOtros, QStringLiteral("ChkDisponible")};
    vb::Frame frmCapacidad{SSTab1.Page(0), QStringLiteral("frmCapacidad")};
    vb::Frame frmCarga{SSTab1.Page(0), QStringLiteral("frmCarga")};
    vb::ControlArray<vb::CheckBox> ChkCarga{this, QStringLiteral("ChkCarga")};
    vb::Util001 Util0011{SSTab1.Page(0), QStringLiteral("Util0011")};
    vb::Frame Frame4{SSTab1.Page(1), QStringLiteral("Frame4")};
    vb::FlexGrid MSFlexGrid1{&Frame4, QStringLiteral("MSFlexGrid1")};
    vb::TextBox TxtEdit{&Frame4, QStringLiteral("TxtEdit")};
    vb::BusquedaCodigo BusquedaCodigo1{this, QStringLiteral("BusquedaCodigo1")};

    // Checks txtFields(index) by its DataField; a refusal shows the message and keeps the focus on the box.
    // Accepting the plate loads the vehicle (or starts a new one) for editing.
    void CampoValida(int index);
    // Every box in index order, stopping at the first refusal; true when all passed.
    bool DatosValidos();
    void AbrirTabla();
    // (Re)opens the working recordset on the whole table (dynamic, optimistic).
    void AbrirRecordset(const QString& TablaActiva);
    // The editing state (true) or browsing (false): every control's state is set here.
    void DetalleOn(bool Off);

    // The record toolbar's and the navigation bar's commands, by keyword (case ignored).
    void Utilvex1_AccionBoton(const QString& Boton);
    void Util0011_AccionNavegacion(const QString& Accion);

    // The box of a DataField (case ignored); error 340 when there is none.
    vb::TextBox& Campo(const QString& DataField) const;

    // The form's state, as the toolbar and the save read it.
    bool Nuevo() const { return lNuevo; }
    bool Existente() const { return lExistente; }
    bool Cargado() const { return lCargado; }
    bool ErrorCampo() const { return lErrorCampo; }
    ado::Recordset& Registro() { return lrcsRegistro; }

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(bool& Cancel) override;

private:
    // Whether the box's column holds text; the caption that names the box in a message.
    bool ColumnaTexto(vb::TextBox& caja);
    QString NombreCampo(int index);
    void MostrarRegistro();
    void ReiniciarFormulario();
    void LimpiarCampos();
    void ConsultarCampo(bool Silencioso = false);
    // Stores the screen into the current row, or deletes it, with the cost centre and its links; one transaction.
    void GrabarRegistro();
    void GuardaUnidario();
    void BorraUnidario();
    // The next vehicle ID: above every vehicle's and every vehicle cost centre's number, read in the transaction.
    int NuevoId();
    // The boxes' lengths and numeric typing from the table's columns.
    void ConfiguraCampos();
    void Refusa(int index, const QString& Mensaje);
    // After a failed save: the box whose column the driver's text names (-1: none), its label named in the message
    // and the focus put on it.
    int CajaDelFallo(const vb::Error& e) const;
    void AvisoFalloGrabar(const vb::Error& e);
    // True when a number box holds a number its column stores as typed, or is blank; other boxes answer True.
    bool NumeroValido(vb::TextBox& caja);
    void Grabar();
    void FocoPatente();
    void Descripciones();

    void txtFields_GotFocus(int Index);
    void txtFields_LostFocus(int Index);
    void txtFields_Validate(int Index, bool& Cancel);
    void txtFields_KeyDown(int Index, int& KeyCode, int Shift);
    void txtFields_KeyPress(int Index, int& KeyAscii);
    void txtFields_MouseDown(int Index, int Button, int Shift, int X, int Y);
    void OptTipoUnidr_Click(int Index);
    void ChkDisponible_Click();
    void MSFlexGrid1_Edita(int KeyAscii);
    void MSFlexGrid1_Confirma();
    void TxtEdit_KeyDown(int& KeyCode, int Shift);
    void TxtEdit_KeyPress(int& KeyAscii);

    ado::Recordset lrcsRegistro;
    ado::Recordset lrcsViaje;
    QString lTabla;
    bool lNuevo = false;
    bool lBorrar = false;
    bool lExistente = false;
    bool lGrabando = false;
    bool lCargado = false;
    bool lErrorCampo = false;
    int lCampoActual = 0;
    int lCampoRefusado = -1;  // the box the last check refused; -1 when it passed
    QString lFechaElegida;
    // The plate accepted for editing: a save that finds another registered vehicle under the typed plate asks
    // before writing over it.
    QString lPatenteCargada;
    bool focoPatentePendiente_ = false;
    // The code-search list over the boxes.
    BusquedaEnCajas busqueda_{*this, BusquedaCodigo1, txtFields, lCampoActual, [this](int i) {
        int tecla = vb::vbKeyReturn;
        txtFields_KeyDown(i, tecla, 0);
    }};
};

// The default instance.
inline vb::FormRef<frmMA_Unidr> gfrmMA_Unidr;
