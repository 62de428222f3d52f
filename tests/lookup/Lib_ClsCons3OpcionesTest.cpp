// Option lists and file lookups over the list lookup dialog, driven offscreen.
#include "ColeccionesPrueba.h"
#include "FormTest.h"

#include "lookup/Lib_FrmCons3.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Cp1252.h"

#include <QFile>

namespace {

using OpcionesConsultaTest = FormTest;

}  // namespace

// The driver is handed over before CheckOpciones is called, because the modal dialog holds that
// call until it closes. The first character of each option is its state: 1 starts ticked, 0 and x
// start unticked, and the rest is the caption.
TEST_F(OpcionesConsultaTest, CheckListShowsTheInitialTicksAndReturnsTheTickedCaptions) {
    op.modal(FormDriver::modal([](FormDriver& d) {
        auto& f = d.form<Lib_FrmCons3>();
        EXPECT_EQ(f.Caption(), "Tipos de gasto");
        EXPECT_FALSE(f.CmdNueva.Visible());
        // A wrong count leaves the lambda here, before rows that may not exist are indexed.
        ASSERT_EQ(f.ListView1.ListItemsCount(), 4);
        EXPECT_EQ(f.ListView1.ColumnHeaders(1).Text(), "Tipos de gasto");
        const QStringList textos = {"Combustible", "Peajes", "Seguros", "Viáticos"};
        const bool ticks[] = {true, false, true, false};
        // List items count from 1 and the expected arrays from 0, hence i - 1.
        for (int i = 1; i <= 4; ++i) {
            EXPECT_EQ(f.ListView1.ListItems(i).Text(), textos[i - 1]);
            EXPECT_EQ(f.ListView1.ListItems(i).Checked(), ticks[i - 1]) << i;
        }
        // The widest text, state character included, sets the width: 120 twips a character.
        EXPECT_EQ(f.Width() + kMarcoAnchoCons3, 120 * 14);
        // The dialog is only as wide as its texts: the operator reaches the rows by typing.
        d.type(f.CmbSearch(0), "vi");
        // "vi" has found Viáticos, the fourth row, whatever the case of its letters; key 32 then
        // ticks that row and 13 accepts the list.
        d.key(40);
        d.key(32);
        EXPECT_TRUE(f.ListView1.ListItems(4).Checked());
        d.key(13);
    }));
    // A reference to the shared lookup object, so Valores below always belongs to the latest run.
    Lib_ClsCons3& consulta = gConsulta();
    EXPECT_EQ(consulta.CheckOpciones("Tipos de gasto", nullptr, {"1Combustible", "0Peajes", "1Seguros", "xViáticos"}),
              "");
    // CheckOpciones returns an empty text even when accepted; the ticked captions arrive here, in
    // list order and without their state character.
    std::shared_ptr<vb::Collection> valores = consulta.Valores;
    ASSERT_TRUE(valores);
    EXPECT_EQ(Textos(valores).join("|").toStdString(), "Combustible|Seguros|Viáticos");
    EXPECT_FALSE(gLib_FrmCons3.Exists());

    // Cancelled: no collection.
    op.modal(FormDriver::modal([](FormDriver& d) { d.key(27); }));
    // The same object still held three captions from the accepted run, so this also proves that a
    // cancel clears them.
    consulta.CheckOpciones("Tipos de gasto", nullptr, {"1A", "0B"});
    EXPECT_FALSE(consulta.Valores);
}

// A single option still opens the dialog instead of being returned at once, so the operator can
// refuse it.
TEST_F(OpcionesConsultaTest, MenuListsEvenASingleOptionAndReturnsTheChosenOne) {
    op.modal(FormDriver::modal([](FormDriver& d) {
        auto& f = d.form<Lib_FrmCons3>();
        ASSERT_EQ(f.ListView1.ListItemsCount(), 1);
        EXPECT_FALSE(f.ListView1.Checkboxes());
        d.type(f.CmbSearch(0), "u");
        d.key(13);
    }));
    EXPECT_EQ(gConsulta().MenuOpciones("Elija", {"Unica opción"}).toStdString(), "Unica opción");

    op.modal(FormDriver::modal([](FormDriver& d) {
        auto& f = d.form<Lib_FrmCons3>();
        // Typing positions the menu; Enter takes the row.
        d.type(f.CmbSearch(0), "s");
        d.key(13);
    }));
    EXPECT_EQ(gConsulta().MenuOpciones("Elija", {"Primera", "Segunda", "Tercera"}), "Segunda");

    // Cancelling gives an empty text, which a caller can tell from a choice as long as no option
    // is empty.
    op.modal(FormDriver::modal([](FormDriver& d) { d.key(27); }));
    EXPECT_EQ(gConsulta().MenuOpciones("Elija", {"Primera", "Segunda"}), "");
}

TEST_F(OpcionesConsultaTest, FileLookupListsEveryLineAndReturnsTheChosenOne) {
    const QString ruta = tempFile("lineas.txt");
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    // Four lines with three kinds of ending: CR LF counts as one break, the empty second line is
    // kept, a lone CR also ends a line, and the final LF opens no fifth. The bytes are
    // Windows-1252, so Ñandú only matches if the lookup decodes them the same way.
    archivo.write(vb::cp1252::encode("uno\r\n\r\nÑandú\rcuatro\n"));
    // Closing flushes the buffered bytes; the lookup opens the file by its path and could
    // otherwise find it short.
    archivo.close();
    op.modal(FormDriver::modal([](FormDriver& d) {
        auto& f = d.form<Lib_FrmCons3>();
        ASSERT_EQ(f.ListView1.ListItemsCount(), 4);
        EXPECT_EQ(f.ListView1.ListItems(1).Text(), "uno");
        EXPECT_EQ(f.ListView1.ListItems(2).Text(), "");
        EXPECT_EQ(f.ListView1.ListItems(3).Text(), "Ñandú");
        EXPECT_EQ(f.ListView1.ListItems(4).Text(), "cuatro");
        d.type(f.CmbSearch(0), "cu");
        d.click(f.CmdAceptar);
    }));
    EXPECT_EQ(gConsulta().ConsultaDesdeArchivo("Lineas", ruta, ",").toStdString(), "cuatro");

    // The answer is queued first because the message box appears inside the call; the lookup then
    // returns an empty text, as on a cancel.
    op.answer(ui::vbOK, "No existe el archivo " + tempFile("falta.txt") + " que desea consultar consulta ");
    EXPECT_EQ(gConsulta().ConsultaDesdeArchivo("Lineas", tempFile("falta.txt")), "");
    EXPECT_EQ(op.prompts().last().buttons, ui::vbOKOnly);
}
