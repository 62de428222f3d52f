// Placement, size and triggers of the code-search list over a coded box, in twips.
#include "FormTest.h"

#include "widgets/Rt_BusquedaCodigo.h"
#include "platform/controls/BusquedaCodigo.h"
#include "platform/ui/Form.h"
#include "platform/ui/Frame.h"
#include "platform/ui/TextBox.h"

TEST(ColocacionBusquedaCodigo, PlacementOverTheBoxThroughItsContainers) {
    const struct {
        const char* caso;
        const char* modo;
        QList<QPointF> niveles;  // Left/Top of each container level that answered, the form's screen position last
        QPointF esperado;
    } casos[] = {
        // Near the form's bottom edge too: the list is not pulled back inside the form.
        {"box on the form", "0", {{3000, 2000}}, {600, 4980}},
        {"frame on the form", "0", {{240, 480}, {3000, 2000}}, {840, 5460}},
        {"frame in a tab control", "0", {{120, 360}, {240, 480}, {3000, 2000}}, {960, 5820}},
        {"own position", "1", {{240, 480}, {3000, 2000}}, {600, 4980}},
        {"any other mode", "2", {{240, 480}, {3000, 2000}}, {0, 0}},
    };
    for (const auto& c : casos) EXPECT_EQ(PosicionBusquedaCodigo(c.modo, 600, 5000, c.niveles), c.esperado) << c.caso;

    // Five levels are read at most: a sixth container is left out.
    const QList<QPointF> seis = {{1, 10}, {2, 20}, {4, 40}, {8, 80}, {16, 160}, {32, 320}};
    EXPECT_EQ(PosicionBusquedaCodigo("0", 100, 1000, seis), QPointF(100 + 1 + 2 + 4 + 8, 1000 + 150 - 20));
}

TEST(ColocacionBusquedaCodigo, SizeFollowsTheBox) {
    EXPECT_EQ(TamanoBusquedaCodigo("MA_CUENTAS", 2000, 285), QSizeF(3900, 2850));
    EXPECT_EQ(TamanoBusquedaCodigo("fecha", 2000, 285), QSizeF(2295, 2850));
    EXPECT_EQ(TamanoBusquedaCodigo("FECHA", 4500, 285), QSizeF(4500, 2850));
    EXPECT_EQ(TamanoBusquedaCodigo("MA_CUENTAS", 3900, 300), QSizeF(3900, 3000));
}

TEST(ColocacionBusquedaCodigo, TagsAndKeysThatOpenIt) {
    EXPECT_TRUE(TagSinBusquedaCodigo(" ta_codigospostales "));
    EXPECT_TRUE(TagSinBusquedaCodigo(" ZONA"));
    EXPECT_TRUE(TagSinBusquedaCodigo("rec"));
    EXPECT_FALSE(TagSinBusquedaCodigo(" REC"));
    EXPECT_FALSE(TagSinBusquedaCodigo("MA_CUENTAS"));

    for (int k : {8, 32, 46, 48, 57, 65, 90, 96, 105, 112, 122}) EXPECT_TRUE(TeclaIniciaBusquedaCodigo(k)) << k;
    for (int k : {9, 13, 27, 38, 40, 47, 91, 95, 123}) EXPECT_FALSE(TeclaIniciaBusquedaCodigo(k)) << k;

    EXPECT_EQ(TagBusquedaCodigo("VT_TA_CPTE"), "V_TA_Cpte");
    EXPECT_EQ(TagBusquedaCodigo("MA_CUENTAS"), "MA_CUENTAS");
    EXPECT_EQ(TablaBusquedaCodigo("FIS_MA_CUENTAS"), "MA_CUENTAS");
    EXPECT_EQ(TablaBusquedaCodigo("MA_CUENTAS"), "MA_CUENTAS");
}

