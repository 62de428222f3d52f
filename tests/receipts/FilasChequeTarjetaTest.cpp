// The texts of cheque and card rows from the journal line's values: what is upper-cased, what a Null gives, and that
// neither is ever negated nor carries another currency.
#include "FormTest.h"

#include "receipts/FilasChequeTarjeta.h"

#include <gtest/gtest.h>

namespace {
// Runs FilaCheque and FilaTarjeta over tables of journal values and compares the resulting columns
// as text. Amounts are written with a decimal point in the tables and expected with a comma in the
// columns, while Importe is compared as a Currency, so the figure is checked apart from its
// printed form. The case name is streamed into the assertions to tell which row failed.
vb::Currency M(const char* s) { return vb::Currency::parse(QString::fromLatin1(s)); }
// Null gets a visible marker, so a column that is Null can't pass for one holding an empty string.
QString T(const vb::Variant& v) { return v.isNull() ? QStringLiteral("<Null>") : vb::CStr(v); }
}  // namespace

using FilasChequeTarjeta = ProcessTest;

TEST_F(FilasChequeTarjeta, ChequeColumns) {
    // With cuit set, the notes lose blanks, hyphens and slashes and follow the number in brackets:
    // " 20-2233/4455-6 " gives "AB12 (20223344556)". Blank or Null notes leave no brackets. Only
    // the number is upper-cased, and it keeps its hyphen. The bank column keeps its hyphen even
    // when code, name or both are missing.
    struct Caso {
        const char* nombre;
        vb::Variant propio, numero, obs, banco;
        bool cuit;
        const char* nombreBanco;
        const char* c4;
        const char* c5;
        const char* c6;
    } casos[] = {
        {"propio", true, "ab-12", "20-1/2", 7, false, "Nación", "Cheques(Propio)", "AB-12", "7-Nación"},
        {"tercero, Null no es propio", vb::Variant::null(), "ab12", "x", 7, false, "Nación", "Cheques", "AB12", "7-Nación"},
        {"CUIT del librador", false, "ab12", " 20-2233/4455-6 ", 7, true, "Nación", "Cheques", "AB12 (20223344556)",
         "7-Nación"},
        {"CUIT con letras guarda su caja", 0, "ab12", "cuit-x/1", 7, true, "Nación", "Cheques", "AB12 (cuitx1)",
         "7-Nación"},
        {"CUIT en blanco", 0, "ab12", "   ", 7, true, "Nación", "Cheques", "AB12", "7-Nación"},
        {"sin banco", 0, "1", vb::Variant::null(), vb::Variant::null(), true, "", "Cheques", "1", "-"},
        {"banco desconocido", 0, "1", "", "99", false, "", "Cheques", "1", "99-"},
    };
    for (const Caso& c : casos) {
        const LineaCheque l{c.propio, c.numero, c.obs, c.banco, QDate(2027, 1, 20), M("1500.5")};
        // The caption goes in bare; the "(Propio)" suffix comes from the line's own flag, and Null
        // counts as not own.
        const MitadMedioDePago m = FilaCheque("Cheques", l, c.cuit, c.nombreBanco);
        EXPECT_EQ(T(m.COLUMNA4), c.c4) << c.nombre;
        EXPECT_EQ(T(m.COLUMNA5), c.c5) << c.nombre;
        EXPECT_EQ(T(m.COLUMNA6), c.c6) << c.nombre;
        EXPECT_EQ(T(m.COLUMNA7), "20/01/2027") << c.nombre;
        EXPECT_EQ(T(m.COLUMNA8), "1500,50") << c.nombre;
        EXPECT_EQ(T(m.COLUMNA10), "   1") << c.nombre;
        EXPECT_TRUE(m.COLUMNA12.isEmpty() && m.COLUMNA13.isEmpty()) << c.nombre;
        EXPECT_EQ(m.Importe, M("1500.5")) << c.nombre;
    }
}

TEST_F(FilasChequeTarjeta, CardColumns) {
    // Null acts differently in two columns: a Null member makes the whole column Null, whereas
    // Null instalments leave the label " Nº Cuotas " with nothing after it. An empty member still
    // prints "Socio: ".
    struct Caso {
        const char* nombre;
        vb::Variant cupon, socio, cuotas;
        const char* c5;
        const char* c6;
        const char* c7;
    } casos[] = {
        {"tres cuotas", "ab-77", 4455, 3, "AB-77", "Socio: 4455", " Nº Cuotas 3"},
        {"socio Null", "1", vb::Variant::null(), 1, "1", "<Null>", " Nº Cuotas 1"},
        {"socio vacío", "1", "", vb::Variant::null(), "1", "Socio: ", " Nº Cuotas "},
    };
    for (const Caso& c : casos) {
        // No own flag is passed for a card, yet the caption is expected to come back as
        // "Visa(Propio)".
        const MitadMedioDePago m = FilaTarjeta("Visa", {c.cupon, c.socio, c.cuotas, M("250")});
        EXPECT_EQ(T(m.COLUMNA4), "Visa(Propio)") << c.nombre;
        EXPECT_EQ(T(m.COLUMNA5), c.c5) << c.nombre;
        EXPECT_EQ(T(m.COLUMNA6), c.c6) << c.nombre;
        EXPECT_EQ(T(m.COLUMNA7), c.c7) << c.nombre;
        EXPECT_EQ(T(m.COLUMNA8), "250,00") << c.nombre;
        EXPECT_EQ(T(m.COLUMNA10), "   1") << c.nombre;
        EXPECT_EQ(m.Importe, M("250")) << c.nombre;
    }
}
