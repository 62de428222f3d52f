// The start-up routine end to end on the embedded demo company: connection, statistics time-out, configuration,
// lookup settings, login with its attempts and the access trail.
#include "InicioTest.h"

#include "app/ControlAcceso.h"
#include "data/ClaveLogin.h"
#include "data/Configuracion.h"
#include "platform/report/ImpresorReportes.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Login first and database last suits the tests, but EntradaAcceso lists database, server, user,
// password, so the values are reordered here. The braces leave acepta at its default of true, so
// OperaAcceso types the boxes and connects.
EntradaAcceso entrada(const QString& usuario, const QString& clave, const QString& base = "EMPRESA") {
    return {base, ado::embeddedServer(), usuario, clave};
}

// Counts audit rows on whatever connection gDB() holds when cuenta() runs. The tests use it to
// tell refusals inside the dialog, which leave a row, from a cancelled dialog, which leaves none.
const char* kFallido = "SELECT COUNT(*) FROM V_MV_CPTEACCIONES WHERE SYSTEMUSER = 'Intento de inicio de sesion fallido'";

// The text fields can stay empty: with acepta false OperaAcceso presses Esc before it types into a
// box.
EntradaAcceso cancela() {
    EntradaAcceso e;
    e.acepta = false;
    return e;
}

}  // namespace

// Two identities are checked side by side: the connection logs in as the database's own name,
// EMPRESA, while the person from the string, OPERADOR, is kept in gUsuarioLogeado and checked
// against the users table.
TEST_F(InicioTest, AParameterStringLogsTheUserInAndLeavesTheRunReady) {
    // demo() already ends with @Caja=1 and appends the extra text after it, so this string carries
    // two boxes, 1 and then 4.
    IniciarAplicacion(false, demo("OPERADOR", "operador", " @Caja=4;"));

    const DB_Dll& db = gDB();
    const Globales& g = gGlobales();
    ASSERT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gDBName, "EMPRESA");
    EXPECT_EQ(db.gUsuario, "EMPRESA");
    EXPECT_EQ(db.gUserPassWord, "EMPRESA");
    EXPECT_FALSE(db.gEsAdmin);
    EXPECT_EQ(g.gUsuarioLogeado, "OPERADOR");
    EXPECT_EQ(g.gPasswordUsuario, "operador");
    EXPECT_EQ(g.gCaja, "1");  // the first "@Caja" counts
    EXPECT_EQ(g.gTimeOut, 90);
    EXPECT_EQ(db.gCnn.CommandTimeout(), 90);
    EXPECT_EQ(db.gCnn.IsolationLevel(), 256);
    EXPECT_EQ(g.gCadenaDSN, "DSN=EMPRESA; UID=EMPRESA; PWD=EMPRESA");
    EXPECT_TRUE(g.gSeccionEstacion.contains('|'));
    EXPECT_EQ(g.gFlatToolbars.doubleValue(), 1.0);
    EXPECT_EQ(g.gCantidadDecimales, "2");  // the configuration was loaded

    const QString carpeta = programFolder() + '/';
    EXPECT_EQ(report::gImpresorReportes().CarpetaReportes(), carpeta);
    EXPECT_EQ(gConsulta().gConnString, db.gConnString);
    EXPECT_TRUE(gConsulta().gUsarMascarasConsultas);
    EXPECT_EQ(gConsulta().gRutaMascaraConsultas, carpeta + "consultas.qmb");
    EXPECT_EQ(QFileInfo(carpeta + "consultas.qmb").size(), 13222);

    // An ASSERT, because the field checks below read the current row and mean nothing unless
    // exactly one access record exists.
    ASSERT_EQ(cuenta("SELECT COUNT(*) FROM Control_Acceso"), 1);
    ado::Recordset rs = gDB().gCnn.Execute("SELECT * FROM Control_Acceso");
    EXPECT_EQ(rs.Fields("Usuario").Value().stringValue(), "OPERADOR");
    EXPECT_EQ(rs.Fields("NombreUsuario").Value().stringValue(), "OPERADOR");
    EXPECT_EQ(rs.Fields("Formulario").Value().stringValue(), "UNIDARIOS");
    EXPECT_EQ(rs.Fields("Tarea").Value().stringValue(), "FLOTA DE UNIDADES");  // the user's menu entry of the program
    // The time of entry differs on each run, so only its shape is checked: three two-digit groups
    // with slashes, a space, then hours and minutes without seconds.
    EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d$")
                    .match(rs.Fields("Ingreso").Value().stringValue())
                    .hasMatch());
    EXPECT_TRUE(op.prompts().isEmpty());
}

