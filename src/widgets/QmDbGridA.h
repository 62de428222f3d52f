#pragma once
// QmDbGridA: the paged grid control. Its host sets the SELECT (sql), the key column and the options, calls
// LoadQmDBGrid and handles the events; the control counts the rows, lists the pages, reads one page at a time
// through gDB into its flex grid and lays it out (row numbers or tick boxes, money columns with page totals,
// alternate shading). Hosts use only what is public here.
#include "platform/controls/FlexGrid.h"
#include "platform/controls/ProgressBar.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/WebBrowser.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Shape.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/UserControl.h"
#include "widgets/DisposicionGrilla.h"
#include "widgets/ModeloPaginado.h"
#include "widgets/clsMW.h"

#include "platform/ui/TrabajoLargo.h"

#include <QPointer>
#include <cstdint>
#include <memory>

class QDialog;
class VentanaCarga;

class QmDbGridA : public vb::UserControl {
    Q_OBJECT
public:
    QmDbGridA(QWidget* container, const QString& name);
    ~QmDbGridA() override;

    // ---- Properties, in the control's order. Writing a stored one tells the container (PropertyChanged).
    QString ConString() const { return pConnString; }
    void SetConString(const QString& valor);
    QString sql() const { return m_.sql; }
    void Setsql(const QString& valor);  // stored with one blank added
    QString PrimaryKey() const { return m_.PrimaryKey; }
    void SetPrimaryKey(const QString& valor);
    int16_t Find() const { return m_.Find; }
    void SetFind(int16_t valor);
    int16_t Order() const { return order_; }
    void SetOrder(int16_t valor);
    int32_t AlignCommandBar() const { return alignCommandBar_; }
    void SetAlignCommandBar(int32_t valor);
    int32_t AlignFilterBar() const { return alignFilterBar_; }
    void SetAlignFilterBar(int32_t valor);
    int32_t PageSize() const { return m_.PageSize; }
    void SetPageSize(int32_t valor);
    bool AnchoColFijo() const { return anchoColFijo_; }
    void SetAnchoColFijo(bool valor);
    QString CamposSel() const { return camposSel_; }
    void SetCamposSel(const QString& valor);
    QString Campos() const { return campos_; }
    void SetCampos(const QString& valor);
    QString OrdinalSel() const { return ordinalSel_; }
    void SetOrdinalSel(const QString& valor);
    bool Columnas() const { return columnas_; }
    void SetColumnas(bool valor);
    bool OcultarOrdenar() const { return ocultarOrdenar_; }
    void SetOcultarOrdenar(bool valor);
    QString OrderBy() const { return m_.OrderBy; }
    void SetOrderBy(const QString& valor);
    int16_t OrdenSent() const { return ordenSent_; }
    void SetOrdenSent(int16_t valor);
    int32_t PaginaActual() const { return m_.PaginaActual; }
    int32_t UltimaPagina() const { return m_.UltimaPagina; }
    int16_t FormatDate() const { return formatDate_; }
    void SetFormatDate(int16_t valor);
    bool NuevoEnabled() const { return botones_[0]; }
    void SetNuevoEnabled(bool valor) { SetBoton(0, valor, QStringLiteral("NuevoEnabled")); }
    bool MapaEnabled() const { return botones_[1]; }
    void SetMapaEnabled(bool valor) { SetBoton(1, valor, QStringLiteral("MapaEnabled")); }
    bool MailEnabled() const { return botones_[2]; }
    void SetMailEnabled(bool valor) { SetBoton(2, valor, QStringLiteral("MailEnabled")); }
    bool GuiaEnabled() const { return botones_[3]; }
    void SetGuiaEnabled(bool valor) { SetBoton(3, valor, QStringLiteral("GuiaEnabled")); }
    bool SobreEnabled() const { return botones_[4]; }
    void SetSobreEnabled(bool valor) { SetBoton(4, valor, QStringLiteral("SobreEnabled")); }
    bool ConfigEnabled() const { return botones_[5]; }
    void SetConfigEnabled(bool valor) { SetBoton(5, valor, QStringLiteral("ConfigEnabled")); }

