// Existence and value lookups of DB_Dll, and the maximum and minimum searches.
#include "BaseDemoTest.h"

#include "data/SentenciasBusqueda.h"

namespace {

// Checks the lookup statements first as plain text, without a database, and then runs the lookups
// of DB_Dll on the demo data. The data kind passed to a lookup decides how its value is written
// into the statement, so the text cases explain the results of the later tests. Those tests share
// gDB(), whose open flag and connection some of them break on purpose. Answers to expected boxes
// are queued in op before the call that raises them, and op.prompts() keeps growing through a
// test.
class BusquedasTest : public BaseDemoTest {
protected:
    // Counts the boxes with this exact title, upper case included, so the "Aviso al Operador" box
    // of a failed DatosTabla is not counted. The count is cumulative within a test.
    int preguntas() const {
        int n = 0;
        for (const ui::Prompt& p : op.prompts())
            if (p.title == "AVISO AL OPERADOR") ++n;
        return n;
    }
};

TEST(SentenciasBusquedaTest, StatementTexts) {
    // Kind 8 writes a quoted text, 7 a date, 3 a whole number, and 2 puts the value in exactly as
    // given.
    const vb::Variant texto(int32_t(8)), fecha(int32_t(7)), entero(int32_t(3)), otro(int32_t(2));
    struct Caso {
        // Both texts are kept as std::string so that a mismatch prints readably.
        Caso(const QString& o, const QString& e) : obtenido(o.toStdString()), esperado(e.toStdString()) {}
        std::string obtenido, esperado;
    };
    // Numbers are read up to the first character that does not fit: "12abc" gives 12, "abc" gives
    // 0 and "2,5" gives 2, since the comma is no decimal point. In the existence statements a
    // condition replaces field and value, and gets a WHERE unless it brings its own; in
    // SentenciaDatosTabla it is added with AND. Blanks in the expected texts count.
    const QList<Caso> casos = {
        {SentenciaExisteEnTabla("VT_TA_CPTE", " CJA ", "Codigo", texto, ""),
         "SELECT TOP 1  * FROM VT_TA_CPTE with(nolock)  WHERE LTRIM(RTRIM(Codigo)) ='CJA'"},
        {SentenciaExisteEnTabla("T", "O'Brien", "Nombre", vb::Variant("8"), ""),
         "SELECT TOP 1  * FROM T with(nolock)  WHERE LTRIM(RTRIM(Nombre)) ='O''Brien'"},
        {SentenciaExisteEnTabla("T", " '01/02/2024' ", "Fecha", fecha, ""),
         "SELECT TOP 1 * FROM T with(nolock)  WHERE Fecha = '01/02/2024' "},
        {SentenciaExisteEnTabla("T", "12abc", "Id", entero, ""), "SELECT TOP 1 * FROM T with(nolock)  WHERE Id = 12"},
        {SentenciaExisteEnTabla("T", "abc", "Id", vb::Variant(int32_t(5)), ""),
         "SELECT TOP 1 * FROM T with(nolock)  WHERE Id = 0"},
        {SentenciaExisteEnTabla("T", "2,5", "Id", vb::Variant(int32_t(4)), ""),
         "SELECT TOP 1 * FROM T with(nolock)  WHERE Id = 2"},
        {SentenciaExisteEnTabla("T", "1.5", "Id", vb::Variant(int32_t(5)), ""),
         "SELECT TOP 1 * FROM T with(nolock)  WHERE Id = 1.5"},
        {SentenciaExisteEnTabla("T", "x", "c", otro, ""), "SELECT TOP 1 * FROM T with(nolock)  WHERE c = x"},
        {SentenciaExisteEnTabla("T", "ignorado", "ignorado", texto, "A = 1"),
         "SELECT TOP 1 * FROM T with(nolock)  WHERE A = 1"},
        {SentenciaExisteEnTabla("T", "", "", texto, "t where A = 1"),
         "SELECT TOP 1 * FROM T with(nolock)  t where A = 1"},
        // A WHERE inside the condition's literal is no clause of it.
        {SentenciaExisteEnTabla("T", "", "", texto, "A = ' WHERE '"),
         "SELECT TOP 1 * FROM T with(nolock)  WHERE A = ' WHERE '"},
        {SentenciaExisteEnTablaST("T", " 1 ", "Codigo", texto, ""),
         "SELECT * FROM T with(nolock)   WHERE Codigo =' 1 '"},
        {SentenciaExisteEnTablaST("T", "7", "Id", entero, ""), "SELECT * FROM T with(nolock)   WHERE Id = 7"},
        {SentenciaExisteEnTablaST("T", "", "", texto, "A = 1"), "SELECT * FROM T with(nolock)   WHERE A = 1"},
        {SentenciaExisteEnTablaST("T", "", "", texto, "x WHERE A = 1"), "SELECT * FROM T with(nolock)   x WHERE A = 1"},
        {SentenciaDatosTabla("MA_CUENTAS", " 111001 ", "Codigo", texto, "", true),
         "SELECT TOP 1 * FROM MA_CUENTAS with(nolock)  WHERE LTRIM(RTRIM(Codigo)) ='111001' "},
        {SentenciaDatosTabla("MA_CUENTAS", " 111001 ", "Codigo", texto, " TITULO = 0", false),
         "SELECT TOP 1 * FROM MA_CUENTAS with(nolock)  WHERE Codigo =' 111001 '  AND  TITULO = 0"},
        {SentenciaDatosTabla("T", " 01/02/2024 ", "Fecha", fecha, "  ", true),
         "SELECT TOP 1 * FROM T with(nolock)  WHERE Fecha = #01/02/2024# "},
        {SentenciaDatosTabla("T", "3x", "Id", entero, "A = 1", true),
         "SELECT TOP 1 * FROM T with(nolock)  WHERE Id = 3 AND A = 1"},
        {SentenciaDatosTabla("T", "x", "c", otro, "", true), "SELECT TOP 1 * FROM T with(nolock)  WHERE c = x"},
        {SentenciaBuscaMaximo("T", "Id", nullptr), "SELECT MAX(Id) AS MAYOR FROM T"},
        {SentenciaBuscaMaximo("T", "Id", &otro), "SELECT MAX(Id) AS MAYOR FROM T WHERE 2"},
        {SentenciaBuscaMinimo("T", "Id", nullptr), "SELECT MIN(Id) AS MENOR FROM T  with(nolock) "},
        {SentenciaBuscaUltimoCodigo("T", "Id", " "), "SELECT MAX(Id) AS MAYOR FROM T"},
        {SentenciaBuscaUltimoCodigo("T", "Id", " A = 1"), "SELECT MAX(Id) AS MAYOR FROM T WHERE  A = 1"},
    };
    for (const Caso& c : casos) EXPECT_EQ(c.obtenido, c.esperado);
}

TEST_F(BusquedasTest, ExistenceOfCodesWhateverTheirCaseAndBlanks) {
    DB_Dll& db = gDB();
    // The code is stored as "   1"; it is found because this lookup trims the column as well as
    // the value.
    EXPECT_TRUE(db.ExisteEnTabla("V_TA_CAJAS", "1", "IDCAJAS"));
    EXPECT_TRUE(db.ExisteEnTabla("MA_CUENTAS", " caja ", "CodigoOpcional"));
    EXPECT_FALSE(db.ExisteEnTabla("MA_CUENTAS", "CAJ", "CodigoOpcional"));
    // The condition takes the place of field and value, so the column NOEXISTE never reaches the
    // server.
    EXPECT_TRUE(db.ExisteEnTabla("MA_CUENTAS", "ignorado", "NOEXISTE", nullptr, vb::Variant(int32_t(8)),
                                 "MEDIODEPAGO = 'CH' AND TIPOVISTA = 'BC'"));
    EXPECT_TRUE(db.ExisteEnTabla("TA_USUARIOS", "1", "ADMINISTRADOR", nullptr, vb::Variant(int32_t(3))));
    EXPECT_FALSE(db.ExisteEnTabla("MA_CUENTAS", "O'Brien", "DESCRIPCION"));

    // ST compares the column as stored: only blanks at the end are ignored, as the server does.
    EXPECT_FALSE(db.ExisteEnTablaST("V_TA_CAJAS", "1", "IDCAJAS"));
    EXPECT_TRUE(db.ExisteEnTablaST("V_TA_CAJAS", "   1", "IDCAJAS"));
    EXPECT_TRUE(db.ExisteEnTablaST("MA_CUENTAS", "Caja  ", "CodigoOpcional"));

    // A recordset passed in receives the open result, and the caller can read the matching row
    // from it. The condition may carry an ORDER BY, which decides the row it stands on.
    ado::Recordset rs;
    EXPECT_TRUE(db.ExisteEnTabla("MA_CUENTAS", "", "", &rs, vb::Variant(int32_t(8)), "TITULO = 1 ORDER BY CODIGO"));
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.Fields("CODIGO").Value().stringValue(), "1") << "left open on the first matching row";
    // Without a match the recordset is still open, at Eof. Its State therefore does not tell
    // whether anything was found; the return value does.
    EXPECT_FALSE(db.ExisteEnTablaST("MA_CUENTAS", "999", "CODIGO", &rs));
    EXPECT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_TRUE(rs.Eof());
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(BusquedasTest, DatosTablaForEachKind) {
    DB_Dll& db = gDB();
    EXPECT_EQ(db.DatosTabla("V_TA_CAJAS", " 1", "DESCRIPCION", "IDCAJAS").stringValue(), "Caja principal");
    // The last argument turns trimming off: "1" no longer equals the stored "   1", and only the
    // padded code finds the row.
    EXPECT_EQ(
        db.DatosTabla("V_TA_CAJAS", "1", "DESCRIPCION", "IDCAJAS", vb::Variant(int32_t(8)), "", false).stringValue(),
        "");
    EXPECT_EQ(
        db.DatosTabla("V_TA_CAJAS", "   1", "DESCRIPCION", "IDCAJAS", vb::Variant(int32_t(8)), "", false).stringValue(),
        "Caja principal");
    EXPECT_EQ(db.DatosTabla("TA_USUARIOS", "1abc", "NOMBRE", "ADMINISTRADOR", vb::Variant(int32_t(3))).stringValue(),
              "ADMIN");
    EXPECT_EQ(db.DatosTabla("TA_USUARIOS", "x", "NOMBRE", "ADMINISTRADOR", vb::Variant(int32_t(5))).stringValue(),
              "OPERADOR");
    // Kind 2 adds no quotes, so the caller has to supply them for a text column.
    EXPECT_EQ(db.DatosTabla("MA_CUENTAS", "'111002'", "DESCRIPCION", "CODIGO", vb::Variant(int32_t(2))).stringValue(),
              "Banco Nación cuenta corriente");
    EXPECT_EQ(db.DatosTabla("MA_CUENTAS", "0", "CODIGO", "TITULO", vb::Variant(int32_t(3)), "MEDIODEPAGO = 'EF'")
                  .stringValue(),
              "111001");
    EXPECT_EQ(db.DatosTabla("MA_CUENTAS", "111001", "TIPOVISTA").stringValue(), "") << "a Null column";

    // A missing row and a Null column both give an empty text, so a caller cannot tell them apart
    // by the result.
    const vb::Variant ninguno = db.DatosTabla("MA_CUENTAS", "O'Brien", "CODIGO", "DESCRIPCION");
    EXPECT_TRUE(ninguno.isString() && ninguno.stringValue().isEmpty()) << "no row: an empty text";

    // The kind can also be given as an apostrophe, which counts as text, code 8.
    vb::Variant tipo("'");
    EXPECT_EQ(db.DatosTabla("MA_CUENTAS", "COMB", "CODIGO", "CODIGOOPCIONAL", tipo).stringValue(), "422001");
    EXPECT_EQ(CodigoTipoDato(tipo), 8);
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(BusquedasTest, DatosTablaErrors) {
    DB_Dll& db = gDB();
    // The last argument silences the error, and the result is an empty text. When the error is
    // shown and aborted, the result is the Empty variant instead.
    const vb::Variant ignorado =
        db.DatosTabla("MA_CUENTAS", "1", "NOEXISTE", "CODIGO", vb::Variant(int32_t(8)), "", true, true);
    EXPECT_TRUE(ignorado.isString() && ignorado.stringValue().isEmpty());
    EXPECT_TRUE(op.prompts().isEmpty());

    // Answers are used in order: Retry runs the lookup again, it fails the same way, and Abort
    // ends it. That makes two boxes.
    op.answer(ui::vbRetry, "Item cannot be found").answer(ui::vbAbort, "Item cannot be found");
    EXPECT_TRUE(db.DatosTabla("MA_CUENTAS", "1", "NOEXISTE").isEmpty());
    ASSERT_EQ(op.prompts().size(), 2);
    EXPECT_EQ(op.prompts()[0].title, "Aviso al Operador");
    EXPECT_EQ(op.prompts()[0].buttons, ui::vbAbortRetryIgnore + ui::vbCritical);
    EXPECT_FALSE(QFile::exists(programFolder() + "/QMERR.LOG")) << "the lookup box writes no log line";

    // Only the flag is cleared while the connection itself stays open: the lookup goes by
    // gOpenFlag.
    db.gOpenFlag = false;
    EXPECT_TRUE(db.DatosTabla("MA_CUENTAS", "1", "DESCRIPCION").isEmpty()) << "not open: the empty variant";
}

TEST_F(BusquedasTest, MaximumAndMinimum) {
    DB_Dll& db = gDB();
    ejecuta("DELETE FROM MV_ASIENTOS");   // the demo company's journal: an empty table first
    // MAX over no rows yields one row holding Null. It becomes a Double 0 by default and an empty
    // text for the date kind.
    const vb::Variant vacio = db.BuscaMaximo("MV_ASIENTOS", "[NUMERO ASIENTO]");
    EXPECT_EQ(vacio.type(), vb::VarType::Double);
    EXPECT_EQ(vacio.doubleValue(), 0);
    EXPECT_EQ(db.BuscaMaximo("MV_ASIENTOS", "FECHA", vb::Variant(int32_t(7))).stringValue(), "");
    EXPECT_EQ(db.BuscaMinimo("MV_ASIENTOS", "IMPORTE").doubleValue(), 0);

    // The two rows are crossed so that a condition changes the answer: period 1 has the lower
    // number, 7, but the higher amount, 12.5.
    ejecuta("INSERT INTO MV_ASIENTOS (FECHA, [NUMERO ASIENTO], IMPORTE, PERIODO) VALUES ('15/03/2024', 7, 12.5, 1)");
    ejecuta("INSERT INTO MV_ASIENTOS (FECHA, [NUMERO ASIENTO], IMPORTE, PERIODO) VALUES ('02/04/2024', 9, 3.25, 2)");
    EXPECT_EQ(db.BuscaMaximo("MV_ASIENTOS", "[NUMERO ASIENTO]").doubleValue(), 9);
    vb::Variant condicion(" PERIODO = 1 ");
    EXPECT_EQ(db.BuscaMaximo("MV_ASIENTOS", "[NUMERO ASIENTO]", vb::Variant(), &condicion).doubleValue(), 7);
    EXPECT_EQ(db.BuscaMaximo("MV_ASIENTOS", "IMPORTE").doubleValue(), 12.5);
    // The dates compare as dates: 2 April is later than 15 March, although "15/03" would sort
    // after "02/04" as text.
    EXPECT_EQ(db.BuscaMaximo("MV_ASIENTOS", "FECHA", vb::Variant(int32_t(7))).stringValue(), "02/04/2024");
    EXPECT_EQ(db.BuscaMinimo("MV_ASIENTOS", "IMPORTE").doubleValue(), 3.25);
    EXPECT_EQ(db.BuscaMinimo("MV_ASIENTOS", "IMPORTE", vb::Variant(), vb::Variant("PERIODO = 1")).doubleValue(), 12.5);
    EXPECT_EQ(db.BuscaUltimoCodigo("MV_ASIENTOS", "[NUMERO ASIENTO]", vb::Variant(), "PERIODO = 1").doubleValue(), 7);
}

TEST_F(BusquedasTest, ArticleCodesBeginningWithZeroAreLeftOut) {
    // The demo's article master makes way for the test's own.
    ejecuta("DROP TABLE V_MA_ARTICULOS");
    ejecuta("CREATE TABLE V_MA_ARTICULOS (IDARTICULO varchar(10) NOT NULL)");
    // Right-aligned codes sort as text in number order, "   120" above "    95". "0999" would beat
    // both, because a digit sorts after a blank, so it must be filtered out to get 120.
    ejecuta("INSERT INTO V_MA_ARTICULOS (IDARTICULO) VALUES ('0999')");
    ejecuta("INSERT INTO V_MA_ARTICULOS (IDARTICULO) VALUES ('   120')");
    ejecuta("INSERT INTO V_MA_ARTICULOS (IDARTICULO) VALUES ('    95')");
    // The condition goes by pointer because the search adds its filter to it: alone when it is
    // empty, after " and " when the caller gave one. The table name is recognised in either case.
    vb::Variant condicion;
    EXPECT_EQ(gDB().BuscaMaximo("v_ma_articulos", "IDARTICULO", vb::Variant(), &condicion).doubleValue(), 120);
    EXPECT_EQ(condicion.stringValue(), " substring(ltrim(idarticulo),1,1)<>'0'");
    condicion = vb::Variant("IDARTICULO <> '   120'");
    EXPECT_EQ(gDB().BuscaMaximo("V_MA_ARTICULOS", "IDARTICULO", vb::Variant(), &condicion).doubleValue(), 95);
    EXPECT_EQ(condicion.stringValue(), "IDARTICULO <> '   120' and substring(ltrim(idarticulo),1,1)<>'0'");
}

TEST_F(BusquedasTest, LostConnectionInALookup) {
    DB_Dll& db = gDB();
    // A loss whose first reconnection works is recovered without a question.
    db.gCnn.SimulateLostConnection();
    EXPECT_TRUE(db.ExisteEnTabla("V_TA_CAJAS", "1", "IDCAJAS"));
    EXPECT_EQ(preguntas(), 0);

    // Asked after two failed reconnections (DatosTabla's open recovers as every recordset does).
    db.gCnn.SimulateLostConnection(2);
    op.answer(ui::vbYes, "Se perdio la conexion con la base de datos EMPRESA");
    EXPECT_TRUE(db.ExisteEnTablaST("V_TA_CAJAS", "   1", "IDCAJAS"));
    EXPECT_EQ(preguntas(), 1);

    // One failed reconnection is still retried silently, so the count stays at 1; the second
    // failure below brings the question and makes it 2.
    db.gCnn.SimulateLostConnection(1);
    EXPECT_EQ(db.DatosTabla("V_TA_CAJAS", "1", "DESCRIPCION", "IDCAJAS").stringValue(), "Caja principal");
    EXPECT_EQ(preguntas(), 1);
    db.gCnn.SimulateLostConnection(2);
    op.answer(ui::vbYes);
    EXPECT_EQ(db.DatosTabla("V_TA_CAJAS", "1", "DESCRIPCION", "IDCAJAS").stringValue(), "Caja principal");
    EXPECT_EQ(preguntas(), 2);

    // Ten failures outlast the silent retries. Answering No ends the program by throwing
    // ui::ProgramEnded, so the lookup never returns a value.
    db.gCnn.SimulateLostConnection(10);
    op.answer(ui::vbNo);
    EXPECT_THROW(db.ExisteEnTabla("V_TA_CAJAS", "1", "IDCAJAS"), ui::ProgramEnded);
}

}  // namespace
