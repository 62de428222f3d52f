// The receipt and payment-order staging on the demo database: which rows a voucher's applications and journal lines
// make, their columns and the running totals, the error treatment, and two workstations staging at once.
#include "ReciboTest.h"

#include "data/DB_Dll.h"
#include "platform/vb/Currency.h"
#include "receipts/GeneraAuxiliarRecibo.h"

#include <functional>

namespace {

// Running totals by name, as the cases expect them (unlisted totals are zero).
QMap<QString, vb::Currency> totales(const TotalesRecibo& t) {
    // The keys are the field names, and a case must spell them the same way: verifica walks this
    // map and looks up the expected amount by key.
    return {{"Cpte", t.Cpte},         {"Aplicado", t.Aplicado},   {"Saldo", t.Saldo},
            {"MP", t.MP},             {"RetIVA", t.RetIVA},       {"RetOtra", t.RetOtra},
            {"RetIBrtos", t.RetIBrtos}, {"RetGanancias", t.RetGanancias}, {"RetSUSS", t.RetSUSS},
            {"Descuentos", t.Descuentos}};
}

// One voucher with its input (applications and journal lines) and what its staging must leave: the
// body rows in order and the running totals.
struct Caso {
    const char* nombre;
    QString tc;
    QList<Aplicacion> aplicaciones;
    QList<Linea> lineas;
    QList<Fila> filas;
    // Amounts as text with a decimal point, parsed to Currency before comparing, unlike the rows,
    // whose texts carry a decimal comma.
    QMap<QString, QString> totales;
    // The account given to the staging as its filter; the default is no filter.
    QString filtro = QString();
    // Extra data or settings a case needs. What it writes outlives the case, so the loop that runs
    // the cases has to undo whatever a later one would trip over.
    std::function<void()> prepara = {};
};

}  // namespace

class StagingRecibo_ : public ReciboTest {
protected:
    // Stages one case and compares rows, totals and prompts. It leaves the voucher's applications
    // and journal lines in the database; the calling loop deletes them before the next case.
    void verifica(const Caso& c) {
        SCOPED_TRACE(c.nombre);
        // Runs before the staging, which reads the accounts, settings and journal entries written
        // here.
        if (c.prepara) c.prepara();
        voucher(c.tc, c.aplicaciones, c.lineas);
        const StagingRecibo& s = stage(c.tc, c.filtro);
        EXPECT_EQ(filasDe(), c.filas);
        const auto t = totales(s.Totales);
        // Walks the computed totals, not the expected ones, so an amount that lands in a total the
        // case does not list fails against zero.
        for (auto it = t.cbegin(); it != t.cend(); ++it)
            EXPECT_EQ(*it, vb::Currency::parse(c.totales.value(it.key(), "0"))) << it.key().toStdString();
        EXPECT_TRUE(op.prompts().isEmpty());
    }
};

