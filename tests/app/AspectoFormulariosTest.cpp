// Form set-up, the main window's status bar and the skin, on forms shown offscreen over the demo database.
#include "FormTest.h"

#include "app/AspectoFormularios.h"
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "platform/controls/SkinFramework.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/Util001.h"
#include "platform/controls/Utilvex.h"
#include "platform/suite/ArchivoIni.h"
#include "platform/suite/InfoSistema.h"
#include "platform/ui/Label.h"
#include "platform/vb/App.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>

namespace {

// A window laid out as the main window's bottom: a label, the status bar with its seven panels, the skin control.
class FrmBarra : public vb::Form {
public:
    explicit FrmBarra(const QString& nombre = QStringLiteral("FrmBarra")) : vb::Form(nombre) {
        SetCaption(QStringLiteral("Flota"));
        SetWidth(9000);
        SetHeight(3000);
        lblTitulo.Move(120, 120, 3000, 300);
        lblTitulo.SetCaption(QStringLiteral("Unidades"));
        Utilvex1.Move(0, 600, 8760, 600);  // the record toolbar's row, as wide as the hosts give it
        Util0011.Move(120, 1320, 3000, 600);
        for (const char* clave : {"VERSION", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA"})
            sbStatusBar.AddPanel(QLatin1String(clave));
        sbStatusBar.AddPanel(QString(), vb::Panel::sbrDate);
        sbStatusBar.AddPanel(QStringLiteral("MENSAJE"));
    }
    vb::Label lblTitulo{this, QStringLiteral("lblTitulo")};
    vb::Utilvex Utilvex1{this, QStringLiteral("Utilvex1")};
    vb::Util001 Util0011{this, QStringLiteral("Util0011")};
    vb::StatusBar sbStatusBar{this, QStringLiteral("sbStatusBar")};
    vb::SkinFramework SkinFramework1{this, QStringLiteral("SkinFramework1")};
};

class AspectoFormulariosTest : public FormTest {
protected:
    QString caja(const QString& codigo) {
        return gDB().DatosTabla("V_TA_CAJAS", codigo, "DESCRIPCION", "IDCAJAS", vb::Variant(int32_t(8)), "", false)
            .stringValue();
    }
    static QString panel(vb::StatusBar& b, const char* clave) { return b.Panels(QLatin1String(clave)).Text(); }
    static QString seccion() {
        return SeccionEstilos(suite::gInfoSistema().UsuarioSistema(), gDB().gDBName);
    }
};

TEST_F(AspectoFormulariosTest, StatusBarPanelsByKeyWithTheirSharesOfAWideWindow) {
    // A day that is not the fixture's (nor, some day, the machine's): the date panel reads the program's clock.
    FijaReloj(QDateTime(QDate(2027, 3, 1), QTime(8, 30)));
    FrmBarra f;
    f.EndDesign();
    FormDriver d(f);
    f.SetWidth(48000);  // 3200 pixels: wider than a 16-bit number of twips
    ASSERT_EQ(f.sbStatusBar.Width(), 48000);

    CargarBarraEstado(f.sbStatusBar, "");
    vb::StatusBar& b = f.sbStatusBar;
    QList<double> anchos;
    for (int i = 1; i <= b.PanelCount(); ++i) anchos << b.Panels(i).Width();
    EXPECT_EQ(anchos, (QList<double>{2400, 7200, 7200, 7200, 4800, 4800, 14400}));
    EXPECT_EQ(panel(b, "VERSION"),
              QStringLiteral("V.%1.%2.%3").arg(vb::App::Major()).arg(vb::App::Minor()).arg(vb::App::Revision()));
    EXPECT_EQ(panel(b, "SERVER"), "Srv: " + gDB().gServidor);
    EXPECT_EQ(panel(b, "BASEDEDATOS"), "Db: EMPRESA");
    EXPECT_EQ(panel(b, "USUARIO"), "Uid: OPERADOR");
    EXPECT_EQ(panel(b, "CAJA"), "1 Caja principal");
    EXPECT_EQ(panel(b, "MENSAJE"), "");
    for (const char* clave : {"SERVER", "BASEDEDATOS", "USUARIO", "CAJA"})
        EXPECT_EQ(b.Panels(QLatin1String(clave)).ToolTipText(), panel(b, clave)) << clave;
    EXPECT_EQ(b.Panels("VERSION").ToolTipText(), "");
    EXPECT_EQ(b.Panels(6).Shown(), "01/03/2027") << "the date panel shows the program's today";

    // Drawn side by side at those widths, inside the bar at the window's bottom.
    int x = 0;
    for (int i = 1; i <= b.PanelCount(); ++i) {
        const QRect r = b.Panels(i).label().geometry();
        EXPECT_EQ(r.x(), x) << i;
        EXPECT_EQ(r.width(), int(anchos[i - 1]) / 15) << i;
        x += r.width();
    }
    EXPECT_EQ(x, b.width());
    EXPECT_EQ(b.geometry().bottom(), f.height() - 1);
    d.checkLayout("sbStatusBar");

    // Filled once: a second call, even after the run-wide values changed, changes only the message.
    gDB().gDBName = "OTRA";
    gGlobales().gCaja = "2";
    CargarBarraEstado(b, "Listo");
    EXPECT_EQ(panel(b, "MENSAJE"), "Listo");
    EXPECT_EQ(panel(b, "BASEDEDATOS"), "Db: EMPRESA");
    EXPECT_EQ(panel(b, "CAJA"), "1 Caja principal");
    EXPECT_EQ(caja("   2"), "") << "no box created by the second call";
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(AspectoFormulariosTest, TheMissingCashBoxGetsItsRowThroughTheLiteralHelpers) {
    EXPECT_EQ(SentenciaAltaCaja("2"), "INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('   2','CAJA 2')");
    EXPECT_EQ(SentenciaAltaCaja(" 7 "), "INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES('   7','CAJA  7 ')");
    EXPECT_EQ(SentenciaAltaCaja("O'B"), "INSERT INTO @Admin_V_TA_Cajas (IDCAJAS,DESCRIPCION) VALUES(' O''B','CAJA O''B')");

    const struct {
        const char* caja;
        const char* mostrada;  // the box as the panel and gCaja keep it
        const char* codigo;    // the row looked for afterwards
        const char* descripcion;
    } casos[] = {
        {"2", "2", "   2", "CAJA 2"},
        {"", "1", "   1", "Caja principal"},      // an empty box is shown, and kept, as "1"
        {"O'B", "O'B", " O'B", "CAJA O'B"},       // an apostrophe is a character of the code, not of the statement
        {"12345", "12345", "12345", ""},          // wider than a code: no row
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caja);
        gGlobales().gCaja = c.caja;
        FrmBarra f;
        f.EndDesign();
        CargarBarraEstado(f.sbStatusBar, "");
        EXPECT_EQ(gGlobales().gCaja, c.mostrada);
        EXPECT_EQ(caja(c.codigo), c.descripcion);
        EXPECT_EQ(panel(f.sbStatusBar, "CAJA"), QStringLiteral("%1 %2").arg(c.mostrada, c.descripcion));
    }
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(AspectoFormulariosTest, ABarWithoutSomePanelsTakesWhatItHas) {
    FrmBarra f;
    f.EndDesign();
    vb::StatusBar solo(&f, "sbSolo");
    solo.AddPanel("MENSAJE");
    CargarBarraEstado(solo, "Procesando");
    EXPECT_EQ(panel(solo, "MENSAJE"), "Procesando");
    EXPECT_THROW(solo.Panels("SERVER"), vb::Error);
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(AspectoFormulariosTest, SetUpGivesTheIconAndTheToolbarStyleAndFrmMdiOnlyTheIcon) {
    QPixmap dibujo(16, 16);
    dibujo.fill(Qt::darkBlue);
    const QIcon anterior = QGuiApplication::windowIcon();
    QGuiApplication::setWindowIcon(QIcon(dibujo));
    gGlobales().gFlatToolbars = vb::Variant(int32_t(0));  // raised, not the bars' flat default

    FrmBarra f;
    f.EndDesign();
    PrepararFormulario(f);
    EXPECT_FALSE(f.Icon().isNull());
    EXPECT_EQ(f.Utilvex1.StyleBar(), 0);
    EXPECT_EQ(f.Util0011.StyleBar(), 0);

    FrmBarra mdi("frmMDI");
    mdi.EndDesign();
    PrepararFormulario(mdi);
    EXPECT_FALSE(mdi.Icon().isNull());
    EXPECT_EQ(mdi.Utilvex1.StyleBar(), 1) << "the MDI form gets its icon and nothing else";
    QGuiApplication::setWindowIcon(anterior);
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(AspectoFormulariosTest, TheSkinNumberOfTheUserAndDatabaseChoosesTheSkin) {
    const QString f = vb::App::path() + "/Styles/";
    const struct {
        const char* valor;  // nullptr: no value in the INI file
        QString ruta, ini, ventana;
    } casos[] = {
        {nullptr, f + "iTunes", "Normalitunes.ini", "#dcdcdc"},
        {"1", f + "Vista.cjstyles", "", "#eef3fa"},
        {"2", f + "WinXP.Luna.cjstyles", "", "#ece9d8"},
        {"3 azul", f + "WinXP.Royale.cjstyles", "", "#ebe9ed"},
        {"7", f + "Office2007.cjstyles", "", "#d5e4f2"},
        {"Plata", f + "Office2007.cjstyles", "", "#d5e4f2"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor ? c.valor : "(none)");
        if (c.valor) suite::gArchivoIni().GrabaIni("QZ000pr.INI", seccion(), "Styles", c.valor);
        FrmBarra form;
        form.EndDesign();
        AplicarSkin(form);
        EXPECT_EQ(form.SkinFramework1.Calls(),
                  (QStringList{QStringLiteral("LoadSkin(%1, %2)").arg(c.ruta, c.ini), "ApplyWindow(FrmBarra)",
                               "ApplyOptions=1"}));
        EXPECT_EQ(form.SkinFramework1.ApplyOptions() & 1, 1);
        EXPECT_EQ(form.palette().color(QPalette::Window).name(), c.ventana);
    }
}

TEST_F(AspectoFormulariosTest, WithoutTheSkinFileOrTheControlTheFormStaysAsItIs) {
    QDir(vb::App::path() + "/Styles/iTunes").removeRecursively();
    FrmBarra form;
    form.EndDesign();
    const QColor antes = form.palette().color(QPalette::Window);
    AplicarSkin(form);
    EXPECT_FALSE(form.SkinFramework1.Loaded());
    EXPECT_EQ(form.palette().color(QPalette::Window), antes);

    vb::Form sinSkin("frmSinSkin");
    sinSkin.EndDesign();
    AplicarSkin(sinSkin);
    EXPECT_TRUE(op.prompts().isEmpty());
}

}  // namespace