// Between the two runs the test changes the task rows, a configuration value and the lookup file.
// What the second run picks up or ignores shows which steps repeat: the configuration is loaded
// again too, while the connection and the file stay.
TEST_F(InicioTest, AReRunWithTheConnectionOpenRepeatsOnlyTheLoginAndTheTrail) {
    IniciarAplicacion(false, demo("OPERADOR", "operador"));
    const QString conexion = gDB().gConnString;
    // No menu entry of the program for the user: the login is the database name, so the task is the program's name.
    gDB().gCnn.Execute("DELETE FROM TA_TAREAS");
    // Stored after the first run loaded its configuration, so a 4 in gCantidadDecimales below can
    // only come from a second load.
    GrabaCfg("CANTIDADDECIMALES", vb::Variant(QString("4")));
    // An existing lookup-definition file is left as it is.
    QFile::resize(programFolder() + "/consultas.qmb", 1202);

    IniciarAplicacion(false, demo("ADMIN", "otra"));  // not read: the connection is open
    EXPECT_EQ(gGlobales().gUsuarioLogeado, "OPERADOR");
    EXPECT_EQ(gGlobales().gCantidadDecimales, "4");
    EXPECT_EQ(gDB().gConnString, conexion);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Control_Acceso"), 2);
    EXPECT_EQ(consulta("SELECT Tarea FROM Control_Acceso WHERE ID = 2").stringValue(), "UNIDARIOS");
    EXPECT_EQ(QFileInfo(programFolder() + "/consultas.qmb").size(), 1202);
}

// Four passwords fail but three rows are written: the one in the string ("tampoco") only brings
// the first message and opens the dialog, and each of the three "mala" typed there adds a row. The
// third refusal ends the program.
TEST_F(InicioTest, ThreeWrongPasswordsWriteThreeAuditRowsAndEndTheProgram) {
    // The whole conversation is scripted before the start-up call, which does not return until the
    // login is settled. The answers therefore stand in the order in which the prompts appear.
    op.answer(ui::vbOK, "El usuario o clave en la base de datos es incorrecto!");
    for (int i = 0; i < 3; ++i) {
        op.modal(OperaAcceso(entrada("OPERADOR", "mala")));
        op.answer(ui::vbOK, "Usuario o Clave incorrecta");
    }
    op.answer(ui::vbOK, "Demasiados intentos para iniciar sesión!");
    EXPECT_THROW(IniciarAplicacion(false, demo("OPERADOR", "tampoco")), ui::ProgramEnded);
    EXPECT_EQ(op.prompts().last().kind, ui::Prompt::End);
    EXPECT_EQ(cuenta(kFallido), 3);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Control_Acceso"), 0);
}

