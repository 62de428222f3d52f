// The suite's toolbars, the keypad, the common toolbar and progress bar on a record form offscreen: the record
// toolbar's hot keys through the form's key preview, clicks on the bars, the keypad writing into the last focused
// box, the layout of a form with the record toolbar.
#include "CaseName.h"
#include "FormDriver.h"
#include "Raised.h"
#include "FormTest.h"

#include "platform/controls/ProgressBar.h"
#include "platform/controls/Toolbar.h"
#include "platform/controls/UCTecladoNum.h"
#include "platform/controls/Util001.h"
#include "platform/controls/Utilvex.h"
#include "platform/ui/FormRef.h"
#include "platform/ui/Globals.h"
#include "platform/ui/TextBox.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QToolButton>

using namespace vb;

namespace {

// A record form as the hosts build it: key preview forwarding every key to the record toolbar, boxes, the
// navigation bar, the keypad writing into the last focused box, a common toolbar and a progress bar.
class FrmRegistro : public Form {
public:
    FrmRegistro() : Form(QStringLiteral("FrmRegistro")) {
        SetCaption(QStringLiteral("Registro"));
        SetBorderStyle(vbFixedSingle);
        SetMaxButton(false);
        SetKeyPreview(true);
        SetWidth(9600);
        SetHeight(6300);
        Utilvex1.Move(0, 0, 9600, 975);
        Util0011.Move(120, 1080, 2400, 420);
        Toolbar1.Move(4800, 1080, 4560, 420);
        txtCodigo.Move(120, 1620, 1500, 315);
        txtImporte.Move(120, 2040, 1500, 315);
        txtCantidad.Move(120, 2460, 1500, 315);
        UCTecladoNum1.Move(120, 2880, 2400, 2400);  // below the boxes, so Tab reaches it after them
        ProgressBar1.Move(120, 5400, 4000, 255);
        TabOrder({&txtCodigo, &txtImporte, &txtCantidad, &UCTecladoNum1});
        Toolbar1.AddButton(QStringLiteral("BUSCAR"), QStringLiteral("Buscar"),
                           QStringLiteral("F5 realiza nueva busqueda"));
        Toolbar1.AddButton(QStringLiteral("Refrescar"), QStringLiteral("Refrescar"));
        ToolbarButton& alcance = Toolbar1.AddButton(QStringLiteral("ALCANCE"), QStringLiteral("Alcance"));
        alcance.AddButtonMenu(QStringLiteral("TODO"), QStringLiteral("Todo"));
        alcance.AddButtonMenu(QStringLiteral("PAGINA"), QStringLiteral("Página"));

        On(Utilvex1, &Utilvex::AccionBoton, [this](const QString& b) { log << "AccionBoton " + b; });
        On(Util0011, &Util001::AccionNavegacion, [this](const QString& a) { log << "AccionNavegacion " + a; });
        On(Toolbar1, &Toolbar::ButtonClick, [this](ToolbarButton& b) { log << "ButtonClick " + b.Key(); });
        On(Toolbar1, &Toolbar::ButtonMenuClick, [this](ToolbarButtonMenu& m) { log << "ButtonMenuClick " + m.Key(); });
        for (TextBox* box : {&txtCodigo, &txtImporte, &txtCantidad}) {
            On(*box, &Events::GotFocus, [this, box] { campoActual = box; });
            On(*box, &Events::KeyDown,
               [this, box](int& k, int) { log << box->Name() + "_KeyDown " + QString::number(k); });
        }
        On(UCTecladoNum1, &UCTecladoNum::ValorTeclado, [this](const QString& t) {
            if (campoActual) campoActual->SetText(t);
        });
        On(UCTecladoNum1, &UCTecladoNum::TeclaEnter, [] { SendKeys(QStringLiteral("{TAB}")); });
    }

