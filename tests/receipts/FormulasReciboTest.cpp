// The report formulas of a staged receipt or payment order: names, blanks, the closing figure by voucher kind, and
// the amounts under a comma and a point workstation.
#include "FormTest.h"

#include "platform/vb/Regional.h"
#include "receipts/FormulasRecibo.h"

#include <gtest/gtest.h>

namespace {

// Calls EscribeFormulasRecibo with a voucher kind and a set of totals, then checks the list of
// formula strings it fills. The list is positional: slot 0 belongs to the caller, slots 1 to 11
// hold the named parameters and slot 12 the closing figure, so moving a formula breaks these
// tests. The closing figure is TOTAL for the receipt kinds tried and Anticipo for the payment
// order kinds.
vb::Currency importe(const char* s) { return vb::Currency::parse(QString::fromLatin1(s)); }

// Swaps the two separators as compared with the comma results expected elsewhere in these tests.
vb::Regional PuntoDecimal() {
    vb::Regional r;
    r.decimalSeparator = u'.';
    r.thousandsSeparator = u',';
    return r;
}

}  // namespace

using FormulasRecibo = ProcessTest;

TEST_F(FormulasRecibo, ReceiptListUnderBothWorkstations) {
    // Totals left unset print as 0,00, the balance included: it is not worked out from the others.
    // TOTAL is what was paid less what was applied, 1500 - 1200 = 300.
    TotalesRecibo t;
    t.Cpte = importe("1200");
    t.Aplicado = importe("1200");
    t.MP = importe("1500");
    const QString letras = QStringLiteral("mil quinientos  Pesos  con 00/100");
    // The comparison is exact, down to the double blanks. The amount in words gets a capital on
    // each word and keeps its inner spacing.
    const QStringList esperadoComa = {
        "inicial",
        "Prm_ImporteCpte = '1.200,00'",
        "Prm_ImporteAplicado = '1.200.00'",
        "Prm_ImporteSaldo = '0,00'",
        "Prm_ImporteEnLetras = 'Mil Quinientos  Pesos  Con 00/100'",
        "Prm_ImporteMP = '1.500,00'",
        "Prm_RetGanancias = '0,00'",
        "Prm_RetIVA = '0,00'",
        "Prm_RetIBrtos = '0,00'",
        "Prm_RetSUSS = '0,00'",
        "Prm_DescuentosOtorgados = '0,00'",
        "Prm_Concepto = ''",
        "TOTAL =  '300,00'",
    };
    QStringList f = {"inicial"};
    EscribeFormulasRecibo(f, "CB", t, "", letras);
    EXPECT_EQ(f, esperadoComa);

    // The comma run has to come before this, as amounts formatted from here on follow the point
    // settings. The applied amount is expected to read the same in both runs.
    const vb::Regional::Scope punto(PuntoDecimal());
    // The two old entries sit in slots 1 and 2 and must be overwritten, not pushed along: three
    // strings go in and thirteen come out.
    QStringList g = {"inicial", "vieja 1", "vieja 2"};
    EscribeFormulasRecibo(g, "CB", t, "", letras);
    ASSERT_EQ(g.size(), 13);
    EXPECT_EQ(g[1], "Prm_ImporteCpte = '1,200.00'");
    EXPECT_EQ(g[2], "Prm_ImporteAplicado = '1.200.00'");
    EXPECT_EQ(g[5], "Prm_ImporteMP = '1,500.00'");
    EXPECT_EQ(g[12], "TOTAL =  '300.00'");
}