    // ---- Public variables, in declaration order.
    QString gCampos;
    QString gCamposOrden;
    QString gCamposSel;
    QString gOrdinalSel;
    bool Cancelar = false;
    bool pCheckList = false;
    vb::FlexGrid* MsFlexGrid = nullptr;
    vb::TextBox* TxtEdit = nullptr;
    QString pConnString;
    bool pColorIntercalado = false;
    QString pCamposTotalizar;
    QString gCamposSum;
    QString gOperacion;
    QString gColumnaTotalF;
    QString gLeyendaTot;
    bool gTotalFinal = false;
    uint32_t gColorTot = 0;
    bool gPintarFila = false;
    int prevRow = -1;

    // ---- Methods.
    // The final total row under the page totals (read from the public variables above).
    void TotalizadorFinal();
    void LoadQmDBGrid();
    // Whether an action of the list (a load, a page, a sort, a search) is running; whether the last one was
    // cancelled (the list then shows what it showed before it).
    bool Cargando() const { return ocupado_ > 0; }
    bool UltimaCargaCancelada() const { return ultimaCancelada_; }
    // The progress window of a long read while it is up (its "Cancelar carga..." button), else null.
    QDialog* VentanaDeCarga() const;
    QString EquiCampo(const QString& Campo, bool Equivalencia) const;
    void inicializa();
    int queCol(const QString& Nombre) const;
    // The user's saved column choice: read into CamposSel (a load offering the chooser does it), saved from it.
    void LeerCampos();
    void GrabaCampos();
    // The sort images' clicks: the current column ascending or descending, the page read again.
    void ImgOrdenAsc_Click();
    void ImgOrdenDesc_Click();
    // The HTML print preview of a grid (the toolbar passes the inner one).
    static QString ColorARGB(const QString& Color);
    void VistaPreviaGrid(vb::FlexGrid& Grid);
    void PreviaFinal();
    static QString getCabeceraHTML(const QString& Titulo, bool blnWithFrames);
    void CargarCombo();
    void CargarGrid();
    void AsignarOrdinal();
    void AjustarGrid();
    void AjustarColumnas();
    void CargarCampos();
    void CargarPagina(int32_t cual);
    void CargarPaginas();
    // Fills the column chooser's list from gCamposSel, gOrdinalSel and gCampos, the paging key left out.
    void CargarCamposSel();
    // Index of the first column of `Grid` whose header, trimmed, is `Titulo` trimmed (case ignored); the column
    // count when none is.
    static int IndexColGrid(const QString& Titulo, vb::FlexGrid& Grid);

