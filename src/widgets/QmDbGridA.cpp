/*
 * Shows the rows of a SELECT in a grid, page by page, with search, sort, column choice and a load
 * that can be cancelled. LoadQmDBGrid prepares the list and calls CargarPaginas, which counts the
 * rows and fills the page combo. Selecting a page there raises cboPagSelect_Click, and that
 * handler reads the rows through CargarGrid. The reading state lives in m_, shared by these steps.
 * Loads hold an Ocupacion: the outermost one keeps a snapshot of the list when it ends, or puts
 * the previous snapshot back after a cancel.
 */
#include "widgets/QmDbGridA.h"

#include <algorithm>

#include "widgets/BusquedaGrilla.h"
#include "widgets/ColumnasUsuario.h"
#include "widgets/QmDbGridASentencias.h"
#include "widgets/TotalizadorFinal.h"
#include "widgets/VistaPreviaGrilla.h"

#include "data/AvisoError.h"
#include "data/DB_Dll.h"
#include "data/Formatos.h"
#include "data/Utilidades.h"
#include "platform/ado/ProgresoLectura.h"
#include "platform/suite/UtilTextos.h"
#include "platform/tsql/Clauses.h"
#include "platform/ui/Form.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

using vb::vbTextCompare;

namespace {


// Reporter for runSteps: the answer AvisoError returns is handed back and tells the run how to go
// on after the failed step.
int aviso(const vb::Error& e) { return AvisoError(e); }
// "Failing steps are passed over".
template <typename F>
void pasando(F&& paso) {
    // Only vb::Error is swallowed; an exception of another type still leaves. What follows the
    // failing statement inside the same step is skipped, so actions that must not depend on one
    // another need a call each.
    try {
        paso();
    } catch (const vb::Error&) {
    }
}

// InStr counts positions from 1 and gives 0 for "not found", hence the comparison with 0. Case is
// ignored.
bool contiene(const QString& s, const QString& t) { return vb::InStr(s, t, vbTextCompare) > 0; }

}  // namespace

// Marks the control busy for the whole of an action (a load, a page, a sort, a search), whose pauses for the window
// messages may deliver timers and handlers: commands that arrive meanwhile are dropped. The outermost one is the
// action: it is long work (the operator's input waits, or goes to the progress window alone), and when it ends
// the list it shows is kept, or, cancelled, the list kept before it comes back whole.
class Ocupacion {
public:
    // Loads nest: LoadQmDBGrid raises the count to 1, CargarPaginas to 2, and the CargarGrid
    // reached through the page combo to 3. Only the step from 0 to 1 starts an action, and the
    // count is already 1 while IniciaAccion runs.
    explicit Ocupacion(QmDbGridA& g) : g_(g) {
        if (g_.ocupado_++ == 0) g_.IniciaAccion();
    }
    // The count stays at 1 while TerminaAccion runs and drops afterwards, so events raised by
    // putting the list back still find the control busy.
    ~Ocupacion() {
        if (g_.ocupado_ == 1) g_.TerminaAccion();
        --g_.ocupado_;
    }
    // A copy would lower the count a second time and end the action too early.
    Ocupacion(const Ocupacion&) = delete;
    Ocupacion& operator=(const Ocupacion&) = delete;

private:
    QmDbGridA& g_;
};

// The window of a long read: application-modal, so that while it is up the operator's mouse and keys reach it
// alone, and any message box raised over it, as Qt gives them; its "Cancelar carga..." button (a click, Space or
// Return), Esc and its close box cancel the read.
class VentanaCarga : public QDialog {
public:
    // `sobre` becomes the Qt parent and so owns the dialog. `cancela` is run by the button and by
    // reject; neither hides the window, which stays up until TerminaAccion hides it.
    VentanaCarga(QWidget* sobre, std::function<void()> cancela) : QDialog(sobre), cancela_(std::move(cancela)) {
        setObjectName(QStringLiteral("VentanaCarga"));
        setWindowTitle(QStringLiteral("Cargando"));
        setWindowModality(Qt::ApplicationModal);
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        auto* caja = new QVBoxLayout(this);
        texto_ = new QLabel(QStringLiteral("Leyendo los datos de la lista..."), this);
        barra_ = new QProgressBar(this);
        barra_->setRange(0, 100);
        barra_->setTextVisible(false);
        boton_ = new QPushButton(QStringLiteral("Cancelar carga..."), this);
        boton_->setObjectName(QStringLiteral("CmdCancelarCarga"));
        boton_->setAutoDefault(true);
        boton_->setDefault(true);
        caja->addWidget(texto_);
        caja->addWidget(barra_);
        caja->addWidget(boton_, 0, Qt::AlignHCenter);
        connect(boton_, &QPushButton::clicked, this, [this] { cancela_(); });
        // Measured after the layout is filled: the natural size, but at least 320 pixels wide, and
        // fixed from then on.
        setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
    }
    // Called at each progress step. Once the window is visible only the bar moves; placing,
    // raising and focusing happen on the call that brings it up, so later calls do not pull the
    // focus back.
    void Muestra(int valor) {
        barra_->setValue(valor);
        if (isVisible()) return;
        if (QWidget* p = parentWidget())
            move(p->window()->geometry().center() - QPoint(width() / 2, height() / 2));
        show();
        raise();
        activateWindow();
        boton_->setFocus();
    }
    QPushButton* Boton() const { return boton_; }

protected:
    // Esc and the close box: the read is cancelled; the window goes with the read.
    void reject() override { cancela_(); }

private:
    std::function<void()> cancela_;
    QLabel* texto_ = nullptr;
    QProgressBar* barra_ = nullptr;
    QPushButton* boton_ = nullptr;
};

// A count or page read that may take long: while the statement runs, the window keeps painting and the progress
// bar moves; past a moment the progress window comes up and takes the operator's input until the action ends.
class LecturaLarga {
public:
    // The progress callback captures this object, so the object must outlive the statement it
    // watches. Callers give it a scope of its own around the count or the page read.
    explicit LecturaLarga(QmDbGridA& g) : g_(g) {
        reloj_.start();
        ado::SetProgresoLectura([this] { return paso(); });
    }
    // The callback is taken away before the object dies; left in place, the next statement would
    // call into a destroyed LecturaLarga.
    ~LecturaLarga() { ado::SetProgresoLectura({}); }
    LecturaLarga(const LecturaLarga&) = delete;
    LecturaLarga& operator=(const LecturaLarga&) = delete;

private:
    // Called while the statement runs, and hands the cancel flag back to the reader. Window
    // messages are served at most once every 100 ms: with the last service at 120 ms, a call at
    // 180 only returns the flag, and one at 230 serves them. The first service comes no earlier
    // than 100 ms after the start, so short reads never show the window.
    bool paso() {
        // A statement of another connection run while the messages are served does not serve them again.
        if (!dentro_ && reloj_.elapsed() - ultimo_ >= 100) {
            dentro_ = true;
            ultimo_ = reloj_.elapsed();
            pasando([&] {
                const int v = int(g_.Pbar.Value());
                // The length of the read is unknown, so the bar goes round: 85, 90, 95, then 5
                // again.
                g_.Pbar.SetValue(v >= 95 ? 5 : v + 5);
                g_.MuestraVentanaCarga();
            });
            ui::DoEvents();
            dentro_ = false;
        }
        return g_.gCargaCancelada;
    }

    QmDbGridA& g_;
    QElapsedTimer reloj_;
    qint64 ultimo_ = 0;
    bool dentro_ = false;
};

// What the list shows, as a cancelled action puts it back: the reading state, the columns and the sort, and what
// the control's captions, combos and status bar say of them. The rows themselves stay: a cancelled action has not
// touched the grid.
struct QmDbGridA::EstadoLista {
    // The copy includes the Cancelada callback. Restaura puts the state back but keeps the
    // callback the live model has.
    grid::ModeloPaginado m;
    QString camposSel, campos, ordinalSel, pCamposTotalizar;
    bool columnas = false, ocultarOrdenar = false, pCheckList = false;
    int16_t ordenSent = 0, order = 1;
    QString gCampos, gCamposSel, gCamposOrden, gOrdinalSel;
    QString gNombresCampos, gNombresSel, gWhere, gColumnasFecha, gTabla, columnaOrden;
    int gColOrden = 0;
    bool ordenNuevo = false, eleccionDelOperador = false, gEsClientes = false;
    QStringList columnasVista, columnasFechaVista;
    // Widgets.
    QString lblPaginas, CboRegistros, txtBuscar, estado;
    // Kept beside the text because the hint and a typed search need not share a colour.
    uint32_t txtBuscarColor = 0;
    QStringList paginas, filtros, acciones;
    // Positions in the lists above; -1 means nothing selected.
    int pagina = -1, filtro = -1;
    bool cmdColumnas = false, imagenes = false, enabled = false;
};

