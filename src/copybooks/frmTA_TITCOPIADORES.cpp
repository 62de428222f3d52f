/*
 * Keeps the titles stored in TA_TITCOPIADORES, each with a code, a description, an account range
 * and the voucher codes it includes. The form idles with only the code box enabled; a code that
 * passes CampoValida either loads its stored row or starts a new one, and DetalleOn then opens the
 * other boxes. lrcsRegistro is the shared row source: opening or searching it comes first, and
 * MarcarComprobantes copies its current row to the screen. GRABAR and BORRAR both end in
 * GrabarCopiador, which reports failure through lErrorCampo. The last part builds a listing of the
 * accounts that fall outside the stored ranges.
 */
#include "copybooks/frmTA_TITCOPIADORES.h"

#include "app/AspectoFormularios.h"
#include "app/IniciarAplicacion.h"
#include "copybooks/frmTA_TITCOPIADORESSentencias.h"
#include "data/DB_Dll.h"
#include "data/Formatos.h"
#include "data/Globales.h"
#include "data/ScriptsDatos.h"
#include "lookup/Def_QConsulta.h"
#include "numbering/NivelesCuenta.h"
#include "platform/ado/Transaction.h"
#include "platform/report/ImpresorReportes.h"
#include "platform/suite/ExportaPlanilla.h"
#include "platform/suite/UtilControles.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Globals.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/StepRunner.h"

#include <QApplication>
#include <QStyle>

