// Formula lists, record-selection formulas, sort fields and rich text: the texts callers hand to the report object.
#include "ReportTesting.h"
#include "TestEnv.h"

#include "platform/report/FormulaList.h"
#include "platform/report/RichText.h"
#include "platform/report/SelectionFormula.h"
#include "platform/vb/Error.h"

using namespace report;
using report::testing::errorOf;

namespace {

// Writes each field as Table.[Field] with the formula's own spelling, so these tests see what the
// parser does without needing a report definition.
QString toSql(const QString& formula) {
    return SelectionFormula::parse(formula).toSql(
        [](const FieldRef& f) { return f.table + u'.' + u'[' + f.field + u']'; });
}

}  // namespace

TEST(FormulaListTest, NameBeforeEqualsValueUpToTheLastApostrophe) {
    struct Case {
        QString item, name, value;
    };
    // The first equals sign ends the name, so 'Su pago: a = b' keeps its second one. A quoted
    // value runs from the first apostrophe to the last: 'O'Higgins SA' gives O'Higgins SA. Blanks
    // inside the quotes are kept, and an unquoted value is taken as it stands.
    const Case cases[] = {
        {"NombreEmpresa = 'ACME SA'", "NombreEmpresa", "ACME SA"},
        {" Localidad= 'Rosario'", "Localidad", "Rosario"},
        {"Telefono= 'Telefono:4555-1234'", "Telefono", "Telefono:4555-1234"},
        {"Condicion IVA= 'IVA:Responsable Inscripto'", "Condicion IVA", "IVA:Responsable Inscripto"},
        {"CodigoPostal='ORIGINAL' ", "CodigoPostal", "ORIGINAL"},
        {"EMPRESA = 'O'Higgins SA'", "EMPRESA", "O'Higgins SA"},  // callers do not double apostrophes
        {"EMPRESA = ' '", "EMPRESA", " "},
        {"PieDePagina = 'Su pago: a = b'", "PieDePagina", "Su pago: a = b"},
        {"ENQUEMONEDA = 1", "ENQUEMONEDA", "1"},
    };
    for (const Case& c : cases) {
        auto f = parseFormula(c.item);
        ASSERT_TRUE(f) << c.item.toStdString();
        EXPECT_EQ(f->name, c.name) << c.item.toStdString();
        EXPECT_EQ(f->value, c.value) << c.item.toStdString();
    }
    // Text that is no assignment gives an empty result and raises nothing, so a caller must test
    // the result before using it.
    EXPECT_FALSE(parseFormula(""));
    EXPECT_FALSE(parseFormula("sin signo igual"));
    EXPECT_FALSE(parseFormula(" = 'sin nombre'"));
}

TEST(FormulaListTest, NamesIgnoreCaseAndLaterAssignmentsWin) {
    FormulaSet set;
    // The empty entry in the list is passed over. The later "encabezado" replaces the value stored
    // as "Encabezado", since both are the same name. The "?" fallback makes a missing name show up
    // as a failed comparison.
    set.setAll({"Encabezado = 'lista'", "", "EMPRESA = 'Uno'"});
    set.set(*parseFormula("encabezado = 'llamada'"));
    EXPECT_EQ(set.value("ENCABEZADO").value_or("?"), "llamada");
    EXPECT_EQ(set.value(" empresa ").value_or("?"), "Uno");
    EXPECT_FALSE(set.value("Otra"));
}

