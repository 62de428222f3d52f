// Data scripts in one transaction, typed field assignment, the save-error messages and the record lookups.
#include "BaseDemoTest.h"

#include "data/ScriptsDatos.h"
#include "platform/suite/LiteralesSQL.h"

namespace {

// The counts in these tests rest on the demo database starting with two business units, one of
// them with code "   1". Inserting that code again is the standard way here to provoke a duplicate
// key.
class ScriptsDatosTest : public BaseDemoTest {
protected:
    // The initial values are markers: -1 and "previa" still present after a run mean that the call
    // did not write that output.
    struct Resultado {
        bool hayError = false;
        int32_t nativo = -1;
        QString sentencia = "previa";
        QString descripcion = "previa";
    };
    static Resultado corre(const QStringList& lote, bool ignoraDuplicado = false, bool ignoraFK = false,
                           bool mostrar = true) {
        Resultado r;
        // Set to true beforehand, so that a false result can come only from the call.
        r.hayError = true;
        GActualizarDatoScript(lote, r.hayError, r.nativo, ignoraDuplicado, ignoraFK, r.sentencia, r.descripcion, mostrar);
        return r;
    }
    static int unidades() { return cuenta("SELECT COUNT(*) FROM V_TA_UNIDADNEGOCIO"); }
    // Codes are passed already aligned to four characters, as in "  10". The code goes into the
    // SQL text unescaped, so it must not contain an apostrophe.
    static QString alta(const char* codigo) {
        return QString("INSERT INTO V_TA_UNIDADNEGOCIO (CODIGO, DESCRIPCION) VALUES ('%1', 'Nueva')").arg(codigo);
    }
};

}  // namespace

// A batch of blanks runs nothing: the error flag is cleared, but the number and the statement keep
// their markers. That tells it apart from a batch that ran, whose number is 0.
TEST_F(ScriptsDatosTest, CommitsAWholeBatchAndSkipsBlankEntries) {
    Resultado vacio = corre({"", "  ", ""});
    EXPECT_FALSE(vacio.hayError);
    EXPECT_EQ(vacio.nativo, -1);
    EXPECT_EQ(vacio.sentencia, "previa");

    const Resultado r = corre({"", alta("  10"), "", alta("  11"), ""});
    EXPECT_FALSE(r.hayError);
    EXPECT_EQ(r.nativo, 0);
    // The text handed back is the script from its BEGIN TRANSACTION to the last insert. It shows
    // no commit, which is why the rows are checked afterwards from a second connection.
    EXPECT_EQ(r.sentencia, "BEGIN TRANSACTION \r\r\r" + alta("  10") + "\r" + alta("  11") + "\r");
    EXPECT_EQ(unidades(), 4);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM AUX_ERR"), 0);
    // Committed: another workstation sees the rows.
    ado::Connection otra;
    otra.Open(gDB().gConnString);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_TA_UNIDADNEGOCIO WHERE DESCRIPCION = 'Nueva'", otra), 2);
}

