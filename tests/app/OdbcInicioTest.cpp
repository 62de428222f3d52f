// The start-up through ODBC: a DSN of the SQLite ODBC driver stands in for the suite's SQL Server, as the smoke test
// of the server path. SQLite does not speak the system's T-SQL (table hints, TOP, batches of several statements), so
// those statements fail there and the operator passes over their error boxes; the connection through the DSN and
// the login check against the server's users must still work.
#include "InicioTest.h"

#include "app/ControlAcceso.h"
#include "platform/ui/ScriptedOperator.h"

#include <QFile>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

const QString kDriver = "/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so";

// Passes over every error box (Ignore) and answers other boxes with OK; records their texts.
class OperadorPermisivo : public ui::ScriptedOperator {
public:
    int msgBox(const QString& prompt, int buttons, const QString&) override {
        textos << prompt;
        return (buttons & 0xF) == ui::vbAbortRetryIgnore ? ui::vbIgnore : ui::vbOK;
    }
    QStringList textos;
};

}  // namespace

TEST_F(InicioTest, TheStartUpReachesALoggedInSessionThroughAnOdbcDataSource) {
    const QString archivo = tempFile("servidor.db");
    {
        ado::Connection cn;
        cn.Open("Driver=" + kDriver + ";Database=" + archivo + ";");
        for (const char* sql : {
                 "CREATE TABLE TA_USUARIOS (NOMBRE VARCHAR(50) PRIMARY KEY, SISTEMA VARCHAR(50), PASSWORD VARCHAR(255), "
                 "ADMINISTRADOR INTEGER NOT NULL DEFAULT 0)",
                 "INSERT INTO TA_USUARIOS VALUES ('OPERADOR', 'DORS', '~1ejWdbMP37Y0=', 0)",
                 "CREATE TABLE Control_Acceso (ID INTEGER PRIMARY KEY AUTOINCREMENT, Maquina VARCHAR(50), "
                 "Usuario VARCHAR(50), Formulario VARCHAR(100), Tarea VARCHAR(100), Ingreso VARCHAR(20), "
                 "NombreUsuario VARCHAR(50))",
             })
            cn.Execute(sql);
        cn.Close();
    }
    const QString odbcIni = tempFile("odbc.ini");
    {
        QFile f(odbcIni);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("[unidarios_prueba]\nDriver=" + kDriver + "\nDatabase=" + archivo + "\n").toLocal8Bit());
    }
    qputenv("ODBCINI", odbcIni.toLocal8Bit());

    OperadorPermisivo permisivo;
    ui::ScopedOperator alcance(permisivo);
#if defined(__SANITIZE_ADDRESS__)
    // unixODBC keeps what it read of odbc.ini to the end of the process; that is not ours to free.
    __lsan::ScopedDisabler sinFugas;
#endif
    // The statistics server is refused at once: the time-out stays 90.
    IniciarAplicacion(false, " ; @server=127.0.0.1,1; @dbname=EMPRESA; @usuario=OPERADOR; @Password=operador; "
                             "@ParametroAdicional=; dors@ ; @UsuarioLogeado = OPERADOR; @Caja=1;",
                      "DSN=unidarios_prueba;", 3);
    qunsetenv("ODBCINI");

    EXPECT_TRUE(gDB().gOpenFlag);
    EXPECT_TRUE(gDB().gCnn.ConnectionString().contains("DSN=unidarios_prueba"));
    EXPECT_FALSE(gDBEstadisticas().gOpenFlag);
    EXPECT_EQ(gGlobales().gTimeOut, 90);
    EXPECT_EQ(gGlobales().gUsuarioLogeado, "OPERADOR");
    // The login passed at once: no "wrong user" message (and no login dialog, which would have been unscripted).
    for (const QString& t : permisivo.textos) EXPECT_FALSE(t.contains("incorrect")) << t.toStdString();
    EXPECT_TRUE(ValidarUsuario(QString("OPERADOR"), QString("OPERADOR")));
    EXPECT_FALSE(ValidarUsuario(QString("OPERADOR"), QString("otra")));
}
