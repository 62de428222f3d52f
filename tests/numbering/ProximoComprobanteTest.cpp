// The next voucher number: the talonario's proposal moved past the numbers taken where the type's vouchers live.
#include "NumeracionTest.h"

#include "numbering/ProximoComprobante.h"

namespace {

// Receives the four outputs of Obtener_Nro_Comprobante. id() joins branch, number and letter into
// the 13-character form of IDCOMPROBANTE: "0001" + "00000005" + "X".
struct Numero {
    QString sucursal, numero, letra;
    bool habilitado = false;
    QString id() const { return sucursal + numero + letra; }
};

// With verifica false the talonario's proposal comes back without a look at the numbers already
// taken.
Numero proximo(const QString& tc, bool verifica = true) {
    Numero n;
    Obtener_Nro_Comprobante(tc, n.sucursal, n.numero, n.letra, n.habilitado, verifica, QString(), QString(), false);
    return n;
}

}  // namespace

class ProximoComprobanteTest : public NumeracionTest {
protected:
    // The base set-up must come first: the reduced voucher tables replace views and tables that
    // the demo database brings with it.
    void SetUp() override {
        NumeracionTest::SetUp();
        tablasDeComprobantes();
        // Every type below proposes 0001-00000005-X.
        for (const char* tc : {"VJ", "AJP", "CBFP", "OC", "FC"})
            talonario(QString::fromLatin1(tc), 1, QStringLiteral("X"),
                      {"X_SUC_DEFAULT", "1", "X_ULTIMO_NRO", "5", "X_NRO_HASTA", "99999999"});
        // CJA already has its talonario in the demo, so its position is moved from 1 to 5 instead
        // of adding a row.
        ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET X_ULTIMO_NRO = 5 WHERE CODIGO = ' CJA'"));
    }
    // The type is converted to its stored form, while the identity must come complete, as in
    // 000100000005X. IDCOMPLEMENTO is left to its default of 0.
    static void identidad(const char* tabla, const QString& tc, const QString& id) {
        ejecuta(QStringLiteral("INSERT INTO %1 (TC, IDCOMPROBANTE) VALUES ('%2', '%3')")
                    .arg(QLatin1String(tabla), TCAlmacenado(tc), id));
    }
};

// A higher identity alone changes nothing: with 9 present but 5 free, 5 is given. Once 5 is taken
// the answer is the highest plus one, 9 + 1 = 10, so the gap from 6 to 8 is not filled.
TEST_F(ProximoComprobanteTest, TripsAndStockMovePastTheHighestIdentityOnlyWhenTaken) {
    identidad("MV_VIAJES", "VJ", "000100000009X");
    EXPECT_EQ(proximo("VJ").id(), "000100000005X");
    identidad("MV_VIAJES", "VJ", "000100000005X");
    identidad("MV_VIAJES", "VJ", "000200000050X");   // another branch does not count
    EXPECT_EQ(proximo("VJ").id(), "000100000010X");

    identidad("V_MV_STOCK", "AJP", "000100000005X");
    EXPECT_EQ(proximo("AJP").id(), "000100000006X");
}

TEST_F(ProximoComprobanteTest, NumbersInJournalEntries) {
    // CBFP in an entry: past the highest NUMERO, then past the sales table only when strictly higher.
    lineaAsiento("CBFP", "0001", "00000005", "X", 3, 1);
    lineaAsiento("CBFP", "0001", "00000007", "X", 3, 2);
    // The journal's highest, 7, makes 8 the candidate. An identity of 8 equals it and leaves it as
    // it is; the 9 added next is above it and moves the result to 10.
    identidad("V_MV_CPTE", "CBFP", "000100000008X");
    EXPECT_EQ(proximo("CBFP").numero, "00000008");
    identidad("V_MV_CPTE", "CBFP", "000100000009X");
    EXPECT_EQ(proximo("CBFP").numero, "00000010");

    lineaAsiento("CJA", "0001", "00000005", "X", 3, 3);
    lineaAsiento("CJA", "0001", "00000011", "X", 3, 4);
    EXPECT_EQ(proximo("CJA").id(), "000100000012X");
}

