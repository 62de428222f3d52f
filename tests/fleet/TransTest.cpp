// The custom-column routines on vehicle rows of the demo company whose table carries a few extra custom columns:
// the grid loaded from a record, the save of its values, the check of a required entry. The grid's editing by key
// and mouse is tested on the vehicle form itself.
#include "FormTest.h"

#include "data/DB_Dll.h"
#include "fleet/Trans.h"
#include "platform/ado/Recordset.h"
#include "platform/controls/FlexGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/TextBox.h"
#include "platform/vb/Conversions.h"

#include <memory>

namespace {

// The controls the routines work on, on a bare form: nothing wired to their events.
class Controles : public vb::Form {
public:
    Controles() : vb::Form(QStringLiteral("Controles")) {
        txtPatente.SetTag(QStringLiteral("PATENTE"));
        MSFlexGrid1.SetRows(2);
        MSFlexGrid1.SetCols(2);
        MSFlexGrid1.SetFixedRows(1);
        MSFlexGrid1.SetFixedCols(0);
        EndDesign();
    }
    vb::TextBox txtPatente{this, QStringLiteral("txtPatente")};
    vb::FlexGrid MSFlexGrid1{this, QStringLiteral("MSFlexGrid1")};
};

class Personalizados : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        // An installation's own columns: one in lower case, a decimal one, and one that only holds "P_" further on.
        ejecuta("ALTER TABLE MA_UNIDARIOS ADD p_chasis varchar(20) NULL");
        ejecuta("ALTER TABLE MA_UNIDARIOS ADD P_CONSUMO decimal(6, 2) NULL");
        ejecuta("ALTER TABLE MA_UNIDARIOS ADD XP_OTRO varchar(10) NULL");
        ejecuta("UPDATE MA_UNIDARIOS SET p_chasis = '  9BM-77  ', P_CONSUMO = 32.5 WHERE PATENTE = ' JHU604'");
    }
    void TearDown() override {
        form.reset();
        FormTest::TearDown();
    }

    // The vehicle's recordset as the vehicle form opens it, and the grid loaded from it.
    Controles& abre(const QString& patente, const QString& columnas = QStringLiteral("*")) {
        rs.Open("SELECT " + columnas + " FROM MA_UNIDARIOS WHERE PATENTE = '" + patente + "'", gDB().gCnn,
                ado::adOpenDynamic, ado::adLockOptimistic);
        form = std::make_unique<Controles>();
        Trans::CargarPersonalizados(form->MSFlexGrid1, rs);
        return *form;
    }
    static QStringList fila(vb::FlexGrid& g, int r) { return {g.TextMatrix(r, 0), g.TextMatrix(r, 1)}; }

    ado::Recordset rs;
    std::unique_ptr<Controles> form;
};

TEST_F(Personalizados, LoadsTheCustomColumnsOfAVehicleANewPlateAndARecordWithoutThem) {
    vb::FlexGrid& g = abre(" JHU604").MSFlexGrid1;
    ASSERT_EQ(g.Rows(), 5);
    EXPECT_EQ(fila(g, 0), (QStringList{"Campo", "Valor"}));
    EXPECT_EQ(fila(g, 1), (QStringList{"P_COLOR", "Rojo"}));
    EXPECT_EQ(fila(g, 2), (QStringList{"P_KILOMETRAJE", "1571234"}));
    EXPECT_EQ(fila(g, 3), (QStringList{"p_chasis", "9BM-77"}));  // lower case counts, the value trimmed
    EXPECT_EQ(fila(g, 4), (QStringList{"P_CONSUMO", "32,5"}));   // XP_OTRO does not count
    EXPECT_EQ(g.FixedRows(), 1);
    EXPECT_EQ(g.ColWidth(0), 2000);
    EXPECT_EQ(g.ColWidth(1), 4000);
    EXPECT_EQ(g.Row(), 1);

    // A new plate: every name, no value. Loading again replaces the rows.
    rs.Close();
    rs.Open("SELECT * FROM MA_UNIDARIOS WHERE PATENTE = 'NUEVA1'", gDB().gCnn, ado::adOpenDynamic,
            ado::adLockOptimistic);
    Trans::CargarPersonalizados(g, rs);
    ASSERT_EQ(g.Rows(), 5);
    for (int r = 1; r < 5; ++r) EXPECT_EQ(g.TextMatrix(r, 1), "") << r;
    EXPECT_EQ(g.TextMatrix(3, 0), "p_chasis");

    // No custom column: the header alone, and the save writes nothing.
    rs.Close();
    rs.Open("SELECT IDREGISTRO, PATENTE, MODELO FROM MA_UNIDARIOS WHERE PATENTE = ' KWE391'", gDB().gCnn,
            ado::adOpenDynamic, ado::adLockOptimistic);
    Trans::CargarPersonalizados(g, rs);
    EXPECT_EQ(g.Rows(), 1);
    EXPECT_EQ(fila(g, 0), (QStringList{"Campo", "Valor"}));
    Trans::GrabarPersonalizados(g, rs);
    EXPECT_EQ(rs.EditMode(), ado::adEditNone);
    EXPECT_EQ(op.prompts().size(), 0);
}

