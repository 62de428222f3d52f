// The read-filter dialog offscreen on the demo database, driven as the operator works it.
#include "FormTest.h"

#include "data/DB_Dll.h"
#include "lookup/Lbf_FindForm.h"
#include "platform/ado/Connection.h"
#include "platform/ado/Recordset.h"
#include "platform/vb/Conversions.h"

namespace {

class Lbf_FindFormTest : public FormTest {
protected:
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

TEST_F(Lbf_FindFormTest, OnAnOdbcConnectionTheCriteriaTextStaysOneCondition) {
    // The server path: gDB on the SQLite ODBC driver, the database judged by no engine of ours.
    ado::Connection& cn = gDB().gCnn;
    cn.Close();
    cn.Open("Driver=/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so;Database=" + tempFile("servidor.db") + ";");
    cn.Execute("CREATE TABLE UNIDADES (ID INTEGER PRIMARY KEY, PATENTE VARCHAR(10))");
    for (const char* fila : {"1, 'AB123CD'", "2, 'AC456EF'", "3, 'XY999ZZ'"})
        cn.Execute(QStringLiteral("INSERT INTO UNIDADES VALUES (%1)").arg(QString::fromUtf8(fila)));
    auto filas = [&] { return vb::CLng(cn.Execute("SELECT COUNT(*) FROM UNIDADES").Fields(0).Value()); };

    ado::Recordset rs;
    rs.Open("SELECT * FROM UNIDADES", cn, ado::adOpenStatic, ado::adLockReadOnly);
    QString sentencia;
    op.modal(FormDriver::modal([this](FormDriver& d) {
        auto& f = d.form<Lbf_FindForm>();
        for (const char* malo : {"1=1; DELETE FROM UNIDADES", "1=1 DELETE FROM UNIDADES",
                                 "1=0 UNION SELECT ID, PATENTE FROM UNIDADES", "1=1 EXEC sp_borra",
                                 "ID > 0 update UNIDADES set PATENTE = ''", "1=1 DROP TABLE UNIDADES",
                                 "1=1 TRUNCATE TABLE UNIDADES", "1=1 DECLARE @x int", "(ID > 0) SET ROWCOUNT 1"}) {
            f.txtCriteria.SetText(malo);
            op.answer(ui::vbOK, "El criterio no puede contener más de una sentencia");
            d.click(f.cmdOK);
            EXPECT_TRUE(f.isVisible()) << malo;
        }
        // A sub-query, and the same words inside a literal, are conditions.
        f.txtCriteria.SetText("UNIDADES.ID IN (SELECT ID FROM UNIDADES WHERE PATENTE LIKE 'A%') AND "
                              "PATENTE <> 'x; DELETE FROM UNIDADES'");
        d.click(f.cmdOK);
    }));
    ArmarFiltroLectura(sentencia, "UNIDADES", rs);
    EXPECT_EQ(op.pending(), 0);
    ado::Recordset elegidas;
    elegidas.Open(sentencia, cn, ado::adOpenStatic, ado::adLockReadOnly);
    EXPECT_EQ(elegidas.RecordCount(), 2) << sentencia.toStdString();
    EXPECT_EQ(filas(), 3);
}
