// The read-filter dialog offscreen on the demo database, driven as the operator works it.
#include "FormTest.h"

#include "data/DB_Dll.h"
#include "lookup/Lbf_FindForm.h"
#include "platform/ado/Recordset.h"

namespace {

class Lbf_FindFormTest : public FormTest {
protected:
    void TearDown() override {
        gLbf_FindForm.Release();
        FormTest::TearDown();
    }
    // The filter over MA_CUENTAS while `drive` works the dialog.
    QString filtra(std::function<void(FormDriver&, Lbf_FindForm&)> drive) {
        ado::Recordset rs;
        gDB().AbrirRecordset("SELECT * FROM MA_CUENTAS", rs);
        QString sentencia = "sin cambio";
        op.modal(FormDriver::modal([&](FormDriver& d) { drive(d, d.form<Lbf_FindForm>()); }));
        ArmarFiltroLectura(sentencia, "MA_CUENTAS", rs);
        return sentencia;
    }
};

}  // namespace

TEST_F(Lbf_FindFormTest, ConditionsFromFieldOperatorAndValueMakeTheOrderedStatement) {
    const QString s = filtra([](FormDriver& d, Lbf_FindForm& f) {
        EXPECT_EQ(f.Caption(), "Filtros de Lectura");
        d.checkLayout("Lbf_FindForm");
        EXPECT_FALSE(f.cmdOK.Enabled());
        EXPECT_EQ(f.cboField.List(0), "MA_CUENTAS.CODIGO");
        EXPECT_EQ(f.cboOperator.Text(), "=");
        // The values of a field, twice when asked twice, sorted and without blanks or nulls.
        d.choose(f.cboField, 1);
        d.click(f.cmdGetValues);
        const int valores = f.cboValue.ListCount();
        EXPECT_GT(valores, 5);
        d.click(f.cmdGetValues);
        EXPECT_EQ(f.cboValue.ListCount(), 2 * valores);
        EXPECT_EQ(f.cboValue.Text(), "ACTIVO");
        f.cboValue.SetText("O'Brien");
        d.click(f.cmdAnd);
        EXPECT_EQ(f.txtCriteria.Text(), "MA_CUENTAS.DESCRIPCION = 'O''Brien'");
        EXPECT_TRUE(f.cmdOK.Enabled());
        // A number is written as typed, after " Or ".
        d.choose(f.cboField, 0);
        EXPECT_EQ(f.cboValue.Text(), "");
        d.choose(f.cboOperator, 2);
        d.choose(f.cboField, 3);
        f.cboValue.SetText("0");
        d.click(f.cmdOr);
        EXPECT_EQ(f.txtCriteria.Text().toStdString(),
                  "MA_CUENTAS.DESCRIPCION = 'O''Brien'\r\n Or MA_CUENTAS.TITULO > 0 ");
        d.click(f.OptDescendente);
        d.click(f.lstFields, 1);
        d.click(f.cmdOK);
    });
    // The line break is two blanks, before the blank of " Or "; the number's closing blank goes.
    EXPECT_EQ(s.toStdString(),
              "SELECT * FROM MA_CUENTAS WHERE MA_CUENTAS.DESCRIPCION = 'O''Brien'   Or "
              "MA_CUENTAS.TITULO > 0 ORDER BY  DESCRIPCION DESC");
    EXPECT_FALSE(gFiltroCancelado);
}

TEST_F(Lbf_FindFormTest, AHandWrittenSecondStatementIsRefusedAndCancelKeepsTheStatement) {
    const QString s = filtra([this](FormDriver& d, Lbf_FindForm& f) {
        d.type(f.txtCriteria, "   ");
        EXPECT_FALSE(f.cmdOK.Enabled());
        // The last is refused by the database: T-SQL needs no separator before a second statement.
        for (const char* malo : {"1=1; DELETE FROM MA_CUENTAS", "1=1 -- todo", "1=1 DELETE FROM MA_CUENTAS"}) {
            f.txtCriteria.SetText(malo);
            op.answer(ui::vbOK, "El criterio no puede");
            d.click(f.cmdOK);
            EXPECT_TRUE(f.isVisible()) << malo;
        }
        d.key(27);
    });
    EXPECT_EQ(s, "sin cambio");
    EXPECT_TRUE(gFiltroCancelado);
    EXPECT_EQ(op.pending(), 0);
}
