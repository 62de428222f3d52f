#pragma once
// The fleet main window and the program's start: its Load runs the common start-up, numbers the vehicles that lack
// an ID, and fills the window (skin, status bar, the fleet in the paged grid, the views, the vehicles). The operator
// picks a view ("General", "Gastos", "Resumen Gastos", "Vencimiento", a saved view, or the view designer), narrows
// it to one vehicle and, for the expense views, to a period. Closing the window ends the program.
#include "fleet/FrmPrincipalUnidariosSentencias.h"
#include "platform/controls/SkinFramework.h"
#include "platform/controls/StatusBar.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRef.h"
#include "platform/ui/Label.h"
#include "widgets/FhOcx.h"
#include "widgets/QmDbGridA.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

// What the window asks of the view designer, which lives in a later folder (views): the program installs it.
struct DisenadorVistasPrincipal {
    // Tabla and CamposObligatorios of the designer.
    std::function<void(const QString& tabla, const QString& obligatorios)> preparar;
    // Shown modally; the statement designed or chosen ("" when closed without one).
    std::function<QString()> mostrar;
    // The statement of a saved view of a process (the designer may first ask for its filters).
    std::function<QString(const QString& nombre, const QString& proceso)> sqlDeVista;
    // The name in the designer's view-name box.
    std::function<QString()> nombreVista;
    // Unloads and releases the designer.
    std::function<void()> liberar;
};
void SetDisenadorVistasPrincipal(DisenadorVistasPrincipal disenador);

// Screens of later folders that the window's commands open (the cash-movement form, the voucher print). Empty
// until installed; the window then says the function is not built yet.
struct ServiciosPrincipal {
    std::function<void(const QString& patente)> nuevoGasto;
    std::function<void(const QString& tc, const QString& comprobante)> verComprobante;
};
ServiciosPrincipal& gServiciosPrincipal();

// The day the expiry colours compare with: the database server's date unless a test fixes it.
void SetHoyPrincipal(std::function<QDate()> hoy);

class FrmPrincipalUnidarios : public vb::Form {
public:
    FrmPrincipalUnidarios();

    // Controls, in the design's order.
    vb::Label Label1{this, QStringLiteral("Label1")};
    vb::Label Label2{this, QStringLiteral("Label2")};
    vb::ComboBox cboVista{this, QStringLiteral("cboVista")};
    vb::Label ImgConfig{this, QStringLiteral("ImgConfig")};
    vb::CommandButton cmdNuevo{this, QStringLiteral("cmdNuevo")};
    vb::Label Label3{this, QStringLiteral("Label3")};
    vb::CommandButton cmdModificar{this, QStringLiteral("cmdModificar")};
    vb::CommandButton cmdVerCpt{this, QStringLiteral("cmdVerCpt")};
    vb::CommandButton cmdConfigurar{this, QStringLiteral("cmdConfigurar")};
    FhOcx FhOcx1{this, QStringLiteral("FhOcx1")};
    vb::Label Label4{this, QStringLiteral("Label4")};
    vb::ComboBox CmbUnidarios{this, QStringLiteral("CmbUnidarios")};
    vb::CommandButton cmdRecargar{this, QStringLiteral("cmdRecargar")};
    QmDbGridA QmDbGridA1{this, QStringLiteral("QmDbGridA1")};
    vb::StatusBar sbStatusBar{this, QStringLiteral("sbStatusBar")};
    vb::SkinFramework SkinFramework1{this, QStringLiteral("SkinFramework1")};

    // Operations.
    void CargarDatos(const QString& SqlFiltros);
    void CargarCombo();
    void CargarVista();
    void ProcesaFiltros();
    void VerVencimiento();
    int BuscarColumna(const QString& Columna);
    static int IndexCol(const QString& Titulo, vb::FlexGrid& Grid);

    // The commands whose screens other folders build. Each is the one place its screen is opened from.
    void AbrirVehiculo(const QString& patente);  // modeless vehicle form on a plate (double click, Enter)
    void NuevoVehiculo();                        // vehicle form, modal (the grid's NUEVO, F3)
    void VehiculoFlotaVacia();                   // vehicle form, modal, before the window (empty fleet)
    void NuevoGasto(const QString& patente);     // cash-movement form preset for a vehicle
    void ModificarGasto();                       // the current expense line in the journal-entry program
    void VerComprobante();                       // print the current expense line's voucher
    void ConfigurarCuentas();                    // expense-account configuration

protected:
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_Unload(bool& Cancel) override;

private:
    void NumerarUnidarios();
    // The plate the vehicle combo names for the views (nullopt: no vehicle chosen or no plate in the text).
    std::optional<QString> unidarioElegido() const;
    std::optional<QDate> fechaDesde() const;
    std::optional<QDate> fechaHasta() const;
    // Loads a statement straight into the grid, as the expense views do.
    void cargaGrilla(const QString& sql);
    // The view chosen in the combo, loaded; ProcesaFiltros runs it, one at a time, and puts the view shown back in
    // the combo when the operator cancelled its read.
    void cargaVista();
    void mostrarComandosDeVista(bool gastos, bool fechas);
    void avisoNoConstruida(const QString& funcion);
    // The plate of the current row: its PATENTE column, else its Descripcion (the expense lists), else "".
    std::optional<QString> patenteFilaActual();

    // Handlers.
    void cboVista_Click();
    void cmdRecargar_Click();
    void ImgConfig_Click();
    void cmdNuevo_Click();
    void cmdModificar_Click();
    void cmdVerCpt_Click();
    void cmdConfigurar_Click();
    void QmDbGridA1_MsFlexGridDblClick();
    void QmDbGridA1_MSFlexGridKeyDown(int& KeyCode, int& Shift);
    void QmDbGridA1_MsFlexGridLostFocus();
    void QmDbGridA1_MsFlexGridGotFocus();
    void QmDbGridA1_Toolbar3Click(vb::ToolbarButton& Button);

    // The current row painted on leaving the grid, with the colours its cells had, put back when the grid takes
    // the focus again or loads.
    void quitaResaltado();
    int filaResaltada_ = -1;
    bool focoInicial_ = true;
    QList<uint32_t> coloresResaltados_;
    QString vistaMostrada_;   // the view the list shows
    bool restaurandoVista_ = false;
};

inline vb::FormRef<FrmPrincipalUnidarios> gFrmPrincipalUnidarios;