    Utilvex Utilvex1{this, QStringLiteral("Utilvex1")};
    Util001 Util0011{this, QStringLiteral("Util0011")};
    Toolbar Toolbar1{this, QStringLiteral("Toolbar1")};
    TextBox txtCodigo{this, QStringLiteral("txtCodigo")};
    TextBox txtImporte{this, QStringLiteral("txtImporte")};
    TextBox txtCantidad{this, QStringLiteral("txtCantidad")};
    UCTecladoNum UCTecladoNum1{this, QStringLiteral("UCTecladoNum1")};
    ProgressBar ProgressBar1{this, QStringLiteral("ProgressBar1")};
    QStringList log;
    TextBox* campoActual = nullptr;

protected:
    void Form_KeyDown(int& KeyCode, int) override {
        const int key = KeyCode;
        if (Utilvex1.ProcesaTecla(KeyCode)) KeyCode = 0;
        log << QStringLiteral("ProcesaTecla %1 %2").arg(key).arg(KeyCode == 0 ? "true" : "false");
    }
};

inline FormRef<FrmRegistro> gFrmRegistro;

using RecordFormTest = FormTest;

const char* const kBotones[] = {"GRABAR", "NUEVO", "BORRAR", "CONSULTAR", "PLANILLA", "REPORTE", "CANCELAR", "CERRAR"};
const int kTeclas[] = {vbKeyF2, vbKeyF3, vbKeyF4, vbKeyF5, vbKeyF6, vbKeyF7, vbKeyF8, vbKeyEscape};

TEST_F(RecordFormTest, HotKeysActOnlyOnVisibleEnabledButtonsAndTheFormConsumesThem) {
    FrmRegistro& f = gFrmRegistro.Get();
    FormDriver d(f);
    enum Estado { Activo, Deshabilitado, Oculto };
    for (int b = 0; b < 8; ++b)
        for (Estado estado : {Activo, Deshabilitado, Oculto}) {
            const QString boton = QString::fromLatin1(kBotones[b]);
            SCOPED_TRACE(caseName(size_t(b), kBotones[b]) + "_estado_" + std::to_string(estado));
            for (const char* k : kBotones) {
                f.Utilvex1.MuestraBoton(QString::fromLatin1(k), true);
                f.Utilvex1.HabilitaBoton(QString::fromLatin1(k), true);
            }
            if (estado == Deshabilitado) f.Utilvex1.HabilitaBoton(boton.toLower(), false);  // keyword case ignored
            if (estado == Oculto) f.Utilvex1.MuestraBoton(boton, false);
            f.log.clear();
            d.key(f.txtCodigo, kTeclas[b]);
            const QString tecla = QString::number(kTeclas[b]);
            if (estado == Activo)
                EXPECT_EQ(f.log, QStringList({"AccionBoton " + boton, "ProcesaTecla " + tecla + " true"}));
            else  // nothing raised, and the key goes on to the box
                EXPECT_EQ(f.log, QStringList({"ProcesaTecla " + tecla + " false", "txtCodigo_KeyDown " + tecla}));
        }
    // Keys of no button.
    for (int k : {int(vbKeyF9), int(vbKeyF1), int(vbKeyReturn), int('A')}) {
        SCOPED_TRACE(k);
        EXPECT_FALSE(f.Utilvex1.ProcesaTecla(k));
    }
}

TEST_F(RecordFormTest, ClicksRaiseTheKeywordAndButtonStatesReadBack) {
    FrmRegistro& f = gFrmRegistro.Get();
    FormDriver d(f);
    d.press(f.Utilvex1, "grabar");
    d.press(f.Util0011, "SIGUIENTE");
    f.Utilvex1.HabilitaBoton("BORRAR", false);
    d.press(f.Utilvex1, "BORRAR");  // disabled: the click does nothing
    EXPECT_EQ(f.log, QStringList({"AccionBoton GRABAR", "AccionNavegacion SIGUIENTE"}));

    // The three properties and MuestraBoton are one state.
    f.Utilvex1.Setnuevovisible(false);
    f.Utilvex1.Setplanillavisible(false);
    f.Utilvex1.MuestraBoton("REPORTE", false);
    const auto shown = [&](const char* k) { return f.Utilvex1.findChild<QToolButton*>(k)->isVisible(); };
    EXPECT_FALSE(shown("NUEVO"));
    EXPECT_FALSE(shown("PLANILLA"));
    EXPECT_FALSE(shown("REPORTE"));
    EXPECT_TRUE(shown("GRABAR"));
    EXPECT_FALSE(f.Utilvex1.ProcesaTecla(vbKeyF3));
    f.Utilvex1.MuestraBoton("NUEVO", true);
    EXPECT_TRUE(shown("NUEVO"));
    EXPECT_TRUE(f.Utilvex1.ProcesaTecla(vbKeyF3));
    f.Utilvex1.MuestraBoton("NOEXISTE", false);  // an unknown keyword changes nothing

    f.Utilvex1.SetStyleBar(0);
    EXPECT_EQ(f.Utilvex1.StyleBar(), 0);
    EXPECT_FALSE(f.Utilvex1.findChild<QToolButton*>("CERRAR")->autoRaise());
    f.Utilvex1.Setcontitulo(false);  // pictures alone
    EXPECT_EQ(f.Utilvex1.toolButtonStyle(), Qt::ToolButtonIconOnly);
    f.Util0011.SetStyleBar(0);
    f.Controls(QStringLiteral("Util0011")).widget().setProperty("StyleBar", 1);  // as the form set-up writes it
    EXPECT_EQ(f.Util0011.StyleBar(), 1);
    EXPECT_TRUE(f.Util0011.findChild<QToolButton*>("PRIMERO")->autoRaise());

    // Unload puts the designed states back.
    f.Unload();
    EXPECT_TRUE(f.Utilvex1.ProcesaTecla(vbKeyF6));
    EXPECT_TRUE(f.Utilvex1.ProcesaTecla(vbKeyF4));
}

TEST_F(RecordFormTest, WhileEditingEscReachesTheBoxInsteadOfClosing) {
    FrmRegistro& f = gFrmRegistro.Get();
    FormDriver d(f);
    // The hosts' editing state: GRABAR, BORRAR, CANCELAR on; NUEVO, CERRAR off.
    f.Utilvex1.HabilitaBoton("NUEVO", false);
    f.Utilvex1.HabilitaBoton("CERRAR", false);
    d.key(f.txtImporte, vbKeyEscape);
    d.key(f.txtImporte, vbKeyF8);
    EXPECT_EQ(f.log, QStringList({"ProcesaTecla 27 false", "txtImporte_KeyDown 27", "AccionBoton CANCELAR",
                                  "ProcesaTecla 119 true"}));
}

TEST_F(RecordFormTest, ToolbarButtonsByIndexOrKeyMenusAndPress) {
    FrmRegistro& f = gFrmRegistro.Get();
    FormDriver d(f);
    EXPECT_EQ(f.Toolbar1.Buttons(2).Key(), "Refrescar");
    EXPECT_EQ(f.Toolbar1.Buttons("buscar").Caption(), "Buscar");
    EXPECT_EQ(f.Toolbar1.Buttons("BUSCAR").ToolTipText(), "F5 realiza nueva busqueda");
    EXPECT_EQ(f.Toolbar1.Buttons(3).ButtonMenus("pagina").Text(), "Página");
    EXPECT_EQ(errorOf([&] { f.Toolbar1.Buttons(4); }), err::IndexOutOfBounds);
    EXPECT_EQ(errorOf([&] { f.Toolbar1.Buttons(0); }), err::IndexOutOfBounds);
    EXPECT_EQ(errorOf([&] { f.Toolbar1.Buttons("SALIR"); }), err::ElementNotFound);

    d.press(f.Toolbar1, "BUSCAR");
    f.Toolbar1.Buttons("BUSCAR").SetVisible(false);
    f.Toolbar1.Buttons(2).SetEnabled(false);
    EXPECT_FALSE(f.Toolbar1.Buttons("BUSCAR").Visible());
    f.Toolbar1.Press("buscar");  // by code, hidden or not
    f.Toolbar1.Press(2);
    // The scope entry chosen, its text marked as the grid does.
    f.Toolbar1.Buttons("ALCANCE").ButtonMenus(2).SetText(QStringLiteral("» Página"));
    f.Toolbar1.actions()[2]->menu()->actions()[1]->trigger();
    EXPECT_EQ(f.Toolbar1.Buttons("ALCANCE").ButtonMenus(2).Text(), "» Página");
    EXPECT_EQ(f.log, QStringList({"ButtonClick BUSCAR", "ButtonClick BUSCAR", "ButtonClick Refrescar",
                                  "ButtonMenuClick PAGINA"}));
}

TEST_F(RecordFormTest, ProgressBarKeepsItsRange) {
    FrmRegistro& f = gFrmRegistro.Get();
    ProgressBar& p = f.ProgressBar1;
    EXPECT_EQ(p.Min(), 0);
    EXPECT_EQ(p.Max(), 100);
    p.SetValue(40);
    EXPECT_EQ(p.Value(), 40);
    EXPECT_EQ(p.value(), p.maximum() * 40 / 100);
    EXPECT_EQ(errorOf([&] { p.SetValue(101); }), 380);
    EXPECT_EQ(errorOf([&] { p.SetValue(-1); }), 380);
    EXPECT_EQ(errorOf([&] { p.SetMax(0); }), 380);
    p.SetMax(20);  // the value follows a smaller range
    EXPECT_EQ(p.Value(), 20);
    EXPECT_FALSE(p.isTextVisible());
}

TEST_F(RecordFormTest, KeypadWritesIntoTheLastFocusedBoxAndEnterMovesOn) {
    FrmRegistro& f = gFrmRegistro.Get();
    FormDriver d(f);
    d.focus(f.txtImporte);
    for (const char* k : {"1", "2", "Decimal", "5", "Decimal"}) d.click(f.UCTecladoNum1, k);
    EXPECT_EQ(f.txtImporte.Text(), "12,5");    // one separator
    EXPECT_EQ(d.focused(), &f.UCTecladoNum1);  // a click on a key gives the keypad the focus
    d.click(f.UCTecladoNum1, "Retroceso");
    EXPECT_EQ(f.txtImporte.Text(), "12,");

    // While it holds the focus the keyboard's keys are its keys.
    d.key(vbKey0 + 7);
    EXPECT_EQ(f.txtImporte.Text(), "12,7");
    d.key(vbKeyReturn);  // TeclaEnter: the form sends {TAB}; a new text starts
    EXPECT_EQ(d.focused(), f.NextControl(&f.UCTecladoNum1));

    d.focus(f.txtCantidad);
    d.click(f.UCTecladoNum1, "3");  // a text of its own after Enter
    EXPECT_EQ(f.txtCantidad.Text(), "3");
    EXPECT_EQ(f.txtImporte.Text(), "12,7");
    f.UCTecladoNum1.SetTextoTeclado("");  // the host's reset: the next key starts afresh
    d.click(f.UCTecladoNum1, "8");
    EXPECT_EQ(f.txtCantidad.Text(), "8");
}

TEST_F(RecordFormTest, LayoutOfAFormWithTheRecordToolbar) {
    FrmRegistro& f = gFrmRegistro.Get();
    FormDriver d(f);
    d.checkLayout("FrmRegistro");
    EXPECT_TRUE(QFile::exists(TestArtefactsFolder() + "/FrmRegistro.png"));
    // Every keyword button is shown inside the bar.
    for (const char* k : kBotones) {
        auto* b = f.Utilvex1.findChild<QToolButton*>(k);
        ASSERT_NE(b, nullptr) << k;
        EXPECT_TRUE(b->isVisible()) << k;
        EXPECT_TRUE(f.Utilvex1.rect().contains(QRect(b->mapTo(&f.Utilvex1, QPoint(0, 0)), b->size()))) << k;
    }
    EXPECT_EQ(f.Utilvex1.Height(), 975);
}

}  // namespace
