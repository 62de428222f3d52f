// The connection dialog offscreen, driven with real keys and clicks: its list of registered connections, the hints
// of empty boxes, the Enter walk to "Conectar", Esc, registration, and the start-up reaching it.
#include "InicioTest.h"

#include "app/ConexionesRegistradas.h"
#include "app/frmAcceso.h"

#include <QFile>

namespace {

// Drives the dialog behind gfrmAcceso in two ways: directly through a FormDriver, and modally
// inside IniciarAplicacion, where steps queued with op.modal run against the open dialog. SetUp
// registers two connections, and the tests rely on their order: index 0 is the embedded demo
// company, index 1 the SUCURSAL entry with port 1533. Confirming sets `aceptar` and hides the form
// but leaves it loaded, so its boxes can still be read, and the typed user and password land in
// gGlobales().
class frmAccesoTest : public InicioTest {
protected:
    void SetUp() override {
        InicioTest::SetUp();
        RegistraEmpresaDemo();
        RegistrarConexion("SUCURSAL / SRV02", "sucursal", "sucursal", "sucursal", "srv02:1533");
    }
};

}  // namespace

TEST_F(frmAccesoTest, LoadingFillsTheListAndTheFirstEntryWithHintsInTheEmptyBoxes) {
    frmAcceso& f = gfrmAcceso.Get();
    FormDriver d(f);
    ASSERT_EQ(f.lstBases.ListCount(), 2);
    EXPECT_EQ(f.lstBases.List(0), "EMPRESA / (EMBEBIDO)");
    EXPECT_EQ(f.lstBases.ListIndex(), 0);
    EXPECT_EQ(f.TxtDbName.Text(), "EMPRESA");
    EXPECT_EQ(f.TxtServidor.Text(), ado::embeddedServer());
    // The hint is the box's real text, so code reading the user has to tell it from a typed name.
    EXPECT_EQ(f.TxtUserId.Text(), "Ingrese el usuario");
    EXPECT_EQ(f.TxtUserId.ForeColor(), 2u);
    EXPECT_EQ(f.TxtUserPassword.Text(), "");
    EXPECT_EQ(f.CboPlataformaDB.List(1), "ORACLE");

    // The entry with a port: the server in capitals without it, the port in its own box.
    d.click(f.lstBases, 1);
    EXPECT_EQ(f.TxtServidor.Text(), "SRV02");
    EXPECT_EQ(f.TxtPuerto.Text(), "1533");
    // The database name keeps the case it was registered in, unlike the server.
    EXPECT_EQ(f.TxtDbName.Text(), "sucursal");

    // An emptied box shows its hint, selected, so typing replaces it.
    escribe(d, f.TxtDbName, "");
    EXPECT_EQ(f.TxtDbName.Text(), "ingrese el nombre de la base de datos");
    d.type(f.TxtDbName, "VENTAS");
    EXPECT_EQ(f.TxtDbName.Text(), "VENTAS");
    d.checkLayout("frmAcceso");
}

TEST_F(frmAccesoTest, EnterWalksTheBoxesToConectarWhichTheNextEnterPresses) {
    frmAcceso& f = gfrmAcceso.Get();
    FormDriver d(f);
    d.focus(f.TxtUserId);
    d.type(f.TxtUserId, "ana");
    // 13 is the Enter key.
    d.key(f.TxtUserId, 13);
    EXPECT_EQ(d.focused(), &f.TxtUserPassword);
    d.type(f.TxtUserPassword, "Cl4ve");
    d.key(f.TxtUserPassword, 13);
    EXPECT_EQ(d.focused(), &f.TxtDbName);
    // Nothing is typed here or in the server box: loading filled both from the first entry, so
    // Enter just moves on.
    d.key(f.TxtDbName, 13);
    EXPECT_EQ(d.focused(), &f.TxtServidor);
    d.key(f.TxtServidor, 13);
    EXPECT_EQ(d.focused(), &f.bcAceptar);
    // Reaching the button must not press it; the dialog is still open and undecided.
    EXPECT_FALSE(f.aceptar);
    EXPECT_TRUE(f.isVisible());

    // Sent without naming a control, so it goes to the focused button.
    d.key(13);
    EXPECT_TRUE(f.aceptar);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.IsLoaded());
    EXPECT_EQ(gGlobales().gUsuarioLogeado, "ana");
    EXPECT_EQ(gGlobales().gPasswordUsuario, "Cl4ve");
}

TEST_F(frmAccesoTest, EscCancels) {
    frmAcceso& f = gfrmAcceso.Get();
    FormDriver d(f);
    // Something is typed first, so the empty password checked at the end shows that Esc discarded
    // it.
    d.type(f.TxtUserPassword, "x");
    d.key(27);
    EXPECT_FALSE(f.aceptar);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(gGlobales().gPasswordUsuario, "");
}

