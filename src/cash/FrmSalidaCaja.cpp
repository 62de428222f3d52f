/*
 * Captures one cash movement, in or out, checks it box by box and hands it over to be recorded.
 * Form_Load fills the defaults, the business units and the vehicles; choosing a vehicle sets the
 * contra account. Function keys and the main buttons go through EjecutarAccion, which saves, looks
 * a value up or closes. Grabar validates, takes a MovimientoCaja from the boxes, records it
 * through GrabarMovimientoCaja, prints and prepares the next number. HayError and MensajeError
 * carry a refusal between these methods, and CampoActual and ControlActual remember the box last
 * focused.
 */
#include "cash/FrmSalidaCaja.h"

#include "app/AspectoFormularios.h"
#include "cash/FrmSalidaCajaSentencias.h"
#include "cash/GrabarMovimientoCaja.h"
#include "cash/SentenciasMovimientoCaja.h"
#include "cash/frmDatosLIVA.h"
#include "data/AvisoError.h"
#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "data/Formatos.h"
#include "data/Globales.h"
#include "data/ScriptsDatos.h"
#include "data/Utilidades.h"
#include "lookup/Lib_ClsCons3.h"
#include "numbering/Asientos.h"
#include "numbering/ImprimirAsiento.h"
#include "platform/ado/Recordset.h"
#include "platform/suite/UtilControles.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Globals.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Format.h"
#include "platform/vb/StepRunner.h"

#include <utility>