QmDbGridA::QmDbGridA(QWidget* container, const QString& name) : vb::UserControl(container, name) {
    // The model asks this function after its statements. Raising gCargaCancelada is therefore
    // enough to make a count or a page read end with kLecturaCancelada.
    m_.Cancelada = [this] { return gCargaCancelada; };
    Move(0, 0, 18525, 6600);
    // With the preview on, UserControl_KeyDown sees F9, F3 and Esc whichever inner control has the
    // focus.
    SetKeyPreview(true);

    // The search bar's two rows: the host's commands and the search's above; the page size, the search and the
    // actions below.
    FrmFiltros.Move(0, -60, 15045, 1020);
    CboRegistros.Move(120, 480, 900, 315);
    CboRegistros.SetToolTipText(QStringLiteral("Registros por pagina"));
    for (const char* n : {"5", "10", "15", "20", "25", "30", "35", "40", "45", "50", "100", "500", "1000", "2000"})
        CboRegistros.AddItem(QString::fromLatin1(n));
    txtBuscar.Move(1140, 480, 3300, 315);
    CboFiltroCampo.SetStyle(vb::ComboBox::vbComboDropdownList);
    CboFiltroCampo.Move(4560, 480, 2100, 315);
    LblAccion.SetCaption(QStringLiteral("Seleccione y elija una accion"));
    LblAccion.Move(10920, 240, 3900, 210);
    cmbAccion.SetStyle(vb::ComboBox::vbComboDropdownList);
    cmbAccion.Move(10920, 480, 3900, 315);
    Toolbar1.Move(5100, 60, 4020, 420);
    Toolbar1.AddButton(QStringLiteral("BUSCAR"), QStringLiteral("Buscar"), QStringLiteral("Buscar"));
    // The place of the entry is its value: entry 1 gives Find 1 and entry 2 gives Find 2. The two
    // leading blanks hold the room where the "» " mark goes, so marked and unmarked texts line up.
    // Toolbar2's menu follows the same scheme for order_.
    Toolbar1.Buttons(1).AddButtonMenu(QStringLiteral("ActualPage"), QStringLiteral("  Buscar en Página Actual"));
    Toolbar1.Buttons(1).AddButtonMenu(QStringLiteral("AllPage"), QStringLiteral("  Buscar en todas las Páginas"));
    // F9 presses this button by its position, 2, so nothing may be inserted before it without
    // changing UserControl_KeyDown.
    Toolbar1.AddButton(QStringLiteral("ACTUALIZAR"), QStringLiteral("F9-Act"), QStringLiteral("Actualizar [F9]"));
    Toolbar1.AddButton(QStringLiteral("AJUSTACOL"), QStringLiteral("Col"), QStringLiteral("Ajustar Columnas"));
    Toolbar1.AddButton(QStringLiteral("Excel"), QStringLiteral("Excel"), QStringLiteral("Exportar a Excel"));
    Toolbar1.AddButton(QStringLiteral("ViSTAPREVIA"), QStringLiteral("V. Prev."));
    Toolbar3.Move(120, 60, 4920, 420);
    // The order matters: SetBoton reaches button i + 1 for flag i, and F3 presses button 1,
    // "NUEVO".
    const char* const comandos[][3] = {{"NUEVO", "Nuevo", "Altas"},
                                       {"MAPA", "Mapa", "Ver en Mapa"},
                                       {"MAIL", "Mens", "Enviar Email"},
                                       {"HOJARUTA", "Guia", "Imprimir Guia de Transporte"},
                                       {"SOBRE", "Sobre", "Imprimir Sobre"},
                                       {"Configurar", "Config", "Configurar consulta"},
                                       {"SALIR", "Salir", "Salir"}};
    for (const auto& c : comandos)
        Toolbar3.AddButton(QString::fromLatin1(c[0]), QString::fromLatin1(c[1]), QString::fromLatin1(c[2]));

    MsFlexGrid1.Move(45, 960, 14655, 4965);

    FrmComandos.Move(0, 5760, 13665, 600);
    const struct {
        vb::CommandButton& b;
        const char* caption;
        const char* tip;
    } botones[] = {{cmdPrimero, "|<", "Primer Página"},
                   {cmdAnterior, "<", "Página Anterior"},
                   {cmdSiguiente, ">", "Página Siguiente"},
                   {cmdUltimo, ">|", "Última Página"}};
    int x = 120;
    for (const auto& b : botones) {
        b.b.SetCaption(QString::fromUtf8(b.caption));
        b.b.SetToolTipText(QString::fromUtf8(b.tip));
        b.b.Move(x, 180, 420, 315);
        // 420 of button and 30 of gap: the four buttons start at 120, 570, 1020 and 1470.
        x += 450;
    }
    lblPaginas.Move(2040, 210, 3600, 255);
    lblPaginas.SetAlignment(2);
    lblPaginas.SetFontBold(true);
    lblPagSelect.SetCaption(QStringLiteral("Página:"));
    lblPagSelect.Move(5760, 210, 720, 255);
    cboPagSelect.SetStyle(vb::ComboBox::vbComboDropdownList);
    cboPagSelect.Move(6480, 180, 1080, 315);
    const struct {
        vb::Label& l;
        const char* caption;
        const char* tip;
    } imagenes[] = {{ImgOrdenAsc, "▲", "Orden Ascendente"},
                    {ImgOrdenDesc, "▼", "Orden Descendente"},
                    {ImgOrdenN, "■", "Orden Natural"}};
    x = 8160;
    for (const auto& i : imagenes) {
        i.l.SetCaption(QString::fromUtf8(i.caption));
        i.l.SetToolTipText(QString::fromUtf8(i.tip));
        i.l.Move(x, 210, 300, 255);
        x += 360;
    }
    Toolbar2.Move(9360, 120, 600, 420);
    Toolbar2.AddButton(QStringLiteral("Orden"), QString(), QStringLiteral("Opciones de Ordenamiento"));
    Toolbar2.Buttons(1).AddButtonMenu(QStringLiteral("ActualPage"), QStringLiteral("  Ordemaniento Individual"));
    Toolbar2.Buttons(1).AddButtonMenu(QStringLiteral("AllPage"), QStringLiteral("  Ordenamiento Múltiple"));
    cmdColumnas.SetCaption(QStringLiteral("Columnas"));
    cmdColumnas.Move(12120, 180, 1200, 315);
    cmdColumnas.SetVisible(false);

    StatusBar1.AddPanel(QString(), vb::Panel::sbrText, 9000);
    Pbar.Move(10680, 5880, 2880, 285);
    CmdCancel.SetCaption(QStringLiteral("Cancelar carga..."));
    CmdCancel.Move(7560, 6285, 1395, 345);
    CmdCancel.SetVisible(false);
    txtEdit1.SetBorderStyle(0);
    // Hidden here and reached by the host through TxtEdit; the relays below pass its events on.
    txtEdit1.SetVisible(false);

    FrmSelCol.Move(960, 720, 5415, 4935);
    LblSelCol.SetCaption(QStringLiteral("Seleccionar Columnas"));
    LblSelCol.SetAlignment(vb::Label::vbCenter);
    LblSelCol.SetFontItalic(true);
    LblSelCol.Move(120, 240, 5175, 255);
    LstCampos.SetStyle(vb::ListBox::vbListBoxCheckbox);
    LstCampos.Move(120, 600, 4335, 3615);
    const struct {
        vb::Shape& forma;
        vb::Label& flecha;
        const char* caption;
        int top;
    } flechas[] = {{shpSubir, ImgSubir, "▲", 1560}, {shpBajar, ImgBajar, "▼", 2400}};
    for (const auto& f : flechas) {
        f.forma.Move(4575, f.top, 720, 600);
        // The frame behind an arrow is seen only while the arrow is held down: FlechaApretada
        // shows it and FlechaSoltada hides it.
        f.forma.SetVisible(false);
        f.flecha.SetCaption(QString::fromUtf8(f.caption));
        f.flecha.SetAlignment(vb::Label::vbCenter);
        f.flecha.Move(4635, f.top + 60, 600, 480);
    }
    cmdTodos.SetCaption(QStringLiteral("&Todas"));
    cmdTodos.Move(120, 4380, 1635, 375);
    cmdAplicar.SetCaption(QStringLiteral("&Aplicar Seleccón"));
    cmdAplicar.Move(1860, 4380, 1995, 375);
    CmdCancelarSel.SetCaption(QStringLiteral("&Cancelar"));
    CmdCancelarSel.Move(3960, 4380, 1335, 375);
    FrmSelCol.SetVisible(false);

    // The inner grid and its relays to the host.
    On(MsFlexGrid1, &vb::Events::Click, &QmDbGridA::MsFlexGrid1_Click);
    On(MsFlexGrid1, &vb::Events::DblClick, [this] { emit MsFlexGridDblClick(); });
    On(MsFlexGrid1, &vb::Events::GotFocus, [this] { emit MsFlexGridGotFocus(); });
    On(MsFlexGrid1, &vb::Events::LostFocus, [this] { emit MsFlexGridLostFocus(); });
    On(MsFlexGrid1, &vb::FlexGrid::EnterCell, [this] { emit MsFlexGridEnterCell(); });
    On(MsFlexGrid1, &vb::FlexGrid::SelChange, [this] { emit MsFlexGridSelChange(); });
    On(MsFlexGrid1, &vb::Events::KeyDown, &QmDbGridA::MsFlexGrid1_KeyDown);
    On(MsFlexGrid1, &vb::Events::KeyPress, &QmDbGridA::MsFlexGrid1_KeyPress);
    On(MsFlexGrid1, &vb::FlexGrid::LeaveCell, [this] { emit MSFlexGridLeaveCell(); });
    On(MsFlexGrid1, &vb::Events::MouseDown, [this](int b, int s, int x, int y) {
        // The signal gets local copies, so whatever a handler writes into them ends here.
        float fx = float(x), fy = float(y);
        emit MSFlexGridMouseDown(b, s, fx, fy);
    });
    On(MsFlexGrid1, &vb::FlexGrid::RowColChange, [this] { emit MSFlexGridRowColChange(); });
    On(MsFlexGrid1, &vb::Events::KeyUp, [this](int& k, int s) { emit MSFlexGridKeyUp(k, s); });
    On(txtEdit1, &vb::TextBox::Change, [this] { emit txtEditChange(); });
    On(txtEdit1, &vb::Events::Click, [this] { emit txtEditClick(); });
    On(txtEdit1, &vb::Events::DblClick, [this] { emit txtEditDblClick(); });
    On(txtEdit1, &vb::Events::GotFocus, [this] { emit txtEditGotFocus(); });
    On(txtEdit1, &vb::Events::LostFocus, [this] { emit txtEditLostFocus(); });
    On(txtEdit1, &vb::Events::KeyDown, [this](int& k, int s) { emit txtEditKeyDown(k, s); });
    On(txtEdit1, &vb::Events::KeyPress, [this](int& a) { emit txtEditKeyPress(a); });
    // The edit box's mouse moves are what the host receives as its "mouse down".
    On(txtEdit1, &vb::Events::MouseMove, [this](int b, int s, int x, int y) {
        float fx = float(x), fy = float(y);
        emit txtEditMouseDown(b, s, fx, fy);
    });
    On(cmbAccion, &vb::Events::Click, [this] {
        // Restaura fills this combo again and may raise Click; the host must not take that for an
        // action chosen by the operator.
        if (restaurando_) return;
        QString accion = vb::Trim(cmbAccion.Text());
        emit cmbAccionClick(accion);
    });

    // Pages, page size and sort.
    On(cmdPrimero, &vb::Events::Click, &QmDbGridA::cmdPrimero_Click);
    On(cmdAnterior, &vb::Events::Click, &QmDbGridA::cmdAnterior_Click);
    On(cmdSiguiente, &vb::Events::Click, &QmDbGridA::cmdSiguiente_Click);
    On(cmdUltimo, &vb::Events::Click, &QmDbGridA::cmdUltimo_Click);
    On(cboPagSelect, &vb::Events::Click, &QmDbGridA::cboPagSelect_Click);
    On(CboRegistros, &vb::Events::Click, &QmDbGridA::CboRegistros_Click);
    On(CboRegistros, &vb::Events::KeyDown, &QmDbGridA::CboRegistros_KeyDown);
    On(CboRegistros, &vb::Events::KeyPress, &QmDbGridA::CboRegistros_KeyPress);
    On(ImgOrdenAsc, &vb::Events::Click, &QmDbGridA::ImgOrdenAsc_Click);
    On(ImgOrdenDesc, &vb::Events::Click, &QmDbGridA::ImgOrdenDesc_Click);
    On(ImgOrdenN, &vb::Events::Click, [this] {
        if (Ocupado()) return;
        // Direction 0 makes ArmarOrderBy build the order afresh without a column, and a column
        // still waiting to be sorted by is forgotten.
        ordenSent_ = 0;
        ordenNuevo_ = false;
        CargarGrid();
    });
    On(CmdCancel, &vb::Events::Click, [this] { CancelaAccion(); });
    On(txtBuscar, &vb::TextBox::Change, [this] { grid::BuscarCambio(txtBuscar); });
    On(txtBuscar, &vb::Events::GotFocus, [this] { grid::BuscarEntra(txtBuscar); });
    On(txtBuscar, &vb::Events::LostFocus, [this] { grid::BuscarSale(txtBuscar); });
    On(txtBuscar, &vb::Events::KeyDown, [this](int& k, int) {
        if (k != vb::vbKeyReturn) return;
        // Two separate steps, so the focus goes to the grid even when the search fails.
        pasando([&] { BuscarTexto(); });
        pasando([&] { MsFlexGrid1.SetFocus(); });
    });
    On(Toolbar1, &vb::Toolbar::ButtonClick, &QmDbGridA::Toolbar1_ButtonClick);
    On(Toolbar1, &vb::Toolbar::ButtonMenuClick, [this](vb::ToolbarButtonMenu& m) {
        // Zero means the entry was already marked, and the value in force stays.
        if (const int16_t v = EligeEntrada(Toolbar1, m)) m_.Find = v;
    });
    On(Toolbar2, &vb::Toolbar::ButtonMenuClick, [this](vb::ToolbarButtonMenu& m) {
        if (const int16_t v = EligeEntrada(Toolbar2, m)) order_ = v;
    });
    On(Toolbar3, &vb::Toolbar::ButtonClick, [this](vb::ToolbarButton& b) { emit Toolbar3Click(b); });

    // The column chooser.
    On(cmdColumnas, &vb::Events::Click, &QmDbGridA::cmdColumnas_Click);
    On(cmdAplicar, &vb::Events::Click, &QmDbGridA::cmdAplicar_Click);
    On(cmdTodos, &vb::Events::Click, &QmDbGridA::cmdTodos_Click);
    // Closing is enough to cancel: ticks and moves live in the list box until cmdAplicar_Click
    // takes them over.
    On(CmdCancelarSel, &vb::Events::Click, [this] { FrmSelCol.SetVisible(false); });
    // Click does the single step of a short tap. The repetition while the button is held comes
    // from MouseDown through FlechaApretada, which moves nothing when the release arrives within
    // its first 100 ms.
    On(ImgSubir, &vb::Events::Click, [this] { MoverSeleccion(-1); });
    On(ImgBajar, &vb::Events::Click, [this] { MoverSeleccion(1); });
    On(ImgSubir, &vb::Events::MouseDown, [this](int b, int, int, int) {
        if (b == vb::vbLeftButton) FlechaApretada(shpSubir, -1);
    });
    On(ImgBajar, &vb::Events::MouseDown, [this](int b, int, int, int) {
        if (b == vb::vbLeftButton) FlechaApretada(shpBajar, 1);
    });
    On(ImgSubir, &vb::Events::MouseUp, [this](int b, int, int, int) {
        if (b == vb::vbLeftButton) FlechaSoltada(shpSubir);
    });
    On(ImgBajar, &vb::Events::MouseUp, [this](int b, int, int, int) {
        if (b == vb::vbLeftButton) FlechaSoltada(shpBajar);
    });

    EstadoInicial();
}

