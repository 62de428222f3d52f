// The occasional-suppliers window on the demo suppliers, driven by clicks and keys: the list, a supplier
// corrected, rows deleted after the confirmation, the VAT-condition check and lookup, and Esc.
#include "DatosLibroIVATest.h"

#include "cash/FrmMantProvEventSentencias.h"
#include "platform/controls/FlexGrid.h"

namespace {

// The helpers reach the window through gFrmMantProvEvent instead of a stored reference, so they
// read whichever form is current. What the window shows is checked through them, and what was
// stored is checked separately by SQL through texto and cuenta.
class FrmMantProvEventTest : public DatosLibroIVATest {
protected:
    // Call this first in each test: driver is null until it runs. A second call replaces the
    // driver, so the previous form must be unloaded and released beforehand if a fresh one is
    // wanted.
    FrmMantProvEvent& abre() {
        FrmMantProvEvent& f = *gFrmMantProvEvent;
        driver = std::make_unique<FormDriver>(f);
        return f;
    }
    vb::FlexGrid& grilla() { return *gFrmMantProvEvent->QmDbGridA1.MsFlexGrid; }
    // Reads the supplier names in grid order. It starts at FixedRows to leave out the headings and
    // finds the column by its name, so the result does not depend on how the columns are arranged.
    QStringList nombres() {
        QStringList r;
        vb::FlexGrid& g = grilla();
        const int c = gFrmMantProvEvent->QmDbGridA1.queCol("NOMBRE");
        for (int i = g.FixedRows(); i < g.Rows(); ++i) r << g.TextMatrix(i, c).trimmed();
        return r;
    }
    QString t(const QString& campo) { return gFrmMantProvEvent->Campo(campo).Text(); }

    // Built on the open form, so a test that unloads the form has to reset this first.
    std::unique_ptr<FormDriver> driver;
};

}  // namespace

// A plain TEST, because the statements are only compared as text and need neither a form nor the
// database.
TEST(SentenciasProvEvent, TypedTextsAreLiteralsAndTheIdAWholeNumber) {
    EXPECT_EQ(SentenciaGrillaProvEvent(), "SELECT NOMBRE,  CONDIVA,CUIT, ID FROM V_TA_PROVEVENTUALES ORDER BY NOMBRE");
    // Three conversions in one statement: the apostrophe is doubled, the condition code is
    // right-aligned to four characters ("1" becomes '   1'), and the ID goes in unquoted, which is
    // why it has to be a number.
    EXPECT_EQ(SentenciaModificarProvEvent("Gomeria O'Brien", "1", "20-12345678-6", 3),
              "UPDATE V_TA_PROVEVENTUALES SET NOMBRE='Gomeria O''Brien', CONDIVA='   1', CUIT='20-12345678-6' "
              "WHERE ID=3");
    EXPECT_EQ(SentenciaBorrarProvEvent(12), "DELETE V_TA_PROVEVENTUALES WHERE ID = 12");
    // Surrounding blanks are accepted, but the rest must be a whole number. A conversion that
    // stopped at the first odd character would turn "3 OR 1=1" into 3 and "20-12345678-6" into 20,
    // and would act on the wrong supplier.
    EXPECT_EQ(IdProvEvent("  7 "), 7);
    for (const char* no : {"", "Lavadero Centro", "3 OR 1=1", "2,5", "20-12345678-6"})
        EXPECT_FALSE(IdProvEvent(no)) << no;
}

