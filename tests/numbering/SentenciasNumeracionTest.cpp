// Golden texts of the numbering statements: the blanks are those the suite's other programs write.
#include "numbering/SentenciasNumeracion.h"

#include <gtest/gtest.h>
#include <ostream>

#include "QStringGtest.h"

// Each row pairs a built text with its full expected form, so letter case, doubled blanks and
// trailing blanks count. Type codes appear as passed, already padded to four characters, while a
// unit is padded by the builder: "1" becomes '   1'. In that query the descending unit order puts
// the unit's own rows ahead of those with an empty unit. The control row is given the number after
// the one it records: branch "1" and number "124" give '0001' and '00000123'.
TEST(SentenciasNumeracion, GoldenTexts) {
    // A type of only blanks is trimmed to nothing, and the entry filter then asks for this
    // character followed by RS, or for an empty type. Building it from its code keeps the expected
    // text independent of the source file's encoding.
    const QString ff = QString(QChar(0xFF));
    const struct {
        QString texto;
        QString esperado;
    } casos[] = {
        {FiltroTalonarioLetra("B"), " AND (LETRAs LIKE('%B%')) "},
        {FiltroTalonarioSucursal("0002"), " AND A_SUC_DEFAULT = '0002'"},
        {SentenciaTalonariosConFiltro("  FC", FiltroTalonarioSucursal("0002")),
         "SELECT * FROM V_TA_CPTE  WHERE CODIGO = '  FC'  AND A_SUC_DEFAULT = '0002'"},
        {SentenciaTalonarios(" CJA", QString(), " "), "SELECT * FROM V_TA_CPTE   WHERE CODIGO = ' CJA' ORDER BY TALONARIO"},
        {SentenciaTalonarios("  FC", FiltroTalonarioLetra("A"), "1"),
         "SELECT * FROM V_TA_CPTE WHERE  CODIGO = '  FC' AND (UNEGOCIO = '   1' OR (UNEGOCIO = '' OR UNEGOCIO is null) )  "
         "AND (LETRAs LIKE('%A%'))   ORDER BY UNEGOCIO DESC, TALONARIO"},
        {SentenciaTalonariosTodos(" CJA"), "SELECT * FROM V_TA_CPTE  WHERE CODIGO = ' CJA' ORDER BY TALONARIO"},
        {SentenciaExisteIdentidad("MV_VIAJES", "  VJ", "0001", "00000005", "X"),
         "SELECT * From MV_VIAJES  with(nolock)  WHERE TC = '  VJ' AND IDCOMPROBANTE = '000100000005X'"},
        {SentenciaMaximaIdentidad("V_MV_STOCK", " AJP", "0001", "X"),
         "SELECT MAX(idcomprobante) AS ULTIMO From V_MV_STOCK WHERE TC = ' AJP' AND SUBSTRING(IDCOMPROBANTE,1,4)= '0001' "
         "AND SUBSTRING(IDCOMPROBANTE,13,1) = 'X'"},
        {SentenciaMaximoEnAsientos(" CJA", "0001", "X"),
         "SELECT MAX(NUMERO) AS ULTIMO From MV_ASIENTOS with(nolock) WHERE TC = ' CJA' AND SUCURSAL= '0001' AND LETRA = 'X'"},
        {SentenciaExisteOrdenCompra("  OC", "0001", "00000005", "X"),
         "SELECT * From C_MV_CPTE  with(nolock)  WHERE TC = '  OC' AND IDCOMPROBANTE = '000100000005X'"},
        {SentenciaMaximaOrdenCompra("  OC", "0001", "X"),
         "SELECT MAX(NUMERO) AS ULTIMO From C_MV_CPTE  with(nolock) WHERE TC = '  OC' AND SUCURSAL = '0001' AND NUMERO < "
         "'99999999' AND LETRA = 'X' "},
        {SentenciaLiberaControl(" CJA", "0001", "00000005", "X"),
         "DELETE V_MV_CTROL_CPTE WHERE TC = ' CJA' AND SUCURSAL = '0001' AND NUMERO = '00000005' AND LETRA = 'X' AND NOT "
         "EXISTS (SELECT * FROM MV_ASIENTOS WHERE TC = ' CJA' AND SUCURSAL = '0001' AND NUMERO = '00000005' AND LETRA = 'X')"},
        {SentenciaComprobanteEnAsiento(" CJA", "0001", "00000005", "X", QString(), true),
         "SELECT * FROM MV_ASIENTOS  with(nolock)  WHERE TC = ' CJA' AND SUCURSAL = '0001' AND NUMERO = '00000005' AND "
         "LETRA = 'X'"},
        {SentenciaComprobanteEnAsiento(" CJA", "0001", "00000005", "X", "111001", false),
         "SELECT * FROM MV_ASIENTOS WHERE TC = ' CJA' AND SUCURSAL = '0001' AND NUMERO = '00000005' AND LETRA = 'X' AND "
         "CUENTA = '111001'"},
        {SentenciaTalonariosDeSucursal(" CJA", "X", "0001"),
         "Select * from v_ta_cpte  with(nolock)  where codigo = ' CJA' and X_SUC_DEFAULT = 1"},
        {SentenciaTalonarioValidado(" CJA", 2), "SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = ' CJA' and Talonario = 2"},
        {SentenciaTalonarioARegistrar(" CJA", 2), "SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = ' CJA' AND TALONARIO =2"},
        {SentenciaTalonarioOtroSistema(" CMP", " COMPRAS ", 3),
         "SELECT * FROM TA_Comprobantes WHERE CODIGO = ' CMP' AND SISTEMA = 'COMPRAS' AND TALONARIO = 3"},
        {SentenciaTipoComprobante(" FCC"), "SELECT * FROM V_TA_CPTE  with(nolock)  WHERE CODIGO = ' FCC'"},
        {SentenciaPosicionTalonario(" CJA", "X", "124", 2),
         " UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 124 WHERE CODIGO = ' CJA' AND TALONARIO=2"},
        {SentenciaPosicionOtroSistema(" CMP", "COMPRAS", "A", "11", 3),
         " UPDATE TA_Comprobantes SET A_ULTIMO_NRO = 11 WHERE CODIGO = ' CMP' AND SISTEMA = 'COMPRAS' AND TALONARIO =3"},
        {SentenciaControlComprobante(" CJA", "1", "124", "X"),
         "\r\n INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES (' CJA','0001','00000123','X')\r\n"},
        {SentenciaSubdiarioComprobante(" CJA"), "SELECT * FROM MA_SUBDIARIOSCOMPROBANTES  with(nolock)  WHERE TC = ' CJA'"},
        {SentenciaSubdiario("CAJ"), "SELECT * FROM MA_SUBDIARIOS  with(nolock)  WHERE CODIGO = 'CAJ'"},
        {FiltroNumeroAsiento("3", "2026", " CAJ "),
         " WITH(NOLOCK) WHERE MES_OPERATIVO = 3 AND TIPO_REG = 'CAJ' AND PERIODO = 2026"},
        {FiltroNumeroAsiento("3", "2", "    "),
         " WITH(NOLOCK) WHERE MES_OPERATIVO = 3 AND (TIPO_REG = '" + ff + "RS' OR TIPO_REG = '') AND PERIODO = 2"},
        {SentenciaMaximoAsiento(" WITH(NOLOCK) WHERE X"),
         "SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOS WITH(NOLOCK) WHERE X"},
        {SentenciaAsientoCCostoTomado(" WITH(NOLOCK) WHERE X", 8),
         "SELECT [NUMERO ASIENTO] AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOSCCOSTO WITH(NOLOCK) WHERE X AND [NUMERO ASIENTO] = 8"},
        {SentenciaMaximoAsientoCCosto(" WITH(NOLOCK) WHERE X"),
         "SELECT MAX([NUMERO ASIENTO]) AS [NRO_ASIENTO] FROM @ADMIN_MV_ASIENTOSCCOSTO WITH(NOLOCK) WHERE X"},
        {SentenciaCuentasIVA(), "SELECT * FROM TA_CUENTASIVA with(nolock)  "},
    };
    // The texts were built when the table was initialised; EXPECT_EQ lets the remaining rows run
    // after a mismatch, so one run shows every statement that changed.
    for (const auto& c : casos) EXPECT_EQ(c.texto, c.esperado);
}

