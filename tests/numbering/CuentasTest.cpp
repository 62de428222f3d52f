// Account levels, the voucher-number text, and the withholding and payment-means accounts.
#include "NumeracionTest.h"

#include "data/Configuracion.h"
#include "numbering/CuentasMedioPago.h"
#include "numbering/NivelesCuenta.h"

using CuentasTest = NumeracionTest;

// The widths read from the six keys fill places 1 to 6 of an eight-place array. Place 0 stays zero
// and the last place holds their sum, here 1+1+2+2+3+4 = 13.
TEST_F(CuentasTest, AccountLevels) {
    const char* claves[] = {"DIGITOS_CAPITULO", "DIGITOS_SUBCAPITULO", "DIGITOS_RUBRO",
                            "DIGITOS_SUBRUBRO", "DIGITOS_CUENTA",      "DIGITOS_SUBCUENTA"};
    const char* anchos[] = {"1", "1", "2", "2,5", "3", "4"};   // 2,5 reads as 2: the leading number
    for (int i = 0; i < 6; ++i) GrabaCfg(claves[i], anchos[i]);
    CargaDigitosCuenta();
    CargaNivelesCuenta();
    EXPECT_EQ(gDigitosNivelCuenta(), (std::array<int16_t, 8>{0, 1, 1, 2, 2, 3, 4, 13}));
    // Each end is the running total of the widths up to that level: 1, 2, 4, 6, 9, 13. The last
    // place repeats the full length.
    EXPECT_EQ(gFinNivelCuenta(), (std::array<int16_t, 8>{0, 1, 2, 4, 6, 9, 13, 13}));

    // Both arrays still hold the first half's values here, so all zeros after emptying the keys
    // proves that a reload overwrites old widths instead of keeping them.
    for (const char* clave : claves) GrabaCfg(clave, QString(), QString(), false, "DATOS", true, true);
    CargaDigitosCuenta();
    CargaNivelesCuenta();
    EXPECT_EQ(gDigitosNivelCuenta(), (std::array<int16_t, 8>{}));
    EXPECT_EQ(gFinNivelCuenta(), (std::array<int16_t, 8>{}));
}

TEST_F(CuentasTest, FormatoNroComprobante) {
    // Each row is branch, number, letter and expected text. The branch is padded to four digits
    // and the number to eight, but longer values are not cut. Text counts by its leading digits,
    // so "x" gives 0 and "7y" gives 7, and an empty letter leaves a space in its place.
    const char* casos[][4] = {
        {"1", "25", "A", "0001-00000025A"},     {"", "", "B", "0000-00000000B"}, {"0002", "00000123", "", "0002-00000123 "},
        {"12345", "123456789", "X", "12345-123456789X"}, {"x", "7y", "M", "0000-00000007M"},
    };
    for (const auto& c : casos) EXPECT_EQ(FormatoNroComprobante(c[0], c[1], c[2]), QString::fromLatin1(c[3])) << c[3];
}

TEST_F(CuentasTest, WithholdingAndDiscountAccounts) {
    struct Cuentas {
        // Every field starts as "x", so an output the routine fails to write shows up in the
        // joined text instead of passing for an empty account.
        QString iva = "x", iibb = "x", ganancias = "x", descuento = "x";
        QString todas() const { return iva + "|" + iibb + "|" + ganancias + "|" + descuento; }
    };
    const auto pide = [](bool cobranza) {
        Cuentas c;
        CuentaIVADF(c.iva, c.iibb, c.ganancias, c.descuento, cobranza);
        return c.todas();
    };
    // Without a row: no withholdings, and each kind of voucher its own discount account.
    EXPECT_EQ(pide(true), "||| ");
    // Discounts granted serve collections (true) and discounts obtained serve payments (false).
    // Until these keys exist the discount account is a single space, not an empty text.
    GrabaCfg("CuentaDesCuentosOtorgados", "521001");
    GrabaCfg("CuentaDesCuentosObtenidos", "431001");
    EXPECT_EQ(pide(true), "|||521001");
    EXPECT_EQ(pide(false), "|||431001");

    // An empty, NULL or blank column falls through to the next source. For a collection, CB_RETIVA
    // is '' and gives way to CFIIVA, CB_RETIB is NULL and gives way to CFIIB, CBGAN stands, and
    // the blank discount yields to the configured 521001.
    ejecuta("INSERT INTO TA_CUENTASIVA (CB_RETIVA, CB_RETGAN, CB_RETIB, CB_DESCUENTO, PG_RETIVA, CFI_RETPERC, "
            "CFI_RETIGAN, CFI_RETIBTOS) VALUES ('', 'CBGAN', NULL, ' ', 'PGIVA', 'CFIIVA', 'CFIGAN', 'CFIIB')");
    EXPECT_EQ(pide(true), "CFIIVA|CFIIB|CBGAN|521001");
    EXPECT_EQ(pide(false), "PGIVA|CFIIB|CFIGAN|431001");
    // With CB_RETIVA empty and its fallback NULL, the VAT account ends up empty. A filled
    // CB_DESCUENTO now wins over the configured 521001.
    ejecuta("UPDATE TA_CUENTASIVA SET CFI_RETPERC = NULL, CB_DESCUENTO = 'CBDES'");
    EXPECT_EQ(pide(true), "|CFIIB|CBGAN|CBDES");
}

