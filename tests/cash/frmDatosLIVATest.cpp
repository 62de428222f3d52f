// The VAT-book form driven by keys as the cash form opens it: the data typed, the automatic split, the checks of
// each box, the balance that confirms, the decline, the lookups and the occasional-suppliers window it opens.
#include "DatosLibroIVATest.h"

namespace {

using Caja = vb::TextBox;

class frmDatosLIVATest : public DatosLibroIVATest {
protected:
    // The form shown as the cash form leaves it: TOTAL, supplier, date and FCC filled (modeless, to drive it).
    frmDatosLIVA& abre(const QString& total = QStringLiteral("121,00")) {
        frmDatosLIVA& f = *gfrmDatosLIVA;
        f.Campo("Total").SetText(total);
        f.Campo("CuentaDesc").SetText("Combustibles");
        f.Campo("FechaSubDiario").SetText("14/12/2026");
        f.cboTC.AddItem("FCC");
        f.cboTC.SetListIndex(0);
        driver = std::make_unique<FormDriver>(f);
        return f;
    }
    // Types into a box (replacing its text, as the whole text is selected when it gets the focus) and presses Enter.
    void entra(const QString& campo, const QString& valor) {
        Caja& c = gfrmDatosLIVA->Campo(campo);
        driver->focus(c);
        c.SetText(QString());
        if (!valor.isEmpty()) driver->type(c, valor);
        driver->key(c, vb::vbKeyReturn);
    }
    // Supplier and voucher data that pass every check.
    void datosValidos() {
        entra("CONDIVA", "1");
        entra("ivacuit", "20-12345678-6");
        entra("LIVA_SUC", "12");
        entra("LIVA_NRO", "345");
        entra("LIVA_LET", "a");
    }
    QString t(const QString& campo) { return gfrmDatosLIVA->Campo(campo).Text(); }

    std::unique_ptr<FormDriver> driver;
};

}  // namespace

TEST_F(frmDatosLIVATest, TheCashFormsEntryFillsTheFormAndReturnsTheConfirmedBoxesByIndex) {
    op.modal(FormDriver::modal([this](FormDriver& d) {
        auto& f = d.form<frmDatosLIVA>();
        EXPECT_EQ(f.Caption(), "Datos para el Libro de Iva");
        // A negative amount gives a positive total; the contra account's description is the supplier's name.
        EXPECT_EQ(f.Campo("TOTAL").Text(), "121,50");
        EXPECT_EQ(f.Campo("CuentaDesc").Text(), "Combustibles");
        EXPECT_EQ(f.Campo("FechaSubDiario").Text(), "14/12/2026");
        EXPECT_EQ(f.Campo("LIVA_TC").Text(), "FCC");
        EXPECT_EQ(f.cboTC.Text(), "FCC");
        EXPECT_FALSE(f.aceptar);
        // Keyboard only: each Enter checks the box and moves on.
        d.type(f.Campo("CuentaDesc"), "");
        d.key(13);
        EXPECT_EQ(d.focused(), &f.Campo("CONDIVA"));
        d.type(f.Campo("CONDIVA"), "1");
        d.key(13);
        EXPECT_EQ(f.lblDesc.Caption(), "Responsable Inscripto");
        d.type(f.Campo("ivacuit"), "20-12345678-6");
        d.key(13);
        // Reading order: the suppliers' button beside the CUIT, then the voucher's row.
        EXPECT_EQ(d.focused(), &f.cmdMantenimiento);
        d.key(vb::vbKeyTab);
        EXPECT_EQ(d.focused(), &f.cboTC);
        const std::pair<const char*, const char*> comprobante[] = {
            {"LIVA_SUC", "2"}, {"LIVA_NRO", "77"}, {"LIVA_LET", "b"}};
        for (const auto& [campo, valor] : comprobante) {
            d.focus(f.Campo(campo));
            d.type(f.Campo(campo), valor);
            d.key(13);
        }
        d.focus(f.Campo("AlicIva"));
        d.type(f.Campo("AlicIva"), "21");
        d.key(13);
        EXPECT_EQ(f.Campo("ImporteIVA").Text(), "21,09");
        EXPECT_EQ(f.Campo("NetoGravado").Text(), "100,41");
        EXPECT_EQ(f.Campo("TOTAL2").Text(), "121,50");
        EXPECT_EQ(f.Campo("TOTAL2").ForeColor(), frmDatosLIVA::kAzul);
        d.key(vb::vbKeyF2);
        EXPECT_TRUE(f.aceptar);
    }));
    const std::optional<QStringList> datos = PedirDatosLibroIVA("-121,50", "521", "  Combustibles  ", "14/12/2026");
    ASSERT_TRUE(datos);
    ASSERT_EQ(datos->size(), 23);
    EXPECT_EQ(datos->at(1), "1");
    EXPECT_EQ(datos->at(2), "20-12345678-6");
    EXPECT_EQ(datos->at(3), "21,00");
    EXPECT_EQ(datos->at(4), "21,09");
    EXPECT_EQ(datos->at(12), "100,41");
    EXPECT_EQ(datos->at(16), "121,50");
    EXPECT_EQ(datos->mid(18, 4), QStringList({"FCC", "0002", "00000077", "b"}));
    EXPECT_EQ(datos->at(22), "14/12/2026");
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(" | ").toStdString();
    // Unloaded and released: the next opening starts afresh.
    EXPECT_FALSE(gfrmDatosLIVA.Exists());
}

