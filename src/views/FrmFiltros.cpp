/*
 * Lets the operator design a saved view and turns it into a stored definition and a database view.
 * The controls are the working state: AsignarDatos fills them from the stored text,
 * definicionActual reads them back, and ActualizarDatos checks them, writes the configuration rows
 * and then creates the view through the script runner. The VTP_ methods answer with names and SQL
 * over the created view. The flags hayCambios_, ejecutando_ and consultaRechazada_ carry unsaved
 * work, a run in progress and a refused free query from one handler to the next.
 */
#include "views/FrmFiltros.h"

#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "data/Utilidades.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Globals.h"
#include "platform/ui/Operator.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/StepRunner.h"
#include "views/EjecutorScripts.h"
#include "views/MensajeTemporal.h"

#include "platform/vb/Strings.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <algorithm>

using namespace vistas;

namespace {

const Qt::CaseSensitivity CI = Qt::CaseInsensitive;

// Entry i goes with entry i of kOperadoresSql, so "Contiene", the seventh, means Like. The
// captions are what a filter row holds and what the stored text keeps; views already saved go on
// using the old caption after a change here.
const char* const kOperadores[] = {"Igual a",      "Es distinto a",      "Es mayor que", "Es mayor o igual a",
                                   "Es menor que", "Es menor o igual a", "Contiene"};
const char* const kOperadoresSql[] = {"=", "<>", ">", ">=", "<", "<=", "Like"};

// Runs a routine's body as one step under the suite library's error treatment: 4 runs it again, any other answer
// leaves.
void conManejaError(const QString& rutina, const vb::Step& cuerpo) {
    // A return inside cuerpo leaves only the body. After any answer but 4 the caller goes on with
    // what the body had set so far, so the routines that use this start their result at empty or
    // false.
    vb::runSteps({cuerpo}, [&rutina](const vb::Error& e) { return suite::gUtilTextos().ManejaError(e, rutina); });
}

// Each step on its own; a failing one is passed over.
void cadaPaso(std::initializer_list<vb::StepRef> pasos) { vb::runSteps(pasos, vb::ignoreErrors); }

QString tablaConfig() {
    QString& t = gGlobales().gTablaConfiguracion;
    if (vb::Trim(t).isEmpty()) t = QStringLiteral("TA_CONFIGURACION");
    return t;
}

// The highlighted entry of a list, -1 when none: the current row only when it is shown selected (a list gets a
// current row merely by taking the focus).
int resaltado(const vb::ListBox& l) {
    const int i = l.ListIndex();
    return i >= 0 && l.Selected(i) ? i : -1;
}

// Moves the highlighted entry of one field list to the end of the other.
void pasaResaltado(vb::ListBox& desde, vb::ListBox& hacia) {
    const int i = resaltado(desde);
    if (i < 0) return;
    hacia.AddItem(desde.List(i));
    desde.RemoveItem(i);
}

// Moves every entry of one field list to the end of the other.
void pasaTodos(vb::ListBox& desde, vb::ListBox& hacia) {
    for (int i = 0; i < desde.ListCount(); ++i) hacia.AddItem(desde.List(i));
    desde.Clear();
}

// dbo.[MA_CUENTAS] gives MA_CUENTAS: only what follows the last dot is kept, without brackets.
// nombresValidos uses this form to ask whether the table exists.
QString bareName(QString t) {
    t = vb::Trim(t);
    const qsizetype punto = t.lastIndexOf(QLatin1Char('.'));
    if (punto >= 0) t = t.mid(punto + 1);
    t.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    return t;
}

}  // namespace

