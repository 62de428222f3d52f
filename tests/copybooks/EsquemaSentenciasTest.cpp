// The copy-book titles form's statements held against the demo schema: each one built with the arguments its caller
// passes, run on the demo database and rolled back.
#include "EsquemaDemo.h"
#include "FormTest.h"

#include "copybooks/frmTA_TITCOPIADORESSentencias.h"

using EsquemaSentenciasCopiadores = BaseDemoTest;

TEST_F(EsquemaSentenciasCopiadores, frmTA_TITCOPIADORESSentencias) {
    using namespace copiadores;
    const QList<QPair<QString, QString>> rangos = {{"1", "199"}, {"4", "499"}};
    EsperaQueCorranEnDemo({
        {"títulos", SentenciaTitulos("TA_TITCOPIADORES")},
        {"tipos de comprobante", SentenciaComprobantes()},
        {"grabación del título", SentenciaGrabacionTitulo("1")},
        {"borra el título", SentenciaBorraTitulo("1")},
        {"planilla de títulos", SentenciaPlanillaTitulos("TA_TITCOPIADORES")},
        {"cuentas varias", SentenciaPlanillaCuentasVarias(CondicionCuentasVarias(rangos, Dialecto::Sql))},
        {"cuentas varias sin títulos", SentenciaPlanillaCuentasVarias(CondicionCuentasVarias({}, Dialecto::Sql))},
    });
}
