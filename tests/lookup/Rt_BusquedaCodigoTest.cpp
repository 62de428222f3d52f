// Placement, size and triggers of the code-search list over a coded box, in twips.
#include "lookup/Rt_BusquedaCodigo.h"

#include <gtest/gtest.h>

TEST(BusquedaCodigo, PlacementOverTheBoxThroughItsContainers) {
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

TEST(BusquedaCodigo, SizeFollowsTheBox) {
    EXPECT_EQ(TamanoBusquedaCodigo("MA_CUENTAS", 2000, 285), QSizeF(3900, 2850));
    EXPECT_EQ(TamanoBusquedaCodigo("fecha", 2000, 285), QSizeF(2295, 2850));
    EXPECT_EQ(TamanoBusquedaCodigo("FECHA", 4500, 285), QSizeF(4500, 2850));
    EXPECT_EQ(TamanoBusquedaCodigo("MA_CUENTAS", 3900, 300), QSizeF(3900, 3000));
}

TEST(BusquedaCodigo, TagsAndKeysThatOpenIt) {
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
