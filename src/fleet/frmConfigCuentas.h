#pragma once
// "CONFIGURACION DE CUENTAS": the expense accounts every vehicle cost centre carries. The operator types a code (or
// finds it by description as he types, or with the lookup) and saves or removes it; the list is stored in the
// database's setting and every change links the listed accounts to every vehicle cost centre, or unlinks the
// removed one from all of them. Shown modally by the main window's "&Configuracion de cuentas".
#include "platform/controls/ListView.h"
#include "platform/controls/Utilvex.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRef.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/TextBox.h"

#include <QString>

class frmConfigCuentas : public vb::Form {
public:
    frmConfigCuentas();

    vb::Utilvex Utilvex1{this, QStringLiteral("Utilvex1")};
    vb::TextBox txtCuenta{this, QStringLiteral("txtCuenta")};
    vb::Label lblDescripcion{this, QStringLiteral("lblDescripcion")};
    vb::ListBox list{this, QStringLiteral("list")};
    vb::ListView lstList{this, QStringLiteral("lstList")};

    // The list as last read from or written to the setting, and the mode of the next update.
    QString ListaCuentas;
    bool AltaCuenta = false;
    bool BajaCuenta = false;
    bool FocoEnLista = false;

    // The setting into the list view.
    void AsignarDatos();
    // Adds or removes the account of the box, stores the list and links or unlinks the vehicle cost centres.
    void ActualizarDatos();
    void inicializa();
    void ConsultarCuenta();
    // "NUEVO", "BORRAR", "GRABAR", "CONSULTAR", "CERRAR", "CANCELAR" (case ignored).
    void Utilvex1_AccionBoton(const QString& Boton);
    // Closes the form (CERRAR, Esc on an empty box).
    void Descargar();

protected:
    void Form_Load() override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void txtCuenta_KeyUp(int& KeyCode, int Shift);
    void txtCuenta_KeyDown(int& KeyCode, int Shift);
    void txtCuenta_LostFocus();
    void list_Click();
    void list_Elegir();
    void lstList_ItemClick(vb::ListItem* Item);
    void cierraLista();
};

// The default instance.
inline vb::FormRef<frmConfigCuentas> gfrmConfigCuentas;
