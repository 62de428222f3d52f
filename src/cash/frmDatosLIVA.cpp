/*
 * Runs the modal dialog that collects a purchase voucher's VAT-book data and hands it back as 23
 * texts, or as nothing when the operator closes it. PedirDatosLibroIVA opens a fresh form, fills
 * in what the cash form already knows, shows it and reads the boxes before unloading it. While it
 * is open, the box events go through ValidarCampo, which leaves its verdict in hayError_, and
 * Enter on a rate or an amount recalculates the split. Saving checks the boxes in index order and
 * then requires the amounts to add up to the total; only then is aceptar set. campoActual_
 * remembers the focused box for the lookups.
 */
#include "cash/frmDatosLIVA.h"

#include "app/AspectoFormularios.h"
#include "cash/CondicionIVA.h"
#include "cash/FrmMantProvEvent.h"
#include "cash/FrmMantProvEventSentencias.h"
#include "cash/SentenciasMovimientoCaja.h"
#include "data/CargaConfiguracion.h"
#include "data/DB_Dll.h"
#include "data/Formatos.h"
#include "data/Globales.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/ado/Recordset.h"
#include "platform/suite/UtilControles.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Format.h"
#include "platform/vb/Regional.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

#include <algorithm>
#include <array>

namespace {

const Qt::CaseSensitivity CI = Qt::CaseInsensitive;
const QString kAtencion = QStringLiteral("Atención");

// One row of the box table: DataField, Tag, initial text, maximum length, label.
struct DefCaja {
    const char* campo;
    // The tag sets the behaviour: "Alicuotas" marks a rate and "Totalizadores" an amount, while
    // the lookup tags tell ConsultarCampoIVA what to search.
    const char* tag;
    const char* inicial;
    // 0 leaves the box without a maximum length.
    int largo;
    const char* etiqueta;
};

// The position in this table is a contract: kPos, kAmounts, kRates, Datos() and the VAT columns of
// the journal line all address boxes by index. Inserting or moving a row means changing them all.
const DefCaja kCajas[23] = {
    {"CuentaDesc", "V_TA_PROVEVENTUALES", "", 50, "Razón Social......:"},
    {"CONDIVA", "TA_CONDIVA", "", 4, "Cond. de IVA......:"},
    {"ivacuit", "", "", 13, "Nro.C.U.I.T........:"},
    {"AlicIva", "Alicuotas", "0.00", 0, "Alicuota IVA %"},
    {"ImporteIVA", "Totalizadores", "0.00", 0, ""},
    {"AlicIVARec", "Alicuotas", "0.00", 0, "Alicuota IVA Recargo (R.No Insc.)  % "},
    {"ImpIVARec", "Totalizadores", "0.00", 0, ""},
    {"AlicIVA2", "Alicuotas", "0.00", 0, "Alicuota IVA Adicional%"},
    {"ImpIVA2", "Totalizadores", "0.00", 0, ""},
    {"AlicIVA3", "Alicuotas", "0.00", 0, "Alicuota IVA Adicional%"},
    {"ImpIVA3", "Totalizadores", "0.00", 0, ""},
    {"ImpuestoInt", "Totalizadores", "0.00", 0, "Impuestos Internos"},
    {"NetoGravado", "Totalizadores", "0.00", 0, "Neto Gravado"},
    {"NetoNoGravado", "Totalizadores", "0.00", 0, "Neto No Gravado"},
    {"PercepIVA", "Totalizadores", "0.00", 0, "Percepción IVA"},
    {"PercepIb", "Totalizadores", "0.00", 0, "Percepción Ingresos Brutos"},
    {"TOTAL", "", "0.00", 0, "TOTAL"},
    {"TOTAL2", "", "0.00", 0, ""},
    {"LIVA_TC", "", "FCC", 4, ""},
    {"LIVA_SUC", "", "", 4, "Comprobante"},
    {"LIVA_NRO", "", "", 8, ""},
    {"LIVA_LET", "", "", 1, ""},
    {"FechaSubDiario", "FECHA", "", 10, "Fecha"},
};

// Box geometry in twips: left, top, width.
const int kPos[23][3] = {
    {2280, 780, 4800},  {2280, 1140, 735},  {2280, 1500, 1815}, {3000, 2460, 735},  {3840, 2460, 1455},
    {3000, 2820, 735},  {3840, 2820, 1455}, {3000, 3180, 735},  {3840, 3180, 1455}, {3000, 3540, 735},
    {3840, 3540, 1455}, {3840, 3900, 1455}, {7920, 2460, 1455}, {7920, 2820, 1455}, {7920, 3180, 1455},
    {7920, 3540, 1455}, {7920, 4260, 1455}, {3840, 4260, 1455}, {3240, 1980, 615},  {3960, 1980, 615},
    {4680, 1980, 1095}, {5880, 1980, 375},  {7920, 1980, 1455},
};

// The boxes that must add up to the total, the same nine that carry the "Totalizadores" tag. 16
// and 17 stay out because they hold the total and the sum itself.
const int kAmounts[9] = {4, 6, 8, 10, 11, 12, 13, 14, 15};
// Each rate's tax amount is the box right after it (3 and 4, 5 and 6, 7 and 8, 9 and 10);
// CalcularIVA relies on that.
const int kRates[4] = {3, 5, 7, 9};

QString fmt(const QString& texto) { return vb::CStr(FmtMoneda(texto, int32_t(-1), false, 0)); }
QString fmt(const vb::Currency& valor) { return fmt(vb::CStr(vb::Variant(valor))); }
vb::Currency moneda(const QString& texto) { return suite::gUtilTextos().TextoAMoneda(texto); }

// The configured decimals as the amount formatting applies them.
int decimales() {
    // Formats a zero and counts what follows the separator: "0,00" has 4 characters with the comma
    // at 1, so 4 - 1 - 1 = 2. Without a separator the answer is 0.
    const QString cero = fmt(QStringLiteral("0"));
    const qsizetype sep = cero.indexOf(vb::Regional::current().decimalSeparator);
    return sep < 0 ? 0 : int(cero.size() - sep - 1);
}

bool esTag(const vb::TextBox& t, const char* tag) { return t.Tag().compare(QLatin1String(tag), CI) == 0; }
// The two total boxes, told apart by DataField because their tag is empty; the focus handlers
// leave their yellow background alone.
bool esTotal(const vb::TextBox& t) {
    return t.DataField().compare(QStringLiteral("Total"), CI) == 0 ||
           t.DataField().compare(QStringLiteral("Total2"), CI) == 0;
}

// Each step is a lambda of its own, so a return inside one leaves that step and not the handler
// that called cadaPaso.
void cadaPaso(std::initializer_list<vb::StepRef> pasos) { vb::runSteps(pasos, vb::ignoreErrors); }

}  // namespace