// Sets the state a control has before any list is loaded. It runs from the constructor and again
// when a design is initialised or read, so it must bear being repeated: the wheel helper is
// created only when there is none. The SELECT, the key and the page size are left alone.
void QmDbGridA::EstadoInicial() {
    // A failing step is passed over.
    m_.PaginaActual = 1;
    camposSel_.clear();
    pasando([&] { CboRegistros.SetText(QString()); });
    // These pointers give the host the inner controls directly; UserControl_Terminate sets them
    // back to null.
    MsFlexGrid = &MsFlexGrid1;
    TxtEdit = &txtEdit1;
    // Disabled until LoadQmDBGrid has a list to show.
    pasando([&] { SetEnabled(false); });
    // No row is highlighted yet, so the first click has none to restore.
    prevRow = -1;
    pulsaciones_ = grid::PulsacionesBorde();
    if (!gRuedaMouse) {
        gRuedaMouse = std::make_unique<clsMW>();
        pasando([&] { gRuedaMouse->InitMouseWheel(&MsFlexGrid1); });
    }
}

// Defined here, where EstadoLista is a complete type, because destroying the kept snapshot needs
// its definition.
QmDbGridA::~QmDbGridA() = default;

// ---- Actions: one at a time, and a cancelled one leaves the list as it was.

bool QmDbGridA::Ocupado() const { return ocupado_ > 0 || ui::TrabajoLargo::Atendiendo(); }

// Null both before the first long read has created the window and while it is hidden between
// reads.
QDialog* QmDbGridA::VentanaDeCarga() const {
    return ventanaCarga_ && ventanaCarga_->isVisible() ? ventanaCarga_.data() : nullptr;
}

// Runs once per action, from the outermost Ocupacion. It opens the long work and clears the marks
// of the previous action, so an old cancel or an old close request cannot touch the new one.
void QmDbGridA::IniciaAccion() {
    trabajo_ = std::make_unique<ui::TrabajoLargo>();
    accionCancelada_ = false;
    cierrePendiente_ = false;
    ventanaAnfitrion_ = window();
    // The host window's close has to be seen by eventFilter while the action lasts. Without a host
    // window, or when the control is itself the window, there is nothing else to watch.
    if (ventanaAnfitrion_ && ventanaAnfitrion_ != this) ventanaAnfitrion_->installEventFilter(this);
}

// Undoes IniciaAccion and settles the list: after a cancel the previous snapshot comes back,
// otherwise the present state becomes the snapshot. The long work ends only after that, and a
// close the operator asked for meanwhile is carried out last.
void QmDbGridA::TerminaAccion() {
    if (ventanaAnfitrion_) ventanaAnfitrion_->removeEventFilter(this);
    if (ventanaCarga_) ventanaCarga_->hide();
    // accionCancelada_ is lowered below; this copy lets BuscarTexto tell, after the action has
    // ended, a cancel from a search that found nothing.
    ultimaCancelada_ = accionCancelada_;
    // Nothing here may throw: it runs as the action's scope ends, also when an error leaves it.
    try {
        if (accionCancelada_) {
            // Without a snapshot no action has yet ended uncancelled, and there is nothing to go
            // back to.
            if (mostrado_) Restaura(*mostrado_);
            CmdCancel.SetVisible(false);
            Pbar.SetValue(0);
        } else {
            mostrado_ = std::make_unique<EstadoLista>(Estado());
        }
    } catch (...) {
    }
    accionCancelada_ = false;
    // Left raised, it would stop the next read at its first check.
    gCargaCancelada = false;
    trabajo_.reset();
    if (cierrePendiente_ && ventanaAnfitrion_) {
        cierrePendiente_ = false;
        // The close is posted, so it runs when the handlers now on the stack have returned. The
        // window may be gone by then, which is why the captured pointer is tested first.
        QTimer::singleShot(0, ventanaAnfitrion_.data(), [w = ventanaAnfitrion_] {
            if (w) w->close();
        });
    }
}

// Two flags with different reach: gCargaCancelada interrupts the statement now running, while
// accionCancelada_ condemns the whole action, so later steps read nothing and TerminaAccion
// restores the list. With no action in progress there is nothing to restore, and only the first is
// raised.
void QmDbGridA::CancelaAccion() {
    gCargaCancelada = true;
    if (ocupado_ > 0) accionCancelada_ = true;
}

// Outside an action no window comes up, since nobody would hide it afterwards. The dialog is
// created at the first long read and used again by later ones.
void QmDbGridA::MuestraVentanaCarga() {
    if (ocupado_ == 0) return;
    if (!ventanaCarga_) ventanaCarga_ = new VentanaCarga(this, [this] { CancelaAccion(); });
    // The window carries the cancel: the grid's own button, under it and out of reach, goes.
    if (!ventanaCarga_->isVisible()) pasando([&] { CmdCancel.SetVisible(false); });
    ventanaCarga_->Muestra(int(Pbar.Value()));
}

// A host window closed during an action could take the control down while its read is still on the
// stack. The close is refused and turned into a cancel, and TerminaAccion repeats it once the
// action is over. Other events go on to the base class.
bool QmDbGridA::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == ventanaAnfitrion_ && evento->type() == QEvent::Close && ocupado_ > 0) {
        CancelaAccion();
        cierrePendiente_ = true;
        evento->ignore();
        return true;
    }
    return vb::UserControl::eventFilter(objeto, evento);
}

// Copies what Restaura writes back. The two methods and EstadoLista go together: a new piece of
// list state needs a member there and a line in each, or a cancel would leave it at its changed
// value.
QmDbGridA::EstadoLista QmDbGridA::Estado() {
    EstadoLista e;
    e.m = m_;
    e.camposSel = camposSel_;
    e.campos = campos_;
    e.ordinalSel = ordinalSel_;
    e.pCamposTotalizar = pCamposTotalizar;
    e.columnas = columnas_;
    e.ocultarOrdenar = ocultarOrdenar_;
    e.pCheckList = pCheckList;
    e.ordenSent = ordenSent_;
    e.order = order_;
    e.gCampos = gCampos;
    e.gCamposSel = gCamposSel;
    e.gCamposOrden = gCamposOrden;
    e.gOrdinalSel = gOrdinalSel;
    e.gNombresCampos = gNombresCampos;
    e.gNombresSel = gNombresSel;
    e.gWhere = gWhere;
    e.gColumnasFecha = gColumnasFecha;
    e.gTabla = gTabla;
    e.columnaOrden = columnaOrden_;
    e.gColOrden = gColOrden;
    e.ordenNuevo = ordenNuevo_;
    e.eleccionDelOperador = eleccionDelOperador_;
    e.gEsClientes = gEsClientes;
    e.columnasVista = columnasVista_;
    e.columnasFechaVista = columnasFechaVista_;
    e.lblPaginas = lblPaginas.Caption();
    e.CboRegistros = CboRegistros.Text();
    e.txtBuscar = txtBuscar.Text();
    e.txtBuscarColor = txtBuscar.ForeColor();
    e.estado = StatusBar1.Panels(1).Text();
    for (int i = 0; i < cboPagSelect.ListCount(); ++i) e.paginas << cboPagSelect.List(i);
    for (int i = 0; i < CboFiltroCampo.ListCount(); ++i) e.filtros << CboFiltroCampo.List(i);
    for (int i = 0; i < cmbAccion.ListCount(); ++i) e.acciones << cmbAccion.List(i);
    e.pagina = cboPagSelect.ListIndex();
    e.filtro = CboFiltroCampo.ListIndex();
    e.cmdColumnas = cmdColumnas.Visible();
    e.imagenes = ImgOrdenN.Visible();
    e.enabled = isEnabled();
    return e;
}

void QmDbGridA::Restaura(const EstadoLista& e) {
    // The combos are filled again without reading anything: their Click handlers see restaurando_.
    restaurando_ = true;
    // The callback captures the control itself, so the live one is set aside while the model is
    // overwritten and then put back.
    const std::function<bool()> cancelada = m_.Cancelada;
    m_ = e.m;
    m_.Cancelada = cancelada;
    camposSel_ = e.camposSel;
    campos_ = e.campos;
    ordinalSel_ = e.ordinalSel;
    pCamposTotalizar = e.pCamposTotalizar;
    columnas_ = e.columnas;
    ocultarOrdenar_ = e.ocultarOrdenar;
    pCheckList = e.pCheckList;
    ordenSent_ = e.ordenSent;
    order_ = e.order;
    gCampos = e.gCampos;
    gCamposSel = e.gCamposSel;
    gCamposOrden = e.gCamposOrden;
    gOrdinalSel = e.gOrdinalSel;
    gNombresCampos = e.gNombresCampos;
    gNombresSel = e.gNombresSel;
    gWhere = e.gWhere;
    gColumnasFecha = e.gColumnasFecha;
    gTabla = e.gTabla;
    columnaOrden_ = e.columnaOrden;
    gColOrden = e.gColOrden;
    ordenNuevo_ = e.ordenNuevo;
    eleccionDelOperador_ = e.eleccionDelOperador;
    gEsClientes = e.gEsClientes;
    columnasVista_ = e.columnasVista;
    columnasFechaVista_ = e.columnasFechaVista;
    pasando([&] { lblPaginas.SetCaption(e.lblPaginas); });
    pasando([&] { CboRegistros.SetText(e.CboRegistros); });
    pasando([&] {
        txtBuscar.SetText(e.txtBuscar);
        txtBuscar.SetForeColor(e.txtBuscarColor);
    });
    pasando([&] { StatusBar1.Panels(1).SetText(e.estado); });
    // Lists are compared before being touched: an unchanged combo is neither cleared nor filled
    // again, and the index is set only when it differs. That spares needless Click events and
    // keeps the operator's place.
    const auto llena = [&](vb::ComboBox& c, const QStringList& lista, int indice) {
        QStringList actual;
        for (int i = 0; i < c.ListCount(); ++i) actual << c.List(i);
        if (actual != lista) {
            c.Clear();
            for (const QString& t : lista) c.AddItem(t);
        }
        if (c.ListIndex() != indice) c.SetListIndex(indice);
    };
    pasando([&] { llena(cboPagSelect, e.paginas, e.pagina); });
    pasando([&] { llena(CboFiltroCampo, e.filtros, e.filtro); });
    // The action's position is not in the snapshot. The present one is kept when the old list is
    // long enough and dropped otherwise: position 6 stays in a list of 8 entries and becomes -1 in
    // a list of 1.
    pasando([&] { llena(cmbAccion, e.acciones, cmbAccion.ListIndex() < e.acciones.size() ? cmbAccion.ListIndex() : -1); });
    pasando([&] { cmdColumnas.SetVisible(e.cmdColumnas); });
    pasando([&] {
        for (vb::Label* img : {&ImgOrdenN, &ImgOrdenDesc, &ImgOrdenAsc}) img->SetVisible(e.imagenes);
        Toolbar2.SetVisible(e.imagenes);
    });
    pasando([&] { SetEnabled(e.enabled); });
    // Lowered only after the last combo is filled. The widget steps above swallow vb::Error, so a
    // refused value does not keep this line from being reached.
    restaurando_ = false;
}

// ---- Properties.

void QmDbGridA::SetConString(const QString& valor) {
    // The connection is shared through gDB, so the value counts only while it is closed; once it
    // is open, another string changes nothing.
    DB_Dll& db = gDB();
    if (!db.gOpenFlag) db.OpenServerADODB(false, 3, valor, true, true);
    PropertyChanged(QStringLiteral("ConString"));
}

void QmDbGridA::Setsql(const QString& valor) {
    // The added blank ends the last word, so the searches for words between blanks and the cut of
    // the table name after FROM also work at the end of the text.
    m_.sql = valor + QStringLiteral(" ");
    ultimaCancelada_ = false;  // a new list asked for: what was cancelled before is no longer the question
    PropertyChanged(QStringLiteral("SQL"));
}

void QmDbGridA::SetPrimaryKey(const QString& valor) {
    m_.PrimaryKey = valor;
    PropertyChanged(QStringLiteral("PrimaryKey"));
}

void QmDbGridA::SetFind(int16_t valor) {
    // The value is also the 1-based position of the entry that MarcaMenu marks in the menu of the
    // "BUSCAR" button.
    m_.Find = valor;
    MarcaMenu(Toolbar1, valor);
    PropertyChanged(QStringLiteral("Find"));
}

void QmDbGridA::SetOrder(int16_t valor) {
    order_ = valor;
    MarcaMenu(Toolbar2, valor);
    PropertyChanged(QStringLiteral("Order"));
}

