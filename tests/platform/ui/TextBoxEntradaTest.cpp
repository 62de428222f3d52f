// What the operator can put into a single-line box, typed or pasted: control characters never get in, a number box
// keeps digits, one sign at the start and one decimal separator; texts written by code stay as written.
#include "FormDriver.h"
#include "LayoutCheck.h"
#include "TestEnv.h"
#include "TestForms.h"

#include <QLineEdit>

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

// Whether the box, as drawn (the view scrolls when it paints), shows its text from the first character.
::testing::AssertionResult DrawnFromStart(QWidget& form, QLineEdit& edit) {
    form.grab();
    if (ShowsFromStart(edit)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << edit.text().toStdString() << "\" shown from its end, caret at "
                                         << edit.cursorPosition() << " of " << edit.text().size();
}

// A text written by code (a record loaded, a combo's text) reads from its start, in a box too narrow for it and in a
// disabled one; the box the operator enters or is typing in keeps the caret where his typing goes.
TEST_F(TextBoxEntradaTest, ATextFromDataShowsFromItsStartAndTypingKeepsItsCaret) {
    FrmPrueba& f = gFrmPrueba.Get();
    FormDriver d(f);
    vb::TextBox& caja = f.txtCodigo;
    auto& linea = *qobject_cast<QLineEdit*>(caja.focusTarget());
    const QString modelo = QStringLiteral("Mercedes-Benz Actros 2651 LS/33 6x4 BlueTEC6 2024");
    const QString cedula = QStringLiteral("CV-2024-0012345678 (duplicado)");
    d.focus(f.txtNombre);
    caja.SetText(modelo);
    EXPECT_TRUE(DrawnFromStart(f, linea)) << "written while another box has the focus";
    caja.SetEnabled(false);
    caja.SetText(cedula);
    EXPECT_TRUE(DrawnFromStart(f, linea)) << "written while disabled";
    caja.SetEnabled(true);

    // Entering the box: the caret goes to the end, where the typing goes on; Home and a key type at the start.
    caja.SetText(modelo);
    d.focus(caja);
    d.type(caja, " Z");
    EXPECT_EQ(caja.Text(), modelo + " Z");
    EXPECT_EQ(caja.SelStart(), modelo.size() + 2);
    d.key(caja, vb::vbKeyHome);
    d.type(caja, "A");
    EXPECT_EQ(caja.Text(), "A" + modelo + " Z");
    EXPECT_EQ(caja.SelStart(), 1);
    // Code rewriting the text of the box the operator is in leaves the caret at its end.
    caja.SetText(modelo);
    EXPECT_EQ(linea.cursorPosition(), modelo.size());

    // The whole text selected on entering (as GotFocus handlers do) shows its start and goes on being replaced.
    caja.SetSelStart(0);
    caja.SetSelLength(int(modelo.size()));
    EXPECT_EQ(caja.SelStart(), 0);
    EXPECT_EQ(caja.SelLength(), modelo.size());
    EXPECT_TRUE(DrawnFromStart(f, linea)) << "whole text selected";
    d.type(caja, "X");
    EXPECT_EQ(caja.Text(), "X");

    // An editable combo's text written by code, the same; entering it goes on at the end.
    d.focus(f.txtNombre);
    f.cboBuscar.SetText(modelo);
    EXPECT_TRUE(DrawnFromStart(f, *f.cboBuscar.lineEdit())) << "combo";
    d.focus(f.cboBuscar);
    d.type(f.cboBuscar, "!");
    EXPECT_EQ(f.cboBuscar.Text(), modelo + "!");
}

}  // namespace
