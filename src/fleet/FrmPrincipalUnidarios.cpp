/*
 * Runs the main window: a grid of vehicles or their expenses, chosen by the view combo and
 * narrowed by vehicle and period. A reload goes through ProcesaFiltros, which refuses overlapping
 * loads and puts the view back after a cancelled one, to cargaVista, which picks the statement,
 * and on to CargarDatos or cargaGrilla, which load the grid. Form_Load runs the application's
 * start-up before the steps that use the database. The focus handlers share filaResaltada_ and the
 * saved cell colours, and both loaders forget that highlight. The view designer and the expense
 * screens are plugged in as function objects, which are tested before they are called.
 */
#include "fleet/FrmPrincipalUnidarios.h"

#include "app/AspectoFormularios.h"
#include "app/IniciarAplicacion.h"
#include "app/Lanzador.h"
#include "data/AvisoError.h"
#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "data/Utilidades.h"
#include "fleet/IdUnidarios.h"
#include "fleet/frmConfigCuentas.h"
#include "fleet/frmMA_Unidr.h"
#include "platform/ado/Recordset.h"
#include "platform/ui/Operator.h"
#include "platform/ui/TrabajoLargo.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Error.h"
#include "platform/vb/StepRunner.h"
#include "widgets/Dll_Display.h"

#include <QApplication>
#include <QStyle>

using namespace flota;

namespace {

const Qt::CaseSensitivity CI = Qt::CaseInsensitive;

// Held in a function so that it is built at its first use, whatever the order in which other
// static objects start.
DisenadorVistasPrincipal& disenador() {
    static DisenadorVistasPrincipal d;
    return d;
}

std::function<QDate()>& relojHoy() {
    static std::function<QDate()> hoy;
    return hoy;
}

// Without a clock set through SetHoyPrincipal this asks the server on every call, so loops should
// take the day once and keep it.
QDate hoy() { return relojHoy() ? relojHoy()() : FechaServidor().date(); }

std::optional<QDate> fechaDe(const QString& texto) {
    // An empty text or an impossible day such as 31/02/2024 gives nullopt, so no invalid date
    // travels on to the statements.
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid()) return std::nullopt;
    return d;
}

const QString kTitulo = QStringLiteral("Actualización de Unidarios");

// A field's value as text, Null as "".
QString texto(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v); }

}  // namespace

void SetDisenadorVistasPrincipal(DisenadorVistasPrincipal d) { disenador() = std::move(d); }

// Handed out by reference for others to fill in. A service left unset makes its command show the
// "not built" notice.
ServiciosPrincipal& gServiciosPrincipal() {
    static ServiciosPrincipal s;
    return s;
}

void SetHoyPrincipal(std::function<QDate()> h) { relojHoy() = std::move(h); }