TEST_F(frmDatosLIVATest, TheAmountIsReadUnderTheRegionalSettingsBeforeTheFormOpens) {
    // Refused: only the message, the form does not open.
    const struct {
        const char* importe;
        const char* cuenta;
    } rechazos[] = {{"0", "521"}, {"", "521"}, {"abc", "521"}, {"150,00", "   "}};
    for (const auto& r : rechazos) {
        op.answer(ui::vbOK, "Debe informar el importe y la imputacion");
        EXPECT_FALSE(PedirDatosLibroIVA(r.importe, r.cuenta, "Combustibles", "14/12/2026")) << r.importe;
    }
    EXPECT_EQ(mensajes(), QStringList(4, "Debe informar el importe y la imputacion"));
    EXPECT_EQ(op.prompts().size(), 4);

    // Half a peso written with the decimal comma is half a peso, not 0; the form opens afresh.
    gfrmDatosLIVA->Campo("LIVA_NRO").SetText("99");
    op.modal(FormDriver::modal([](FormDriver& d) {
        EXPECT_EQ(d.form<frmDatosLIVA>().Campo("TOTAL").Text(), "0,50");
        EXPECT_EQ(d.form<frmDatosLIVA>().Campo("LIVA_NRO").Text(), "");
        d.close();
    }));
    EXPECT_FALSE(PedirDatosLibroIVA("0,50", "521", "Combustibles", "14/12/2026"));
    EXPECT_EQ(mensajes().size(), 4) << "closed by its frame: no message";
    EXPECT_FALSE(gfrmDatosLIVA.Exists());
}

TEST_F(frmDatosLIVATest, EnterInARateSplitsTheTotalAndTheAmountsAddUpToTheCent) {
    const struct {
        const char* total;
        const char* tasa;
        const char* caja;   // rate box typed
        const char* leida;  // its text once checked
        const char* iva;    // its amount box
        const char* impuesto;
        const char* neto;
    } casos[] = {
        {"121,00", "21", "AlicIva", "21,00", "ImporteIVA", "21,00", "100,00"},
        {"100,00", "10.5", "AlicIva", "10,50", "ImporteIVA", "9,50", "90,50"},  // a point typed becomes the comma
        {"1000,00", "10,5", "AlicIVA2", "10,50", "ImpIVA2", "95,02", "904,98"},
        {"99,99", "27", "AlicIVA3", "27,00", "ImpIVA3", "21,26", "78,73"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.total);
        gfrmDatosLIVA.Release();
        frmDatosLIVA& f = abre(c.total);
        entra(c.caja, c.tasa);
        EXPECT_EQ(t(c.caja), c.leida);
        EXPECT_EQ(t(c.iva), c.impuesto);
        EXPECT_EQ(t("NetoGravado"), c.neto);
        EXPECT_EQ(t("TOTAL2"), c.total);
        EXPECT_EQ(f.Campo("TOTAL2").ForeColor(), frmDatosLIVA::kAzul);
        // The surcharge boxes cannot be typed in; the split writes their amount like the others.
        EXPECT_FALSE(f.Campo("AlicIVARec").Enabled());
        EXPECT_EQ(t("ImpIVARec"), "0,00");
        EXPECT_FALSE(f.HayError());
        driver.reset();
    }
}