// The body rows: which list drives, how documents and payment lines pair, lines passed over.
TEST_F(StagingRecibo_, TheListsPairAsTheyDriveAndEveryDocumentIsStaged) {
    // The arguments run date, document, amount applied, document amount and balance: 800 applied
    // to a document of 1000 leaves 200. With the full 1000 applied, as in doc101b, the balance is
    // 0.
    const Fila doc101 = fila("05/03/2026", "  FC-000100000101A", "800,00", "1000,00", "200,00");
    const Fila doc101b = fila("05/03/2026", "  FC-000100000101A", "1000,00", "1000,00", "0,00");
    const Fila doc102 = fila("06/03/2026", "  FC-000100000102A", "500,00", "500,00", "0,00");
    const Fila doc103 = fila("07/03/2026", "  FC-000100000103A", "250,00", "250,00", "0,00");
    // Lays the payment half of one row over a document row. The listed positions come from the
    // payment row and the rest stay the document's; f is a copy, so the shared document rows are
    // not altered.
    const auto con = [](Fila f, const Fila& medio) {
        for (int i : {3, 4, 5, 6, 7, 9, 11, 12}) f[i] = medio[i];
        return f;
    };
    // The longer list drives, and on equal counts the documents do. In the first case three
    // documents outnumber two lines, so there are three rows: the documents sum 1000 + 500 + 250 =
    // 1750, the applications 800 + 500 + 250 = 1550, and the balance is 200. In the fourth, four
    // lines drive, but two are the customer's and make no row, so the third document gets one
    // without a payment half. A customer line that comes last, as in the third case, leaves an
    // empty row.
    const QList<Caso> casos = {
        {"three documents, cash then the customer's line: the customer's line ends the lines",
         "CB",
         {fc101("800"), fc102(), fc103()},
         {caja("1550"), cliente("1550")},
         {con(doc101, soloMedio("Caja", "1550,00", "1550")), doc102, doc103},
         {{"Cpte", "1750"}, {"Aplicado", "1550"}, {"Saldo", "200"}, {"MP", "1550"}}},
        {"one document, customer, cash, petty cash: the lines drive",
         "CB",
         {fc101()},
         {cliente("1000"), caja("600"), cajaChica("400")},
         {con(doc101b, soloMedio("Caja", "600,00", "600")), soloMedio("Caja chica", "400,00", "400")},
         {{"Cpte", "1000"}, {"Aplicado", "1000"}, {"MP", "1000"}}},
        {"cash, petty cash, customer: the last row has neither half",
         "CB",
         {fc101()},
         {caja("600"), cajaChica("400"), cliente("1000")},
         {con(doc101b, soloMedio("Caja", "600,00", "600")), soloMedio("Caja chica", "400,00", "400"), vacia()},
         {{"Cpte", "1000"}, {"Aplicado", "1000"}, {"MP", "1000"}}},
        {"customer lines passed over: the documents left when the lines run out get rows of their own",
         "CB",
         {fc101(), fc102(), fc103()},
         {cliente("1000"), caja("1000"), cliente("750"), cajaChica("750")},
         {con(doc101b, soloMedio("Caja", "1000,00", "1000")), con(doc102, soloMedio("Caja chica", "750,00", "750")),
          doc103},
         {{"Cpte", "1750"}, {"Aplicado", "1750"}, {"MP", "1750"}}},
        {"an IVA withholding first: its row keeps an empty right half",
         "CB",
         {fc101()},
         {{"113001", "D", "50"}, caja("950"), cliente("1000")},
         {doc101b, soloMedio("Caja", "950,00", "950"), vacia()},
         {{"Cpte", "1000"}, {"Aplicado", "1000"}, {"MP", "950"}, {"RetIVA", "50"}}},
        {"equal counts: the documents drive; a type in lower case",
         "cb",
         {fc101(), fc102()},
         {caja("1000"), cajaChica("500")},
         {con(doc101b, soloMedio("Caja", "1000,00", "1000")), con(doc102, soloMedio("Caja chica", "500,00", "500"))},
         {{"Cpte", "1500"}, {"Aplicado", "1500"}, {"MP", "1500"}}},
    };
    for (const Caso& c : casos) {
        verifica(c);
        // The cases share one voucher number, so rows left here would be added to the next case's
        // voucher. The staged rows are not deleted, which is why the key check after the loop
        // still finds the two rows of the last case.
        ejecuta("DELETE FROM MV_APLICACION WHERE TC = '  CB'");
        ejecuta("DELETE FROM MV_ASIENTOS WHERE TC = '  CB'");
    }
    // Each row carries the workstation, the stored type, the voucher and the body-row type.
    EXPECT_EQ(clavesDe(), QStringList(2, ClaveEstacion() + "|  CB|000100000050X|0|1"));
}