// A control row marks a number as used. FC keeps its row, while for CJA a checked request deletes
// the row of the number it proposes.
TEST_F(ProximoComprobanteTest, ControlRowIsFreedOnlyForTypesOutsideTheList) {
    ejecuta("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES (' CJA', '0001', '00000005', 'X')");
    ejecuta("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES (' CJA', '0001', '00000004', 'X')");
    ejecuta("INSERT INTO V_MV_CTROL_CPTE (TC, SUCURSAL, NUMERO, LETRA) VALUES ('  FC', '0001', '00000005', 'X')");
    EXPECT_EQ(proximo("FC").numero, "00000005");
    EXPECT_EQ(controles("FC"), 1);
    // Without the check, CJA's two rows both survive. The checked call that follows, in lower
    // case, removes the row for 5 and leaves the one for 4.
    EXPECT_EQ(proximo("CJA", false).numero, "00000005");
    EXPECT_EQ(controles("CJA"), 2);
    EXPECT_EQ(proximo("cja").numero, "00000005");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM V_MV_CTROL_CPTE WHERE TC = ' CJA' AND NUMERO = '00000004'"), 1);
    EXPECT_EQ(controles("CJA"), 1);
}

TEST_F(ProximoComprobanteTest, PurchaseOrders) {
    ejecuta("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA) VALUES ('  OC', '000100000009X', '0001', '00000009', 'X')");
    // Number 5 is free, so the 9 already present does not matter.
    EXPECT_EQ(proximo("OC").numero, "00000005");
    ejecuta("DELETE FROM C_MV_CPTE");
    ejecuta("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA) VALUES ('  OC', '000100000005X', '0001', '00000005', 'X')");
    ejecuta("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA) VALUES ('  OC', '000100000008X', '0001', '00000008', 'X')");
    EXPECT_EQ(proximo("OC").numero, "00000009");
    // The highest comes from NUMERO and the test for a taken number from IDCOMPROBANTE, which
    // still holds 5. One past 99999999 no longer fits eight digits, so numbering restarts at 1.
    ejecuta("UPDATE C_MV_CPTE SET NUMERO = '99999999' WHERE NUMERO = '00000008'");
    ejecuta("UPDATE C_MV_CPTE SET NUMERO = '99999999', IDCOMPROBANTE = '000100000005X' WHERE NUMERO = '00000005'");
    EXPECT_EQ(proximo("OC").numero, "00000001");
}

TEST_F(ProximoComprobanteTest, EmptyTypeOrNoCheckTouchesNothing) {
    // Marker values in all four outputs show that an empty type returns before writing any of
    // them.
    Numero n{QStringLiteral("s"), QStringLiteral("n"), QStringLiteral("l"), true};
    Obtener_Nro_Comprobante(QString(), n.sucursal, n.numero, n.letra, n.habilitado, true, QString(), QString(), false);
    EXPECT_EQ(n.id() + (n.habilitado ? "1" : "0"), "snl1");

    identidad("MV_VIAJES", "VJ", "000100000005X");
    EXPECT_EQ(proximo("VJ", false).numero, "00000005");
}

// The reference is the month in two digits and the entry in six: month 3, entry 125 gives "03 -
// 000125". When the voucher is not found, the caller's text stays as it was.
TEST_F(ProximoComprobanteTest, ComprobanteEnAsientoGivesTheEntryReference) {
    lineaAsiento("CJA", "0001", "00000042", "X", 3, 125);
    QString asiento = QStringLiteral("sin tocar");
    EXPECT_FALSE(ComprobanteEnAsiento("CJA", "0001", "00000043", "X", asiento, QString(), true));
    EXPECT_EQ(asiento, "sin tocar");
    // The account narrows the search to lines posted to it. lineaAsiento posts to 111001, so
    // 422001 finds nothing.
    EXPECT_FALSE(ComprobanteEnAsiento("CJA", "0001", "00000042", "X", asiento, "422001", false));
    EXPECT_TRUE(ComprobanteEnAsiento(" cja", "0001", "00000042", "X", asiento, "111001", false));
    EXPECT_EQ(asiento, "03 - 000125");
    // For OC the answer is false even though this line exists, so purchase orders are not looked
    // for in the journal.
    lineaAsiento("OC", "0001", "00000042", "X", 3, 126);
    EXPECT_FALSE(ComprobanteEnAsiento("OC", "0001", "00000042", "X", asiento, QString(), true));
}