frmDatosLIVA::frmDatosLIVA() : vb::Form(QStringLiteral("frmDatosLIVA")) {
    SetCaption(QStringLiteral("Datos para el Libro de Iva"));
    SetBorderStyle(vbFixedDialog);
    SetMinButton(false);
    SetMaxButton(false);
    SetShowInTaskbar(false);
    SetStartUpPosition(vbStartUpScreen);
    SetKeyPreview(true);
    SetWidth(9600);
    SetHeight(5040);

    Utilvex1.Move(0, 0, 9600, 600);
    Utilvex1.Setcontitulo(false);

    // Builds the boxes and their labels from kCajas and kPos, one index serving both tables.
    for (int i = 0; i < 23; ++i) {
        const DefCaja& d = kCajas[i];
        vb::TextBox& t = txtFields.Add(i, this);
        t.Move(kPos[i][0], kPos[i][1], kPos[i][2], 315);
        t.SetDataField(QString::fromLatin1(d.campo));
        t.SetTag(QString::fromLatin1(d.tag));
        t.SetText(QString::fromLatin1(d.inicial));
        if (d.largo) t.SetMaxLength(d.largo);
        // Rates and amounts take numbers only; a point typed becomes the decimal separator.
        if (esTag(t, "Alicuotas") || esTag(t, "Totalizadores")) t.SetNumeric(true);
        if (*d.etiqueta) {
            // Labels of the left column stand at the form's edge, those of the right column before their box.
            vb::Label& l = Label1.Add(i, this);
            const bool derecha = kPos[i][0] >= 7920;
            // The left width stops the label short of its box: a box at 2280 gets 2100, ending at
            // 2220, and one at 3000 or beyond gets 2820, ending at 2940.
            l.Move(derecha ? 5520 : 120, kPos[i][1] + 30, derecha ? 2340 : std::min(2820, kPos[i][0] - 180), 255);
            // Labels hold accented letters, so they are read as UTF-8; the other table texts are
            // plain ASCII.
            l.SetCaption(QString::fromUtf8(d.etiqueta));
        }
    }
    // The surcharge rate and its amount cannot be typed in, yet they still count in the sum, in
    // the checks and in Datos().
    for (int i : {5, 6}) txtFields(i).SetEnabled(false);
    // These boxes are filled by code: 16 by the opener, 17 by Totalizar and 18 from the
    // voucher-type combo.
    for (int i : {16, 17, 18}) {
        vb::TextBox& t = txtFields(i);
        t.SetLocked(true);
        t.SetBackColor(kAmarillo);
        if (i != 18) t.SetFontBold(true);
    }
    // The general rule would give 2820 and run under cboTC, which starts at 2280; 120 + 2100 ends
    // at 2220.
    Label1(19).SetWidth(2100);
    // At the right column's usual 5520 this label would cover the letter box, which ends at 6255;
    // from 6360 it fits before the date box at 7920.
    Label1(22).Move(6360, 2010, 1440, 255);
    lblDesc.Move(3120, 1170, 3960, 255);
    lblDesc.SetCaption(QStringLiteral("..."));
    cboTC.Move(2280, 1980, 900, 315);
    cboTC.SetStyle(vb::ComboBox::vbComboDropdownList);
    cboTC.SetBackColor(kAmarillo);
    cmdMantenimiento.Move(4200, 1470, 2880, 375);
    cmdMantenimiento.SetCaption(QStringLiteral("Mantenimiento de Prov. Event."));
    // The suppliers' window is where the operator looks a CUIT up: reaching its button, by Tab from the CUIT box
    // beside it or by a click, does not hold him in a box he cannot fill yet (the boxes are all checked on saving).
    cmdMantenimiento.SetCausesValidation(false);


    On(Utilvex1, &vb::Utilvex::AccionBoton, &frmDatosLIVA::Utilvex1_AccionBoton);
    On(cmdMantenimiento, &vb::Events::Click, &frmDatosLIVA::cmdMantenimiento_Click);
    On(cboTC, &vb::Events::Click, &frmDatosLIVA::cboTC_Click);
    On(txtFields, &vb::Events::GotFocus, &frmDatosLIVA::txtFields_GotFocus);
    On(txtFields, &vb::Events::LostFocus, &frmDatosLIVA::txtFields_LostFocus);
    On(txtFields, &vb::Events::Validate, &frmDatosLIVA::txtFields_Validate);
    On(txtFields, &vb::Events::KeyDown, &frmDatosLIVA::txtFields_KeyDown);
    On(txtFields, &vb::Events::KeyPress, &frmDatosLIVA::txtFields_KeyPress);
}