// The left half: where date, amount and balance come from in each form, and how the totals add them.
TEST_F(StagingRecibo_, AppliedDocumentsReadTheirHeaderTheJournalAndTheirBalance) {
    // FC 0001-00000104 A exists only as a journal entry, posted to the subdiary two days after its date.
    const auto asientoFC104 = [] {
        // The header amount (300) and the line amount (280) differ, as do the two dates, so the
        // expected row shows which columns were read: 12/03 and 300 when the lines drive, 10/03
        // and 280 when the documents do.
        ejecuta("INSERT INTO MV_ASIENTOS (FECHA, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, SECUENCIA, CABIMPORTE, "
                "FECHASUBDIARIO, [DEBE-HABER], IMPORTE, PERIODO, TC, SUCURSAL, NUMERO, LETRA, TIPO_REG) VALUES "
                "('20260310', 3, 88, '112001', 1, 300, '20260312', 'D', 280, 2026, '  FC', '0001', '00000104', 'A', 'VEN')");
    };
    const Aplicacion fc104{"FC", "000100000104A", "300"};
    // One document against two lines makes the lines drive; one against one makes the documents
    // drive. The first two cases differ only in that customer line. In the third, 1234.5678 is
    // staged as 1234,57 and the totals add the rounded 1234.57, while the last column keeps the
    // four decimals.
    const QList<Caso> casos = {
        {"lines drive: the header view, else the journal with its subdiary date; no balance reads 0",
         "CB",
         {fc104},
         {cliente("300"), caja("300")},
         {fila("12/03/2026", "  FC-000100000104A", "300,00", "300,00", "0", "Caja", "300,00", "   1", "1", "300")},
         {{"Cpte", "300"}, {"Aplicado", "300"}, {"MP", "300"}},
         {},
         asientoFC104},
        {"documents drive: the journal by the joined number, its first line's date and amount",
         "CB",
         {fc104},
         {caja("300")},
         {fila("10/03/2026", "  FC-000100000104A", "300,00", "280,00", "0", "Caja", "300,00", "   1", "1", "300")},
         {{"Cpte", "280"}, {"Aplicado", "300"}, {"MP", "300"}},
         {},
         asientoFC104},
        {"amounts written with the configured decimals are what the totals add",
         "CB",
         {{"FC", "000100000105A", "1234.5678"}},
         {caja("1234.5678")},
         {fila("08/03/2026", "  FC-000100000105A", "1234,57", "1234,57", "0,00", "Caja", "1234,57", "   1", "1",
               "1234,5678")},
         {{"Cpte", "1234.57"}, {"Aplicado", "1234.57"}, {"MP", "1234.57"}},
         {},
         [] { factura("FC", "000100000105A", "1234.5678", "20260308"); }},
        {"a payment order paying the workshop's purchase invoice, the documents driving",
         "PG",
         {{"FCC", "000300001234A", "121000", "211001"}},
         {caja("121000", "H")},
         {fila("16/03/2026", " FCC-000300001234A", "121000,00", "121000,00", "-121000,00", "Caja", "121000,00",
               "   1", "1", "121000")},
         {{"Cpte", "121000"}, {"Aplicado", "121000"}, {"Saldo", "-121000"}, {"MP", "121000"}}},
    };
    for (const Caso& c : casos) {
        verifica(c);
        // Limited to the test voucher's number, so other applications of these types stay in the
        // database.
        ejecuta("DELETE FROM MV_APLICACION WHERE TC IN ('  CB', '  PG') AND NUMERO = '00000050'");
        // FC is in the list because asientoFC104 inserts its journal entry anew in each case that
        // uses it; a leftover would leave two entries for the same document.
        ejecuta("DELETE FROM MV_ASIENTOS WHERE TC IN ('  CB', '  PG', '  FC')");
    }
}