namespace {

const QString kAviso = QStringLiteral("Aviso al operador...");
constexpr uint32_t kFondoFoco = 0xFFFF00;   // cyan, blue in the high byte
constexpr uint32_t kFondoNormal = 0xFFFFFF;
// Sizes kCampos and drives the loop that creates the boxes, so a new column needs both this count
// and a row in the table.
constexpr int kCajas = 4;
constexpr int kTituloCodigo = 4;            // the stored width of a title's code
// The error number GrabarCopiador answers with the data conversion message, naming the box that
// was being written.
constexpr int kErrorConversion = 3421;

// Tag names the table BuscarCopiador looks in; a blank one means the box has no lookup, and
// CONSULTAR is disabled while it has the focus. The length 0 given for CODIGO is only a start,
// since inicializa sets the real limit once the account levels are loaded.
struct DisenoCampo {
    const char* DataField;
    const char* Tag;
    const char* Rotulo;
    int MaxLength;
    int Ancho;
};
// The boxes by index: their column, their lookup table, their label and their length.
const DisenoCampo kCampos[kCajas] = {{"CODIGO", "TA_TITCOPIADORES", "CODIGO:", 0, 1095},
                                     {"DESCRIPCION", "", "DESCRIPCION:", 50, 5775},
                                     {"DESDE", "MA_CUENTAS", "DESDE:", 15, 1815},
                                     {"HASTA", "MA_CUENTAS", "HASTA:", 15, 1815}};

// Only the first text is trimmed and case is ignored, so "Codigo" and "CODIGO" name the same
// column; the literal must be written without surrounding blanks.
bool Es(const QString& a, const char* b) { return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

QString Texto(const vb::Variant& v) { return suite::gUtilTextos().ValorTexto(v); }

}  // namespace

frmTA_TITCOPIADORES::frmTA_TITCOPIADORES() : vb::Form(QStringLiteral("frmTA_TITCOPIADORES")) {
    SetCaption(QStringLiteral("Titulos Copiadores"));
    SetBorderStyle(vbFixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    // The form must see keys before the focused box does, or the toolbar shortcuts handled in
    // Form_KeyDown would not work while typing.
    SetKeyPreview(true);
    SetWidth(9000);
    SetHeight(6660);

    Utilvex1.Move(0, 0, 9000, 600);
    Frame1.Move(120, 720, 8760, 1920);
    for (int i = 0; i < kCajas; ++i) {
        // Rows are 390 apart: box 0 sits at 240 and box 3 at 240 + 3 * 390 = 1410, inside the
        // frame's height of 1920.
        const int arriba = 240 + i * 390;
        vb::Label& l = lblLabels.Add(i, &Frame1);
        l.SetCaption(QString::fromLatin1(kCampos[i].Rotulo));
        l.SetFontBold(true);
        l.Move(120, arriba + 30, 1500, 255);
        vb::TextBox& t = txtFields.Add(i, &Frame1);
        // The column name is the link between box and row: MarcarComprobantes reads, GuardaTitulo
        // writes and CampoValida picks its check by it.
        t.SetDataField(QString::fromLatin1(kCampos[i].DataField));
        t.SetTag(QString::fromLatin1(kCampos[i].Tag));
        t.SetMaxLength(kCampos[i].MaxLength);
        t.Move(1740, arriba, kCampos[i].Ancho, 315);
    }
    const QIcon planilla = QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView);
    CmdVarias.SetStyle(vb::CommandButton::vbButtonGraphical);
    CmdVarias.SetPicture(planilla);
    CmdVarias.SetToolTipText(QStringLiteral("Planilla de Datos Cuentas Varias de Mayor"));
    CmdVarias.Move(8040, 1290, 555, 495);
    // A picture button beside the boxes: the mouse reaches it, Enter and Tab go from the boxes to the list.
    CmdVarias.setFocusPolicy(Qt::ClickFocus);
    CmdRep.SetStyle(vb::CommandButton::vbButtonGraphical);
    CmdRep.SetPicture(QApplication::style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    CmdRep.SetToolTipText(QStringLiteral("Reporte Cuentas Varias de Mayor"));
    CmdRep.Move(7440, 1290, 555, 495);
    CmdRep.SetVisible(false);

    Label14.SetCaption(QStringLiteral("Comprobantes Incluidos"));
    Label14.SetBorderStyle(1);
    Label14.SetAlignment(vb::Label::vbCenter);
    Label14.Move(120, 2775, 6600, 315);
    CmdTodos.SetCaption(QStringLiteral("&Marcar/Desmarcar"));
    CmdTodos.Move(6840, 2745, 2040, 375);
    LstCpte.SetStyle(vb::ListBox::vbListBoxCheckbox);
    LstCpte.Move(120, 3210, 8760, 3300);

    On(txtFields, &vb::Events::GotFocus, &frmTA_TITCOPIADORES::txtFields_GotFocus);
    On(txtFields, &vb::Events::LostFocus, &frmTA_TITCOPIADORES::txtFields_LostFocus);
    On(txtFields, &vb::Events::KeyDown, &frmTA_TITCOPIADORES::txtFields_KeyDown);
    On(txtFields, &vb::Events::KeyPress, &frmTA_TITCOPIADORES::txtFields_KeyPress);
    On(txtFields, &vb::Events::MouseDown, &frmTA_TITCOPIADORES::txtFields_MouseDown);
    On(Utilvex1, &vb::Utilvex::AccionBoton, &frmTA_TITCOPIADORES::Utilvex1_AccionBoton);
    On(CmdVarias, &vb::Events::Click, &frmTA_TITCOPIADORES::CmdVarias_Click);
    On(CmdRep, &vb::Events::Click, &frmTA_TITCOPIADORES::CmdRep_Click);
    On(CmdTodos, &vb::Events::Click, &frmTA_TITCOPIADORES::cmdTodos_Click);
}

vb::TextBox& frmTA_TITCOPIADORES::Campo(const QString& DataField) const {
    return suite::gUtilControles().CampoPorDataField(DataField, txtFields);
}

// ---- Loading and the idle state

void frmTA_TITCOPIADORES::Form_Load() {
    // The order matters. lTabla must be set before AbrirRecordset uses it, and the recordset must
    // be open before MarcarComprobantes reads it. inicializa then clears the row just shown,
    // leaving the form idle with a proposed code, and the voucher list is filled last, so its
    // items stay ticked as CargaCpte leaves them.
    vb::runSteps({[&] { IniciarAplicacion(false, QString(), QString(), 3); },
                  [&] { suite::gUtilTextos().AjustaFormulario(this, false); }, [&] { PrepararFormulario(*this); },
                  [&] { lTabla = QStringLiteral("TA_TITCOPIADORES"); }, [&] { AbrirRecordset(lTabla); },
                  [&] { CargaDigitosCuenta(); }, [&] { CargaNivelesCuenta(); }, [&] { MarcarComprobantes(); },
                  [&] { inicializa(); }, [&] { CargaCpte(LstCpte, QStringLiteral("*")); }},
                 vb::ignoreErrors);
}

// Reopens lrcsRegistro over the titles, which discards whatever row a search had left there;
// callers follow it with MarcarComprobantes to show the current row, or with inicializa to show
// none.
void frmTA_TITCOPIADORES::AbrirRecordset(const QString& TablaActiva) {
    vb::runSteps(
        {[&] { gDB().AbrirRecordset(copiadores::SentenciaTitulos(TablaActiva), lrcsRegistro, nullptr, 2, 3, -1, true); }},
        [](const vb::Error& e) { return suite::gUtilTextos().ManejaError(e, QStringLiteral("AbrirRecordset")); });
}

// Returns the form to idle: no mode flag set, no title loaded, boxes cleared, the next code
// proposed and only the code box enabled. A caller that wants a mode, as NUEVO does, must set its
// flag after this call.
void frmTA_TITCOPIADORES::inicializa() {
    lNuevo = lBorrar = lEditando = false;
    lCodigoCargado.clear();
    vb::runSteps({[&] { CargaDigitosCuenta(); }, [&] { CargaNivelesCuenta(); },
                  [&] { suite::gUtilControles().LimpiaFormulario(this); },
                  [&] { txtFields(0).SetMaxLength(gFinNivelCuenta()[7] + 5); },
                  [&] {
                      const vb::Variant mayor =
                          gDB().BuscaMaximo(lTabla, QStringLiteral("CODIGO"), vb::Variant(int32_t(3)));
                      // Proposes the number after the highest code: a maximum of "0012" reads as
                      // 12 and gives 13. Text that does not start with a number reads as 0 and
                      // gives 1.
                      txtFields(0).SetText(QString::number(qint64(vb::Val(vb::CStr(mayor))) + 1));
                  },
                  [&] { InicializaDetalle(); }, [&] { DetalleOn(false); }},
                 vb::ignoreErrors);
}

// Blanks everything but the code, so a code just typed survives when it turns out to be a new
// title.
void frmTA_TITCOPIADORES::InicializaDetalle() {
    for (vb::TextBox& t : txtFields)
        if (t.Index() != 0) t.SetText(QString());
}

// Despite the parameter's name, true opens the entry and false closes it. The code box stays
// enabled either way, and the two groups of buttons are opposites: while a title is being entered
// the operator can save, delete or cancel, but not start another or close from the toolbar.
void frmTA_TITCOPIADORES::DetalleOn(bool Off) {
    for (vb::TextBox& t : txtFields) t.SetEnabled(Off || t.Index() == 0);
    for (const char* b : {"GRABAR", "BORRAR", "CANCELAR"}) Utilvex1.HabilitaBoton(QString::fromLatin1(b), Off);
    for (const char* b : {"NUEVO", "CERRAR"}) Utilvex1.HabilitaBoton(QString::fromLatin1(b), !Off);
}

void frmTA_TITCOPIADORES::CargaCpte(vb::ListBox& Lista, const QString& Subdiario) {
    (void)Subdiario;
    ado::Recordset rs;
    vb::runSteps({[&] { Lista.Clear(); },
                  [&] { gDB().AbrirRecordset(copiadores::SentenciaComprobantes(), rs, nullptr, 0, 1, -1, true); },
                  [&] {
                      // The state is tested first because a failed opening is ignored by the steps
                      // and would leave a closed recordset here.
                      for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext()) {
                          Lista.AddItem(copiadores::ItemComprobante(Texto(rs.Fields(QStringLiteral("Descripcion")).Value()),
                                                                    Texto(rs.Fields(QStringLiteral("Codigo")).Value())));
                          // Items enter ticked, so a title typed on a freshly opened form includes
                          // every voucher unless the operator unticks some.
                          Lista.SetSelected(Lista.ListCount() - 1, true);
                      }
                  },
                  [&] { gDB().CierraRecordset(rs); }},
                 vb::ignoreErrors);
}

// Shows the current row of lrcsRegistro and puts the form in edit mode. Its callers position that
// recordset first, by reopening it or through the search in CampoValida.
void frmTA_TITCOPIADORES::MarcarComprobantes() {
    QString tc;
    vb::runSteps({[&] { lEditando = true; },
                  [&] {
                      for (vb::TextBox& t : txtFields)
                          t.SetText(Texto(lrcsRegistro.Fields(t.DataField()).Value()).trimmed());
                      // Kept apart from the box, and untrimmed, because the deletion uses this
                      // stored code; retyping the box does not change which title would be
                      // deleted.
                      lCodigoCargado = Texto(lrcsRegistro.Fields(QStringLiteral("CODIGO")).Value());
                  },
                  [&] { tc = Texto(lrcsRegistro.Fields(QStringLiteral("TC")).Value()); },
                  [&] {
                      // TC is a comma-separated list, as ComprobantesMarcados writes it. With
                      // "FC,NC" the items whose codes are FC and NC end ticked and the others
                      // unticked, so no tick from the previous title survives.
                      for (int i = 0; i < LstCpte.ListCount(); ++i)
                          LstCpte.SetSelected(i, copiadores::ExistePalabra(
                                                     tc, copiadores::CodigoDeItem(LstCpte.List(i)).trimmed(), ","));
                  }},
                 vb::ignoreErrors);
}

void frmTA_TITCOPIADORES::cmdTodos_Click() {
    // Inverts each tick instead of setting them alike: with 3 of 5 ticked, a click leaves the
    // other 2. It marks or clears the whole list only when all items start equal.
    for (int i = 0; i < LstCpte.ListCount(); ++i) LstCpte.SetSelected(i, !LstCpte.Selected(i));
}

// ---- Checks

void frmTA_TITCOPIADORES::Refusa(int index, const QString& Mensaje) {
    // The flag is raised before the message, so the caller sees the refusal even if showing the
    // box or moving the focus fails.
    lErrorCampo = true;
    vb::runSteps({[&] { ui::MsgBox(Mensaje, ui::vbInformation, kAviso); }, [&] { txtFields(index).SetFocus(); }},
                 vb::ignoreErrors);
}

// Checks one box by its column and leaves the outcome in lErrorCampo. It does more than check: the
// code box also loads or starts a title, and the account boxes have their text replaced by the
// account's main code.
void frmTA_TITCOPIADORES::CampoValida(int index) {
    lErrorCampo = false;
    vb::TextBox& caja = txtFields(index);
    const QString valor = caja.Text().trimmed();
    const QString campo = caja.DataField();
    DB_Dll& db = gDB();
    QString mensaje;
    try {
        // Every column of a title is a single-byte text: a character it lacks would be stored as "?".
        QString nombre = lblLabels(index).Caption().trimmed();
        if (nombre.endsWith(QLatin1Char(':'))) nombre.chop(1);
        const QString ajenos = CaracteresNoGrabables(nombre, caja.Text());
        if (!ajenos.isEmpty()) return Refusa(index, ajenos);
        if (Es(campo, "Codigo")) {
            mensaje = QStringLiteral(" Debe informar el Codigo!");
            if (valor.isEmpty()) return Refusa(index, mensaje);
            // Four characters are stored: a longer code would be kept whole and never found again.
            if (valor.size() > kTituloCodigo)
                return Refusa(index, QStringLiteral("El Codigo no puede tener mas de 4 caracteres"));
            // The search is handed lrcsRegistro, the same recordset MarcarComprobantes reads next,
            // so a found title reaches the screen without another query.
            if (db.ExisteEnTabla(lTabla, valor, QStringLiteral("Codigo"), &lrcsRegistro, int32_t(8), QString(), true)) {
                lNuevo = false;
                lEditando = true;
                // While saving, the boxes hold what the operator typed. Loading the stored row
                // here would overwrite the changes about to be saved, and the new-title branch
                // would likewise blank the detail.
                if (!lGrabando) MarcarComprobantes();
            } else {
                if (!lGrabando) InicializaDetalle();
                lNuevo = true;
                lEditando = false;
                // A new code has no stored row, so nothing must remain for BORRAR to act on from a
                // title loaded earlier.
                lCodigoCargado.clear();
            }
            // From here there is an entry to lose, which is what CANCELAR tests before asking for
            // confirmation.
            lEnCarga = true;
            DetalleOn(true);
        } else if (Es(campo, "DESCRIPCION")) {
            if (valor.isEmpty()) return Refusa(index, QStringLiteral(" Debe informar un Detalle! "));
        } else if (Es(campo, "Desde") || Es(campo, "HASTA")) {
            mensaje = QStringLiteral("La cuenta ingresada es inexistente.");
            QString cuenta = valor;
            bool porOpcional = false;
            ado::Recordset rs;
            if (!ExisteCuenta(cuenta, &rs, true, porOpcional)) return Refusa(index, mensaje);
            const QString principal = Texto(rs.Fields(QStringLiteral("Codigo")).Value()).trimmed();
            // The operator may have typed another form of the account; the box takes the code of
            // the row found, so the stored range holds main codes.
            caja.SetText(principal);
            // Overlapping another title's range only warns: lErrorCampo stays false and the check
            // goes on.
            if (lContable.CuentaEnOtroCopiador(principal, Campo(QStringLiteral("Codigo")).Text()))
                ui::MsgBox(QStringLiteral("El Codigo de Cuenta esta en el rango de otro Copiador!"), ui::vbInformation,
                           QStringLiteral("AVISO AL OPERADOR!"));
            // The order of the range is tested only from HASTA, when both ends are known. A later
            // change to DESDE is still caught on saving, because DatosValidos checks HASTA too.
            // Both codes are brought to the same 15-character format before being compared as
            // text; equal ends are accepted.
            if (Es(campo, "HASTA")) {
                suite::UtilTextos& util = suite::gUtilTextos();
                const QString desde = util.FormatoCodigo(Campo(QStringLiteral("Desde")).Text(), 15);
                const QString hasta = util.FormatoCodigo(principal, 15);
                if (desde.compare(hasta, Qt::CaseInsensitive) > 0)
                    return Refusa(index, QStringLiteral("El Codigo de Cuenta Desde no puede ser Mayor que Desde!!"));
            }
        }
    } catch (const vb::Error&) {
        // An unexpected failure shows what the check had to say so far and keeps the focus on the box.
        Refusa(index, mensaje);
    }
}

bool frmTA_TITCOPIADORES::DatosValidos() {
    lErrorCampo = false;
    for (vb::TextBox& t : txtFields) {
        CampoValida(t.Index());
        // Stopping is required, not just quicker: CampoValida clears lErrorCampo on entry, so
        // checking the next box would erase this failure.
        if (lErrorCampo) break;
    }
    return !lErrorCampo;
}

// ---- Box events and the lookup

void frmTA_TITCOPIADORES::txtFields_GotFocus(int Index) {
    lCampoActual = Index;
    vb::TextBox& t = txtFields(Index);
    // The lookup button follows the focused box: on for CODIGO, DESDE and HASTA, off for
    // DESCRIPCION, whose tag is blank.
    vb::runSteps({[&] { Utilvex1.HabilitaBoton(QStringLiteral("CONSULTAR"), !t.Tag().trimmed().isEmpty()); },
                  [&] { t.SetBackColor(kFondoFoco); }},
                 vb::ignoreErrors);
}

void frmTA_TITCOPIADORES::txtFields_LostFocus(int Index) {
    vb::runSteps({[&] { txtFields(Index).SetBackColor(kFondoNormal); }}, vb::ignoreErrors);
}

void frmTA_TITCOPIADORES::txtFields_KeyPress(int Index, int& KeyAscii) {
    (void)Index;
    // Typed letters are converted on the way in, before the box receives them.
    KeyAscii = TeclaMayuscula(int16_t(KeyAscii));
}

void frmTA_TITCOPIADORES::txtFields_KeyDown(int Index, int& KeyCode, int Shift) {
    (void)Shift;
    // The release of the key that closed the form reaches no box: touching one would load the form again.
    if (!IsLoaded()) return;
    vb::TextBox& t = txtFields(Index);
    suite::UtilControles& controles = suite::gUtilControles();
    // An advance key validates before it moves, so a refused value keeps the operator in the box.
    // For the code box this is also the step that loads the title.
    if (controles.EsTeclaAvance(KeyCode)) {
        CampoValida(Index);
        if (!lErrorCampo) controles.AvanzaControl(KeyCode, t.focusTarget());
    }
    vb::runSteps({[&] { Utilvex1.HabilitaBoton(QStringLiteral("CONSULTAR"), !t.Tag().trimmed().isEmpty()); }},
                 vb::ignoreErrors);
}

void frmTA_TITCOPIADORES::txtFields_MouseDown(int Index, int Button, int, int, int) {
    // BuscarCopiador works on lCampoActual, so the clicked box is recorded before the right button
    // opens its lookup.
    lCampoActual = Index;
    if (Button == 2) BuscarCopiador();
}

void frmTA_TITCOPIADORES::BuscarCopiador() {
    vb::TextBox& caja = txtFields(lCampoActual);
    QString tabla = caja.Tag().trimmed();
    if (tabla.isEmpty()) return;
    QString display, devuelto, item, condicion;
    ConsultaPorTabla(tabla, display, devuelto, item, true, condicion);
    // A cancelled lookup empties the box; the Enter that follows then asks for the value.
    caja.SetText(devuelto.trimmed());
    vb::runSteps({[&] { caja.SetFocus(); },
                  [&] {
                      // Acts as if Enter had been pressed, so a picked value passes the same
                      // checks as a typed one, and picking a title's code loads it.
                      int tecla = vb::vbKeyReturn;
                      txtFields_KeyDown(caja.Index(), tecla, 0);
                  }},
                 vb::ignoreErrors);
}

void frmTA_TITCOPIADORES::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    // A key the toolbar has used is zeroed so that the focused box does not act on it as well.
    if (Utilvex1.ProcesaTecla(KeyCode)) KeyCode = 0;
}