namespace {

// A box on the form and one inside a frame, both coded, with the list hidden at rest; key-up calls the hook.
class FrmCodigosHook : public vb::Form {
public:
    FrmCodigosHook() : vb::Form(QStringLiteral("FrmCodigosHook")) {
        SetBorderStyle(vbFixedSingle);
        SetWidth(9000);
        SetHeight(7000);
        txtCuenta.Move(1200, 600, 1500, 315);
        txtCuenta.SetTag(QStringLiteral("MA_CUENTAS"));
        Frame1.Move(360, 2400, 6000, 2000);
        txtFecha.Move(240, 480, 1500, 285);
        txtFecha.SetTag(QStringLiteral("FECHA"));
        txtAncho.Move(240, 960, 4500, 285);
        txtAncho.SetTag(QStringLiteral("MA_CUENTAS"));
        txtZona.Move(240, 1440, 1500, 285);
        txtZona.SetTag(QStringLiteral(" zona "));
        BusquedaCodigo1.SetVisible(false);
        for (vb::TextBox* box : {&txtCuenta, &txtFecha, &txtAncho, &txtZona})
            On(*box, &vb::Events::KeyUp,
               [this, box](int& k, int) { MostrarBusquedaCodigo(BusquedaCodigo1, *box, k, QStringLiteral("0")); });
        On(BusquedaCodigo1, &vb::Events::LostFocus, [this] { BusquedaCodigo1.SetVisible(false); });
    }
    vb::TextBox txtCuenta{this, QStringLiteral("txtCuenta")};
    vb::Frame Frame1{this, QStringLiteral("Frame1")};
    vb::TextBox txtFecha{&Frame1, QStringLiteral("txtFecha")};
    vb::TextBox txtAncho{&Frame1, QStringLiteral("txtAncho")};
    vb::TextBox txtZona{&Frame1, QStringLiteral("txtZona")};
    vb::BusquedaCodigo BusquedaCodigo1{this, QStringLiteral("BusquedaCodigo1")};
};

class MostrarBusquedaCodigoTest : public FormTest {};

}  // namespace

TEST_F(MostrarBusquedaCodigoTest, OpensOverTheBoxThroughItsFrameSizedByTheBox) {
    FrmCodigosHook f;
    f.Show();
    FormDriver d(f);
    // Arrows and Enter never open it.
    d.key(f.txtCuenta, 40);
    d.key(f.txtCuenta, 13);
    EXPECT_FALSE(f.BusquedaCodigo1.Visible());

    d.type(f.txtCuenta, "4");
    ASSERT_TRUE(f.BusquedaCodigo1.Visible());
    EXPECT_EQ(QList<int>({f.BusquedaCodigo1.Left(), f.BusquedaCodigo1.Top(), f.BusquedaCodigo1.Width(),
                          f.BusquedaCodigo1.Height()}),
              QList<int>({1200, 580, 3900, 3150}));
    EXPECT_EQ(f.BusquedaCodigo1.Tabla(), "MA_CUENTAS");
    EXPECT_EQ(f.txtCuenta.Text(), "4");
    f.BusquedaCodigo1.SetVisible(false);

    // Inside the frame: the frame's offset added; a box wider than 3900 gives its width.
    d.type(f.txtAncho, "1");
    ASSERT_TRUE(f.BusquedaCodigo1.Visible());
    EXPECT_EQ(QList<int>({f.BusquedaCodigo1.Left(), f.BusquedaCodigo1.Top(), f.BusquedaCodigo1.Width(),
                          f.BusquedaCodigo1.Height()}),
              QList<int>({360 + 240, 2400 + 960 - 20, 4500, 2850}));
    EXPECT_EQ(f.BusquedaCodigo1.Tabla(), "MA_CUENTAS");
    // While open, a further key released in the box changes nothing here.
    f.BusquedaCodigo1.Move(0, 0);
    int tecla = 65;
    MostrarBusquedaCodigo(f.BusquedaCodigo1, f.txtAncho, tecla, "0");
    EXPECT_EQ(f.BusquedaCodigo1.Left(), 0);
    f.BusquedaCodigo1.SetVisible(false);

    // A date box is no table the list searches.
    d.type(f.txtFecha, "1");
    EXPECT_FALSE(f.BusquedaCodigo1.Visible());
    // An excluded Tag, blanks around it, never opens it.
    d.type(f.txtZona, "1");
    EXPECT_FALSE(f.BusquedaCodigo1.Visible());
}