// The balance view: per applied document and account, the document's amount less everything applied to it, whoever
// applied it; letter case of the keys ignored; a Null account a group of its own; no header, no balance.
TEST_F(StagingRecibo_, TheBalanceViewGivesEachDocumentAndAccountItsOpenBalance) {
    // Applies an amount to an invoice from receipt 0001-00000060 X. The account goes into the
    // statement as given, so callers pass it with its own quotes, or the bare word NULL.
    const auto aplica = [](const char* tc, const char* numero, const char* cuenta, const char* importe) {
        ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (tc, sucursal, numero, letra, importe, CUENTA, TCO_ORIGEN, "
                               "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IDCOMPROBANTE_ORIGEN) VALUES ('  CB', "
                               "'0001', '00000060', 'X', %1, %2, '%3', '0001', '%4', 'A', '0001%4A')")
                    .arg(QLatin1String(importe), QLatin1String(cuenta), QLatin1String(tc), QLatin1String(numero)));
    };
    // FC 101 is for 1000. On account 112001 the three applications leave 1000 - 300 - 200 - 150 =
    // 350.
    aplica("  FC", "00000101", "'112001'", "300");
    aplica("  FC", "00000101", "'112001'", "200");
    // The type in lower case must fall into the same group; if it formed its own, the view would
    // give 500 and 850 instead of one 350.
    aplica("  fc", "00000101", "'112001'", "150");
    // Another account starts again from the full document amount: 1000 - 100 = 900.
    aplica("  FC", "00000101", "'112002'", "100");
    // Both Null accounts must meet in one group: 500 - 120 - 80 = 300.
    aplica("  FC", "00000102", "NULL", "120");
    aplica("  FC", "00000102", "NULL", "80");
    // No header exists for this number, so its balance is Null and not -50.
    aplica("  FC", "00000199", "'112001'", "50");
    // Reads the view under a condition, one joined text per row. The type is upper-cased because a
    // group that mixes cases could show either spelling, and a Null balance is written as a word
    // to tell it from an empty text.
    const auto saldos = [](const QString& donde) {
        QStringList r;
        ado::Recordset rs = gDB().gCnn.Execute(
            "SELECT UPPER(TCO_ORIGEN) AS TC, NUMERO_ORIGEN, CUENTA, SALDO FROM VE_SALDOAPLICACION WHERE " + donde +
            " ORDER BY NUMERO_ORIGEN, CUENTA");
        const suite::UtilTextos& u = suite::gUtilTextos();
        for (; !rs.Eof(); rs.MoveNext())
            r << QStringList{u.ValorTexto(rs.Fields("TC").Value()), u.ValorTexto(rs.Fields("NUMERO_ORIGEN").Value()),
                             u.ValorTexto(rs.Fields("CUENTA").Value()),
                             rs.Fields("SALDO").Value().isNull() ? "Null" : u.ValorTexto(rs.Fields("SALDO").Value())}
                     .join('|');
        return r;
    };
    EXPECT_EQ(saldos("NUMERO_ORIGEN IN ('00000101', '00000102', '00000199')"),
              QStringList({"  FC|00000101|112001|350", "  FC|00000101|112002|900", "  FC|00000102||300",
                           "  FC|00000199|112001|Null"}));
    // As the staging reads it: one document, its key compared without regard to case.
    EXPECT_EQ(saldos("TCO_ORIGEN = '  fc' AND SUCURSAL_ORIGEN = '0001' AND NUMERO_ORIGEN = '00000101' AND "
                     "LETRA_ORIGEN = 'a' AND CUENTA = '112001'"),
              QStringList{"  FC|00000101|112001|350"});
}

