#pragma once
// "Titulos Copiadores": the copy-book titles of TA_TITCOPIADORES, each a code, a description, a range of ledger
// accounts (DESDE to HASTA) and the voucher types its copy book includes. Accepting a code loads the stored title
// for editing or starts a new one; the record toolbar saves (an edit replaces the stored row in one transaction),
// deletes, cancels, looks up, exports and prints; CmdVarias exports the accounts no title's range covers. The form
// opens on its own (its Load runs the start-up) and closing it ends the program.
#include "ledger/UtilContable.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/Utilvex.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRef.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/TextBox.h"

#include <QString>

class frmTA_TITCOPIADORES : public vb::Form {
public:
    frmTA_TITCOPIADORES();

    // Controls, in the design's order (containers before what they hold).
    vb::Utilvex Utilvex1{this, QStringLiteral("Utilvex1")};
    vb::Frame Frame1{this, QStringLiteral("Frame1")};
    vb::ControlArray<vb::Label> lblLabels{this, QStringLiteral("lblLabels")};
    vb::ControlArray<vb::TextBox> txtFields{this, QStringLiteral("txtFields")};
    vb::CommandButton CmdVarias{&Frame1, QStringLiteral("CmdVarias")};
    vb::CommandButton CmdRep{&Frame1, QStringLiteral("CmdRep")};
    vb::Label Label14{this, QStringLiteral("Label14")};
    vb::CommandButton CmdTodos{this, QStringLiteral("CmdTodos")};
    vb::ListBox LstCpte{this, QStringLiteral("LstCpte")};

    // Checks txtFields(index) by its DataField; a refusal shows the message and keeps the focus on the box.
    // Accepting the code loads the stored title (unless a save runs) or starts a new one.
    void CampoValida(int index);
    // Every box in index order, stopping at the first refusal; true when all passed.
    bool DatosValidos();
    void AbrirRecordset(const QString& TablaActiva);
    // The next code proposed, the boxes emptied, the detail closed.
    void inicializa();
    void InicializaDetalle();
    // The editing state (true) or idle (false): boxes and toolbar are set here.
    void DetalleOn(bool Off);
    void CargaCpte(vb::ListBox& Lista, const QString& Subdiario);
    // The current row of the form's recordset into the boxes, and the list ticked from its TC.
    void MarcarComprobantes();
    // Saves the title on the screen, or deletes the loaded one.
    void GrabarCopiador();
    // The lookup of the box that last had the focus; the choice is then entered as with Enter.
    void BuscarCopiador();
    // The condition that selects the accounts outside every title's range (SqlDB: SQL; else a selection formula,
    // on the ledger staging table with FormCuentas).
    QString Cuentas_Varias_de_Mayor(bool& SqlDB, bool& FormCuentas);

    void Utilvex1_AccionBoton(const QString& Boton);
    void CmdVarias_Click();
    void CmdRep_Click();
    void cmdTodos_Click();

    // The box of a DataField (case ignored).
    vb::TextBox& Campo(const QString& DataField) const;

    bool Nuevo() const { return lNuevo; }
    bool Editando() const { return lEditando; }
    bool EnCarga() const { return lEnCarga; }
    bool ErrorCampo() const { return lErrorCampo; }

protected:
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;
    void Form_Unload(bool& Cancel) override;

private:
    void Refusa(int index, const QString& Mensaje);
    // The new or edited title written in one transaction; a failed deletion is shown and leaves (false).
    bool GuardaTitulo();
    void FocoCodigo();
    // The ticked voucher types, each as its item's last four characters, joined by ",".
    QString ComprobantesMarcados() const;

    void txtFields_GotFocus(int Index);
    void txtFields_LostFocus(int Index);
    void txtFields_KeyDown(int Index, int& KeyCode, int Shift);
    void txtFields_KeyPress(int Index, int& KeyAscii);
    void txtFields_MouseDown(int Index, int Button, int Shift, int X, int Y);

    QString lTabla;
    ado::Recordset lrcsRegistro;
    bool lNuevo = false;
    bool lBorrar = false;
    bool lEditando = false;
    bool lGrabando = false;
    bool lEnCarga = false;
    bool lErrorCampo = false;
    int lCampoActual = 0;
    int lCajaEscrita = 0;     // the box whose column the save was writing
    QString lCodigoCargado;   // the stored code of the title loaded; empty when none is
    UtilContable lContable;
};

// The default instance.
inline vb::FormRef<frmTA_TITCOPIADORES> gfrmTA_TITCOPIADORES;