TEST_F(FormulasRecibo, ClosingFigureAndSharedTotals) {
    // A receipt may close below zero, 800 - 1000 = -200,00, but a payment order with nothing in
    // advance prints a plain '0', without decimals. The lower-case "cb" row shows that the kind is
    // matched regardless of case. posicion picks the slot the row is about.
    struct Caso {
        const char* tc;
        const char* mp;
        const char* aplicado;
        const char* retIva;
        const char* retOtra;
        int posicion;
        const char* esperado;
    } casos[] = {
        {"CB", "1000", "1000", "0", "0", 12, "TOTAL =  '0,00'"},
        {"CB", "800", "1000", "0", "0", 12, "TOTAL =  '-200,00'"},
        {"cb", "1500", "1200", "0", "0", 12, "TOTAL =  '300,00'"},
        {"CBCT", "1500", "1200", "0", "0", 12, "TOTAL =  '300,00'"},
        {"OPG", "1000", "1000", "0", "0", 12, "Anticipo =  '0'"},
        {"OPG", "800", "1000", "0", "0", 12, "Anticipo =  '0'"},
        {"OPG", "1200", "1000", "0", "0", 12, "Anticipo =  '200,00'"},
        {"PG", "1234567.5", "0", "0", "0", 12, "Anticipo =  '1.234.567,50'"},
        // The withholding counts as paid: an IVA-only payment order is an advance.
        {"PGFP", "0", "0", "50", "0", 12, "Anticipo =  '50,00'"},
        // Other withholdings print with the IVA ones.
        {"CB", "0", "0", "70", "30", 7, "Prm_RetIVA = '100,00'"},
        {"OPG", "0", "0", "70", "30", 12, "Anticipo =  '100,00'"},
        {"CB", "0", "1234.5", "0", "0", 2, "Prm_ImporteAplicado = '1.234.50'"},
        {"CB", "0", "234.5", "0", "0", 2, "Prm_ImporteAplicado = '234.50'"},
    };
    for (const Caso& c : casos) {
        TotalesRecibo t;
        t.MP = importe(c.mp);
        t.Aplicado = importe(c.aplicado);
        t.RetIVA = importe(c.retIva);
        t.RetOtra = importe(c.retOtra);
        QStringList f = {""};
        EscribeFormulasRecibo(f, c.tc, t, "", "");
        // Stops the test before a short list could be indexed out of range.
        ASSERT_EQ(f.size(), 13) << c.tc;
        EXPECT_EQ(f[c.posicion], c.esperado) << c.tc << " " << c.mp << "/" << c.aplicado;
        // Rows about another slot still check that slot 7 joins both withholdings; rows about slot
        // 7 already compare it with a literal.
        if (c.posicion != 7) {
            EXPECT_EQ(f[7], "Prm_RetIVA = '" + ImporteFormula(t.RetIVA + t.RetOtra) + "'");
        }
    }
}

TEST_F(FormulasRecibo, EveryTotalGoesToItsFormula) {
    // Distinct values make a swap between two totals show up in the text.
    TotalesRecibo t;
    t.Cpte = importe("1");
    t.Aplicado = importe("2");
    t.Saldo = importe("3");
    t.MP = importe("4");
    t.RetGanancias = importe("5");
    t.RetIVA = importe("6");
    t.RetIBrtos = importe("7");
    t.RetSUSS = importe("8");
    t.Descuentos = importe("9");
    t.RetOtra = importe("0.004");  // rounds away in print, but still counts in the advance
    // Starting from an empty list, slot 0 must still be created, as an empty string, so that the
    // numbering holds.
    QStringList f;
    EscribeFormulasRecibo(f, "OPG", t, "Pago a cuenta de O'Neill \"SA\"", "");
    // Both kinds of quote are dropped from the concept, since a single quote inside would end the
    // quoted formula text early. The advance adds payments, withholdings and discounts and takes
    // off the applied amount: 4 + 5 + 6 + 7 + 8 + 9 + 0.004 - 2 = 37.004, printed as 37,00. The
    // voucher amount and the balance play no part in it.
    const QStringList esperado = {
        "",
        "Prm_ImporteCpte = '1,00'",
        "Prm_ImporteAplicado = '2.00'",
        "Prm_ImporteSaldo = '3,00'",
        "Prm_ImporteEnLetras = ''",
        "Prm_ImporteMP = '4,00'",
        "Prm_RetGanancias = '5,00'",
        "Prm_RetIVA = '6,00'",
        "Prm_RetIBrtos = '7,00'",
        "Prm_RetSUSS = '8,00'",
        "Prm_DescuentosOtorgados = '9,00'",
        "Prm_Concepto = 'Pago a cuenta de ONeill SA'",
        "Anticipo =  '37,00'",
    };
    EXPECT_EQ(f, esperado);
}
