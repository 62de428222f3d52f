// The login check against TA_USUARIOS and the statements of the login and the access trail.
#include "InicioTest.h"

#include "app/ControlAcceso.h"
#include "platform/suite/InfoSistema.h"
#include "platform/suite/UtilTextos.h"

namespace {

class ControlAccesoTest : public InicioTest {
protected:
    void SetUp() override {
        InicioTest::SetUp();
        IniciarAplicacion(false, demo("ADMIN", "admin"));
        ado::Connection cn = gDB().gCnn;
        cn.Execute("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, PASSWORD) VALUES ('VIAJANTE', 'OTRO', '~1ejWdbMP37Y0=')");
        cn.Execute("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, PASSWORD) VALUES ('D''ANGELO', 'qz000pr', 'Clave')");
    }
};

}  // namespace

TEST_F(ControlAccesoTest, TheUsersRowOfThisSuiteDecides) {
    struct Caso {
        const char* usuario;
        const char* clave;
        bool valido;
        const char* logeado;  // gUsuarioLogeado afterwards
    } casos[] = {
        {"OPERADOR", "operador", true, "OPERADOR"},
        {"OPERADOR", "OPERADOR", true, "OPERADOR"},       // passwords compare ignoring case
        {" operador ", "operador", true, " operador "},   // the name is trimmed for the search only
        {"OPERADOR", "mala", false, "OPERADOR"},          // a wrong password still names the user
        {"VIAJANTE", "operador", false, "antes"},         // a row of another system does not count
        {"NADIE", "", false, "antes"},
        {"D'ANGELO", "clave", true, "D'ANGELO"},          // an apostrophe is a literal's, not the statement's
        {"x' OR '1'='1", "", false, "antes"},
        {"empresa", "cualquiera", true, "empresa"},       // the database's own name, unconfigured login
    };
    for (const Caso& c : casos) {
        gGlobales().gUsuarioLogeado = "antes";
        EXPECT_EQ(ValidarUsuario(QString(c.usuario), QString(c.clave)), c.valido) << c.usuario;
        EXPECT_EQ(gGlobales().gUsuarioLogeado, c.logeado) << c.usuario;
    }
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST(SentenciasAcceso, GoldenTexts) {
    EXPECT_EQ(SentenciaValidarUsuario(" ana ", "unidarios"),
              "SELECT * FROM TA_USUARIOS WHERE NOMBRE = 'ana' AND (SISTEMA = 'qz000pr' OR SISTEMA = 'DORS')");
    EXPECT_EQ(SentenciaValidarUsuario("O'Neil", "tormek"),
              "SELECT * FROM TA_USUARIOS WHERE NOMBRE = 'O''Neil' AND SISTEMA = 'TORMEK'");
    EXPECT_EQ(SentenciaTareaAcceso("ana", "unidarios"),
              "SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre  FROM TA_TAREAS  with(nolock) "
              "INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave  WHERE (TA_TAREAS.USUARIO = 'ana ') AND "
              "(TA_MENU.Proceso LIKE '%unidarios%')");
}

TEST_F(InicioTest, AnOracleServerBuildsItsConnectionString) {
    // No Oracle driver here: the connection fails and the operator gives up, which ends the program.
    op.answer(ui::vbNo, "Desea Intentarlo Nuevamente");
    QString parametros = " ; @server=#x/ORA1:1521; @dbname=VENTAS; @usuario=ana; @Password=secreta; @Caja=1;";
    QString cadena;
    EXPECT_THROW(IniciarAplicacion(false, parametros, cadena, 3), ui::ProgramEnded);
    EXPECT_EQ(cadena, "Provider=OraOLEDB.Oracle.1;Data Source=VENTAS;User Id=ana;Password=secreta;");
    EXPECT_EQ(gDB().gServidor, "ORA1");

    // A string passed in is used unchanged.
    reinicia();
    op.answer(ui::vbNo, "Desea Intentarlo Nuevamente");
    cadena = "Provider=OraOLEDB.Oracle.1;Data Source=OTRA;User Id=x;Password=y;";
    EXPECT_THROW(IniciarAplicacion(false, parametros, cadena, 3), ui::ProgramEnded);
    EXPECT_EQ(cadena, "Provider=OraOLEDB.Oracle.1;Data Source=OTRA;User Id=x;Password=y;");
}

TEST_F(InicioTest, WithoutAStringTheWorkstationsIniSectionCanGiveOne) {
    suite::InfoSistema info;
    const QString conexion = info.NombreMaquina().toUpper() + "|" + info.UsuarioSistema().toUpper() + "BaseDeDatos";
    ini(conexion, "Servidor", ado::embeddedServer());
    ini(conexion, "DbName", "EMP|RESA");
    // Stored values are read through Desencripta; a clear one is read as it is.
    ini(conexion, "Usuario", suite::gUtilTextos().Encripta("ADMIN "));
    ini(conexion, "UserPassWord", "admin");
    IniciarAplicacion(true, "  ");
    EXPECT_EQ(gDB().gDBName, "EMPRESA");
    EXPECT_EQ(gGlobales().gUsuarioLogeado, "ADMIN");
    EXPECT_EQ(gGlobales().gCaja, "1");
}