// ---- Toolbar

void frmTA_TITCOPIADORES::FocoCodigo() {
    vb::runSteps({[&] { txtFields(0).SetFocus(); }}, vb::ignoreErrors);
}

void frmTA_TITCOPIADORES::Utilvex1_AccionBoton(const QString& Boton) {
    const QString b = Boton.trimmed().toUpper();
    if (b == QLatin1String("NUEVO")) {
        inicializa();
        // Set after inicializa, which clears all three mode flags.
        lNuevo = true;
        lBorrar = lEditando = false;
        FocoCodigo();
    } else if (b == QLatin1String("BORRAR")) {
        // Only a stored title loaded is deleted: otherwise there is nothing the operator chose.
        if (!lEditando || lCodigoCargado.trimmed().isEmpty()) return;
        const int r = ui::MsgBox(QStringLiteral("Confirma la baja de este registro?"),
                                 ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2, QStringLiteral("Atención!"));
        if (r != ui::vbYes) return;
        lNuevo = lEditando = false;
        // This flag is what sends GrabarCopiador down its delete path instead of GuardaTitulo.
        lBorrar = true;
        GrabarCopiador();
        AbrirRecordset(lTabla);
        MarcarComprobantes();
    } else if (b == QLatin1String("GRABAR")) {
        // Held through both the checks and the save, so that CampoValida neither reloads nor
        // blanks the boxes being saved.
        lGrabando = true;
        bool fallo = false;
        if (DatosValidos()) {
            lEnCarga = false;
            GrabarCopiador();
            // A failed save keeps what was typed, and the entry goes on.
            fallo = lErrorCampo;
            if (fallo) {
                lEnCarga = true;
            } else {
                // GrabarCopiador ends by showing a row of the reopened recordset; this clears it
                // again and proposes the next code, with the cursor placed after it.
                inicializa();
                vb::runSteps({[&] { txtFields(0).SetSelStart(int(txtFields(0).Text().trimmed().size())); }},
                             vb::ignoreErrors);
            }
        }
        if (!fallo) FocoCodigo();
        lGrabando = false;
    } else if (b == QLatin1String("PLANILLA")) {
        gExportaPlanilla().ExportaSentencia(copiadores::SentenciaPlanillaTitulos(lTabla), gDB().gConnString,
                                            QStringLiteral("Títulos Copiadores"));
    } else if (b == QLatin1String("CONSULTAR")) {
        BuscarCopiador();
    } else if (b == QLatin1String("REPORTE")) {
        try {
            report::gImpresorReportes().Imprimir(
                QStringLiteral("RP_QZ030"), {QString(), QString()}, QString(), gGlobales().gCadenaDSN,
                QStringLiteral("empresa = '") + lContable.DatoEmpresaContable(QStringLiteral("NOMBRE")) +
                    QLatin1Char('\''),
                std::nullopt, std::nullopt, std::nullopt, std::nullopt, QString(), QString(), QString());
        } catch (const vb::Error& e) {
            ui::MsgBox(e.description, ui::vbCritical, kAviso);
        }
    } else if (b == QLatin1String("CERRAR")) {
        Unload();
    } else if (b == QLatin1String("CANCELAR")) {
        // With no code accepted yet there is nothing to abandon, so the button does nothing and
        // asks nothing.
        if (!lEnCarga) return;
        const int r = ui::MsgBox(QStringLiteral("¿Está seguro de abandonar la carga de datos?"),
                                 ui::vbYesNo | ui::vbExclamation | ui::vbDefaultButton2, QStringLiteral("ATENCIÓN!!!"));
        if (r != ui::vbYes) return;
        lEnCarga = false;
        AbrirRecordset(lTabla);
        inicializa();
        FocoCodigo();
        vb::runSteps({[&] {
                         txtFields(0).SetSelStart(0);
                         txtFields(0).SetSelLength(int(txtFields(0).Text().trimmed().size()));
                     }},
                     vb::ignoreErrors);
    }
}

