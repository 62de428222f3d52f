// The configuration store on the demo database: result conventions, the writer's round trip, and the statistics
// database's copy.
#include "BaseDemoTest.h"

#include "data/Configuracion.h"

namespace {

class ConfiguracionTest : public BaseDemoTest {
protected:
    static int filas(const QString& clave, ado::Connection cn = gDB().gCnn) {
        return cuenta("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = '" + clave + "'", cn);
    }
};

}  // namespace

TEST_F(ConfiguracionTest, ReadersAnswerBlankForMissingEmptyForNullAndNothingWithoutConnection) {
    ejecuta("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', 'NULA', NULL, 'aux')");
    ejecuta("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('OTRO', 'SOLA', 'v', 'lista')");

    QString aux = "sin tocar";
    EXPECT_EQ(Cfg("NO_EXISTE", aux), " ");
    EXPECT_EQ(aux, "");
    EXPECT_EQ(Cfg("  nula ", aux), "");   // trimmed, found whatever the case
    EXPECT_EQ(aux, "aux");
    EXPECT_EQ(Cfg("sola", aux, "datos"), "v");   // the general group finds the key in any group
    EXPECT_EQ(aux, "lista");
    EXPECT_EQ(Cfg("SOLA", aux, "CAJA"), " ");
    EXPECT_EQ(Cfg("SOLA", aux, "otro"), "v");
    EXPECT_EQ(Cfg("THEME"), "1");
    ejecuta("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'THEME'");
    EXPECT_EQ(Cfg("theme"), "1");
    EXPECT_EQ(Cfg("NOMBRE"), "Transportes del Litoral S.A.");

    EXPECT_EQ(CfgAux("NO_EXISTE"), " ");
    EXPECT_EQ(CfgAux("sola"), "lista");
    EXPECT_EQ(CfgAux("SOLA", "v"), "lista");
    EXPECT_EQ(CfgAux("SOLA", "w"), " ");

    // An apostrophe in a key is part of the key, not of the statement: no error, no row.
    EXPECT_EQ(Cfg("X' OR '1'='1"), " ");

    gDB().gOpenFlag = false;
    aux = "sin tocar";
    EXPECT_EQ(Cfg("THEME", aux), "");
    EXPECT_EQ(aux, "sin tocar");
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(ConfiguracionTest, WriterRoundTripFindsTheKeyAsStored) {
    GrabaCfg("  nueva clave  ", "  valor  ", "", false, "DATOS", true, false);
    EXPECT_EQ(filas("NUEVA CLAVE"), 1);
    EXPECT_EQ(consulta("SELECT CLAVE FROM TA_CONFIGURACION WHERE CLAVE = 'NUEVA CLAVE'").stringValue(), "NUEVA CLAVE");
    EXPECT_EQ(consulta("SELECT GRUPO FROM TA_CONFIGURACION WHERE CLAVE = 'NUEVA CLAVE'").stringValue(), "DATOS");
    EXPECT_TRUE(consulta("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'NUEVA CLAVE'").isNull());
    QString aux = "x";
    EXPECT_EQ(Cfg("Nueva Clave", aux), "valor");
    EXPECT_EQ(aux, "");

    // Given with blanks again, the key updates its row instead of adding another.
    GrabaCfg(" nueva clave", "otro", "a,b,c");
    GrabaCfg("NUEVA CLAVE ", "  con blancos  ", "", false, "DATOS", false);
    EXPECT_EQ(filas("NUEVA CLAVE"), 1);
    EXPECT_EQ(Cfg("NUEVA CLAVE", aux), "  con blancos  ");
    EXPECT_EQ(aux, "a,b,c");   // an empty ValorAux keeps the stored one

    GrabaCfg("O'Hara", "irlandes");
    EXPECT_EQ(Cfg("o'hara"), "irlandes");

    GrabaCfg("nueva clave", "", "", false, "DATOS", true, true);
    EXPECT_EQ(filas("NUEVA CLAVE"), 0);
    GrabaCfg("NUNCA GRABADA", "x", "", false, "DATOS", true, true);
    EXPECT_EQ(filas("NUNCA GRABADA"), 0);

    // Another group is part of the row's identity.
    GrabaCfg("PIVA", "19", "", false, "BaseDeDatos");
    EXPECT_EQ(filas("PIVA"), 2);
    EXPECT_EQ(Cfg("PIVA", aux, "BASEDEDATOS"), "19");
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(ConfiguracionTest, BlankTableNameIsSetByTheFirstReadAndUsedByLaterWrites) {
    ASSERT_TRUE(gGlobales().gTablaConfiguracion.isEmpty());
    GrabaCfg("ANTES", "1");
    EXPECT_EQ(filas("ANTES"), 1);
    gGlobales().gTablaConfiguracion = "  ";
    EXPECT_EQ(Cfg("ANTES"), "1");
    EXPECT_EQ(gGlobales().gTablaConfiguracion, "TA_CONFIGURACION");

    // A writer on a table that is not there: the data layer reports it, and every further step is passed over.
    gGlobales().gTablaConfiguracion = "TA_NO_EXISTE";
    op.answer(ui::vbAbort, "TA_NO_EXISTE");
    GrabaCfg("DESPUES", "1");
    gGlobales().gTablaConfiguracion = "TA_CONFIGURACION";
    EXPECT_EQ(filas("DESPUES"), 0);
}

TEST_F(ConfiguracionTest, StatisticsCopyIsItsOwnDatabase) {
    conecta(gDBEstadisticas(), "ESTADISTICAS");
    GrabaCfgQM(" timeout ", "  120 ", "  nota  ", false, "BaseDeDatos", false);
    QString aux;
    EXPECT_EQ(CfgQM("TIMEOUT", aux), "  120 ");
    EXPECT_EQ(aux, "nota");   // always trimmed
    EXPECT_EQ(consulta("SELECT GRUPO FROM TA_CONFIGURACION WHERE CLAVE = 'TIMEOUT'", gDBEstadisticas().gCnn).stringValue(),
              "BaseDeDatos");
    EXPECT_EQ(Cfg("TIMEOUT"), " ");

    // The statistics key is found whatever group it was written in.
    GrabaCfgQM("timeout", "90");
    EXPECT_EQ(filas("TIMEOUT", gDBEstadisticas().gCnn), 1);
    EXPECT_EQ(CfgQM("timeout"), "90");
}