void QmDbGridA::SetAlignCommandBar(int32_t valor) {
    alignCommandBar_ = valor;
    PropertyChanged(QStringLiteral("AlignCommandBar"));
}

void QmDbGridA::SetAlignFilterBar(int32_t valor) {
    alignFilterBar_ = valor;
    PropertyChanged(QStringLiteral("AlignFilterBar"));
}

void QmDbGridA::SetPageSize(int32_t valor) {
    m_.PageSize = valor;
    PropertyChanged(QStringLiteral("PageSize"));
}

void QmDbGridA::SetAnchoColFijo(bool valor) {
    anchoColFijo_ = valor;
    PropertyChanged(QStringLiteral("AnchoColFijo"));
}

void QmDbGridA::SetCamposSel(const QString& valor) {
    camposSel_ = valor;
    PropertyChanged(QStringLiteral("CamposSel"));
}

void QmDbGridA::SetCampos(const QString& valor) {
    campos_ = valor;
    PropertyChanged(QStringLiteral("Campos"));
}

void QmDbGridA::SetOrdinalSel(const QString& valor) {
    ordinalSel_ = valor;
    PropertyChanged(QStringLiteral("OrdinalSel"));
}

void QmDbGridA::SetColumnas(bool valor) {
    columnas_ = valor;
    PropertyChanged(QStringLiteral("Columnas"));
}

void QmDbGridA::SetOcultarOrdenar(bool valor) {
    ocultarOrdenar_ = valor;
    PropertyChanged(QStringLiteral("OcultarOrdenar"));
}

void QmDbGridA::SetOrderBy(const QString& valor) {
    m_.OrderBy = valor;
    PropertyChanged(QStringLiteral("OrderBy"));
}

void QmDbGridA::SetOrdenSent(int16_t valor) {
    ordenSent_ = valor;
    PropertyChanged(QStringLiteral("OrdenSent"));
}

void QmDbGridA::SetFormatDate(int16_t valor) {
    formatDate_ = valor;
    PropertyChanged(QStringLiteral("FormatDate"));
}

void QmDbGridA::SetBoton(int i, bool valor, const QString& nombre) {
    botones_[i] = valor;
    // Flags count from 0 and toolbar buttons from 1: flag 0 is the button "NUEVO" at position 1.
    Toolbar3.Buttons(i + 1).SetVisible(valor);
    PropertyChanged(nombre);
}

// Marks the entry at position `valor` in the first button's menu and unmarks its partner. The
// menus have two entries, so the partner of 1 is 2, and of 2 is 1.
void QmDbGridA::MarcaMenu(vb::Toolbar& barra, int16_t valor) {
    vb::ToolbarButton& b = barra.Buttons(1);
    vb::ToolbarButtonMenu& elegida = b.ButtonMenus(int(valor));
    elegida.SetText(grid::MarcaEntrada(elegida.Text()));
    vb::ToolbarButtonMenu& otra = b.ButtonMenus(valor == 1 ? 2 : 1);
    otra.SetText(grid::DesmarcaEntrada(otra.Text()));
}

// Moves the mark to the entry the operator picked and returns its position, 1 or 2, or 0 when it
// already had the mark. For example "  Buscar en Página Actual" becomes "» Buscar en Página
// Actual", and the other entry gets its two blanks back.
int16_t QmDbGridA::EligeEntrada(vb::Toolbar& barra, vb::ToolbarButtonMenu& elegida) {
    if (elegida.Text().contains(QStringLiteral("»"))) return 0;
    vb::ToolbarButton& b = barra.Buttons(1);
    // The entry is recognised by its address: the event hands over the very object the button's
    // menu holds, not a copy.
    const int16_t indice = &b.ButtonMenus(1) == &elegida ? 1 : 2;
    elegida.SetText(QStringLiteral("» ") + vb::Trim(elegida.Text()));
    vb::ToolbarButtonMenu& otra = b.ButtonMenus(indice == 1 ? 2 : 1);
    otra.SetText(vb::Replace(otra.Text(), QStringLiteral("» "), QStringLiteral("  "), 1, -1, vbTextCompare));
    return indice;
}

QString QmDbGridA::FechasBusqueda(bool todos) const {
    // By name, with or without a column choice: the grid's columns for "Todos", else the combo's entries after it.
    QString r;
    const int n = todos ? MsFlexGrid1.Cols() : CboFiltroCampo.ListCount();
    for (int i = 1; i < n; ++i) {
        const QString nombre = vb::Trim(todos ? MsFlexGrid1.TextMatrix(0, i) : CboFiltroCampo.List(i));
        if (columnasFechaVista_.contains(nombre, Qt::CaseInsensitive))
            r += QLatin1Char('|') + QString::number(i - 1) + QLatin1Char('|');
    }
    return r;
}

void QmDbGridA::BuscarTexto() {
    if (Ocupado()) return;
    const bool todos = CboFiltroCampo.Text().compare(QStringLiteral("Todos"), Qt::CaseInsensitive) == 0;
    gColumnasFecha = FechasBusqueda(todos);
    // A SELECT read whole is searched as a derived table: by the names it shows, not the expressions behind them.
    const bool entera = grid::LecturaSinPaginar(m_.sql);
    bool nada = false;
    grid::BuscarTexto({txtBuscar, CboFiltroCampo, MsFlexGrid1}, m_.Find, gColumnasFecha,
                      [this, entera](const QString& n) { return entera ? n : EquiCampo(n, false); },
                      m_.gFiltroBusqueda, [&] {
                          // Noted before the load because Contar empties the filter when no row
                          // matches. A filter present before and gone afterwards is how an empty
                          // search is recognised.
                          const bool conBusqueda = !m_.gFiltroBusqueda.isEmpty();
                          // Zero makes CargarPaginas count again; with the old total the pages
                          // would be those of the list before the search.
                          m_.gTotalRegistros = 0;
                          gCargaCancelada = false;
                          CargarPaginas();
                          // A count that found nothing dropped the search: the operator is told, and the list
                          // and its pages show every row again. A cancelled one put the list back.
                          nada = conBusqueda && !ultimaCancelada_ && m_.gFiltroBusqueda.isEmpty();
                      });
    if (!nada) return;
    ui::MsgBox(grid::kBusquedaSinResultados, ui::vbInformation, grid::kTituloAvisoUsuario);
    // Second pass, now without a filter: the count and the page list are built for the full list
    // again.
    m_.gTotalRegistros = 0;
    gCargaCancelada = false;
    CargarPaginas();
}

void QmDbGridA::Toolbar1_ButtonClick(vb::ToolbarButton& Button) {
    // Keys are compared in upper case because the buttons were added with mixed spellings, such as
    // "ViSTAPREVIA".
    const QString clave = Button.Key().toUpper();
    if (clave == QLatin1String("BUSCAR")) {
        BuscarTexto();
    } else if (clave == QLatin1String("VISTAPREVIA")) {
        VistaPreviaGrid(MsFlexGrid1);
    } else if (clave == QLatin1String("ACTUALIZAR")) {
        Refrescar();
    } else if (clave == QLatin1String("AJUSTACOL")) {
        AjustarColumnas();
        emit ColumnasAjustadas();
    }
}

// ---- Persistence in the host's stored design.

void QmDbGridA::UserControl_InitProperties() {
    EstadoInicial();
    m_.sql.clear();
    m_.PrimaryKey = QStringLiteral("ID");
    m_.Find = 2;
    order_ = 1;
    alignCommandBar_ = 2;
    alignFilterBar_ = 1;
    m_.PageSize = 4000;
    anchoColFijo_ = false;
    camposSel_.clear();
    campos_.clear();
    ordinalSel_.clear();
    columnas_ = false;
    ocultarOrdenar_ = false;
    m_.OrderBy.clear();
    ordenSent_ = 0;
    formatDate_ = 103;
    for (bool& b : botones_) b = false;
}

void QmDbGridA::UserControl_ReadProperties(vb::PropertyBag& PropBag) {
    // Comes first because it clears camposSel_ and the page position; after the reads it would
    // wipe what the design had stored.
    EstadoInicial();
    // Each key on its own: one that does not convert leaves its property as it was.
    auto texto = [&](const char* clave, const QString& porDefecto, QString& destino) {
        destino = PropBag.ReadProperty(QString::fromLatin1(clave), porDefecto).toString();
    };
    // The value reaches its property only when the conversion succeeds. A stored text such as
    // "abc" sets ok to false and `asigna` is not called.
    auto numero = [&](const char* clave, int porDefecto, auto&& asigna) {
        bool ok = false;
        const int v = PropBag.ReadProperty(QString::fromLatin1(clave), porDefecto).toInt(&ok);
        if (ok) asigna(v);
    };
    auto logico = [&](const char* clave, bool porDefecto, auto&& asigna) {
        const QVariant v = PropBag.ReadProperty(QString::fromLatin1(clave), porDefecto);
        if (v.canConvert<bool>()) asigna(v.toBool());
    };
    pasando([&] { texto("SQL", QString(), m_.sql); });
    pasando([&] { texto("PrimaryKey", QStringLiteral("ID"), m_.PrimaryKey); });
    pasando([&] { numero("Find", 2, [&](int v) { SetFind(int16_t(v)); }); });
    pasando([&] { numero("Order", 1, [&](int v) { SetOrder(int16_t(v)); }); });
    pasando([&] { numero("AlignCommandBar", 2, [&](int v) { alignCommandBar_ = v; }); });
    pasando([&] { numero("AlignFilterBar", 1, [&](int v) { alignFilterBar_ = v; }); });
    // A design without this key gets 5, whereas a new control starts with 4000 in
    // UserControl_InitProperties. The next key differs in the same way: true here, false for a new
    // control.
    pasando([&] { numero("PageSize", 5, [&](int v) { m_.PageSize = v; }); });
    pasando([&] { logico("AnchoColFijo", true, [&](bool v) { anchoColFijo_ = v; }); });
    pasando([&] { texto("CamposSel", QString(), camposSel_); });
    pasando([&] { texto("Campos", QString(), campos_); });
    pasando([&] { texto("OrdinalSel", QString(), ordinalSel_); });
    pasando([&] {
        const QVariant v = PropBag.ReadProperty(QStringLiteral("Columnas"));
        // Read without a default: a design that lacks the key gives an invalid value, and the
        // property keeps what it had.
        if (v.isValid() && v.canConvert<bool>()) SetColumnas(v.toBool());
    });
    pasando([&] {
        QString v;
        texto("OrderBy", QString(), v);
        SetOrderBy(v);
    });
    pasando([&] { numero("OrdenSent", 0, [&](int v) { SetOrdenSent(int16_t(v)); }); });
    pasando([&] { numero("FormatDate", 103, [&](int v) { SetFormatDate(int16_t(v)); }); });
    const char* const flags[] = {"NuevoEnabled", "MapaEnabled", "MailEnabled", "GuiaEnabled", "SobreEnabled",
                                 "CheckListEnabled"};
    for (int i = 0; i < 6; ++i) pasando([&] { logico(flags[i], true, [&](bool v) { botones_[i] = v; }); });
}

void QmDbGridA::UserControl_WriteProperties(vb::PropertyBag& PropBag) {
    // Each key is written in a step of its own, so a refused one does not cost the rest. The
    // defaults given for Find, Order and the two alignments equal those UserControl_ReadProperties
    // assumes, and both sides must change together.
    auto escribe = [&](const char* clave, const QVariant& valor, const QVariant& porDefecto = QVariant()) {
        pasando([&] { PropBag.WriteProperty(QString::fromLatin1(clave), valor, porDefecto); });
    };
    escribe("SQL", m_.sql);
    escribe("PrimaryKey", m_.PrimaryKey);
    escribe("Find", m_.Find, 2);
    escribe("Order", order_, 1);
    escribe("AlignCommandBar", alignCommandBar_, 2);
    escribe("AlignFilterBar", alignFilterBar_, 1);
    escribe("PageSize", m_.PageSize);
    escribe("AnchoColFijo", anchoColFijo_);
    escribe("CamposSel", camposSel_);
    escribe("Campos", campos_);
    escribe("OrdinalSel", ordinalSel_);
    escribe("Columnas", columnas_);
    escribe("OcultarOrdenar", ocultarOrdenar_);
    escribe("OrderBy", m_.OrderBy);
    escribe("OrdenSent", ordenSent_);
    escribe("FormatDate", formatDate_);
}