// A blank formula gives an empty condition. A field standing alone is a condition too: COALESCE
// makes a null count as false, so NOT {T.BAJA} keeps rows where BAJA is null; a plain NOT over a
// null would drop them.
TEST(SelectionFormulaTest, CallersFormulasBecomeConditionsWithEscapedLiterals) {
    struct Case {
        QString formula, sql;
    };
    // NOT binds tighter than AND, and AND tighter than OR: A OR B AND NOT C becomes (A OR (B AND
    // NOT (C))). TRUE compared with a field is written 1, while FALSE as a whole condition is
    // written 1 = 0. Text in double quotes comes out in single quotes, with its apostrophes
    // doubled.
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {" {V_MV_CPTE.TC} = '  FC' AND {V_MV_CPTE.IDCOMPROBANTE} = '000100000012A' AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 "
         "AND {Aux_MV_CPte.USUARIO} = 'PC1|juan'",
         "(V_MV_CPTE.[TC] = '  FC' AND V_MV_CPTE.[IDCOMPROBANTE] = '000100000012A' AND V_MV_CPTE.[IDCOMPLEMENTO] = 0 "
         "AND Aux_MV_CPte.[USUARIO] = 'PC1|juan')"},
        {"{MV_ASIENTOS.PERIODO} = '2025' AND {MV_ASIENTOS.MES_OPERATIVO} = 3 AND {MV_ASIENTOS.NUMERO ASIENTO} = 12",
         "(MV_ASIENTOS.[PERIODO] = '2025' AND MV_ASIENTOS.[MES_OPERATIVO] = 3 AND MV_ASIENTOS.[NUMERO ASIENTO] = 12)"},
        {"({v_mv_cpte.tc} = 'OT') and ({V_MV_CPTE.IDCOMPROBANTE} = '0001' )",
         "(v_mv_cpte.[tc] = 'OT' AND V_MV_CPTE.[IDCOMPROBANTE] = '0001')"},
        {"{T.A} = 1 OR {T.B} = 2 AND NOT {T.C} >= -3.5", "(T.[A] = 1 OR (T.[B] = 2 AND NOT (T.[C] >= -3.5)))"},
        {"{T.ACTIVO} AND NOT {T.BAJA}", "(COALESCE(T.[ACTIVO], 0) <> 0 AND NOT (COALESCE(T.[BAJA], 0) <> 0))"},
        {"{T.A} <> \"x'y\" OR {T.B} <= 'O''Brien'", "(T.[A] <> 'x''y' OR T.[B] <= 'O''Brien')"},
        {"{T.A} = TRUE AND FALSE", "(T.[A] = 1 AND 1 = 0)"},
        // A value cannot leave its literal, whatever it holds.
        {"{T.A} = 'x'' OR ''1''=''1'", "T.[A] = 'x'' OR ''1''=''1'"},
        {"{T.A} = 'a]; DROP TABLE T; --'", "T.[A] = 'a]; DROP TABLE T; --'"},
    };
    for (const Case& c : cases) EXPECT_EQ(toSql(c.formula), c.sql) << c.formula.toStdString();
    // Fields on both sides of a comparison are listed, here A.X, B.Y and A.Z; the constant 1 is
    // not.
    EXPECT_EQ(SelectionFormula::parse("{A.X} = 1 AND {B.Y} = {A.Z}").fields().size(), 3);
}

TEST(SelectionFormulaTest, AnythingElseIsAClearError) {
    const QString bad[] = {
        "{T.A} = ",                  // no value
        "{T.A} = 'abc",              // open text
        "{T.A = 1",                  // open brace
        "{T;A} = 1",                 // not a field
        "{T.A]} = 1",                // a name that could leave its brackets
        "{T.A} = 1; DELETE FROM T",  // a second statement
        "{T.A} = 1 -- comentario",
        "{T.A} = 1 OR 1 = 1 UNION SELECT",
        "{T.A} == 1",
        "'texto'",  // a value is no condition
        "({T.A} = 1",
        "{T.A} = [1]",
    };
    // The try block is written out so that an accepted formula is named in the failure and the
    // loop goes on. Each message must end with the whole formula, so the operator sees the text
    // that was refused.
    for (const QString& f : bad) {
        try {
            SelectionFormula::parse(f);
            ADD_FAILURE() << "accepted: " << f.toStdString();
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number, 5);
            EXPECT_TRUE(e.description.startsWith("La fórmula de selección no es válida")) << e.what();
            EXPECT_TRUE(e.description.endsWith(f)) << e.what();
        }
    }
}

