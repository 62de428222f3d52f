// The vehicle form reached from the main window as the operator reaches it: on an empty fleet at start-up (a truck
// typed from the keyboard and saved with F2: the vehicle, its cost centre and its account links), from a fleet row
// with Enter or a double click (the vehicle loaded for editing, changed and saved), and a new vehicle from F3.
#include "PrincipalTest.h"
#include "VehiculoTest.h"

using namespace vehiculo;

namespace {

class VehiculoPrincipal : public PrincipalTest {
protected:
    void TearDown() override {
        ficha.reset();
        PrincipalTest::TearDown();
    }
    static QString texto(const QString& sql) { return vb::CStr(valor(sql)).trimmed(); }
    std::unique_ptr<FormDriver> ficha;
};

}  // namespace

TEST_F(VehiculoPrincipal, ATruckTypedOnTheEmptyFleetIsSavedThenReopenedFromTheGridAndEdited) {
    ejecuta("DELETE FROM MA_UNIDARIOS");
    const int centros = cuenta("SELECT COUNT(*) FROM TA_CCOSTO");
    op.modal(FormDriver::modal([&](FormDriver& d) {
        creaCamion(d, op, "AD123XY");
        auto& f = d.form<frmMA_Unidr>();
        EXPECT_FALSE(f.ErrorCampo());
        // Saved: browsing again, the plate kept and selected for the next one.
        EXPECT_EQ(f.txtFields(0).Text(), "AD123XY");
        EXPECT_EQ(f.txtFields(3).Text(), "");
        EXPECT_EQ(d.focused(), &f.txtFields(0));
        d.key(vb::vbKeyEscape);
    }));
    FrmPrincipalUnidarios& p = arranca();
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();

    // The vehicle row; its number is above the cost centres the deleted fleet left behind.
    ado::Recordset rs = gDB().gCnn.Execute("SELECT * FROM MA_UNIDARIOS");
    ASSERT_FALSE(rs.Eof());
    const auto col = [&](const char* c) { return vb::CStr(rs.Fields(QLatin1String(c)).Value()).trimmed(); };
    const QDate vence = QDate::currentDate().addYears(1);
    EXPECT_EQ(col("ID"), "41");
    EXPECT_EQ(col("PATENTE"), "AD123XY");
    EXPECT_EQ(col("TIPO"), "C");
    EXPECT_EQ(col("TIPO_UNIDARIO"), "CHAS");
    EXPECT_EQ(col("MARCA_UNIDARIO"), "SCAN");
    EXPECT_EQ(col("MODELO"), "Scania P310");
    EXPECT_EQ(col("ANIO"), "2021");
    EXPECT_EQ(col("VTO_C_VERDE").left(10), fecha(vence));
    EXPECT_EQ(col("VTO_SEGURO").left(10), fecha(vence.addDays(1)));
    EXPECT_EQ(col("VTO_VTV").left(10), fecha(vence.addDays(2)));
    EXPECT_EQ(col("H_SUST_ALIM"), "RNPA-7");
    EXPECT_EQ(vb::CStr(rs.Fields("CUENTAPROVEEDOR").Value()), "   1002");
    EXPECT_EQ(vb::CDbl(rs.Fields("CAP_KILOS").Value()), 9000);
    EXPECT_TRUE(vb::CBool(rs.Fields("DISPONIBLE").Value()));
    EXPECT_FALSE(vb::CBool(rs.Fields("FRIO").Value()));
    // Its cost centre, no title row, and one link per configured account.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TA_CCOSTO"), centros + 1);
    EXPECT_EQ(texto("SELECT DESCRIPCION FROM TA_CCOSTO WHERE CODIGO = 'V 41'"), "AD123XY");
    EXPECT_EQ(cuenta("SELECT TITULO FROM TA_CCOSTO WHERE CODIGO = 'V 41'"), 0);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MA_CUENTASCCOSTO WHERE CCOSTO = 'V 41' AND PORCENTAJE = 0 AND CODIGO IN "
                     "('422001', '422002', '422003', '422004', '422005')"),
              5);
    ASSERT_EQ(filas(p), 1);

    // Enter on the fleet row: the form beside the window, the vehicle loaded for editing, the category next.
    vb::FlexGrid& m = *p.QmDbGridA1.MsFlexGrid;
    driver->key(m, vb::vbKeyReturn);
    ASSERT_TRUE(gfrmMA_Unidr.IsLoaded());
    frmMA_Unidr& f = *gfrmMA_Unidr;
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.Existente());
    EXPECT_EQ(f.txtFields(3).Text(), "Scania P310");
    EXPECT_EQ(f.txtFields(6).Text(), fecha(vence));
    EXPECT_TRUE(f.OptTipoUnidr(2).Value());
    ficha = std::make_unique<FormDriver>(f);
    EXPECT_EQ(ficha->focused(), &f.txtFields(1));
    escribe(*ficha, f.txtFields(3), "Scania P360");
    ficha->key(vb::vbKeyF2);
    EXPECT_FALSE(f.ErrorCampo());
    EXPECT_EQ(texto("SELECT MODELO FROM MA_UNIDARIOS WHERE ID = 41"), "Scania P360");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM MA_UNIDARIOS"), 1);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM TA_CCOSTO"), centros + 1);

    // A double click on the row opens it again for editing.
    driver->activate();
    driver->dblClickCell(m, 1, 1);
    EXPECT_TRUE(f.Existente());
    EXPECT_EQ(f.txtFields(3).Text(), "Scania P360");
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