TEST_F(frmDatosLIVATest, EachBoxIsCheckedOnEnterAndAFailedBoxKeepsTheFocus) {
    const struct {
        const char* campo;
        const char* tecleado;
        const char* mensaje;    // empty: passes
        const char* resultado;  // the box's text afterwards (passing boxes)
    } casos[] = {
        {"LIVA_SUC", "12", "", "0012"},
        {"LIVA_SUC", "1a", "Debe informar la sucursal del comprobante", ""},
        {"LIVA_SUC", "", "Debe informar la sucursal del comprobante", ""},
        {"LIVA_NRO", "345", "", "00000345"},
        {"LIVA_NRO", "1a", "Debe informar un numero de comprobante", ""},
        {"LIVA_NRO", "", "Debe informar el Numero del comprobante", ""},
        {"LIVA_LET", "a", "", "a"},
        {"LIVA_LET", "Z", "La letra informada no es correcta!!! debe ser A,B,C,E,R,X o M", ""},
        {"LIVA_LET", "", "Debe informar la letra del comprobante", ""},
        {"CONDIVA", "4", "", "4"},
        {"CONDIVA", "9", "La condición ingresada no es válida.", ""},
        {"CONDIVA", "", "Debe ingresar una condición de iva.", ""},
        {"AlicIva", "0", "", "0,00"},
        {"AlicIva", "27", "", "27,00"},
        {"AlicIva", "100", "Alicuota de IVA no habilitada en configuración", ""},
        {"AlicIva", "100,01", "Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100", ""},
        {"AlicIVA3", "-1", "Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100", ""},
        // An amount beyond the money type, or a sign alone, is no amount: refused, not taken for 0.
        {"ImpIVA2", "99999999999999999999", "Debe ingresar un valor numerico", ""},
        {"AlicIva", "-", "Debe ingresar un valor numerico", ""},
        {"ivacuit", "30-71234567-1", "", "30-71234567-1"},
        {"ivacuit", "20-12345678-7", "C.U.I.T. incorrecto.", ""},
        {"ivacuit", "", "Debe ingresar un C.U.I.T.", ""},
        {"FechaSubDiario", "", "Debe informar la fecha de Factura", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.tecleado);
        // A fresh form each time: leaving a box checks it, so one case would otherwise answer for another.
        driver.reset();
        gfrmDatosLIVA.Release();
        frmDatosLIVA& f = abre();
        const int antes = int(op.prompts().size());
        if (*c.mensaje) op.answer(ui::vbOK, QString::fromUtf8(c.mensaje));
        entra(c.campo, QString::fromUtf8(c.tecleado));
        Caja& caja = f.Campo(c.campo);
        if (*c.mensaje) {
            ASSERT_EQ(int(op.prompts().size()), antes + 1);
            EXPECT_EQ(op.prompts().last().title, "Atención");
            EXPECT_EQ(op.prompts().last().buttons, ui::vbCritical);
            EXPECT_TRUE(f.HayError());
            EXPECT_EQ(driver->focused(), &caja);
        } else {
            EXPECT_EQ(int(op.prompts().size()), antes);
            EXPECT_EQ(caja.Text(), QString::fromUtf8(c.resultado));
            EXPECT_FALSE(f.HayError());
            EXPECT_NE(driver->focused(), &caja) << "Enter on a valid box moves on";
        }
    }
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(op.unexpected().isEmpty());
}

