// The start-up opens the progress window the program installed before it connects and closes it once the user is in.
#include "InicioTest.h"

#include "app/CartelDeInicio.h"

TEST_F(InicioTest, TheStartUpOpensItsProgressWindowFirstAndClosesItLast) {
    QList<bool> llamadas;
    int accesosAlCerrar = -1;
    SetCartelDeInicio([&](bool abierto) {
        llamadas << abierto;
        if (!abierto) accesosAlCerrar = cuenta("SELECT COUNT(*) FROM Control_Acceso");
    });
    IniciarAplicacion(false, demo("OPERADOR", "operador"));
    EXPECT_EQ(llamadas, (QList<bool>{true, false}));
    EXPECT_EQ(accesosAlCerrar, 1) << "closed after the access record";
    EXPECT_TRUE(op.prompts().isEmpty());
}