TEST_F(ScriptsDatosTest, FailingMiddleStatementRollsBackTheWholeBatch) {
    // The second argument silences the duplicate-key message, nothing more: the error is still
    // returned and logged, and the batch is still undone. Codes 20 and 21 would have been accepted
    // on their own, so a count still at two shows the rollback covers the statements on both sides
    // of the failure.
    const Resultado silenciado = corre({alta("  20"), alta("   1"), alta("  21")}, true);
    EXPECT_TRUE(silenciado.hayError);
    EXPECT_EQ(silenciado.nativo, 2627);
    // The numbered lines leave out the last error, and here the first is also the last. The
    // description has no "2627 : " line but is not empty.
    EXPECT_FALSE(silenciado.descripcion.contains("2627 : "));
    EXPECT_FALSE(silenciado.descripcion.isEmpty());
    EXPECT_EQ(unidades(), 2);
    // The log row survives the rollback of the batch it describes, so it has to be written outside
    // that transaction.
    ado::Recordset registro = gDB().gCnn.Execute("SELECT * FROM AUX_ERR");
    ASSERT_FALSE(registro.Eof());
    EXPECT_EQ(vb::CLng(registro.Fields("Error").Value()), 2627);
    EXPECT_EQ(vb::CStr(registro.Fields("Descripcion").Value()).trimmed(), "");
    EXPECT_EQ(vb::CStr(registro.Fields("sql").Value()), silenciado.sentencia);

    // Reported: the box lists every error but the last; the first decides the number.
    op.answer(ui::vbOK, "2627 : ");
    // Three statements fail: two duplicates and then a missing table. The box therefore has two
    // lines, both for 2627, and the 208 of the missing table is the one left out. The final insert
    // would succeed alone but is undone with the rest.
    const Resultado r = corre({alta("   1"), alta("   2"), "INSERT INTO NO_EXISTE (A) VALUES (1)", alta("  22")});
    EXPECT_TRUE(r.hayError);
    EXPECT_EQ(r.nativo, 2627);
    EXPECT_EQ(r.descripcion.count("\r\n"), 2);
    EXPECT_TRUE(r.descripcion.startsWith("2627 : "));
    EXPECT_FALSE(r.descripcion.contains("208 : "));
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_EQ(op.prompts()[0].title, "Aviso al Operador!");
    EXPECT_EQ(op.prompts()[0].text, r.descripcion);
    EXPECT_EQ(op.prompts()[0].buttons, ui::vbCritical);
    EXPECT_EQ(unidades(), 2);
    // One row for each failed batch, however many errors the batch had.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM AUX_ERR"), 2);
}

TEST_F(ScriptsDatosTest, ScriptThatCannotRunIsNeitherCommittedNorReportedAsSaved) {
    // With the connection closed both the script and the log entry fail, so two boxes appear. The
    // answers are queued in that order: first the failed log row, then the script's own report.
    gDB().gCnn.Close();
    op.answer(ui::vbIgnore, "Ha ocurrido el Siguiente Error (3709)");   // the failure row cannot be opened either
    op.answer(ui::vbOK, "3709 : ");
    const Resultado r = corre({alta("  30")});
    EXPECT_TRUE(r.hayError);
    EXPECT_EQ(r.nativo, 3709);
    EXPECT_EQ(op.prompts().back().title, "Aviso al Operador!");

    gDB().gCnn.Open(gDB().gConnString);
    EXPECT_EQ(unidades(), 2);
}

// Each case writes one text into a field of the single row, saves it and reads it back with a new
// query. The four-wide COD aligns "1" to the right, while the wider NOMBRE is trimmed; blanks
// become null in both. A bit turns an empty text or No into false and "x" into true. A date that
// does not exist, such as 31/02/2024, is stored as null instead of raising an error.
TEST_F(ScriptsDatosTest, AsignarValorCampoConvertsByFieldType) {
    ejecuta("CREATE TABLE PRUEBA_CAMPOS (ID int NOT NULL PRIMARY KEY, COD varchar(4) NULL, NOMBRE varchar(50) NULL, "
            "CANT int NULL, IMPORTE money NULL, ACTIVO bit NULL, FECHA datetime NULL)");
    ejecuta("INSERT INTO PRUEBA_CAMPOS (ID) VALUES (1)");
    struct Caso {
        const char* campo;
        const char* texto;
        vb::Variant guardado;
    };
    // Money is compared by its raw value in ten-thousandths: 1.234,56 is 12345600, and 1.500 is
    // fifteen hundred, so 15000000.
    const Caso casos[] = {
        {"[COD]", "1", vb::Variant("   1")},
        {"COD", "   ", vb::Variant::null()},
        {"NOMBRE", "  Juan  ", vb::Variant("Juan")},
        {"NOMBRE", "", vb::Variant::null()},
        {"CANT", "12", vb::Variant(int32_t(12))},
        {"IMPORTE", "1.234,56", vb::Variant(vb::Currency::fromRaw(12345600))},
        {"IMPORTE", "12,5", vb::Variant(vb::Currency::fromRaw(125000))},
        {"IMPORTE", "1.500", vb::Variant(vb::Currency::fromRaw(15000000))},  // the point groups thousands
        {"ACTIVO", "", vb::Variant(false)},
        {"ACTIVO", "x", vb::Variant(true)},
        {"ACTIVO", "No", vb::Variant(false)},
        {"FECHA", "31/02/2024", vb::Variant::null()},
        {"FECHA", "29/02/2024", vb::Variant(QDate(2024, 2, 29))},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " <- " + c.texto);
        ado::Recordset rs;
        // The row is edited through the recordset, so it is opened with a dynamic cursor and
        // optimistic locking.
        rs.Open("SELECT * FROM PRUEBA_CAMPOS", gDB().gCnn, ado::adOpenDynamic, ado::adLockOptimistic);
        QString campo = QString::fromLatin1(c.campo);
        AsignarValorCampo(rs, campo, QString::fromLatin1(c.texto));
        // The call removes the brackets from the caller's variable; the query below uses the name
        // in that form.
        EXPECT_FALSE(campo.contains('['));
        rs.Update();
        rs.Close();
        const vb::Variant leido = consulta("SELECT " + campo + " FROM PRUEBA_CAMPOS");
        if (c.guardado.isNull()) {
            EXPECT_TRUE(leido.isNull());
        } else {
            EXPECT_TRUE(leido == c.guardado) << vb::CStr(leido).toStdString();
        }
    }
}

