// Money formats, booleans read from text, CUIT check and the decimal separator.
#include "BaseDemoTest.h"

#include "data/Formatos.h"
#include "platform/vb/Regional.h"

namespace {
class FormatosTest : public BaseDemoTest {};
}  // namespace

TEST_F(FormatosTest, FmtMonedaByDecimalCode) {
    struct Caso {
        const char* valor;
        int decimales;
        bool miles;
        const char* configurados;
        const char* texto;
    };
    // A code from 0 up is a number of digits, except that 0 means the regional currency digits.
    // Code -2 rounds to a whole number, -3 keeps the digits the value has and adds no grouping,
    // and -1 takes the code from gCantidadDecimales: "3" gives 1.234,500 and "-2" gives 1.234,
    // while a blank setting gives two digits. Text that is no number counts as zero.
    const Caso casos[] = {
        {"1234,5", 2, true, "", "1.234,50"},
        {"1.500", 2, true, "", "1.500,00"},  // the point groups thousands
        {"1234,5", 0, false, "", "1234,50"},      // the regional currency digits
        {"1234,5", -2, true, "", "1.234"},        // the tie goes to the even digit
        {"1235,5", -2, false, "", "1236"},
        {"1234,5", -3, true, "", "1234,5"},
        {"1234,5", -1, true, "3", "1.234,500"},
        {"1234,5", -1, true, "0", "1.234,50"},
        {"1234,5", -1, true, "-2", "1.234"},
        {"1234,5", -1, false, " ", "1234,50"},
        {"-0,125", 2, true, "", "-0,12"},
        {"1234567890,1", 1, true, "", "1.234.567.890,1"},
        {"abc", 2, true, "", "0,00"},
        {"0,5", 3, false, "", "0,500"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.valor) + " / " + std::to_string(c.decimales));
        // The setting is assigned for every case, so a value left by one cannot leak into the
        // next; only code -1 depends on it.
        gGlobales().gCantidadDecimales = QString::fromLatin1(c.configurados);
        EXPECT_EQ(vb::CStr(FmtMoneda(c.valor, int32_t(c.decimales), c.miles)), c.texto);
    }

    // The width goes in and comes out. For 40, the five characters of 12,00 get 20 blanks and no
    // more, so 25 is written back; for 8, seven blanks and the 1 fill the width exactly.
    int16_t ancho = 40;
    EXPECT_EQ(vb::CStr(FmtMoneda("12", int32_t(2), true, ancho)), QString(20, ' ') + "12,00");
    EXPECT_EQ(ancho, 25);
    ancho = 8;
    EXPECT_EQ(vb::CStr(FmtMoneda("1", int32_t(-2), true, ancho)), "       1");
}

TEST_F(FormatosTest, FmtMonedaReportsABadCodeAndAnswersEmpty) {
    // The answer has to be queued before the call, since the prompt is raised inside FmtMoneda.
    op.answer(ui::vbAbort, "Ha ocurrido el Siguiente Error (5)");
    EXPECT_EQ(vb::CStr(FmtMoneda("12", int32_t(-4))), "");
    ASSERT_EQ(op.prompts().size(), 1);
    // The program's own failure carries the program's name as its source.
    EXPECT_EQ(op.prompts()[0].title, "unidarios - FmtMoneda Aviso al operador!!! - 2 ");
}

TEST_F(FormatosTest, TextoABooleano) {
    struct Caso {
        const char* texto;
        bool porDefecto;
        bool valor;
    };
    // Unrecognised text such as "x" gives the default, and recognised words override it in either
    // direction. Empty text is false even when the default is true.
    for (const Caso& c : {Caso{"", true, false}, Caso{"si", true, true}, Caso{"x", true, true}, Caso{"Falso", true, false},
                          Caso{"n", true, false}, Caso{"0", true, false}, Caso{"NO ", true, true},
                          Caso{"s", false, true}, Caso{"-1", false, true}, Caso{"x", false, false},
                          Caso{"", false, false}, Caso{"verdadero", false, true}}) {
        SCOPED_TRACE(std::string(c.texto) + (c.porDefecto ? " (verdadero)" : " (falso)"));
        QString texto = QString::fromLatin1(c.texto);
        EXPECT_EQ(TextoABooleano(texto, c.porDefecto), c.valor);
        // The argument is also an output: empty text is replaced by "0", which is why a local copy
        // is passed.
        if (!*c.texto) {
            EXPECT_EQ(texto, "0");
        }
    }
}

TEST_F(FormatosTest, ValidaCUITOnlyForCuitAndCuilTypes) {
    struct Caso {
        const char* numero;
        const char* tipo;
        bool valido;
    };
    // The check digit of 30-70000000-8 follows from the weights 5,4,3,2,7,6,5,4,3,2: 3*5 + 7*3 =
    // 36, the remainder by 11 is 3, and 11 - 3 = 8. Eleven zeros pass because their sum is 0.
    const Caso casos[] = {
        {"30-70000000-8", "80", true},
        {"30.70000000/8", "80", true},
        {"30 70000000 8", "86", true},
        {"30700000008AB", "80", true},     // letters after the eleven digits still pass
        {"30700000008ABC", "80", false},   // 14 characters
        {"30-70000000-7", "80", false},
        {"3070000000", "80", false},       // ten digits fail whatever their sum
        {"00000000000", "80", true},
        {"12345678", "96", true},          // a DNI is not tested
        {"cualquiera", "99", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numero);
        EXPECT_EQ(ValidaCUIT(c.numero, c.tipo), c.valido);
    }
    EXPECT_TRUE(EsTipoDocCUIT("80"));
    EXPECT_FALSE(EsTipoDocCUIT("96"));
}

TEST_F(FormatosTest, SeparadorDecimalFollowsTheRegionalSettings) {
    EXPECT_EQ(SeparadorDecimal(), ",");
    vb::Regional punto;
    punto.decimalSeparator = u'.';
    punto.thousandsSeparator = u',';
    // The settings affect reading as well as writing: with the point as decimal separator,
    // "1234.5" is read as 1234 and a half and then grouped with a comma.
    vb::Regional::Scope scope(punto);
    EXPECT_EQ(SeparadorDecimal(), ".");
    EXPECT_EQ(vb::CStr(FmtMoneda("1234.5", int32_t(2), true)), "1,234.50");
}
