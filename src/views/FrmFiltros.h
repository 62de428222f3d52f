#pragma once
// The view designer: named views of one table for one process (fields shown, filter rows, order, ask-for-filters,
// favourite mark, comment, or a free SQL text), stored as "CC_" rows of the configuration table and re-created as
// database views "VTP_<process>_<name>" through the script runner. Hosts set Tabla and CamposObligatorios, show it
// modally and read `sql`, or ask VTP_Sql for the SELECT of a saved view.
#include "platform/controls/ReportControl.h"
#include "platform/controls/TabControl.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRef.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TextBox.h"
#include "views/DefinicionVista.h"
#include "views/FrmFiltrosSentencias.h"

#include <QString>

class FrmFiltros : public vb::Form {
public:
    FrmFiltros();

    // Public variables, in declaration order.
    QString Tabla;
    QString ClavePrimaria;
    QString sql;
    QString CamposUsuario;
    QString Proceso;
    QString retSql;
    QString retOrderBy;
    QString retWhere;
    QString retGroupBy;
    QString retNombreVista;
    QString CamposObligatorios;

    // Controls, in tab order.
    vb::Label lblTitulo{this, QStringLiteral("lblTitulo")};
    vb::Label LBLAVANZADO{this, QStringLiteral("LBLAVANZADO")};
    vb::TabControl SSTab1{this, QStringLiteral("SSTab1")};
    // Tab 0 "Vistas".
    vb::Label lblNombreVista{pagina(0), QStringLiteral("lblNombreVista")};
    vb::ComboBox cboFiltros{pagina(0), QStringLiteral("cboFiltros")};
    vb::CommandButton CmdNueva{pagina(0), QStringLiteral("CmdNueva")};
    vb::CommandButton cmdBorrar{pagina(0), QStringLiteral("cmdBorrar")};
    vb::CheckBox chkfavorito{pagina(0), QStringLiteral("chkfavorito")};
    vb::CheckBox ChkPideFiltros{pagina(0), QStringLiteral("ChkPideFiltros")};
    vb::Label lblVistas{pagina(0), QStringLiteral("lblVistas")};
    vb::ListBox LstVistas{pagina(0), QStringLiteral("LstVistas")};
    vb::Label lblComentario{pagina(0), QStringLiteral("lblComentario")};
    vb::TextBox TxtComentario{pagina(0), QStringLiteral("TxtComentario")};
    vb::Label LblInfo{pagina(0), QStringLiteral("LblInfo")};
    // Tab 1 "Campos a mostrar".
    vb::Label lblTodos{pagina(1), QStringLiteral("lblTodos")};
    vb::ListBox lstTodos{pagina(1), QStringLiteral("lstTodos")};
    vb::CommandButton CmdAgregarCampo{pagina(1), QStringLiteral("CmdAgregarCampo")};
    vb::CommandButton cmdTodosCampos{pagina(1), QStringLiteral("cmdTodosCampos")};
    vb::CommandButton cmdEliminarCampo{pagina(1), QStringLiteral("cmdEliminarCampo")};
    vb::CommandButton cmdEliminarTodos{pagina(1), QStringLiteral("cmdEliminarTodos")};
    vb::Label lblSeleccionados{pagina(1), QStringLiteral("lblSeleccionados")};
    vb::ListBox lstSeleccionados{pagina(1), QStringLiteral("lstSeleccionados")};
    vb::CommandButton cmdSubir{pagina(1), QStringLiteral("cmdSubir")};
    vb::CommandButton cmdBajar{pagina(1), QStringLiteral("cmdBajar")};
    vb::Label lblobligatorios{pagina(1), QStringLiteral("lblobligatorios")};
    // Tab 2 "Filtros".
    vb::Label lblCampo{pagina(2), QStringLiteral("lblCampo")};
    vb::ComboBox cboField{pagina(2), QStringLiteral("cboField")};
    vb::Label lblOperador{pagina(2), QStringLiteral("lblOperador")};
    vb::ComboBox cboOperator{pagina(2), QStringLiteral("cboOperator")};
    vb::Label lblValor{pagina(2), QStringLiteral("lblValor")};
    vb::ComboBox cboValue{pagina(2), QStringLiteral("cboValue")};
    vb::CommandButton cmdGetValues{pagina(2), QStringLiteral("cmdGetValues")};
    vb::ControlArray<vb::OptionButton> optyo{this, QStringLiteral("optyo")};
    vb::CommandButton CmdAgregar{pagina(2), QStringLiteral("CmdAgregar")};
    vb::CommandButton CmdBorraCriterio{pagina(2), QStringLiteral("CmdBorraCriterio")};
    vb::ReportControl wndReportControl{pagina(2), QStringLiteral("wndReportControl")};
    vb::Frame fraOrden{pagina(2), QStringLiteral("fraOrden")};
    vb::ControlArray<vb::OptionButton> OptOrden{this, QStringLiteral("OptOrden")};
    vb::ListBox lstFields{&fraOrden, QStringLiteral("lstFields")};
    vb::Frame fraGrupo{pagina(2), QStringLiteral("fraGrupo")};
    vb::ListBox LstGrupo{&fraGrupo, QStringLiteral("LstGrupo")};
    // Tab 3 "Avanzado".
    vb::Label lblConsulta{pagina(3), QStringLiteral("lblConsulta")};
    vb::TextBox txtConsulta{pagina(3), QStringLiteral("txtConsulta")};
    vb::CommandButton cmdGeneraConsulta{pagina(3), QStringLiteral("cmdGeneraConsulta")};
    vb::CheckBox chkAvanzada{pagina(3), QStringLiteral("chkAvanzada")};
    // Below the tabs.
    vb::CommandButton CmdAnterior{this, QStringLiteral("CmdAnterior")};
    vb::CommandButton CmdSiguiente{this, QStringLiteral("CmdSiguiente")};
    vb::CommandButton cmdOK{this, QStringLiteral("cmdOK")};
    vb::CommandButton CmdEjecutar{this, QStringLiteral("CmdEjecutar")};
    vb::CommandButton cmdCancel{this, QStringLiteral("cmdCancel")};