FrmFiltros::FrmFiltros() : vb::Form(QStringLiteral("FrmFiltros")) {
    SetCaption(QStringLiteral("Diseñador de Vistas"));
    SetBorderStyle(vbFixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(vbStartUpOwner);
    SetWidth(10200);
    SetHeight(7560);

    lblTitulo.Move(120, 60, 6000, 300);
    lblTitulo.SetFontBold(true);
    LBLAVANZADO.Move(6300, 60, 3780, 300);
    LBLAVANZADO.SetFontBold(true);
    LBLAVANZADO.SetAlignment(vb::Label::vbCenter);
    LBLAVANZADO.SetVisible(false);

    SSTab1.Move(120, 420, 9960, 6480);
    // The tab numbers are used as plain figures elsewhere: detalleonoff and chkAvanzada_Click
    // enable tabs by them, cambioDeTab chooses by them, and VTP_Sql opens tab 2 for the filters.
    // Their order cannot change alone.
    SSTab1.SetTabs(4);
    const char* tabs[] = {"Vistas", "Campos a mostrar", "Filtros", "Avanzado"};
    for (int i = 0; i < 4; ++i) SSTab1.SetTabCaption(i, QString::fromLatin1(tabs[i]));

    lblNombreVista.Move(120, 160, 1500, 255);
    lblNombreVista.SetCaption(QStringLiteral("Nombre vista:"));
    cboFiltros.Move(1680, 120, 4200, 315);
    CmdNueva.Move(6000, 90, 1300, 375);
    CmdNueva.SetCaption(QStringLiteral("Nueva  "));
    cmdBorrar.Move(7400, 90, 1300, 375);
    cmdBorrar.SetCaption(QStringLiteral("Borrar"));
    chkfavorito.Move(120, 600, 4000, 300);
    chkfavorito.SetCaption(QStringLiteral("Marcar como FAVORITO "));
    ChkPideFiltros.Move(4300, 600, 4400, 300);
    ChkPideFiltros.SetCaption(QStringLiteral("Pedir Filtros antes de consultar"));
    lblVistas.Move(120, 1020, 4000, 255);
    lblVistas.SetCaption(QStringLiteral("Vistas creadas "));
    LstVistas.Move(120, 1320, 4200, 3900);
    lblComentario.Move(4500, 1020, 5200, 255);
    lblComentario.SetCaption(QStringLiteral("Escriba un comentario sobre esta vista"));
    TxtComentario.SetMultiLine(true);
    TxtComentario.SetScrollBars(3);
    TxtComentario.SetMaxLength(255);
    TxtComentario.Move(4500, 1320, 5200, 1800);
    LblInfo.Move(4500, 3240, 5200, 1980);
    LblInfo.SetCaption(QStringLiteral("Informacion sobre la vista"));

    lblTodos.Move(120, 120, 3600, 255);
    lblTodos.SetCaption(QStringLiteral("Campos disponibles"));
    lstTodos.Move(120, 420, 3600, 4200);
    const auto flecha = [](vb::CommandButton& b, int top, const char* caption) {
        b.Move(3840, top, 900, 375);
        b.SetCaption(QString::fromLatin1(caption));
    };
    flecha(CmdAgregarCampo, 1020, ">");
    flecha(cmdTodosCampos, 1500, ">>");
    flecha(cmdEliminarCampo, 1980, "<");
    flecha(cmdEliminarTodos, 2460, "<<");
    lblSeleccionados.Move(4860, 120, 3600, 255);
    lblSeleccionados.SetCaption(QStringLiteral("Campos seleccionados"));
    lstSeleccionados.Move(4860, 420, 3600, 4200);
    cmdSubir.Move(8580, 1500, 900, 375);
    cmdSubir.SetStyle(vb::CommandButton::vbButtonGraphical);
    cmdSubir.SetCaption(QString(QChar(0x25B2)));
    cmdBajar.Move(8580, 1980, 900, 375);
    cmdBajar.SetStyle(vb::CommandButton::vbButtonGraphical);
    cmdBajar.SetCaption(QString(QChar(0x25BC)));
    lblobligatorios.Move(120, 4740, 9600, 300);
    lblobligatorios.SetFontBold(true);

    lblCampo.Move(120, 120, 2600, 255);
    lblCampo.SetCaption(QStringLiteral("Nombre del campo:"));
    cboField.Move(120, 400, 2600, 315);
    cboField.SetStyle(vb::ComboBox::vbComboDropdownList);
    lblOperador.Move(2840, 120, 2600, 255);
    lblOperador.SetCaption(QStringLiteral("Operador:"));
    cboOperator.Move(2840, 400, 2600, 315);
    cboOperator.SetStyle(vb::ComboBox::vbComboDropdownList);
    lblValor.Move(5560, 120, 2000, 255);
    lblValor.SetCaption(QStringLiteral("Valor:"));
    cboValue.Move(5560, 400, 2000, 315);
    cboValue.SetSorted(true);
    cmdGetValues.Move(7680, 360, 2140, 375);
    cmdGetValues.SetCaption(QStringLiteral("&Lista de posibles valores"));
    // Index 0 is Y and index 1 is O; RepCtrl_Agregar asks only for index 0 and takes O when it is
    // off.
    optyo.Add(0, SSTab1.Page(2)).Move(120, 840, 700, 300);
    optyo(0).SetCaption(QStringLiteral("&Y"));
    optyo(0).SetValue(true);
    optyo.Add(1, SSTab1.Page(2)).Move(900, 840, 700, 300);
    optyo(1).SetCaption(QStringLiteral("&O"));
    CmdAgregar.Move(1700, 800, 1300, 375);
    CmdAgregar.SetCaption(QStringLiteral("Agregar"));
    CmdAgregar.SetFontBold(true);
    CmdBorraCriterio.Move(3100, 800, 1300, 375);
    CmdBorraCriterio.SetCaption(QStringLiteral("Borrar "));
    wndReportControl.Move(120, 1300, 6200, 3800);
    fraOrden.Move(6440, 1300, 3380, 3800);
    fraOrden.SetCaption(QStringLiteral("ORDEN DE LECTURA"));
    OptOrden.Add(0, &fraOrden).Move(120, 300, 1500, 300);
    OptOrden(0).SetCaption(QStringLiteral("&Ascendente"));
    OptOrden(0).SetValue(true);
    OptOrden.Add(1, &fraOrden).Move(1680, 300, 1600, 300);
    OptOrden(1).SetCaption(QStringLiteral("&Descendente"));
    lstFields.Move(120, 700, 3140, 2950);
    fraGrupo.Move(6440, 5160, 3380, 300);
    fraGrupo.SetCaption(QStringLiteral("AGRUPAR POR..."));
    // The frame is hidden, but its list is still filled, marked by VerSeleccionados and read by
    // definicionActual, which is how a group already in the definition gets through a new save.
    fraGrupo.SetVisible(false);
    LstGrupo.Move(60, 60, 3200, 200);

    lblConsulta.Move(120, 120, 9600, 255);
    lblConsulta.SetCaption(QStringLiteral("Editar consulta, Si necesita ayuda, puede solicitar soporte."));
    txtConsulta.SetMultiLine(true);
    txtConsulta.SetScrollBars(2);
    txtConsulta.SetFontName(QStringLiteral("Consolas"));
    txtConsulta.SetFontSize(9);
    txtConsulta.Move(120, 420, 9600, 4000);
    cmdGeneraConsulta.Move(120, 4560, 2000, 375);
    cmdGeneraConsulta.SetCaption(QStringLiteral("Generar Consulta"));
    chkAvanzada.Move(2300, 4600, 3000, 300);
    chkAvanzada.SetCaption(QStringLiteral("Consulta avanzada "));

    CmdAnterior.Move(120, 7020, 1500, 420);
    CmdAnterior.SetCaption(QStringLiteral("<< Anterior"));
    CmdAnterior.SetEnabled(false);
    CmdSiguiente.Move(1720, 7020, 1500, 420);
    CmdSiguiente.SetCaption(QStringLiteral("Siguiente >>"));
    cmdOK.Move(5000, 7020, 1500, 420);
    cmdOK.SetCaption(QStringLiteral("&Grabar"));
    CmdEjecutar.Move(6600, 7020, 1900, 420);
    CmdEjecutar.SetCaption(QStringLiteral("Grabar y &Ejecutar"));
    cmdCancel.Move(8600, 7020, 1480, 420);
    cmdCancel.SetCaption(QStringLiteral("&Salir"));
    cmdCancel.SetCancel(true);

    On(cboFiltros, &vb::ComboBox::Change, &FrmFiltros::cboFiltros_Change);
    On(cboFiltros, &vb::Events::Click, &FrmFiltros::cboFiltros_Click);
    On(cboFiltros, &vb::Events::LostFocus, &FrmFiltros::cboFiltros_LostFocus);
    On(LstVistas, &vb::Events::Click, &FrmFiltros::LstVistas_Click);
    On(CmdNueva, &vb::Events::Click, &FrmFiltros::CmdNueva_Click);
    On(cmdBorrar, &vb::Events::Click, &FrmFiltros::cmdBorrar_Click);
    On(CmdAgregarCampo, &vb::Events::Click, &FrmFiltros::CmdAgregarCampo_Click);
    On(cmdTodosCampos, &vb::Events::Click, &FrmFiltros::cmdTodosCampos_Click);
    On(cmdEliminarCampo, &vb::Events::Click, &FrmFiltros::cmdEliminarCampo_Click);
    On(cmdEliminarTodos, &vb::Events::Click, &FrmFiltros::cmdEliminarTodos_Click);
    On(cmdSubir, &vb::Events::Click, &FrmFiltros::cmdSubir_Click);
    On(cmdBajar, &vb::Events::Click, &FrmFiltros::cmdBajar_Click);
    On(lstTodos, &vb::Events::DblClick, [this] {
        CmdAgregarCampo_Click();
        // Marks unsaved work, which cboFiltros_Click asks about before it loads another view.
        hayCambios_ = true;
    });
    On(lstSeleccionados, &vb::Events::DblClick, [this] {
        cmdEliminarCampo_Click();
        hayCambios_ = true;
    });
    On(cboField, &vb::Events::Click, &FrmFiltros::cboField_Click);
    On(cmdGetValues, &vb::Events::Click, &FrmFiltros::cmdGetValues_Click);
    On(chkAvanzada, &vb::Events::Click, &FrmFiltros::chkAvanzada_Click);
    On(cmdGeneraConsulta, &vb::Events::Click, &FrmFiltros::cmdGeneraConsulta_Click);
    On(SSTab1, &vb::TabControl::Click, &FrmFiltros::SSTab1_Click);
    On(CmdSiguiente, &vb::Events::Click, &FrmFiltros::CmdSiguiente_Click);
    On(CmdAnterior, &vb::Events::Click, &FrmFiltros::CmdAnterior_Click);
    On(cmdOK, &vb::Events::Click, &FrmFiltros::cmdOK_Click);
    On(CmdEjecutar, &vb::Events::Click, &FrmFiltros::CmdEjecutar_Click);
    On(cmdCancel, &vb::Events::Click, &FrmFiltros::cmdCancel_Click);
    On(CmdAgregar, &vb::Events::Click, [this] {
        RepCtrl_Agregar();
        hayCambios_ = true;
    });
    On(CmdBorraCriterio, &vb::Events::Click, &FrmFiltros::RepCtrl_Limpiar);
    On(wndReportControl, &vb::ReportControl::RemoveRequested, &FrmFiltros::RepCtrl_QuitarFila);
}

// ---------------------------------------------------------------- load and reset

void FrmFiltros::Form_Load() {
    ejecutando_ = false;
    // Without a process set by the caller, the program's file name without its last suffix serves:
    // the stored rows and the name of the database view are tied to it.
    if (Proceso.isEmpty()) Proceso = QFileInfo(vb::App::EXEName()).completeBaseName();
    // inicializa fills the two field lists that CargarFiltrosCampos copies from, and
    // RepCtrl_Cargar adds the grid's columns before their choices are refilled, so the order of
    // these calls matters.
    inicializa();
    RepCtrl_Cargar();
    CargarFiltrosCampos();
    optVisible();
}

void FrmFiltros::Form_Unload(bool& Cancel) {
    (void)Cancel;
    Hide();
}

void FrmFiltros::inicializa() {
    // Each step stands alone: if the saved views cannot be read, the fields and the operators are
    // still loaded. The name box and the selected fields are emptied early because later steps
    // look at them.
    cadaPaso({[&] {
                  OptOrden(0).SetValue(true);
                  cmdOK.SetEnabled(true);
                  hayCambios_ = false;
              },
              [&] {
                  LblInfo.SetCaption(QString());
                  TxtComentario.SetText(QString());
                  chkfavorito.SetValue(0);
                  ChkPideFiltros.SetValue(0);
                  lstSeleccionados.Clear();
                  txtConsulta.SetText(QString());
                  cboFiltros.SetText(QString());
              },
              [&] { SSTab1.SetTab(0); },
              [&] {
                  cboFiltros.Clear();
                  CargarFiltros();
              },
              [&] {
                  lstTodos.Clear();
                  CargarCampos();
              },
              [&] {
                  CargarOperadores();
                  // The name box is empty by now, so this turns off tabs 1 to 3 and the save
                  // buttons until a name is given.
                  detalleonoff();
              },
              [&] {
                  lblobligatorios.SetCaption(QString());
                  if (!vb::Trim(CamposObligatorios).isEmpty())
                      lblobligatorios.SetCaption(QStringLiteral("Campos obligatorios:") + CamposObligatorios);
              }});
}

void FrmFiltros::CargarFiltros() {
    LstVistas.Clear();
    ado::Recordset rs;
    gDB().AbrirRecordset(SentenciaVistasGuardadas(Proceso), rs, nullptr, 0, 1);
    if (rs.State() != ado::adStateOpen) return;
    while (!rs.Eof()) {
        const QString clave = vb::Trim(suite::gUtilTextos().ValorTexto(rs.Fields(QStringLiteral("Clave")).Value()));
        // Views and favourite marks share the prefix CC_ in the same table; the marks are left out
        // and the prefix is cut, so CC_VENTAS is listed as VENTAS.
        if (!clave.startsWith(QStringLiteral("CC_FAV"), CI)) {
            cboFiltros.AddItem(clave.mid(3));
            LstVistas.AddItem(clave.mid(3));
        }
        rs.MoveNext();
    }
    gDB().CierraRecordset(rs);
}

vistas::ColumnasTabla FrmFiltros::LeeColumnas(const QString& tabla) {
    ColumnasTabla c;
    // The name goes into the SQL text, so an unacceptable one ends here with no columns and
    // nothing is sent to the server.
    if (!ProblemaNombreTabla(tabla).isEmpty()) return c;
    ado::Recordset rs;
    gDB().AbrirRecordset(SentenciaColumnasTabla(tabla), rs, nullptr, 0, 1);
    if (rs.State() != ado::adStateOpen) return c;
    // Says whether the query brought a row; the fields below are described even when it brought
    // none.
    c.conFilas = !rs.Eof();
    const ado::Fields campos = rs.Fields();
    for (int i = 0; i < campos.Count(); ++i) {
        const QString nombre = vb::Trim(campos.Item(i).Name());
        c.nombres << nombre;
        c.tipos.insert(nombre.toUpper(), campos.Item(i).Type());
    }
    gDB().CierraRecordset(rs);
    return c;
}

void FrmFiltros::CargarCampos() {
    cadaPaso({[&] {
                  lstTodos.Clear();
                  for (const QString& n : LeeColumnas(Tabla).nombres) lstTodos.AddItem(n);
              },
              [&] { VerObligatorios(); }});
}

void FrmFiltros::VerObligatorios() {
    if (vb::Trim(CamposObligatorios).isEmpty()) return;
    const QStringList piezas = CamposObligatorios.split(kBarra);
    for (const QString& campo : piezas) {
        if (vb::Trim(campo).isEmpty()) continue;
        // A mandatory field counts as present whatever its case or outer blanks. With CODIGO and
        // FECHA required and fecha already selected, only CODIGO is added, at the end of the list.
        bool esta = false;
        for (int i = 0; i < lstSeleccionados.ListCount(); ++i)
            if (vb::Trim(lstSeleccionados.List(i)).compare(vb::Trim(campo), CI) == 0) esta = true;
        if (!esta) lstSeleccionados.AddItem(campo);
    }
    CompararList();
}

void FrmFiltros::QuitarSeleccionados() {
    if (lstSeleccionados.ListCount() == 0) return;
    CompararList();
}

void FrmFiltros::CompararList() {
    // Goes from the last entry down, because a removal moves up the entries after it. The rule
    // kept is that a field stands in one of the two lists, not in both.
    for (int i = lstTodos.ListCount() - 1; i >= 0; --i)
        for (int j = 0; j < lstSeleccionados.ListCount(); ++j)
            if (vb::Trim(lstTodos.List(i)).compare(vb::Trim(lstSeleccionados.List(j)), CI) == 0) {
                lstTodos.RemoveItem(i);
                break;
            }
}

void FrmFiltros::CargarFiltrosCampos() {
    wndReportControl.ClearChoices(0);
    cboField.Clear();
    lstFields.Clear();
    LstGrupo.Clear();
    const auto agrega = [&](const QString& t) {
        cboField.AddItem(t);
        lstFields.AddItem(t);
        LstGrupo.AddItem(t);
        wndReportControl.AddChoice(0, t);
    };
    // Selected fields come first, then the rest, so a field of the table can be used in a filter
    // or for the order without being shown.
    for (int i = 0; i < lstSeleccionados.ListCount(); ++i) agrega(lstSeleccionados.List(i));
    for (int i = 0; i < lstTodos.ListCount(); ++i) agrega(lstTodos.List(i));
    // The blank entry lets the operator take back an order or a group; it also matches an empty
    // campoOrden_ or campoGrupo_ in VerSeleccionados, and such an entry writes no section.
    agrega(QString());
    // Clearing the lists has lost their selection, which is set again from campoOrden_ and
    // campoGrupo_.
    VerSeleccionados();
}

void FrmFiltros::VerSeleccionados() {
    for (int i = 0; i < lstFields.ListCount(); ++i)
        if (vb::Trim(lstFields.List(i)).compare(vb::Trim(campoOrden_), CI) == 0) lstFields.SetListIndex(i);
    for (int i = 0; i < LstGrupo.ListCount(); ++i)
        if (vb::Trim(LstGrupo.List(i)).compare(vb::Trim(campoGrupo_), CI) == 0) LstGrupo.SetListIndex(i);
    if (sentidoOrden_.compare(QStringLiteral("desc"), CI) == 0)
        OptOrden(1).SetValue(true);
    else
        OptOrden(0).SetValue(true);
}

void FrmFiltros::CargarOperadores() {
    cboOperator.Clear();
    // Each entry is the caption padded to 47 characters, then a bar and the SQL symbol.
    // RepCtrl_Agregar takes the caption back from the first 20 characters, so a new one must fit
    // there; the longest now has 18.
    for (int i = 0; i < 7; ++i)
        cboOperator.AddItem(QString::fromLatin1(kOperadores[i]).leftJustified(47, QLatin1Char(' ')) +
                            QStringLiteral("| ") + QString::fromLatin1(kOperadoresSql[i]));
    cboOperator.SetListIndex(0);
    cboField.SetDroppedWidth(300);
}

void FrmFiltros::detalleonoff() {
    const bool e = !cboFiltros.Text().isEmpty();
    for (int t : {1, 2, 3}) SSTab1.SetTabEnabled(t, e);
    CmdSiguiente.SetEnabled(e);
    cmdOK.SetEnabled(e);
    CmdEjecutar.SetEnabled(e);
}

void FrmFiltros::GeneraConsulta(bool) {
    // In advanced mode the text belongs to the operator and must not be overwritten by a generated
    // one.
    if (chkAvanzada.Value() == 1) return;
    txtConsulta.SetText(CreaSQL(true));
}

// ---------------------------------------------------------------- the stored definition

QList<FilaFiltro> FrmFiltros::filas() const {
    QList<FilaFiltro> r;
    for (int i = 0; i < wndReportControl.RecordCount(); ++i)
        r << FilaFiltro{wndReportControl.Cell(i, 0), wndReportControl.Cell(i, 1), wndReportControl.Cell(i, 2),
                        wndReportControl.Cell(i, 3)};
    return r;
}

std::optional<QString> FrmFiltros::ordenElegido() const {
    // The blank entry comes back as an empty text, not as nullopt; EscribeDefinicion treats both
    // as no order.
    for (int i = 0; i < lstFields.ListCount(); ++i)
        if (lstFields.Selected(i)) return lstFields.List(i);
    return std::nullopt;
}

DefinicionVista FrmFiltros::definicionActual() const {
    DefinicionVista d;
    // Reads the controls as they stand. info stays empty here: CrearValorAux adds it just before
    // writing, while nombresValidos needs only the rest.
    d.tabla = Tabla;
    for (int i = 0; i < lstSeleccionados.ListCount(); ++i) d.campos << lstSeleccionados.List(i);
    d.filtros = filas();
    d.campoOrden = ordenElegido();
    d.ascendente = OptOrden(0).Value();
    d.pideFiltros = ChkPideFiltros.Value() == 1;
    for (int i = 0; i < LstGrupo.ListCount(); ++i)
        if (LstGrupo.Selected(i)) {
            d.campoGrupo = LstGrupo.List(i);
            break;
        }
    d.comentario = TxtComentario.Text();
    d.avanzado = chkAvanzada.Value() == 1;
    d.consulta = txtConsulta.Text();
    return d;
}

QString FrmFiltros::CrearValorAux() {
    // An empty result means that nothing may be stored. consultaRechazada_ tells in addition that
    // the free SQL was the reason, which CmdEjecutar_Click also looks at.
    QString resultado;
    conManejaError(QString(), [&] {
        DefinicionVista d = definicionActual();
        d.info = QStringLiteral("Ultimo cambio: ") + LimpiaMarcas(vb::Format(vb::Variant(FechaServidor()), {})) +
                 kCrLf + QStringLiteral("usuario: ") + LimpiaMarcas(gGlobales().gUsuarioLogeado);
        // Reset before the first check, or a refusal from an earlier attempt would block this one.
        consultaRechazada_ = false;
        // Every text goes into its section checked: a mark inside one would read back as a section of its own.
        if (const QString problema = ProblemaMarcas(d); !problema.isEmpty()) {
            MensajeTemporal(problema, 48, QStringLiteral("ATENCION"), 0);
            return;
        }
        if (d.avanzado) {
            // The body is examined only when no forbidden word was found. So an empty motivo
            // within the refusal below means a forbidden word, and the message then gives no
            // detail.
            QString motivo =
                PalabraProhibida(d.consulta).isEmpty() ? ProblemaCuerpoLibre(vb::Trim(d.consulta)) : QString();
            if (!PalabraProhibida(d.consulta).isEmpty() || !motivo.isEmpty()) {
                consultaRechazada_ = true;
                MensajeTemporal(motivo.isEmpty() ? QStringLiteral("No se puede ejecutar esta consulta")
                                                 : QStringLiteral("No se puede ejecutar esta consulta: ") + motivo,
                                0, QStringLiteral("ATENCION"), 0);
                resultado.clear();
                return;
            }
        }
        resultado = EscribeDefinicion(d);
    });
    return resultado;
}

void FrmFiltros::AsignarDatos() {
    conManejaError(QStringLiteral("asignardatos"), [&] {
        CargarCampos();
        // Empties what the former view left, since the sections read below only add rows or fields
        // and may be absent.
        RepCtrl_BorrarTodos();
        lstSeleccionados.Clear();
        chkAvanzada.SetValue(0);
        chkfavorito.SetValue(0);
        ChkPideFiltros.SetValue(0);
        TxtComentario.SetText(QString());
        LblInfo.SetCaption(QString());
        const QString nombre = vb::Trim(cboFiltros.Text());
        QString aux;
        // The mark shows only when the favourite row holds this process, so one set under another
        // process is not shown. A missing row comes back as a single blank and does not match.
        if (vb::Trim(CfgEspecial(QStringLiteral("CC_FAV_") + nombre, aux)).compare(vb::Trim(Proceso), CI) == 0)
            chkfavorito.SetValue(1);
        const LecturaDefinicion l = LeeDefinicion(CfgAux(QStringLiteral("CC_") + nombre, Proceso));
        if (l.hayTabla) Tabla = l.tabla;
        for (const QString& c : l.campos) lstSeleccionados.AddItem(c);
        for (const FilaFiltro& f : l.filtros) {
            // A non-empty CamposUsuario makes RepCtrl_Agregar take the row from this text instead
            // of from the filter controls. It is emptied after each row, or the next press of
            // Agregar would add the stored row again.
            CamposUsuario = TextoDeFila(f);
            RepCtrl_Agregar();
            CamposUsuario.clear();
        }
        if (l.campoOrden) {
            campoOrden_ = *l.campoOrden;
            sentidoOrden_ = l.sentidoOrden.value_or(QString());
        }
        if (l.campoGrupo) campoGrupo_ = *l.campoGrupo;
        ChkPideFiltros.SetValue(l.pideFiltros ? 1 : 0);
        if (l.info)
            LblInfo.SetCaption(*l.info + kCrLf + kCrLf + QStringLiteral("Nombre real: ") + VTP_Nombre() + kCrLf +
                               QStringLiteral("Tabla Origen: ") + Tabla);
        if (l.avanzado) chkAvanzada.SetValue(1);
        TxtComentario.SetText(l.comentario);
        if (l.avanzado || !l.consulta.isEmpty()) txtConsulta.SetText(l.consulta);
        CargarFiltrosCampos();
        VerObligatorios();
        // VerObligatorios returns early when no field is mandatory, so this call is needed as well
        // to take the loaded fields out of lstTodos.
        QuitarSeleccionados();
        if (chkAvanzada.Value() == 1) {
            LBLAVANZADO.SetCaption(QStringLiteral("Modo Avanzado"));
            LBLAVANZADO.SetBackColor(0xFF);
            LBLAVANZADO.SetForeColor(0xFFFFFF);
            LBLAVANZADO.SetFontBold(true);
            LBLAVANZADO.SetVisible(true);
        } else {
            LBLAVANZADO.SetVisible(false);
        }
    });
}

void FrmFiltros::GrabaCfgEsp(const QString& Campo, const QString&, const QString& ValorAux, int, const QString&, bool,
                             bool Delete) {
    // The unnamed parameters have no effect: the process written is the member Proceso, and what
    // is done depends on Campo, ValorAux and Delete.
    const QString tabla = tablaConfig();
    const auto corre = [](const QString& sentencia) {
        gDB().EjecutaConsultaSQL(sentencia);
        ado::Errors& errores = gDB().gCnn.Errors();
        if (errores.Count() > 0) {
            // The description is copied before Clear empties the list. A failure is shown and the
            // next statement is still tried.
            const QString d = errores.Item(0).Description;
            errores.Clear();
            ui::MsgBox(d);
        }
    };
    ado::Recordset rs;
    gDB().AbrirRecordset(SentenciaFilaConfig(tabla, Campo), rs, nullptr, 2, 3);
    // Four cases follow. No row and Delete: nothing. No row otherwise: insert. Row and Delete:
    // delete. Row otherwise: update its process. The definition is then written by a statement of
    // its own, unless it is empty, as it is for a favourite mark.
    const bool hay = rs.State() == ado::adStateOpen && !rs.Eof();
    if (rs.State() == ado::adStateOpen) gDB().CierraRecordset(rs);
    if (!hay && Delete) return;
    if (!hay)
        corre(SentenciaAltaConfig(tabla, Campo, Proceso));
    else if (Delete)
        corre(SentenciaBajaConfig(tabla, Campo));
    else
        corre(SentenciaProcesoConfig(tabla, Campo, Proceso));
    if (!ValorAux.isEmpty() && !Delete) corre(SentenciaDefinicionConfig(tabla, Campo, ValorAux));
}

QString FrmFiltros::CfgEspecial(const QString& Campo, QString& ValorAux) {
    if (gDB().gCnn.State() != ado::adStateOpen) return {};
    ado::Recordset rs;
    gDB().AbrirRecordset(SentenciaLeeConfig(tablaConfig(), Campo, Proceso), rs, nullptr, 0, 1);
    if (rs.State() != ado::adStateOpen) return {};
    // One blank means the row does not exist, an empty text that it could not be read or holds
    // nothing. Callers trim, so both look the same to them.
    QString valor = QStringLiteral(" ");
    ValorAux.clear();
    if (!rs.Eof()) {
        valor = suite::gUtilTextos().ValorTexto(rs.Fields(0).Value());
        ValorAux = suite::gUtilTextos().ValorTexto(rs.Fields(1).Value());
    }
    gDB().CierraRecordset(rs);
    return valor;
}

// ---------------------------------------------------------------- view SQL

QString FrmFiltros::ObtieneWhere(bool IncluyeWhere) {
    QString r;
    conManejaError(QStringLiteral("creasql"), [&] {
        const QList<FilaFiltro> f = filas();
        // Two blanks stand for no condition, so the text can be joined to a statement as it is.
        // The columns are read only when there are filters to write with them.
        r = (f.isEmpty() || !IncluyeWhere) ? QStringLiteral("  ") : TextoWhere(f, LeeColumnas(Tabla), true);
    });
    return r;
}

QString FrmFiltros::CreaSQL(bool IncluyeWhere) {
    // A connector left on the last row would end the condition in a loose Y or O.
    RepCtrl_VerUltimo();
    QString r;
    conManejaError(QStringLiteral("creasql"), [&] {
        if (!ProblemaNombreTabla(Tabla).isEmpty())
            throw vb::Error(vb::err::InvalidProcedureCall, ProblemaNombreTabla(Tabla));
        QStringList campos;
        for (int i = 0; i < lstSeleccionados.ListCount(); ++i) campos << lstSeleccionados.List(i);
        const QList<FilaFiltro> f = filas();
        const QString where =
            (f.isEmpty() || !IncluyeWhere) ? QStringLiteral("  ") : TextoWhere(f, LeeColumnas(Tabla), true);
        r = TextoSelect(campos, Tabla, where);
    });
    return r;
}

QString FrmFiltros::ObtieneOrderBy() { return TextoOrderBy(ordenElegido(), OptOrden(0).Value()); }

// ---------------------------------------------------------------- host services

QString FrmFiltros::VTP_Nombre(QString& NombreConsulta, QString& ElProceso) {
    // Both arguments work in two directions: an empty one is filled from the window and the caller
    // sees what was used. Callers with constant texts pass copies for this reason.
    if (ElProceso.isEmpty()) ElProceso = Proceso;
    if (NombreConsulta.isEmpty()) NombreConsulta = vb::Trim(cboFiltros.Text());
    return NombreVistaBD(ElProceso, NombreConsulta);
}

QString FrmFiltros::VTP_Nombre() {
    QString n, p;
    return VTP_Nombre(n, p);
}

bool FrmFiltros::VTP_PideFiltros(const QString& NombreConsulta, const QString& ElProceso) {
    const QString p = ElProceso.isEmpty() ? Proceso : ElProceso;
    // The answer comes from the stored text and not from the check box, so it also holds for a
    // view that is not loaded in the window.
    const QStringList d = Secciones(CfgAux(QStringLiteral("CC_") + NombreConsulta, p), QLatin1Char('D'));
    return !d.isEmpty() && d.first().compare(QStringLiteral("SI"), CI) == 0;
}

QString FrmFiltros::VTP_Campos(const QString& NombreConsulta, const QString& Proceso) {
    QString r;
    cadaPaso({[&] {
        r = Secciones(CfgAux(QStringLiteral("CC_") + NombreConsulta, Proceso), QLatin1Char('C')).join(kBarra);
    }});
    return r;
}

QString FrmFiltros::VTP_SqlDesdeVista(const QString& NombreConsulta, const QString& Proceso) {
    QString n = NombreConsulta, p = Proceso;
    return SentenciaDesdeVista(VTP_Nombre(n, p));
}

QString FrmFiltros::VTP_Sql(const QString& NombreConsulta, const QString& Proceso) {
    bool pide = false;
    cadaPaso({[&] {
                  ejecutando_ = true;
                  cboFiltros.SetText(NombreConsulta);
                  // Form_Load sets this flag to false, so it is set again in case the line above
                  // has loaded the window.
                  ejecutando_ = true;
              },
              [&] {
                  const QStringList d =
                      Secciones(CfgAux(QStringLiteral("CC_") + NombreConsulta, Proceso), QLatin1Char('D'));
                  pide = !d.isEmpty() && d.first().compare(QStringLiteral("SI"), CI) == 0;
              }});
    if (pide) {
        // A view that asks for filters is loaded and shown on the filter tab, and the modal Show
        // holds this routine until the operator is done; the steps below then read the rows as
        // edited. When the window is already open, as when CmdEjecutar_Click calls, it is not
        // shown a second time.
        cadaPaso({[&] { cboFiltros.SetText(NombreConsulta); }, [&] { AsignarDatos(); }, [&] { ejecutando_ = true; },
                  [&] { SSTab1.SetTab(2); },
                  [&] {
                      if (!isVisible()) Show(vb::vbModal);
                  }});
    }
    cadaPaso({[&] {
                  QString n = NombreConsulta, p = Proceso;
                  // The condition and the order come from the grid and the lists, not from the
                  // stored text. They are laid over the database view, which cuerpoVista builds
                  // without the filters when these are to be asked for.
                  retSql = SentenciaDesdeVista(VTP_Nombre(n, p), ObtieneWhere(true) + ObtieneOrderBy());
              },
              [&] {
                  QString n = vb::Trim(cboFiltros.Text()), p = Proceso;
                  retNombreVista = VTP_Nombre(n, p);
              },
              [&] { retWhere = ObtieneWhere(true); }, [&] { retOrderBy = ObtieneOrderBy(); },
              [&] {
                  if (pide) Hide();
              }});
    return retSql;
}

QString FrmFiltros::cuerpoVista() {
    // The free text is returned as typed: on the way to a save, CrearValorAux has already refused
    // forbidden words and bodies that do not fit one batch.
    if (chkAvanzada.Value() == 1) return txtConsulta.Text();
    if (!ProblemaNombreTabla(Tabla).isEmpty())
        throw vb::Error(vb::err::InvalidProcedureCall, ProblemaNombreTabla(Tabla));
    QStringList campos;
    for (int i = 0; i < lstSeleccionados.ListCount(); ++i) campos << lstSeleccionados.List(i);
    RepCtrl_VerUltimo();
    const QList<FilaFiltro> f = filas();
    // A view that asks for filters is created without them, since VTP_Sql adds them at each query.
    // Rows stored in the view would already have removed what a looser filter wants to see.
    const bool incluye = ChkPideFiltros.Value() == 0;
    const QString where = (f.isEmpty() || !incluye) ? QStringLiteral("  ") : TextoWhere(f, LeeColumnas(Tabla), true);
    return TextoSelect(campos, Tabla, where);
}

bool FrmFiltros::VTP_CrearVista() {
    QString motivo;
    bool ok = false;
    conManejaError(QStringLiteral("VTP_CrearVista"), [&] {
        const QString nombre = VTP_Nombre();
        const QString script = ScriptCrearVista(nombre, cuerpoVista());
        // A private file of unpredictable name, removed once the runner is done with it.
        QTemporaryFile archivo(QDir::tempPath() + QStringLiteral("/vtp_XXXXXXXX.sql"));
        if (!archivo.open()) throw vb::Error(75, QStringLiteral("No se puede crear el archivo del script"));
        // Written in the encoding in which LineasScript reads, or accented letters would arrive
        // changed.
        archivo.write(vb::cp1252::encode(script));
        // Closing writes the buffer out before Ejecutar opens the file by its name; the file
        // itself lasts until archivo goes out of scope.
        archivo.close();
        // Starts at false for each save, so a guarded line in the body asks for the password
        // again.
        bool autorizado = false;
        const ResultadoScript r = Ejecutar(archivo.fileName(), nullptr, QString(), autorizado, false);
        ok = r.ok;
        if (!r.ok && !r.errores.isEmpty()) motivo = r.errores.first().descripcion;
        // A run without failures is not yet a view: a batch passed over by a marker, or anything else that left
        // no view behind, is a failed save too.
        if (ok && std::any_of(r.omitidos.begin(), r.omitidos.end(), CreaOAltera)) {
            ok = false;
            motivo = QStringLiteral("el script no ejecuto la sentencia que crea la vista");
        } else if (ok && !gDB().ExisteTablaDB(nombre)) {
            ok = false;
            motivo = QStringLiteral("la vista no existe despues de ejecutar el script");
        }
    });
    if (!ok)
        MensajeTemporal(QStringLiteral("No se pudo crear la vista en la base de datos") +
                            (motivo.isEmpty() ? QString() : QStringLiteral(": ") + motivo),
                        16, QStringLiteral("ATENCION"), 0);
    return ok;
}

bool FrmFiltros::nombresValidos() {
    QString problema = ProblemaNombreVista(cboFiltros.Text());
    if (problema.isEmpty()) problema = ProblemaProceso(Proceso);
    // Advanced text does not use Tabla, so the table is checked only for a generated query.
    if (problema.isEmpty() && chkAvanzada.Value() != 1) {
        problema = ProblemaNombreTabla(Tabla);
        if (problema.isEmpty() && !gDB().ExisteTablaDB(bareName(Tabla)))
            problema = QStringLiteral("La tabla %1 no existe en la base de datos").arg(Tabla);
    }
    if (problema.isEmpty()) problema = ProblemaMarcas(definicionActual());
    if (problema.isEmpty()) return true;
    MensajeTemporal(problema, 48, QStringLiteral("ATENCION"), 0);
    return false;
}

bool FrmFiltros::ActualizarDatos() {
    bool ok = false;
    conManejaError(QString(), [&] {
        const QString nombre = vb::Trim(cboFiltros.Text());
        if (nombre.isEmpty()) {
            // Without a name there is nothing to save; the mark is dropped so that
            // cboFiltros_Click does not ask.
            hayCambios_ = false;
            return;
        }
        if (!nombresValidos()) return;
        // Everything is checked before anything is written: a refused view leaves no row behind.
        const QString definicion = CrearValorAux();
        if (consultaRechazada_ || definicion.isEmpty()) return;
        if (chkAvanzada.Value() != 1) {
            // A trial build whose text is thrown away: what would make cuerpoVista throw inside
            // VTP_CrearVista shows up here, before a row is written.
            try {
                (void)cuerpoVista();
            } catch (const vb::Error& e) {
                MensajeTemporal(e.description, 48, QStringLiteral("ATENCION"), 0);
                return;
            }
        }
        if (chkfavorito.Value() == 1)
            GrabaCfgEsp(QStringLiteral("CC_FAV_") + nombre, Proceso, QString(), 0, QStringLiteral("DATOS"), true,
                        false);
        GrabaCfgEsp(QStringLiteral("CC_") + nombre, Proceso, definicion, 0, QStringLiteral("VTP"), true, false);
        // The definition row is written before the view. If the view then fails, false goes back
        // and hayCambios_ is left as it was.
        if (!VTP_CrearVista()) return;
        if (!ejecutando_) MensajeTemporal(QStringLiteral("Grabado correctamente"), 0, QStringLiteral("ATENCION"), 1);
        hayCambios_ = false;
        ok = true;
    });
    return ok;
}

// ---------------------------------------------------------------- filter-row editor

void FrmFiltros::RepCtrl_Cargar() {
    conManejaError(QString(), [&] {
        RepCtrl_BorrarTodos();
        // The column numbers 0 to 3 are the order of the cells in FilaFiltro, which filas and
        // RepCtrl_Agregar rely on.
        wndReportControl.AddColumn(0, QStringLiteral("Nombre del Campo"), 10, true);
        wndReportControl.SetAllowEdit(0, false);
        for (int i = 0; i < cboField.ListCount(); ++i) wndReportControl.AddChoice(0, cboField.List(i));
        wndReportControl.AddColumn(1, QStringLiteral("Operador"), 5, true);
        wndReportControl.SetAllowEdit(1, false);
        for (const char* o : kOperadores) wndReportControl.AddChoice(1, QString::fromLatin1(o));
        wndReportControl.AddColumn(2, QStringLiteral("Valor"), 10, true);
        wndReportControl.AddColumn(3, QStringLiteral("..."), 3, true);
        wndReportControl.SetAllowEdit(3, false);
        wndReportControl.AddChoice(3, QStringLiteral("Y"));
        wndReportControl.AddChoice(3, QStringLiteral("O"));
        wndReportControl.Populate();
    });
}

void FrmFiltros::RepCtrl_Agregar() {
    conManejaError(QStringLiteral("RepCtrl:agregar"), [&] {
        // Two sources: the controls of the tab when CamposUsuario is empty, else one stored row
        // handed over by AsignarDatos.
        if (CamposUsuario.isEmpty()) {
            const QString c = optyo(0).Value() ? QStringLiteral(" Y ") : QStringLiteral(" O ");
            if (vb::Trim(cboField.Text()).isEmpty()) return;
            wndReportControl.AddRecord({vb::Trim(cboField.Text()), vb::Trim(cboOperator.Text().left(20)),
                                        cboValue.Text(), QStringLiteral(" ")});
            const int n = wndReportControl.RecordCount();
            // The connector belongs to the row before the new one. After adding a second row n is
            // 2 and row 0 gets " Y ", while the new last row holds only a blank. With a first row
            // n is 1 and the choice is not used.
            if (n >= 2) wndReportControl.SetCell(n - 2, 3, c);
        } else {
            const auto fila = FilaDesdeTexto(CamposUsuario);
            CamposUsuario.clear();
            if (fila) wndReportControl.AddRecord({fila->campo, fila->operador, fila->valor, fila->conector});
        }
        wndReportControl.Populate();
        // Y and O are shown only when there is a row that the next one can be connected to.
        optVisible();
    });
}

void FrmFiltros::RepCtrl_QuitarFila() {
    const int f = wndReportControl.FocusedRow();
    if (f < 0 || wndReportControl.IsGroupRow(f)) return;
    wndReportControl.RemoveRow(f);
    wndReportControl.Populate();
}

void FrmFiltros::RepCtrl_Limpiar() {
    // Cutting also puts the rows on the clipboard, which is therefore emptied. If the last row was
    // among them, the row now last still has its connector, and RepCtrl_VerUltimo removes it.
    cadaPaso({[&] { wndReportControl.CutSelected(); }, [&] { vb::Clipboard::Clear(); },
              [&] { wndReportControl.Populate(); }, [&] { RepCtrl_VerUltimo(); }});
}

void FrmFiltros::RepCtrl_BorrarTodos() {
    cadaPaso({[&] { wndReportControl.RemoveAll(); }, [&] { wndReportControl.Populate(); }});
}

void FrmFiltros::RepCtrl_VerUltimo() {
    const int n = wndReportControl.RecordCount();
    // The last row has nothing to connect to; the grid is redrawn only when a connector was really
    // there.
    if (n < 1 || vb::Trim(wndReportControl.Cell(n - 1, 3)).isEmpty()) return;
    wndReportControl.SetCell(n - 1, 3, QString());
    wndReportControl.Populate();
}

void FrmFiltros::optVisible() {
    const bool v = wndReportControl.RecordCount() > 0;
    optyo(0).SetVisible(v);
    optyo(1).SetVisible(v);
}

// ---------------------------------------------------------------- handlers

void FrmFiltros::cboFiltros_Change() {
    if (!vb::Trim(cboFiltros.Text()).isEmpty()) detalleonoff();
}

void FrmFiltros::cboFiltros_Click() {
    // The box already shows the new choice here, while lblTitulo still has the name of the view
    // being edited; this is what lets the question and the save refer to the right one.
    if (hayCambios_) {
        const int r = ui::MsgBox(QStringLiteral("Hay cambios sin grabar en la vista ") + lblTitulo.Caption() +
                                     QStringLiteral(", -Desea grabarlos ahora?"),
                                 ui::vbYesNo | ui::vbQuestion, QStringLiteral("Atencion"));
        if (r == ui::vbYes) {
            // A Yes puts the old name back before saving, because ActualizarDatos saves under the
            // name in the box. The old view then stays chosen, the list mark included, and is
            // loaded again below.
            cadaPaso({[&] { cboFiltros.SetText(lblTitulo.Caption()); }, [&] { ActualizarDatos(); },
                      [&] { lblTitulo.SetCaption(cboFiltros.Text()); }, [&] { hayCambios_ = false; },
                      [&] {
                          for (int i = 0; i < LstVistas.ListCount(); ++i)
                              if (vb::Trim(LstVistas.List(i)).compare(vb::Trim(cboFiltros.Text()), CI) == 0)
                                  LstVistas.SetSelected(i, true);
                      }});
        } else {
            hayCambios_ = false;
        }
    }
    cadaPaso({[&] { detalleonoff(); }, [&] { lblTitulo.SetCaption(cboFiltros.Text()); }});
    if (cboFiltros.Text().isEmpty()) return;
    cadaPaso({[&] { AsignarDatos(); }});
}

void FrmFiltros::cboFiltros_LostFocus() {
    const QString nombre = cboFiltros.Text();
    if (nombre.isEmpty() || nombre == QStringLiteral("CONFIGURACION_VISTA")) return;
    QString aux;
    // A name with no stored row is a new view: the window is emptied so that the former view's
    // texts and fields do not get into it. inicializa also empties the box, so the name is put
    // back afterwards.
    if (vb::Trim(CfgEspecial(QStringLiteral("CC_") + nombre, aux)).isEmpty()) {
        inicializa();
        cboFiltros.SetText(nombre);
    }
}

void FrmFiltros::LstVistas_Click() {
    if (LstVistas.Text().isEmpty()) return;
    cadaPaso({[&] { cboFiltros.SetText(LstVistas.Text()); }, [&] { cboFiltros_Click(); }});
}

void FrmFiltros::CmdNueva_Click() {
    cadaPaso({[&] { inicializa(); }, [&] { cboFiltros.SetText(QString()); }, [&] { cboFiltros.SetFocus(); }});
}

void FrmFiltros::cmdBorrar_Click() {
    const QString nombre = vb::Trim(cboFiltros.Text());
    if (nombre.isEmpty()) {
        MensajeTemporal(QStringLiteral("Para poder eliminar un consulata debe de selecionar una"), 64,
                        QStringLiteral("Aviso al operador"), 0);
        cboFiltros.SetFocus();
        return;
    }
    if (ui::MsgBox(QStringLiteral("¿Esta seguro de eliminar la consulta ") + nombre + QStringLiteral(" ?"),
                   ui::vbYesNo | ui::vbInformation, QStringLiteral("Aviso al operador")) != ui::vbYes)
        return;
    GrabaCfgEsp(QStringLiteral("CC_") + nombre, Proceso, QString(), 0, QStringLiteral("DATOS"), true, true);
    inicializa();
}

void FrmFiltros::CmdAgregarCampo_Click() { pasaResaltado(lstTodos, lstSeleccionados); }

void FrmFiltros::cmdTodosCampos_Click() { pasaTodos(lstTodos, lstSeleccionados); }

void FrmFiltros::cmdEliminarCampo_Click() { pasaResaltado(lstSeleccionados, lstTodos); }

void FrmFiltros::cmdEliminarTodos_Click() { pasaTodos(lstSeleccionados, lstTodos); }

void FrmFiltros::cmdSubir_Click() {
    cadaPaso({[&] {
        const int i = resaltado(lstSeleccionados);
        // Neither no highlight (-1) nor the first entry (0) can move up. With A, B, C and B
        // highlighted, B is taken out and put in at 0, giving B, A, C.
        if (i <= 0) return;
        const QString t = lstSeleccionados.List(i);
        lstSeleccionados.RemoveItem(i);
        lstSeleccionados.AddItem(t, i - 1);
        lstSeleccionados.SetListIndex(i - 1);
    }});
}

void FrmFiltros::cmdBajar_Click() {
    cadaPaso({[&] {
        const int i = resaltado(lstSeleccionados);
        if (i < 0 || i >= lstSeleccionados.ListCount() - 1) return;
        const QString t = lstSeleccionados.List(i);
        lstSeleccionados.RemoveItem(i);
        // After the removal the entries below have moved up by one, so i + 1 lies one place lower
        // than before: A, B, C with A highlighted becomes B, C and then B, A, C.
        lstSeleccionados.AddItem(t, i + 1);
        lstSeleccionados.SetListIndex(i + 1);
    }});
}

void FrmFiltros::cboField_Click() { cboValue.Clear(); }

void FrmFiltros::cmdGetValues_Click() {
    vb::Screen::SetMousePointer(11);
    try {
        // Both names go into the query, so the table must be acceptable and the field must be one
        // of its columns. The error thrown has no text because the handler below only empties the
        // value box.
        if (!ProblemaNombreTabla(Tabla).isEmpty() || !LeeColumnas(Tabla).tiene(cboField.Text()))
            throw vb::Error(vb::err::InvalidProcedureCall, QString());
        ado::Recordset rs;
        gDB().AbrirRecordset(SentenciaValoresPosibles(cboField.Text(), Tabla), rs, nullptr, 2, 3);
        if (rs.State() == ado::adStateOpen) {
            while (!rs.Eof()) {
                const vb::Variant v = rs.Fields(0).Value();
                const QString t = suite::gUtilTextos().ValorTexto(v);
                if (!v.isNull() && !vb::Trim(t).isEmpty()) cboValue.AddItem(t);
                rs.MoveNext();
            }
            gDB().CierraRecordset(rs);
        }
        cboValue.SetText(cboValue.List(0));
        cboValue.SetFocus();
    } catch (const vb::Error&) {
        cboValue.SetText(QString());
    }
    vb::Screen::SetMousePointer(0);
}

void FrmFiltros::chkAvanzada_Click() {
    // Fields and filters have no influence on a free text, so their tabs and the generator are
    // closed while it is in force.
    const bool libre = chkAvanzada.Value() == 1;
    cmdGeneraConsulta.SetEnabled(!libre);
    SSTab1.SetTabEnabled(1, !libre);
    SSTab1.SetTabEnabled(2, !libre);
}

void FrmFiltros::cmdGeneraConsulta_Click() {
    RepCtrl_VerUltimo();
    GeneraConsulta(true);
}

void FrmFiltros::SSTab1_Click(int) {
    if (enTab_) return;
    cambioDeTab();
}

void FrmFiltros::cambioDeTab() {
    const int t = SSTab1.Tab();
    CmdAnterior.SetEnabled(t != 0);
    // With four tabs, Tabs() - 2 is 2: the Siguiente button leads as far as the filter tab, and
    // the advanced tab is reached by clicking on it.
    if (t == 0 || t == 1)
        CmdSiguiente.SetEnabled(!cboFiltros.Text().isEmpty());
    else
        CmdSiguiente.SetEnabled(!cboFiltros.Text().isEmpty() && t != SSTab1.Tabs() - 2);
    switch (t) {
        case 2:
            // The selected fields may have changed on tab 1, so the lists are matched and refilled
            // before the filters are edited.
            CompararList();
            CargarFiltrosCampos();
            break;
        case 1:
            CargarFiltrosCampos();
            if (chkAvanzada.Value() != 1) GeneraConsulta(false);
            break;
        // Shows the query for the fields and filters as they are now; GeneraConsulta leaves a free
        // text alone.
        case 3: GeneraConsulta(false); break;
        default: break;
    }
}

void FrmFiltros::CmdSiguiente_Click() {
    const int t = SSTab1.Tab();
    if (t < SSTab1.Tabs() - 2) {
        SSTab1.SetTab(t + 1);
        if (SSTab1.Tab() == SSTab1.Tabs() - 2) CmdSiguiente.SetEnabled(false);
    } else {
        CmdSiguiente.SetEnabled(false);
    }
    RepCtrl_VerUltimo();
}

void FrmFiltros::CmdAnterior_Click() {
    const int t = SSTab1.Tab();
    if (t > 0) {
        SSTab1.SetTab(t - 1);
        if (SSTab1.Tab() == 0) CmdAnterior.SetEnabled(false);
    } else {
        CmdAnterior.SetEnabled(false);
    }
}

void FrmFiltros::cmdOK_Click() {
    cadaPaso({[&] { ActualizarDatos(); }, [&] { vb::Screen::SetMousePointer(0); }, [&] { inicializa(); },
              [&] { SSTab1.SetTab(0); }});
}

void FrmFiltros::CmdEjecutar_Click() {
    bool ok = false;
    cadaPaso({[&] { ejecutando_ = true; }, [&] { ok = ActualizarDatos(); }, [&] { vb::Screen::SetMousePointer(0); }});
    // A refused or failed save leaves the window open: there is no database view to query.
    if (consultaRechazada_ || !ok) return;
    // sql is what the caller reads once the modal window is hidden, so it has to be set before
    // Hide.
    cadaPaso({[&] { sql = VTP_Sql(vb::Trim(cboFiltros.Text()), Proceso); }, [&] { Hide(); }});
}

void FrmFiltros::cmdCancel_Click() {
    // An empty sql tells the caller that nothing was chosen to run.
    sql.clear();
    Hide();
}