// Covers the three ways out. A conversion error and a duplicate key each show their own box and
// return 0, whatever the button; any other error goes to the common report and returns the button
// pressed.
TEST_F(ScriptsDatosTest, ErrorActualizarDatosExplainsTheFailure) {
    op.answer(ui::vbOK, "En el campo: Importe");
    EXPECT_EQ(ErrorActualizarDatos(vb::Error(3421, "tipo"), "Importe"), 0);
    EXPECT_EQ(op.prompts().back().title, "Error en conversion de datos");
    EXPECT_TRUE(op.prompts().back().text.startsWith("Verifique las siguientes opciones: \r\n\r\n1) Ha ingresado"));

    // A duplicate key reported by the server.
    try {
        // The failure is caught because only its trace matters: it stays in the connection's error
        // list, from which the message takes the 2627. The list must be empty after the report, so
        // that a later one does not find an old error.
        ejecuta(alta("   1"));
    } catch (const vb::Error&) {
    }
    ASSERT_GT(gDB().gCnn.Errors().Count(), 0);
    op.answer(ui::vbOK, "Descripcion del Error: 2627 - ");
    EXPECT_EQ(ErrorActualizarDatos(vb::Error(-2147217873, "dup"), "Codigo"), 0);
    EXPECT_EQ(op.prompts().back().title, "Clave Duplicada");
    EXPECT_TRUE(op.prompts().back().text.endsWith(
        "\r\n\r\nLa grabacion se ha cancelado... Cambie el campo principal e intente grabar nuevamente"));
    EXPECT_EQ(gDB().gCnn.Errors().Count(), 0);

    // Anything else goes to the common report, whose answer is passed on.
    op.answer(ui::vbRetry, "otra cosa");
    EXPECT_EQ(ErrorActualizarDatos(vb::Error(5, "otra cosa"), "Codigo"), ui::vbRetry);
    EXPECT_TRUE(op.prompts().back().title.contains("Actualizar Datos"));
}