void frmDatosLIVA::Form_Load() {
    // Starts as not accepted, so leaving the form by any way other than a successful save returns
    // no data.
    aceptar = false;
    // -1 means that no box has had the focus yet, and ConsultarCampoIVA then does nothing.
    campoActual_ = -1;
    hayError_ = false;
    PrepararFormulario(*this);
    for (const char* boton : {"NUEVO", "BORRAR", "CANCELAR", "PLANILLA", "REPORTE"})
        Utilvex1.MuestraBoton(QString::fromLatin1(boton), false);
    Campo(QStringLiteral("LIVA_TC")).SetText(QStringLiteral("FCC"));
}

// Callers spell the names in differing case ("Total", "TOTAL", "Liva_tc"), so the lookup has to
// keep ignoring case.
vb::TextBox& frmDatosLIVA::Campo(const QString& DataField) {
    return suite::gUtilControles().CampoPorDataField(DataField, txtFields);
}

// The list follows the box index, locked and disabled boxes included; agregaLibroIVA picks its
// columns by those positions.
QStringList frmDatosLIVA::Datos() {
    QStringList r;
    for (int i = 0; i <= 22; ++i) r << txtFields(i).Text();
    return r;
}

vb::Currency frmDatosLIVA::importe(const QString& DataField) { return moneda(Campo(DataField).Text()); }

