// The receipt staging's statements as texts: the exact blanks, the stored form of types, the account clause, and
// values that carry apostrophes staying inside their literals.
#include "receipts/SentenciasRecibos.h"

#include <gtest/gtest.h>

#include <QString>

TEST(SentenciasRecibos, GoldenTexts) {
    const struct {
        QString obtenida;
        const char* esperada;
    } casos[] = {
        {SentenciaAplicaciones("pg", "000100000001X"),
         "SELECT CUENTA,TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, SUM(IMPORTE) AS IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT, "
         "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN From MV_APLICACION  WHERE TC_PRINT = '  PG' AND "
         "IDCOMPROBANTE_PRINT = '000100000001X' GROUP BY CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, TC_PRINT, "
         "IDCOMPROBANTE_PRINT, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN ORDER BY TCO_ORIGEN, IDCOMPROBANTE_ORIGEN"},
        {SentenciaAsientosRecibo(" CB ", "0001", "00000050", "X"),
         "SELECT * FROM MV_ASIENTOS WHERE TC = '  CB' AND SUCURSAL = '0001' AND NUMERO = '00000050' AND LETRA = 'X' "
         "ORDER BY ID"},
        {SentenciaOrigenCabecera("C_MV_CPTE", "FCC", "000300001234A", ""),
         "SELECT FECHA,IMPORTE FROM C_MV_CPTE WHERE TC = ' FCC' AND IDCOMPROBANTE = '000300001234A' "},
        {SentenciaOrigenCabecera("V_MV_CPTE", "FC", "000100000101A", " 112001 "),
         "SELECT FECHA,IMPORTE FROM V_MV_CPTE WHERE TC = '  FC' AND IDCOMPROBANTE = '000100000101A'  AND CUENTA = "
         "'112001' "},
        {SentenciaOrigenAsientoUnido("FC", "000100000101A", "   "),
         "SELECT FECHA,IMPORTE FROM MV_ASIENTOS WHERE TC = '  FC' AND SUCURSAL + NUMERO + LETRA = '000100000101A' "},
        {SentenciaOrigenAsiento("FC", "0001", "00000101", "A", "112001"),
         "SELECT FECHA,CABIMPORTE, FECHASUBDIARIO FROM MV_ASIENTOS WHERE TC = '  FC' AND SUCURSAL = '0001' AND NUMERO "
         "= '00000101' AND LETRA = 'A'  AND CUENTA = '112001' "},
        {SentenciaSaldo("FC", "0001", "00000101", "A", "", true),
         "SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = '  FC' AND SUCURSAL_ORIGEN = '0001' AND "
         "NUMERO_ORIGEN = '00000101' AND LETRA_ORIGEN = 'A' "},
        {SentenciaSaldo("FC", "0001", "00000101", "A", "112001", false),
         "SELECT SALDO FROM VE_SALDOAPLICACION WHERE TCO_ORIGEN = '  FC' AND SUCURSAL_ORIGEN = '0001' AND "
         "NUMERO_ORIGEN = '00000101' AND LETRA_ORIGEN = 'A' AND CUENTA = '112001' "},
        {SentenciaCuentaRetencion("213001 ", "RG"),
         "select * from ma_cuentas where codigo = '213001 ' and MedioDePago = 'RG'"},
        // Values from the data stay inside their literals.
        {SentenciaCuentaRetencion("1' OR '1'='1", "RO"),
         "select * from ma_cuentas where codigo = '1'' OR ''1''=''1' and MedioDePago = 'RO'"},
        {SentenciaOrigenCabecera("V_MV_CPTE", "FC", "0001'--", "x'y"),
         "SELECT FECHA,IMPORTE FROM V_MV_CPTE WHERE TC = '  FC' AND IDCOMPROBANTE = '0001''--'  AND CUENTA = 'x''y' "},
    };
    for (const auto& c : casos) EXPECT_EQ(c.obtenida, QString::fromUtf8(c.esperada));
}