void frmTA_TITCOPIADORES::Form_Unload(bool&) {
    vb::runSteps({[&] { vb::Screen::SetMousePointer(0); }, [&] { gDB().CierraRecordset(lrcsRegistro); }},
                 vb::ignoreErrors);
    // Closing this form ends the program, so the recordset has to be closed before this call.
    ui::EndProgram(0);
}

// ---- Save and delete

QString frmTA_TITCOPIADORES::ComprobantesMarcados() const {
    QStringList codigos;
    for (int i = 0; i < LstCpte.ListCount(); ++i)
        if (LstCpte.Selected(i)) codigos << copiadores::CodigoDeItem(LstCpte.List(i));
    return codigos.join(QLatin1Char(','));
}

// Writes the boxes as one row and returns true only after the commit. A false return follows a
// message already shown; other failures leave as exceptions, which GrabarCopiador handles.
bool frmTA_TITCOPIADORES::GuardaTitulo() {
    suite::UtilTextos& util = suite::gUtilTextos();
    ado::Connection& cn = gDB().gCnn;
    const QString codigo = util.FormatoCodigo(Campo(QStringLiteral("CODIGO")).Text(), kTituloCodigo);
    // An edit replaces the stored row: the deletion and the new row land together or not at all, and the new row
    // keeps the moment the title was first saved.
    ado::Transaction transaccion(cn);
    vb::Variant grabacion;
    const bool edicion = !lNuevo && lEditando;
    if (edicion) {
        // The first save's moment must be read before the deletion, since the new row is built
        // from scratch and the old one will be gone.
        ado::Recordset previo = cn.Execute(copiadores::SentenciaGrabacionTitulo(codigo));
        if (!previo.Eof()) grabacion = previo.Fields(0).Value();
        previo.Close();
        // Earlier entries in the connection's error list would otherwise be counted below as
        // failures of the deletion.
        cn.Errors().Clear();
        int32_t filas = 0;
        gDB().EjecutaConsultaSQL(copiadores::SentenciaBorraTitulo(codigo), filas);
        if (cn.Errors().Count() > 0) {
            ui::MsgBox(cn.Errors()[0].Description);
            return false;
        }
    }
    gDB().CierraRecordset(lrcsRegistro);
    // Opened on the same connection as the transaction, so the added row belongs to the same unit
    // as the deletion.
    lrcsRegistro.Open(copiadores::SentenciaTitulos(QStringLiteral("TA_TITCOPIADORES")), cn, ado::adOpenDynamic,
                      ado::adLockOptimistic);
    lrcsRegistro.AddNew();
    for (vb::TextBox& t : txtFields) {
        // Noted before the assignment, so if the value cannot be converted GrabarCopiador can name
        // this box and return the focus to it.
        lCajaEscrita = t.Index();
        // The code is stored in its four-character format, the same text used to find and delete
        // the old row, not as it was typed.
        const QString valor = Es(t.DataField(), "CODIGO") ? codigo : t.Text();
        lrcsRegistro.Fields(t.DataField()).setValue(vb::Variant(valor));
    }
    const vb::Variant ahora(vb::Now());
    if (edicion) {
        lrcsRegistro.Fields(QStringLiteral("fechahora_modificacion")).setValue(ahora);
        lrcsRegistro.Fields(QStringLiteral("fechahora_grabacion")).setValue(grabacion);
    } else {
        lrcsRegistro.Fields(QStringLiteral("fechahora_grabacion")).setValue(ahora);
    }
    lrcsRegistro.Fields(QStringLiteral("TC")).setValue(vb::Variant(ComprobantesMarcados()));
    lrcsRegistro.Update();
    transaccion.Commit();
    return true;
}