// Lays the parts out from one another, so the order counts: first the grid's size, then the
// command bar hung under it, then the progress bar over the status bar, and last the cancel
// button, placed from the progress bar. A size that is refused leaves its part as it was.
void QmDbGridA::UserControl_Resize() {
    pasando([&] {
        MsFlexGrid1.SetHeight(Height() - (StatusBar1.Height() + FrmFiltros.Height() + FrmComandos.Height()));
    });
    pasando([&] { MsFlexGrid1.SetWidth(Width() - 100); });
    // A grid narrower than its search bar keeps the bar inside it.
    pasando([&] { FrmFiltros.SetWidth(std::min(15045, Width())); });
    pasando([&] {
        FrmComandos.SetTop(MsFlexGrid1.Top() + MsFlexGrid1.Height() + 50);
        FrmComandos.SetWidth(MsFlexGrid1.Width());
    });
    pasando([&] {
        Pbar.SetTop(StatusBar1.Top() + 60);
        // Aligned to the right with a margin of 100: at a width of 18525 and a bar of 2880 it
        // starts at 15545.
        Pbar.SetLeft(Width() - Pbar.Width() - 100);
    });
    pasando([&] {
        CmdCancel.SetTop(Pbar.Top());
        // One bar's width and 100 more to the left of the bar: from 15545 the button goes to
        // 12565.
        CmdCancel.SetLeft(Pbar.Left() - (Pbar.Width() + 100));
    });
}

void QmDbGridA::UserControl_Terminate() {
    // An arrow still held stops repeating.
    gBotonApretado = false;
    gRuedaMouse.reset();
    MsFlexGrid = nullptr;
    TxtEdit = nullptr;
}

void QmDbGridA::UserControl_KeyDown(int& KeyCode, int) {
    switch (KeyCode) {
    case vb::vbKeyF9:
        // Button 2 is "ACTUALIZAR". Clearing the key code afterwards keeps the focused inner
        // control from acting on the key as well.
        Toolbar1.Press(2);
        KeyCode = 0;
        break;
    case vb::vbKeyF3:
        // NUEVO even when the host hides it.
        Toolbar3.Press(1);
        KeyCode = 0;
        break;
    case vb::vbKeyEscape:
        // Esc anywhere in the grid is one of the program's ways out.
        ui::EndProgram(0);
    default:
        break;
    }
}

// ---- Loading entry.

void QmDbGridA::LoadQmDBGrid() {
    // Asked in the middle of long work (a timer, a handler while a read serves the window): dropped.
    if (ui::TrabajoLargo::Atendiendo()) return;
    // Held for the whole method, so the column read, the count and the page read below form one
    // action: a cancel in any of them brings back the list shown before this call.
    Ocupacion ocupado(*this);
    const QString& s = m_.sql;
    // A joined or grouped SELECT gets neither the column chooser nor sorting; both flags take
    // effect where the buttons are shown or hidden below. The surrounding blanks keep names that
    // merely contain these words from matching.
    if (contiene(s, QStringLiteral(" join ")) || contiene(s, QStringLiteral(" group by "))) {
        columnas_ = false;
        ocultarOrdenar_ = true;
    }
    // The sort's terms by the names of the list shown so far, before its alias table goes.
    const QList<grid::TerminoOrden> ordenPrevio = [&] {
        // Turned into shown names here; OrdenEnVista later turns them back into expressions with
        // the new list's alias table.
        QList<grid::TerminoOrden> t = grid::TerminosOrden(m_.OrderBy);
        for (grid::TerminoOrden& x : t) x.expresion = EquiCampo(x.expresion, true);
        return t;
    }();
    CargarEquivalencias();
    SetEnabled(true);
    cmdColumnas.SetVisible(columnas_);
    for (vb::Label* img : {&ImgOrdenN, &ImgOrdenDesc, &ImgOrdenAsc}) img->SetVisible(!ocultarOrdenar_);
    Toolbar2.SetVisible(!ocultarOrdenar_);
    m_.sql += QStringLiteral(" ");
    const int f = tsql::Clauses(m_.sql).find("FROM");
    if (f >= 0) {
        // The table is the first word after FROM. For "SELECT * FROM CLIENTES WHERE ID > 5 " the
        // rest starts at "CLIENTES", its first blank is at position 9, and the 8 characters before
        // it are kept. The 5 skips FROM and the blank behind it.
        const QString tras = m_.sql.mid(f + 5);
        const int blanco = vb::InStr(tras, QStringLiteral(" "));
        gTabla = vb::Trim(blanco > 0 ? vb::Left(tras, blanco - 1) : tras);
    } else {
        gTabla.clear();
    }
    // Zero makes CargarPaginas count, and page, search and sort column start over, so nothing of
    // the previous list limits the new one.
    m_.gTotalRegistros = 0;
    m_.PaginaActual = 1;
    m_.UltimaPagina = 0;
    m_.gFiltroBusqueda.clear();
    gColOrden = 0;
    gWhere.clear();
    gColumnasFecha.clear();
    // Each list reads the choice made in it: its columns first, then the saved choice over them.
    if (cmdColumnas.Visible() || eleccionDelOperador_) {
        // A choice made by the operator belongs to the previous list and is dropped. Without the
        // chooser, one set by the host through SetCamposSel stays.
        camposSel_.clear();
        gNombresSel.clear();
        ordinalSel_.clear();
    }
    eleccionDelOperador_ = false;
    // The first call reads the list's column names, which LeerCampos needs to discard saved
    // columns this list lacks. When a saved choice remains, the second call fills the search combo
    // with the chosen names instead.
    CargarCampos();
    if (cmdColumnas.Visible()) {
        LeerCampos();
        if (!camposSel_.isEmpty()) CargarCampos();
    }
    OrdenEnVista(ordenPrevio);
    gCargaCancelada = false;
    // CargarPaginas reaches CargarGrid through the page combo before it returns, so the flag is
    // still up when the grid decides whether to scroll back to its first columns.
    listaNueva_ = true;
    CargarPaginas();
    listaNueva_ = false;
}

void QmDbGridA::CargarEquivalencias() { m_.gEquivalencias = grid::CargarEquivalencias(m_.sql); }

// Translates with the alias table in both directions: with `true` from an expression to the name
// the list shows, with `false` from the name to the expression behind it.
QString QmDbGridA::EquiCampo(const QString& Campo, bool Equivalencia) const {
    return grid::EquiCampo(m_.gEquivalencias, Campo, Equivalencia);
}

void QmDbGridA::inicializa() {
    MsFlexGrid1.Clear();
    SetEnabled(false);
    txtEdit1.SetText(QString());
    txtEdit1.SetVisible(false);
    // A direction other than 0, 1 and 2: with no new column waiting, ArmarOrderBy neither rebuilds
    // the order nor picks a heading to colour, so the OrderBy in force stays.
    ordenSent_ = 3;
}

// Returns 0 for a name that is not shown. Column 0 holds the row numbers and is not searched, so 0
// cannot be mistaken for a match.
int QmDbGridA::queCol(const QString& Nombre) const {
    for (int c = 1; c < MsFlexGrid1.Cols(); ++c)
        if (vb::Trim(MsFlexGrid1.TextMatrix(0, c)).compare(Nombre, Qt::CaseInsensitive) == 0) return c;
    return 0;
}

int QmDbGridA::IndexColGrid(const QString& Titulo, vb::FlexGrid& Grid) { return grid::IndexColGrid(Titulo, Grid); }

void QmDbGridA::CargarCombo() {
    txtBuscar.SetText(grid::kHintBusqueda);
    txtBuscar.SetForeColor(2);
    cmbAccion.Clear();
    cmbAccion.AddItem(QString());
    QStringList entradas;
    // The words are looked for anywhere in the SELECT and this one comes first, so a text with
    // both CLIENTE and PROVEEDOR gets the first set of actions. A text with neither leaves only
    // the blank entry.
    if (contiene(m_.sql, QStringLiteral("CLIENTE"))) {
        gEsClientes = true;
        entradas = {"Ver Mapa", "Enviar Mensaje", "Imprimir Guia Transporte", "Imprimir Sobre", "Asignar Vendedor",
                    "Asignar Zona", "Aumentar Valores de Facturacion automatica"};
    } else {
        gEsClientes = false;
        if (contiene(m_.sql, QStringLiteral("PROVEEDOR")))
            entradas = {"Ver Mapa", "Enviar Mensaje", "Asignar Retencion Ganancias",
                        "Asignar Retencion Ingresos Brutos", "Asignar Retencion Ingresos SUSS",
                        "Asignar Motivo De Compra", "Asignar Categoria", "Asignar Clasificacion",
                        "Asignar Imputacion"};
    }
    for (const QString& e : entradas) cmbAccion.AddItem(e);
}

// ---- Column list.

void QmDbGridA::CargarCampos() {
    Ocupacion ocupado(*this);
    // With a choice in force the search combo is filled by the last step from the chosen names;
    // without one, from the names the table gives.
    const bool conEleccion = !vb::Trim(camposSel_).isEmpty();
    ado::Recordset rs;
    grid::ListasCampos listas;
    vb::runSteps(
        {
            [&] {
                CargarCombo();
                gNombresCampos.clear();
                CboFiltroCampo.Clear();
                CboFiltroCampo.AddItem(QStringLiteral("Todos"));
                campos_.clear();
            },
            // One row tells the names and types, with or without a choice: the whole list may be large.
            [&] { grid::ModeloPaginado::Abrir(grid::SentenciaCampos(m_.sql, false), rs); },
            [&] {
                QList<grid::CampoLeido> campos;
                const ado::Fields f = rs.Fields();
                columnasVista_.clear();
                columnasFechaVista_.clear();
                for (int i = 0; i < f.Count(); ++i) {
                    campos.append({f.Item(i).Name(), f.Item(i).Type()});
                    columnasVista_ << f.Item(i).Name();
                    // Only columns of this type count as dates; FechasBusqueda looks the names up
                    // here to tell the search which columns they are.
                    if (f.Item(i).Type() == ado::adDBTimeStamp) columnasFechaVista_ << f.Item(i).Name();
                }
                listas = grid::ArmarListasCampos(campos, m_.PrimaryKey, formatDate_, conEleccion);
                campos_ = listas.campos;
                gNombresCampos = listas.nombresCampos;
                if (!conEleccion) {
                    gColumnasFecha += listas.columnasFecha;
                    for (const QString& n : listas.combo) CboFiltroCampo.AddItem(n);
                }
            },
            [&] { gDB().CierraRecordset(rs); },
            [&] {
                if (conEleccion)
                    for (const QString& n : grid::NombresEleccion(gNombresSel)) CboFiltroCampo.AddItem(n);
            },
        },
        aviso);
}

// ---- Pages.

void QmDbGridA::CargarPaginas() {
    // Neither in the middle of long work nor after a cancel within the same action.
    if (ui::TrabajoLargo::Atendiendo() || accionCancelada_) return;
    Ocupacion ocupado(*this);
    // Shared by the steps below: runSteps goes on to the next one after a cancel, so each later
    // step tests this flag and does nothing.
    bool salir = false;
    QStringList camposVacios;
    bool vacio = false;
    const int respuesta = vb::runSteps(
        {
            [&] {
                Pbar.SetMin(0);
                Pbar.SetMax(100);
                // Lets the window paint the bar and the earlier changes before the count takes
                // over.
                ui::DoEvents();
                Pbar.SetValue(30);
                CmdCancel.SetVisible(true);
            },
            [&] { salir = gCargaCancelada; },
            [&] {
                // A known total is used again. A change of page size, for instance, only splits
                // the same rows into other pages, without a second count; callers that need a
                // fresh one set the total to 0 first.
                if (salir || m_.gTotalRegistros != 0) return;
                ui::DoEvents();
                const QString lista = m_.ListaCampos(campos_, camposSel_);
                try {
                    // The inner scope ends the progress callback with the count, before the
                    // messages are served below and before a failure is handled.
                    LecturaLarga larga(*this);
                    // Both conditions are needed: a refused statement also returns 0 but brings no
                    // field names, and then there are no headings to draw.
                    vacio = m_.Contar(lista, &camposVacios) == 0 && !camposVacios.isEmpty();
                } catch (const vb::Error& e) {
                    // A count the operator cancelled ends the action quietly; the list comes back as it was.
                    if (e.number != grid::kLecturaCancelada) throw;
                    accionCancelada_ = true;
                    salir = true;
                    return;
                }
                ui::DoEvents();
            },
            [&] {
                if (!salir && vacio) LayoutVacio(camposVacios, true);
            },
            [&] {
                if (salir) return;
                Pbar.SetValue(70);
                // ArmarPaginas also lowers PaginaActual when the list has shrunk below it, so it
                // must run before MostrarPagina selects that page.
                const QStringList paginas = m_.ArmarPaginas();
                cboPagSelect.Clear();
                for (const QString& p : paginas) cboPagSelect.AddItem(p);
                Pbar.SetValue(90);
            },
            [&] {
                if (salir) return;
                ui::DoEvents();
                Pbar.SetValue(100);
                // No read is visible here: selecting the entry in the combo just filled raises its
                // Click, and cboPagSelect_Click calls CargarGrid.
                MostrarPagina();
            },
        },
        aviso);
    // A cancelled load puts its button away too.
    if (respuesta == 0) CmdCancel.SetVisible(false);
}