TEST_F(VehiculoPrincipal, F3InTheGridOpensTheFormOnANewVehicle) {
    FrmPrincipalUnidarios& p = arranca();
    op.modal(FormDriver::modal([](FormDriver& d) {
        auto& f = d.form<frmMA_Unidr>();
        EXPECT_TRUE(f.Nuevo());
        EXPECT_EQ(f.txtFields(0).Text(), "");
        EXPECT_EQ(d.focused(), &f.txtFields(0));
        entra(d, f.txtFields(0), "AE555EE");
        EXPECT_TRUE(f.Nuevo());
        escribe(d, f.txtFields(3), "Volvo FH");
        d.key(vb::vbKeyF2);
        d.key(vb::vbKeyEscape);
    }));
    driver->key(*p.QmDbGridA1.MsFlexGrid, vb::vbKeyF3);
    EXPECT_EQ(op.pending(), 0);
    EXPECT_EQ(texto("SELECT MODELO FROM MA_UNIDARIOS WHERE PATENTE = 'AE555EE'"), "Volvo FH");
    EXPECT_EQ(cuenta("SELECT ID FROM MA_UNIDARIOS WHERE PATENTE = 'AE555EE'"), 41);
    EXPECT_FALSE(gfrmMA_Unidr.Exists());
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

// A vehicle from the keyboard alone: F3 in the fleet, the plate typed and Enter, Tab to the model past the boxes
// left empty, the model typed and Enter, F2 to save, Esc to close; each key goes where the focus is.
TEST_F(VehiculoPrincipal, AVehicleCreatedAndSavedWithTheKeyboardAlone) {
    arranca();
    op.modal(FormDriver::modal([](FormDriver& d) {
        auto& f = d.form<frmMA_Unidr>();
        ASSERT_EQ(d.focused(), &f.txtFields(0));
        d.type(*d.focused(), "AF100GG");
        d.key(vb::vbKeyReturn);
        ASSERT_TRUE(f.Nuevo());
        for (int i = 0; i < 10 && d.focused() != &f.txtFields(3); ++i) d.key(vb::vbKeyTab);
        ASSERT_EQ(d.focused(), &f.txtFields(3)) << enfocado(d);
        d.type(*d.focused(), "Volvo FM");
        d.key(vb::vbKeyReturn);
        EXPECT_EQ(d.focused(), &f.txtFields(4)) << enfocado(d);
        d.key(vb::vbKeyF2);
        EXPECT_FALSE(f.ErrorCampo());
        d.key(vb::vbKeyEscape);
    }));
    driver->key(vb::vbKeyF3);
    EXPECT_EQ(op.pending(), 0);
    EXPECT_EQ(texto("SELECT MODELO FROM MA_UNIDARIOS WHERE PATENTE = 'AF100GG'"), "Volvo FM");
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}