// The payment-means step: withholdings and discounts to their totals, cash rows with their sign and currency.
TEST_F(StagingRecibo_, PaymentLinesGoToTheirTotalsOrMakeCashRowsWithTheirSignAndCurrency) {
    const Fila doc = fila("05/03/2026", "  FC-000100000101A", "1000,00", "1000,00", "0,00");
    const auto con = [](Fila f, const Fila& medio) {
        for (int i : {3, 4, 5, 6, 7, 9, 11, 12}) f[i] = medio[i];
        return f;
    };
    // Makes the IVA withholding account the discount account too, so one line meets both
    // conditions and the case shows which is tested first.
    const auto descuentoEnRI = [] { ejecuta("UPDATE TA_CUENTASIVA SET CB_DESCUENTO = '113001'"); };
    // A withholding or discount line uses up a row without filling its payment half: the first one
    // shares the document's row, later ones give empty rows, and a line without account gives
    // none. Cash is signed by its side: in a receipt 1200 debit and 200 credit make 1000, and in a
    // payment order the signs are reversed. The foreign amount is the local one over the rate,
    // 3500 / 350 = 10, and stays empty when the rate is 0. With a filter account the document's
    // date and amount are empty, so Cpte stays zero while Aplicado still counts.
    const QList<Caso> casos = {
        {"other withholdings: SUSS by the account's setting in any case, any other value or none is other",
         "CB",
         {fc101()},
         {{"113003", "D", "120"}, {"113004", "H", "30"}, caja("850")},
         {doc, vacia(), soloMedio("Caja", "850,00", "850")},
         {{"Cpte", "1000"}, {"Aplicado", "1000"}, {"MP", "850"}, {"RetSUSS", "120"}, {"RetOtra", "30"}},
         {},
         [] {
             // Lower-case "su" counts as SUSS, while the value "SUSS" in the next statement does
             // not and sends its 30 to RetOtra. Both settings stay for the rest of the test; no
             // later case uses these accounts.
             ejecuta("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'CTA_RET_OTRA_113003', 'su')");
             ejecuta("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'CTA_RET_OTRA_113004', 'SUSS')");
         }},
        {"withholdings of each kind and the discount, a line without account passed over",
         "CB",
         {fc101()},
         {{"113002", "D", "10"}, {"213001", "D", "20"}, {"521001", "D", "25"}, {"", "D", "5"}, caja("945")},
         {doc, vacia(), vacia(), soloMedio("Caja", "945,00", "945")},
         {{"Cpte", "1000"}, {"Aplicado", "1000"}, {"MP", "945"}, {"RetIBrtos", "10"}, {"RetGanancias", "20"},
          {"Descuentos", "25"}}},
        {"the change given back in a receipt is negative",
         "CB",
         {fc101()},
         {caja("1200"), caja("200", "H")},
         {con(doc, soloMedio("Caja", "1200,00", "1200")), soloMedio("Caja", "-200,00", "200")},
         {{"Cpte", "1000"}, {"Aplicado", "1000"}, {"MP", "1000"}}},
        {"a CBCT receipt never negates",
         "CBCT",
         {fc101()},
         {caja("1000", "H")},
         {con(doc, soloMedio("Caja", "1000,00", "1000"))},
         {{"Cpte", "1000"}, {"Aplicado", "1000"}, {"MP", "1000"}}},
        {"a payment order's debit cash is negative, the documents driving",
         "OPG",
         {fc101()},
         {caja("100")},
         {con(doc, soloMedio("Caja", "-100,00", "100"))},
         {{"Cpte", "1000"}, {"Aplicado", "1000"}, {"MP", "-100"}}},
        {"a payment order's debit cash is negative, the lines driving",
         "OPG",
         {fc101()},
         {caja("100"), caja("1100", "H")},
         {con(doc, soloMedio("Caja", "-100,00", "100")), soloMedio("Caja", "1100,00", "1100")},
         {{"Cpte", "1000"}, {"Aplicado", "1000"}, {"MP", "1000"}}},
        {"a foreign currency: the local amount, the rate and the amount in that currency",
         "CB",
         {fc101("3500")},
         {{"111001", "D", "3500", QString(), "   2", "350"}},
         {fila("05/03/2026", "  FC-000100000101A", "3500,00", "1000,00", "-2500,00", "Caja", "3500,00", "   2", "350",
               "10", "Cotiz: 350 Cant: 10")},
         {{"Cpte", "1000"}, {"Aplicado", "3500"}, {"Saldo", "-2500"}, {"MP", "3500"}}},
        {"a foreign currency without a rate: no foreign amount, no box",
         "CB",
         {fc101()},
         {{"111001", "D", "1000", QString(), "   2", "0"}},
         {con(doc, soloMedio("Caja", "1000,00", QString(), "   2", "0"))},
         {{"Cpte", "1000"}, {"Aplicado", "1000"}, {"MP", "1000"}}},
        {"an IVA withholding account that is also the discount account is a withholding",
         "CB",
         {fc101()},
         {{"113001", "D", "40"}, caja("960")},
         {doc, soloMedio("Caja", "960,00", "960")},
         {{"Cpte", "1000"}, {"Aplicado", "1000"}, {"MP", "960"}, {"RetIVA", "40"}},
         {},
         descuentoEnRI},
        {"the filter account's cash line is passed over",
         "CB",
         {fc101()},
         {caja("300"), cajaChica("700")},
         {con(fila({}, "  FC-000100000101A", "1000,00", {}, "0"), soloMedio("Caja chica", "700,00", "700"))},
         {{"Aplicado", "1000"}, {"MP", "700"}},
         "111001"},
        {"a filter on the discount account blanks it: no line is a discount afterwards",
         "CB",
         {fc101()},
         {caja("975"), {"521001", "D", "25"}},
         {con(fila({}, "  FC-000100000101A", "1000,00", {}, "0"), soloMedio("Caja", "975,00", "975")), vacia()},
         {{"Aplicado", "1000"}, {"MP", "975"}},
         "521001"},
    };
    for (const Caso& c : casos) {
        verifica(c);
        // Deleted by number and not by type, since these cases stage the same number as CB, CBCT
        // and OPG.
        ejecuta("DELETE FROM MV_APLICACION WHERE NUMERO = '00000050'");
        ejecuta("DELETE FROM MV_ASIENTOS WHERE NUMERO = '00000050'");
        // Puts the discount account back after descuentoEnRI; otherwise the last case's filter on
        // 521001 would no longer be the discount account.
        ejecuta("UPDATE TA_CUENTASIVA SET CB_DESCUENTO = '521001'");
    }
    // Read once after the loop: the zero rate raised no box, as verifica checked, and must have
    // left its trace in the log instead.
    const QString log = logComun();
    EXPECT_TRUE(log.contains(QStringLiteral("Cotización 0 de la moneda 2 en la cuenta 111001"))) << log.toStdString();
}

