/*
 * Builds forms in code and wires their controls to handlers that append to a single list owned by
 * FrmPrueba. The form lends that list to its user control, so events of both appear interleaved in
 * the order they happened. A test sets the public switches first, drives the form, then reads the
 * log and the result fields. F2 opens FrmHija modally, and its value is fetched before the child
 * is unloaded and released. Both forms close by hiding, which keeps their fields readable for the
 * caller.
 */
#pragma once
// Small forms for the form-base tests: every event they receive is written to a log ("txtNombre_KeyDown 65"), so a
// test compares the order of events with the original's.
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRef.h"
#include "platform/ui/Frame.h"
#include "platform/ui/HScrollBar.h"
#include "platform/ui/Label.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Timer.h"
#include "platform/ui/UserControl.h"

#include <QStringList>
#include <ostream>

#include "QStringGtest.h"

// A user control with its own box and control-level key preview.
class UcPrueba : public vb::UserControl {
public:
    // The members below are already built when this body runs, so the box can be placed and wired
    // here. At 15 twips a pixel it measures 100 by 21 pixels.
    UcPrueba(QWidget* container, const QString& name) : vb::UserControl(container, name) {
        txtInterno.Move(0, 0, 1500, 315);
        SetKeyPreview(true);
        On(txtInterno, &vb::Events::KeyDown, &UcPrueba::txtInterno_KeyDown);
    }
    vb::TextBox txtInterno{this, QStringLiteral("txtInterno")};
    // Borrowed from the owning form, never freed here. It stays null until the owner assigns it,
    // so each handler tests it before writing.
    QStringList* log = nullptr;
    // Zero means that nothing is consumed, since turning a zero code into zero changes nothing.
    int consume = 0;  // a key code the control-level preview consumes

protected:
    // The code arrives by reference and is consumed by setting it to 0. Logging comes first, so
    // the log keeps the code that was pressed even when the key goes no further.
    void UserControl_KeyDown(int& KeyCode, int) override {
        if (log) *log << QStringLiteral("UserControl_KeyDown %1").arg(KeyCode);
        if (KeyCode == consume) KeyCode = 0;
    }
    void UserControl_InitProperties() override {
        if (log) *log << QStringLiteral("UserControl_InitProperties");
    }
    void UserControl_Terminate() override {
        if (log) *log << QStringLiteral("UserControl_Terminate");
    }

private:
    void txtInterno_KeyDown(int& KeyCode, int) {
        if (log) *log << QStringLiteral("txtInterno_KeyDown %1").arg(KeyCode);
    }
};

// A child dialog: its caller reads `valor` after the modal show.
class FrmHija : public vb::Form {
public:
    FrmHija() : vb::Form(QStringLiteral("FrmHija")) {
        SetBorderStyle(vbFixedDialog);
        SetWidth(3600);
        SetHeight(1500);
        txtValor.Move(120, 120, 2400, 315);
        cmdAceptar.SetCaption(QStringLiteral("&Aceptar"));
        cmdAceptar.Move(120, 600, 1500, 420);
        cmdAceptar.SetDefault(true);
        On(cmdAceptar, &vb::Events::Click, [this] {
            // In the tests EndProgram leaves by an exception, so with the text "FIN" neither the
            // assignment to valor nor Hide is reached. This exercises ending the program from
            // inside a nested modal dialog.
            if (txtValor.Text() == QLatin1String("FIN")) ui::EndProgram(7);
            valor = txtValor.Text();
            // Hiding ends the modal show but keeps the instance, so the caller can still read
            // valor. Unloading is left to the caller.
            Hide();
        });
    }
    QString valor;
    vb::TextBox txtValor{this, QStringLiteral("txtValor")};
    vb::CommandButton cmdAceptar{this, QStringLiteral("cmdAceptar")};
};

// Being inline, this is one object shared by all the sources that include the header.
inline vb::FormRef<FrmHija> gFrmHija;