namespace {

const QString kPuntos = QStringLiteral("...");
const QString kObservaciones = QStringLiteral("Egreso de caja");
const QString kAvisoUsuario = QStringLiteral("QM - Aviso al Usuario");
constexpr uint32_t kFondoFoco = vb::RGB(0, 255, 255);

// Tag picks the lookup that ConsultarCampoCaja opens; an empty one means the box has none.
// DataField is the name by which Campo and CampoValida know the box, so renaming it here would
// also drop its check.
struct DisenoCampo {
    const char* DataField;
    const char* Tag;
    int MaxLength;
};
// The boxes by index: their column, their lookup and their length.
const DisenoCampo kCampos[] = {{"TC", "VT_TA_CPTE", 4},
                               {"SUCURSAL", "", 4},
                               {"NUMERO", "", 8},
                               {"LETRA", "", 1},
                               {"CuentaContra", "MA_CUENTAS_CAJAYBANCO", 20},
                               {"Fecha", "FECHA", 10},
                               {"Importe", "", 0},
                               {"Cuenta", "MA_CUENTAS_CAJAYBANCO", 20},
                               {"Observaciones", "", 254}};

// Ignores case and the blanks around the left text but compares it whole, so "CUENTA" equals
// "Cuenta" while "CuentaContra" does not.
bool Es(const QString& a, const char* b) { return a.trimmed().compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

QString Texto(const vb::Variant& v) { return suite::gUtilTextos().ValorTexto(v); }

// A number zero-filled to the pattern's width; a text that is no number stays as typed.
QString Relleno(const QString& texto, const QString& patron) {
    // "12" with the pattern "0000" gives "0012"; "A12" is returned unchanged.
    double valor = 0;
    if (!suite::gUtilTextos().EsNumero(texto, &valor)) return texto;
    return vb::Format(vb::Variant(valor), patron);
}

}  // namespace

// Builds the controls first and binds the handlers last, so setting the controls up calls none of
// them. The order of txtFields follows kCampos, and other code relies on its indexes: 0 is the
// type, 5 the date.
FrmSalidaCaja::FrmSalidaCaja() : vb::Form(QStringLiteral("FrmSalidaCaja")) {
    SetCaption(QStringLiteral("Movimientos de Caja"));
    SetBorderStyle(vbFixedToolWindow);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(vbStartUpWindowsDefault);
    SetKeyPreview(true);
    SetWidth(9360);
    SetHeight(5580);

    Label1.SetCaption(QStringLiteral("Unidario"));
    Label1.Move(120, 150, 1095, 255);
    CmbUnidarios.SetStyle(vb::ComboBox::vbComboDropdown);
    CmbUnidarios.Move(1320, 120, 7920, 315);

    Frame1.SetCaption(QStringLiteral(" Datos del Asiento "));
    Frame1.Move(120, 540, 6855, 3900);
    // The three arrays run parallel to kCampos: index 4, CuentaContra, lies at left 1680, top 1140
    // and is 1455 wide. A new box needs an entry in each array and in kCampos, and a higher bound
    // in the loop.
    const int izquierda[] = {1680, 2340, 3000, 4140, 1680, 3960, 1680, 1680, 1680};
    const int arriba[] = {300, 300, 300, 300, 1140, 720, 1980, 1560, 2400};
    const int ancho[] = {615, 615, 1095, 375, 1455, 1215, 1455, 1455, 5055};
    for (int i = 0; i < 9; ++i) {
        vb::TextBox& t = txtFields.Add(i, &Frame1);
        if (i == 8) {
            t.SetMultiLine(true);
            t.SetScrollBars(2);
        }
        t.SetDataField(QString::fromLatin1(kCampos[i].DataField));
        t.SetTag(QString::fromLatin1(kCampos[i].Tag));
        t.SetMaxLength(kCampos[i].MaxLength);
        t.Move(izquierda[i], arriba[i], ancho[i], i == 8 ? 900 : 315);
    }
    txtFields(5).SetEnabled(false);  // enabled by inicializa
    for (vb::Label* l : {&lblTC, &lblCuentaContra, &lblcuenta}) {
        l->SetCaption(kPuntos);
        l->SetBorderStyle(1);
    }
    lblTC.Move(4560, 300, 2175, 315);
    lblCuentaContra.Move(3180, 1140, 3555, 315);
    lblcuenta.Move(3180, 1560, 3555, 315);
    // Boxes 1 to 3 get no label of their own: they stand on the row of box 0 and share its
    // "Comprobante".
    const struct {
        int indice;
        const char* texto;
    } rotulos[] = {{0, "Comprobante"}, {4, "Imputacion"},    {5, "Fecha"},
                   {6, "Importe"},     {7, "Medio de Pago"}, {8, "Concepto"}};
    for (const auto& r : rotulos) {
        vb::Label& l = lblCampo.Add(r.indice, &Frame1);
        l.SetCaption(QString::fromLatin1(r.texto));
        // The date shares its row with CmbTipo, so its label goes between the two: 3360 + 555 =
        // 3915 ends just before the box at 3960.
        if (r.indice == 5)
            l.Move(3360, arriba[5] + 30, 555, 255);
        else
            l.Move(120, arriba[r.indice] + 30, 1455, 255);
    }
    lblTipo.SetCaption(QStringLiteral("Tipo de Movimiento"));
    lblTipo.Move(120, 750, 1455, 255);
    CmbTipo.SetStyle(vb::ComboBox::vbComboDropdownList);
    CmbTipo.Move(1680, 720, 1575, 315);
    lblUNegocio.SetCaption(QStringLiteral("Unidad de Negocio:"));
    lblUNegocio.Move(120, 3450, 1455, 255);
    cboUNegocio.SetStyle(vb::ComboBox::vbComboDropdownList);
    cboUNegocio.SetEnabled(false);  // enabled by the load
    cboUNegocio.Move(1680, 3420, 5055, 315);

    UCTecladoNum1.Move(7140, 600, 2100, 2400);
    Frame2.SetCaption(QStringLiteral("Destino"));
    Frame2.Move(7140, 3060, 2100, 1380);
    Optdonde.Add(0, &Frame2).SetCaption(QStringLiteral("Pantalla"));
    Optdonde(0).Move(120, 240, 1860, 255);
    Optdonde.Add(1, &Frame2).SetCaption(QStringLiteral("Impresora"));
    Optdonde(1).Move(120, 510, 1860, 255);
    Optdonde(1).SetValue(true);
    ChkImprimir.SetCaption(QStringLiteral("&Hoja A4/Carta"));
    ChkImprimir.Move(120, 780, 1860, 255);
    ChkImprimirComandera.SetCaption(QStringLiteral("&Comandera 80mm"));
    ChkImprimirComandera.Move(120, 1050, 1860, 255);
    ChkImprimirFiscal.SetCaption(QStringLiteral("&Fiscal"));
    ChkImprimirFiscal.Move(120, 1050, 1860, 255);
    ChkImprimirFiscal.SetVisible(false);
    for (vb::CheckBox* c : {&ChkImprimir, &ChkImprimirComandera, &ChkImprimirFiscal})
        c->SetDataField(QStringLiteral("VOLB_ImprimirSalidaCaja"));

    CmdComprobantes.SetCaption(QStringLiteral("Datos Comprobante"));
    CmdComprobantes.Move(120, 4560, 1815, 435);
    CmdConsultarDatos.SetCaption(QStringLiteral("Consultar"));
    CmdConsultarDatos.Move(2040, 4560, 1335, 435);
    CmdGuardar.SetCaption(QStringLiteral("Guardar"));
    CmdGuardar.Move(3480, 4560, 1335, 435);
    CmdSalir.SetCaption(QStringLiteral("Salir"));
    CmdSalir.Move(4920, 4560, 1335, 435);

    lblmensaje.SetCaption(QStringLiteral(" SE HA GRABADO EL COMPROBANTE CON EXITO"));
    lblmensaje.SetAlignment(vb::Label::vbCenter);
    lblmensaje.SetBackColor(vb::vbBlue);
    lblmensaje.SetForeColor(vb::vbWhite);
    lblmensaje.SetFontBold(true);
    lblmensaje.Move(0, 5160, 9360, 375);
    lblmensaje.SetVisible(false);

    // Never shown: its Consultar button's state tells whether the focused box has a lookup.
    Toolbar1.AddButton(QStringLiteral("CONSULTAR"), QStringLiteral("Consultar"));
    Toolbar1.AddButton(QStringLiteral("GRABAR"), QStringLiteral("Grabar"));
    Toolbar1.AddButton(QStringLiteral("SALIR"), QStringLiteral("Salir"));
    Toolbar1.Move(0, 0, 1500, 375);
    Toolbar1.SetVisible(false);
    BusquedaCodigo1.SetVisible(false);

    On(txtFields, &vb::Events::GotFocus, &FrmSalidaCaja::txtFields_GotFocus);
    On(txtFields, &vb::Events::LostFocus, &FrmSalidaCaja::txtFields_LostFocus);
    On(txtFields, &vb::Events::KeyDown, &FrmSalidaCaja::txtFields_KeyDown);
    On(txtFields, &vb::Events::KeyPress, &FrmSalidaCaja::txtFields_KeyPress);
    On(CmbUnidarios, &vb::Events::Click, &FrmSalidaCaja::CmbUnidarios_Elegido);
    On(CmbUnidarios, &vb::Events::DblClick, &FrmSalidaCaja::CmbUnidarios_Elegido);
    On(CmbUnidarios, &vb::Events::KeyPress, [this](int& KeyAscii) {
        if (KeyAscii == vb::vbKeyReturn) CmbUnidarios_Elegido();
    });
    On(cboUNegocio, &vb::Events::Click, &FrmSalidaCaja::AsignarNumeracion);
    On(ChkImprimir, &vb::Events::LostFocus, &FrmSalidaCaja::ChkImprimir_LostFocus);
    On(CmdComprobantes, &vb::Events::Click, &FrmSalidaCaja::CmdComprobantes_Click);
    On(CmdConsultarDatos, &vb::Events::Click, [this] { EjecutarAccion(QStringLiteral("CONSULTAR")); });
    On(CmdGuardar, &vb::Events::Click, [this] { EjecutarAccion(QStringLiteral("GRABAR")); });
    On(CmdSalir, &vb::Events::Click, [this] { EjecutarAccion(QStringLiteral("SALIR")); });
    // The keypad writes into the box that last had the focus, whose index CampoActual keeps. Its
    // Enter goes out as a Tab key press.
    On(UCTecladoNum1, &vb::UCTecladoNum::ValorTeclado,
       [this](const QString& texto) { txtFields(CampoActual).SetText(texto); });
    On(UCTecladoNum1, &vb::UCTecladoNum::TeclaEnter, [] { vb::SendKeys(QStringLiteral("{TAB}")); });
}

// The helper ignores case, so callers may ask for "FECHA" though the box's DataField is "Fecha".
vb::TextBox& FrmSalidaCaja::Campo(const QString& DataField) const {
    return suite::gUtilControles().CampoPorDataField(DataField, txtFields);
}

// A snapshot of the boxes as text, cut to the lengths the boxes allow for the date (10) and the
// concept (254). The VAT-book data join only while ConDatosIVA is set, which CmdComprobantes_Click
// does around its own save, so a plain save does not carry data left in datosIVA_.
MovimientoCaja FrmSalidaCaja::Movimiento() const {
    MovimientoCaja m;
    m.TC = Campo(QStringLiteral("TC")).Text();
    m.Sucursal = Campo(QStringLiteral("SUCURSAL")).Text();
    m.Numero = Campo(QStringLiteral("NUMERO")).Text();
    m.Letra = Campo(QStringLiteral("LETRA")).Text();
    m.Fecha = Campo(QStringLiteral("FECHA")).Text().left(10);
    m.Importe = Campo(QStringLiteral("IMPORTE")).Text();
    m.Cuenta = Campo(QStringLiteral("CUENTA")).Text().trimmed();
    m.CuentaContra = Campo(QStringLiteral("CUENTACONTRA")).Text().trimmed();
    m.Observaciones = Campo(QStringLiteral("OBSERVACIONES")).Text().left(254);
    m.TipoMovimiento = CmbTipo.Text();
    m.Unidario = CmbUnidarios.Text();
    m.UNegocio = cboUNegocio.Text();
    m.Recepcion = Recepcion;
    if (ConDatosIVA) m.DatosIVA = datosIVA_;
    return m;
}

// Each step runs even if an earlier one failed. inicializa comes before the description lookup
// because it sets the type that lookup reads, and before SimulaEnter(5), which checks the date it
// put in box 5. CargarCombo is last: it may pick the vehicle in Unidario, set its contra account
// and replace the focus target that inicializa chose.
void FrmSalidaCaja::Form_Load() {
    vb::runSteps({[&] { suite::gUtilTextos().AjustaFormulario(this, false); }, [&] { PrepararFormulario(*this); },
                  [&] { inicializa(); }, [&] { cboUNegocio.SetEnabled(true); },
                  [&] {
                      CmbTipo.Clear();
                      CmbTipo.AddItem(QStringLiteral("Egresos"));
                      CmbTipo.AddItem(QStringLiteral("INGRESOS"));
                      CmbTipo.SetListIndex(0);
                  },
                  [&] {
                      ado::Recordset rs;
                      if (gDB().ExisteEnTabla(QStringLiteral("VT_TA_CPTE"), Campo(QStringLiteral("TC")).Text(),
                                              QStringLiteral("CODIGO"), &rs, int32_t(8)))
                          lblTC.SetCaption(Texto(rs.Fields(QStringLiteral("Descripcion")).Value()));
                  },
                  [&] { SimulaEnter(5); }, [&] { CargarCombo(); }},
                 vb::ignoreErrors);
}

void FrmSalidaCaja::Form_Activate() {
    // The load chose where the focus goes before the window could take it.
    if (!focoInicial_) return;
    if (vb::CtlBase* c = vb::CtlBase::of(focoInicial_)) vb::runSteps({[&] { c->SetFocus(); }}, vb::ignoreErrors);
    // Cleared so that a later activation leaves the focus where the operator put it.
    focoInicial_ = nullptr;
}

// Sets the starting values, the more specific over the more general: the configured type first,
// then TC_DEFAULT over it when that is not empty. A return inside a step ends that step alone, so
// an empty TC_DEFAULT or CUENTA_DEFAULT does not stop the rest. A date already in its box is kept.
void FrmSalidaCaja::inicializa() {
    vb::TextBox& tc = Campo(QStringLiteral("TC"));
    vb::TextBox& fecha = Campo(QStringLiteral("FECHA"));
    vb::runSteps({[&] { tc.SetText(Cfg(QStringLiteral("TPV_TCEGRESO"))); },
                  [&] {
                      if (TC_DEFAULT.isEmpty()) return;
                      tc.SetText(TC_DEFAULT);
                      AsignarNumeracion();
                      lblTC.SetCaption(Texto(gDB().DatosTabla(QStringLiteral("VT_TA_CPTE"), TC_DEFAULT,
                                                              QStringLiteral("DESCRIPCION"), QStringLiteral("CODIGO"),
                                                              int32_t(8), QString(), true)));
                  },
                  [&] {
                      if (CUENTA_DEFAULT.isEmpty()) return;
                      Campo(QStringLiteral("CUENTA")).SetText(CUENTA_DEFAULT);
                      lblcuenta.SetCaption(Texto(
                          gDB().DatosTabla(QStringLiteral("MA_CUENTAS"), CUENTA_DEFAULT, QStringLiteral("DESCRIPCION"),
                                           QStringLiteral("CODIGO"), int32_t(8), QString(), true)));
                  },
                  [&] {
                      if (fecha.Text().trimmed().isEmpty()) fecha.SetText(vb::CStr(FechaServidor()).left(10));
                      fecha.SetEnabled(true);
                  },
                  [&] {
                      Campo(QStringLiteral("IMPORTE")).SetText(QString());
                      Campo(QStringLiteral("OBSERVACIONES")).SetText(kObservaciones);
                  },
                  [&] { CargarUNegocio(QString()); }, [&] { UCTecladoNum1.SetTextoTeclado(QString()); },
                  [&] { focoInicial_ = &Campo(QStringLiteral("IMPORTE")); }},
                 vb::ignoreErrors);
}

// Puts the preferred unit at the top of the list and selects it by index 0. That unit is the one
// of the given code, or without a code the logged-in user's, or failing that the first one
// SentenciaUNegocios returns. The remaining units follow it.
void FrmSalidaCaja::CargarUNegocio(const QString& Codigo) {
    ado::Recordset rs;
    QString recordado;
    // Adds the first row only and reports whether there was one, which lets the user's unit fall
    // back to the general list. recordado keeps the code padded to 4, for example "1" as "   1",
    // the value the loop below compares codes with.
    const auto agrega = [&](const QString& columnaCodigo) {
        if (rs.Eof()) return false;
        const QString codigo = Texto(rs.Fields(columnaCodigo).Value());
        cboUNegocio.AddItem(ItemUNegocio(codigo, Texto(rs.Fields(QStringLiteral("descripcion")).Value())));
        recordado = suite::gUtilTextos().FormatoCodigo(codigo, 4);
        return true;
    };
    vb::runSteps(
        {[&] { cboUNegocio.Clear(); },
         [&] {
             if (Codigo.isEmpty()) return;
             gDB().AbrirRecordset(SentenciaUNegocioCodigo(Codigo), rs);
             agrega(QStringLiteral("Codigo"));
         },
         [&] {
             if (!Codigo.isEmpty()) return;
             gDB().AbrirRecordset(SentenciaUNegocioUsuario(gGlobales().gUsuarioLogeado), rs);
             if (agrega(QStringLiteral("UNegocio"))) return;
             gDB().AbrirRecordset(SentenciaUNegocios(), rs);
             agrega(QStringLiteral("Codigo"));
         },
         [&] { gDB().CierraRecordset(rs); },
         [&] {
             gDB().AbrirRecordset(SentenciaUNegociosA(), rs);
             for (; !rs.Eof(); rs.MoveNext()) {
                 const QString codigo = Texto(rs.Fields(QStringLiteral("Codigo")).Value());
                 // Already added at the top, so it is skipped to keep it from appearing twice.
                 if (codigo.compare(recordado, Qt::CaseInsensitive) == 0) continue;
                 cboUNegocio.AddItem(ItemUNegocio(codigo, Texto(rs.Fields(QStringLiteral("Descripcion")).Value())));
             }
         },
         [&] { gDB().CierraRecordset(rs); }, [&] { cboUNegocio.SetListIndex(0); }},
        vb::ignoreErrors);
}

namespace {

// The voucher's branch, number and letter into their boxes, which the numbering may also open to the operator.
void MuestraComprobante(const FrmSalidaCaja& f, const MovimientoCaja& m, std::optional<bool> habilitado = {}) {
    const std::pair<const char*, const QString*> salidas[] = {
        {"SUCURSAL", &m.Sucursal}, {"NUMERO", &m.Numero}, {"LETRA", &m.Letra}};
    for (const auto& [campo, valor] : salidas) {
        vb::TextBox& t = f.Campo(QString::fromLatin1(campo));
        t.SetText(*valor);
        // Without a value the boxes stay enabled or disabled as they were, which is how Grabar
        // shows a changed number after a save that did not land.
        if (habilitado) t.SetEnabled(*habilitado);
    }
}

}  // namespace

// Asks for the numbering with a fresh movement that holds just the type and the business unit,
// then overwrites branch, number and letter in the boxes with the result. What was typed there is
// lost, so CampoValida avoids this call while the whole form is being checked.
void FrmSalidaCaja::AsignarNumeracion() {
    MovimientoCaja m;
    m.TC = Campo(QStringLiteral("TC")).Text();
    m.UNegocio = cboUNegocio.Text();
    const bool habilitado = AsignarNumeracionMovimiento(m);
    MuestraComprobante(*this, m, habilitado);
}

// Lists the vehicles and selects the one whose PATENTE equals Unidario, ignoring case and outer
// blanks. The contra account is set at once from that row's ID through AsignarDatos.
void FrmSalidaCaja::CargarCombo() {
    ado::Recordset rs;
    vb::runSteps(
        {[&] { CmbUnidarios.SetText(QString()); }, [&] { gDB().AbrirRecordset(SentenciaUnidarios(), rs); },
         [&] {
             for (; !rs.Eof(); rs.MoveNext()) {
                 const QString patente = Texto(rs.Fields(QStringLiteral("PATENTE")).Value());
                 const QString id = Texto(rs.Fields(QStringLiteral("ID")).Value());
                 const QString item = ItemUnidario(patente, Texto(rs.Fields(QStringLiteral("MODELO")).Value()), id);
                 CmbUnidarios.AddItem(item);
                 if (patente.trimmed().compare(Unidario.trimmed(), Qt::CaseInsensitive) != 0) continue;
                 CmbUnidarios.SetText(item);
                 AsignarDatos(id);
             }
         },
         [&] { gDB().CierraRecordset(rs); },
         [&] {
             focoInicial_ = CmbUnidarios.Text().isEmpty() ? static_cast<QWidget*>(&CmbUnidarios)
                                                          : static_cast<QWidget*>(&Campo(QStringLiteral("IMPORTE")));
             // Before the window is visible the target is just remembered, and Form_Activate gives
             // it the focus.
             if (isVisible()) vb::CtlBase::of(focoInicial_)->SetFocus();
         }},
        vb::ignoreErrors);
}

void FrmSalidaCaja::CmbUnidarios_Elegido() {
    AsignarDatos(IdUnidario(CmbUnidarios.Text()));
    vb::runSteps({[&] { Campo(QStringLiteral("IMPORTE")).SetFocus(); }}, vb::ignoreErrors);
}

// Finds the contra account of the vehicle's cost centre: ID "7" becomes "V  7", the letter plus
// the ID right-justified to 3, and MA_CUENTASCCOSTO gives the account. If the box is still blank,
// TPV_CUENTAEGRESO fills it. CampoValida then checks the result and shows its description. Inside
// this body the parameter hides the function IdUnidario. Errors go to AvisoError here instead of
// being ignored.
void FrmSalidaCaja::AsignarDatos(const QString& IdUnidario) {
    vb::TextBox& contra = Campo(QStringLiteral("CUENTACONTRA"));
    vb::runSteps({[&] {
                      if (IdUnidario.isEmpty()) return;
                      contra.SetText(Texto(gDB().DatosTabla(
                          QStringLiteral("MA_CUENTASCCOSTO"),
                          QStringLiteral("V") + suite::gUtilTextos().FormatoCodigo(IdUnidario, 3),
                          QStringLiteral("codigo"), QStringLiteral("ccosto"), int32_t(8), QString(), true)));
                  },
                  [&] {
                      if (contra.Text().trimmed().isEmpty()) contra.SetText(Cfg(QStringLiteral("TPV_CUENTAEGRESO")));
                  },
                  [&] { CampoValida(contra); }},
                 [](const vb::Error& e) { return int(AvisoError(e, 18, QStringLiteral("AsignarDatos"))); });
}

// The common way to refuse a value. The flags are set outside the steps, so the refusal stands
// even if the message or the focus change fails; ValidarMovimientoCaja reads HayError to stop.
void FrmSalidaCaja::Refusa(vb::CtlBase& control, const QString& Mensaje) {
    HayError = true;
    MensajeError = Mensaje;
    vb::runSteps(
        {[&] { ui::MsgBox(MensajeError, ui::vbCritical | ui::vbOKOnly, kAvisoUsuario); }, [&] { control.SetFocus(); }},
        vb::ignoreErrors);
}

// The combo accepts free text, so the ID in it must parse as a whole number and then be found in
// the database together with the cost centre taken from the same text. A recordset that did not
// open counts as not found.
bool FrmSalidaCaja::UnidarioValido() {
    const QString texto = CmbUnidarios.Text();
    bool numero = false;
    const qlonglong id = IdUnidario(texto).trimmed().toLongLong(&numero);
    if (!numero) return false;
    ado::Recordset rs;
    gDB().AbrirRecordset(SentenciaUnidarioConCentroCosto(id, CentroCostoUnidario(texto)), rs);
    const bool hay = rs.State() == ado::adStateOpen && !rs.Eof();
    gDB().CierraRecordset(rs);
    return hay;
}

// Checks one box, chosen by its DataField; some branches also rewrite a passing value in its
// stored or formatted form. HayError starts false on each call, so it speaks of the last box
// checked. Observaciones matches no branch and passes as it is.
void FrmSalidaCaja::CampoValida(vb::TextBox& texto) {
    // Evaluated again with whichever box is checked, so the button follows the type in box 0;
    // "pgfp" or " PGFP " disables it too.
    CmdComprobantes.SetEnabled(!Es(txtFields(0).Text(), "PGFP"));
    HayError = false;
    const QString valor = texto.Text();
    const QString campo = texto.DataField();
    suite::UtilTextos& util = suite::gUtilTextos();

    if (Es(campo, "Fecha")) {
        if (!vb::IsDate(valor)) return Refusa(texto, QStringLiteral("Debe ingresar un formato de fecha válido."));
        if (!FechaOperativaValida(vb::CDate(valor)))
            return Refusa(texto,
                          QStringLiteral("La fecha ingresada no respeta los rangos informados en la configuración"));
    } else if (Es(campo, "Cuenta")) {
        QString codigo = valor.trimmed();
        ado::Recordset rs;
        bool porOpcional = false;
        // Also resets the description, so a refused account does not stand beside the name of the
        // previous one.
        const auto falla = [&](const QString& mensaje) {
            lblcuenta.SetCaption(kPuntos);
            Refusa(texto, mensaje);
        };
        if (codigo.isEmpty()) return falla(QStringLiteral("Debe ingresar una cuenta"));
        if (!ExisteCuenta(codigo, &rs, true, porOpcional))
            return falla(QStringLiteral("La cuenta ingresada es incorrecta."));
        // The payment account must carry a MedioDePago; a null one reads as empty and is refused.
        // The contra account further down has no such condition but may not be a title account.
        if (Texto(rs.Fields(QStringLiteral("MedioDePago")).Value()).isEmpty())
            return falla(
                QStringLiteral("La cuenta ingresada es incorrecta. Debe ser una cuenta utilizada como "
                               "Debitos/Creditos bancarios"));
        texto.SetText(Texto(rs.Fields(QStringLiteral("Codigo")).Value()));
        lblcuenta.SetCaption(Texto(rs.Fields(QStringLiteral("Descripcion")).Value()));
    } else if (Es(campo, "Importe")) {
        // An amount the money type cannot hold is refused like a text that is no number.
        if (!util.EsMoneda(valor)) return Refusa(texto, QStringLiteral("Debe ingresar un valor numerico"));
        texto.SetText(vb::CStr(FmtMoneda(valor, int32_t(-1), false, 0)));
    } else if (Es(campo, "TC")) {
        lblTC.SetCaption(kPuntos);
        if (valor.trimmed().isEmpty()) return Refusa(texto, QStringLiteral("Debe ingresar un tipo de comprobante"));
        ado::Recordset rs;
        if (!gDB().ExisteEnTabla(QStringLiteral("VT_TA_CPTE"), valor, QStringLiteral("CODIGO"), &rs, int32_t(8)))
            return Refusa(texto, QStringLiteral("El TC ingresado no es válido"));
        lblTC.SetCaption(Texto(rs.Fields(QStringLiteral("Descripcion")).Value()));
        // During the full check box 0 comes first, and renumbering there would replace the branch,
        // number and letter the operator typed before boxes 1 to 3 are even checked.
        if (!ValidandoTodo) AsignarNumeracion();
    } else if (Es(campo, "SUCURSAL") || Es(campo, "NUMERO") || Es(campo, "LETRA")) {
        if (valor.trimmed().isEmpty()) return Refusa(texto, QStringLiteral("Debe ingresar un número de comprobante"));
        // "5" becomes "0005" as branch and "00000005" as number. The letter is left as typed.
        if (Es(campo, "SUCURSAL"))
            texto.SetText(Relleno(valor, QStringLiteral("0000")));
        else if (Es(campo, "NUMERO"))
            texto.SetText(Relleno(valor, QStringLiteral("00000000")));
    } else if (Es(campo, "CuentaContra")) {
        lblCuentaContra.SetCaption(kPuntos);
        QString codigo = valor.trimmed();
        ado::Recordset rs;
        bool porOpcional = false;
        if (codigo.isEmpty()) return Refusa(texto, QStringLiteral("Debe ingresar una cuenta de contra partida"));
        if (!ExisteCuenta(codigo, &rs, true, porOpcional))
            return Refusa(texto, QStringLiteral("La cuenta ingresada no es válida"));
        // A null title flag counts as a title account.
        const vb::Variant titulo = rs.Fields(QStringLiteral("Titulo")).Value();
        if (titulo.isNull() || vb::CBool(titulo))
            return Refusa(texto, QStringLiteral("La cuenta ingresada no es válida, NO PUDE SER CUENTA TITULO"));
        texto.SetText(Texto(rs.Fields(QStringLiteral("Codigo")).Value()));
        lblCuentaContra.SetCaption(Texto(rs.Fields(QStringLiteral("Descripcion")).Value()));
    }
}

// Checks the vehicle, then the boxes in index order, and stops at the first refusal, so the
// operator gets one message and the focus on that control. ValidandoTodo is raised for the loop to
// hold back the renumbering.
bool FrmSalidaCaja::ValidarMovimientoCaja() {
    // A movement charged to no vehicle would land on a cost centre that does not exist and count for none.
    if (!UnidarioValido()) {
        Refusa(CmbUnidarios, QStringLiteral("Debe seleccionar un unidario"));
        return false;
    }
    ValidandoTodo = true;
    for (vb::TextBox& t : txtFields) {
        vb::runSteps({[&] { CampoValida(t); }}, vb::ignoreErrors);
        // Needed for the result as well: the next CampoValida resets HayError, so a later good box
        // would hide this refusal.
        if (HayError) break;
    }
    ValidandoTodo = false;
    return !HayError;
}

// Records the box for the keypad and for ConsultarCampoCaja, which need to know it after the focus
// has moved to a button.
void FrmSalidaCaja::txtFields_GotFocus(int Index) {
    vb::TextBox& t = txtFields(Index);
    CampoActual = Index;
    ControlActual = &t;
    vb::runSteps({[&] { t.SetBackColor(kFondoFoco); },
                  [&] {
                      t.SetSelStart(0);
                      t.SetSelLength(int(t.Text().size()));
                  },
                  [&] {
                      const bool conConsulta = !t.Tag().isEmpty();
                      Toolbar1.Buttons(QStringLiteral("CONSULTAR")).SetEnabled(conConsulta);
                      if (conConsulta) {
                          t.SetSelStart(0);
                          t.SetSelLength(int(t.Text().trimmed().size()));
                      }
                  }},
                 vb::ignoreErrors);
}

void FrmSalidaCaja::txtFields_LostFocus(int Index) {
    vb::runSteps({[&] { lblmensaje.SetVisible(false); }, [&] { txtFields(Index).SetBackColor(vb::vbWhite); }},
                 vb::ignoreErrors);
}

// On an advance key the box is checked before the focus moves, and a refusal keeps the operator in
// it. Observaciones is multi-line, so the form does not move on from there. Whatever the key, the
// box's text is first passed to BusquedaCodigo1.
void FrmSalidaCaja::txtFields_KeyDown(int Index, int& KeyCode, int Shift) {
    (void)Shift;
    vb::TextBox& t = txtFields(Index);
    vb::runSteps({[&] { BusquedaCodigo1.SetTextoCampo(t.Text()); },
                  [&] {
                      if (!suite::gUtilControles().EsTeclaAvance(KeyCode)) return;
                      CampoValida(t);
                      if (!HayError && !Es(t.DataField(), "OBSERVACIONES"))
                          suite::gUtilControles().AvanzaControl(KeyCode);
                  }},
                 vb::ignoreErrors);
}

// Gives a value set by code the same check and advance as one the operator confirms with Enter.
// tecla is a variable because the handler takes the key by reference.
void FrmSalidaCaja::SimulaEnter(int Index) {
    int tecla = vb::vbKeyReturn;
    txtFields_KeyDown(Index, tecla, 0);
}

void FrmSalidaCaja::txtFields_KeyPress(int Index, int& KeyAscii) {
    if (!IsLoaded()) return;
    vb::runSteps({[&] { KeyAscii = suite::gUtilControles().FiltraTecla(&txtFields(Index), KeyAscii); }},
                 vb::ignoreErrors);
}

void FrmSalidaCaja::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    // F2 and F5 act with the code-search list open too (its Esc closes the list only); F5 there takes the
    // highlighted code.
    if (KeyCode == vb::vbKeyF5) busqueda_.TomaCodigoActual();
    const int tecla = KeyCode;
    const char* accion = tecla == vb::vbKeyF2       ? "GRABAR"
                         : tecla == vb::vbKeyF5     ? "CONSULTAR"
                         : tecla == vb::vbKeyEscape ? "SALIR"
                                                    : nullptr;
    if (!accion) return;
    // The key is consumed before the action runs, so the focused box does not handle it as well.
    // Keys with no action leave KeyCode as it was.
    KeyCode = 0;
    EjecutarAccion(QString::fromLatin1(accion));
}