void frmDatosLIVA::escribeImporte(const QString& DataField, const vb::Currency& valor) {
    Campo(DataField).SetText(fmt(valor));
}

// ---- Keys and toolbar.

void frmDatosLIVA::Form_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    // Not consumed: the focused box sees the key too.
    switch (KeyCode) {
        case vb::vbKeyF2: Utilvex1_AccionBoton(QStringLiteral("GRABAR")); break;
        case vb::vbKeyF5: ConsultarCampoIVA(); break;
        case vb::vbKeyEscape: Utilvex1_AccionBoton(QStringLiteral("CERRAR")); break;
        default: break;
    }
}

// Toolbar and function keys meet here, so F2 and Escape follow the same path as their buttons. The
// name is compared in upper case, and unknown buttons are ignored.
void frmDatosLIVA::Utilvex1_AccionBoton(const QString& Boton) {
    const QString b = Boton.toUpper();
    if (b == QLatin1String("CONSULTAR")) {
        ConsultarCampoIVA();
    } else if (b == QLatin1String("GRABAR")) {
        // Two gates in order: the single-box checks, then the balance inside Confirmar, which runs
        // only when every box passed.
        if (DatosValidos()) Confirmar(true);
    } else if (b == QLatin1String("CERRAR")) {
        Confirmar(false);
    }
}

// Nothing is read back from the window here; a supplier entered in it gets into the boxes through
// the lookup or by typing.
void frmDatosLIVA::cmdMantenimiento_Click() {
    gFrmMantProvEvent->Show(vb::vbModal);
    gFrmMantProvEvent.Unload();
    gFrmMantProvEvent.Release();
}

// Box 18 is locked and is the one Datos() returns, so the choice has to be copied into it.
void frmDatosLIVA::cboTC_Click() { Campo(QStringLiteral("Liva_tc")).SetText(cboTC.Text()); }

// ---- Boxes.

void frmDatosLIVA::txtFields_GotFocus(int Index) {
    // Validation is switched back on because Enter switches it off for the box it has already
    // checked.
    cadaPaso({[&] { campoActual_ = Index; }, [&] { txtFields(Index).SetCausesValidation(true); },
              [&] {
                  const vb::TextBox& t = txtFields(Index);
                  // Enables the lookup button for tagged boxes that are neither rates nor amounts;
                  // the CUIT box, with its empty tag, disables it.
                  const bool consulta = !t.Tag().isEmpty() && !esTag(t, "Totalizadores") && !esTag(t, "Alicuotas");
                  Utilvex1.HabilitaBoton(QStringLiteral("CONSULTAR"), consulta);
              },
              [&] {
                  vb::TextBox& t = txtFields(Index);
                  // Selects the whole text, so typing replaces the old value.
                  t.SetSelStart(0);
                  t.SetSelLength(int(t.Text().size()));
              },
              [&] {
                  if (!esTotal(txtFields(Index))) txtFields(Index).SetBackColor(kCian);
              }});
}

void frmDatosLIVA::txtFields_LostFocus(int Index) {
    cadaPaso({[&] {
        if (!esTotal(txtFields(Index))) txtFields(Index).SetBackColor(kBlanco);
    }});
}

void frmDatosLIVA::txtFields_Validate(int Index, bool& Cancel) {
    cadaPaso({[&] {
        // Enter has already checked this box and cleared the flag; checking again as the focus
        // moves on would repeat the work.
        if (!txtFields(Index).CausesValidation()) return;
        ValidarCampo(txtFields(Index));
        // A failed check keeps the focus on the box.
        if (hayError_) Cancel = true;
    }});
}