void frmTA_TITCOPIADORES::GrabarCopiador() {
    lErrorCampo = false;
    suite::UtilTextos& util = suite::gUtilTextos();
    util.RelojArena(true);
    // The mode is copied once, so every pass of the loop and the ending follow the same path
    // whatever happens to lBorrar.
    const bool borrar = lBorrar;
    for (;;) {
        try {
            if (borrar) {
                // Deletes by the code of the loaded row, not by the box, which the operator may
                // have changed since.
                gDB().gCnn.Execute(copiadores::SentenciaBorraTitulo(lCodigoCargado));
            } else if (!GuardaTitulo()) {
                lErrorCampo = true;
            }
            break;
        } catch (const vb::Error& e) {
            // A row begun with AddNew and not yet written is dropped first, so the recordset is
            // not left in the middle of an edit.
            vb::runSteps({[&] {
                             if (lrcsRegistro.State() == ado::adStateOpen && lrcsRegistro.EditMode() != ado::adEditNone)
                                 lrcsRegistro.CancelUpdate();
                         }},
                         vb::ignoreErrors);
            lErrorCampo = true;
            util.RelojArena(false);
            if (e.number == kErrorConversion && !borrar) {
                vb::TextBox& caja = txtFields(lCajaEscrita);
                ui::MsgBox(QStringLiteral("Verifique las siguientes opciones: \r\n\r\n"
                                          "1) Ha ingresado letras donde debe ingresar numeros\r\n\r\n"
                                          "2) Debe ingresar una fecha y el formato es incorrecto\r\n\r\n"
                                          "En el campo: ") +
                               caja.Tag() + QLatin1Char('/') + caja.DataField(),
                           ui::vbCritical, QStringLiteral("Error en conversion de datos"));
                vb::runSteps({[&] { caja.SetFocus(); }}, vb::ignoreErrors);
                return;
            }
            // The whole unit runs again: a half-done save is never committed.
            if (util.ManejaError(e) == vb::step::Retry) continue;
            return;
        }
    }
    util.RelojArena(false);
    if (lErrorCampo) return;
    // A deletion ends with the form idle; showing another row is left to the BORRAR branch, which
    // reopens the recordset itself.
    if (borrar) return inicializa();
    inicializa();
    AbrirRecordset(lTabla);
    MarcarComprobantes();
    DetalleOn(false);
}

