// Cheque, bank, card and DC rows of the receipt staging on the demo database: the journal line's columns as each
// right half shows them, their sign, and the lines passed over until the lines run out.
#include "ReciboTest.h"

#include "data/Configuracion.h"

namespace {

// A journal line with the payment columns that the line's account reads ("" leaves a column Null).
struct LineaMedio {
    Linea linea;
    QString extra = QString();  // "COLUMN = value, ..." set on the line after it is written
};

// The right half of a staged row: description, number, detail, due date, amount, currency, rate, foreign amount.
Fila medio(const QString& c4, const QString& c5, const QString& c6, const QString& c7, const QString& c8,
           const QString& c10 = QStringLiteral("   1"), const QString& c12 = QString(), const QString& c13 = QString()) {
    // The empty cells are the document's half: COLUMNA1 to 3, COLUMNA9 and COLUMNA11. Compared as
    // it stands, the row therefore expects a medium with no document beside it. The currency
    // defaults to local, padded to four characters as it is stored, and the rate and foreign
    // amount to Null, which is how cheques, bank debits and cards come out whatever the line's own
    // currency.
    return {{}, {}, {}, c4, c5, c6, c7, c8, {}, c10, {}, c12, c13};
}
// FC 101 applied whole to an account.
Aplicacion fc101En(const char* cuenta) { return {"FC", "000100000101A", "1000", cuenta}; }

// Lays a document's left half over a right half built by medio. The two halves interleave, so a
// plain join would not do: indexes 0, 1, 2, 8 and 10 are date, reference, applied, document amount
// and balance, and the other cells stay as f has them. f is a copy, so the caller's row is
// untouched.
Fila conDocumento(Fila f, const Fila& doc) {
    for (int i : {0, 1, 2, 8, 10}) f[i] = doc[i];
    return f;
}

struct Caso {
    const char* nombre;
    QString tc;
    // Empty means that the media alone drive the rows, each with a blank left half.
    QList<Aplicacion> aplicaciones;
    QList<LineaMedio> lineas;
    // Every row staged for the workstation, in ID order; a missing, extra or swapped row fails the
    // case.
    QList<Fila> filas;
    // The expected Totales.MP, the signed sum of the amounts in COLUMNA8, written with no
    // thousands separator. Lines passed over do not count: 400 skipped and 1000 in cash give 1000.
    const char* mp;
    // The account handed to the staging as its filter; empty stages without one.
    QString filtro = QString();
};

}  // namespace

class MediosRecibo : public ReciboTest {
protected:
    // Runs one case from writing the voucher to deleting it. Each case reuses the number
    // 0001-00000050 X, so they must run one after another. The checks are EXPECT and not ASSERT,
    // so that a failed comparison still reaches the deletes and does not spoil the next case.
    void verifica(const Caso& c) {
        SCOPED_TRACE(c.nombre);
        QList<Linea> lineas;
        for (const LineaMedio& l : c.lineas) lineas << l.linea;
        voucher(c.tc, c.aplicaciones, lineas);
        int secuencia = 0;
        for (const LineaMedio& l : c.lineas) {
            // Counts before the test on extra, because voucher numbers SECUENCIA from 1 over all
            // the lines. Counted only for lines with an extra, a cheque after a plain cash line
            // would write its columns on the cash line.
            ++secuencia;
            if (!l.extra.isEmpty())
                ejecuta(QStringLiteral("UPDATE MV_ASIENTOS SET %1 WHERE NUMERO = '00000050' AND SECUENCIA = %2")
                            .arg(l.extra)
                            .arg(secuencia));
        }
        // The reference points into the fixture's staging member and holds only until the next
        // call to stage.
        const StagingRecibo& s = stage(c.tc, c.filtro);
        EXPECT_EQ(filasDe(), c.filas);
        EXPECT_EQ(s.Totales.MP, vb::Currency::parse(QString::fromLatin1(c.mp)));
        EXPECT_TRUE(op.prompts().isEmpty());
        // Only the voucher's own tables are emptied. The staged rows stay in AUX_MV_CPTE, so the
        // next case relies on the staging to clear the workstation's rows before it writes.
        ejecuta("DELETE FROM MV_APLICACION WHERE NUMERO = '00000050'");
        ejecuta("DELETE FROM MV_ASIENTOS WHERE NUMERO = '00000050'");
    }
};