// Enter checks the box, turns off its validation on leaving, and recalculates the amounts that
// depend on it before the focus moves.
void frmDatosLIVA::txtFields_KeyDown(int Index, int& KeyCode, int Shift) {
    (void)Shift;
    if (KeyCode == vb::vbKeyReturn) {
        vb::TextBox& t = txtFields(Index);
        cadaPaso({[&] { ValidarCampo(t); }, [&] { t.SetCausesValidation(false); },
                  [&] {
                      // With a total of 121, a tax of 21 and a perception of 5, the net becomes
                      // 95. Enter on the net box itself also replaces the typed net by this
                      // difference.
                      if (esTag(t, "Totalizadores")) {
                          // The taxed net is the balancing item: the total less every other amount.
                          vb::Currency otros;
                          for (int i : kAmounts)
                              if (txtFields(i).DataField().compare(QStringLiteral("NetoGravado"), CI) != 0)
                                  otros += moneda(txtFields(i).Text());
                          escribeImporte(QStringLiteral("NetoGravado"), importe(QStringLiteral("TOTAL")) - otros);
                          Totalizar();
                      } else if (esTag(t, "Alicuotas")) {
                          // A new rate changes the common divisor, so all four taxes and the net
                          // are worked out again, not just this box's tax.
                          CalcularIVA();
                      }
                  }});
    }
    // Every key is offered to AvanzaControl, but after a failed check none moves the focus.
    if (!hayError_) suite::gUtilControles().AvanzaControl(KeyCode, txtFields(Index).focusTarget());
}

void frmDatosLIVA::txtFields_KeyPress(int Index, int& KeyAscii) {
    if (KeyAscii == vb::vbKeyReturn) {
        // KeyDown has already dealt with Enter; zeroing it here keeps the character from reaching
        // the box.
        KeyAscii = 0;
        return;
    }
    KeyAscii = suite::gUtilControles().FiltraTecla(&txtFields(Index).widget(), KeyAscii);
}

// ---- Checks.

bool frmDatosLIVA::fallo(vb::TextBox& Caja, const QString& mensaje) {
    // Set before the message, since showing it and moving the focus can raise further events that
    // read the flag.
    hayError_ = true;
    ui::MsgBox(mensaje, ui::vbCritical, kAtencion);
    cadaPaso({[&] {
        if (isVisible()) Caja.SetFocus();
    }});
    // Bringing the focus back checks the box it leaves; that box passing does not clear this one's failure.
    hayError_ = true;
    return false;
}