// Goes to a given page; one past the last is ignored. The flag marks the combo's Click as raised
// by code, so the handler lets it through although the control is busy, as it is when a handler of
// GridCargado asks for another page.
void QmDbGridA::CargarPagina(int32_t cual) {
    if (cual > m_.UltimaPagina || ui::TrabajoLargo::Atendiendo()) return;
    m_.PaginaActual = cual;
    lblPaginas.SetCaption(grid::CaptionPagina(m_.PaginaActual, m_.UltimaPagina));
    paginaPorCodigo_ = true;
    pasando([&] { cboPagSelect.SetListIndex(m_.PaginaActual - 1); });
    paginaPorCodigo_ = false;
    MostrarPagina();
}

// Shows the current page in the caption and the combo. An empty list leaves 0 in the counters,
// which becomes page 1 of 1 here. Pages count from 1 and combo entries from 0: page 3 is entry 2.
void QmDbGridA::MostrarPagina() {
    if (m_.PaginaActual == 0) m_.PaginaActual = 1;
    if (m_.UltimaPagina == 0) m_.UltimaPagina = 1;
    lblPaginas.SetCaption(grid::CaptionPagina(m_.PaginaActual, m_.UltimaPagina));
    paginaPorCodigo_ = true;
    pasando([&] { cboPagSelect.SetListIndex(m_.PaginaActual - 1); });
    paginaPorCodigo_ = false;
}

void QmDbGridA::cboPagSelect_Click() {
    // A click by the operator is dropped while the control is busy; one raised by code is part of
    // the running action and passes. While Restaura fills the combo nothing may be read at all.
    if (restaurando_ || (!paginaPorCodigo_ && Ocupado())) return;
    m_.PaginaActual = grid::NumeroInicial(cboPagSelect.Text());
    // MostrarPagina lowers the flag when it ends, so the value this handler was entered with is
    // kept and put back.
    const bool porCodigo = paginaPorCodigo_;
    MostrarPagina();
    paginaPorCodigo_ = porCodigo;
    // RefrescarEstado selects an entry just to display it, while the page is already being read;
    // reading here would start the same work again.
    if (!gRefrescando) CargarGrid();
    paginaPorCodigo_ = false;
}

// The four page buttons work alike: they stop at the ends of the list, change PaginaActual and
// leave the read to MostrarPagina. cmdSiguiente_Click and cmdAnterior_Click also serve the Page
// Down, Page Up and arrow keys of the grid.
void QmDbGridA::cmdPrimero_Click() {
    if (Ocupado() || m_.PaginaActual <= 1) return;
    m_.PaginaActual = 1;
    MostrarPagina();
}

void QmDbGridA::cmdAnterior_Click() {
    if (Ocupado() || m_.PaginaActual <= 1) return;
    --m_.PaginaActual;
    MostrarPagina();
}

void QmDbGridA::cmdSiguiente_Click() {
    if (Ocupado() || m_.PaginaActual >= m_.UltimaPagina) return;
    ++m_.PaginaActual;
    MostrarPagina();
}

void QmDbGridA::cmdUltimo_Click() {
    if (Ocupado() || m_.PaginaActual >= m_.UltimaPagina) return;
    m_.PaginaActual = m_.UltimaPagina;
    MostrarPagina();
}

void QmDbGridA::CboRegistros_Click() {
    // The size that RefrescarEstado selects by itself arrives in the middle of a load and must
    // pass although the control is busy; gRefrescando tells it from a click by the operator.
    if (restaurando_ || (!gRefrescando && Ocupado())) return;
    pasando([&] {
        bool ok = false;
        const int n = CboRegistros.Text().toInt(&ok);
        if (ok) m_.PageSize = n;
    });
    gCargaCancelada = false;
    CargarPaginas();
}

void QmDbGridA::CboRegistros_KeyDown(int& KeyCode, int) {
    if (KeyCode != vb::vbKeyReturn || Ocupado()) return;
    pasando([&] {
        // A typed size goes through LimitarTamanoPagina, which may come back with a message and
        // gives the size to use. Entries picked from the list take the shorter way of
        // CboRegistros_Click.
        const grid::TamanoPagina t = grid::LimitarTamanoPagina(CboRegistros.Text());
        if (!t.mensaje.isEmpty()) ui::MsgBox(t.mensaje, ui::vbInformation, grid::kTituloAvisoUsuario);
        m_.PageSize = t.pageSize;
    });
    gCargaCancelada = false;
    pasando([&] { CargarPaginas(); });
    pasando([&] { MsFlexGrid1.SetFocus(); });
}

void QmDbGridA::CboRegistros_KeyPress(int& KeyAscii) {
    // Zero drops the key, so only digits get into the box. Return is dropped too, having been
    // served already by CboRegistros_KeyDown.
    if (KeyAscii < '0' || KeyAscii > '9') KeyAscii = 0;
}

// Reads the list again without the search and with a fresh count. The page, the sort and the
// column choice stay, the page being lowered if fewer pages remain.
void QmDbGridA::Refrescar() {
    if (Ocupado()) return;
    m_.gFiltroBusqueda.clear();
    m_.gTotalRegistros = 0;
    gCargaCancelada = false;
    CargarPaginas();
}

void QmDbGridA::ArmarOrderBy() {
    // The sort is the column the operator named, by its name: a page move, a search, a reload or a new list
    // read in the order already built, whatever cell is current.
    const bool nuevo = ordenNuevo_;
    // A named column is used once. Left raised, the flag would make a later page move build the
    // same column into the order again.
    ordenNuevo_ = false;
    if (ordenSent_ == 0 || nuevo) {
        QString e;
        // The heading's name goes in between brackets and comes out as the expression the SELECT
        // has for it. With direction 0 the expression stays empty.
        if (nuevo) e = EquiCampo(QStringLiteral("[") + columnaOrden_ + QStringLiteral("]"), false);
        pasando([&] { m_.OrderBy = grid::ArmarOrderBy(m_.OrderBy, ordenSent_, order_, m_.sql, e); });
    }
    gColOrden = 0;
    // A list read whole comes in its own order (the sort is kept for the next list that pages): the status bar
    // names that one.
    if (grid::LecturaSinPaginar(m_.sql)) {
        pasando([&] { StatusBar1.Panels(1).SetText(QStringLiteral(" Orden: ") + grid::OrdenFinal(m_.sql)); });
        return;
    }
    if (ordenSent_ == 1 || ordenSent_ == 2) {
        const QList<grid::TerminoOrden> t = grid::TerminosOrden(m_.OrderBy);
        // With several terms the last one decides which heading gets the colour. Its expression is
        // turned back into the shown name, and a column that is not in the grid gives 0, which
        // RefrescarEstado takes as none.
        if (!t.isEmpty()) gColOrden = queCol(grid::SinCorchetes(EquiCampo(t.last().expresion, true)));
    }
    pasando([&] { StatusBar1.Panels(1).SetText(QStringLiteral(" Orden: ") + m_.OrderBy); });
}

// ---- Page read.

void QmDbGridA::CargarGrid() {
    // An action already cancelled may still arrive here through the page combo; stopping now keeps
    // the rows on screen as they were.
    if (ui::TrabajoLargo::Atendiendo() || accionCancelada_) return;
    Ocupacion ocupado(*this);
    // RestaurarFila takes an empty list as "no colours of its own" and paints the row white.
    coloresFila_.clear();  // the colours kept belong to rows no longer shown
    QString lista;
    const int salida = vb::runSteps(
        {
            [&] {
                Pbar.SetMin(0);
                Pbar.SetMax(100);
                Pbar.SetValue(10);
            },
            [&] {
                ArmarOrderBy();
                Pbar.SetValue(20);
            },
            [&] {
                gWhere = grid::ArmarWhere(m_.sql, m_.gFiltroBusqueda);
                Pbar.SetValue(30);
            },
            [&] {
                lista = m_.ListaCampos(campos_, camposSel_);
                Pbar.SetValue(50);
            },
        },
        aviso);
    // A step the operator chose to stop at leaves the grid untouched, since up to here only texts
    // and the bar have changed.
    if (salida != 0) return;

    grid::ModeloPaginado::Lectura l;
    gCargaCancelada = false;
    // The read stands outside runSteps because a cancel must return from this method before any
    // step below touches the grid.
    try {
        LecturaLarga larga(*this);
        l = m_.LeerPagina(lista, cboPagSelect.Text());
        Pbar.SetValue(60);
    } catch (const vb::Error& e) {
        // A read the operator cancelled leaves the list as it was, without a message.
        if (e.number == grid::kLecturaCancelada) {
            accionCancelada_ = true;
            return;
        }
        // The failed call assigned nothing to l, so whether the connection complained is asked of
        // its own error list.
        l.conErrores = gDB().gCnn.Errors().Count() > 0;
    }
    // After a read the connection complained about, the first failing step ends the read, and the grid keeps
    // what it showed.
    const vb::Reporter reporte = [&](const vb::Error&) { return l.conErrores ? int(ui::vbAbort) : vb::step::Next; };
    vb::runSteps(
        {
            [&] {
                // Bof on a recordset just opened means no rows. The search is dropped and the
                // total set to 0, so the next CargarPaginas counts again; the grid keeps its
                // columns and shows one empty row.
                if (l.rs.Bof()) {
                    m_.gFiltroBusqueda.clear();
                    m_.gTotalRegistros = 0;
                    QStringList campos;
                    const ado::Fields f = l.rs.Fields();
                    for (int i = 0; i < f.Count(); ++i) campos.append(f.Item(i).Name());
                    LayoutVacio(campos, false);
                } else {
                    MsFlexGrid1.BindRecordset(l.rs);
                }
            },
            [&] {
                gDB().CierraRecordset(l.rs);
                Pbar.SetValue(70);
            },
            [&] {
                // Fixed widths belong to the host and are not recalculated.
                if (!anchoColFijo_) AjustarColumnas();
                Pbar.SetValue(80);
            },
            [&] {
                RefrescarEstado();
                Pbar.SetValue(90);
            },
            [&] {
                // Comes after AjustarColumnas and RefrescarEstado: the total row and the check
                // marks do not enter the measured widths, and the current cell that
                // RefrescarEstado left in the heading goes back to a data row.
                AsignarOrdinal();
                // A new list opens on its first columns, wherever the previous one was scrolled.
                if (listaNueva_) MsFlexGrid1.horizontalScrollBar()->setValue(0);
                Pbar.SetValue(100);
            },
            [&] {
                // Lowered before the host hears of the load, so a page its handler asks for does
                // not start out as cancelled.
                gCargaCancelada = false;
                // The current page itself goes by reference: the host may change it, or read another page.
                emit GridCargado(m_.PaginaActual);
                Pbar.SetValue(0);
            },
        },
        reporte);
}

// Draws a list without rows: headings and one blank row. With `conColumnas` the columns are made
// anew, so four fields end in six columns: the row numbers, the four headings and a blank one.
// Without it the present columns stay, and names beyond them are passed over.
void QmDbGridA::LayoutVacio(const QStringList& campos, bool conColumnas) {
    if (conColumnas) {
        // One fixed column needs at least one more beside it, so the count is set before
        // SetFixedCols.
        MsFlexGrid1.SetCols(2);
        MsFlexGrid1.SetFixedCols(1);
    }
    for (int i = 0; i < campos.size(); ++i) {
        if (conColumnas) MsFlexGrid1.SetCols(i + 3);
        if (i + 1 < MsFlexGrid1.Cols()) MsFlexGrid1.SetTextMatrix(0, i + 1, campos[i]);
    }
    MsFlexGrid1.SetRows(2);
    for (int c = 0; c < MsFlexGrid1.Cols(); ++c) MsFlexGrid1.SetTextMatrix(1, c, QString());
    if (conColumnas) ui::DoEvents();
}

