// Entry numbers and their written forms, and the subdiary checks: types of a subdiary, dates closed by a summary
// entry and reversed summary entries.
#include "LedgerTest.h"

#include "ledger/Lbc_AsientoSentencias.h"
#include "platform/vb/Error.h"

using NumerosAsientoTest = LedgerTest;
using SubdiariosTest = LedgerTest;

namespace {

// The next number is the highest one of the month, year and register plus one, and 1 when there is
// none. The journal starts empty, which gives the first 1.
TEST_F(NumerosAsientoTest, NextNumberOfTheMonthYearAndRegister) {
    // Calls that pass no year take it from this setting, so lines must carry periodo 3 to be
    // counted by them.
    GrabaCfg("PERIODO", "3");
    Lbc_Asiento a;
    EXPECT_EQ(a.UltimoNumeroAsiento(vb::Variant(int32_t(3))), 1);
    Linea l;
    l.periodo = 3;
    // The general register is found under two marks, the empty text and MarcaRegistroGeneral. One
    // line is stored under each, and both must count: the higher, 41, leads to 42.
    for (int n : {7, 41}) {
        l.asiento = n;
        l.tipoReg = n == 7 ? "" : lbc::MarcaRegistroGeneral();
        linea(l);
    }
    // The three lines that follow hold numbers above 41 on purpose. If the subdiary, month or year
    // were left out of the condition, the answer would be 91, 96 or 61 instead of 42.
    l.tipoReg = "VEN";
    l.asiento = 90;
    linea(l);  // another subdiary of the same month
    l.tipoReg = "";
    l.mes = 4;
    l.asiento = 95;
    linea(l);  // another month
    l.mes = 3;
    l.periodo = 2;
    l.asiento = 60;
    linea(l);  // another year

    EXPECT_EQ(a.UltimoNumeroAsiento(vb::Variant(int32_t(3))), 42);
    EXPECT_EQ(a.UltimoNumeroAsiento(vb::Variant("3"), vb::Variant(" ")), 42) << "a blank subdiary is the general one";
    // The blanks around the code are trimmed before the search, so the line numbered 90 is found
    // and gives 91.
    EXPECT_EQ(a.UltimoNumeroAsiento(vb::Variant("3"), vb::Variant(" VEN ")), 91);
    // With no subdiary the general register is meant, and the year passed wins over the setting:
    // the line numbered 60 of year 2 gives 61.
    EXPECT_EQ(a.UltimoNumeroAsiento(vb::Variant("3"), std::nullopt, vb::Variant("2")), 61);
    // No line belongs to this subdiary, so there is no highest number and counting starts at 1.
    EXPECT_EQ(a.UltimoNumeroAsiento(vb::Variant("3"), vb::Variant("OTR")), 1);
    // Only a read: asking again gives the same number.
    EXPECT_EQ(a.UltimoNumeroAsiento(vb::Variant(int32_t(3))), 42);
    EXPECT_TRUE(op.prompts().isEmpty());
}

// Covers the ways between a bare number and the form "MM-number", whose month has two digits and
// whose number is filled with zeros to seven.
TEST_F(NumerosAsientoTest, WrittenFormsOfAnEntryNumber) {
    Lbc_Asiento a;
    const QDateTime marzo(QDate(2026, 3, 10), QTime(0, 0));
    // The month comes from the date, not from the number. Seven digits is a minimum width:
    // 12345678 has eight and is kept whole, while a text that is no number raises an error.
    EXPECT_EQ(a.FormatDisplayNroAsiento(vb::Variant(int32_t(125)), marzo), "03-0000125");
    EXPECT_EQ(a.FormatDisplayNroAsiento(vb::Variant("12345678"), marzo), "03-12345678");
    EXPECT_THROW(a.FormatDisplayNroAsiento(vb::Variant("abc"), marzo), vb::Error);

    // What follows the dash is read as a number, so its zeros go. A text without a dash is taken
    // whole, and nothing after the dash counts as 0.
    const std::pair<const char*, const char*> numero[] = {{"03-0000125", "125"}, {"125", "125"}, {"03-", "0"}};
    for (const auto& [texto, esperado] : numero) EXPECT_EQ(a.FormatNroAsiento(texto), esperado) << texto;

    // The split goes by position, not by the dash: the first two digits are the month. So "3-125"
    // is read as 3125 and becomes month 31 with number 25. With no digits left after the first
    // two, as in "12" or "1-2", the text comes back unchanged.
    const std::pair<const char*, const char*> fmt[] = {
        {"03-125", "03-0000125"}, {"03125", "03-0000125"}, {"3-125", "31-0000025"}, {"12", "12"}, {"1-2", "1-2"}};
    for (const auto& [texto, esperado] : fmt) EXPECT_EQ(a.FMTNroAsiento(texto), esperado) << texto;

    // Month and number lose their leading zeros separately and are then joined: 03 and 0000125
    // become 3 and 125, so "3125". Dropping the dash alone would give 030000125.
    EXPECT_EQ(a.EliminaCarNroAsiento("03-0000125"), vb::Variant("3125"));
    // The second argument is a VB type code for the result: 2 is Integer, 3 is Long and 8 is
    // String. Without it the result is text.
    EXPECT_EQ(a.EliminaCarNroAsiento("03-0000125", vb::Variant(int32_t(3))).type(), vb::VarType::Long);
    EXPECT_EQ(vb::CLng(a.EliminaCarNroAsiento("03-0000125", vb::Variant(int16_t(2)))), 3125);
    EXPECT_EQ(a.EliminaCarNroAsiento("03-0000125", vb::Variant(int32_t(8))), vb::Variant("3125"));
    // Without the separator nothing is split, so even the leading zeros stay. An empty text is
    // also returned as it is, but asking for it as a Long raises an error.
    EXPECT_EQ(a.EliminaCarNroAsiento("0000125"), vb::Variant("0000125"));
    EXPECT_EQ(a.EliminaCarNroAsiento("03/0000125", std::nullopt, vb::Variant("/")), vb::Variant("3125"));
    EXPECT_EQ(a.EliminaCarNroAsiento(""), vb::Variant(""));
    EXPECT_THROW(a.EliminaCarNroAsiento("", vb::Variant(int32_t(3))), vb::Error);
}

TEST_F(SubdiariosTest, TypesOfASubdiary) {
    // The type is stored with trailing blanks and later asked for as "fc", so the check has to
    // disregard both padding and case.
    ejecuta("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, SUBDIARIO) VALUES ('FC  ', 'VT')");
    Lbc_Asiento a;
    EXPECT_TRUE(a.ValidaSubdiarioTC(" VT ", "fc"));
    EXPECT_FALSE(a.ValidaSubdiarioTC("VT", "ND"));
    EXPECT_FALSE(a.ValidaSubdiarioTC("CAJ", "FC"));
    EXPECT_TRUE(a.ValidaSubdiarioTC("CAJ", "cja"));
    // In the stored form " CJA" a trimmed type is found.
    EXPECT_TRUE(a.ValidaTCRegistraciones("CJA"));
    EXPECT_TRUE(a.ValidaTCRegistraciones(" cja "));
    EXPECT_FALSE(a.ValidaTCRegistraciones("ND"));
    EXPECT_TRUE(op.prompts().isEmpty());
}

// A date is closed when it lies within a summary entry of the same subdiary and current year that
// is not reversed. The rows below each break one of these conditions, except the first.
TEST_F(SubdiariosTest, DatesClosedByASummaryEntryUntilItIsReversed) {
    ejecuta("INSERT INTO MV_CONTROL_AS_RES (SUBDIARIO, PERIODO, ID, FECHA_DESDE, FECHA_HASTA, ANULADO) "
            "VALUES ('VEN', 2026, 7, '20260301', '20260331', 0)");
    // Its dates lie in April 2026 although its PERIODO is 2025. This shows that the year column
    // decides: 01/04/2026 stays open.
    ejecuta("INSERT INTO MV_CONTROL_AS_RES (SUBDIARIO, PERIODO, ID, FECHA_DESDE, FECHA_HASTA, ANULADO) "
            "VALUES ('VEN', 2025, 3, '20260401', '20260430', 0)");  // another year's
    // A comparison with a Null start date is never true in SQL, so this row closes nothing and
    // 15/05/2026 stays open.
    ejecuta("INSERT INTO MV_CONTROL_AS_RES (SUBDIARIO, PERIODO, ID, FECHA_DESDE, FECHA_HASTA, ANULADO) "
            "VALUES ('VEN', 2026, 8, NULL, '20260531', 0)");
    // A Null reversal flag does not count as "not reversed", so 15/06/2026 stays open as well.
    ejecuta("INSERT INTO MV_CONTROL_AS_RES (SUBDIARIO, PERIODO, ID, FECHA_DESDE, FECHA_HASTA, ANULADO) "
            "VALUES ('VEN', 2026, 9, '20260601', '20260630', NULL)");
    Lbc_Asiento a;
    // The first and last day of the range, 01/03 and 31/03, are both closed, so the limits are
    // inclusive. The expected value is true when the date is open.
    struct Caso {
        const char* fecha;
        const char* subdiario;
        bool abierta;
    } antes[] = {{"01/03/2026", "VEN", false}, {"31/03/2026", " VEN ", false}, {"01/04/2026", "VEN", true},
                 {"15/05/2026", "VEN", true},  {"15/06/2026", "VEN", true},     {"15/03/2026", "OTR", true}};
    for (const Caso& c : antes) EXPECT_EQ(a.ValidaFechaSubdiario(c.fecha, c.subdiario), c.abierta) << c.fecha;
    EXPECT_THROW(a.ValidaFechaSubdiario("no", "VEN"), vb::Error);

    EXPECT_FALSE(a.AsientoResumenAnulado("VEN", "03-0000007"));
    // The reversal has two effects, checked in turn: the closed dates open again, and the entry is
    // reported as reversed.
    ejecuta("UPDATE MV_CONTROL_AS_RES SET ANULADO = 1 WHERE ID = 7");
    EXPECT_TRUE(a.ValidaFechaSubdiario("31/03/2026", "VEN"));
    EXPECT_TRUE(op.prompts().isEmpty());

    // The answer has to be queued before the call, because the message box appears while the
    // method runs.
    op.answer(ui::vbOK, "Este Asiento Resumen ya fue Contrasentado!!!");
    EXPECT_TRUE(a.AsientoResumenAnulado(" VEN", "03-0000007"));
    EXPECT_EQ(op.prompts().last().buttons, ui::vbCritical);
    // Another month, number or year names no summary entry; a text that is no "MM-number" names none, silently.
    for (const char* texto : {"04-0000007", "03-8", "0307", "03-7a", "ab-7", "", "03-7-1", "3-' OR 1=1"})
        EXPECT_FALSE(a.AsientoResumenAnulado("VEN", texto)) << texto;
    // The entry number is looked up within the current year. Under 2025 the table has a number 3
    // but no 7, so nothing is found and the count of prompts stays at one.
    GrabaCfg("PERIODO", "2025");
    EXPECT_FALSE(Lbc_Asiento().AsientoResumenAnulado("VEN", "03-7"));
    EXPECT_EQ(op.prompts().size(), 1);
}

}  // namespace
