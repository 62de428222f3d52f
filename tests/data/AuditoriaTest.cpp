// Audit rows of voucher actions and rows of failed scripts, written silently.
#include "BaseDemoTest.h"

#include "data/Auditoria.h"
#include "data/ListaCampos.h"
#include "data/Utilidades.h"
#include "platform/suite/InfoSistema.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Strings.h"

namespace {

// Writes audit and error rows through RegistrarAccionComprobante and RegistrarError, then reads
// them back from the demo database and compares them column by column. ultimaAccion fetches the
// row with the highest ID, so a check must come straight after the insert it is about. texto
// returns a column with its padding kept, which lets the tests pin stored widths as well as
// contents. The logged user, the additional parameter and the clock are shared state that tests
// set before the call whose row depends on them.
class AuditoriaTest : public BaseDemoTest {
protected:
    static ado::Recordset ultimaAccion() {
        return gDB().gCnn.Execute("SELECT * FROM V_MV_CPTEACCIONES WHERE ID = (SELECT MAX(ID) FROM V_MV_CPTEACCIONES)");
    }
    static QString texto(const ado::Recordset& rs, const char* campo) {
        return vb::CStr(rs.Fields(QString::fromLatin1(campo)).Value());
    }
};

}  // namespace

TEST_F(AuditoriaTest, FailedLoginLeavesOneRow) {
    gGlobales().gParametroAdicional = "UNIDARIOS";
    gGlobales().gUsuarioLogeado = "d'Artagnan";   // an apostrophe no longer loses the row
    const QDateTime antes = vb::Now();
    // The complement needs a variable here because the call writes back to it: it goes in empty
    // and comes out as "0".
    QString complemento;
    RegistrarAccionComprobante("", "", complemento, true, false, false, "Intento de inicio de sesion fallido", "", false);
    EXPECT_EQ(complemento, "0");
    ASSERT_EQ(cuenta("SELECT COUNT(*) FROM V_MV_CPTEACCIONES"), 1);

    const ado::Recordset fila = ultimaAccion();
    // An empty voucher type is still stored four characters wide, as blanks.
    EXPECT_EQ(texto(fila, "TC"), "    ");
    EXPECT_EQ(texto(fila, "IdComprobante"), "");
    EXPECT_EQ(vb::CLng(fila.Fields("IdComplemento").Value()), 0);
    EXPECT_EQ(texto(fila, "Tipo_accion"), "A");
    EXPECT_EQ(texto(fila, "Usuario"), "d'Artagnan");
    EXPECT_EQ(texto(fila, "PC"), suite::gInfoSistema().NombreMaquina());
    EXPECT_EQ(texto(fila, "SYSTEMUSER"), "Intento de inicio de sesion fallido");
    const QString proceso = texto(fila, "Proceso");
    // The column comes back at 255 characters exactly. Only its start is pinned: program name,
    // blank, gParametroAdicional, blank.
    EXPECT_EQ(proceso.size(), 255);
    EXPECT_TRUE(proceso.startsWith(NombrePrograma() + " UNIDARIOS "));
    EXPECT_EQ(texto(fila, "ProcesoLote"), "");
    EXPECT_EQ(texto(fila, "Cuenta"), "");
    const QDateTime fecha = fila.Fields("FECHAHORA").Value().dateValue();
    // secsTo is signed, hence the absolute value; two seconds leave room for a slow write and for
    // the dropped fraction.
    EXPECT_LE(std::abs(antes.secsTo(fecha)), 2);
    EXPECT_TRUE(gCamposValores().isEmpty());
}

TEST_F(AuditoriaTest, ActionKindLengthsAndVoucherFields) {
    struct Caso {
        bool alta, modificacion, error;
        const char* accion;
    };
    // The flags have a precedence: error wins over alta, alta over modificacion, and with none set
    // the action is "B". The first case sets all three and still gives "ER".
    for (const Caso& c : {Caso{true, true, true, "ER"}, Caso{true, true, false, "A"}, Caso{false, true, false, "M"},
                          Caso{false, false, false, "B"}}) {
        SCOPED_TRACE(c.accion);
        // Each argument probes a width. " FC" is padded on the left to four characters, the
        // 301-character text loses its final y at 255, and the account is trimmed to 18 characters
        // and then cut to 15.
        RegistrarAccionComprobante(" FC", "0001000000012A", "3", c.alta, c.modificacion, false, QString(300, 'x') + "y",
                                   "  1.1.01.001.0000001  ", c.error);
        const ado::Recordset fila = ultimaAccion();
        EXPECT_EQ(texto(fila, "Tipo_accion"), c.accion);
        EXPECT_EQ(texto(fila, "TC"), "  FC");
        EXPECT_EQ(texto(fila, "IdComprobante"), "0001000000012A");
        EXPECT_EQ(vb::CLng(fila.Fields("IdComplemento").Value()), 3);
        EXPECT_EQ(texto(fila, "SYSTEMUSER"), QString(255, 'x'));
        EXPECT_EQ(texto(fila, "Cuenta"), "1.1.01.001.0000");
    }
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MV_CPTEACCIONES"), 4);
}