TEST_F(frmDatosLIVATest, GrabarConfirmsOnlyValidDataThatBalance) {
    frmDatosLIVA& f = abre();
    // The first failing box in index order is the one reported: the condition before the date.
    f.Campo("CONDIVA").SetText("9");
    f.Campo("FechaSubDiario").SetText("");
    op.answer(ui::vbOK, "La condición ingresada no es válida.");
    driver->press(f.Utilvex1, "GRABAR");
    EXPECT_EQ(driver->focused(), &f.Campo("CONDIVA"));
    EXPECT_FALSE(f.aceptar);
    f.Campo("FechaSubDiario").SetText("14/12/2026");

    datosValidos();
    // Internal taxes typed before the rate: the split uses the whole total, so the sum exceeds it.
    entra("ImpuestoInt", "5");
    entra("AlicIva", "21");
    EXPECT_EQ(t("NetoGravado"), "100,00");
    EXPECT_EQ(t("TOTAL2"), "126,00");
    EXPECT_EQ(f.Campo("TOTAL2").ForeColor(), frmDatosLIVA::kRojo);
    op.answer(ui::vbOK, "El Asiento no balancea.");
    driver->key(vb::vbKeyF2);
    EXPECT_FALSE(f.aceptar);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(op.prompts().last().text,
              "El Asiento no balancea.\r\nCorrija los datos ingresados y vuelva a intentarlo.");

    // Enter in the taxed net makes it the balancing item, whatever was typed there.
    entra("NetoGravado", "1");
    EXPECT_EQ(t("NetoGravado"), "95,00");
    EXPECT_EQ(f.Campo("TOTAL2").ForeColor(), frmDatosLIVA::kAzul);

    // Balanced, but the condition wrong and the focus in a valid box: the focus going back to the condition checks
    // the box it leaves, which passes; the condition's failure still stops GRABAR.
    f.Campo("CONDIVA").SetText("9");
    driver->focus(f.Campo("LIVA_NRO"));
    op.answer(ui::vbOK, "La condición ingresada no es válida.");
    driver->key(vb::vbKeyF2);
    EXPECT_FALSE(f.aceptar);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(driver->focused(), &f.Campo("CONDIVA"));
    EXPECT_EQ(op.pending(), 0);
    entra("CONDIVA", "1");
    driver->key(vb::vbKeyF2);
    EXPECT_TRUE(f.aceptar);
    EXPECT_FALSE(f.isVisible());
    EXPECT_TRUE(f.IsLoaded()) << "hidden, still loaded for the save";
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(frmDatosLIVATest, EscOnBalancedDataDeclines) {
    op.modal(FormDriver::modal([](FormDriver& d) {
        auto& f = d.form<frmDatosLIVA>();
        d.focus(f.Campo("AlicIva"));
        d.type(f.Campo("AlicIva"), "21");
        d.key(13);
        ASSERT_EQ(f.Campo("TOTAL2").ForeColor(), frmDatosLIVA::kAzul);
        d.key(27);
    }));
    op.answer(ui::vbOK, "No se pueden omitir los datos para el libro de iva.");
    EXPECT_FALSE(PedirDatosLibroIVA("121", "521", "Combustibles", "14/12/2026"));
    EXPECT_EQ(op.prompts().last().title, "Aviso al usuario");
    EXPECT_EQ(op.prompts().last().buttons, ui::vbInformation);
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(frmDatosLIVATest, F5LooksUpTheConditionAndTheOccasionalSupplier) {
    frmDatosLIVA& f = abre();
    // The supplier: name, condition and CUIT from the chosen row; no check runs.
    driver->focus(f.Campo("CuentaDesc"));
    op.modal(eligeEnConsulta("Lava"));
    driver->key(vb::vbKeyF5);
    EXPECT_EQ(t("CuentaDesc"), "Lavadero Centro");
    EXPECT_EQ(t("CONDIVA"), "6");
    EXPECT_EQ(t("ivacuit"), "27-23456789-1");
    EXPECT_EQ(f.lblDesc.Caption(), "...");
    // A cancelled supplier lookup changes nothing.
    op.modal(eligeEnConsulta(QString()));
    driver->key(vb::vbKeyF5);
    EXPECT_EQ(t("CuentaDesc"), "Lavadero Centro");

    // The condition: filled, checked and advanced as by Enter.
    driver->focus(f.Campo("CONDIVA"));
    op.modal(eligeEnConsulta("Exen"));
    driver->key(vb::vbKeyF5);
    EXPECT_EQ(t("CONDIVA"), "4");
    EXPECT_EQ(f.lblDesc.Caption(), "Exento");
    driver->activate();  // as the window system does once the lookup is gone
    EXPECT_EQ(driver->focused(), &f.Campo("ivacuit"));
    // Cancelled: the box is emptied and the check says so.
    driver->focus(f.Campo("CONDIVA"));
    op.modal(eligeEnConsulta(QString()));
    op.answer(ui::vbOK, "Debe ingresar una condición de iva.");
    driver->key(vb::vbKeyF5);
    EXPECT_EQ(t("CONDIVA"), "");
    driver->activate();
    EXPECT_EQ(driver->focused(), &f.Campo("CONDIVA"));

    // No lookup on an amount box.
    driver->focus(f.Campo("ImporteIVA"));
    driver->key(vb::vbKeyF5);
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(op.unexpected().isEmpty());
}

TEST_F(frmDatosLIVATest, TheMaintenanceButtonOpensTheSuppliersWindowAndItsEscClosesOnlyThatWindow) {
    frmDatosLIVA& f = abre();
    op.modal(FormDriver::modal([](FormDriver& d) {
        auto& m = d.form<FrmMantProvEvent>();
        EXPECT_EQ(m.Caption(), "Mantenimiento de Proveedores Eventuales");
        // Esc with the focus in the grid, whose own Esc would end the program.
        d.clickCell(*m.QmDbGridA1.MsFlexGrid, 1, 1);
        d.key(27);
        EXPECT_FALSE(m.isVisible());
    }));
    driver->click(f.cmdMantenimiento);
    EXPECT_FALSE(gFrmMantProvEvent.Exists()) << "unloaded and released when it closes";
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(op.pending(), 0);

    // From the empty CUIT box the button is the next stop, reached with no message (the CUIT is looked up there);
    // Enter on it opens the window. The empty CUIT is still refused when the operator saves.
    driver->focus(f.Campo("ivacuit"));
    driver->key(vb::vbKeyTab);
    EXPECT_EQ(driver->focused(), &f.cmdMantenimiento);
    op.modal(FormDriver::modal([](FormDriver& d) { d.key(27); }));
    driver->key(vb::vbKeyReturn);
    EXPECT_EQ(op.pending(), 0);
    EXPECT_FALSE(gFrmMantProvEvent.Exists());
    driver->key(vb::vbKeyTab);
    EXPECT_EQ(driver->focused(), &f.cboTC);
    f.Campo("CONDIVA").SetText("1");
    op.answer(ui::vbOK, "Debe ingresar un C.U.I.T.");
    driver->key(vb::vbKeyF2);
    EXPECT_EQ(driver->focused(), &f.Campo("ivacuit"));
    EXPECT_FALSE(f.aceptar);
    EXPECT_EQ(op.pending(), 0);
    for (const ui::Prompt& p : op.prompts()) EXPECT_NE(p.kind, ui::Prompt::End);
}

TEST_F(frmDatosLIVATest, AFixedDialogWithItsBoxesAsDesignedAndOnlyThreeToolbarActions) {
    frmDatosLIVA& f = abre();
    EXPECT_EQ(f.BorderStyle(), vb::Form::vbFixedDialog);
    EXPECT_FALSE(f.MinButton());
    EXPECT_FALSE(f.MaxButton());
    EXPECT_EQ(f.StartUpPosition(), vb::Form::vbStartUpScreen);
    for (int i : {16, 17, 18}) {
        EXPECT_TRUE(f.txtFields(i).Locked()) << i;
        EXPECT_EQ(f.txtFields(i).BackColor(), frmDatosLIVA::kAmarillo) << i;
    }
    EXPECT_EQ(f.txtFields(0).MaxLength(), 50);
    EXPECT_EQ(f.txtFields(20).MaxLength(), 8);
    driver->checkLayout("frmDatosLIVA");
    // The focused box turns cyan and back to white; the totals keep their yellow.
    driver->focus(f.Campo("ImpuestoInt"));
    EXPECT_EQ(f.Campo("ImpuestoInt").BackColor(), frmDatosLIVA::kCian);
    driver->focus(f.Campo("TOTAL"));
    EXPECT_EQ(f.Campo("ImpuestoInt").BackColor(), frmDatosLIVA::kBlanco);
    EXPECT_EQ(f.Campo("TOTAL").BackColor(), frmDatosLIVA::kAmarillo);
}

TEST_F(frmDatosLIVATest, LeavingABoxChecksItOncePerVisit) {
    frmDatosLIVA& f = abre();
    // Left without Enter: checked on the way out, and a failure brings the focus back.
    driver->focus(f.Campo("LIVA_LET"));
    driver->type(f.Campo("LIVA_LET"), "Z");
    op.answer(ui::vbOK, "La letra informada no es correcta!!!");
    driver->focus(f.Campo("LIVA_NRO"));
    EXPECT_EQ(driver->focused(), &f.Campo("LIVA_LET"));
    f.Campo("LIVA_LET").SetText(QString());
    driver->type(f.Campo("LIVA_LET"), "x");
    driver->focus(f.Campo("LIVA_NRO"));
    EXPECT_EQ(driver->focused(), &f.Campo("LIVA_NRO"));
    driver->type(f.Campo("LIVA_NRO"), "5");

    // Checked by Enter: leaving afterwards does not check it again.
    driver->focus(f.Campo("CONDIVA"));
    EXPECT_EQ(f.Campo("LIVA_NRO").Text(), "00000005");
    driver->type(f.Campo("CONDIVA"), "9");
    op.answer(ui::vbOK, "La condición ingresada no es válida.");
    driver->key(vb::vbKeyReturn);
    EXPECT_EQ(driver->focused(), &f.Campo("CONDIVA"));
    driver->focus(f.Campo("ivacuit"));
    EXPECT_EQ(driver->focused(), &f.Campo("ivacuit"));
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join(" | ").toStdString();
}