TEST_F(InicioTest, AFailedAttemptThenTheRightPasswordGoesOn) {
    op.answer(ui::vbOK, "incorrecto");
    // OperaAcceso keeps a pointer to this and fills it while the dialog is open, before typing, so
    // it must outlive the IniciarAplicacion call.
    VistaAcceso vista;
    op.modal(OperaAcceso(entrada("OPERADOR", "mala"), &vista));
    op.answer(ui::vbOK, "Usuario o Clave incorrecta");
    op.modal(OperaAcceso(entrada("operador", "OPERADOR")));
    IniciarAplicacion(false, demo("OPERADOR", "nada"));
    // The dialog opened with the run's values.
    EXPECT_EQ(vista.db, "EMPRESA");
    EXPECT_EQ(vista.servidor, ado::embeddedServer());
    EXPECT_EQ(vista.usuario, "OPERADOR");
    EXPECT_EQ(vista.clave, "nada");
    // VistaAcceso starts at -1, so 0 shows both that the dialog was read and that the first
    // platform of the list was selected.
    EXPECT_EQ(vista.plataforma, 0);
    // The name stays as typed, in lower case, although it matched the row of OPERADOR; the
    // password was accepted in upper case as well.
    EXPECT_EQ(gGlobales().gUsuarioLogeado, "operador");
    EXPECT_EQ(cuenta(kFallido), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Control_Acceso"), 1);
}

TEST_F(InicioTest, AcceptingAnotherDatabaseReconnectsWithItsNameAsLogin) {
    op.answer(ui::vbOK, "incorrecto");
    op.modal(OperaAcceso(entrada("ADMIN", "admin", "SUCURSAL")));
    IniciarAplicacion(false, demo("ADMIN", "mala"));
    EXPECT_EQ(gDB().gDBName, "SUCURSAL");
    EXPECT_EQ(gDB().gUsuario, "SUCURSAL");
    // Asked of the server, so it proves that the connection itself was replaced and not just the
    // names in gDB(). The access record below is likewise counted in SUCURSAL.
    EXPECT_EQ(consulta("SELECT SYSTEM_USER").stringValue(), "SUCURSAL");
    EXPECT_TRUE(gDB().gEsAdmin);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM Control_Acceso"), 1);
}

TEST_F(InicioTest, ACancelledLoginDialogEndsTheProgramAtOnce) {
    op.answer(ui::vbOK, "incorrecto");
    op.modal(OperaAcceso(cancela()));
    EXPECT_THROW(IniciarAplicacion(false, demo("OPERADOR", "mala")), ui::ProgramEnded);
    // The connection is still usable after ProgramEnded, which is why the audit rows can be
    // counted here.
    EXPECT_EQ(cuenta(kFallido), 0);
}

// With no user or no server in the string the dialog comes up without the "incorrecto" message, so
// no answer is scripted before it.
TEST_F(InicioTest, AMissingUserOrServerAsksForTheConnectionFirst) {
    // No user: the dialog opens with what the string gave; cancelling it ends the program.
    VistaAcceso vista;
    op.modal(OperaAcceso(cancela(), &vista));
    EXPECT_THROW(IniciarAplicacion(false, " ; @server=" + ado::embeddedServer() + "; @dbname=EMPRESA; @Caja=1;"),
                 ui::ProgramEnded);
    EXPECT_EQ(vista.db, "EMPRESA");
    EXPECT_EQ(vista.servidor, ado::embeddedServer());
    // The first half ended the program part-way, so the second needs fresh process-wide objects to
    // start as a new run.
    reinicia();

    // No server: the operator names it in the dialog, and the user typed there logs in.
    op.modal(OperaAcceso(entrada("ADMIN", "ADMIN")));
    IniciarAplicacion(false, " ; @dbname=EMPRESA; @usuario=ADMIN; @Password=admin; @Caja=1;");
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_EQ(gDB().gServidor, ado::embeddedServer());
    EXPECT_EQ(gGlobales().gUsuarioLogeado, "ADMIN");
}

TEST_F(InicioTest, TheDatabaseLoginPasswordIsASettingThatClosesTheShortcutLogins) {
    // Unconfigured, as the suite: the database's own name passes with any password, and the string's password
    // equal to the database is the marker of a password looked up from the user's row.
    IniciarAplicacion(false, demo("EMPRESA", ""));
    EXPECT_EQ(gGlobales().gUsuarioLogeado, "EMPRESA");
    reinicia();
    IniciarAplicacion(false, demo("OPERADOR", "empresa"));
    // The string said "empresa", which equals the database name ignoring case, so the password
    // kept is the one from the user's row.
    EXPECT_EQ(gGlobales().gPasswordUsuario, "operador");
    reinicia();

    // The section is keyed by database name. The loop at the end of the test relies on this
    // setting outlasting reinicia().
    ini("LoginBaseDeDatos", "EMPRESA", "R3al-Clave");
    EXPECT_EQ(ClaveLoginBase("EMPRESA"), "R3al-Clave");
    IniciarAplicacion(false, demo("OPERADOR", "R3al-Clave"));  // the marker is the login's own password now
    EXPECT_EQ(gDB().gUserPassWord, "R3al-Clave");
    EXPECT_EQ(gGlobales().gPasswordUsuario, "operador");
    EXPECT_FALSE(ValidarUsuario(QString("EMPRESA"), QString("EMPRESA")));
    EXPECT_FALSE(ValidarUsuario(QString("EMPRESA"), QString("")));
    EXPECT_TRUE(ValidarUsuario(QString("EMPRESA"), QString("R3al-Clave")));
    reinicia();

    // Both shortcuts from the start of the test are tried again with the setting in place: the
    // database's name as user, and its name as the password marker of an ordinary user. Each must
    // now lead to the dialog.
    for (const QString& usuario : {QString("EMPRESA"), QString("OPERADOR")}) {
        op.answer(ui::vbOK, "incorrecto");
        op.modal(OperaAcceso(cancela()));
        EXPECT_THROW(IniciarAplicacion(false, demo(usuario, "EMPRESA")), ui::ProgramEnded) << usuario.toStdString();
        reinicia();
    }
}

TEST_F(InicioTest, TheStatisticsDatabaseGivesTheCommandTimeOut) {
    IniciarAplicacion(false, demo("OPERADOR", "operador"));
    EXPECT_TRUE(gDBEstadisticas().gOpenFlag);
    EXPECT_EQ(consulta("SELECT SYSTEM_USER", gDBEstadisticas().gCnn).stringValue(), "QM_ESTADISTICAS");
    EXPECT_EQ(gGlobales().gTimeOut, 90);

    gDBEstadisticas().gCnn.Execute("UPDATE TA_CONFIGURACION SET VALOR = '120' WHERE CLAVE = 'TIMEOUT'");
    // Called directly, since the value is read when the statistics connection is made; the update
    // alone would leave gTimeOut at 90.
    ConectarEstadisticas();
    EXPECT_EQ(gGlobales().gTimeOut, 120);

    // Without the key: written with 0, and the time-out stays 90.
    gDBEstadisticas().gCnn.Execute("DELETE FROM TA_CONFIGURACION");
    ConectarEstadisticas();
    // The previous call left 120, so 90 shows that a missing key brings back the default instead
    // of keeping the last value. The stored 0 is not used as the time-out.
    EXPECT_EQ(gGlobales().gTimeOut, 90);
    EXPECT_EQ(consulta("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TIMEOUT' AND GRUPO = 'BaseDeDatos'",
                       gDBEstadisticas().gCnn)
                  .stringValue(),
              "0");

    // Its login is a setting.
    ini("Estadisticas", "Usuario", "OTRO");
    ConectarEstadisticas();
    EXPECT_EQ(consulta("SELECT SYSTEM_USER", gDBEstadisticas().gCnn).stringValue(), "OTRO");
}

// Text up to the first slash goes, then the colon and what follows it: "x/SRV01:1433" becomes
// "SRV01:1433" and then "SRV01". Later slashes stay, so "a/b/c" gives "b/c", and a name with
// neither mark is returned unchanged.
TEST(ExtraerNombreServidor, DropsQualifierAndPort) {
    EXPECT_EQ(ExtraerNombreServidor("x/SRV01:1433"), "SRV01");
    EXPECT_EQ(ExtraerNombreServidor("SRV01"), "SRV01");
    EXPECT_EQ(ExtraerNombreServidor("SRV01:1433"), "SRV01");
    EXPECT_EQ(ExtraerNombreServidor("a/b/c"), "b/c");
    EXPECT_EQ(ExtraerNombreServidor("(embebido)"), "(embebido)");
}