TEST_F(frmAccesoTest, RegistrarAddsTheEntryOnceWithoutTouchingTheWorkingConnection) {
    // Logs in first, so there is an open connection whose state and string can be compared after
    // registering.
    IniciarAplicacion(false, demo("OPERADOR", "operador"));
    const QString conexion = gDB().gConnString;
    frmAcceso& f = gfrmAcceso.Get();
    FormDriver d(f);
    escribe(d, f.TxtDbName, "deposito");
    escribe(d, f.TxtServidor, ado::embeddedServer());
    d.click(f.CmdRegistrar);
    ASSERT_EQ(f.lstBases.ListCount(), 3);
    // "deposito" was typed in small letters; the entry's name is put in capitals.
    EXPECT_EQ(f.lstBases.List(2), "DEPOSITO / (EMBEBIDO)");
    EXPECT_EQ(gDB().gCnn.State(), ado::adStateOpen);
    EXPECT_EQ(gDB().gConnString, conexion);
    EXPECT_EQ(gDB().gDBName, "EMPRESA");

    op.answer(ui::vbOK, "La conexion que intenta registrar ya existe");
    // Differs from the first registration only in case, yet counts as the same connection: both
    // give "DEPOSITO / (EMBEBIDO)".
    escribe(d, f.TxtDbName, "DEPOSITO");
    escribe(d, f.TxtServidor, ado::embeddedServer());
    d.click(f.CmdRegistrar);
    EXPECT_EQ(LeeConexionesRegistradas().size(), 3);

    op.answer(ui::vbOK, "coma");
    // A comma in the server is refused here, although the start-up string accepts one, as in
    // "h,1433".
    escribe(d, f.TxtServidor, "srv,1433");
    d.click(f.CmdRegistrar);
    EXPECT_EQ(LeeConexionesRegistradas().size(), 3);
}

TEST_F(frmAccesoTest, AStartUpWithoutUserAsksInTheDialogAndLogsTheTypedUserIn) {
    // Queued before the start-up call, which does not return until the dialog is closed.
    op.modal(FormDriver::modal([](FormDriver& d) {
        auto& f = d.form<frmAcceso>();
        EXPECT_EQ(f.TxtDbName.Text(), "EMPRESA");   // pre-filled from the string
        EXPECT_EQ(f.TxtServidor.Text(), ado::embeddedServer());
        d.focus(f.TxtUserId);
        d.type(f.TxtUserId, "OPERADOR");
        d.key(f.TxtUserId, 13);
        d.type(f.TxtUserPassword, "operador");
        d.key(f.TxtUserPassword, 13);
        d.key(f.TxtDbName, 13);
        d.key(f.TxtServidor, 13);
        EXPECT_EQ(d.focused(), &f.bcAceptar);
        d.key(13);
    }));
    // With no @usuario in the string the start-up has nobody to log in and opens the dialog;
    // server and database still come from the string.
    IniciarAplicacion(false, " ; @server=" + ado::embeddedServer() + "; @dbname=EMPRESA; @Caja=1;");
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_EQ(gGlobales().gUsuarioLogeado, "OPERADOR");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Control_Acceso WHERE Usuario = 'OPERADOR'"), 1);
    EXPECT_FALSE(gfrmAcceso.IsLoaded());  // the data-access object unloads it once read
}

TEST_F(frmAccesoTest, ConectarOnANewWorkstationRegistersFirstAndTheLoginGoesOn) {
    // Removes what SetUp registered, which is how a new workstation looks to the dialog.
    QFile::remove(RutaConexionesRegistradas());
    // The wrong password "mala" first brings this message, then the dialog below.
    op.answer(ui::vbOK, "incorrecto");
    op.modal(FormDriver::modal([](FormDriver& d) {
        auto& f = d.form<frmAcceso>();
        EXPECT_EQ(f.lstBases.ListCount(), 0);
        // Only the password is corrected; the other boxes keep what the start-up string gave them.
        escribe(d, f.TxtUserPassword, "operador");
        d.click(f.bcAceptar);
    }));
    IniciarAplicacion(false, demo("OPERADOR", "mala"));
    const QList<ConexionRegistrada> c = LeeConexionesRegistradas();
    // The single entry was added by "Conectar" itself, as the register had been deleted.
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c[0].Nombre, "EMPRESA / (EMBEBIDO)");
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_EQ(gDB().gCnn.State(), ado::adStateOpen);
    // One row, for the login that succeeded: the failed attempt leaves none.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Control_Acceso"), 1);
}

TEST_F(frmAccesoTest, ADoubleClickOnAnEntryConnectsToIt) {
    frmAcceso& f = gfrmAcceso.Get();
    FormDriver d(f);
    d.dblClick(f.lstBases, 1);
    EXPECT_TRUE(f.aceptar);
    EXPECT_FALSE(f.isVisible());
    // The double click also selects: loading had filled the boxes from entry 0, and they now hold
    // entry 1.
    EXPECT_EQ(f.TxtServidor.Text(), "SRV02");
    EXPECT_EQ(f.TxtDbName.Text(), "sucursal");
}