// Values reach the texts only as literals: apostrophes doubled, numbers parsed.
TEST(SentenciasNumeracion, ValuesCannotBecomeSql) {
    // The branch stands twice in this statement, in the DELETE and in its NOT EXISTS subquery, so
    // 0'1 must appear as '0''1' in both; a count of 1 would mean that one of them was written
    // without doubling.
    EXPECT_EQ(SentenciaLiberaControl(" CJA", "0'1", "5", "X").count("'0''1'"), 2);
    // The four apostrophes of the value come out as eight between the two that delimit the
    // literal, so the whole value, OR included, is compared with the column as one string.
    EXPECT_EQ(FiltroTalonarioSucursal("1' OR '1'='1"), " AND A_SUC_DEFAULT = '1'' OR ''1''=''1'");
    // A number stands in the statement without quotes, where doubling apostrophes would not help.
    // The value is read as a number instead: reading stops at the semicolon and only 1 is written.
    EXPECT_EQ(SentenciaTalonariosDeSucursal(" CJA", "X", "1; DROP TABLE V_TA_CPTE"),
              "Select * from v_ta_cpte  with(nolock)  where codigo = ' CJA' and X_SUC_DEFAULT = 1");
    EXPECT_EQ(SentenciaPosicionTalonario(" CJA", "X", "12 OR 1=1", 2),
              " UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 12 WHERE CODIGO = ' CJA' AND TALONARIO=2");
    // Both treatments meet in one filter: month and period are numbers, the type a quoted literal.
    // A text that does not start as a number, such as "x", is written as 0.
    EXPECT_EQ(FiltroNumeroAsiento("3 OR 1=1", "x", "A'B"),
              " WITH(NOLOCK) WHERE MES_OPERATIVO = 3 AND TIPO_REG = 'A''B' AND PERIODO = 0");
}

