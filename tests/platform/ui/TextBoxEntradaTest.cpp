// What the operator can put into a single-line box, typed or pasted: control characters never get in, a number box
// keeps digits, one sign at the start and one decimal separator; texts written by code stay as written.
#include "FormDriver.h"
#include "TestEnv.h"
#include "TestForms.h"

namespace {

using TextBoxEntradaTest = UnidariosTest;

TEST_F(TextBoxEntradaTest, TypedAndPastedTextKeepsWhatTheBoxCanHold) {
    FrmPrueba& f = gFrmPrueba.Get();
    FormDriver d(f);
    vb::TextBox& numero = f.txtFields(0);
    vb::TextBox& texto = f.txtFields(1);
    numero.SetNumeric(true);
    const QString nul(QChar(0));
    const struct Caso {
        vb::TextBox* caja;
        bool pegado;
        QString entrada;
        QString queda;
    } casos[] = {
        {&numero, false, "-12.5", "-12,5"},
        {&numero, false, "1.2.3", "1,23"},
        {&numero, false, "1-2", "12"},
        {&numero, false, "+-3", "+3"},
        {&numero, false, "7αβ漢😀8", "78"},
        {&numero, true, "GO", ""},
        {&numero, true, "--", "-"},
        {&numero, true, "1.234,56", "1,23456"},
        {&numero, true, "12a3" + nul + "4\r\n", "1234"},
        {&numero, true, QString(10000, u'9'), QString(10000, u'9')},
        {&texto, true, "CH" + nul + "AS\t\x01", "CHAS"},
        {&texto, true, "a\r\nb", "ab"},
        {&texto, false, "x" + nul + "y", "xy"},
        {&texto, true, "Año 😀 ΑΒΓ", "Año 😀 ΑΒΓ"},
        {&texto, true, "1.2.3", "1.2.3"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.caja->Name() + (c.pegado ? " pegado '" : " tecleado '") + c.entrada.left(20) + "'").toStdString());
        c.caja->SetText(QString());
        if (c.pegado)
            d.paste(*c.caja, c.entrada);
        else
            d.type(*c.caja, c.entrada);
        EXPECT_EQ(c.caja->Text(), c.queda);
    }

    // What comes in is taken where the caret stands: before a sign nothing goes, after it digits do.
    numero.SetText(QStringLiteral("5,5"));
    d.key(numero, vb::vbKeyHome);
    d.type(numero, "-");
    d.key(numero, vb::vbKeyHome);
    d.paste(numero, "9,");
    EXPECT_EQ(numero.Text(), "-5,5");
    d.key(numero, vb::vbKeyEnd);
    d.type(numero, ",1");
    EXPECT_EQ(numero.Text(), "-5,51");

    // Code writes what it means to; the key filter answers as the box will take the key.
    numero.SetText(QStringLiteral("no es número"));
    texto.SetText("A" + nul + "B");
    EXPECT_EQ(numero.Text(), "no es número");
    EXPECT_EQ(texto.Text(), "A" + nul + "B");
    numero.SetText(QStringLiteral("-1"));
    d.key(numero, vb::vbKeyEnd);
    EXPECT_EQ(numero.TypedChar('.'), ',');
    EXPECT_EQ(numero.TypedChar('-'), 0);
    EXPECT_EQ(numero.TypedChar('x'), 0);
    EXPECT_EQ(numero.TypedChar(vb::vbKeyBack), vb::vbKeyBack);
    EXPECT_EQ(texto.TypedChar('x'), 'x');
}

}  // namespace
