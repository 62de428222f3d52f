// What the receipt staging's statements make of their values: the stored form of types, the account clause, and
// values that carry apostrophes staying inside their literals. The schema they name is held by EsquemaSentenciasTest.
#include "receipts/SentenciasRecibos.h"

#include <gtest/gtest.h>

#include <QString>

TEST(SentenciasRecibos, ValuesTypesAndAccountClause) {
    const struct {
        QString obtenida;
        const char* esperada;
    } casos[] = {
        {SentenciaAplicaciones("pg", "000100000001X"),
         "SELECT CUENTA,TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUM(IMPORTE) AS IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT, "
         "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN From MV_APLICACION  WHERE TC_PRINT = '  PG' AND "
         "IDCOMPROBANTE_PRINT = '000100000001X' GROUP BY CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, TC_PRINT, "
         "IDCOMPROBANTE_PRINT, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN ORDER BY TCO_ORIGEN, IDCOMPROBANTE_ORIGEN"},
        {SentenciaOrigenCabecera("V_MV_CPTE", "FC", "000100000101A", " 112001 "),
         "SELECT FECHA,IMPORTE FROM V_MV_CPTE WHERE TC = '  FC' AND IDCOMPROBANTE = '000100000101A'  AND CUENTA = "
         "'112001' "},
        {SentenciaOrigenAsientoUnido("FC", "000100000101A", "   "),
         "SELECT FECHA,IMPORTE FROM MV_ASIENTOS WHERE TC = '  FC' AND SUCURSAL + NUMERO + LETRA = '000100000101A' "},
        // Values from the data stay inside their literals.
        {SentenciaCuentaRetencion("1' OR '1'='1", "RO"),
         "select * from ma_cuentas where codigo = '1'' OR ''1''=''1' and MedioDePago = 'RO'"},
        {SentenciaOrigenCabecera("V_MV_CPTE", "FC", "0001'--", "x'y"),
         "SELECT FECHA,IMPORTE FROM V_MV_CPTE WHERE TC = '  FC' AND IDCOMPROBANTE = '0001''--'  AND CUENTA = 'x''y' "},
    };
    for (const auto& c : casos) EXPECT_EQ(c.obtenida, QString::fromUtf8(c.esperada));
}