TEST_F(Personalizados, TheSaveWritesTheGridsValuesOfANewPlate) {
    vb::FlexGrid& g = abre("NUEVA1").MSFlexGrid1;
    // The values as the grid's editor leaves them (the decimal one with the workstation's comma).
    for (const auto& [r, texto] :
         {std::pair{1, QString("Negro")}, std::pair{2, QString("12000")}, std::pair{4, QString("7,25")}})
        g.SetTextMatrix(r, 1, texto);
    rs.AddNew();
    rs.Fields("PATENTE").setValue(vb::Variant(QStringLiteral("NUEVA1")));
    Trans::GrabarPersonalizados(g, rs);
    rs.Update();
    EXPECT_EQ(op.prompts().size(), 0);

    const QString w = " FROM MA_UNIDARIOS WHERE PATENTE = 'NUEVA1'";
    EXPECT_EQ(vb::CStr(valor("SELECT P_COLOR" + w)), "Negro");
    EXPECT_EQ(vb::CLng(valor("SELECT P_KILOMETRAJE" + w)), 12000);
    EXPECT_EQ(vb::CStr(valor("SELECT P_CONSUMO" + w)), "7,25");
    // The value left empty in a text column and in a numeric one.
    EXPECT_TRUE(valor("SELECT p_chasis" + w).isNull() || vb::CStr(valor("SELECT p_chasis" + w)).isEmpty());
    g.SetTextMatrix(2, 1, "");
    Trans::GrabarPersonalizados(g, rs);
    rs.Update();
    EXPECT_TRUE(valor("SELECT P_KILOMETRAJE" + w).isNull());
}

TEST_F(Personalizados, ANameThatIsNoCustomColumnIsAnErrorAndContinueSkipsIt) {
    vb::FlexGrid& g = abre(" JHU604").MSFlexGrid1;
    // Only code can change a name now; the save still refuses anything but the record's custom columns.
    struct Caso {
        const char* nombre;
    };
    for (const Caso& c : {Caso{"P_INEXISTENTE"}, Caso{"MODELO"}, Caso{"XP_OTRO"}}) {
        SCOPED_TRACE(c.nombre);
        g.SetTextMatrix(1, 0, QString::fromLatin1(c.nombre));
        g.SetTextMatrix(1, 1, "Pisado");
        g.SetTextMatrix(2, 1, "5");
        op.answer(ui::vbIgnore, QString::fromLatin1(c.nombre));
        Trans::GrabarPersonalizados(g, rs);
        rs.Update();
        EXPECT_EQ(op.pending(), 0);
        ASSERT_FALSE(op.prompts().isEmpty());
        EXPECT_TRUE(op.prompts().last().title.contains("GrabarPersonalizados"));
        const QString w = " FROM MA_UNIDARIOS WHERE PATENTE = ' JHU604'";
        EXPECT_EQ(vb::CStr(valor("SELECT MODELO" + w)), "Mercedes-Benz 1620");
        EXPECT_TRUE(valor("SELECT XP_OTRO" + w).isNull());
        EXPECT_EQ(vb::CStr(valor("SELECT P_COLOR" + w)), "Rojo");
        EXPECT_EQ(vb::CLng(valor("SELECT P_KILOMETRAJE" + w)), 5);  // the next row still written
    }
    // "Abort" leaves: the rows after the failing one are not written.
    g.SetTextMatrix(2, 1, "6");
    op.answer(ui::vbAbort);
    Trans::GrabarPersonalizados(g, rs);
    EXPECT_EQ(rs.EditMode(), ado::adEditNone);
    EXPECT_EQ(vb::CLng(valor("SELECT P_KILOMETRAJE FROM MA_UNIDARIOS WHERE PATENTE = ' JHU604'")), 5);
}

TEST_F(Personalizados, AMissingEntryIsAnEmptyBoxThatNamesATable) {
    Controles& f = abre(" JHU604");
    struct Caso {
        QString tag, texto;
        bool falta;
    };
    const Caso casos[] = {{"PATENTE", "", true},       {"PATENTE", "   ", true}, {" MA_CUENTAS ", "", true},
                          {"PATENTE", " AB1 ", false}, {"", "", false},          {"fmthora", "", false}};
    for (const Caso& c : casos) {
        f.txtPatente.SetTag(c.tag);
        f.txtPatente.SetText(c.texto);
        EXPECT_EQ(Trans::FaltaDatoObligatorio(f.txtPatente), c.falta)
            << c.tag.toStdString() << "|" << c.texto.toStdString();
    }
    // A control without a text reads as empty.
    f.MSFlexGrid1.SetTag("MA_CUENTAS");
    EXPECT_TRUE(Trans::FaltaDatoObligatorio(f.MSFlexGrid1));
}

}  // namespace