TEST_F(FrmMantProvEventTest, ASupplierChosenInTheGridIsCorrectedWithF2) {
    FrmMantProvEvent& f = abre();
    EXPECT_EQ(f.Caption(), "Mantenimiento de Proveedores Eventuales");
    // The order is by name and not by ID: row 1 is ID 3, row 2 is ID 1 and row 3 is ID 2. A row
    // number mistaken for an ID therefore shows up in the tests below.
    EXPECT_EQ(nombres(),
              QStringList({"Estacion Ruta 3", "Gomeria El Puente", "Lavadero Centro", "Repuestos Avellaneda"}));
    // Nothing chosen right after loading.
    op.answer(ui::vbOK, "No se seleccionó ningún registro para modificar!!!");
    driver->key(vb::vbKeyF2);
    EXPECT_EQ(op.prompts().last().title, "Aviso al Usuario");

    driver->clickCell(grilla(), 2, 1);
    EXPECT_EQ(t("CuentaDesc"), "Gomeria El Puente");
    // The box shows the code without the padding it has in the table; saving pads it again, as the
    // '   4' read back below shows.
    EXPECT_EQ(t("CONDIVA"), "1");
    EXPECT_EQ(t("ivacuit"), "20-12345678-6");
    EXPECT_EQ(f.IdSeleccionado(), "1");

    // An apostrophe is stored as typed and reaches no other row.
    driver->focus(f.Campo("CuentaDesc"));
    // Emptied first, so that the typed text is the whole content of the box and not an addition to
    // the old name.
    f.Campo("CuentaDesc").SetText(QString());
    driver->type(f.Campo("CuentaDesc"), "Gomeria O'Brien");
    f.Campo("CONDIVA").SetText(QString());
    driver->type(f.Campo("CONDIVA"), "4");
    driver->key(vb::vbKeyF2);
    EXPECT_EQ(texto("SELECT NOMBRE + '|' + CONDIVA + '|' + CUIT FROM V_TA_PROVEVENTUALES WHERE ID = 1"),
              "Gomeria O'Brien|   4|20-12345678-6");
    // Exactly one match: the row was changed in place, with no second row inserted and no other
    // supplier given the new name.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_TA_PROVEVENTUALES WHERE NOMBRE LIKE 'Gomeria%'"), 1);
    // Saved: the boxes cleared, the grid reloaded.
    EXPECT_EQ(f.IdSeleccionado(), "");
    EXPECT_EQ(t("CuentaDesc"), "");
    EXPECT_EQ(f.lblDesc.Caption(), "...");
    EXPECT_TRUE(nombres().contains("Gomeria O'Brien"));
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(FrmMantProvEventTest, TheIdIsTakenFromTheColumnNamedIdWhateverColumnsTheGridShows) {
    FrmMantProvEvent& f = abre();
    // The operator's column choice: the ID first, the condition not shown.
    f.QmDbGridA1.Setsql("SELECT ID, CUIT, NOMBRE FROM V_TA_PROVEVENTUALES ORDER BY NOMBRE");
    // The new SELECT takes effect on the grid with this load. It moves ID from the last column to
    // the first and drops CONDIVA, so code relying on fixed column positions would read the wrong
    // values.
    f.QmDbGridA1.LoadQmDBGrid();
    driver->clickCell(grilla(), 3, 1);  // Lavadero Centro, ID 2
    EXPECT_EQ(f.IdSeleccionado(), "2");
    EXPECT_EQ(t("CuentaDesc"), "Lavadero Centro");
    EXPECT_EQ(t("CONDIVA"), "6") << "a column not shown is read from the supplier's row";
    EXPECT_EQ(t("ivacuit"), "27-23456789-1");
    f.Campo("ivacuit").SetText("27-23456789-0");
    driver->click(f.cmdGuardar);
    EXPECT_EQ(texto("SELECT CUIT FROM V_TA_PROVEVENTUALES WHERE ID = 2"), "27-23456789-0");
    // Only one row has the new CUIT, so the update was limited to ID 2.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_TA_PROVEVENTUALES WHERE CUIT = '27-23456789-0'"), 1);

    // Deleting by Del in the grid with that layout takes the right row too.
    driver->clickCell(grilla(), 1, 2);  // Estacion Ruta 3, ID 3
    op.answer(ui::vbYes, "Esta opcion borra todos los registros seleccionados");
    driver->key(grilla(), vb::vbKeyDelete);
    // Four suppliers less one; the next check makes sure the missing one is ID 3 and not merely
    // some row.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_TA_PROVEVENTUALES"), 3);
    EXPECT_EQ(texto("SELECT COUNT(*) FROM V_TA_PROVEVENTUALES WHERE ID = 3"), "0");
}

TEST_F(FrmMantProvEventTest, DelDeletesTheSelectedRowsAfterTheConfirmation) {
    FrmMantProvEvent& f = abre();
    // Row 3 down to row 2 (Shift+Up extends the selection upwards).
    driver->clickCell(grilla(), 3, 1);
    ASSERT_EQ(f.IdSeleccionado(), "2");
    // The selection now runs backwards, from Row 3 to RowSel 2. The delete has to cover both ends
    // whichever is larger: here Gomeria El Puente and Lavadero Centro.
    driver->key(grilla(), vb::vbKeyUp, vb::vbShiftMask);
    ASSERT_EQ(grilla().Row(), 3);
    ASSERT_EQ(grilla().RowSel(), 2);

    // No: nothing deleted, the choice cleared.
    op.answer(ui::vbNo, "Muy importante...");
    driver->key(grilla(), vb::vbKeyDelete);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_TA_PROVEVENTUALES"), 4);
    EXPECT_EQ(f.IdSeleccionado(), "");
    EXPECT_EQ(t("CuentaDesc"), "");
    const ui::Prompt& p = op.prompts().last();
    EXPECT_EQ(p.title, "Atención!");
    EXPECT_EQ(p.buttons, ui::vbYesNo | ui::vbQuestion);
    EXPECT_EQ(p.text,
              "Muy importante...\r\nEsta opcion borra todos los registros seleccionados\r\n-Esta seguro de "
              "Continuar...?");

    // Yes by the button: both rows deleted, the grid reloaded, the boxes cleared.
    driver->clickCell(grilla(), 3, 1);
    // The selection is made again from the start, since answering No cleared the choice.
    driver->key(grilla(), vb::vbKeyUp, vb::vbShiftMask);
    op.answer(ui::vbYes);
    driver->click(f.cmdEliminar);
    EXPECT_EQ(nombres(), QStringList({"Estacion Ruta 3", "Repuestos Avellaneda"}));
    EXPECT_EQ(f.IdSeleccionado(), "");
    op.answer(ui::vbOK, "No se seleccionó ningún registro para modificar!!!");
    // F2 meets the message for nothing chosen, which shows that the deleted supplier's ID was
    // forgotten and not just that its boxes were emptied.
    driver->key(vb::vbKeyF2);
    EXPECT_EQ(op.pending(), 0);

    // Del in a box deletes characters, not suppliers.
    driver->focus(f.Campo("CuentaDesc"));
    driver->type(f.Campo("CuentaDesc"), "ab");
    // Home puts the caret before "ab", so Del removes the "a" and leaves "b".
    driver->key(vb::vbKeyHome);
    driver->key(vb::vbKeyDelete);
    EXPECT_EQ(t("CuentaDesc"), "b");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_TA_PROVEVENTUALES"), 2);
}

TEST_F(FrmMantProvEventTest, TheConditionIsCheckedOnEnterAndLookedUpWithF5FromAnyBox) {
    FrmMantProvEvent& f = abre();
    driver->focus(f.Campo("CONDIVA"));
    driver->type(f.Campo("CONDIVA"), "4");
    driver->key(vb::vbKeyReturn);
    EXPECT_EQ(f.lblDesc.Caption(), "Exento");
    EXPECT_EQ(driver->focused(), &f.Campo("CONDIVA")) << "the focus does not move";

    f.Campo("CONDIVA").SetText(QString());
    driver->type(f.Campo("CONDIVA"), "9");
    op.answer(ui::vbOK, "El valor ingresado es inexistente!!!");
    driver->key(vb::vbKeyReturn);
    EXPECT_EQ(f.lblDesc.Caption(), "...");
    EXPECT_EQ(op.prompts().last().buttons, ui::vbInformation);

    // Enter in the other boxes does nothing.
    driver->focus(f.Campo("ivacuit"));
    driver->key(vb::vbKeyReturn);
    EXPECT_EQ(driver->focused(), &f.Campo("ivacuit"));

    // F5 from the name box fills the condition box.
    driver->focus(f.Campo("CuentaDesc"));
    // The handler is queued before the key, because the lookup opens and closes while F5 is being
    // processed.
    op.modal(eligeEnConsulta("Consumidor"));
    driver->key(vb::vbKeyF5);
    EXPECT_EQ(t("CONDIVA"), "5");
    EXPECT_EQ(f.lblDesc.Caption(), "Consumidor Final");
    // Cancelled: the box empty, and its check reports it.
    op.modal(eligeEnConsulta(QString()));
    op.answer(ui::vbOK, "El valor ingresado es inexistente!!!");
    driver->key(vb::vbKeyF5);
    EXPECT_EQ(t("CONDIVA"), "");
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(op.unexpected().isEmpty());
}

TEST_F(FrmMantProvEventTest, EscClosesTheWindowFromAnyControlAndNeverEndsTheProgram) {
    // One case for each kind of control that can hold the focus: the grid, a text box and a
    // button.
    for (const char* donde : {"grilla", "txtFields(1)", "cmdGuardar"}) {
        SCOPED_TRACE(donde);
        FrmMantProvEvent& f = abre();
        if (QString(donde) == "grilla")
            driver->clickCell(grilla(), 1, 1);
        else
            driver->focus(donde);
        EXPECT_NO_THROW(driver->key(vb::vbKeyEscape));
        EXPECT_FALSE(f.isVisible());
        // The driver goes before the form it was built on. Unload and Release then discard the
        // form, so that the next round of abre() does not reuse the one just closed.
        driver.reset();
        gFrmMantProvEvent.Unload();
        gFrmMantProvEvent.Release();
    }
    // An attempt to end the program would be recorded as a prompt of kind End, so the whole record
    // is searched after the three rounds.
    for (const ui::Prompt& p : op.prompts()) EXPECT_NE(p.kind, ui::Prompt::End);
}

TEST_F(FrmMantProvEventTest, AFixedWindowWithButtonsBoxesAndGridLaidOut) {
    FrmMantProvEvent& f = abre();
    EXPECT_EQ(f.BorderStyle(), vb::Form::vbFixedDialog);
    EXPECT_FALSE(f.MinButton());
    EXPECT_FALSE(f.MaxButton());
    EXPECT_EQ(f.QmDbGridA1.PageSize(), 2000);
    EXPECT_TRUE(f.QmDbGridA1.Columnas());
    EXPECT_TRUE(f.QmDbGridA1.pColorIntercalado);
    EXPECT_EQ(f.cmdSalir.Caption(), "[Esc] Salir");
    // The window's own controls lie inside it, apart (the grid's inner layout is the grid's).
    const QList<QWidget*> propios{&f.cmdGuardar.widget(), &f.cmdEliminar.widget(), &f.cmdSalir.widget(),
                                  &f.Frame1.widget(), &f.QmDbGridA1.widget()};
    // Positions are mapped to the form before comparing, since a widget's own coordinates are
    // relative to its parent. Each control must lie wholly inside the form and must not intersect
    // any of the others.
    for (QWidget* a : propios) {
        const QRect ra(a->mapTo(&f, QPoint(0, 0)), a->size());
        EXPECT_TRUE(f.rect().contains(ra)) << a->objectName().toStdString();
        for (QWidget* b : propios)
            if (a != b)
                EXPECT_FALSE(ra.intersects(QRect(b->mapTo(&f, QPoint(0, 0)), b->size())))
                    << a->objectName().toStdString() << " " << b->objectName().toStdString();
    }
    for (int i = 0; i < 3; ++i) {
        // The boxes are measured against Frame1, the frame that has to contain them.
        const QRect caja(f.txtFields(i).widget().mapTo(&f.Frame1.widget(), QPoint(0, 0)),
                         f.txtFields(i).widget().size());
        EXPECT_TRUE(f.Frame1.widget().rect().contains(caja)) << i;
    }
    // The picture buttons show their pictures above their whole captions.
    EXPECT_EQ(f.cmdEliminar.Style(), vb::CommandButton::vbButtonGraphical);
    EXPECT_FALSE(f.cmdEliminar.Picture().isNull());
    driver->checkLayout("FrmMantProvEvent", {{"StatusBar1", "Pbar"}});
}

TEST_F(FrmMantProvEventTest, ARefusedUpdateOrDeleteKeepsWhatTheOperatorHas) {
    FrmMantProvEvent& f = abre();
    driver->clickCell(grilla(), 2, 1);
    ASSERT_EQ(f.IdSeleccionado(), "1");
    f.Campo("CuentaDesc").SetText("Gomeria Nueva");
    // The table is dropped only after a supplier has been chosen and edited, because loading the
    // grid and the boxes needs it. From here on both the UPDATE and the DELETE fail in the
    // database.
    gDB().gCnn.Execute("DROP TABLE V_TA_PROVEVENTUALES");

    // The update: the server's description, the boxes as typed, the supplier still chosen.
    op.answer(ui::vbOK);
    driver->key(vb::vbKeyF2);
    const ui::Prompt& p = op.prompts().last();
    EXPECT_EQ(p.title, "ATENCIÓN");
    EXPECT_EQ(p.buttons, ui::vbCritical);
    EXPECT_TRUE(p.text.contains("V_TA_PROVEVENTUALES", Qt::CaseInsensitive)) << p.text.toStdString();
    // A failed save must not run the clearing that follows a good one, or the operator would have
    // to choose the supplier and type the correction again.
    EXPECT_EQ(t("CuentaDesc"), "Gomeria Nueva");
    EXPECT_EQ(f.IdSeleccionado(), "1");

    // The delete: the error routine's Abort leaves at once, nothing cleared or reloaded.
    op.answer(ui::vbYes, "Esta opcion borra");
    op.answer(ui::vbAbort);
    // One key uses both answers in order: Yes to the confirmation, then Abort to the error raised
    // by the DELETE.
    driver->key(grilla(), vb::vbKeyDelete);
    // The low four bits of the value hold the button set and the higher ones the icon and options.
    // With a critical icon, for example, 18 & 15 gives 2, which is vbAbortRetryIgnore.
    EXPECT_EQ(op.prompts().last().buttons & 0xF, ui::vbAbortRetryIgnore);
    EXPECT_EQ(t("CuentaDesc"), "Gomeria Nueva");
    EXPECT_EQ(f.IdSeleccionado(), "1");
    EXPECT_EQ(op.pending(), 0);
}