// ---- Layout.

void QmDbGridA::AjustarColumnas() {
    int clave = -1;
    QList<int> largos(MsFlexGrid1.Cols(), 0);
    pasando([&] {
        for (int c = 1; c < MsFlexGrid1.Cols(); ++c) {
            if (vb::UCase(vb::Trim(MsFlexGrid1.TextMatrix(0, c))) == QLatin1String("ID")) clave = c;
            int largo = MsFlexGrid1.TextMatrix(0, c).size();
            // Starts at row 0, so the heading counts as well. Lengths are in characters, and the
            // longest text stands for its column.
            for (int r = 0; r < MsFlexGrid1.Rows(); ++r) largo = qMax(largo, int(MsFlexGrid1.TextMatrix(r, c).size()));
            largos[c] = largo;
        }
    });
    for (int c = 1; c < MsFlexGrid1.Cols(); ++c)
        pasando([&] {
            // Twelve characters are measured as twelve X's in the control's font, and
            // AnchoPorLongitud makes the final width from the length and that measure.
            MsFlexGrid1.SetColWidth(
                c, c == clave ? 0 : grid::AnchoPorLongitud(largos[c], TextWidth(QString(largos[c], QLatin1Char('X')))));
        });
    AjustarGrid();
}

void QmDbGridA::AjustarGrid() {
    pasando([&] {
        QList<int> anchos;
        for (int c = 0; c < MsFlexGrid1.Cols(); ++c) anchos.append(MsFlexGrid1.ColWidth(c));
        const QList<int> nuevos = grid::EstirarColumnas(anchos, MsFlexGrid1.Width());
        // Only the columns whose width changes are set, one by one, so a refused width does not
        // stop the others.
        for (int c = 0; c < nuevos.size(); ++c)
            if (nuevos[c] != anchos[c]) pasando([&] { MsFlexGrid1.SetColWidth(c, nuevos[c]); });
    });
}

void QmDbGridA::RefrescarEstado() {
    if (CboRegistros.Text().isEmpty() && m_.PageSize == 0) {
        // With neither a size nor a text the first entry, 5, is selected. Its Click sets PageSize
        // to 5 and has CargarPaginas split the pages again, while gRefrescando keeps
        // cboPagSelect_Click from starting another read.
        gRefrescando = true;
        CboRegistros.SetListIndex(0);
        gRefrescando = false;
    } else {
        CboRegistros.SetText(QString::number(m_.PageSize));
    }
    if (cboPagSelect.Text().isEmpty() && cboPagSelect.ListCount() > 0) {
        // Selecting the page here only shows it: the page is being read already.
        gRefrescando = true;
        // The lower of the two pages, as a position from 0: with 3 pages and a current page of 5,
        // entry 2 is selected.
        cboPagSelect.SetListIndex(m_.UltimaPagina < m_.PaginaActual ? m_.UltimaPagina - 1 : m_.PaginaActual - 1);
        gRefrescando = false;
    }
    if (CboFiltroCampo.Text().isEmpty() && CboFiltroCampo.ListCount() > 0) CboFiltroCampo.SetListIndex(0);
    if (gColOrden > 0 && gColOrden < MsFlexGrid1.Cols()) {
        // A cell is coloured by making it the current one. This leaves the cursor in the heading,
        // and AsignarOrdinal moves it back to row 1.
        MsFlexGrid1.SetRow(0);
        MsFlexGrid1.SetCol(gColOrden);
        if (ordenSent_ == 1) MsFlexGrid1.SetCellBackColor(vb::RGB(217, 246, 210));
        else if (ordenSent_ == 2) MsFlexGrid1.SetCellBackColor(vb::RGB(238, 214, 238));
    }
    for (int c = 0; c < MsFlexGrid1.Cols(); ++c)
        if (MsFlexGrid1.ColWidth(c) == 0)
            MsFlexGrid1.SetColWidth(c, TextWidth(QString(2 * MsFlexGrid1.TextMatrix(0, c).size(), QLatin1Char('X'))));
}

void QmDbGridA::AsignarOrdinal() {
    vb::FlexGrid& g = MsFlexGrid1;
    suite::UtilTextos& util = suite::gUtilTextos();
    const QStringList nombres = pCamposTotalizar.split(QLatin1Char(','));
    // Splitting an empty text still gives one empty name, so the size of the list alone does not
    // tell that totals are wanted.
    const bool conTotales = !vb::Trim(pCamposTotalizar).isEmpty() || nombres.size() > 1;
    // Runs parallel to `nombres`, as does `sumas`: entry n is the grid column of name n, and 0
    // means the list does not show it.
    QList<int> columnas(nombres.size(), 0);
    QList<vb::Currency> sumas(nombres.size(), vb::Currency());
    auto dinero = [&](const QString& texto) {
        // Amounts are padded on the left to 15 characters, which lines them up in the column.
        return util.JustificaDerecha(vb::CStr(FmtMoneda(texto, int32_t(2), true, 0)), 15);
    };
    if (conTotales)
        pasando([&] {
            for (int c = 1; c < g.Cols(); ++c)
                for (int n = 0; n < nombres.size(); ++n)
                    if (util.ValorTexto(g.TextMatrix(0, c)).compare(util.ValorTexto(nombres[n]), Qt::CaseInsensitive) == 0)
                        columnas[n] = c;
        });
    // Only the columns the list shows are totalled: a list without any of them has no total row.
    const bool totales = conTotales && std::any_of(columnas.cbegin(), columnas.cend(), [](int c) { return c > 0; });
    // Declared outside the loop because its final value, one past the last data row, is used below
    // to size the number column.
    int r = 1;
    for (; r < g.Rows(); ++r) {
        if (totales)
            for (int n = 0; n < nombres.size(); ++n) {
                if (columnas[n] == 0) continue;
                // The cell is formatted first and the sum then reads the formatted text back, so
                // the total adds up what the rows show. A cell that fails to convert adds nothing,
                // and the next one goes on.
                pasando([&] { g.SetTextMatrix(r, columnas[n], dinero(g.TextMatrix(r, columnas[n]))); });
                pasando([&] { sumas[n] = sumas[n] + util.TextoAMoneda(g.TextMatrix(r, columnas[n])); });
            }
        pasando([&] { g.SetTextMatrix(r, 0, QString::number(grid::OrdinalFila(r, m_.PaginaActual, m_.PageSize))); });
        if (pColorIntercalado && r % 2 == 0 && g.Cols() > 1)
            pasando([&] {
                g.SetRow(r);
                g.SetCol(1);
                g.SetColSel(g.Cols() - 1);
                // With the repeat style one assignment colours the whole selection, here a row
                // from column 1 to the last. It must go back to single, or later colours meant for
                // one cell would fill the selection.
                g.SetFillStyle(vb::FlexGrid::flexFillRepeat);
                g.SetCellBackColor(vb::vbButtonFace);
                g.SetFillStyle(vb::FlexGrid::flexFillSingle);
            });
    }
    if (totales)
        pasando([&] {
            // Added after the rows are numbered and banded, so the total row has neither a number
            // nor a band.
            g.SetRows(g.Rows() + 1);
            g.SetRow(g.Rows() - 1);
            for (int n = 0; n < nombres.size(); ++n)
                pasando([&] {
                    if (columnas[n] == 0) return;
                    g.SetTextMatrix(g.Rows() - 1, columnas[n], dinero(vb::CStr(vb::Variant(sumas[n]))));
                    g.SetCol(columnas[n]);
                    g.SetCellBackColor(vb::RGB(255, 255, 0));
                });
        });
    pasando([&] {
        // Room for the number after the last row's, plus one character: if that number is 4001,
        // five X's are measured.
        const QString ultimo = QString::number(grid::OrdinalFila(r, m_.PaginaActual, m_.PageSize));
        g.SetColWidth(0, TextWidth(QString(ultimo.size() + 1, QLatin1Char('X'))));
    });
    pasando([&] {
        if (g.Row() == 0) g.SetRow(1);
    });
    if (gTotalFinal) TotalizadorFinal();
    if (pCheckList && g.Rows() > 1)
        pasando([&] {
            // Replaces the row numbers with the check mark, so it has to follow the numbering. The
            // selection covers column 0 from the heading to the last row, and the repeat style
            // applies font, size, alignment and text to all of it at once.
            g.SetColWidth(0, 400);
            g.SetRowHeightMin(400);
            g.SetCol(0);
            g.SetRow(0);
            g.SetColSel(0);
            g.SetRowSel(g.Rows() - 1);
            g.SetFillStyle(vb::FlexGrid::flexFillRepeat);
            g.SetCellFontName(QStringLiteral("Wingdings"));
            g.SetCellFontSize(12);
            g.SetCellAlignment(vb::FlexGrid::flexAlignLeftTop);
            g.SetText(QStringLiteral("q"));
            g.SetFillStyle(vb::FlexGrid::flexFillSingle);
            g.SetRow(1);
        });
    pasando([&] { g.SetFocus(); });
}

// ---- The inner grid.

void QmDbGridA::ResaltarFila(int r) {
    // Painting moves the current cell through the row; with redraw off the operator sees only the
    // result.
    MsFlexGrid1.SetRedraw(false);
    // The row's own colours (a host's, such as expiry dates) come back when the highlight moves on.
    coloresFila_.clear();
    for (int c = 1; c < MsFlexGrid1.Cols(); ++c) coloresFila_ << MsFlexGrid1.CellBackColorAt(r, c);
    for (int c = 1; c < MsFlexGrid1.Cols(); ++c) {
        MsFlexGrid1.SetRow(r);
        MsFlexGrid1.SetCol(c);
        MsFlexGrid1.SetCellBackColor(vb::RGB(192, 192, 192));
    }
    MsFlexGrid1.SetRedraw(true);
}

void QmDbGridA::RestaurarFila(int r) {
    pasando([&] { MsFlexGrid1.SetRedraw(false); });
    // The colours were kept for columns 1 and up: a grid of 9 columns needs 8 of them. Another
    // count, or none after a new page was read, means they do not belong to this row.
    const bool propios = coloresFila_.size() == MsFlexGrid1.Cols() - 1;
    for (int c = 1; c < MsFlexGrid1.Cols(); ++c)
        pasando([&] {
            MsFlexGrid1.SetRow(r);
            MsFlexGrid1.SetCol(c);
            // An unpainted cell (a system colour) comes back white, as every row did before.
            const uint32_t propio = propios ? coloresFila_.at(c - 1) : 0x80000000u;
            MsFlexGrid1.SetCellBackColor(propio < 0x80000000u ? propio : vb::RGB(255, 255, 255));
        });
    coloresFila_.clear();
    pasando([&] { MsFlexGrid1.SetRedraw(true); });
}

void QmDbGridA::AlternarTilde(int r) {
    MsFlexGrid1.SetTextMatrix(r, 0, grid::AlternaTilde(MsFlexGrid1.TextMatrix(r, 0)));
}

void QmDbGridA::MsFlexGrid1_Click() {
    vb::FlexGrid& g = MsFlexGrid1;
    const int filaMouse = g.MouseRow();
    const int colMouse = g.MouseCol();
    if (filaMouse > 0) {
        // Read before RestaurarFila, which makes the old row the current one.
        const int r = g.Row();
        if (prevRow != -1) RestaurarFila(prevRow);
        ResaltarFila(r);
        prevRow = r;
    }
    if (pCheckList && colMouse == 0) {
        // A selection that reaches the last row toggles every row, unless that last row is row 1;
        // any other toggles the current row alone.
        if (g.RowSel() != g.Rows() - 1 || g.RowSel() == 1) {
            AlternarTilde(g.Row());
        } else {
            for (int r = 1; r < g.Rows(); ++r) AlternarTilde(r);
        }
    }
    // Only a header click sorts: a click on the last data row leaves the same selection behind it.
    if (colMouse > 0 && filaMouse == 0 && g.RowSel() == g.Rows() - 1 && g.RowSel() != 1 && !ocultarOrdenar_ &&
        !Ocupado()) {
        // The direction that follows the present one comes from OrdenSiguiente, and the column is
        // the one under the mouse rather than the current cell's.
        Ordenar(grid::OrdenSiguiente(ordenSent_), colMouse);
    }
    emit MsFlexGridClick();
}