TEST_F(StagingRecibo_, TheConceptIsTheFirstDescriptionThatIsNotBlankEvenOfAWithholding) {
    // The first two descriptions are empty and blank, so the third is taken, trimmed, although its
    // line is a withholding and makes no cash row. "Efectivo" comes later and is not used.
    voucher("CB", {fc101()},
            {{"112001", "H", "1000", ""}, {"112001", "H", "0", "  "}, {"113001", "D", "10", "  Cobranza marzo "},
             {"111001", "D", "990", "Efectivo"}});
    EXPECT_EQ(stage("CB").Concepto, "Cobranza marzo");
    // Blanks every line's description, so the search ends without a match and the concept is
    // empty.
    ejecuta("UPDATE MV_ASIENTOS SET DETALLE = '  ' WHERE NUMERO = '00000050'");
    EXPECT_EQ(stage("CB").Concepto, "");
}

// No voucher is created first, so the staging finds neither applications nor journal lines.
TEST_F(StagingRecibo_, AVoucherWithNothingToStageClearsTheWorkstationAndLeavesTheFormulas) {
    // A row left by an earlier print of this workstation; the staging must remove it even though
    // it has nothing to put in its place.
    fila(ClaveEstacion(), "FC", "000100000010A", "anterior");
    fila(QStringLiteral("OTRO|PUESTO"), "FC", "000100000010A", "ajena");
    stage("CB");
    EXPECT_EQ(filas(ClaveEstacion()), 0);
    EXPECT_EQ(filas(QStringLiteral("OTRO|PUESTO")), 1);
    // The list still holds only its earlier entry: a staging without rows adds no formula and does
    // not empty the list.
    EXPECT_EQ(formulas, QStringList{QStringLiteral("previa")});
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(StagingRecibo_, AStatementTheDatabaseRejectsIsPassedOverWithoutABoxAndLogged) {
    // A balance view of an older shape, without the balance column: the database rejects the balance read.
    ejecuta("DROP VIEW VE_SALDOAPLICACION");
    // The view exists again under the same name, so only the statement that asks for SALDO fails;
    // the other reads of the staging go on.
    ejecuta("CREATE VIEW VE_SALDOAPLICACION AS SELECT TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, CUENTA "
            "FROM MV_APLICACION");
    // Two documents against one line: the documents drive and the balance is read once for each,
    // so the rejection happens twice.
    voucher("CB", {fc101(), fc102()}, {caja("1500")});
    stage("CB");
    EXPECT_TRUE(op.prompts().isEmpty());
    // Each balance is left empty; everything else of both rows is staged and the totals add up.
    EXPECT_EQ(filasDe(), QList<Fila>({fila("05/03/2026", "  FC-000100000101A", "1000,00", "1000,00", QString(), "Caja",
                                           "1500,00", "   1", "1", "1500"),
                                      fila("06/03/2026", "  FC-000100000102A", "500,00", "500,00", QString())}));
    // With both balances empty the total balance stays at zero and is still written with its
    // decimals. Formulas are checked by position, so inserting one earlier in the list moves these
    // indexes.
    EXPECT_EQ(formulas.value(3), "Prm_ImporteSaldo = '0,00'");
    EXPECT_EQ(formulas.value(12), "TOTAL =  '0,00'");
    const QString log = logComun();
    // One log entry per document: the first rejection does not stop the second read.
    EXPECT_EQ(log.count(QStringLiteral("Sentencia: SELECT SALDO FROM VE_SALDOAPLICACION")), 2) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza"))) << log.toStdString();
}

TEST_F(StagingRecibo_, OtherErrorsAskTheOperatorWhoGoesOnOrLeavesKeepingTheSavedRows) {
    // Here the view is gone altogether, and the failed read reaches the operator instead of being
    // passed over as in the test before.
    sqliteDirecto("DROP VIEW VE_SALDOAPLICACION");
    // Three documents, so three balance reads would follow. The first is ignored and its row
    // saved, the second aborts before its row is saved, and the third document is not reached: one
    // row remains.
    voucher("CB", {fc101(), fc102(), fc103()}, {caja("1750")});
    // The first balance: Ignore leaves its column empty; the second: Abort ends the staging after one row.
    op.answer(5, "VE_SALDOAPLICACION").answer(3, "VE_SALDOAPLICACION");
    stage("CB");
    // A fatal check, because the next line indexes the first prompt.
    ASSERT_EQ(op.prompts().size(), 2);
    EXPECT_TRUE(op.prompts()[0].title.contains("GeneraAuxiliarRecibo_PagoCobranza")) << op.prompts()[0].title.toStdString();
    const QList<Fila> r = filasDe();
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0], fila("05/03/2026", "  FC-000100000101A", "1000,00", "1000,00", QString(), "Caja", "1750,00", "   1",
                         "1", "1750"));
    // The abort comes before the formulas are written, so the caller's list is as it was even
    // though a row was saved.
    EXPECT_EQ(formulas, QStringList{QStringLiteral("previa")});
}

