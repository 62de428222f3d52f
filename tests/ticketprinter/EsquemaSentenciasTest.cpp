// The ticket printer's two reads held against the demo schema: the order's row and its items with the article's
// columns; run on the demo database and rolled back.
#include "EsquemaDemo.h"
#include "FormTest.h"

#include "ticketprinter/ModImprimeEnComandera.h"

using EsquemaSentenciasComandera = BaseDemoTest;

TEST_F(EsquemaSentenciasComandera, ModImprimeEnComandera) {
    EsperaQueCorranEnDemo({
        {"comprobante", ModImprimeEnComandera::SentenciaComprobante("PE", "000100000001X")},
        {"items", ModImprimeEnComandera::SentenciaItems("PE", "000100000001X")},
    });
}