void QmDbGridA::MsFlexGrid1_KeyDown(int& KeyCode, int Shift) {
    int shift = Shift;
    // The host hears of the key before the grid acts on it.
    emit MSFlexGridKeyDown(KeyCode, shift);
    vb::FlexGrid& g = MsFlexGrid1;
    pasando([&] {
        switch (KeyCode) {
        case vb::vbKeyPageDown: cmdSiguiente_Click(); break;
        case vb::vbKeyPageUp: cmdAnterior_Click(); break;
        case vb::vbKeyDown:
            // Abajo is told of each Down press, at the last row or not, and its answer decides
            // whether to turn the page. Arriba does the same for row 1.
            if (pulsaciones_.Abajo(g.Row() == g.Rows() - 1)) cmdSiguiente_Click();
            break;
        case vb::vbKeyUp:
            if (pulsaciones_.Arriba(g.Row() == 1)) cmdAnterior_Click();
            break;
        default: break;
        }
    });
    if ((KeyCode >= vb::vbKeyA && KeyCode <= vb::vbKeyZ) || (KeyCode >= vb::vbKey0 && KeyCode <= vb::vbKey9))
        pasando([&] {
            txtBuscar.SetBackColor(vb::RGB(255, 255, 0));
            // Typing in the grid starts a search: the key code of a letter or digit is its
            // character, letters in upper case. The cursor goes behind it, so the next key
            // continues the text instead of replacing it.
            txtBuscar.SetText(QString(QChar(KeyCode)));
            txtBuscar.SetSelStart(vb::Trim(txtBuscar.Text()).size());
            txtBuscar.SetFocus();
        });
    if (KeyCode == vb::vbKeyRight || KeyCode == vb::vbKeyLeft) {
        pasando([&] {
            const int paso = KeyCode == vb::vbKeyRight ? 1 : -1;
            const int fin = KeyCode == vb::vbKeyRight ? g.Cols() : -1;
            // Starts at the current column, so a visible one keeps the cursor. With column 3 at
            // width 0 and column 4 at 900, Right goes from 3 to 4; with nothing wider than 20 on
            // that side the cursor stays.
            for (int c = g.Col(); c != fin; c += paso)
                if (g.ColWidth(c) > 20) {
                    g.SetCol(c);
                    break;
                }
        });
        emit MsFlexGridEnterCell();
    }
}

void QmDbGridA::MsFlexGrid1_KeyPress(int& KeyAscii) {
    if (pCheckList && KeyAscii == vb::vbKeySpace) pasando([&] { AlternarTilde(MsFlexGrid1.Row()); });
    emit MSFlexGridKeyPress(KeyAscii);
}

// ---- Sort images.

void QmDbGridA::ImgOrdenAsc_Click() {
    // The images sort by the column of the current cell, whereas a heading click sorts by the one
    // under the mouse.
    if (Ocupado()) return;
    Ordenar(1, MsFlexGrid1.Col());
}

void QmDbGridA::ImgOrdenDesc_Click() {
    if (Ocupado()) return;
    Ordenar(2, MsFlexGrid1.Col());
}

// Notes the direction and the column's name for ArmarOrderBy, then reads the page. The name is
// kept instead of the position because positions change with the column choice. Directions other
// than 1 and 2 need no column and go on without one.
void QmDbGridA::Ordenar(int16_t sentido, int columna) {
    QString nombre;
    pasando([&] {
        if (columna >= 1 && columna < MsFlexGrid1.Cols()) nombre = vb::Trim(MsFlexGrid1.TextMatrix(0, columna));
    });
    // Sorting needs a column: the row numbers' column is none.
    if (nombre.isEmpty() && (sentido == 1 || sentido == 2)) return;
    ordenSent_ = sentido;
    columnaOrden_ = nombre;
    ordenNuevo_ = sentido == 1 || sentido == 2;
    CargarGrid();
}

// Carries the sort over to a new list. A term "Nombre" descending stays if the new list shows
// Nombre, written with the expression that list has for it; a column it lacks is dropped. If none
// remains the direction goes to 0 and the order is built afresh. With no sort by the operator in
// force, OrderBy is left as it is.
void QmDbGridA::OrdenEnVista(const QList<grid::TerminoOrden>& previos) {
    ordenNuevo_ = false;
    if (ordenSent_ != 1 && ordenSent_ != 2) return;
    QStringList partes;
    for (const grid::TerminoOrden& t : previos) {
        const QString nombre = grid::SinCorchetes(t.expresion);
        if (!columnasVista_.contains(nombre, Qt::CaseInsensitive)) continue;
        partes << EquiCampo(QStringLiteral("[") + nombre + QStringLiteral("]"), false) +
                      (t.desc ? QStringLiteral(" Desc ") : QStringLiteral(" Asc "));
    }
    if (partes.isEmpty()) {
        ordenSent_ = 0;
        return;
    }
    m_.OrderBy = QStringLiteral(" Order by ") + partes.join(QStringLiteral(", "));
}

// ---- Final total row and print preview.

void QmDbGridA::TotalizadorFinal() {
    grid::TotalizadorFinal(MsFlexGrid1, {gCamposSum, gOperacion, gColumnaTotalF, gLeyendaTot, gColorTot, gPintarFila},
                           pCamposTotalizar, aviso);
}

QString QmDbGridA::ColorARGB(const QString& Color) { return grid::ColorARGB(Color); }

void QmDbGridA::VistaPreviaGrid(vb::FlexGrid& Grid) { grid::VistaPreviaGrid(Grid, WebBrowser1, aviso); }

void QmDbGridA::PreviaFinal() { grid::PreviaFinal(WebBrowser1); }

QString QmDbGridA::getCabeceraHTML(const QString& Titulo, bool blnWithFrames) {
    return grid::getCabeceraHTML(Titulo, blnWithFrames);
}

// ---- Column chooser.

// The grid's place in the program: its host form and its own name. Each host lists other columns, so each keeps
// its own choice.
QString QmDbGridA::Anfitrion() const {
    const vb::Form* f = form();
    // The form's name, a dot and the control's name; a grid outside any form goes by its own name
    // alone.
    return (f ? f->Name() + QLatin1Char('.') : QString()) + Name();
}

void QmDbGridA::LeerCampos() {
    // No saved row leaves the choice in force; a table that cannot be read (reported already) shows every column.
    // The choice is the list's own (the table its SELECT reads), and a column the list lacks is passed over.
    const std::optional<QString> leido = grid::LeerCampos(Anfitrion(), gTabla);
    if (!leido) return;
    // With no column names known there is nothing to check the saved choice against, and it is
    // taken as it was saved.
    camposSel_ = columnasVista_.isEmpty()
                     ? *leido
                     : grid::EleccionEnVista(*leido, columnasVista_, grid::ClavePaginado(m_.PrimaryKey));
    gNombresSel = grid::NombresDeEleccion(camposSel_);
    eleccionDelOperador_ = !camposSel_.isEmpty();
    // The chooser lists the chosen columns first, ticked.
    ordinalSel_.clear();
    // Three chosen names give "0|1|2|": they stand first in the chooser, in that order.
    for (int i = 0; i < grid::NombresEleccion(gNombresSel).size(); ++i)
        ordinalSel_ += QString::number(i) + QLatin1Char('|');
}

void QmDbGridA::GrabaCampos() {
    // A failed save keeps the previous row and reports nothing more than the data layer did.
    grid::GrabaCampos(camposSel_, Anfitrion(), gTabla);
}

void QmDbGridA::cmdColumnas_Click() {
    pasando([&] {
        // The chooser works on these three copies, so opening and closing it leaves the choice in
        // force as it was. They must be set before CargarCamposSel, which reads them.
        gCampos = grid::CamposChooser(gNombresCampos);
        gOrdinalSel = ordinalSel_;
        gCamposSel = gNombresSel;
        FrmSelCol.SetVisible(true);
        FrmSelCol.raise();
        CargarCamposSel();
    });
}

void QmDbGridA::CargarCamposSel() {
    Cancelar = false;
    LstCampos.Clear();
    // Opening the chooser leaves the paging key alone: the column listed last need be neither unique nor ever
    // filled, and paging on it would skip rows.
    const QList<grid::EntradaColumna> entradas =
        grid::EntradasChooser(gCamposSel, gOrdinalSel, gCampos, grid::ClavePaginado(m_.PrimaryKey));
    // The walk over the names empties gCampos; opening the chooser builds it again.
    gCampos.clear();
    for (int i = 0; i < entradas.size(); ++i) {
        pasando([&] { LstCampos.AddItem(entradas[i].nombre); });
        // The tick goes to position i, which relies on the list box keeping entries in the order
        // they are added.
        pasando([&] { LstCampos.SetSelected(i, entradas[i].marcada); });
    }
    pasando([&] { LstCampos.SetListIndex(LstCampos.ListCount() > 0 ? 0 : -1); });
}

// Moves the selected entry up with -1 or down with 1, and does nothing at the ends or without a
// selection. With A, B, C and B selected, 1 removes B and inserts it at position 2, giving A, C,
// B; the target needs no correction after the removal.
void QmDbGridA::MoverSeleccion(int paso) {
    pasando([&] {
        const int i = LstCampos.ListIndex();
        const int j = i + paso;
        if (i < 0 || j < 0 || j >= LstCampos.ListCount()) return;
        // The entry keeps its tick on its new place.
        const QString texto = LstCampos.List(i);
        const bool marcada = LstCampos.Selected(i);
        LstCampos.RemoveItem(i);
        LstCampos.AddItem(texto, j);
        LstCampos.SetSelected(j, marcada);
        LstCampos.SetListIndex(j);
    });
}

void QmDbGridA::FlechaApretada(vb::Shape& forma, int paso) {
    // Held down, the arrow moves the entry once every 100 ms; the release (MouseUp) arrives inside the waits.
    QPointer<QmDbGridA> vivo(this);
    forma.SetVisible(true);
    gBotonApretado = true;
    EsperaMilisegundos(100);
    while (vivo && gBotonApretado) {
        ui::DoEvents();
        if (!vivo || !gBotonApretado) break;
        MoverSeleccion(paso);
        EsperaMilisegundos(100);
    }
}

void QmDbGridA::FlechaSoltada(vb::Shape& forma) {
    forma.SetVisible(false);
    gBotonApretado = false;
}

void QmDbGridA::cmdTodos_Click() {
    if (Ocupado()) return;
    for (int i = 0; i < LstCampos.ListCount(); ++i) LstCampos.SetSelected(i, true);
    // Goes through the same path as a choice made by hand, so the list is probed, saved and read
    // again.
    cmdAplicar_Click();
}

void QmDbGridA::cmdAplicar_Click() {
    // Applying reads the grid again: not while a load waits for the window messages.
    if (Ocupado()) return;
    Cancelar = false;
    QList<grid::EntradaColumna> entradas;
    for (int i = 0; i < LstCampos.ListCount(); ++i) entradas.append({LstCampos.List(i), LstCampos.Selected(i)});
    // The order of the entries in the list box is the order of the columns, and the ticks say
    // which ones are taken.
    const grid::Eleccion e = grid::ArmarEleccion(entradas, m_.PrimaryKey, gCamposOrden);
    // The probe learns the names and types of the chosen columns. Nothing ticked is no choice (every column);
    // a probe the table refuses (reported by the data layer) leaves the chooser open and the grid as it was.
    const std::optional<QList<grid::CampoSondeo>> sondeo =
        grid::Sondear(grid::SentenciaSondeo(grid::AplicarEquivalencias(m_.gEquivalencias, e.gCamposSel), gTabla));
    if (!sondeo) return;
    gCamposSel = e.gCamposSel.isEmpty() ? QStringLiteral("*") : e.gCamposSel;
    gOrdinalSel = e.gOrdinalSel;
    gCamposOrden = e.gCamposOrden;
    FrmSelCol.SetVisible(false);
    const grid::CamposElegidos elegidos =
        grid::ArmarCamposSel(*sondeo, grid::ClavePaginado(m_.PrimaryKey), formatDate_);
    // From here the choice is in force. It must be set before CargarCampos, which fills the search
    // combo from gNombresSel when there is one.
    camposSel_ = elegidos.camposSel;
    gNombresSel = elegidos.nombresSel;
    eleccionDelOperador_ = !camposSel_.isEmpty();
    SetOrdinalSel(gOrdinalSel);
    campos_ = gCamposOrden;
    CargarCampos();
    if (cmdColumnas.Visible()) GrabaCampos();
    // The column sorted by may no longer be among those chosen, so the order is built afresh.
    ordenSent_ = 0;
    // Other columns do not change the number of rows, so the page is read directly, without a new
    // count.
    CargarGrid();
}