// Clears the flag, checks one box by its DataField and leaves the outcome in hayError_. It also
// rewrites accepted text in its standard form, so callers should read the box again afterwards. A
// field with no branch below is accepted.
void frmDatosLIVA::ValidarCampo(vb::TextBox& Caja) {
    hayError_ = false;
    if (esTag(Caja, "Totalizadores") || esTag(Caja, "Alicuotas")) {
        // A blank box is 0; what holds no number, or one beyond the money type, is refused before it becomes 0.
        if (!vb::Trim(Caja.Text()).isEmpty() && !suite::gUtilTextos().EsMoneda(Caja.Text()))
            return (void)fallo(Caja, QStringLiteral("Debe ingresar un valor numerico"));
        // Amounts are always rewritten through fmt, which lets Totalizar compare totals as text.
        Caja.SetText(fmt(Caja.Text()));
    }
    const QString texto = Caja.Text();
    const QString campo = Caja.DataField().toUpper();
    const bool vacio = texto.isEmpty();
    const bool blanco = vb::Trim(texto).isEmpty();
    suite::UtilTextos& u = suite::gUtilTextos();
    double numero = 0;

    if (campo == QLatin1String("FECHASUBDIARIO")) {
        if (blanco) fallo(Caja, QStringLiteral("Debe informar la fecha de Factura"));
    } else if (campo == QLatin1String("LIVA_SUC")) {
        // An accepted "3" is rewritten as "0003"; the number branch below does the same to 8
        // digits.
        if (vacio || !u.EsNumero(texto, &numero))
            fallo(Caja, QStringLiteral("Debe informar la sucursal del comprobante"));
        else
            Caja.SetText(vb::Format(vb::Variant(numero), QStringLiteral("0000")));
    } else if (campo == QLatin1String("LIVA_NRO")) {
        if (vacio)
            fallo(Caja, QStringLiteral("Debe informar el Numero del comprobante"));
        else if (!u.EsNumero(texto, &numero))
            fallo(Caja, QStringLiteral("Debe informar un numero de comprobante"));
        else
            Caja.SetText(vb::Format(vb::Variant(numero), QStringLiteral("00000000")));
    } else if (campo == QLatin1String("LIVA_LET")) {
        // The length test comes before contains, which alone would let a run such as "AB" through.
        // Lower case is accepted and left as typed.
        if (vacio)
            fallo(Caja, QStringLiteral("Debe informar la letra del comprobante"));
        else if (texto.size() != 1 || !QStringLiteral("ABCEXRM").contains(texto, CI))
            fallo(Caja, QStringLiteral("La letra informada no es correcta!!! debe ser A,B,C,E,R,X o M"));
    } else if (campo == QLatin1String("CONDIVA")) {
        // Filled inside the condition below, so the description found by the check is the one
        // shown and no second lookup is needed.
        std::optional<QString> descripcion;
        if (blanco)
            fallo(Caja, QStringLiteral("Debe ingresar una condición de iva."));
        else if (!(descripcion = DescripcionCondicionIVA(texto)))
            fallo(Caja, QStringLiteral("La condición ingresada no es válida."));
        else
            lblDesc.SetCaption(*descripcion);
    } else if (campo == QLatin1String("ALICIVA") || campo == QLatin1String("ALICIVAREC") ||
               campo == QLatin1String("ALICIVA2") || campo == QLatin1String("ALICIVA3")) {
        // 0 skips the configuration check, so unused rate boxes at zero pass; a rate above 0 must
        // be one EsAlicuotaIVA accepts.
        const vb::Currency valor = moneda(texto);
        if (valor < vb::Currency() || valor > vb::Currency::fromInt(100))
            fallo(Caja, QStringLiteral("Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100"));
        else if (valor > vb::Currency() && !EsAlicuotaIVA(float(valor.toDouble())))
            fallo(Caja, QStringLiteral("Alicuota de IVA no habilitada en configuración"));
    } else if (campo == QLatin1String("IVACUIT")) {
        if (blanco)
            fallo(Caja, QStringLiteral("Debe ingresar un C.U.I.T."));
        else if (!ValidaCUIT(texto, QStringLiteral("   1")))
            fallo(Caja, QStringLiteral("C.U.I.T. incorrecto."));
    } else if (campo == QLatin1String("TOTAL2")) {
        Caja.SetText(fmt(texto));
    }
}

// Stops at the first failure, so the operator gets one message with the focus on that box. The
// balance is not tested here.
bool frmDatosLIVA::DatosValidos() {
    hayError_ = false;
    for (int i = 0; i <= 22; ++i) {
        ValidarCampo(txtFields(i));
        if (hayError_) return false;
    }
    return true;
}

// ---- Sums.

bool frmDatosLIVA::Totalizar() {
    vb::Currency suma;
    for (int i : kAmounts) suma += moneda(txtFields(i).Text());
    vb::TextBox& total2 = Campo(QStringLiteral("TOTAL2"));
    total2.SetText(fmt(suma));
    const QString total = Campo(QStringLiteral("TOTAL")).Text();
    // Blue when the sum reads the same as the total, red when it does not.
    total2.SetForeColor(total.compare(total2.Text(), CI) == 0 ? kAzul : kRojo);
    // Both sides go through fmt, so the comparison is made at the configured decimals and does not
    // depend on how the total was written.
    return fmt(total) == fmt(suma);
}

