// The receipt staging's statements held against the demo schema: each one built with the arguments the stager
// passes, run on the demo database and rolled back.
#include "EsquemaDemo.h"
#include "FormTest.h"

#include "receipts/SentenciasCierreRecibo.h"
#include "receipts/SentenciasRecibos.h"

using EsquemaSentenciasRecibo = BaseDemoTest;

// Hands labelled statements to EsperaQueCorranEnDemo in two batches, one for the staging itself
// and one for closing the receipt, with no assertion here on what a statement returns. The voucher
// number travels either joined, as in 000100000101A, or split into 0001, 00000101 and A, so a new
// entry must use the shape its builder takes.
TEST_F(EsquemaSentenciasRecibo, SentenciasRecibos) {
    // The balance is built both with an empty account and with 112001, so both argument sets reach
    // the database.
    EsperaQueCorranEnDemo({
        {"aplicaciones", SentenciaAplicaciones("CB", "000100000001X")},
        {"asientos del recibo", SentenciaAsientosRecibo("OPG", "0001", "00000050", "X")},
        {"origen en cabecera de compras", SentenciaOrigenCabecera("C_MV_CPTE", "FCC", "000300001234A", "")},
        {"origen en cabecera de ventas, con cuenta",
         SentenciaOrigenCabecera("V_MV_CPTE", "FC", "000100000101A", "112001")},
        {"origen en asiento unido", SentenciaOrigenAsientoUnido("FC", "000100000101A", "112001")},
        {"origen en asiento", SentenciaOrigenAsiento("FC", "0001", "00000101", "A", "112001")},
        {"saldo", SentenciaSaldo("FC", "0001", "00000101", "A", "", true)},
        {"saldo con cuenta", SentenciaSaldo("FC", "0001", "00000101", "A", "112001", false)},
        {"cuenta de retención", SentenciaCuentaRetencion("213001", "RG")},
    });
}

TEST_F(EsquemaSentenciasRecibo, SentenciasCierreRecibo) {
    // Here too an empty and a filled account are tried, with a receipt and a payment order. The
    // station key PC1|ANA goes to the row count and the copy; the header takes just kind and
    // number.
    EsperaQueCorranEnDemo({
        {"otros comprobantes de un recibo", SentenciaOtrosComprobantes("CB", "000100000007X", "")},
        {"otros comprobantes de una orden de pago, con cuenta",
         SentenciaOtrosComprobantes("OPG", "000100000007X", "111001")},
        {"filas de la estación", SentenciaCuentaFilas("CB", "000100000007X", "PC1|ANA")},
        {"copia", SentenciaCopia("OPG", "000100000007X", "PC1|ANA", 2)},
        {"cabecera", SentenciaCabeceraRecibo("CB", "000100000007X")},
    });
}