// ---- Accounts outside the copy-book ranges

QString frmTA_TITCOPIADORES::Cuentas_Varias_de_Mayor(bool& SqlDB, bool& FormCuentas) {
    QList<QPair<QString, QString>> rangos;
    ado::Recordset rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT DESDE, HASTA FROM TA_TITCOPIADORES"), rs, nullptr, 2, 3, -1, true);
    for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext())
        rangos.append({Texto(rs.Fields(0).Value()), Texto(rs.Fields(1).Value())});
    gDB().CierraRecordset(rs);
    return copiadores::CondicionCuentasVarias(rangos, copiadores::DialectoDe(SqlDB, FormCuentas));
}

void frmTA_TITCOPIADORES::CmdVarias_Click() {
    // The flags are passed by reference, so they need variables of their own and cannot be written
    // as literals in the call.
    bool sql = true, mayores = false;
    const QString condicion = Cuentas_Varias_de_Mayor(sql, mayores);
    gExportaPlanilla().ExportaSentencia(copiadores::SentenciaPlanillaCuentasVarias(condicion), gDB().gConnString,
                                        QStringLiteral("Planilla de Datos - Reporte de Cuentas Varias del Mayor"));
}

void frmTA_TITCOPIADORES::CmdRep_Click() {
    bool sql = false, mayores = false;
    const QString condicion = Cuentas_Varias_de_Mayor(sql, mayores);
    const QString empresa = lContable.DatoEmpresaContable(QStringLiteral("NOMBRE"));
    report::ImpresorReportes& impresor = report::gImpresorReportes();
    try {
        // Here the condition travels as the report's selection and the rows are sorted by account
        // code; the company name is passed as a report formula, between quotes.
        impresor.Imprimir(QStringLiteral("rp_qz070"), {QStringLiteral("+{MA_CUENTAS.CODIGO}")}, condicion,
                          gGlobales().gCadenaDSN, QStringLiteral("empresa='") + empresa + QLatin1Char('\''),
                          std::nullopt, std::nullopt, std::nullopt, std::nullopt, QString(), QString(), QString());
        short cierre = 20;
        impresor.CierreImpresion(cierre);
    } catch (const vb::Error& e) {
        ui::MsgBox(e.description, ui::vbCritical, kAviso);
    }
}
