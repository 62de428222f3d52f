// The ticket as bytes: priced lines, wrapped kitchen lines, the filters of kitchen and bar tickets, and what texts
// from data may not carry to the printer.
#include "ComanderaTest.h"
#include "TestEnv.h"

#include "ticketprinter/TicketComandera.h"

namespace {

class TicketComanderaTest : public UnidariosTest {
protected:
    // The expected headers depend on these values: the seconds are dropped (21:05:59 prints as
    // 21:05), " 7 " prints as "MESA:7", and the waiter is cut to 15 characters, "Bartolomé Mitre".
    // Changing one breaks the header checks in several tests.
    static TicketComandera ticket(bool cocina, bool barra, QList<ItemComandera> items) {
        TicketComandera t;
        t.Registro = ConfigComandera::Lee(RegistroComandera(Registro{}));
        t.TC = QStringLiteral("PE");
        t.IdComprobante = QStringLiteral("000100000042X");
        t.Cocina = cocina;
        t.Barra = barra;
        t.Momento = QDateTime(QDate(2026, 12, 15), QTime(21, 5, 59));
        t.Transporte = QStringLiteral(" 7 ");
        t.Mozo = QStringLiteral("Bartolomé Mitre Pereyra");
        t.Importe = QStringLiteral("1234,5");
        t.Items = std::move(items);
        return t;
    }
    // The text lines of a ticket (the pieces without a line feed are its control sequences).
    static QStringList lineas(const QList<QByteArray>& piezas) {
        QStringList l;
        for (const QByteArray& p : piezas)
            if (p.endsWith('\n')) l << vb::cp1252::decode(p.chopped(1));
        return l;
    }
    static QByteArray todo(const QList<QByteArray>& piezas) {
        QByteArray b;
        for (const QByteArray& p : piezas) b += p;
        return b;
    }
};

// The 33 columns are 24 for the text, 2 for "$ " and 7 for the right-aligned amount. A longer text
// is cut, so in the second case "Milanesa" disappears because the bracketed part already takes 24.
// A longer amount is not cut: "12345,67" has 8 characters and the line grows to 34.
TEST_F(TicketComanderaTest, PricedLinesAreThirtyThreeCharactersAndAWideAmountIsWrittenWhole) {
    struct Caso {
        const char* texto;
        // Currency counts in ten-thousandths: 8000000 is 800,00, and 5 is 0,0005, which prints as
        // 0,00.
        int64_t diezmilesimos;
        // Only the text column follows the width: at 20 it has 20 - 9 = 11 characters, and the
        // amount keeps its 7.
        int ancho;
        const char* linea;
    };
    for (const Caso& c : std::vector<Caso>{
             {"Cubierto", 8000000, 33, "Cubierto                $  800,00"},
             {"[   2,00 X $   4250,50] Milanesa", 85010000, 33, "[   2,00 X $   4250,50] $ 8501,00"},
             {"Agua", 5, 33, "Agua                    $    0,00"},
             {"Agua", 125000, 20, "Agua       $   12,50"},
             {"Picada", 123456700, 33, "Picada                  $ 12345,67"},
         }) {
        SCOPED_TRACE(c.texto);
        EXPECT_EQ(FormatearLineaComandera(QString::fromUtf8(c.texto), vb::Currency::fromRaw(c.diezmilesimos), c.ancho),
                  QString::fromLatin1(c.linea));
    }
}

// Continuation lines are indented by six spaces, the length of the quantity prefix "1,00  ", so
// the slices line up. There are at most three lines: with 82 characters the last one, "Z", is
// dropped.
TEST_F(TicketComanderaTest, KitchenDescriptionsWrapInSlicesOfTwentySeven) {
    const QString abc = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0");  // 27 characters
    const QString def = QStringLiteral("abcdefghijklmnopqrstuvwxyz1");
    const QString ghi = QStringLiteral("@bcdefghijklmnopqrstuvwxyz2");
    const QString seis(6, QLatin1Char(' '));
    const QString q = QStringLiteral("1,00  ");
    struct Caso {
        QString descripcion;
        QStringList lineas;
    };
    for (const Caso& c : std::vector<Caso>{
             {abc, {q + abc}},
             {abc + "x", {q + abc, seis + "x"}},
             {abc + def, {q + abc, seis + def}},
             {abc + def + "y", {q + abc, seis + def, seis + "y"}},
             {abc + def + ghi + "Z", {q + abc, seis + def, seis + ghi}},
         }) {
        SCOPED_TRACE(c.descripcion.size());
        EXPECT_EQ(LineasEnvueltas(q, c.descripcion), c.lineas);
    }
}

TEST_F(TicketComanderaTest, KitchenAndBarTicketsTakeTheirArticlesAndQuantities) {
    // After the name come the quantity ordered, the quantity prepared, the quantity invoiced, the
    // unit price, the weighed flag and the destination letters. The kitchen prints ordered minus
    // prepared for articles with C, the bar ordered minus invoiced for those with B. Agua
    // therefore gives 2 - 1 = 1,00 in the kitchen and 2 - 0 = 2,00 at the bar, and Cubierto,
    // without letters, goes to neither.
    const QList<ItemComandera> items = {
        {"Milanesa", "2", "0", "0", "100", "0", "C"},
        {"Pan", "1", "1", "0", "10", "0", "c"},       // already prepared
        {"Cerveza", "3", "0", "1", "50", "0", "B"},
        {"Soda", "2", "2", "2", "50", "0", "B"},      // already invoiced
        {"Agua", "2", "1", "0", "20", "0", "CB"},
        {"Cubierto", "2", "0", "0", "5", "0", ""},
    };
    struct Caso {
        const char* nombre;
        bool cocina, barra;
        QStringList items;
        QStringList marcas;
    };
    // With both flags on, an article must pass both filters, which leaves only Agua: Milanesa has
    // no B and Cerveza has no C.
    for (const Caso& c : std::vector<Caso>{
             {"kitchen", true, false, {"2,00  Milanesa", "1,00  Agua"}, {"** COCINA **"}},
             {"bar", false, true, {"2,00  Cerveza", "2,00  Agua"}, {"** BARRA **"}},
             {"both: both filters, the bar's quantity, both marks", true, true, {"2,00  Agua"},
              {"** COCINA **", "** BARRA **"}},
         }) {
        SCOPED_TRACE(c.nombre);
        // Positions in this list count text lines only, so a change of font or alignment between
        // lines does not move them.
        const QStringList l = lineas(ArmaTicketComandera(ticket(c.cocina, c.barra, items)));
        // Header: empty line, date, table and waiter; then the items; then two empty lines and the total block.
        ASSERT_GE(l.size(), 3 + c.items.size() + 4);
        EXPECT_EQ(l.mid(0, 3), QStringList({"", "15/12/26 21:05", "MESA:7  Mozo:Bartolomé Mitre"}));
        EXPECT_EQ(l.mid(3, c.items.size()), c.items);
        // Kitchen and bar tickets keep the blank lines of the total block, so the marks always
        // start four lines after the last item.
        EXPECT_EQ(l.mid(3 + c.items.size(), 4), QStringList({"", "", "", ""}));  // no price where the total goes
        EXPECT_EQ(l.mid(3 + c.items.size() + 4, c.marcas.size()), c.marcas);
        EXPECT_FALSE(l.join("\n").contains("$"));
    }
    // The customer's ticket: every item with its price, and the total.
    const QStringList l = lineas(ArmaTicketComandera(ticket(false, false, items)));
    // The customer sees whole quantities, including what is already prepared or invoiced. The
    // quantity and price prefix uses up the 24 text columns first: "[2,00 X $ 100,00] " takes 18
    // and leaves 6 for "Milane".
    EXPECT_EQ(l.mid(3, 7), QStringList({"[2,00 X $ 100,00] Milane$  200,00", "[1,00 X $ 10,00] Pan    $   10,00",
                                        "[3,00 X $ 50,00] Cerveza$  150,00", "[2,00 X $ 50,00] Soda   $  100,00",
                                        "[2,00 X $ 20,00] Agua   $   40,00", "[2,00 X $ 5,00] Cubierto$   10,00",
                                        ""}));
    // The total comes from Importe and is not added up from the items, whose lines sum to 510,00
    // here.
    EXPECT_TRUE(l.contains("TOTAL $  1234,50"));
}

// The two roundings differ on an exact half: 2,005 prints as unit price 2,01 but as line total
// 2,00, since 0 is the even digit. For 2,015 both give 2,02. The cheese costs 0,35 x 18000 =
// 6300,00.
TEST_F(TicketComanderaTest, LineTotalsRoundHalfToEvenAndWeighedArticlesUseTheirOwnQuantity) {
    const QStringList l = lineas(ArmaTicketComandera(ticket(
        false, false,
        {{"A", "1", "0", "0", "2,005", "0", ""}, {"B", "1", "0", "0", "2,015", "0", ""},
         {"Queso", "0,35", "0", "0", "18000", "Verdadero", "C"}})));
    // The unit price prints as Format rounds it; the line total rounds half to even.
    EXPECT_EQ(l.mid(3, 3), QStringList({"[1,00 X $ 2,01] A       $    2,00", "[1,00 X $ 2,02] B       $    2,02",
                                        "[0,35 X $ 18000,00] Ques$ 6300,00"}));
    const QStringList cocina = lineas(ArmaTicketComandera(ticket(true, false, {{"Queso", "0,35", "0", "0", "18000", "1", "C"}})));
    EXPECT_EQ(cocina.value(3), "0,35  Queso");
}

// The subtraction must keep the decimals: 0,75 - 0,5 = 0,25 for both the kitchen and the bar. The
// customer pays for the full weight, 0,75 x 24000 = 18000,00, an amount of 8 characters that makes
// the line one longer than usual.
TEST_F(TicketComanderaTest, WeighedArticlesSendTheKitchenAndTheBarOnlyWhatIsLeft) {
    // 0,75 kg ordered, 0,5 kg already prepared and 0,5 kg already invoiced.
    const QList<ItemComandera> items = {{"Lomo al peso (kg)", "0,75", "0,5", "0,5", "24000", "Verdadero", "CB"}};
    struct Caso {
        const char* nombre;
        bool cocina, barra;
        const char* linea;
    };
    for (const Caso& c : std::vector<Caso>{
             {"kitchen: still to prepare", true, false, "0,25  Lomo al peso (kg)"},
             {"bar: still to invoice", false, true, "0,25  Lomo al peso (kg)"},
             {"customer: the whole weight", false, false, "[0,75 X $ 24000,00] Lomo$ 18000,00"},
         }) {
        SCOPED_TRACE(c.nombre);
        // value(3) gives an empty string when the item line is missing, so a lost article shows up
        // as a failed comparison.
        EXPECT_EQ(lineas(ArmaTicketComandera(ticket(c.cocina, c.barra, items))).value(3), c.linea);
    }
}

TEST_F(TicketComanderaTest, ControlCharactersOfDataNeverReachThePrinter) {
    // The name also shows the order of the steps: control characters go first and the cut to 24
    // columns comes after. The prefix "[1,00 X $ 1,00] " leaves 8 places, and "Flanp0ú " fills
    // them only if the removed bytes took none.
    TicketComandera t = ticket(false, false, {{QString::fromLatin1("Flan\x1bp0\x19\xfa casero\x10\x04\x01\x7f"), "1", "0", "0", "1",
                                               "0", ""}});
    // Turns on the customer line, so that Cliente is among the texts checked below.
    t.Registro.ImprimeCliente = QStringLiteral("S");
    t.Cliente = QStringLiteral("Juan\x1b@ Pérez ☕");
    t.Mozo = QStringLiteral("Ana\r\nLía");
    const QList<QByteArray> piezas = ArmaTicketComandera(t);
    const QByteArray b = todo(piezas);
    // Only the control byte is removed and the "@" after it stays. The cup has no place in code
    // page 1252 and becomes "?".
    EXPECT_TRUE(b.contains("Juan@ P\xe9rez ?\n"));
    // The literal is split because "a" is a hexadecimal digit and would otherwise be read as part
    // of the \xed escape.
    EXPECT_TRUE(b.contains("Mozo:AnaL\xed" "a\n"));
    EXPECT_TRUE(b.contains("] Flanp0\xfa $"));
    // Every control byte belongs to the routine's own sequences.
    for (const QByteArray& p : piezas)
        if (p.endsWith('\n'))
            for (const char ch : p.chopped(1)) EXPECT_FALSE(uchar(ch) < 0x20 || uchar(ch) == 0x7f) << p.toStdString();
}

TEST_F(TicketComanderaTest, ATicketWithoutItemsAndWithEveryPart) {
    TicketComandera t = ticket(false, false, {});
    // The lower-case "s" turns a part on just as the "S" of the previous test does.
    for (QString* bandera : {&t.Registro.ImprimeEncabezado1, &t.Registro.ImprimeEncabezado2,
                             &t.Registro.ImprimeComprobante, &t.Registro.ImprimeCliente, &t.Registro.ImprimePie})
        *bandera = QStringLiteral("s");
    t.Registro.Pie = QStringLiteral("  Gracias por su visita  ");
    // Blank header fields: the company's name and address from the settings.
    t.Nombre = QStringLiteral("Transportes del Litoral S.A.");
    t.Calle = QStringLiteral("Av. Belgrano");
    t.Numero = QStringLiteral("1234");
    t.Localidad = QStringLiteral("Santa Fe");
    t.Cliente = QStringLiteral("Consumidor Final");
    t.Importe = QStringLiteral("12345678,9");  // wider than its field: written whole
    // The lengths are given because these sequences contain zero bytes, where a plain C string
    // would end. The split before "a" keeps that letter out of the \x1b escape.
    const QByteArray dobleCentro("\x1b!\x20\r\x1b" "a\x01", 7), normalCentro("\x1b!\x00\r\x1b" "a\x01", 7),
        normalDerecha("\x1b!\x00\r\x1b" "a\x02", 7), normalIzquierda("\x1b!\x00\r\x1b" "a\x00", 7),
        dobleDerecha("\x1b!\x20\r\x1b" "a\x02", 7), corte("\x1dV\x00", 3);
    const auto l = [](const char* texto) { return vb::cp1252::encode(QString::fromUtf8(texto)) + '\n'; };
    // Comparing the whole list fixes the order of the parts, the control sequence before each
    // block and the limits of the pieces. Without items the blank lines and the total are still
    // printed, and the footer loses its outer spaces.
    EXPECT_EQ(ArmaTicketComandera(t),
              QList<QByteArray>({dobleCentro, l("Transportes del Litoral S.A."), normalCentro,
                                 l("Av. Belgrano 1234 - Santa Fe"), normalDerecha, l(""), l("15/12/26 21:05"),
                                 l("MESA:7  Mozo:Bartolomé Mitre"), normalDerecha, l("PE 000100000042X"),
                                 normalIzquierda, l("Consumidor Final"), l(""), l(""), l(""), l(""), dobleDerecha,
                                 l("TOTAL $12345678,90"), l(""), l(""), l(""), normalCentro,
                                 l("Gracias por su visita"), l(""), l(""), l(""), corte}));
}

}  // namespace