    // Host services.
    bool VTP_PideFiltros(const QString& NombreConsulta, const QString& ElProceso);
    QString VTP_Nombre(QString& NombreConsulta, QString& ElProceso);
    QString VTP_Nombre();
    // Re-creates the database view of the view in the name box; false (with the reason shown) when it failed.
    bool VTP_CrearVista();
    QString VTP_Sql(const QString& NombreConsulta, const QString& Proceso);
    void obtieneRet() {}
    QString VTP_SqlDesdeVista(const QString& NombreConsulta, const QString& Proceso);
    QString VTP_Campos(const QString& NombreConsulta, const QString& Proceso);

    // Configuration rows and the stored definition.
    void GrabaCfgEsp(const QString& Campo, const QString& Valor, const QString& ValorAux, int EsPolitica,
                     const QString& Grupo = QStringLiteral("DATOS"), bool UsaTrim = true, bool Delete = false);
    QString CfgEspecial(const QString& Campo, QString& ValorAux);
    QString CrearValorAux();
    void AsignarDatos();

    // View SQL.
    QString CreaSQL(bool IncluyeWhere = true);
    QString ObtieneWhere(bool IncluyeWhere = true);
    QString ObtieneOrderBy();

    // The save; false when nothing or not everything was stored (the reason shown).
    bool ActualizarDatos();

    // The columns of a table as "select top 1 *" gives them.
    static vistas::ColumnasTabla LeeColumnas(const QString& tabla);

    // Private state, readable by tests.
    bool HayCambios() const { return hayCambios_; }
    bool Ejecutando() const { return ejecutando_; }
    bool ConsultaRechazada() const { return consultaRechazada_; }

    // Filter-row editor.
    void RepCtrl_Cargar();
    void RepCtrl_Agregar();
    void RepCtrl_QuitarFila();
    void RepCtrl_Limpiar();
    void RepCtrl_BorrarTodos();
    void RepCtrl_VerUltimo();
    void optVisible();

protected:
    void Form_Load() override;
    void Form_Unload(bool& Cancel) override;

private:
    // The window.
    void inicializa();
    void CargarFiltros();
    void CargarCampos();
    void VerObligatorios();
    void QuitarSeleccionados();
    void CompararList();
    void CargarFiltrosCampos();
    void VerSeleccionados();
    void CargarOperadores();
    void detalleonoff();
    void GeneraConsulta(bool LLamoUsuario);
    void cambioDeTab();

    // Handlers.
    void cboFiltros_Change();
    void cboFiltros_Click();
    void cboFiltros_LostFocus();
    void LstVistas_Click();
    void CmdNueva_Click();
    void cmdBorrar_Click();
    void CmdAgregarCampo_Click();
    void cmdTodosCampos_Click();
    void cmdEliminarCampo_Click();
    void cmdEliminarTodos_Click();
    void cmdSubir_Click();
    void cmdBajar_Click();
    void cboField_Click();
    void cmdGetValues_Click();
    void chkAvanzada_Click();
    void cmdGeneraConsulta_Click();
    void SSTab1_Click(int PreviousTab);
    void CmdSiguiente_Click();
    void CmdAnterior_Click();
    void cmdOK_Click();
    void CmdEjecutar_Click();
    void cmdCancel_Click();

    // The definition the controls hold now, and the rows of the grid.
    vistas::DefinicionVista definicionActual() const;
    QList<vistas::FilaFiltro> filas() const;
    std::optional<QString> ordenElegido() const;
    // The body of the database view: the free SQL, or the SELECT; raises vb::Error when it is refused.
    QString cuerpoVista();
    // Refusals of names and table, shown to the operator; false when refused.
    bool nombresValidos();

    // A page of the four-tab control, for the controls built on it (the control starts with three).
    QWidget* pagina(int i) {
        if (SSTab1.Tabs() < 4) SSTab1.SetTabs(4);
        return SSTab1.Page(i);
    }

    bool hayCambios_ = false;
    bool ejecutando_ = false;
    bool consultaRechazada_ = false;
    QString campoOrden_, sentidoOrden_, campoGrupo_;
    bool enTab_ = false;
};

inline vb::FormRef<FrmFiltros> gFrmFiltros;
