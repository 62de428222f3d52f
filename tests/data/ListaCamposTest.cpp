// The SQL text builders: literals of the field/value list, INSERT and UPDATE forms, the batch they leave, and the
// list condition.
#include "BaseDemoTest.h"

#include "data/DB_Dll.h"
#include "data/ListaCampos.h"
#include "data/ScriptsDatos.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Regional.h"

namespace {

using ListaCamposTest = ProcessTest;

}  // namespace

// Runs each value through two routes that must agree: the shared field list and a row written
// directly. The mark "'" asks for a text literal and "@" for a number. Apostrophes are removed,
// not doubled, and removed from the caller's variable too, whereas turning a number or the word
// null into its literal leaves that variable alone. For example "'null'" first loses its
// apostrophes, the variable then holds null, and the literal is the unquoted Null.
TEST_F(ListaCamposTest, EachValueBecomesTheLiteralOfItsKindWithoutApostrophes) {
    struct Caso {
        const char* valor;
        const char* tipo;
        const char* literal;
        const char* queda;   // the caller's variable afterwards
    };
    const Caso casos[] = {
        {"it's", "'", "'its'", "its"},
        {"O'Brien 'x'", "'", "'OBrien x'", "OBrien x"},
        {"null", "@", "Null", "null"},
        {"NuLl", "'", "Null", "NuLl"},
        {"'null'", "'", "Null", "null"},
        {"1.234,5", "@", "1234.5", "1.234,5"},
        {"-3,25", "@", "-3.25", "-3,25"},
        {"", "'", "''", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.valor);
        QString valor = QString::fromUtf8(c.valor);
        // The last argument restarts the list, which is why it holds exactly one pair in each
        // round although it is shared by all of them.
        AgregaCampoValor(QStringLiteral("[COL X]"), valor, QString::fromLatin1(c.tipo), true);
        ASSERT_EQ(gCamposValores().size(), 1);
        EXPECT_EQ(gCamposValores()[0].Campo, "[COL X]");
        EXPECT_EQ(gCamposValores()[0].Valor, QString::fromUtf8(c.literal));
        EXPECT_EQ(valor, QString::fromUtf8(c.queda));
        // A row written straight into its INSERT gives the same literal.
        FilaInsert fila;
        if (c.tipo[0] == '@') fila.Numero(QLatin1StringView("[COL X]"), QString::fromUtf8(c.valor));
        else fila.Texto(QLatin1StringView("[COL X]"), QString::fromUtf8(c.valor));
        EXPECT_EQ(fila.Insert(u"T"), "INSERT INTO T ([COL X]) VALUES (" + QString::fromUtf8(c.literal) + ")");
    }
}

// Checks that writing an amount directly gives the same literal as formatting it by the regional
// setting and converting that text back. With the Argentine setting 150.5 goes through a text with
// a decimal comma and must return as 150.5. The largest amount, 922337203685477.5807, is the upper
// limit of a Currency, a 64-bit integer counted in ten-thousandths.
TEST_F(ListaCamposTest, AParsedAmountIsWrittenAsTheTextTheWorkstationWritesForItWouldBe) {
    vb::Regional punto;
    punto.decimalSeparator = u'.';
    punto.thousandsSeparator = u',';
    const char* montos[] = {"0", "150.5", "-20", "0.0001", "-0.25", "1234567.8901", "922337203685477.5807", "-10.1"};
    for (const vb::Regional& regional : {vb::Regional::argentina(), punto}) {
        vb::Regional::Scope ajuste(regional);
        for (const char* m : montos) {
            SCOPED_TRACE(m);
            // The amounts are written with a decimal point under both settings, so this parse must
            // not follow the regional separators; otherwise 150.5 would be read as 1505 under the
            // Argentine one.
            const vb::Currency c = vb::Currency::parse(QString::fromLatin1(m));
            // The number's literal as the data layer writes the workstation's text of it.
            const QString literal = vb::CStr(gDB().SQLValue(vb::CStr(vb::Variant(c)), QStringLiteral("@")));
            EXPECT_EQ(literal, QString::fromLatin1(m));
            FilaInsert fila;
            fila.Numero(QLatin1StringView("A"), c);
            EXPECT_EQ(fila.Insert(u"T"), "INSERT INTO T (A) VALUES (" + literal + ")");
        }
        for (const int32_t n : {0, 7, -3, INT32_MAX, INT32_MIN}) {
            const QString literal = vb::CStr(gDB().SQLValue(QString::number(n), QStringLiteral("@")));
            FilaInsert fila;
            fila.Numero(QLatin1StringView("A"), n);
            fila.Texto(QLatin1StringView("B"), u"x");
            // The table name is copied as given: its own trailing blank plus the one before the
            // parenthesis make two.
            EXPECT_EQ(fila.Insert(u"T "), "INSERT INTO T  (A,B) VALUES (" + literal + ",'x')");
        }
    }
}

