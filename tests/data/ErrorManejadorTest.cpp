// A form's handler that raises an error, under the form-test fixture: the common error report (AvisoError) shows
// it and the program goes on; the fixture's reset and demo database are what every form test starts from.
#include "FormTest.h"

#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "platform/vb/App.h"
#include "platform/vb/Regional.h"
#include "platform/vb/Conversions.h"
#include "platform/suite/ErrorLog.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/FormRef.h"
#include "platform/ui/TextBox.h"

#include <QFile>

namespace {

class FrmFalla : public vb::Form {
public:
    FrmFalla() : vb::Form(QStringLiteral("FrmFalla")) {
        SetWidth(4800);
        SetHeight(1800);
        txtPatente.Move(120, 120, 2400, 315);
        cmdGrabar.SetCaption(QStringLiteral("&Grabar"));
        cmdGrabar.Move(120, 600, 1500, 420);
        cmdGrabar.SetDefault(true);
        On(cmdGrabar, &vb::Events::Click, &FrmFalla::cmdGrabar_Click);
    }
    int grabados = 0;
    vb::TextBox txtPatente{this, QStringLiteral("txtPatente")};
    vb::CommandButton cmdGrabar{this, QStringLiteral("cmdGrabar")};

private:
    void cmdGrabar_Click() {
        // A statement on a table that does not exist: the data layer raises the error.
        gDB().gCnn.Execute(QStringLiteral("UPDATE NO_EXISTE SET A = 1"));
        ++grabados;
    }
};

inline vb::FormRef<FrmFalla> gFrmFalla;

using ErrorManejadorTest = FormTest;

TEST_F(ErrorManejadorTest, TheErrorReportShowsItAndTheProgramGoesOn) {
    FormDriver d(*gFrmFalla);
    d.type("txtPatente", "AB123CD");
    op.answer(ui::vbOK, "NO_EXISTE");
    d.key("txtPatente", vb::vbKeyReturn);
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_TRUE(op.prompts()[0].title.contains("FrmFalla.cmdGrabar_Click"));
    EXPECT_TRUE(op.prompts()[0].title.contains("Aviso al operador"));
    EXPECT_EQ(op.prompts()[0].buttons, ui::vbCritical);
    EXPECT_GT(QFile(suite::RutaLogComun()).size(), 0);
    EXPECT_EQ(gFrmFalla->grabados, 0);
    EXPECT_TRUE(gFrmFalla->isVisible());
    d.type("txtPatente", "X");
    EXPECT_EQ(gFrmFalla->txtPatente.Text(), "AB123CDX");
}

TEST_F(ErrorManejadorTest, TheFixtureStartsFromTheDemoDatabaseAndResetsTheProcess) {
    ado::Recordset rs = gDB().gCnn.Execute(QStringLiteral("SELECT COUNT(*) FROM TA_USUARIOS"));
    EXPECT_GT(vb::CLng(rs.Fields(0).Value()), 0);
    gFrmFalla->txtPatente.SetText("X");
    ASSERT_TRUE(gFrmFalla.IsLoaded());
    vb::Regional us = vb::Regional::argentina();
    us.decimalSeparator = u'.';
    vb::Regional::set(us);
    vb::App::SetCommand("/SERVIDOR=OTRO");
    gGlobales().gCaja = "9";
    ResetProcessState(&op, programFolder());
    EXPECT_FALSE(gFrmFalla.Exists());
    EXPECT_FALSE(gDB().gOpenFlag);
    EXPECT_EQ(vb::Regional::current().decimalSeparator, u',');
    EXPECT_EQ(gGlobales().gCaja, "1");
    EXPECT_NE(vb::App::Command(), "/SERVIDOR=OTRO");
    EXPECT_EQ(vb::App::path(), programFolder());
}

}  // namespace
