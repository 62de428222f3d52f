// Layout arithmetic and key counters of the paged grid.
#include "widgets/DisposicionGrilla.h"

#include <gtest/gtest.h>

using namespace grid;

// The tests call the grid's layout functions with plain numbers and texts, so no form, database or
// fixture is needed. Widths, row ordinals, ticks and menu marks come from stateless calls whose
// checks can stand in any order. The edge-key test is different: one PulsacionesBorde keeps its
// count between calls, so each expectation there depends on the presses before it.
TEST(DisposicionGrilla, ColumnWidthsAndStretch) {
    EXPECT_EQ(AnchoPorLongitud(20, 2000), 1400);
    EXPECT_EQ(AnchoPorLongitud(19, 1900), 2400);
    // Hidden columns stay hidden; the others grow by the same share of their width.
    EXPECT_EQ(EstirarColumnas({0, 1000, 3000}, 8000), QList<int>({0, 1500, 4500}));
    EXPECT_EQ(EstirarColumnas({0, 1000, 3000}, 4000), QList<int>({0, 1000, 3000}));
    EXPECT_EQ(EstirarColumnas({0, 0}, 4000), QList<int>({0, 0}));
    // Growth is the free width over the available width, not over the columns' total: (4000 -
    // 3000) / 4000 = 0.25, so 1000 becomes 1250 and the sum stops at 3750.
    EXPECT_EQ(EstirarColumnas({1000, 2000}, 4000), QList<int>({1250, 2500}));
}

TEST(DisposicionGrilla, OrdinalsSortCycleTicksAndMenuMarks) {
    EXPECT_EQ(OrdinalFila(1, 2, 20), 21);
    EXPECT_EQ(OrdinalFila(5, 3, 20), 45);
    // (40000 - 1) * 2000 + 1: both page and result lie beyond a 16-bit integer.
    EXPECT_EQ(OrdinalFila(1, 40000, 2000), 79998001);
    EXPECT_EQ(OrdenSiguiente(0), 1);
    EXPECT_EQ(OrdenSiguiente(1), 2);
    EXPECT_EQ(OrdenSiguiente(2), 0);
    EXPECT_EQ(OrdenSiguiente(3), 3);
    EXPECT_EQ(AlternaTilde(QStringLiteral("q")), QStringLiteral("þ"));
    EXPECT_EQ(AlternaTilde(QStringLiteral("Q")), QStringLiteral("þ"));
    EXPECT_EQ(AlternaTilde(QStringLiteral("þ")), QStringLiteral("q"));
    EXPECT_EQ(AlternaTilde(QStringLiteral("41")), QStringLiteral("q"));
    EXPECT_EQ(MarcaEntrada(QStringLiteral("  Buscar en Página Actual")), QStringLiteral("» Buscar en Página Actual"));
    EXPECT_EQ(MarcaEntrada(QStringLiteral("» Buscar en Página Actual")), QStringLiteral("» Buscar en Página Actual"));
    EXPECT_EQ(DesmarcaEntrada(QStringLiteral("» Buscar en todas las Páginas")),
              QStringLiteral("Buscar en todas las Páginas"));
}

TEST(DisposicionGrilla, SecondArrowPressAtAnEdgeTurnsThePage) {
    PulsacionesBorde p;
    EXPECT_FALSE(p.Abajo(false));
    EXPECT_FALSE(p.Abajo(true));
    EXPECT_TRUE(p.Abajo(true));
    EXPECT_FALSE(p.Abajo(true));   // counting again
    EXPECT_FALSE(p.Arriba(false)); // an Up between the two Downs starts over
    EXPECT_FALSE(p.Abajo(true));
    EXPECT_TRUE(p.Abajo(true));
    EXPECT_FALSE(p.Arriba(true));
    EXPECT_TRUE(p.Arriba(true));
}