// Form_KeyDown has already acted on Esc; the character the same key press produces is dropped
// here.
void FrmSalidaCaja::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii == vb::vbKeyEscape) KeyAscii = 0;
}

void FrmSalidaCaja::Form_MouseMove(int, int, int, int) { lblmensaje.SetVisible(false); }

void FrmSalidaCaja::ChkImprimir_LostFocus() {
    GrabaCfg(ChkImprimir.DataField(), int32_t(ChkImprimir.Value()), QString(), false, QStringLiteral("DATOS"), true,
             false);
}

// Opens the lookup that fits the last focused box, then returns the focus to it and simulates
// Enter, so a chosen value is checked like a typed one. A box with an empty Tag opens nothing but
// still gets the focus and the check.
void FrmSalidaCaja::ConsultarCampoCaja() {
    if (!ControlActual) return;
    vb::TextBox& caja = *ControlActual;
    const QString tag = caja.Tag();
    // A lookup closed without a choice leaves the box as it was.
    const auto toma = [&](const QString& elegido) {
        if (!elegido.trimmed().isEmpty()) caja.SetText(elegido);
    };
    const auto consulta = [&](const QString& tabla, const QString& condicion) {
        gConsulta().CampoDevuelto = QStringLiteral("CODIGO");
        // gConsulta is shared; without this reset, closing the dialog with no choice could hand
        // back the value of an earlier lookup.
        gConsulta().ValorDevuelto = vb::Variant();
        std::shared_ptr<vb::Collection> devueltos;
        QString campoBusqueda, where = condicion;
        gConsulta().ConsultaSearch(tabla, devueltos, QString(), campoBusqueda, where, QString(), false, QString());
        toma(Texto(gConsulta().ValorDevuelto));
    };
    // MA_CUENTAS_CAJAYBANCO is the Tag of both account boxes, not the table searched: the lookup
    // runs over MA_CUENTAS, and DataField decides which condition limits the accounts offered.
    vb::runSteps({[&] {
                      if (Es(tag, "FECHA"))
                          toma(suite::gUtilTextos().PideFecha(QString()));
                      else if (Es(tag, "MA_CUENTAS_CAJAYBANCO"))
                          consulta(QStringLiteral("MA_CUENTAS"),
                                   Es(caja.DataField(), "Cuenta") ? CondicionMediosDePago() : CondicionCuentasCaja());
                      else if (Es(tag, "VT_TA_CPTE"))
                          consulta(QStringLiteral("VT_TA_CPTE"), QString());
                  },
                  [&] { caja.SetFocus(); }, [&] { SimulaEnter(caja.Index()); }},
                 vb::ignoreErrors);
}