// Numbers and branches typed as plain digits are written without being read as numbers; every other text is read
// as one. Both ways give the same literals and the same control row.
TEST(SentenciasNumeracion, NumberLiteralsOfDigitsAndOtherTexts) {
    // Fifteen nines do not fit a 32-bit integer, so that row holds the reading to a wider type.
    // The sixteen-character text reads as 1, which shows that length alone does not change the
    // value.
    const struct {
        const char* texto;
        const char* literal;    // the number it reads as
        // Four digits are a minimum: fifteen nines stay whole, and a sign stands outside the
        // padding, as in "-0003".
        const char* sucursal;   // as a control row's branch: 4 digits
        // The subtraction goes below zero: "0" gives "-00000001", while "1" gives "00000000". Like
        // the branch, a longer number is not cut to the width.
        const char* usado;      // the control row's number: one less, 8 digits
    } casos[] = {
        {"00000124", "124", "0124", "00000123"},
        {"124", "124", "0124", "00000123"},
        {"0", "0", "0000", "-00000001"},
        {"000", "0", "0000", "-00000001"},
        {"1", "1", "0001", "00000000"},
        {" 12", "12", "0012", "00000011"},
        {"12 OR 1=1", "12", "0012", "00000011"},
        {"-3", "-3", "-0003", "-00000004"},
        {"", "0", "0000", "-00000001"},
        {"999999999999999", "999999999999999", "999999999999999", "999999999999998"},
        {"0000000000000001", "1", "0001", "00000000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString texto = QString::fromLatin1(c.texto);
        // The number goes in bare and without its leading zeros: "00000124" and "124" both write
        // 124.
        EXPECT_EQ(SentenciaPosicionTalonario(" CJA", "X", texto, 2),
                  " UPDATE V_TA_CPTE SET X_ULTIMO_NRO = " + QString::fromLatin1(c.literal) +
                      " WHERE CODIGO = ' CJA' AND TALONARIO=2");
        EXPECT_EQ(SentenciaTalonariosDeSucursal(" CJA", "X", texto),
                  "Select * from v_ta_cpte  with(nolock)  where codigo = ' CJA' and X_SUC_DEFAULT = " +
                      QString::fromLatin1(c.literal));
        // The same text serves as branch and as number, which shows that one is taken from the
        // number alone: "124" gives '0124' beside '00000123'.
        EXPECT_EQ(SentenciaControlComprobante(" CJA", texto, texto, "X"),
                  "\r\n INSERT INTO V_MV_CTROL_CPTE (TC,SUCURSAL,NUMERO,LETRA) VALUES (' CJA','" +
                      QString::fromLatin1(c.sucursal) + "','" + QString::fromLatin1(c.usado) + "','X')\r\n");
    }
}