TEST_F(CuentasTest, PaymentMeansPredicates) {
    // The spaces around this description check that callers get it trimmed. Further down, the
    // lower-case 'tj' must still count as a card.
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, MEDIODEPAGO, TIPOVISTA) VALUES "
            "('111010', ' Retención IIBB ', 'RIB', 'RB', NULL)");
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, MEDIODEPAGO, TIPOVISTA) VALUES "
            "('111020', 'Cheques de terceros', 'CHT', 'CH', 'CT')");
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, MEDIODEPAGO) VALUES ('111030', 'Tarjetas', 'TAR', 'tj')");
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, MEDIODEPAGO) VALUES ('111040', 'Débitos', 'DEB', 'DB')");
    // An account with an empty code lets the last block tell a lookup of the empty code from no
    // lookup at all.
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, MEDIODEPAGO) VALUES ('', 'Sin código', 'SC', 'DC')");

    QString d = "previa";
    EXPECT_TRUE(EsCuentaEfectivo("", d, "111010"));
    EXPECT_EQ(d, "Retención IIBB");
    EXPECT_TRUE(EsCuentaEfectivo("CAJA", d, ""));         // by its optional code
    EXPECT_EQ(d, "Caja");
    EXPECT_TRUE(EsCuentaEfectivo("111001", d, ""));       // the optional code falls back to the main code
    EXPECT_FALSE(EsCuentaEfectivo("", d, "999"));
    EXPECT_EQ(d, "");                                     // emptied at the start
    // Unlike the cash predicate, the cheque one leaves the caller's description alone when the
    // account is not found.
    d = "previa";
    EXPECT_FALSE(EsCuentaCheque("", d, "999"));
    EXPECT_EQ(d, "previa");
    EXPECT_TRUE(EsCuentaCheque("", d, "111020"));
    EXPECT_TRUE(EsCuentaCheque("", d, "111002"));
    EXPECT_TRUE(EsCuentaTarjeta("TAR", d, ""));
    EXPECT_FALSE(EsCuentaTarjeta("", d, "111020"));

    QString codigo = "111002";
    EXPECT_TRUE(EsCuentaBancoCheque("", codigo, "", d));
    // This account passes EsCuentaCheque but not EsCuentaBancoCheque. The description is filled in
    // even though the answer is false, so it does not signal a match.
    codigo = "111020";
    EXPECT_FALSE(EsCuentaBancoCheque("", codigo, "", d));
    EXPECT_EQ(d, "Cheques de terceros");
    codigo = "x";
    EXPECT_TRUE(EsCuentaMedioDB("DEB", codigo, "", d));   // by its optional code; Codigo becomes the account's
    EXPECT_EQ(codigo, "111040");
    // Runs on the code the previous call wrote back, 111040, so the order of these calls matters.
    EXPECT_TRUE(EsCuentaMedioDB("", codigo, "", d));
    EXPECT_FALSE(EsCuentaMedioDC("", codigo, "", d));

    // Both codes empty: only the DC predicate looks the empty code up.
    d = "previa";
    codigo.clear();
    EXPECT_FALSE(EsCuentaEfectivo("", d, ""));
    EXPECT_FALSE(EsCuentaCheque("", d, ""));
    EXPECT_FALSE(EsCuentaTarjeta("", d, ""));
    EXPECT_FALSE(EsCuentaBancoCheque("", codigo, "", d));
    EXPECT_FALSE(EsCuentaMedioDB("", codigo, "", d));
    EXPECT_EQ(d, "");
    EXPECT_TRUE(EsCuentaMedioDC("", codigo, "", d));
    EXPECT_EQ(d, "Sin código");
}