// The common entry for the buttons and the function keys. aceptar goes back to false with each
// action, and a name that matches none does nothing more.
void FrmSalidaCaja::EjecutarAccion(const QString& Accion) {
    aceptar = false;
    if (Es(Accion, "GRABAR"))
        Grabar();
    else if (Es(Accion, "CONSULTAR"))
        ConsultarCampoCaja();
    else if (Es(Accion, "SALIR"))
        Unload();
}

// Validates, records, prints and then readies the form for the next movement, in that order:
// printing uses the number held in m, while AsignarNumeracion replaces the one in the boxes. The
// date, accounts, vehicle and movement type stay for the next entry.
void FrmSalidaCaja::Grabar() {
    // The banner of an earlier save must not stand beside a movement that does not land.
    lblmensaje.SetVisible(false);
    HayError = false;
    Duplicado = false;
    // Nothing is built or sent for a movement whose fields do not pass.
    if (!ValidarMovimientoCaja()) return;
    MovimientoCaja m = Movimiento();
    // Recording may renumber m, so this copy of the typed values shows afterwards whether branch,
    // number or letter changed.
    const MovimientoCaja tecleado = m;
    HayError = !GrabarMovimientoCaja(m, NumeroAsignado, MensajeError);
    // A movement that did not land keeps what was typed (amount, concept, VAT-book data), so the operator can
    // correct it and save again; renumbered on the way, it shows the number it was last tried with, the one the
    // next save tries.
    if (HayError) {
        if (m.Sucursal != tecleado.Sucursal || m.Numero != tecleado.Numero || m.Letra != tecleado.Letra)
            MuestraComprobante(*this, m);
        return;
    }
    const bool pantalla = Optdonde(0).Value();
    const auto imprime = [&](bool de80mm) {
        ImprimirAsiento(m.TC, m.Sucursal, m.Numero, m.Letra, QStringLiteral("0"), QStringLiteral("0"), int32_t(0),
                        false, pantalla, de80mm);
    };
    // The movement is already recorded, so a failed print must not keep the amount from being
    // cleared; a left-over amount would invite a second save of the same movement.
    vb::runSteps({[&] {
                      if (NumeroAsignado.isEmpty()) return;
                      ui::MsgBox(QStringLiteral("El numero asignado es: ") + NumeroAsignado, ui::vbInformation,
                                 QStringLiteral("Aviso al Operador"));
                      NumeroAsignado.clear();
                  },
                  [&] {
                      if (ChkImprimir.Value() == 1) imprime(false);
                  },
                  [&] {
                      if (ChkImprimirComandera.Value() == 1) imprime(true);
                  },
                  [&] { datosIVA_.reset(); }, [&] { Campo(QStringLiteral("IMPORTE")).SetText(QString()); },
                  [&] { Campo(QStringLiteral("OBSERVACIONES")).SetText(kObservaciones); }, [&] { AsignarNumeracion(); },
                  [&] { Campo(QStringLiteral("IMPORTE")).SetFocus(); }},
                 vb::ignoreErrors);
    // Shown last: moving the focus out of a box hides the banner, and the operator must see it after the save.
    lblmensaje.SetVisible(true);
}

// Asks for the VAT-book data and, when the dialog returns them, saves the movement at once. The
// data kept from a previous attempt are passed in, so they are at hand again after a failed save;
// a dialog that returns nothing leaves them unchanged and records nothing.
void FrmSalidaCaja::CmdComprobantes_Click() {
    // The VAT-book form checks the amount and the contra account itself before it opens.
    const std::optional<QStringList> datos =
        PedirDatosLibroIVA(Campo(QStringLiteral("IMPORTE")).Text(), Campo(QStringLiteral("CUENTACONTRA")).Text(),
                           lblCuentaContra.Caption(), Campo(QStringLiteral("FECHA")).Text(), datosIVA_);
    ConDatosIVA = datos.has_value();
    if (ConDatosIVA) {
        datosIVA_ = datos;
        EjecutarAccion(QStringLiteral("GRABAR"));
    }
    // Lowered in either case, so the next plain save leaves the VAT data out.
    ConDatosIVA = false;
    lblmensaje.SetVisible(false);
}