TEST_F(MediosRecibo, ChequeAndBankRows) {
    const Fila doc = fila("05/03/2026", "  FC-000100000101A", "1000,00", "1000,00", "0,00");
    const QString nacion = QStringLiteral("11-Banco de la Nación Argentina");
    // With a filter the header views have no such account: the document shows its reference and amounts applied.
    const Fila filtrado = fila({}, "  FC-000100000101A", "1000,00", {}, "0,00");
    // In the second case the credit of 100 stays positive beside the debits: 300 + 200 + 100 + 500
    // = 1100. A line without a bank shows "-", and a code the bank table lacks shows the code and
    // a dash, "99-".
    const QList<Caso> sinCuit = {
        {"own cheque of a payment order on the debit side: never negated, the description joined to (Propio)",
         "OPG",
         {},
         {{{"111002", "D", "1000"},
           "ChPropio = 1, NROCOMPROBANTEBANCARIO = 'ab-12', tj_observaciones = '20-1/2', IdBanco = '11', "
           "vencimiento = '20270120'"}},
         {medio("Banco Nación cuenta corriente(Propio)", "AB-12", nacion, "20/01/2027", "1000,00")},
         "1000"},
        {"a third party's cheque, Null own flag; no bank; an unknown bank; a cheque in another currency",
         "CB",
         {},
         {{{"111074", "D", "300"}, "NROCOMPROBANTEBANCARIO = 'x1', IdBanco = '14'"},
          {{"111074", "D", "200"}, "NROCOMPROBANTEBANCARIO = 'x2', ChPropio = 0"},
          {{"111074", "H", "100"}, "NROCOMPROBANTEBANCARIO = 'x3', IdBanco = '99'"},
          {{"111074", "D", "500", {}, "   2", "200"}, "NROCOMPROBANTEBANCARIO = 'x4', IdBanco = '11'"}},
         {medio("Valores de terceros", "X1", "14-Banco de la Provincia de Buenos Aires", "", "300,00"),
          medio("Valores de terceros", "X2", "-", "", "200,00"), medio("Valores de terceros", "X3", "99-", "", "100,00"),
          medio("Valores de terceros", "X4", nacion, "", "500,00")},
         "1100"},
        {"a bank debit, with the documents driving",
         "CB",
         {fc101()},
         {{{"111071", "D", "1000"}, "NROCOMPROBANTEBANCARIO = 'tr-5', IdBanco = '11'"}},
         {conDocumento(medio("Transferencias Banco Nación", "TR-5", nacion, "", "1000,00"), doc)},
         "1000"},
        {"under the filter of its account a bank debit is passed over",
         "CB",
         {fc101En("111071")},
         {{{"111071", "D", "400"}, "NROCOMPROBANTEBANCARIO = 'tr-6'"}, {caja("1000")}},
         {conDocumento(medio("Caja", "", "", "", "1000,00", "   1", "1", "1000"), filtrado)},
         "1000",
         "111071"},
        {"under the filter of its account a cheque still makes its row",
         "CB",
         {fc101En("111074")},
         {{{"111074", "D", "1000"}, "NROCOMPROBANTEBANCARIO = 'x5'"}},
         {conDocumento(medio("Valores de terceros", "X5", "-", "", "1000,00"), filtrado)},
         "1000",
         "111074"},
    };
    // Must run before the setting below is saved: the first case carries observations and still
    // expects the bare number AB-12.
    for (const Caso& c : sinCuit) verifica(c);

    // The drawer's CUIT after the number, without "-" and "/", in its own letter case; blank observations add none.
    GrabaCfg(QStringLiteral("IncluirCuitLibrador"), QStringLiteral("si"));
    // Only the outer blanks of the observations go: ' 20-2233/4455-6 x ' becomes "20223344556 x",
    // its inner blank kept, while the number ch-1 is upper-cased.
    verifica({"the drawer's CUIT",
              "CB",
              {},
              {{{"111074", "D", "700"}, "NROCOMPROBANTEBANCARIO = 'ch-1', tj_observaciones = ' 20-2233/4455-6 x ', IdBanco = '330'"},
               {{"111074", "D", "50"}, "NROCOMPROBANTEBANCARIO = 'ch-2', tj_observaciones = '   '"}},
              {medio("Valores de terceros", "CH-1 (20223344556 x)", "330-Nuevo Banco de Santa Fe", "", "700,00"),
               medio("Valores de terceros", "CH-2", "-", "", "50,00")},
              "750"});
}