    // ---- Inner controls, in the design's order.
    vb::Frame FrmFiltros{this, QStringLiteral("FrmFiltros")};
    vb::ComboBox CboRegistros{&FrmFiltros, QStringLiteral("CboRegistros")};
    vb::TextBox txtBuscar{&FrmFiltros, QStringLiteral("txtBuscar")};
    vb::ComboBox CboFiltroCampo{&FrmFiltros, QStringLiteral("CboFiltroCampo")};
    vb::Toolbar Toolbar1{&FrmFiltros, QStringLiteral("Toolbar1")};
    vb::Toolbar Toolbar3{&FrmFiltros, QStringLiteral("Toolbar3")};
    vb::Label LblAccion{&FrmFiltros, QStringLiteral("LblAccion")};
    vb::ComboBox cmbAccion{&FrmFiltros, QStringLiteral("cmbAccion")};
    vb::FlexGrid MsFlexGrid1{this, QStringLiteral("MsFlexGrid1")};
    vb::Frame FrmComandos{this, QStringLiteral("FrmComandos")};
    vb::CommandButton cmdPrimero{&FrmComandos, QStringLiteral("cmdPrimero")};
    vb::CommandButton cmdAnterior{&FrmComandos, QStringLiteral("cmdAnterior")};
    vb::CommandButton cmdSiguiente{&FrmComandos, QStringLiteral("cmdSiguiente")};
    vb::CommandButton cmdUltimo{&FrmComandos, QStringLiteral("cmdUltimo")};
    vb::Label lblPaginas{&FrmComandos, QStringLiteral("lblPaginas")};
    vb::Label lblPagSelect{&FrmComandos, QStringLiteral("lblPagSelect")};
    vb::ComboBox cboPagSelect{&FrmComandos, QStringLiteral("cboPagSelect")};
    vb::Toolbar Toolbar2{&FrmComandos, QStringLiteral("Toolbar2")};
    vb::Label ImgOrdenAsc{&FrmComandos, QStringLiteral("ImgOrdenAsc")};
    vb::Label ImgOrdenDesc{&FrmComandos, QStringLiteral("ImgOrdenDesc")};
    vb::Label ImgOrdenN{&FrmComandos, QStringLiteral("ImgOrdenN")};
    vb::CommandButton cmdColumnas{&FrmComandos, QStringLiteral("cmdColumnas")};
    vb::StatusBar StatusBar1{this, QStringLiteral("StatusBar1")};
    vb::ProgressBar Pbar{this, QStringLiteral("Pbar")};
    vb::CommandButton CmdCancel{this, QStringLiteral("CmdCancel")};
    vb::TextBox txtEdit1{this, QStringLiteral("txtEdit1")};
    // The column chooser, over the grid; not modal.
    vb::Frame FrmSelCol{this, QStringLiteral("FrmSelCol")};
    vb::Label LblSelCol{&FrmSelCol, QStringLiteral("LblSelCol")};
    vb::ListBox LstCampos{&FrmSelCol, QStringLiteral("LstCampos")};
    vb::Shape shpSubir{&FrmSelCol, QStringLiteral("shpSubir")};
    vb::Shape shpBajar{&FrmSelCol, QStringLiteral("shpBajar")};
    vb::Label ImgSubir{&FrmSelCol, QStringLiteral("ImgSubir")};
    vb::Label ImgBajar{&FrmSelCol, QStringLiteral("ImgBajar")};
    vb::CommandButton cmdTodos{&FrmSelCol, QStringLiteral("cmdTodos")};
    vb::CommandButton cmdAplicar{&FrmSelCol, QStringLiteral("cmdAplicar")};
    vb::CommandButton CmdCancelarSel{&FrmSelCol, QStringLiteral("CmdCancelarSel")};
    vb::WebBrowser WebBrowser1{this, QStringLiteral("WebBrowser1")};

signals:
    // The events, in declaration order. By-reference arguments are read back after the host's handler.
    void GridCargado(int& PageNumber);
    void ColumnasAjustadas();
    void MsFlexGridClick();
    void MsFlexGridDblClick();
    void MsFlexGridGotFocus();
    void MsFlexGridLostFocus();
    void MsFlexGridEnterCell();
    void MsFlexGridSelChange();
    void MSFlexGridKeyDown(int& KeyCode, int& Shift);
    void MSFlexGridKeyPress(int& KeyAscii);
    void MSFlexGridLeaveCell();
    void MSFlexGridMouseDown(int& Button, int& Shift, float& X, float& Y);
    void MSFlexGridRowColChange();
    void MSFlexGridKeyUp(int& KeyCode, int& Shift);
    void txtEditChange();
    void txtEditClick();
    void txtEditDblClick();
    void txtEditGotFocus();
    void txtEditLostFocus();
    void txtEditKeyDown(int& KeyCode, int& Shift);
    void txtEditKeyPress(int& KeyAscii);
    void txtEditMouseDown(int& Button, int& Shift, float& X, float& Y);
    void Toolbar3Click(vb::ToolbarButton& Button);
    void cmbAccionClick(QString& accion);

protected:
    void UserControl_InitProperties() override;
    void UserControl_ReadProperties(vb::PropertyBag& PropBag) override;
    void UserControl_WriteProperties(vb::PropertyBag& PropBag) override;
    void UserControl_Resize() override;
    void UserControl_Terminate() override;
    void UserControl_KeyDown(int& KeyCode, int Shift) override;

private:
    // The state of a control just created (also when its host's form loads again).
    void EstadoInicial();
    // Loading.
    void CargarEquivalencias();
    void RefrescarEstado();
    void ArmarOrderBy();
    // A sort the operator asks for on the column headed `columna` (OrdenSent 1 or 2), read at once.
    void Ordenar(int16_t sentido, int columna);
    // After a new SELECT: the sort keeps the terms whose columns the new list has, by name; none left is the
    // list's natural order.
    void OrdenEnVista(const QList<grid::TerminoOrden>& previos);
    // The search's date columns ("|i|" each) for the grid's columns ("Todos"), or for the combo's entries.
    QString FechasBusqueda(bool todos) const;
    void MostrarPagina();
    void Refrescar();
    // Pages and sort, from the page buttons, the page list, the page-size combo and the header.
    void cmdPrimero_Click();
    void cmdAnterior_Click();
    void cmdSiguiente_Click();
    void cmdUltimo_Click();
    void cboPagSelect_Click();
    void CboRegistros_Click();
    void CboRegistros_KeyDown(int& KeyCode, int Shift);
    void CboRegistros_KeyPress(int& KeyAscii);
    // The inner grid.
    void MsFlexGrid1_Click();
    void MsFlexGrid1_KeyDown(int& KeyCode, int Shift);
    void MsFlexGrid1_KeyPress(int& KeyAscii);
    void ResaltarFila(int r);
    void RestaurarFila(int r);
    void AlternarTilde(int r);
    void SetBoton(int i, bool valor, const QString& nombre);
    // The column chooser: open, apply, all, close; an arrow moves the highlighted entry, repeating while held.
    void cmdColumnas_Click();
    void cmdAplicar_Click();
    void cmdTodos_Click();
    void MoverSeleccion(int paso);
    void FlechaApretada(vb::Shape& forma, int paso);
    void FlechaSoltada(vb::Shape& forma);
    QString Anfitrion() const;
    // Toolbars.
    void Toolbar1_ButtonClick(vb::ToolbarButton& Button);
    // The search command (box, field combo, scope) over the shown page or all pages.
    void BuscarTexto();
    // A scope menu's choice: the entry marked, the other unmarked; the new value.
    static int16_t EligeEntrada(vb::Toolbar& barra, vb::ToolbarButtonMenu& elegida);
    // The marks a written Find or Order puts on its menu (an index other than 1 or 2 fails).
    static void MarcaMenu(vb::Toolbar& barra, int16_t valor);