// Only lays out the controls and connects the handlers; the database is left for Form_Load, which
// first starts the application.
FrmPrincipalUnidarios::FrmPrincipalUnidarios() : vb::Form(QStringLiteral("FrmPrincipalUnidarios")) {
    SetCaption(kTitulo);
    SetWidth(15315);
    SetHeight(7470);
    SetWindowState(vbMaximized);

    Label1.Move(0, 0, 5175, 555);
    Label1.SetCaption(QStringLiteral("  "));
    Label1.SetBackColor(0x000000);
    Label1.SetForeColor(0xFFFFFF);
    Label1.SetFontBold(true);
    Label2.Move(120, 150, 825, 255);
    Label2.SetCaption(QStringLiteral("VISTA "));
    Label2.SetBackColor(0x000000);
    Label2.SetForeColor(0xFFFFFF);
    Label2.SetFontBold(true);
    cboVista.Move(960, 120, 3495, 315);
    ImgConfig.Move(4680, 120, 315, 315);
    ImgConfig.SetStretch(true);
    ImgConfig.SetPicture(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(32, 32));
    ImgConfig.SetToolTipText(QStringLiteral("Configurar vistas"));
    cmdNuevo.Move(5400, 0, 1200, 435);
    cmdNuevo.SetCaption(QStringLiteral("&Nuevo Gasto"));
    // A hairline under the buttons: it shows no text.
    Label3.Move(6120, 0, 1815, 15);
    cmdModificar.Move(6600, 0, 840, 435);
    cmdModificar.SetCaption(QStringLiteral("&Modificar"));
    // The expense buttons and the period start hidden because the plain vehicle list has no use
    // for them; mostrarComandosDeVista shows them with the view that does.
    cmdModificar.SetVisible(false);
    cmdVerCpt.Move(7440, 0, 1440, 435);
    cmdVerCpt.SetCaption(QStringLiteral("&Ver Comprobante"));
    cmdVerCpt.SetVisible(false);
    cmdConfigurar.Move(8880, 0, 2055, 435);
    cmdConfigurar.SetCaption(QStringLiteral("&Configuracion de cuentas"));
    FhOcx1.Move(120, 600, 5355, 345);
    FhOcx1.SetVisible(false);
    Label4.Move(5580, 630, 855, 255);
    Label4.SetCaption(QStringLiteral("Unidario"));
    Label4.SetFontBold(true);
    CmbUnidarios.Move(6480, 600, 3015, 315);
    cmdRecargar.Move(9600, 600, 855, 405);
    cmdRecargar.SetCaption(QStringLiteral("&Recargar"));
    QmDbGridA1.Move(0, 1080, 15375, 6015);
    for (const char* clave : {"VERSION", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA"})
        sbStatusBar.AddPanel(QLatin1String(clave));
    sbStatusBar.AddPanel(QString(), vb::Panel::sbrDate);
    sbStatusBar.AddPanel(QStringLiteral("MENSAJE"));
    sbStatusBar.SetHeight(255);

    // Connected after the layout, so nothing set above can set off a handler.
    On(cboVista, &vb::Events::Click, &FrmPrincipalUnidarios::cboVista_Click);
    On(cmdRecargar, &vb::Events::Click, &FrmPrincipalUnidarios::cmdRecargar_Click);
    On(ImgConfig, &vb::Events::Click, &FrmPrincipalUnidarios::ImgConfig_Click);
    On(cmdNuevo, &vb::Events::Click, &FrmPrincipalUnidarios::cmdNuevo_Click);
    On(cmdModificar, &vb::Events::Click, &FrmPrincipalUnidarios::cmdModificar_Click);
    On(cmdVerCpt, &vb::Events::Click, &FrmPrincipalUnidarios::cmdVerCpt_Click);
    On(cmdConfigurar, &vb::Events::Click, &FrmPrincipalUnidarios::cmdConfigurar_Click);
    On(QmDbGridA1, &QmDbGridA::MsFlexGridDblClick, &FrmPrincipalUnidarios::QmDbGridA1_MsFlexGridDblClick);
    On(QmDbGridA1, &QmDbGridA::MSFlexGridKeyDown, &FrmPrincipalUnidarios::QmDbGridA1_MSFlexGridKeyDown);
    On(QmDbGridA1, &QmDbGridA::MsFlexGridLostFocus, &FrmPrincipalUnidarios::QmDbGridA1_MsFlexGridLostFocus);
    On(QmDbGridA1, &QmDbGridA::MsFlexGridGotFocus, &FrmPrincipalUnidarios::QmDbGridA1_MsFlexGridGotFocus);
    On(QmDbGridA1, &QmDbGridA::Toolbar3Click, &FrmPrincipalUnidarios::QmDbGridA1_Toolbar3Click);
}

// ---- Start-up

void FrmPrincipalUnidarios::Form_Load() {
    DB_Dll& db = gDB();
    // Errors are ignored step by step, so one failure does not keep the window from opening. The
    // order still matters: the column comes before the numbering, and the numbering before the
    // list that is to show it.
    vb::runSteps({
                     [] { IniciarAplicacion(false, QString(), QString(), 3); },
                     [&] {
                         // NumerarUnidarios writes into this column, so a table that lacks it is
                         // dealt with first.
                         if (!db.ExisteCampoDB(QStringLiteral("MA_UNIDARIOS"), QStringLiteral("id")))
                             db.VerCampoDB(QStringLiteral("MA_UNIDARIOS"), QStringLiteral("ID"), true,
                                           QStringLiteral("INT"), true);
                     },
                     [&] { NumerarUnidarios(); },
                     [&] { AplicarSkin(*this); },
                     [&] { CargarBarraEstado(sbStatusBar, QString()); },
                     [&] { QmDbGridA1.SetOcultarOrdenar(false); },
                     [&] { CmbUnidarios.SetText(QString()); },
                     [&] { CargarDatos(QString()); },
                     [&] { CargarVista(); },
                     [&] {
                         // Row 0 holds the titles, so the first data row is 1. On an empty list
                         // this may fail, which ends the step without harm to the next ones.
                         QmDbGridA1.MsFlexGrid->SetRow(1);
                         QmDbGridA1.MsFlexGrid->SetCol(1);
                         QmDbGridA1.SetFocus();  // fails while the window is not shown yet; Activate gives it then
                     },
                     [&] { QmDbGridA1.SetConfigEnabled(false); },
                     [&] { CargarCombo(); },
                 },
                 vb::ignoreErrors);
}

// Gives a number to the vehicles that have none. When there are none to number, a second query
// tells a fully numbered fleet from an empty one, and the empty one opens the vehicle form.
void FrmPrincipalUnidarios::NumerarUnidarios() {
    DB_Dll& db = gDB();
    ado::Recordset rs;
    db.AbrirRecordset(SentenciaUnidariosSinId(), rs, nullptr, 0, 1, -1, true);
    // State 0 means the recordset did not open, so there is nothing to walk or close.
    if (rs.State() == 0) return;
    if (rs.Eof()) {
        db.CierraRecordset(rs);
        ado::Recordset primero;
        db.AbrirRecordset(SentenciaPrimerUnidario(), primero, nullptr, 0, 1, -1, true);
        // Both tests are needed: a query that failed to open must not be taken for an empty fleet.
        const bool vacia = primero.State() != 0 && primero.Eof();
        // Closed before the modal form opens, so the recordset is not held while the operator
        // works there.
        db.CierraRecordset(primero);
        if (vacia) VehiculoFlotaVacia();
        return;
    }
    while (!rs.Eof()) {
        // The numbers follow the highest one ever given, as the vehicle form's do.
        const int16_t id = vb::CInt(vb::Variant(int32_t(flota::ProximoIdUnidario())));
        // Each number has to be written before the next is asked for, because the next one follows
        // the highest given: after 41 the first row gets 42 and the second 43. The row is
        // addressed by its plate.
        db.EjecutaConsultaSQL(SentenciaNumeraUnidario(id, texto(rs.Fields(QStringLiteral("Patente")).Value())));
        rs.MoveNext();
    }
    db.CierraRecordset(rs);
}

void FrmPrincipalUnidarios::Form_Activate() {
    // The grid takes the focus once the window shows (the start-up could not give it to a hidden window).
    if (!focoInicial_) return;
    // Cleared before the attempt, so later activations leave the focus where the operator put it,
    // even if this one fails.
    focoInicial_ = false;
    vb::runSteps({[&] { QmDbGridA1.MsFlexGrid->SetFocus(); }}, vb::ignoreErrors);
}

void FrmPrincipalUnidarios::Form_Resize() {
    // Our window measures its inside (the original its outer edge): the grid runs from its top to just above the
    // status bar, so its own progress bar stays clear of the window's.
    const int ancho = Width() - 200;
    // With the constructor's sizes: 7470 high, less 255 for the status bar, 1080 above the grid
    // and a margin of 60, leaves 6075.
    const int alto = Height() - sbStatusBar.Height() - QmDbGridA1.Top() - 60;
    if (ancho <= 0 || alto <= 0) return;  // too small a window: the grid stays as it was
    vb::runSteps({[&] { QmDbGridA1.SetWidth(ancho); }, [&] { QmDbGridA1.SetHeight(alto); }}, vb::ignoreErrors);
}

// This is the main window, so closing it ends the whole program with exit code 0.
void FrmPrincipalUnidarios::Form_Unload(bool&) { ui::EndProgram(0); }

// ---- Lists

void FrmPrincipalUnidarios::CargarDatos(const QString& SqlFiltros) {
    // An empty SqlFiltros means the general list. The statement is set first and then reworked in
    // place, once for the chosen vehicle and once for the row limit, so the load must come after
    // both.
    QmDbGridA& g = QmDbGridA1;
    bool cancelado = false;
    // The "Cargando" notice is closed before the error is shown, so that the two do not stand on
    // screen together. The number returned goes back to runSteps.
    const auto reporte = [](const vb::Error& e) {
        gCartel().CartelCerrar();
        return int(AvisoError(e, 18, QStringLiteral("Cargar Datos")));
    };
    vb::runSteps(
        {
            [&] {
                gCartel().CartelInicio(QStringLiteral("Cargando"), true);
                gCartel().CartelMostrar(cancelado);
                gCartel().CartelMostrar(cancelado, vb::Variant(QStringLiteral("Cargando Datos")));
            },
            [&] {
                g.pCheckList = true;
                g.SetOcultarOrdenar(false);
                // Set at every load because the expense view leaves CODIGO as the key.
                g.SetPrimaryKey(QStringLiteral("PATENTE"));
            },
            [&] { g.Setsql(SqlFiltros.isEmpty() ? SentenciaGeneral() : SqlFiltros); },
            [&] {
                const QString texto = CmbUnidarios.Text();
                if (texto.isEmpty()) return;
                const std::optional<QString> patente = PatenteDelCombo(texto);
                // A combo text that names no plate is reported as an error here instead of listing
                // the whole fleet. The expense views differ: unidarioElegido lets the same text
                // pass as no vehicle chosen.
                if (!patente) vb::raise(vb::err::InvalidProcedureCall);
                g.Setsql(AgregaCondicionUnidario(g.sql(), QStringLiteral("PATENTE"), *patente));
            },
            [&] { g.Setsql(QuitaLimiteConsultas(g.sql(), LimiteConsultas(Cfg(QStringLiteral("TopConsArt"))))); },
            [&] {
                g.SetPageSize(2000);
                g.SetColumnas(true);
                g.AjustarColumnas();
                g.SetOcultarOrdenar(false);
                // The remembered row and colours belong to the old rows; kept, they would be
                // painted over the new list.
                filaResaltada_ = -1;
                g.LoadQmDBGrid();
            },
            [&] {
                // Comes after the load because the colours go onto cells that are already filled.
                if (cboVista.Text().compare(QStringLiteral("VENCIMIENTO"), CI) == 0) VerVencimiento();
            },
            [] { gCartel().CartelCerrar(); },
        },
        reporte);
}

void FrmPrincipalUnidarios::CargarCombo() {
    DB_Dll& db = gDB();
    ado::Recordset rs;
    vb::runSteps({[&] { CmbUnidarios.SetText(QString()); },
                  [&] { db.AbrirRecordset(SentenciaComboUnidarios(), rs, nullptr, 0, 1, -1, true); }},
                 vb::ignoreErrors);
    // The error of a failed opening was ignored above, so it is noticed here and the combo stays
    // without entries.
    if (rs.State() == 0) return;
    try {
        while (!rs.Eof()) {
            // A row that cannot be added is skipped. MoveNext stays outside this step on purpose:
            // were its error ignored too, the loop could stay on the same row forever.
            vb::runSteps(
                {[&] {
                    CmbUnidarios.AddItem(ItemComboUnidario(texto(rs.Fields(QStringLiteral("Patente")).Value()),
                                                           texto(rs.Fields(QStringLiteral("MODELO")).Value())));
                }},
                vb::ignoreErrors);
            rs.MoveNext();
        }
    } catch (const vb::Error&) {
        // The filling stops at the first error in walking the rows.
    }
    vb::runSteps({[&] { db.CierraRecordset(rs); }}, vb::ignoreErrors);
}

// Titles are read from row 0, ignoring case. A missing column gives -1, which callers must test
// before using it as an index, because the columns change with the view.
int FrmPrincipalUnidarios::BuscarColumna(const QString& Columna) {
    vb::FlexGrid& f = *QmDbGridA1.MsFlexGrid;
    for (int i = 0; i < f.Cols(); ++i)
        if (f.TextMatrix(0, i).compare(Columna, CI) == 0) return i;
    return -1;
}

int FrmPrincipalUnidarios::IndexCol(const QString& Titulo, vb::FlexGrid& Grid) {
    return QmDbGridA::IndexColGrid(Titulo, Grid);
}

// ---- Views

void FrmPrincipalUnidarios::CargarVista() {
    ado::Recordset rs;
    gDB().AbrirRecordset(SentenciaVistasGuardadas(vb::App::EXEName()), rs, nullptr, 0, 1, -1, true);
    cboVista.Clear();
    // cargaVista recognises these views by the same names, ignoring case. A name changed only here
    // would be looked up as a saved view instead.
    for (const char* fija : {"General", "Gastos", "Resumen Gastos", "Vencimiento"})
        cboVista.AddItem(QLatin1String(fija));
    QString favorita;
    // If the saved views cannot be read, the fixed ones are still offered.
    if (rs.State() != 0) {
        while (!rs.Eof()) {
            const QString clave = texto(rs.Fields(QStringLiteral("CLAVE")).Value());
            // The key carries the kind before the name: "CC_Taller" adds the view "Taller", while
            // "CC_FAV_Taller" is not listed but makes "Taller" the favourite. With several
            // favourites the last one read counts.
            if (clave.left(6).compare(QStringLiteral("CC_FAV"), CI) != 0)
                cboVista.AddItem(clave.mid(3).trimmed());
            else
                favorita = clave.mid(7).trimmed();
            rs.MoveNext();
        }
        gDB().CierraRecordset(rs);
    }
    cboVista.AddItem(QStringLiteral("CONFIGURAR VISTA"));
    // A favourite is only named: the list on show stays until the operator reloads. "General" is chosen as the
    // operator would, so it is applied.
    if (!favorita.isEmpty())
        cboVista.SetText(favorita);
    else
        cboVista.SetListIndex(0);
}

std::optional<QString> FrmPrincipalUnidarios::unidarioElegido() const {
    const QString texto = CmbUnidarios.Text();
    if (texto.isEmpty()) return std::nullopt;
    const std::optional<QString> patente = PatenteDelCombo(texto);
    // A text without "-" names no plate: the view is built without the vehicle condition.
    return patente;
}

std::optional<QDate> FrmPrincipalUnidarios::fechaDesde() const { return fechaDe(FhOcx1.Fh_Desde); }
std::optional<QDate> FrmPrincipalUnidarios::fechaHasta() const { return fechaDe(FhOcx1.Fh_Hasta); }

// The bare load for the two expense views. It adds neither the vehicle condition nor the row limit
// handling of CargarDatos, so the statement must arrive complete, and an error goes up to the
// caller.
void FrmPrincipalUnidarios::cargaGrilla(const QString& sql) {
    QmDbGridA& g = QmDbGridA1;
    g.Setsql(sql);
    g.SetPageSize(2000);
    g.SetColumnas(true);
    g.AjustarColumnas();
    filaResaltada_ = -1;
    g.LoadQmDBGrid();
}

void FrmPrincipalUnidarios::mostrarComandosDeVista(bool gastos, bool fechas) {
    // Only what acts on the list on show: the expense commands need its voucher columns, the dates its period.
    cmdModificar.SetVisible(gastos);
    cmdVerCpt.SetVisible(gastos);
    FhOcx1.SetVisible(fechas);
}

void FrmPrincipalUnidarios::ProcesaFiltros() {
    // A reload asked while the list reads (a mnemonic's click or a timer served in the middle of it) is dropped.
    if (restaurandoVista_ || QmDbGridA1.Cargando() || ui::TrabajoLargo::Atendiendo()) return;
    // Read before the load, since cargaVista changes them and a cancelled load has to bring them
    // back.
    const bool gastos = cmdModificar.Visible(), fechas = FhOcx1.Visible();
    cargaVista();
    if (!QmDbGridA1.UltimaCargaCancelada()) {
        // Read after the load because cargaVista may have put the designer's view name in the
        // combo.
        vistaMostrada_ = cboVista.Text();
        return;
    }
    // Cancelled: the grid shows the list it showed; the combo and the view's commands say so again.
    restaurandoVista_ = true;
    // Before the first completed load there is no earlier view to name, so the combo is left as it
    // is.
    vb::runSteps({[&] {
                      if (!vistaMostrada_.isEmpty()) cboVista.SetText(vistaMostrada_);
                  },
                  [&] { mostrarComandosDeVista(gastos, fechas); }},
                 vb::ignoreErrors);
    // Reached even if a step above failed, because their errors are ignored. Left set, the flag
    // would block all later reloads.
    restaurandoVista_ = false;
}

void FrmPrincipalUnidarios::cargaVista() {
    DisenadorVistasPrincipal& d = disenador();
    const QString vista = cboVista.Text();
    // Compares the combo's text without regard to case, so a view name typed in another case is
    // still recognised.
    const auto es = [&](const char* nombre) { return vista.compare(QLatin1String(nombre), CI) == 0; };
    if (d.preparar) d.preparar(QStringLiteral("MA_UNIDARIOS"), QStringLiteral("PATENTE¦ID"));
    QmDbGridA1.SetOcultarOrdenar(false);

    QString sql;
    if (es("CONFIGURAR VISTA")) {
        // Without a designer the notice is the only effect: the list on show and its buttons stay.
        if (!d.mostrar) {
            avisoNoConstruida(QStringLiteral("Diseñador de vistas"));
            return;
        }
        sql = d.mostrar();
    } else if (es("Gastos")) {
        // Totals and key are set before the load so that they apply to the rows being read. CODIGO
        // is the key here because one vehicle can have many expense lines.
        QmDbGridA1.pCamposTotalizar = QStringLiteral("importe");
        QmDbGridA1.SetPrimaryKey(QStringLiteral("CODIGO"));
        cargaGrilla(SentenciaGastos(fechaDesde(), fechaHasta(), unidarioElegido()));
        mostrarComandosDeVista(true, true);
        return;
    } else if (es("Resumen Gastos")) {
        // Each vehicle's balance is money: shown and totalled on the page as the expense amounts are, not left to
        // the columns the previous view totalled (which this list lacks).
        QmDbGridA1.pCamposTotalizar = QStringLiteral("Total");
        cargaGrilla(SentenciaResumenGastos(fechaDesde(), fechaHasta(), unidarioElegido()));
        mostrarComandosDeVista(false, true);
        return;
    } else if (es("Vencimiento")) {
        // Only the statement is chosen here. The load goes through CargarDatos below, whose last
        // steps colour the expiry dates.
        sql = SentenciaVencimiento(unidarioElegido());
    } else if (es("General")) {
        QmDbGridA1.SetOcultarOrdenar(false);
        mostrarComandosDeVista(false, false);
        CargarDatos(QString());
        return;
    } else {
        if (!d.sqlDeVista) {
            avisoNoConstruida(QStringLiteral("Diseñador de vistas"));
            return;
        }
        // Names outside the fixed list are saved views, whose statement the designer supplies for
        // this program.
        sql = d.sqlDeVista(vista.trimmed(), vb::App::EXEName());
    }

    mostrarComandosDeVista(false, false);
    // An empty statement means there is nothing to load, so the rows on show stay.
    if (!sql.isEmpty()) {
        // The name goes into the combo before the load because CargarDatos reads the combo to
        // decide on the expiry colours, and ProcesaFiltros then records it as the view shown.
        const QString nombre = d.nombreVista ? d.nombreVista().trimmed() : QString();
        if (!nombre.isEmpty()) cboVista.SetText(nombre);
        CargarDatos(sql);
    }
    if (d.liberar) d.liberar();
}

// Colours the expiry cells of the loaded list by how their dates stand to today. The day is taken
// once, so all cells are judged against the same one.
void FrmPrincipalUnidarios::VerVencimiento() {
    vb::FlexGrid& f = *QmDbGridA1.MsFlexGrid;
    const QDate dia = hoy();
    // Sized for the three titles below; another title needs a larger array. Columns the list lacks
    // are left out, and n counts those found.
    int columnas[3];
    int n = 0;
    for (const char* nombre : {"VTO_SEGURO", "VTO_C_VERDE", "VTO_VTV"}) {
        const int c = BuscarColumna(QLatin1String(nombre));
        if (c >= 0) columnas[n++] = c;
    }
    for (int r = 1; r < f.Rows(); ++r)
        for (int i = 0; i < n; ++i) {
            // No colour means the cell keeps the one it has.
            const std::optional<uint32_t> color = ColorVencimiento(f.TextMatrix(r, columnas[i]), dia);
            if (!color) continue;
            f.SetRow(r);
            f.SetCol(columnas[i]);
            f.SetCellBackColor(*color);
        }
    // The colouring moved the current cell to the last coloured one: the list opens on its first row.
    if (f.Rows() > f.FixedRows() && f.Cols() > f.FixedCols()) {
        f.SetRow(f.FixedRows());
        f.SetCol(f.FixedCols());
    }
    vb::runSteps({[&] { f.SetFocus(); }}, vb::ignoreErrors);
}

// ---- Handlers

void FrmPrincipalUnidarios::cboVista_Click() { ProcesaFiltros(); }

void FrmPrincipalUnidarios::cmdRecargar_Click() { ProcesaFiltros(); }

void FrmPrincipalUnidarios::ImgConfig_Click() {
    vb::runSteps({[&] {
                     // The text has to be set first, since ProcesaFiltros takes the view from the
                     // combo.
                     cboVista.SetText(QStringLiteral("CONFIGURAR VISTA"));
                     ProcesaFiltros();
                 }},
                 vb::ignoreErrors);
}

// Three answers are kept apart: nullopt when the list has neither column, an empty text when no
// data row is current, and otherwise the cell's text. The double click tries the key column only
// on nullopt.
std::optional<QString> FrmPrincipalUnidarios::patenteFilaActual() {
    vb::FlexGrid& f = *QmDbGridA1.MsFlexGrid;
    int c = BuscarColumna(QStringLiteral("PATENTE"));
    if (c < 0) c = BuscarColumna(QStringLiteral("Descripcion"));
    if (c < 0) return std::nullopt;
    return f.Row() > 0 && f.Row() < f.Rows() ? f.TextMatrix(f.Row(), c) : QString();
}

void FrmPrincipalUnidarios::cmdNuevo_Click() {
    // The plate, not whatever "Descripcion" holds in a list that has a PATENTE column.
    NuevoGasto(patenteFilaActual().value_or(QString()));
}

void FrmPrincipalUnidarios::cmdModificar_Click() { ModificarGasto(); }

void FrmPrincipalUnidarios::cmdVerCpt_Click() { VerComprobante(); }

void FrmPrincipalUnidarios::cmdConfigurar_Click() { ConfigurarCuentas(); }

void FrmPrincipalUnidarios::QmDbGridA1_MsFlexGridDblClick() {
    vb::FlexGrid& f = *QmDbGridA1.MsFlexGrid;
    if (f.Rows() == 0) return;
    QString patente;
    vb::runSteps({[&] {
                     // The expense list's key is the line's number: the vehicle is found by the row's plate.
                     if (const std::optional<QString> p = patenteFilaActual()) {
                         // An empty plate is accepted too: the column exists, so the key column is
                         // not tried instead.
                         patente = *p;
                         return;
                     }
                     const int c = IndexCol(QmDbGridA1.PrimaryKey(), f);
                     if (c < f.Cols()) patente = f.TextMatrix(f.Row(), c);
                 }},
                 vb::ignoreErrors);
    // Reached even when the search above failed, in which case the form opens with an empty plate.
    AbrirVehiculo(patente);
}

void FrmPrincipalUnidarios::QmDbGridA1_MSFlexGridKeyDown(int& KeyCode, int&) {
    // Enter does the same as a double click on the current row.
    if (KeyCode == vb::vbKeyReturn) QmDbGridA1_MsFlexGridDblClick();
}

void FrmPrincipalUnidarios::QmDbGridA1_MsFlexGridLostFocus() {
    vb::FlexGrid& f = *QmDbGridA1.MsFlexGrid;
    // Only a single data row is highlighted; a selection of several rows, or the title row, is
    // left alone.
    if (f.Row() != f.RowSel() || f.Row() < 1) return;
    // The old highlight goes first. Otherwise leaving the same row twice would save the
    // highlight's colour as the cells' own.
    quitaResaltado();
    const int r = f.Row();
    coloresResaltados_.clear();
    for (int c = 0; c < f.Cols(); ++c) coloresResaltados_ << f.CellBackColorAt(r, c);
    filaResaltada_ = r;
    // The selection is stretched over the whole row so that, with flexFillRepeat, one colour
    // setting paints all its cells.
    f.SetCol(0);
    f.SetColSel(f.Cols() - 1);
    f.SetFillStyle(vb::FlexGrid::flexFillRepeat);
    f.SetCellBackColor(vb::RGB(200, 200, 255));
    // Set back to single, or the cell by cell colouring elsewhere would spill over the whole
    // selection.
    f.SetFillStyle(vb::FlexGrid::flexFillSingle);
}

void FrmPrincipalUnidarios::QmDbGridA1_MsFlexGridGotFocus() { quitaResaltado(); }

void FrmPrincipalUnidarios::quitaResaltado() {
    // The highlight of the row left would otherwise stay over the cells' own colours (the expiry colours).
    vb::FlexGrid& f = *QmDbGridA1.MsFlexGrid;
    // The row is forgotten before the tests, so a highlight that no longer fits the grid is
    // dropped and not tried again.
    const int r = filaResaltada_;
    filaResaltada_ = -1;
    // A row out of range or another number of columns means the grid has changed, and the saved
    // colours no longer match its cells.
    if (r < 1 || r >= f.Rows() || coloresResaltados_.size() != f.Cols()) return;
    // Painting moves the current cell, so the operator's cell and selection are noted here and put
    // back afterwards.
    const int fila = f.Row(), col = f.Col(), filaSel = f.RowSel(), colSel = f.ColSel();
    // Drawing is held back while the current cell runs along the row, which would otherwise
    // flicker.
    f.SetRedraw(false);
    for (int c = 0; c < f.Cols(); ++c) {
        f.SetRow(r);
        f.SetCol(c);
        f.SetCellBackColor(coloresResaltados_.at(c));
    }
    // Row and column go first because setting them collapses the selection; the selection's far
    // corner can only be restored after them.
    f.SetRow(fila);
    f.SetCol(col);
    f.SetRowSel(filaSel);
    f.SetColSel(colSel);
    f.SetRedraw(true);
}

void FrmPrincipalUnidarios::QmDbGridA1_Toolbar3Click(vb::ToolbarButton& Button) {
    const QString clave = Button.Key();
    if (clave.compare(QStringLiteral("SALIR"), CI) == 0)
        Unload();
    else if (clave.compare(QStringLiteral("NUEVO"), CI) == 0)
        NuevoVehiculo();
}

// ---- Commands whose screens other folders build

void FrmPrincipalUnidarios::avisoNoConstruida(const QString& funcion) {
    ui::MsgBox(QStringLiteral("La función \"") + funcion +
                   QStringLiteral("\" todavía no está construida en esta versión del programa."),
               ui::vbInformation, kTitulo);
}

void FrmPrincipalUnidarios::AbrirVehiculo(const QString& patente) {
    frmMA_Unidr& f = gfrmMA_Unidr.Get();
    vb::TextBox& caja = f.Campo(QStringLiteral("PATENTE"));  // the first touch loads the form
    // The plate must be in the box before CampoValida runs on that same field below.
    caja.SetText(patente);
    f.Show(vb::vbModeless);
    f.CampoValida(caja.Index());
    vb::runSteps({[&] { f.txtFields(1).SetFocus(); }, [&] { AplicarSkin(*this); }}, vb::ignoreErrors);
}

void FrmPrincipalUnidarios::NuevoVehiculo() {
    frmMA_Unidr& f = gfrmMA_Unidr.Get();
    // A new vehicle starts from an empty plate: opening the first vehicle for editing would let its row be
    // overwritten by what the operator meant as a new one.
    f.Campo(QStringLiteral("PATENTE")).SetText(QString());
    // Done before the form is shown: a modal Show returns only when the window closes, so a later
    // call would come too late.
    f.Utilvex1_AccionBoton(QStringLiteral("NUEVO"));
    f.Show(vb::vbModal);
}

// Modal, so the start-up waits here until the form closes; the list is loaded afterwards and can
// include a vehicle entered meanwhile.
void FrmPrincipalUnidarios::VehiculoFlotaVacia() { gfrmMA_Unidr->Show(vb::vbModal); }

void FrmPrincipalUnidarios::NuevoGasto(const QString& patente) {
    // An empty plate is passed on as it is; it means that no vehicle was found on the current row.
    if (gServiciosPrincipal().nuevoGasto)
        gServiciosPrincipal().nuevoGasto(patente);
    else
        avisoNoConstruida(QStringLiteral("Nuevo Gasto"));
}

void FrmPrincipalUnidarios::ModificarGasto() {
    vb::FlexGrid& f = *QmDbGridA1.MsFlexGrid;
    // Row 0 holds the titles, so only a row from 1 up to the last one is an entry.
    if (f.Row() < 1 || f.Row() >= f.Rows()) return;
    int c = BuscarColumna(QStringLiteral("COMPROBANTE"));
    // The voucher column goes by either name, depending on the statement behind the list;
    // COMPROBANTE wins when both are there.
    if (c < 0) c = BuscarColumna(QStringLiteral("IDCOMPROBANTE"));
    const int tc = BuscarColumna(QStringLiteral("tc"));
    const int fecha = BuscarColumna(QStringLiteral("fecha"));
    const int cuenta = BuscarColumna(QStringLiteral("Cuenta_Principal"));
    // A list without the expense columns (a switch from "Gastos" left the button shown) has no entry to edit.
    if (c < 0 || tc < 0 || fecha < 0 || cuenta < 0) return;
    const int r = f.Row();
    int32_t tarea = 0;
    // The entry is named by type, voucher, account and date, all read from the same row. The list
    // is not reloaded here, so changes show after the next reload.
    MenuExes(QStringLiteral("SHELL:MV_ASIENTOS"),
             ParametroModificaAsiento(f.TextMatrix(r, tc), f.TextMatrix(r, c), f.TextMatrix(r, cuenta),
                                      f.TextMatrix(r, fecha)),
             tarea);
}

void FrmPrincipalUnidarios::VerComprobante() {
    // Tested before the grid is looked at, so without the service the notice appears whatever the
    // list holds.
    if (!gServiciosPrincipal().verComprobante) {
        avisoNoConstruida(QStringLiteral("Ver Comprobante"));
        return;
    }
    vb::FlexGrid& f = *QmDbGridA1.MsFlexGrid;
    if (f.Rows() == 0) return;
    int c = BuscarColumna(QStringLiteral("COMPROBANTE"));
    if (c < 0) c = BuscarColumna(QStringLiteral("IDCOMPROBANTE"));
    const int tc = BuscarColumna(QStringLiteral("tc"));
    if (c < 0 || tc < 0) return;
    gServiciosPrincipal().verComprobante(f.TextMatrix(f.Row(), tc), f.TextMatrix(f.Row(), c));
}

void FrmPrincipalUnidarios::ConfigurarCuentas() {
    // Modal, so the two lines below run only after the operator has closed the form. Unloading
    // comes before the release because it still needs the form.
    gfrmConfigCuentas->Show(vb::vbModal);
    gfrmConfigCuentas.Unload();
    gfrmConfigCuentas.Release();
}