// Splits the whole total by the rates: 121 with a single 21 % gives 21 of tax and 100 of net. The
// other amounts are not part of the split; Enter on one of them rebalances the net in
// txtFields_KeyDown.
void frmDatosLIVA::CalcularIVA() {
    cadaPaso({[&] {
        std::array<vb::Currency, 4> alicuotas;
        for (int i = 0; i < 4; ++i) alicuotas[size_t(i)] = moneda(txtFields(kRates[i]).Text());
        // The shared split: the exact factor, and the rounding remainder in the net, so the amounts add up.
        const DivisionIVA d = ::CalcularIVA(importe(QStringLiteral("TOTAL")), alicuotas, decimales());
        for (int i = 0; i < 4; ++i) txtFields(kRates[i] + 1).SetText(fmt(d.Impuestos[size_t(i)]));
        escribeImporte(QStringLiteral("NetoGravado"), d.NetoGravado);
        Totalizar();
    }});
}

// ---- Lookups.

void frmDatosLIVA::ConsultarCampoIVA() {
    if (campoActual_ < 0) return;
    vb::TextBox* actual = nullptr;
    // Fetched inside a step so that a failure leaves the pointer null and the lookup ends quietly.
    cadaPaso({[&] { actual = &txtFields(campoActual_); }});
    if (!actual) return;
    Lib_ClsCons3& c = gConsulta();
    QString busqueda, where;
    std::shared_ptr<vb::Collection> cmps;
    if (esTag(*actual, "TA_CONDIVA")) {
        // Writes the chosen condition and then replays Enter on the box, which checks it, shows
        // its description and moves on.
        cadaPaso({[&] { Campo(QStringLiteral("CONDIVA")).SetText(ConsultaCondicionIVA()); },
                  [&] {
                      // A named variable is needed because the handler takes the key code by
                      // reference.
                      int enter = vb::vbKeyReturn;
                      txtFields_KeyDown(campoActual_, enter, 0);
                  }});
    } else if (esTag(*actual, "V_TA_PROVEVENTUALES")) {
        // Stays empty when no valid key comes back from the search, and the last step then leaves
        // the boxes untouched.
        std::optional<qint64> id;
        ado::Recordset rs;
        // The order matters: the column to return is named before the search runs, its value is
        // read afterwards, and the supplier's row is fetched last.
        cadaPaso(
            {[&] { c.CampoDevuelto = QStringLiteral("ID"); },
             [&] {
                 cmps = std::make_shared<vb::Collection>();
                 c.ConsultaSearch(SentenciaConsultaProvEvent(), cmps, QString(), busqueda, where);
             },
             [&] { id = IdProvEvent(vb::CStr(c.ValorDevuelto)); },
             [&] {
                 // The supplier's key is a whole number, written as one.
                 if (!id || !gDB().ExisteEnTabla(QStringLiteral("V_TA_PROVEVENTUALES"), QString::number(*id),
                                                 QStringLiteral("ID"), &rs, int32_t(3), QString(), true))
                     return;
                 // The three boxes are overwritten without being checked here; ValidarCampo sees
                 // them when they are left or when the form is saved.
                 suite::UtilTextos& u = suite::gUtilTextos();
                 Campo(QStringLiteral("CuentaDesc")).SetText(u.ValorTexto(rs.Fields(QStringLiteral("NOMBRE")).Value()));
                 Campo(QStringLiteral("CONDIVA"))
                     .SetText(vb::Trim(u.ValorTexto(rs.Fields(QStringLiteral("CONDIVA")).Value())));
                 Campo(QStringLiteral("ivacuit"))
                     .SetText(vb::Trim(u.ValorTexto(rs.Fields(QStringLiteral("CUIT")).Value())));
             }});
    }
}

// ---- The end of the dialog.

