#pragma once
// The connection and login dialog: application user and password, database and server, the connections registered
// on this workstation (BASES.TXT), their registration, and the desktop shortcut. Callers load it, fill its boxes,
// show it modally and read `aceptar`; "Conectar" leaves the user and password in gUsuarioLogeado and
// gPasswordUsuario.
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRef.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shape.h"
#include "platform/ui/TextBox.h"

#include <QString>

class frmAcceso : public vb::Form {
public:
    frmAcceso();

    // True after "Conectar", false after "Cancelar" (and in a new instance).
    bool aceptar = false;

    vb::ControlArray<vb::Label> Label1{this, QStringLiteral("Label1")};
    vb::Label Label7{this, QStringLiteral("Label7")};
    vb::Frame Frame1{this, QStringLiteral("Frame1")};
    vb::Label Label2{&Frame1, QStringLiteral("Label2")};
    vb::Label Label3{&Frame1, QStringLiteral("Label3")};
    vb::Label Label4{&Frame1, QStringLiteral("Label4")};
    vb::Label Label5{&Frame1, QStringLiteral("Label5")};
    vb::Label Label6{&Frame1, QStringLiteral("Label6")};
    vb::TextBox TxtUserId{&Frame1, QStringLiteral("TxtUserId")};
    vb::TextBox TxtUserPassword{&Frame1, QStringLiteral("TxtUserPassword")};
    vb::TextBox TxtDbName{&Frame1, QStringLiteral("TxtDbName")};
    vb::TextBox TxtServidor{&Frame1, QStringLiteral("TxtServidor")};
    vb::ComboBox CboPlataformaDB{&Frame1, QStringLiteral("CboPlataformaDB")};
    vb::TextBox TxtPuerto{&Frame1, QStringLiteral("TxtPuerto")};
    vb::ListBox lstBases{this, QStringLiteral("lstBases")};
    vb::Shape Line1{this, QStringLiteral("Line1")};
    vb::CommandButton bcAceptar{this, QStringLiteral("bcAceptar")};
    vb::CommandButton bcCancelar{this, QStringLiteral("bcCancelar")};
    vb::CommandButton CmdRegistrar{this, QStringLiteral("CmdRegistrar")};
    vb::CommandButton CmdLineaComando{this, QStringLiteral("CmdLineaComando")};
    vb::Label Label8{this, QStringLiteral("Label8")};

    // Registers the boxes' connection when BASES.TXT does not exist yet.
    void RegistrarBases();
    // Runs a command line (program and arguments, no shell) and waits for its end, letting events run.
    bool EjecutarCmdRegDB(const QString& Archivo, QString& ErrDevuelto);
    // Fills the list from BASES.TXT and selects its first entry.
    void llenarlist();
    // Looks an entry up by its exact name; keeps its server and database (those of the last entry found).
    void DatosBase(const QString& Nombre);
    bool ExisteBaseDeDatos(const QString& Servidor, const QString& Dbname, const QString& Usuario,
                           const QString& Password, const QString& Proveedor);
    // Fills the boxes from the selected entry.
    void AsignarDatosBase();
    // Shows the box's hint, selected, while the box is empty.
    void MensajeInicial(vb::TextBox& ObjTxt);

protected:
    void Form_Load() override;

private:
    void bcAceptar_Click();
    void bcCancelar_Click();
    void CmdRegistrar_Click();
    void CmdLineaComando_Click();
    void Label8_Click();
    void lstBases_DblClick();
    void Caja_KeyDown(vb::TextBox& Caja, int& KeyCode);

    QString servidorBase_;   // server and database of the entry last looked up
    QString nombreBase_;
};

// The default instance.
inline vb::FormRef<frmAcceso> gfrmAcceso;

// Makes frmAcceso the connection dialog of the data-access object (and of the login retries).
void RegistraFormularioAcceso();