// Each call appends its statement and then an empty entry to the batch. The batch that starts with
// one empty entry therefore has three after the UPDATE and five after the INSERT.
TEST_F(ListaCamposTest, UpdateAndInsertFormsAndTheBatchTheyLeave) {
    AgregaCampoValor("A", "x", "'", true);
    AgregaCampoValor("B", "1", "@", false);
    QStringList lote{QString()};
    QString condicion = "ID = 3";
    // The last argument keeps the field list, so the INSERT below can use the same two pairs. The
    // condition is changed in the caller's variable, which gains the leading WHERE.
    ArmaSentenciaSQL(gCamposValores(), lote, "T", true, condicion, true);
    EXPECT_EQ(condicion, " WHERE ID = 3");
    ArmaSentenciaSQL(gCamposValores(), lote, "T", false, QString(), false);
    EXPECT_EQ(lote, QStringList({"", "UPDATE T SET A = 'x',B = 1  WHERE ID = 3", "", "INSERT INTO T (A,B) VALUES ('x',1)", ""}));

    // Without Conservar the list is left with one empty pair: the next row must start with Reiniciar.
    ASSERT_EQ(gCamposValores().size(), 1);
    EXPECT_TRUE(gCamposValores()[0].Campo.isEmpty() && gCamposValores()[0].Valor.isEmpty());
    AgregaCampoValor("C", "z", "'", false);
    QStringList otro;
    ArmaSentenciaSQL(gCamposValores(), otro, "T", false);
    EXPECT_EQ(otro.first(), "INSERT INTO T (,C) VALUES (,'z')");

    AgregaCampoValor("A", "y", "'", true);
    ArmaSentenciaSQL(gCamposValores(), otro, "T", true, "where ID = 4");
    AgregaCampoValor("A", "y", "'", true);
    ArmaSentenciaSQL(gCamposValores(), otro, "T", true, "");
    AgregaCampoValor("A", "y", "'", true);
    // The word inside the literal does not count as a keyword, so WHERE is added here, while the
    // condition that began with a lower-case where was taken as it stood.
    ArmaSentenciaSQL(gCamposValores(), otro, "T", true, "B = 'where'");
    EXPECT_EQ(otro.mid(2), QStringList({"UPDATE T SET A = 'y' where ID = 4", "", "UPDATE T SET A = 'y'  WHERE ", "",
                                        "UPDATE T SET A = 'y'  WHERE B = 'where'", ""}));

    QString insert = " INSERT INTO V_X ";
    AgregaCampoValor("A", "q", "'", true);
    ArmaValoresInsert(insert, gCamposValores(), true);
    EXPECT_EQ(insert, " INSERT INTO V_X (A) VALUES ('q')");
    // Unlike ArmaSentenciaSQL without Conservar, this leaves no empty pair behind.
    EXPECT_TRUE(gCamposValores().isEmpty());
}

TEST_F(ListaCamposTest, ListConditionJoinsTheValuesAndNeverLetsOneBecomeSql) {
    struct Caso {
        QStringList valores;
        const char* comilla;
        bool nulos;
        bool omite;
        const char* condicion;
    };
    // Without a quote mark a value goes in bare only if it is a number: "1 OR 1=1" comes out as a
    // quoted literal. Apostrophes are doubled here, not removed. An empty list gives 1=1, which is
    // true for every row, so it filters nothing.
    const Caso casos[] = {
        {{"A", "", "C"}, "'", false, true, "x='A' OR x='C'"},
        {{"A", "", "C"}, "'", true, true, "x='A' OR x='C' OR x is null "},
        {{"", "B"}, "'", false, true, "x='' OR x='B'"},   // the first value is always taken
        {{"A", " "}, "'", false, false, "x='A' OR x=' '"},
        {{"1", "2"}, "", false, false, "x=1 OR x=2"},
        {{"d'Arc"}, "'", false, false, "x='d''Arc'"},
        {{"1 OR 1=1"}, "", false, false, "x='1 OR 1=1'"},
        {{}, "'", false, false, "1=1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.condicion);
        EXPECT_EQ(ArmaCondicionLista("x", "=", c.valores, " OR ", c.comilla, c.nulos, c.omite), c.condicion);
    }
}

namespace {
class ListaCamposEnBaseTest : public BaseDemoTest {};
}  // namespace

// Sends an INSERT and an UPDATE of the row it creates as one script, so the second depends on the
// first. The stored values show the literals at work: it's arrives as its, and the word null
// arrives as a database NULL.
TEST_F(ListaCamposEnBaseTest, BuiltStatementsRunAsOneScript) {
    QStringList lote{QString()};
    AgregaCampoValor("GRUPO", "DATOS", "'", true);
    AgregaCampoValor("CLAVE", "PRUEBA", "'", false);
    AgregaCampoValor("VALOR", "it's", "'", false);
    ArmaSentenciaSQL(gCamposValores(), lote, "TA_CONFIGURACION", false);
    AgregaCampoValor("VALORAUX", "null", "'", true);
    AgregaCampoValor("POLITICANEGOCIO", "1", "@", false);
    ArmaSentenciaSQL(gCamposValores(), lote, "TA_CONFIGURACION", true, "CLAVE = 'PRUEBA'");

    // Both results start with values that mean failure, so the checks pass only if the call really
    // wrote them.
    bool hayError = true;
    int32_t nativo = -1;
    QString sentencia, descripcion;
    GActualizarDatoScript(lote, hayError, nativo, false, false, sentencia, descripcion, true);
    EXPECT_FALSE(hayError);
    EXPECT_EQ(nativo, 0);
    EXPECT_EQ(consulta("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'PRUEBA'").stringValue(), "its");
    EXPECT_TRUE(consulta("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'PRUEBA'").isNull());
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'PRUEBA' AND POLITICANEGOCIO = 1"), 1);
}
