// The statements that close a receipt staging, as texts: stored-form type lists, the voucher's own exclusion, and the
// workstation key on every count and copy.
#include "receipts/SentenciasCierreRecibo.h"

#include <gtest/gtest.h>
#include <ostream>

#include "QStringGtest.h"

// The texts are compared whole, blanks included: types are right-aligned in four upper-case
// characters, and that padding must reappear both in the type list and in the joined key.
TEST(SentenciasCierreRecibo, OtherVouchersByKind) {
    // "cb" becomes '  CB'. A receipt gets the list of four types, and the empty filter adds no
    // CUENTA clause, which leaves two blanks before the last AND.
    EXPECT_EQ(SentenciaOtrosComprobantes("cb", "000100000007X", ""),
              "SELECT * FROM MV_APLICACION WHERE TC_PRINT = '  CB' AND IDCOMPROBANTE_PRINT = '000100000007X' AND "
              "(TC = '  NC' OR TC = '  CB' OR TC = 'CBCT' OR TC = 'CBFP')  AND (TC + IDCOMPROBANTE <> "
              "'  CB000100000007X') ORDER BY IDCOMPROBANTE_PRINT, ID");
    // OPG gets the other list, of nine types, and the filter is trimmed before it is quoted. The
    // exclusion compares type and number joined, so another type with the same number is still
    // returned.
    EXPECT_EQ(SentenciaOtrosComprobantes("OPG", "000100000007X", " 111001 "),
              "SELECT * FROM MV_APLICACION WHERE TC_PRINT = ' OPG' AND IDCOMPROBANTE_PRINT = '000100000007X' AND "
              "(TC = ' NCC' OR TC = 'NCCP' OR TC = '  ND' OR TC = '  FC' OR TC = '  PG' OR TC = ' OPG' OR TC = ' CJA' "
              "OR TC = '  CC' OR TC = '  RC')  AND CUENTA = '111001'  AND (TC + IDCOMPROBANTE <> ' OPG000100000007X') "
              "ORDER BY IDCOMPROBANTE_PRINT, ID");
    // A filter or number with an apostrophe stays inside its literal.
    EXPECT_EQ(SentenciaOtrosComprobantes("PGFP", "0001'", "1'1"),
              "SELECT * FROM MV_APLICACION WHERE TC_PRINT = 'PGFP' AND IDCOMPROBANTE_PRINT = '0001''' AND "
              "(TC = ' NCC' OR TC = 'NCCP' OR TC = '  ND' OR TC = '  FC' OR TC = '  PG' OR TC = ' OPG' OR TC = ' CJA' "
              "OR TC = '  CC' OR TC = '  RC')  AND CUENTA = '1''1'  AND (TC + IDCOMPROBANTE <> 'PGFP0001''') "
              "ORDER BY IDCOMPROBANTE_PRINT, ID");
}

TEST(SentenciasCierreRecibo, CountsCopiesAndHeaderCarryTheWorkstation) {
    EXPECT_EQ(SentenciaCuentaFilas("CB", "000100000007X", "PC1|O'NEILL"),
              "SELECT COUNT(*) FROM AUX_MV_CPTE WHERE TC = '  CB' AND IDCOMPROBANTE = '000100000007X' AND USUARIO = "
              "'PC1|O''NEILL'");
    // Copy 3 is made from the rows of copy 1: the SELECT puts the constant 3 where the INSERT
    // names COPIA, so both lists must keep the same order. ID is in neither list and only orders
    // the source rows.
    EXPECT_EQ(SentenciaCopia("OPG", "000100000007X", "PC1|ANA", 3),
              "INSERT INTO AUX_MV_CPTE (TC, USUARIO, COPIA, Seccion, IDCOMPROBANTE, IDCOMPLEMENTO, Tipo, COLUMNA1, "
              "COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, Encabezado, PieDePagina, "
              "COLUMNA9, COLUMNA10, COLUMNA11, COLUMNA12, COLUMNA13) SELECT TC, USUARIO, 3, Seccion, IDCOMPROBANTE, "
              "IDCOMPLEMENTO, Tipo, COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, "
              "Encabezado, PieDePagina, COLUMNA9, COLUMNA10, COLUMNA11, COLUMNA12, COLUMNA13 FROM AUX_MV_CPTE WHERE "
              "IDCOMPROBANTE = '000100000007X' AND TC = ' OPG' AND USUARIO = 'PC1|ANA' AND COPIA = 1 ORDER BY ID");
    // No USUARIO condition here: the header comes from the voucher's view by type and number
    // alone.
    EXPECT_EQ(SentenciaCabeceraRecibo("cbct", "000100000007X"),
              "SELECT * From V_MV_CPTE  WHERE TC = 'CBCT' AND IDCOMPROBANTE = '000100000007X'");
}