    // The empty layout of a read without rows: the field names in row 0, one empty data row.
    void LayoutVacio(const QStringList& campos, bool conColumnas);
    // A command arriving while a load yields to the window messages, or while any long work serves them, is
    // dropped: loads never nest.
    bool Ocupado() const;
    // The action's start and end (the outermost Ocupacion): long work begins; at the end the progress window
    // goes, and the list shown is kept, or put back when the action was cancelled; a close asked meanwhile
    // follows.
    void IniciaAccion();
    void TerminaAccion();
    void CancelaAccion();
    void MuestraVentanaCarga();
    // A host's window closed during an action: the read is cancelled, and the close follows it.
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    // What the list shows: kept at the end of every action that ran to its end.
    struct EstadoLista;
    EstadoLista Estado();
    void Restaura(const EstadoLista& e);

    grid::ModeloPaginado m_;
    std::unique_ptr<clsMW> gRuedaMouse;
    int16_t order_ = 1;
    int32_t alignCommandBar_ = 2;
    int32_t alignFilterBar_ = 1;
    bool anchoColFijo_ = false;
    QString camposSel_;
    QString campos_;
    QString ordinalSel_;
    bool columnas_ = false;
    bool ocultarOrdenar_ = false;
    int16_t ordenSent_ = 0;
    int16_t formatDate_ = 103;
    bool botones_[6] = {false, false, false, false, false, false};

    QString gNombresCampos;
    QString gNombresSel;
    QString gWhere;
    int gColOrden = 0;
    QString gColumnasFecha;
    QString gTabla;
    bool gRefrescando = false;
    bool gCargaCancelada = false;
    bool gEsClientes = false;
    bool gBotonApretado = false;
    grid::PulsacionesBorde pulsaciones_;
    int ocupado_ = 0;
    QList<uint32_t> coloresFila_;  // the highlighted row's colours before the highlight
    bool paginaPorCodigo_ = false;
    // The sort: the header named by the operator's last sort request, read at the next page read only; every other
    // read keeps OrderBy as it stands.
    QString columnaOrden_;
    bool ordenNuevo_ = false;
    // The columns of the SELECT in force (names as it shows them) and those holding dates.
    QStringList columnasVista_;
    QStringList columnasFechaVista_;
    // CamposSel holds the operator's choice for the list shown (not the host's): a new list reads its own.
    bool eleccionDelOperador_ = false;
    bool listaNueva_ = false;  // the page read belongs to a list just loaded
    std::unique_ptr<ui::TrabajoLargo> trabajo_;
    std::unique_ptr<EstadoLista> mostrado_;
    QPointer<VentanaCarga> ventanaCarga_;
    QPointer<QWidget> ventanaAnfitrion_;
    bool accionCancelada_ = false;
    bool ultimaCancelada_ = false;
    bool cierrePendiente_ = false;
    bool restaurando_ = false;
    friend class Ocupacion;
    friend class LecturaLarga;
};
