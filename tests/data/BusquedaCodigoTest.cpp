// The code-search list on a form, searching the demo database through the data layer's provider: opening over a
// coded box as the key-up hook places it, the codes of the box's table, a choice handed back to the box.
#include "FormTest.h"
#include "Raised.h"

#include "data/BusquedaCodigoDatos.h"
#include "platform/controls/BusquedaCodigo.h"
#include "platform/ui/FormRef.h"
#include "platform/ui/TextBox.h"

#include <QApplication>
#include <QTreeWidget>

using namespace vb;

namespace {

// Two coded boxes and the list, with the hosts' handling: the key-up hook opens the list over the box (box on the
// form: at its Left, 20 twips above its Top, 3900 wide, ten boxes high), a chosen code goes into the box.
class FrmCodigos : public Form {
public:
    FrmCodigos() : Form(QStringLiteral("FrmCodigos")) {
        SetBorderStyle(vbFixedSingle);
        SetKeyPreview(true);
        SetWidth(7200);
        SetHeight(6000);
        txtCuenta.Move(1200, 600, 1500, 315);
        txtCuenta.SetTag(QStringLiteral("MA_CUENTAS"));
        txtCaja.Move(1200, 1080, 1500, 315);
        txtCaja.SetTag(QStringLiteral("V_TA_CAJAS"));
        txtOtro.Move(1200, 1560, 1500, 315);
        txtOtro.SetTag(QStringLiteral("NOEXISTE"));
        TabOrder({&txtCuenta, &txtCaja, &txtOtro});
        for (TextBox* box : {&txtCuenta, &txtCaja, &txtOtro}) {
            On(*box, &Events::GotFocus, [this, box] { actual = box; });
            On(*box, &Events::KeyUp, [this, box](int& k, int) { abrir(*box, k); });
        }
        On(BusquedaCodigo1, &BusquedaCodigo::CodigoElegido, [this] {
            actual->SetText(BusquedaCodigo1.CodigoSeleccionado().trimmed());
            actual->SetFocus();
            BusquedaCodigo1.SetVisible(false);
            log << "CodigoElegido " + actual->Text();
        });
        On(BusquedaCodigo1, &Events::LostFocus, [this] { BusquedaCodigo1.SetVisible(false); });
    }
    TextBox txtCuenta{this, QStringLiteral("txtCuenta")};
    TextBox txtCaja{this, QStringLiteral("txtCaja")};
    TextBox txtOtro{this, QStringLiteral("txtOtro")};
    BusquedaCodigo BusquedaCodigo1{this, QStringLiteral("BusquedaCodigo1")};
    TextBox* actual = nullptr;
    QStringList log;

private:
    void abrir(TextBox& box, int key) {
        const bool inicia = key == vbKeyBack || key == vbKeySpace || key == vbKeyDelete ||
                            (key >= vbKey0 && key <= vbKey9) || (key >= vbKeyA && key <= vbKeyZ) ||
                            (key >= 96 && key <= 122);
        if (!inicia || BusquedaCodigo1.Visible() || !BusquedaCodigo1.BusquedaDisponible(box.Tag())) return;
        BusquedaCodigo1.Move(box.Left(), box.Top() - 20);
        BusquedaCodigo1.SetWidth(3900);
        BusquedaCodigo1.SetHeight(10 * box.Height());
        BusquedaCodigo1.SetVisible(true);
        BusquedaCodigo1.SetFocus();
        if (BusquedaCodigo1.Tabla().isEmpty()) BusquedaCodigo1.SetTabla(box.Tag());
        BusquedaCodigo1.SetBuscar(box.Text());
        BusquedaCodigo1.Busqueda();
        box.SetText(BusquedaCodigo1.CodigoAnt());
    }
};

inline FormRef<FrmCodigos> gFrmCodigos;

// The codes the list shows, in order.
QStringList codes(BusquedaCodigo& lista) {
    QStringList out;
    auto* tree = lista.findChild<QTreeWidget*>();
    for (int i = 0; tree && i < tree->topLevelItemCount(); ++i) out << tree->topLevelItem(i)->text(0);
    return out;
}

// The process reset installs the data layer's searches, as the program does at start.
using BusquedaCodigoTest = FormTest;

TEST(SentenciaBusquedaCodigoTest, TypedTextIsAPatternLiteral) {
    EXPECT_EQ(SentenciaBusquedaCodigo("MA_CUENTAS", "CODIGO", "DESCRIPCION", "42"),
              "SELECT TOP 100 CODIGO, DESCRIPCION FROM MA_CUENTAS WITH(NOLOCK) WHERE LTRIM(CODIGO) LIKE '42%' OR "
              "DESCRIPCION LIKE '%42%' ORDER BY CODIGO");
    EXPECT_EQ(SentenciaBusquedaCodigo("Tabla Rara]", "Id", "", "O'B%_["),
              "SELECT TOP 100 Id FROM [Tabla Rara]]] WITH(NOLOCK) WHERE LTRIM(Id) LIKE 'O''B[%][_][[]%' ORDER BY Id");
    EXPECT_EQ(SentenciaBusquedaCodigo("T", "C", "D", ""), "SELECT TOP 100 C, D FROM T WITH(NOLOCK) ORDER BY C");
}

TEST_F(BusquedaCodigoTest, OpensOverTheCodedBoxListsItsTableAndHandsTheChoiceBack) {
    FrmCodigos& f = gFrmCodigos.Get();
    FormDriver d(f);
    BusquedaCodigo& lista = f.BusquedaCodigo1;
    EXPECT_FALSE(lista.Visible());

    d.type(f.txtCuenta, "4");
    ASSERT_TRUE(lista.Visible());
    EXPECT_EQ(d.focused(), &lista);
    EXPECT_EQ(lista.Left(), 1200);
    EXPECT_EQ(lista.Top(), 580);
    EXPECT_EQ(lista.Width(), 3900);
    EXPECT_EQ(lista.Height(), 3150);
    EXPECT_EQ(lista.Tabla(), "MA_CUENTAS");
    EXPECT_EQ(codes(lista), QStringList({"4", "422001", "422002", "422003", "422004", "422005"}));
    EXPECT_EQ(lista.CodigoActual(), "4");
    EXPECT_EQ(f.txtCuenta.Text(), "4");  // CodigoAnt: the text searched, never overwritten
    // Inside the form, over the boxes below the one it opened on, as placed.
    d.checkLayout("FrmCodigos",
                  {{"BusquedaCodigo1", "txtCuenta"}, {"BusquedaCodigo1", "txtCaja"}, {"BusquedaCodigo1", "txtOtro"}});

    lista.Choose("422002");
    EXPECT_EQ(f.log, QStringList({"CodigoElegido 422002"}));
    EXPECT_EQ(f.txtCuenta.Text(), "422002");
    EXPECT_FALSE(lista.Visible());
    EXPECT_EQ(d.focused(), &f.txtCuenta);
    EXPECT_EQ(errorOf([&] { lista.Choose("999"); }), 35601);

    // The next box searches its own table (a hidden list forgets the last one); blank-padded codes match.
    d.type(f.txtCaja, "1");
    EXPECT_EQ(lista.Tabla(), "V_TA_CAJAS");
    EXPECT_EQ(codes(lista), QStringList({"   1"}));
    // The operator: Enter on the highlighted row; the box takes the code trimmed.
    d.key(vbKeyReturn);
    EXPECT_EQ(f.txtCaja.Text(), "1");
    EXPECT_FALSE(lista.Visible());

    // A table the database has not: nothing opens.
    d.type(f.txtOtro, "1");
    EXPECT_FALSE(lista.Visible());
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(BusquedaCodigoTest, SearchesCodesAndDescriptionsWithTheTypedTextTakenLiterally) {
    FrmCodigos& f = gFrmCodigos.Get();
    BusquedaCodigo& lista = f.BusquedaCodigo1;
    EXPECT_TRUE(lista.BusquedaDisponible("ma_cuentas"));
    EXPECT_TRUE(lista.BusquedaDisponible("TA_TIPODOCUMENTO"));
    EXPECT_FALSE(lista.BusquedaDisponible("NOEXISTE"));
    EXPECT_FALSE(lista.BusquedaDisponible(""));
    lista.SetTabla("MA_CUENTAS");
    struct Caso {
        const char* texto;
        QStringList codigos;
    };
    const QList<Caso> casos = {
        // Codes from their start: 211001 is not one.
        {"11", {"111001", "111002", "111071", "111072", "111073", "111074", "112071"}},
        {"neum", {"422002"}},  // description, case ignored
        {"NACIÓN", {"111002", "111071"}},
        {"%", {}},  // no wildcard of the operator's
        {"4_2", {}},
        {"O'Brien", {}},  // apostrophe: no failure
        {"",
         {"1", "111001", "111002", "111071", "111072", "111073", "111074", "112071", "2", "211001", "213001", "4",
          "422001", "422002", "422003", "422004", "422005"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        lista.SetBuscar(QString::fromUtf8(c.texto));
        lista.Busqueda();
        EXPECT_EQ(codes(lista), c.codigos);
        EXPECT_EQ(lista.CodigoAnt(), QString::fromUtf8(c.texto));
    }
    EXPECT_TRUE(op.prompts().isEmpty());
}

}  // namespace