// The server's date is taken inside the INSERT: stored to the second, as the literal of FechaServidor stores it.
TEST_F(AuditoriaTest, TheDateIsTheServersToTheSecondAsItsLiteralStoresIt) {
    // A stopped clock: both rows must fall in one second however slowly a loaded machine writes them.
    const QDateTime ahora(QDate(2026, 12, 15), QTime(10, 0, 0, 100));
    vb::SetClock([ahora] { return ahora; });
    RegistrarAccionComprobante(" FC", "1", "0", true, false, false, "", "", false);
    // This second row gets its date as a literal built from FechaServidor. Under the stopped clock
    // both dates must match, with the 100 milliseconds dropped.
    ejecuta(" INSERT INTO V_MV_CPTEACCIONES (TC,IdComprobante,IdComplemento,Tipo_accion,FECHAHORA) VALUES ('  FC','2',0,"
            "'A'," + suite::LiteralFecha(FechaServidor()) + ")");
    const auto guardada = [&](const char* id) {
        return leeDirecto(QStringLiteral("SELECT FECHAHORA FROM V_MV_CPTEACCIONES WHERE IDCOMPROBANTE = '%1'").arg(id));
    };
    ASSERT_TRUE(guardada("1"));
    EXPECT_EQ(*guardada("1"), "2026-12-15 10:00:00.000");
    EXPECT_EQ(guardada("1"), guardada("2"));
}

TEST_F(AuditoriaTest, FailedScriptRowAndSilenceWhenTablesAreGone) {
    QString proceso;
    RegistrarError("BEGIN TRANSACTION \r\rINSERT ...", proceso, 2627, "Clave duplicada");
    EXPECT_EQ(proceso, NombrePrograma());
    ado::Recordset fila = gDB().gCnn.Execute("SELECT * FROM AUX_ERR");
    ASSERT_FALSE(fila.Eof());
    EXPECT_EQ(vb::CStr(fila.Fields("Proceso").Value()), NombrePrograma());
    EXPECT_EQ(vb::CLng(fila.Fields("Error").Value()), 2627);
    // The description has a fixed width of 250: 15 characters of text and 235 blanks.
    EXPECT_EQ(vb::CStr(fila.Fields("Descripcion").Value()), "Clave duplicada" + QString(235, ' '));
    EXPECT_EQ(vb::CStr(fila.Fields("sql").Value()), "BEGIN TRANSACTION \r\rINSERT ...");
    EXPECT_EQ(vb::CStr(fila.Fields("Usuario").Value()), "OPERADOR");
    EXPECT_LE(std::abs(vb::Now().secsTo(fila.Fields("fecha").Value().dateValue())), 2);
    fila.Close();

    // A failed script that wrote a password keeps it out of the table, in the statement and in the description.
    ejecuta("DELETE FROM AUX_ERR");
    // Only the quoted value after Password is masked, with four asterisks for eight characters,
    // while the name 'juan' stays readable.
    RegistrarError("BEGIN TRANSACTION \r\rUPDATE TA_USUARIOS SET Password = 'Secreta1' WHERE Nombre = 'juan'\r",
                   proceso, 8152, "Valor truncado: Password = 'Secreta1'");
    fila = gDB().gCnn.Execute("SELECT * FROM AUX_ERR");
    ASSERT_FALSE(fila.Eof());
    EXPECT_EQ(vb::CStr(fila.Fields("sql").Value()),
              "BEGIN TRANSACTION \r\rUPDATE TA_USUARIOS SET Password = '****' WHERE Nombre = 'juan'\r");
    EXPECT_EQ(vb::Trim(vb::CStr(fila.Fields("Descripcion").Value())), "Valor truncado: Password = '****'");
    fila.Close();

    // With its table dropped the insert cannot succeed; the call must neither throw nor show a
    // box.
    ejecuta("DROP TABLE V_MV_CPTEACCIONES");
    QString complemento = "1";
    RegistrarAccionComprobante("FC", "1", complemento, true, false, false, "x", "", false);
    EXPECT_TRUE(op.prompts().isEmpty());
}