TEST_F(StagingRecibo_, TwoWorkstationsStagingAtOnceEachKeepTheirOwnRows) {
    voucher("CB", {fc101()}, {caja("1000")});
    // A second workstation of an operator named o'neill, on a connection of its own.
    DB_Dll otra;
    // Both connections open the same company, so the two workstations share one staging table and
    // only the key separates their rows.
    conecta(otra, QStringLiteral("EMPRESA"));
    const QString suya = QStringLiteral("PUESTO2|o'neill");
    {
        // While this object lives, the staging and the helpers of the test work over the second
        // connection; leaving the block returns them to the first.
        DBDelHilo db(otra);
        // The normalized key is upper case, PUESTO2|O'NEILL, and its apostrophe has to survive in
        // every statement that filters by it.
        estacion = NormalizaClaveEstacion(suya);
        fila(estacion, "FC", "000100000010A", "anterior");
        stage("CB");
    }
    QStringList f;
    // Called directly, with a formula list of its own, for this test's workstation. It falls
    // between two stagings of the other one, so a deletion not limited by key would show up in
    // either direction.
    GeneraAuxiliarRecibo_PagoCobranza("CB", "0001", "00000050", "X", QString(), f, 1, -1);
    {
        DBDelHilo db(otra);
        // Exactly one row: the other workstation's staging did not touch it, and the earlier row
        // planted under this key was replaced.
        EXPECT_EQ(clavesDe(estacion), QStringList{"PUESTO2|O'NEILL|  CB|000100000050X|0|1"});
        stage("CB");
    }
    EXPECT_EQ(clavesDe(), QStringList{ClaveEstacion() + "|  CB|000100000050X|0|1"});
    EXPECT_EQ(clavesDe(QStringLiteral("PUESTO2|O'NEILL")).size(), 1);
    // One row for each workstation, so staging again replaced the second one's row instead of
    // adding another.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM AUX_MV_CPTE"), 2);
    EXPECT_TRUE(op.prompts().isEmpty());
}
