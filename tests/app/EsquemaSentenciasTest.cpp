// The start-up's statements held against the demo schema: the login check, the access record's task and a cash
// box's row; run on the demo database and rolled back.
#include "EsquemaDemo.h"
#include "FormTest.h"

#include "app/AspectoFormularios.h"
#include "app/ControlAcceso.h"

using EsquemaSentenciasInicio = BaseDemoTest;

TEST_F(EsquemaSentenciasInicio, ControlAccesoYAspecto) {
    EsperaQueCorranEnDemo({
        {"valida el usuario", SentenciaValidarUsuario("ADMIN", "UNIDARIOS")},
        {"tarea del acceso", SentenciaTareaAcceso("ADMIN", "UNIDARIOS")},
        {"alta de una caja", SentenciaAltaCaja("9")},
    });
}