// A dialog with key preview, a Default and a Cancel button, a multi-line box, lists, options and a box array.
class FrmPrueba : public vb::Form {
public:
    FrmPrueba() : vb::Form(QStringLiteral("FrmPrueba")) {
        SetCaption(QStringLiteral("Prueba"));
        SetBorderStyle(vbFixedDialog);
        SetKeyPreview(true);
        SetWidth(7200);
        SetHeight(4800);

        // Positions and sizes are in twips. All the control setup down to the last SetCancel runs
        // before any handler of this form is attached, so filling the lists or setting the scroll
        // range adds none of their event lines to the log.
        txtNombre.Move(120, 120, 2400, 315);
        txtObservaciones.SetMultiLine(true);
        txtObservaciones.Move(120, 540, 2400, 900);
        txtCodigo.Move(120, 1560, 1200, 315);
        cboTipo.SetStyle(vb::ComboBox::vbComboDropdownList);
        cboTipo.Move(2760, 120, 1800, 315);
        // "Camión" is not plain ASCII, hence the UTF-8 reading. The names in the list box below
        // are ASCII, where Latin-1 gives the same text.
        for (const char* t : {"Auto", "Camión", "Moto"}) cboTipo.AddItem(QString::fromUtf8(t));
        cboBuscar.Move(4800, 1920, 1800, 315);
        lstBases.Move(2760, 540, 1800, 900);
        for (const char* t : {"EMPRESA", "PRUEBA"}) lstBases.AddItem(QString::fromLatin1(t));
        chkActivo.SetCaption(QStringLiteral("Activo"));
        chkActivo.Move(2760, 1560, 1800, 255);
        fraTipo.SetCaption(QStringLiteral("Tipo"));
        fraTipo.Move(4800, 120, 2160, 1320);
        optTipo0.SetCaption(QStringLiteral("Auto"));
        optTipo0.Move(120, 300, 1800, 255);
        optTipo1.SetCaption(QStringLiteral("Camión"));
        optTipo1.Move(120, 660, 1800, 255);
        // Each box is 1200 wide on a step of 1320, leaving a gap of 120: the left edges are 120,
        // 1440 and 2760.
        for (int i = 0; i < 3; ++i) txtFields.Add(i, this).Move(120 + i * 1320, 2040, 1200, 315);
        hsbDesplaza.Move(120, 2520, 4440, 255);
        hsbDesplaza.SetMax(100);
        ucPrueba.Move(4800, 1560, 1500, 315);
        // Hands over the address of the form's own list, so the control's key events line up with
        // the form's.
        ucPrueba.log = &log;
        cmdAceptar.SetCaption(QStringLiteral("&Aceptar"));
        cmdAceptar.Move(3600, 3960, 1560, 420);
        cmdAceptar.SetDefault(true);
        cmdCancelar.SetCaption(QStringLiteral("&Cancelar"));
        cmdCancelar.Move(5400, 3960, 1560, 420);
        cmdCancelar.SetCancel(true);

        for (vb::CtlBase* c : std::initializer_list<vb::CtlBase*>{&txtNombre, &txtObservaciones, &txtCodigo})
            logFocus(*c);
        On(txtNombre, &vb::Events::KeyDown, [this](int& k, int s) { log << QStringLiteral("txtNombre_KeyDown %1 %2").arg(k).arg(s); });
        // The character is logged before it is changed. Typing 'a' therefore logs 97 while 65 is
        // passed on, and 'x' logs 120 although it is refused.
        On(txtNombre, &vb::Events::KeyPress, [this](int& a) {
            log << QStringLiteral("txtNombre_KeyPress %1").arg(a);
            if (a == 'x') a = 0;             // refused
            if (a == 'a') a = 'A';           // typed in capitals
        });
        On(txtNombre, &vb::Events::KeyUp, [this](int& k, int) { log << QStringLiteral("txtNombre_KeyUp %1").arg(k); });
        On(txtNombre, &vb::TextBox::Change, [this] { log << QStringLiteral("txtNombre_Change"); });
        On(txtObservaciones, &vb::Events::KeyDown,
           [this](int& k, int) { log << QStringLiteral("txtObservaciones_KeyDown %1").arg(k); });
        // cancel is assigned on every call, so any text other than "MAL" explicitly lets the
        // validation pass.
        On(txtCodigo, &vb::Events::Validate, [this](bool& cancel) {
            log << QStringLiteral("txtCodigo_Validate");
            cancel = txtCodigo.Text() == QLatin1String("MAL");
        });
        On(cboTipo, &vb::Events::Click, [this] { log << QStringLiteral("cboTipo_Click %1").arg(cboTipo.ListIndex()); });
        On(cboBuscar, &vb::ComboBox::Change, [this] { log << QStringLiteral("cboBuscar_Change ") + cboBuscar.Text(); });
        On(cmdCancelar, &vb::Events::KeyPress, [this](int& a) { log << QStringLiteral("cmdCancelar_KeyPress %1").arg(a); });
        On(tmrAnima, &vb::Timer::Tick, [this] { log << QStringLiteral("tmrAnima_Timer"); });
        On(lstBases, &vb::Events::DblClick, [this] { log << QStringLiteral("lstBases_DblClick %1").arg(lstBases.ListIndex()); });
        On(txtCodigo, &vb::Events::MouseDown,
           [this](int b, int s, int, int) { log << QStringLiteral("txtCodigo_MouseDown %1 %2").arg(b).arg(s); });
        On(lstBases, &vb::Events::Click, [this] { log << QStringLiteral("lstBases_Click %1").arg(lstBases.ListIndex()); });
        On(chkActivo, &vb::Events::Click, [this] { log << QStringLiteral("chkActivo_Click %1").arg(chkActivo.Value()); });
        On(optTipo1, &vb::Events::Click, [this] { log << QStringLiteral("optTipo1_Click"); });
        On(hsbDesplaza, &vb::HScrollBar::Change, [this] { log << QStringLiteral("hsbDesplaza_Change %1").arg(hsbDesplaza.Value()); });
        // Handlers of a control array get the element's index ahead of the usual event arguments.
        On(txtFields, &vb::Events::KeyDown, &FrmPrueba::txtFields_KeyDown);
        On(txtFields, &vb::Events::GotFocus, [this](int Index) { log << QStringLiteral("txtFields_GotFocus %1").arg(Index); });
        On(cmdAceptar, &vb::Events::Click, &FrmPrueba::cmdAceptar_Click);
        On(cmdCancelar, &vb::Events::Click, [this] {
            log << QStringLiteral("cmdCancelar_Click");
            // Reset explicitly, because an instance shown again after being accepted would
            // otherwise still say true.
            aceptar = false;
            Hide();
        });
    }

