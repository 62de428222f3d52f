#pragma once
// The list lookup dialog: lists the rows of one SELECT with a search box over each column, positions the list
// while the operator types, re-reads with a LIKE condition on F5, and hands back the chosen row's values. The
// lookup object sets the public variables, shows it modally and reads the results after it hides; the option
// lists fill it themselves over a blank statement.
#include "platform/controls/ListView.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRef.h"
#include "platform/ui/Frame.h"
#include "platform/ui/HScrollBar.h"
#include "platform/ui/Label.h"
#include "platform/ui/PictureBox.h"
#include "platform/vb/Collection.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <memory>

namespace ado {
class Recordset;
}

class Lib_FrmCons3 : public vb::Form {
public:
    Lib_FrmCons3();
    ~Lib_FrmCons3() override;

    // Public variables, set by the caller before the dialog loads (the load runs the statement).
    vb::Variant StkNivel1, StkNivel2, StkNivel3, StkNivel4;  // row colours of the four stock levels
    QString MuestraStock;                                    // "SI": article rows coloured by stock level
    QString sql;                                             // the SELECT; blank: the caller fills the list
    QString CampoDevuelto;                                   // column whose value Aceptar returns
    std::shared_ptr<vb::Collection> CmpsDevueltos;           // further columns returned in Valores (null: none)
    bool CheckBoxes = false;
    QString gConnString;  // kept for the caller; the dialog reads through gDB
    vb::Variant ValorDevuelto;
    QString FiltroInicial;       // put in the first search box after the read
    QString CampoBusqueda;       // kept for the caller
    bool OrdenarPorLwv = false;  // the list keeps itself sorted
    std::shared_ptr<vb::Collection> Valores;
    std::shared_ptr<vb::Collection> Cantidades;
    bool UsaCantidades = false;  // Insert / Delete / Shift+Insert edit the "**Cantidad**" column
    QString ValoresDefault;      // rows whose returned value occurs in it start ticked; "@10" widens columns
    bool CfgUsaConsultaLIKE = false;
    bool GrabarCfg = false;  // closing saves the column widths
    bool UsarUDBC = false;

    vb::Label Label1{this, QStringLiteral("Label1")};
    vb::CommandButton CmdNuevo{this, QStringLiteral("CmdNuevo")};
    vb::CommandButton CmdTodos{this, QStringLiteral("CmdTodos")};
    vb::PictureBox picFields{this, QStringLiteral("picFields")};
    vb::ControlArray<vb::ComboBox> CmbSearch{this, QStringLiteral("CmbSearch")};
    vb::ControlArray<vb::Label> lblFieldName{this, QStringLiteral("lblFieldName")};
    vb::ListView ListView1{&picFields, QStringLiteral("ListView1")};
    vb::HScrollBar HScroll1{this, QStringLiteral("HScroll1")};
    vb::Frame fraBotones{this, QStringLiteral("fraBotones")};
    vb::CommandButton CmdAceptar{&fraBotones, QStringLiteral("CmdAceptar")};
    vb::CommandButton CmdCancelar{&fraBotones, QStringLiteral("CmdCancelar")};
    vb::CommandButton CmdNueva{&fraBotones, QStringLiteral("CmdNueva")};

    // Runs the statement and fills the dialog (the Load event; F5, "&Nueva Busqueda" and the date ordering run it
    // again).
    void Cargar();
    // The first row (from 1) whose cell in column Clave (0 or less: the item text, k: sub-item k) begins with
    // QueValor, case ignored; 0 when none.
    int Busqueda(int Clave, const QString& QueValor) const;
    // The 1-based list column headed Columna (trimmed, case ignored); 0 when none.
    int IndiceColumna(const QString& Columna) const;
    // Re-reads the rows ordered by a date column.
    void OrdenarPorFecha(const QString& Columna);

    // Private state read by tests and by the option lists.
    bool EsArticulos() const { return esArticulos_; }
    QString TablaConsulta() const { return tablaConsulta_; }
    QString SqlInicial() const { return sqlInicial_; }
    int IndiceBusqueda() const { return indiceBusqueda_; }

protected:
    void Form_Load() override;
    void Form_Resize() override;
    void Form_Unload(bool& Cancel) override;
    void Form_KeyDown(int& KeyCode, int Shift) override;

private:
    void LeerConsulta();  // the load itself (Cargar)
    void Leer(ado::Recordset& rs);
    vb::Variant ColorStock(ado::Recordset& rs) const;
    void Encolumnar(ado::Recordset& rs);
    void LeerAnchosColumnas();
    void CalcularAncho();
    void GrabarAnchosColumnas();

    void CmbSearch_GotFocus(int Index);
    void CmbSearch_LostFocus(int Index);
    void CmbSearch_Change(int Index);
    void CmbSearch_KeyDown(int Index, int& KeyCode, int Shift);
    void ListView1_KeyDown(int& KeyCode, int Shift);
    void ListView1_KeyPress(int& KeyAscii);
    void ListView1_ColumnClick(vb::ColumnHeader* Columna);
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdNueva_Click();
    void CmdTodos_Click();
    void CmdNuevo_Click();
    void HScroll1_Change();
    void Cantidad(int KeyCode, int Shift);
    void InformaFaltante();

    // The selected row's text in a 1-based list column (1: the item text).
    QString Celda(const vb::ListItem& item, int columna) const;

    // Selects the first row the box's text begins, or none; reads again with the typed text when the rows read
    // cannot tell (CmbSearch_Change).
    void Posicionar(int Index);
    void ReleerConTecleo(int Index, const QString& texto);

    bool esArticulos_ = false;
    int indiceBusqueda_ = 0;
    QString sqlInicial_, sqlBase_, sqlCola_, tablaConsulta_;
    // The rows the last read gave, and whether the statement's TOP may have left rows out.
    int leidas_ = 0;
    bool cortada_ = false;
    bool cargando_ = false;
    bool soloPosicionar_ = false;  // F5 writes the box itself: no read of the typing meanwhile
    bool releyendo_ = false;       // the typing's read: the box keeps what the operator typed
    int pendiente_ = -1;  // the box whose text, put in during a load, waits for the load's end to be read with
    // The read the typing made: the statement it narrowed, the box and the text it was made with (empty: none).
    QString sqlAntesTecleo_, tecleo_;
    int indiceTecleo_ = 0;
};

// The default instance: the lookup object builds a fresh one for every lookup and releases it afterwards.
inline vb::FormRef<Lib_FrmCons3> gLib_FrmCons3;

// Twips of the window frame around the inside of a sizable tool window: the layout rules work on the outer size.
constexpr int kMarcoAnchoCons3 = 120;
constexpr int kMarcoAltoCons3 = 405;
// The narrowest outer width the column sizing gives the dialog.
constexpr int kAnchoMinimoCons3 = 5040;
