// Opening and re-opening the connection of DB_Dll: connection strings, the engine each reaches, the
// administrator check, the connection dialog and the failure dialogs.
#include "BaseDemoTest.h"
#include "FormularioAccesoPrueba.h"

#include "platform/ado/Constants.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// Opens, refuses and re-opens connections through DB_Dll and checks what each attempt leaves in
// its fields: the connection string, the provider, the open flag and the administrator flag. A
// test either fills the login fields with datos, from which the string is built, or hands over a
// finished string. Boxes and dialogs are answered by entries queued in op, which must be there
// before the call that shows them. Loops call sinConexion before each case and then fetch gDB()
// again. The string below is compared character by character, including the blank in "Database =".
const QString kEmbebida = "PROVIDER=SQLOLEDB;Server=(embebido);Database =EMPRESA;UId=EMPRESA;Pwd=EMPRESA;";

class ConexionTest : public BaseDemoTest {
protected:
    // The demo database copied; each test starts from fresh objects, none connected.
    ConexionTest() : BaseDemoTest(false) {}
    // The base set-up runs first; then the factory is replaced, so that the connection dialog is
    // the test form OperaAcceso can fill in.
    void SetUp() override {
        BaseDemoTest::SetUp();
        setFabricaFormularioAcceso([] { return std::make_unique<FormularioAccesoPrueba>(); });
    }

    // The database name doubles as user and password, which is why EMPRESA appears three times in
    // the expected strings.
    static void datos(DB_Dll& db, const QString& servidor, const QString& base) {
        db.gServidor = servidor;
        db.gDBName = base;
        db.gUsuario = base;
        db.gUserPassWord = base;
    }
};

TEST_F(ConexionTest, ConnectionStringsAndTheEngineEachReaches) {
    struct Caso {
        QString servidor, extendido, proveedor, cadena, fuente;
    };
    const QString oracle = "Provider=OraOLEDB.Oracle.1;Data Source=EMPRESA;User Id=EMPRESA;Password=EMPRESA;";
    // A # at either end of the server name selects Oracle; gProveedor does not, since the second
    // case names the Oracle provider and still gets the SQL Server string. The extended text is
    // appended to the SQL Server string but left out of the Oracle one. An empty source means the
    // embedded database must answer.
    const QList<Caso> casos = {
        {"(embebido)", "", "", kEmbebida, ""},
        {"(embebido)", "Application Name=Flota;", "OraOLEDB.Oracle.1", kEmbebida + "Application Name=Flota;", ""},
        {"#ORA1", "Application Name=Flota;", "", oracle, "ODBC"},
        {"ORA1#", "", "", oracle, "ODBC"},
        {"127.0.0.1,1", "", "", "PROVIDER=SQLOLEDB;Server=127.0.0.1,1;Database =EMPRESA;UId=EMPRESA;Pwd=EMPRESA;",
         "ODBC"},
    };
    for (const Caso& c : casos) {
        sinConexion();
        DB_Dll& db = gDB();
        datos(db, c.servidor, "EMPRESA");
        db.gExtended = c.extendido;
        db.gProveedor = c.proveedor;
        // The arguments are: no dialog, cursor location 3 (client side), no given string, and as
        // the last one MuestraError false.
        db.OpenServerADODB(false, 3, QString(), false, false);
        EXPECT_EQ(db.gConnString, c.cadena) << c.servidor.toStdString();
        // An empty provider is filled with SQLOLEDB, while one already set is left alone.
        EXPECT_EQ(db.gProveedor, c.proveedor.isEmpty() ? "SQLOLEDB" : c.proveedor);
        if (c.fuente.isEmpty()) {
            // The embedded database answers.
            ASSERT_TRUE(db.gOpenFlag);
            EXPECT_EQ(db.gCnn.CursorLocation(), ado::adUseClient);
            EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TA_USUARIOS"), 2);
        } else {
            // A server: the ODBC layer was reached and refused; silent because MuestraError is false.
            EXPECT_FALSE(db.gOpenFlag) << c.servidor.toStdString();
            // This must stop the test when the list is empty, because the next line reads its
            // first entry.
            ASSERT_GT(db.gCnn.Errors().Count(), 0) << c.servidor.toStdString();
            EXPECT_EQ(db.gCnn.Errors()[0].Source, c.fuente);
        }
    }
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(ConexionTest, GivenConnectionStringIsUsedUntrimmedAndNotWrittenBack) {
    DB_Dll& db = gDB();
    db.gDBName = "EMPRESA";
    // The trailing blank is the probe: it would be missing from gConnString if the string were
    // trimmed or rebuilt. Cursor location 2 gives a server-side cursor.
    db.OpenServerADODB(false, 2, kEmbebida + " ", true, false);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gConnString, kEmbebida + " ");
    EXPECT_EQ(db.gCnn.CursorLocation(), ado::adUseServer);
}