    // Public variables, as the original's result channel.
    bool aceptar = false;
    // Written into the Form_Load line, so a test must set it before the form loads.
    QString modo;
    // Declared ahead of the controls: members are destroyed in reverse order, so the list outlives
    // the handlers and the user control that write to it.
    QStringList log;
    int consumeKey = 0;          // a key code the form's preview consumes
    bool failOnAccept = false;   // cmdAceptar raises an error
    bool endOnAccept = false;    // cmdAceptar ends the program

    vb::TextBox txtNombre{this, QStringLiteral("txtNombre")};
    vb::TextBox txtObservaciones{this, QStringLiteral("txtObservaciones")};
    vb::TextBox txtCodigo{this, QStringLiteral("txtCodigo")};
    vb::ComboBox cboTipo{this, QStringLiteral("cboTipo")};
    vb::ComboBox cboBuscar{this, QStringLiteral("cboBuscar")};
    vb::ListBox lstBases{this, QStringLiteral("lstBases")};
    vb::Timer tmrAnima{this, QStringLiteral("tmrAnima")};
    vb::CheckBox chkActivo{this, QStringLiteral("chkActivo")};
    vb::Frame fraTipo{this, QStringLiteral("fraTipo")};
    // Takes fraTipo as its container, so fraTipo must be declared first: members are built in
    // declaration order.
    vb::OptionButton optTipo0{&fraTipo, QStringLiteral("optTipo0")};
    vb::OptionButton optTipo1{&fraTipo, QStringLiteral("optTipo1")};
    vb::ControlArray<vb::TextBox> txtFields{this, QStringLiteral("txtFields")};
    vb::HScrollBar hsbDesplaza{this, QStringLiteral("hsbDesplaza")};
    UcPrueba ucPrueba{this, QStringLiteral("ucPrueba")};
    vb::CommandButton cmdAceptar{this, QStringLiteral("cmdAceptar")};
    vb::CommandButton cmdCancelar{this, QStringLiteral("cmdCancelar")};

protected:
    void Form_Load() override { log << QStringLiteral("Form_Load ") + modo; }
    void Form_Activate() override { log << QStringLiteral("Form_Activate"); }
    void Form_Resize() override { log << QStringLiteral("Form_Resize %1").arg(Width()); }
    // Cancel is left as it came, so this form never refuses to unload.
    void Form_Unload(bool& Cancel) override {
        log << QStringLiteral("Form_Unload");
        (void)Cancel;
    }
    void Form_KeyDown(int& KeyCode, int Shift) override {
        log << QStringLiteral("Form_KeyDown %1 %2").arg(KeyCode).arg(Shift);
        // This comes before the F2 test on purpose of order: with consumeKey set to vbKeyF2 the
        // code is already 0 below, and the child dialog does not open.
        if (KeyCode == consumeKey) KeyCode = 0;
        if (KeyCode == vb::vbKeyF2) {
            // F2 asks the child dialog for a value, as the forms' lookups do.
            KeyCode = 0;
            // The modal show returns once the child hides. valor has to be read before Unload and
            // Release, which give the instance up.
            gFrmHija->Show(vb::vbModal);
            log << QStringLiteral("hija ") + gFrmHija->valor;
            gFrmHija.Unload();
            gFrmHija.Release();
        }
    }
    void Form_KeyPress(int& KeyAscii) override { log << QStringLiteral("Form_KeyPress %1").arg(KeyAscii); }
    void Form_KeyUp(int& KeyCode, int) override { log << QStringLiteral("Form_KeyUp %1").arg(KeyCode); }

private:
    // The lambdas hold their own copy of the name, because n ends with this call while the
    // handlers go on being used.
    void logFocus(vb::CtlBase& c) {
        const QString n = c.Name();
        On(c, &vb::Events::GotFocus, [this, n] { log << n + QStringLiteral("_GotFocus"); });
        On(c, &vb::Events::LostFocus, [this, n] { log << n + QStringLiteral("_LostFocus"); });
    }
    void txtFields_KeyDown(int Index, int& KeyCode, int) {
        log << QStringLiteral("txtFields_KeyDown %1 %2").arg(Index).arg(KeyCode);
    }
    void cmdAceptar_Click() {
        log << QStringLiteral("cmdAceptar_Click");
        // Both switches are tested before aceptar is set. An error or an ended program leaves by
        // exception, so the form is not hidden and aceptar keeps its earlier value. With both
        // switches on, the error wins.
        if (failOnAccept) vb::raise(9, QStringLiteral("Subíndice fuera del intervalo"), QStringLiteral("FrmPrueba"));
        if (endOnAccept) ui::EndProgram(3);
        aceptar = true;
        Hide();
    }
};

inline vb::FormRef<FrmPrueba> gFrmPrueba;