TEST_F(MediosRecibo, CardAndDCRowsAndLinesPassedOver) {
    const Fila doc = fila("05/03/2026", "  FC-000100000101A", "1000,00", "1000,00", "0,00");
    // The sign of a DC line depends on type and side: a credit of 150 is -150 in a CB but 150 in a
    // CBCT, and a debit of 80 is -80 in an OPG. In currency 2 the foreign amount is the amount
    // over the rate, 1000 / 200 = 5; at rate 0 the row is still staged and counted in the total,
    // 1000 + 700 = 1700. The installments prefix is printed even when their number is Null, unlike
    // the member's.
    const QList<Caso> casos = {
        {"cards: coupon upper-cased, a Null member leaves the column empty, an empty one gives the prefix alone, "
         "any currency prints as local; never negated",
         "OPG",
         {},
         {{{"111072", "D", "100"}, "TJ_NroCupon = 'vx-1', TJ_cuotas = 3, TJ_NroSocio = '4509'"},
          {{"111072", "D", "200"}, "TJ_NroCupon = 'b2', TJ_NroSocio = ''"},
          {{"111072", "H", "300", {}, "   2", "200"}, "TJ_NroCupon = 'c3', TJ_cuotas = 1"}},
         {medio("Tarjeta Visa(Propio)", "VX-1", "Socio: 4509", " Nº Cuotas 3", "100,00"),
          medio("Tarjeta Visa(Propio)", "B2", "Socio: ", " Nº Cuotas ", "200,00"),
          medio("Tarjeta Visa(Propio)", "C3", "", " Nº Cuotas 1", "300,00")},
         "600"},
        {"a DC credit in a receipt is negative, its currency columns as cash",
         "CB",
         {},
         {{{"111073", "H", "150"}}},
         {medio("Caja en dólares", "", "", "", "-150,00", "   1", "1", "150")},
         "-150"},
        {"the same line in a CBCT stays positive",
         "CBCT",
         {},
         {{{"111073", "H", "150"}}},
         {medio("Caja en dólares", "", "", "", "150,00", "   1", "1", "150")},
         "150"},
        {"a DC debit in a payment order is negative, the documents driving",
         "OPG",
         {fc101()},
         {{{"111073", "D", "80"}}},
         {conDocumento(medio("Caja en dólares", "", "", "", "-80,00", "   1", "1", "80"), doc)},
         "-80"},
        {"a DC line in currency 2: the rate and the amount in that currency; without a rate, neither",
         "CB",
         {},
         {{{"111073", "D", "1000", {}, "   2", "200"}}, {{"111073", "D", "700", {}, "   2", "0"}}},
         {medio("Caja en dólares", "", "Cotiz: 200 Cant: 5", "", "1000,00", "   2", "200", "5"),
          medio("Caja en dólares", "", "", "", "700,00", "   2", "0", "")},
         "1700"},
        {"customer, cash, card with one document: the customer's line is passed over",
         "CB",
         {fc101()},
         {{cliente("1000")}, {caja("600")}, {{"111072", "D", "400"}, "TJ_NroCupon = '9'"}},
         {conDocumento(medio("Caja", "", "", "", "600,00", "   1", "1", "600"), doc),
          medio("Tarjeta Visa(Propio)", "9", "", " Nº Cuotas ", "400,00")},
         "1000"},
        {"lines exhausted: every later row keeps an empty right half",
         "CB",
         {fc101(), fc102(), fc103()},
         {{{"111072", "D", "1750"}}, {cliente("1750")}},
         {conDocumento(medio("Tarjeta Visa(Propio)", "", "", " Nº Cuotas ", "1750,00"), doc),
          fila("06/03/2026", "  FC-000100000102A", "500,00", "500,00", "0,00"),
          fila("07/03/2026", "  FC-000100000103A", "250,00", "250,00", "0,00")},
         "1750"},
    };
    for (const Caso& c : casos) verifica(c);
    // Left by the DC line of 700 at rate 0. The zero rate goes to the log and not to the operator,
    // as verifica expects no prompts.
    EXPECT_TRUE(logComun().contains(QStringLiteral("Cotización 0 de la moneda 2 en la cuenta 111073")))
        << logComun().toStdString();
}