void frmDatosLIVA::Confirmar(bool Aceptar) {
    // Begins as false, so if Totalizar fails the data are not taken as balanced.
    bool balancea = false;
    const auto informe = [](const vb::Error& e) {
        return suite::gUtilTextos().ManejaError(e, QStringLiteral("Confirmar"));
    };
    if (Aceptar) {
        vb::runSteps({[&] { balancea = Totalizar(); },
                      [&] {
                          if (!balancea) {
                              ui::MsgBox(
                                  QStringLiteral(
                                      "El Asiento no balancea.\r\nCorrija los datos ingresados y vuelva a intentarlo."),
                                  ui::vbCritical, kAtencion);
                              // Leaves this step with the form still open, so the operator can
                              // correct the amounts.
                              return;
                          }
                          // Set before Hide, because the opener reads it as soon as the modal Show
                          // returns.
                          aceptar = true;
                          Hide();
                      }},
                     informe);
    } else {
        // Closing always shows this notice and then hides the form; it does not ask for
        // confirmation or keep the operator inside.
        vb::runSteps({[&] {
                          ui::MsgBox(QStringLiteral("No se pueden omitir los datos para el libro de iva.\r\n"
                                                    "En caso de querer omitirlos debe usar la columna s/comprobantes."),
                                     ui::vbInformation, QStringLiteral("Aviso al usuario"));
                      },
                      [&] {
                          aceptar = false;
                          Hide();
                      }},
                     informe);
    }
}

// ---- The cash form's entry.

std::optional<QStringList> PedirDatosLibroIVA(const QString& Importe, const QString& CuentaContra,
                                              const QString& DescripcionContra, const QString& Fecha,
                                              const std::optional<QStringList>& Anteriores) {
    // The amount is read as every amount of the form: under the regional settings ("0,50" is half a peso).
    // An amount the money type cannot hold is no amount either.
    vb::Currency importe;
    // The return value is not needed: importe starts at zero, and zero is refused below along with
    // a blank contra account.
    suite::gUtilTextos().EsMoneda(Importe, &importe);
    if (importe == vb::Currency() || vb::Trim(CuentaContra).isEmpty()) {
        ui::MsgBox(QStringLiteral("Debe informar el importe y la imputacion"), ui::vbOKOnly);
        return std::nullopt;
    }
    std::optional<QStringList> datos;
    // Always a fresh form: nothing typed at an earlier opening survives.
    gfrmDatosLIVA.Unload();
    gfrmDatosLIVA.Release();
    {
        // The reference lives in this block so that it is gone before the form is unloaded and
        // released below.
        frmDatosLIVA& f = *gfrmDatosLIVA;
        // The total is entered without sign, "-121" as 121, because the sign in the book comes
        // from the voucher type through SignoLibroIVA.
        f.Campo(QStringLiteral("Total")).SetText(fmt(importe < vb::Currency() ? -importe : importe));
        f.Campo(QStringLiteral("CuentaDesc")).SetText(vb::Trim(DescripcionContra));
        f.Campo(QStringLiteral("FechaSubDiario")).SetText(Fecha);
        f.Campo(QStringLiteral("LIVA_TC")).SetText(QStringLiteral("FCC"));
        f.cboTC.AddItem(QStringLiteral("FCC"));
        f.cboTC.SetListIndex(0);
        if (Anteriores) {
            // Total and date keep the cash form's current values, which may have changed since the
            // earlier confirmation. The restored amounts may then no longer add up, and Confirmar
            // refuses them until they do.
            const vb::TextBox* total = &f.Campo(QStringLiteral("Total"));
            const vb::TextBox* fecha = &f.Campo(QStringLiteral("FechaSubDiario"));
            for (int i = 0; i < int(Anteriores->size()); ++i) {
                // Skips positions that have no box, so a list longer than the form does no harm.
                if (!f.txtFields.Exists(i)) continue;
                vb::TextBox& caja = f.txtFields(i);
                // Runs after the defaults above, so an earlier supplier name replaces the contra
                // account's description.
                if (&caja != total && &caja != fecha) caja.SetText(Anteriores->at(i));
            }
        }
        f.Show(vb::vbModal);
        // The texts must be copied out here, while the boxes still exist; a form no longer loaded
        // counts as not confirmed.
        if (f.aceptar && f.IsLoaded()) datos = f.Datos();
    }
    gfrmDatosLIVA.Unload();
    gfrmDatosLIVA.Release();
    return datos;
}