TEST(SelectionFormulaTest, DeepNestingIsRefusedAndLongChainsStayFlat) {
    // 5,000 parentheses or NOTs would exhaust the stack; the parser stops at a fixed depth.
    const QString deep[] = {QString(5000, u'(') + "{T.A} = 1" + QString(5000, u')'),
                            QString("NOT ").repeated(5000) + "{T.A} = 1"};
    for (const QString& f : deep) {
        // Both texts are well formed apart from their depth, so the nesting limit is the only
        // reason to refuse them.
        const vb::Error e = errorOf([&] { SelectionFormula::parse(f); });
        EXPECT_EQ(e.number, 5);
        EXPECT_TRUE(e.description.contains("anida más de 100 niveles")) << e.what();
    }
    // 100 levels is the deepest nesting accepted, and redundant parentheses leave no trace in the
    // SQL.
    EXPECT_EQ(toSql(QString(100, u'(') + "{T.A} = 1" + QString(100, u')')), "T.[A] = 1");
    // A chain of 20,000 terms is one level, and its condition is written without nesting.
    QStringList terms;
    for (int i = 0; i < 20000; ++i) terms << QString("{T.A} = %1").arg(i);
    const QString sql = toSql(terms.join(" OR "));
    EXPECT_TRUE(sql.startsWith("(T.[A] = 0 OR T.[A] = 1 OR ")) << sql.left(40).toStdString();
    // The one parenthesis is the pair around the whole OR chain. Nesting each term in the one
    // before would open thousands.
    EXPECT_EQ(sql.count(u'('), 1);
}

TEST(SelectionFormulaTest, SortFieldsTakeTheirDirectionFromTheSign) {
    // The plus sign is optional: without a sign the order is also ascending. An empty text gives
    // no sort field, while a text without braces, or with anything after them, raises.
    auto asc = parseSortField("+{V_Mv_CpteInsumos.Id}");
    ASSERT_TRUE(asc);
    EXPECT_EQ(asc->field.table, "V_Mv_CpteInsumos");
    EXPECT_EQ(asc->field.field, "Id");
    EXPECT_FALSE(asc->descending);
    EXPECT_TRUE(parseSortField(" -{T.F} ")->descending);
    EXPECT_FALSE(parseSortField("{T.F}")->descending);
    EXPECT_FALSE(parseSortField(""));
    EXPECT_THROW(parseSortField("+T.F"), vb::Error);
    EXPECT_THROW(parseSortField("+{T.F}; DROP TABLE T"), vb::Error);
}

TEST(RichTextTest, RtfKeepsEmphasisBreaksAndAccentsAndDropsTables) {
    const QString rtf =
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "{\\*\\generator Riched20;}\\f0 \\b Tarea\\b0  de men\\'fa\\par "
        "Canci\\'f3n <ok> \\u8364? \\i fin\\i0}";
    EXPECT_EQ(richTextToHtml(rtf),
              "<span style=\"font-weight:bold;\">Tarea</span> de menú<br/>"
              "Canción &lt;ok&gt; € <span style=\"font-style:italic;\">fin</span>");
    // Text that does not open as RTF is taken as plain: markup characters are escaped and a CR LF
    // pair makes one break, not two.
    EXPECT_EQ(richTextToHtml("uno <b>\r\ndos & tres"), "uno &lt;b&gt;<br/>dos &amp; tres");
}

// The outer group counts towards the limit of 200, so 199 groups inside it are the most that still
// read.
TEST(RichTextTest, MalformedEscapesAndDeepGroupsAreClearErrors) {
    struct Case {
        QString rtf, reason;
    };
    // A number conversion that tolerates signs or blanks could accept "-1", "+f" or "4 ", so the
    // two characters after the apostrophe must themselves be hexadecimal digits.
    const Case cases[] = {
        {"{\\rtf1 a\\'-1b}", "sin dos cifras hexadecimales"},
        {"{\\rtf1 a\\'+fb}", "sin dos cifras hexadecimales"},
        {"{\\rtf1 a\\'4 b}", "sin dos cifras hexadecimales"},
        {"{\\rtf1 " + QString(5000, u'{') + "x" + QString(5000, u'}') + "}", "anida más de 200 grupos"},
    };
    for (const Case& c : cases) {
        const vb::Error e = errorOf([&] { richTextToHtml(c.rtf); });
        EXPECT_EQ(e.number, 5) << c.rtf.left(30).toStdString();
        EXPECT_TRUE(e.description.startsWith("El texto enriquecido no es válido")) << e.what();
        EXPECT_TRUE(e.description.contains(c.reason)) << e.what();
    }
    // A text cut short inside an escape (a column's width) reads up to the cut.
    EXPECT_EQ(richTextToHtml("{\\rtf1 a\\'4"), "a");
    // Nesting up to the limit still reads.
    EXPECT_EQ(richTextToHtml("{\\rtf1 " + QString(199, u'{') + "x" + QString(199, u'}') + "\\'e9}"), "xé");
}