TEST_F(ConexionTest, AdministratorDecidedByTheUsersRow) {
    struct Caso {
        const char* usuario;
        const char* administrador;  // nullptr: leave the demo value
        bool esperado;
    };
    // Only the value 1 makes an administrator: -1 and 2 do not, and neither does a user without a
    // row.
    const QList<Caso> casos = {
        {"ADMIN", nullptr, true}, {"OPERADOR", nullptr, false}, {"OPERADOR", "-1", false},
        {"OPERADOR", "2", false}, {"OPERADOR", "1", true},      {"NADIE", nullptr, false},
    };
    for (const Caso& c : casos) {
        sinConexion();
        datos(gDB(), "(embebido)", "EMPRESA");
        gGlobales().gUsuarioLogeado = c.usuario;
        // This first open also provides the connection through which the UPDATE below changes the
        // user's row.
        gDB().OpenServerADODB(false, 3, QString(), true, false);
        ASSERT_TRUE(gDB().gOpenFlag);
        // MuestraError false and the users table present: an administrator without reading the row.
        EXPECT_TRUE(gDB().gEsAdmin);
        if (c.administrador)
            ejecuta(
                QString("UPDATE TA_USUARIOS SET ADMINISTRADOR = %1 WHERE NOMBRE = 'OPERADOR'").arg(c.administrador));
        // The first open left the flag true, so it is cleared to make the second one earn it from
        // the row.
        gDB().gEsAdmin = false;
        gDB().OpenServerADODB(false, 3, QString(), true, true);
        EXPECT_EQ(gDB().gEsAdmin, c.esperado) << c.usuario << " " << (c.administrador ? c.administrador : "");
    }
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(ConexionTest, BlankDatabaseNameKeepsTheAdministratorFlag) {
    // datos is not called, so the database name is blank. The flag then keeps whatever it had:
    // false stays false, and the true set by hand survives another open.
    gDB().OpenServerADODB(false, 3, kEmbebida, true, true);
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_FALSE(gDB().gEsAdmin);
    gDB().gEsAdmin = true;
    gDB().OpenServerADODB(false, 3, kEmbebida, true, true);
    EXPECT_TRUE(gDB().gEsAdmin);
}

TEST_F(ConexionTest, OpenConnectionIsClosedOnceAndOpenedAgain) {
    datos(gDB(), "(embebido)", "EMPRESA");
    gDB().OpenServerADODB(false, 3, QString(), false, true);
    ASSERT_TRUE(gDB().gOpenFlag);
    // This copy refers to the same connection. It still compares equal after the second call, so
    // the object is closed and opened again, not replaced, and holders of a copy keep a working
    // connection.
    ado::Connection antes = gDB().gCnn;
    gDB().OpenServerADODB(false, 3, QString(), false, true);
    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_EQ(gDB().gCnn.State(), ado::adStateOpen);
    EXPECT_TRUE(gDB().gCnn == antes);
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(ConexionTest, DialogGivesTheDatabaseAsLoginWhateverTheUserBoxes) {
    gDB().gServidor = "SRV01";
    gDB().gDBName = "OTRA";
    gGlobales().gUsuarioLogeado = "OPERADOR";
    gGlobales().gPasswordUsuario = "secreta";
    VistaAcceso vista;
    // The user types pepe and x, yet the login below is EMPRESA for both: the dialog's user boxes
    // do not feed the connection. vista keeps what the form showed before it was filled in.
    op.modal([&](QWidget& w) { return OperaAcceso(w, {"EMPRESA", "(embebido)", "pepe", "x"}, &vista); });
    // The given Oracle string is a decoy: with the dialog requested, neither the platform shown
    // nor the final string follows it.
    gDB().OpenServerADODB(true, 3, "Provider=OraOLEDB.Oracle.1;Data Source=X;", true, true);

    EXPECT_EQ(vista.db, "OTRA");
    EXPECT_EQ(vista.servidor, "SRV01");
    EXPECT_EQ(vista.usuario, "OPERADOR");
    EXPECT_EQ(vista.clave, "secreta");
    EXPECT_EQ(vista.plataforma, 0);
    ASSERT_TRUE(gDB().gOpenFlag);
    EXPECT_EQ(gDB().gConnString, kEmbebida) << "the given string is replaced by the built one";
    EXPECT_EQ(gDB().gUsuario, "EMPRESA");
    EXPECT_EQ(gDB().gUserPassWord, "EMPRESA");
    EXPECT_EQ(gDB().gProveedor, "SQLOLEDB");
    EXPECT_FALSE(gDB().gEsAdmin) << "OPERADOR is no administrator";
}

TEST_F(ConexionTest, OracleChosenInTheDialogMarksTheServer) {
    // The mark is added only where none exists: "ORASRV" becomes "#ORASRV", while "ORA#SRV"
    // already has one inside and stays as typed.
    for (const QString& servidor : {QString("ORASRV"), QString("ORA#SRV")}) {
        sinConexion();
        op.modal([&](QWidget& w) { return OperaAcceso(w, {"EMPRESA", servidor, "", "", true}); });
        gDB().OpenServerADODB(true, 3, QString(), true, false);
        EXPECT_EQ(gDB().gServidor, servidor.contains('#') ? servidor : "#" + servidor);
        EXPECT_EQ(gDB().gProveedor, "OraOLEDB.Oracle.1");
        EXPECT_EQ(gDB().gConnString,
                  "Provider=OraOLEDB.Oracle.1;Data Source=EMPRESA;User Id=EMPRESA;Password=EMPRESA;");
        EXPECT_FALSE(gDB().gOpenFlag) << "no Oracle driver here";
    }
}

TEST_F(ConexionTest, CancelledDialogOpensNothing) {
    // The login is valid, so the connection stays closed because of the cancel and not because of
    // a failure.
    datos(gDB(), "(embebido)", "EMPRESA");
    op.modal([](QWidget& w) { return OperaAcceso(w, {"EMPRESA", "(embebido)", "", "", false, false}); });
    gDB().OpenServerADODB(true, 3, QString(), true, true);
    EXPECT_FALSE(gDB().gOpenFlag);
    EXPECT_EQ(gDB().gCnn.State(), ado::adStateClosed);
}

TEST_F(ConexionTest, RefusedConnectionAsksAndYesGoesBackToTheDialog) {
    datos(gDB(), "#ORA1", "EMPRESA");
    // The sequence is refusal, Yes, dialog, second attempt. The dialog replaces the Oracle server
    // with the embedded one, so the retry succeeds.
    op.answer(ui::vbYes, "Desea Intentarlo Nuevamente");
    op.modal([](QWidget& w) { return OperaAcceso(w, {"EMPRESA", "(embebido)", "", ""}); });
    gDB().OpenServerADODB(false, 3, QString(), false, true);

    ASSERT_EQ(op.prompts().size(), 2);
    const ui::Prompt& caja = op.prompts()[0];
    EXPECT_EQ(caja.title, " Error de Conexion a Base de Datos");
    EXPECT_EQ(caja.buttons, ui::vbYesNo + ui::vbCritical);
    // The box shows the first provider error as the refused attempt left it; the retry cleared the list.
    const QString proceso = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    // State, number, description and native code depend on the machine's ODBC layer, so they are
    // captured rather than compared. The process name is escaped because it may hold characters
    // special to a pattern, and the dot must match line breaks for a description of several lines.
    const QRegularExpression forma(
        "^ Estado de Sql: (\\w+)\rNumero de Error: (-?\\d+)\rDescripcion: (.*)\rCodigo Nativo: (-?\\d+)\r\r\n"
        "Nombre de Proceso: " +
            QRegularExpression::escape(proceso) +
            "\r\r\n\r\n1\\. Verifique el Usuario, contraseña y base de datos\r\n"
            "2\\. Verifique el nombre del servidor, quizas necesite agregarle el nombre de la instancia, por ejemplo : "
            "#ORA1\\\\DORSANK\r\n3\\. Verifique si el inicio de sesion para el usuario EMPRESA existe\r\n\r\n\r\n"
            " - Desea Intentarlo Nuevamente\\?\\?\\? $",
        QRegularExpression::DotMatchesEverythingOption);
    const auto m = forma.match(caja.text);
    EXPECT_TRUE(m.hasMatch()) << caja.text.toStdString();
    // The second group is the error number of the box.
    EXPECT_EQ(m.captured(2).toInt(), ado::err::E_FAIL_);

    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_EQ(gDB().gConnString, kEmbebida);
    EXPECT_EQ(gDB().gServidor, "(embebido)");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MA_CUENTAS"), 17);
}

TEST_F(ConexionTest, RefusedConnectionAnsweredNoLeavesItClosed) {
    datos(gDB(), "#ORA1", "EMPRESA");
    // A single answer and no dialog are queued: No must end the attempt at once.
    op.answer(ui::vbNo, "Desea Intentarlo Nuevamente");
    gDB().OpenServerADODB(false, 3, QString(), true, true);
    EXPECT_FALSE(gDB().gOpenFlag);
}

TEST_F(ConexionTest, FailureWithoutProviderErrorsShowsItsDescription) {
    datos(gDB(), "(embebido)", "EMPRESA");
    op.answer(ui::vbOK);
    // This failure adds no provider error, so the box shows the error's own description with an OK
    // button and offers no retry.
    gDB().OpenServerADODB(false, 3, "PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =/x/empresa.mdb;", true, true);
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_TRUE(op.prompts()[0].text.contains("Access")) << op.prompts()[0].text.toStdString();
    EXPECT_EQ(op.prompts()[0].buttons, ui::vbOKOnly);
    EXPECT_EQ(op.prompts()[0].title, "unidarios");
    EXPECT_FALSE(gDB().gOpenFlag) << "nothing was opened";
}

TEST_F(ConexionTest, ReconnectionPassesOverAClosedConnectionAndIsSilentOnEFail) {
    DB_Dll& db = gDB();
    datos(db, "(embebido)", "EMPRESA");
    // The string is set on the connection itself, since reconnecting uses the one held there.
    db.gCnn.setConnectionString(kEmbebida);
    db.ReintentaConectar();  // closing a closed connection (3704) is passed over
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(db.gCnn.CommandTimeout(), 90);

    // One failure is simulated: the first reconnection uses it up, silently and with the flag
    // false, and the next one succeeds.
    db.gCnn.SimulateLostConnection(1);
    db.ReintentaConectar();
    EXPECT_FALSE(db.gOpenFlag);
    EXPECT_TRUE(op.prompts().isEmpty());
    db.ReintentaConectar();
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TA_USUARIOS"), 2);
}

TEST_F(ConexionTest, StatisticsObjectReconnectsWithItsOwnLogin) {
    DB_Dll& principal = gDB();
    datos(principal, "(embebido)", "EMPRESA");
    principal.OpenServerADODB(false, 3, QString(), false, false);
    DB_Dll& estadisticas = gDBEstadisticas();
    // The second object gets a different login. SYSTEM_USER then shows whether its reconnection
    // kept that login or took the main object's.
    datos(estadisticas, "(embebido)", "QM_ESTADISTICAS");
    estadisticas.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(estadisticas.gOpenFlag);

    estadisticas.ReintentaConectar();
    ASSERT_TRUE(estadisticas.gOpenFlag);
    EXPECT_EQ(consulta("SELECT SYSTEM_USER", estadisticas.gCnn).stringValue(), "QM_ESTADISTICAS");
    EXPECT_EQ(consulta("SELECT SYSTEM_USER", principal.gCnn).stringValue(), "EMPRESA");
}

TEST_F(ConexionTest, ReconnectionFailingOtherwiseIsReportedAsAbrirRecordset) {
    op.answer(ui::vbAbort);
    // The string names a provider without a driver, so this reconnection fails with 3706 and not
    // with the E_FAIL that is passed over in silence. Abort leaves the object closed.
    gDB().gCnn.setConnectionString("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source =/x/empresa.mdb;");
    gDB().ReintentaConectar();  // no Access driver: error 3706
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_EQ(op.prompts()[0].title, "ADODB - AbrirRecordset Aviso al operador!!! - 5 ");
    EXPECT_TRUE(op.prompts()[0].text.startsWith("Ha ocurrido el Siguiente Error (3706) "));
    EXPECT_FALSE(gDB().gOpenFlag);
}

TEST_F(ConexionTest, AccessFileWithoutDriverIsAClearError) {
    DB_Dll& db = gDB();
    db.gProveedor = db.pJETOLEDB40();
    const QString archivo = tempFile("Empresa.mdb");
    // The file choice is queued for the search box and the OK for the error that follows. The
    // chosen path stays in gDBName even though opening fails, while gConnString stays empty.
    op.file(archivo);
    op.answer(ui::vbOK);
    db.OpenLocalADODB();
    ASSERT_EQ(op.prompts().size(), 2);
    EXPECT_EQ(op.prompts()[0].text, "Buscar Base de Datos");
    EXPECT_EQ(db.gDBName, archivo);
    EXPECT_TRUE(op.prompts()[1].text.startsWith("3706  Las bases de datos de Access no están disponibles"))
        << op.prompts()[1].text.toStdString();
    EXPECT_EQ(op.prompts()[1].buttons, ui::vbCritical);
    EXPECT_EQ(db.gCnn.State(), ado::adStateClosed);
    EXPECT_TRUE(db.gConnString.isEmpty());

    sinConexion();
    op.file(QString());  // cancelled: nothing opened, nothing asked
    gDB().OpenLocalADODB();
    // The list is cumulative: two earlier entries and the cancelled file box, with no error box
    // after it.
    EXPECT_EQ(op.prompts().size(), 3);
    EXPECT_EQ(gDB().gCnn.State(), ado::adStateClosed);
}

}  // namespace