TEST_F(ScriptsDatosTest, AbrirRegistroByKindOrCondition) {
    // The stored code is "   1", so an exact comparison with "1" would find nothing.
    EXPECT_TRUE(AbrirRegistro("V_TA_UNIDADNEGOCIO", "1", "CODIGO"));   // compared trimmed
    EXPECT_FALSE(AbrirRegistro("V_TA_UNIDADNEGOCIO", "9", "CODIGO"));
    EXPECT_FALSE(AbrirRegistro("V_TA_UNIDADNEGOCIO", "1' OR '1'='1", "CODIGO"));
    // Kind 3 reads the number at the start of the text: "2025abc" looks for 2025.
    EXPECT_TRUE(AbrirRegistro("MV_EJERCICIOS", "2025abc", "PERIODO", nullptr, 3));
    // The date kind takes the caller's literal as it is: the helper's, the server's own unambiguous form, a function.
    for (const QString& fecha : {suite::LiteralFecha(QDateTime(QDate(2025, 1, 1), QTime()), false),
                                 suite::LiteralFecha(QDateTime(QDate(2025, 1, 1), QTime(0, 0))), QString("'20250101'"),
                                 QString(" '01/01/2025' ")})
        EXPECT_TRUE(AbrirRegistro("MV_EJERCICIOS", fecha, "[FECHA DESDE]", nullptr, 7)) << fecha.toStdString();
    EXPECT_FALSE(AbrirRegistro("MV_EJERCICIOS", suite::LiteralFecha(QDateTime(QDate(2025, 1, 2), QTime())),
                               "[FECHA DESDE]", nullptr, 7));
    // The day after 20241231 is the start date stored, so the row is found only if the server
    // evaluates the function. Quoted as a text it would not match.
    EXPECT_TRUE(AbrirRegistro("MV_EJERCICIOS", "DATEADD(day, 1, '20241231')", "[FECHA DESDE]", nullptr, 7));
    EXPECT_FALSE(AbrirRegistro("MV_EJERCICIOS", "2020", "PERIODO", nullptr, 5));

    ado::Recordset rs;
    // Kind 8 ignores the value and the field and searches by the condition alone, which may come
    // with its own where or without it.
    ASSERT_TRUE(AbrirRegistro("V_TA_UNIDADNEGOCIO", "", "", &rs, 8, " where PDV = '0007'"));
    EXPECT_EQ(vb::CStr(rs.Fields("DESCRIPCION").Value()), "Deposito Rosario");
    EXPECT_TRUE(AbrirRegistro("V_TA_UNIDADNEGOCIO", "", "", &rs, 8, "PDV = '0003'"));
    EXPECT_EQ(vb::CStr(rs.Fields("DESCRIPCION").Value()), "Casa Central");
    // A WHERE inside the condition's literal is no clause of it: the keyword is still added.
    EXPECT_FALSE(AbrirRegistro("V_TA_UNIDADNEGOCIO", "", "", &rs, 8, "DESCRIPCION = ' WHERE '"));

    // An error shows its description; Abort leaves with what was found so far.
    op.answer(ui::vbAbort);
    EXPECT_FALSE(AbrirRegistro("NO_EXISTE", "1", "CODIGO"));
    EXPECT_EQ(op.prompts().back().title, "Aviso al Operador");
    EXPECT_EQ(op.prompts().back().buttons, ui::vbCritical + ui::vbAbortRetryIgnore);
}

// The code is looked for first in the way the flag says and then in the other. If the other way
// finds it as an optional code, the caller gets the main code and a raised flag: CAJA with false
// returns 111001 and true. A code that is not found leaves both variables as they were.
TEST_F(ScriptsDatosTest, ExisteCuentaByCodeOrOptionalCode) {
    struct Caso {
        const char* buscado;
        bool porOpcional;
        bool existe;
        const char* codigo;     // Codigo afterwards
        bool opcionalDespues;   // PorCodigoOpcional afterwards
    };
    const Caso casos[] = {
        {"111001", false, true, "111001", false},
        {"CAJA", false, true, "111001", true},     // only an optional code: found, main code handed back
        {"banco", true, true, "111002", true},
        {"111002", true, true, "111002", true},    // only a main code: found, nothing changed
        {"9999", false, false, "9999", false},
        {"X' OR '1'='1", false, false, "X' OR '1'='1", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.buscado);
        QString codigo = QString::fromLatin1(c.buscado);
        bool porOpcional = c.porOpcional;
        EXPECT_EQ(ExisteCuenta(codigo, nullptr, true, porOpcional), c.existe);
        EXPECT_EQ(codigo, c.codigo);
        EXPECT_EQ(porOpcional, c.opcionalDespues);
    }

    // The caller's recordset stays on the account, through the restricted view for a non-administrator.
    gDB().gEsAdmin = false;
    ado::Recordset rs;
    QString codigo = "CAJA";
    bool porOpcional = false;
    // The search text is an optional code, so the recordset must be on the account found by the
    // second search, not on the empty result of the first.
    ASSERT_TRUE(ExisteCuenta(codigo, &rs, true, porOpcional));
    EXPECT_EQ(vb::CStr(rs.Fields("MedioDePago").Value()), "EF");
    EXPECT_TRUE(rs.Source().contains("SS_MA_CUENTAS"));
}
