// What the ledger rules' statements make of their values (stored forms, trimmed codes, parsed numbers, the general
// register's mark, the conditions each lookup adds), and of values holding apostrophes. That the statements name the
// schema's tables and columns is held by EsquemaSentenciasTest.
#include "ledger/Lbc_AsientoSentencias.h"

#include <gtest/gtest.h>

using namespace lbc;

namespace {

// Pairs a built statement with the exact text it must have.
struct Caso {
    QString obtenido;
    const char* esperado;
};

// The whole text is compared, including double blanks, so a change of spacing in a statement also
// needs a change here.
TEST(LedgerStatementsTest, ValuesTakeTheirStoredForm) {
    // A variable is needed because the supplier is passed by address; with a null pointer the
    // CABCUENTA condition is left out.
    const QString prov = "2001";
    // Voucher types are trimmed, put in capitals and filled on the left to four characters: "fc "
    // becomes two blanks and FC, and unit "1" gets three blanks. Numbers given as " 7" and "3 "
    // are written as 7 and 3. A blank account adds no condition. In SqlExisteEnMVAsientos2 the
    // year is part of the search just when a supplier is given. In SqlLineasSubdiarioMes the
    // computed LADO is 0 for debits and 1 for credits, so an entry's debits come first.
    const Caso casos[] = {
        {SqlTalonariosTipo("fc "), "SELECT * FROM V_TA_CPTE WHERE CODIGO = '  FC' ORDER BY TALONARIO ASC"},
        {SqlTalonariosTipo("FC", "1"),
         "SELECT * FROM V_TA_CPTE WHERE CODIGO = '  FC' AND UNEGOCIO = '   1' ORDER BY TALONARIO ASC"},
        {SqlComprobanteEnDiario(1, "VEN", "FC", "0001", "00000125", " A", "10/03/2026", ""),
         "SELECT TOP 1 *  FROM MV_ASIENTOS WHERE TIPO_REG = 'VEN' AND  TC = '  FC' AND SUCURSAL = '0001' AND NUMERO = "
         "'00000125' AND LETRA = 'A' and Fecha = '10/03/2026'"},
        {SqlComprobanteEnDiario(2, "VEN", "FC", "0001", "00000125", "A", "", "411001"),
         "SELECT TOP 1 *  FROM MV_ASIENTOS WHERE TIPO_REG = 'VEN' AND TC = '  FC' AND SUCURSAL = '0001' AND NUMERO = "
         "'00000125' AND LETRA = 'A' AND CUENTA = '411001'"},
        {SqlComprobanteEnDiario(3, "VEN", "FC", "0001", "00000125", "A", "", " "),
         "SELECT TOP 1 *  FROM MV_ASIENTOS WHERE TC = '  FC' AND SUCURSAL = '0001' AND NUMERO = '00000125' AND LETRA = "
         "'A'"},
        {SqlExisteEnMVAsientos2("CJA", "0001", "00000001", "X", " 7", "3 ", "2026", nullptr),
         "SELECT * FROM MV_ASIENTOS WITH(NOLOCK) WHERE TC = ' CJA' AND SUCURSAL = '0001' AND NUMERO = '00000001' AND "
         "LETRA = 'X' AND [NUMERO ASIENTO] = 7  AND MES_OPERATIVO = 3 AND (ESRESUMEN = 0)"},
        {SqlExisteEnMVAsientos2("CJA", "0001", "00000001", "X", "7", "3", "2026", &prov),
         "SELECT * FROM MV_ASIENTOS WITH(NOLOCK) WHERE TC = ' CJA' AND SUCURSAL = '0001' AND NUMERO = '00000001' AND "
         "LETRA = 'X' AND [NUMERO ASIENTO] = 7 AND Periodo = 2026 AND MES_OPERATIVO = 3  AND (ESRESUMEN = 0) AND "
         "CABCUENTA = '2001'"},
        {SqlCuentaImputable("111001"),
         "SELECT * FROM MA_CUENTAS WHERE CODIGO ='111001' AND DADA_DE_BAJA=0 AND BLOQUEO = 0"},
        {SqlUltimoNumeroAsiento("3", "2026", "VEN"),
         "SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOS WHERE MES_OPERATIVO = 3 AND PERIODO = "
         "'2026' AND TIPO_REG = 'VEN' "},
        {SqlUltimoNumeroAsiento("3", "2026", ""),
         "SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOS WHERE MES_OPERATIVO = 3 AND PERIODO = "
         "'2026' AND (TIPO_REG = '\xC3\xBFRS' OR TIPO_REG = '') "},
        {SqlSubdiarioComprobantes(" VT "), "SELECT * FROM MA_SUBDIARIOSCOMPROBANTES WHERE RTRIM(LTRIM(SUBDIARIO)) = 'VT'"},
        {SqlLineasSubdiarioMes(" CAJ", "2026", "3", 125, 2934),
         "SELECT [NUMERO ASIENTO], CASE WHEN [DEBE-HABER] = 'D' THEN 0 ELSE 1 END AS LADO, Periodo, Mes_Operativo, "
         "FECHA, Cuenta, Importe, Detalle, TC, Sucursal, Numero, letra, CabImporte FROM MV_ASIENTOS WHERE "
         "RTRIM(LTRIM(TIPO_REG)) = 'CAJ' AND PERIODO = 2026 AND MES_OPERATIVO = 3 AND [NUMERO ASIENTO] >= 125 AND "
         "[NUMERO ASIENTO] <= 2934 AND ([DEBE-HABER] = 'D' OR [DEBE-HABER] = 'H') ORDER BY [NUMERO ASIENTO], LADO, "
         "CUENTA"},
    };
    // Converting to std::string lets a failed comparison print both statements as readable text.
    for (const Caso& c : casos) EXPECT_EQ(c.obtenido.toStdString(), c.esperado);
}

// Values typed by an operator stay inside their literals; numbers are written from the parsed number.
TEST(LedgerStatementsTest, ValuesAreData) {
    // An apostrophe within a value is doubled, so the quoted text ends where the value ends and
    // the OR remains part of the account code.
    EXPECT_EQ(SqlCuentaImputable("1' OR '1'='1").toStdString(),
              "SELECT * FROM MA_CUENTAS WHERE CODIGO ='1'' OR ''1''=''1' AND DADA_DE_BAJA=0 AND BLOQUEO = 0");
    // The padding is counted on the value before its apostrophe is doubled: F'C has three
    // characters, so one blank is added, and the literal then shows F''C.
    EXPECT_EQ(SqlComprobanteEnDiario(3, "", "F'C", "0'01", "1", "A", "", "O'Hara").toStdString(),
              "SELECT TOP 1 *  FROM MV_ASIENTOS WHERE TC = ' F''C' AND SUCURSAL = '0''01' AND NUMERO = '1' AND LETRA = "
              "'A' AND CUENTA = 'O''Hara'");
    // Values for numeric columns have no quotes to contain them, so the leading number is read and
    // written back: "1; DROP TABLE MV_ASIENTOS" leaves 1.
    EXPECT_EQ(SqlEjercicio("1; DROP TABLE MV_ASIENTOS").toStdString(), "SELECT * FROM MV_EJERCICIOS WHERE PERIODO = 1");
    // "7 OR 1=1" is cut to 7 in the same way. The year "x" leaves no trace, because without a
    // supplier this statement has no condition on the year.
    EXPECT_EQ(SqlExisteEnMVAsientos2("FC", "1", "2", "A", "7 OR 1=1", "3", "x", nullptr).toStdString(),
              "SELECT * FROM MV_ASIENTOS WITH(NOLOCK) WHERE TC = '  FC' AND SUCURSAL = '1' AND NUMERO = '2' AND LETRA = "
              "'A' AND [NUMERO ASIENTO] = 7  AND MES_OPERATIVO = 3 AND (ESRESUMEN = 0)");
}

}  // namespace
