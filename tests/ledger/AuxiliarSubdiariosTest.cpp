// Subdiary staging: pairing of debit and credit lines, the date range, the user's rows replaced in one transaction,
// and the progress window with its cancel button pressed by the operator.
#include "LedgerTest.h"

#include "OtroPuesto.h"

#include "platform/suite/UtilTextos.h"
#include "platform/ui/ScriptedOperator.h"
#include "widgets/Dll_Display.h"

#include <functional>

namespace {

// The scripted operator who also watches the progress window each time it lets events through, and may press its
// cancel button.
class OperadorConCartel : public ui::ScriptedOperator {
public:
    // Asked with the second line of the window; returning true presses cancel. Left empty, the
    // operator lets the run finish.
    std::function<bool(const QString& linea2)> cancelarCuando;
    QStringList vistas;   // "title|line 1|line 2" each time they change
    void doEvents() override {
        // The window exists for part of a run at most, so its existence is tested before the form
        // is asked for.
        if (gCartel().TieneFormulario() && gCartel().Formulario().isVisible()) {
            Lbf_CtrlDisplay& f = gCartel().Formulario();
            const QString vista = f.Caption() + "|" + f.LblCtrol(0).Caption() + "|" + f.LblCtrol(1).Caption();
            // Events can be let through several times for one entry. Recording changes alone gives
            // one line for each text shown, which lets tests compare the whole list.
            if (vistas.isEmpty() || vistas.last() != vista) vistas << vista;
            if (cancelarCuando && cancelarCuando(f.LblCtrol(1).Caption())) {
                // Cleared before the click, so the button is pressed once even if the click lets
                // events through and this method is entered again. A test that wants a second
                // press must set it anew.
                cancelarCuando = nullptr;
                FormDriver(f).click(f.CmdDisplayCancelar);
            }
        }
        ui::ScriptedOperator::doEvents();
    }
};

// Ledger tests with an operator that watches the progress window. Lines are put in with lineaCaja,
// rows of an earlier run with filaPrevia, and the outcome is read in two ways: filas through the
// program's own connection and comprometidas from outside it.
class AuxiliarSubdiariosTest : public LedgerTest {
protected:
    void SetUp() override {
        LedgerTest::SetUp();
        // Opened after the base set-up and closed before the base tear-down, so this operator is
        // nested inside whatever the base puts in place.
        scope_.emplace(cartel);
        // Staged rows belong to the logged-in user; this is the name filas and comprometidas look
        // for by default.
        gGlobales().gUsuarioLogeado = "ADMIN";
    }
    void TearDown() override {
        // A prompt no test had scripted fails the test here, even when its other checks passed.
        EXPECT_TRUE(cartel.unexpected().isEmpty()) << cartel.unexpected().join('\n').toStdString();
        scope_.reset();
        LedgerTest::TearDown();
    }

    // One line of entry `asiento` of March 2026 in the cash subdiary.
    static void lineaCaja(int asiento, int secuencia, const QString& dh, const QString& cuenta, const QString& importe,
                          const QString& fecha = "20260310", int mes = 3) {
        // Fields not filled in below, such as the fiscal year and the subdiary code, keep the
        // defaults of Linea.
        Linea l;
        l.asiento = asiento;
        l.secuencia = secuencia;
        l.dh = dh;
        l.cuenta = cuenta;
        l.importe = importe;
        l.fecha = fecha;
        l.mes = mes;
        // The document number is the entry number padded with zeros to eight digits: 125 becomes
        // 00000125.
        l.nro = QString("%1").arg(asiento, 8, 10, QChar('0'));
        l.detalle = QString("Asiento %1").arg(asiento);
        linea(l);
    }
    // A row left by an earlier run, with just the user and a concept. Its other columns are empty,
    // so filas shows it as "/-||previa|  |  ".
    static void filaPrevia(const QString& usuario) {
        ejecuta(QString("INSERT INTO AUX_SUBDIARIOS (USUARIO, CONCEPTO) VALUES ('%1', 'previa')").arg(usuario));
    }
    // The user's staged rows in staging order: month-entry|fecha|concepto|D side|H side.
    static QStringList filas(const QString& usuario = "ADMIN") {
        ado::Recordset rs;
        // Read on the program's connection, which would also see rows not yet committed; ID gives
        // the order in which they were staged.
        gDB().AbrirRecordset("SELECT * FROM AUX_SUBDIARIOS WHERE USUARIO = '" + usuario + "' ORDER BY ID", rs);
        QStringList lista;
        auto t = [&](const char* c) { return suite::gUtilTextos().ValorTexto(rs.Fields(QLatin1String(c)).Value()); };
        for (; !rs.Eof(); rs.MoveNext())
            lista << QStringList({t("PERIODO") + "/" + t("MES_OPERATIVO") + "-" + t("NUMERO ASIENTO"), t("FECHA"),
                                  t("CONCEPTO"), t("CUENTA_D") + " " + t("DESCRIPCION_D") + " " + t("IMPORTE_D"),
                                  t("CUENTA_H") + " " + t("DESCRIPCION_H") + " " + t("IMPORTE_H")})
                         .join('|');
        return lista;
    }
    // Rows of the user another workstation sees: only what was committed.
    int comprometidas(const QString& usuario = "ADMIN") {
        const auto n = leeDirecto("SELECT COUNT(*) FROM AUX_SUBDIARIOS WHERE USUARIO = '" + usuario + "'");
        // A read that brings nothing back gives -1, so it cannot pass for a count of zero.
        return n ? n->toInt() : -1;
    }

    // Declared before scope_ because members are destroyed in reverse order: the scope ends while
    // the operator it refers to still exists.
    OperadorConCartel cartel;
    std::optional<ui::ScopedOperator> scope_;
};

// Within an entry each side is put in account order, whatever the sequence of its lines, and the
// two sides are then set next to each other. Entry 1 has its debits entered as 422003, 422001,
// 999999 and they come out as 422001, 422003, 999999, with the one credit on the first row. The
// entry takes as many rows as its longer side, and the shorter side is blank on the rest.
TEST_F(AuxiliarSubdiariosTest, DebitAndCreditLinesPairedByPositionTheLongerSideDriving) {
    // Entry 1: three debits, one credit. Entry 2: one debit, two credits. Entry 3: two and two.
    lineaCaja(1, 1, "H", "111001", "300");
    lineaCaja(1, 2, "D", "422003", "100");
    lineaCaja(1, 3, "D", "422001", "150");
    lineaCaja(1, 4, "D", "999999", "50");  // an account the chart does not hold
    lineaCaja(2, 1, "D", "422002", "80", "20260312");
    lineaCaja(2, 2, "H", "111002", "30", "20260312");
    lineaCaja(2, 3, "H", "111001", "50", "20260312");
    lineaCaja(3, 1, "D", "422001", "10");
    lineaCaja(3, 2, "D", "422002", "20");
    lineaCaja(3, 3, "H", "111002", "20");
    lineaCaja(3, 4, "H", "111001", "10");
    filaPrevia("ADMIN");
    filaPrevia("OTRO");

    Lbc_Asiento a;
    // A variable and not a literal, because the run can write the start date back into it.
    QString desde = "01/03/2026";
    // The blanks around the code must not keep it from matching the stored one.
    a.GeneraAuxiliarSubdiarios(desde, "31/03/2026", " CAJ ");
    // An account missing from the chart keeps its number and amount with an empty description. The
    // date of entry 2 has a two-digit year: that form goes with the entries whose credits
    // outnumber their debits, here one against two.
    EXPECT_EQ(filas(), (QStringList{
                           "2026/3-1|10/03/2026|Asiento 1|422001 Combustibles y lubricantes 150|111001 Caja 300",
                           "2026/3-1|10/03/2026|Asiento 1|422003 Reparaciones y repuestos 100|  ",
                           "2026/3-1|10/03/2026|Asiento 1|999999  50|  ",
                           "2026/3-2|12/03/26|Asiento 2|422002 Neumáticos 80|111001 Caja 50",
                           "2026/3-2|12/03/26|Asiento 2|  |111002 Banco Nación cuenta corriente 30",
                           "2026/3-3|10/03/2026|Asiento 3|422001 Combustibles y lubricantes 10|111001 Caja 10",
                           "2026/3-3|10/03/2026|Asiento 3|422002 Neumáticos 20|111002 Banco Nación cuenta corriente 20",
                       }));
    // Three rows for entry 1 and two each for entries 2 and 3. ADMIN's earlier row is not among
    // them.
    EXPECT_EQ(comprometidas(), 7);
    EXPECT_EQ(comprometidas("OTRO"), 1) << "another user's rows stay";
    EXPECT_FALSE(gDB().gCnn.InTransaction());
    EXPECT_FALSE(gCartel().TieneFormulario()) << "the window is closed at the end";
    EXPECT_EQ(cartel.vistas.first(), "Generando Reporte de Subdiarios|Generando el Reporte|0003-0000001");
    // One text for each of the three entries.
    EXPECT_EQ(cartel.vistas.size(), 3);
    EXPECT_TRUE(cartel.prompts().isEmpty());
}

TEST_F(AuxiliarSubdiariosTest, TheSameRowsAsTheStatementsOfEachEntryOverYearsMonthsAndPaddedTypes) {
    // The rows below were staged by reading each entry's two sides with statements of their own: the period's lines
    // read together must stage the same. Two fiscal years with the same month and entry numbers, subdiary codes
    // stored with blanks, another subdiary and a code that is a prefix sharing the numbers, lines dated outside the
    // range, entries of one side only and entry numbers far apart. (The column holds three characters: a code of two
    // is the one that can be stored with a blank.)
    struct L {
        int periodo, mes, asiento;
        const char* tipo;
        const char* dh;
        const char* cuenta;
        const char* importe;
        const char* fecha;
    };
    // Staged are the CJ entries with a line dated from 01/03/2025 to 31/03/2026. That leaves out
    // VEN and C, the 2024 entry and entry 1 of April 2026. Entry 2 of March 2026 has its credit
    // dated one day past the end and is still staged whole, because its debit falls inside.
    const L lineas[] = {
        {2025, 3, 7, "CJ", "D", "422001", "10", "20250305"},   {2025, 3, 7, "CJ", "H", "111001", "10", "20250305"},
        {2026, 3, 7, " CJ", "D", "422002", "5", "20260302"},   {2026, 3, 7, " CJ", "D", "422001", "5", "20260302"},
        {2026, 3, 7, " CJ", "H", "111001", "10", "20260302"},  {2026, 3, 2, "CJ ", "D", "111002", "1", "20260331"},
        {2026, 3, 2, "CJ ", "H", "111001", "1", "20260401"},   {2026, 3, 2, "VEN", "D", "130001", "99", "20260310"},
        {2026, 3, 2, "VEN", "H", "411001", "99", "20260310"},   {2026, 3, 2, "C", "D", "422005", "3", "20260310"},
        {2026, 4, 1, "CJ", "D", "422001", "4", "20260401"},    {2026, 4, 1, "CJ", "H", "111001", "4", "20260401"},
        {2026, 3, 9, "CJ", "H", "111001", "3", "20260303"},    {2026, 3, 9, "CJ", "H", "111002", "4", "20260303"},
        {2026, 3, 11, "CJ", "D", "422001", "1", "20260311"},   {2025, 3, 2, "CJ", "D", "422003", "50", "20250302"},
        {2025, 3, 2, "CJ", "H", "111002", "30", "20250302"},   {2025, 3, 2, "CJ", "H", "111001", "20", "20250302"},
        {2026, 2, 5, "CJ", "D", "422001", "8", "20260215"},    {2026, 2, 5, "CJ", "H", "111001", "8", "20260215"},
        {2026, 3, 20, "CJ", "D", "422001", "6", "20260331"},   {2026, 3, 20, " CJ", "H", "111001", "6", "20260331"},
        {2026, 3, 99999, "CJ", "D", "422004", "2", "20260320"}, {2026, 3, 99999, "CJ", "H", "111001", "2", "20260320"},
        {2024, 3, 7, "CJ", "D", "422001", "70", "20240307"},   {2024, 3, 7, "CJ", "H", "111001", "70", "20240307"},
    };
    int secuencia = 0;
    for (const L& x : lineas) {
        Linea l;
        l.periodo = x.periodo;
        l.mes = x.mes;
        l.asiento = x.asiento;
        l.tipoReg = x.tipo;
        l.dh = x.dh;
        l.cuenta = x.cuenta;
        l.importe = x.importe;
        l.fecha = x.fecha;
        // The sequence runs on through the whole table, so it does not restart with each entry.
        l.secuencia = ++secuencia;
        l.nro = QString("%1").arg(x.asiento, 8, 10, QChar('0'));
        l.detalle = QString("Asiento %1/%2").arg(x.periodo).arg(x.asiento);
        linea(l);
    }
    filaPrevia("ADMIN");

    Lbc_Asiento a;
    QString desde = "01/03/2025";
    a.GeneraAuxiliarSubdiarios(desde, "31/03/2026", "CJ");
    // Entries of equal month and number in two years come in either year's order: compared in the year's order.
    ado::Recordset rs;
    // ID comes last in the order, which keeps the rows of one entry as they were staged.
    gDB().AbrirRecordset("SELECT * FROM AUX_SUBDIARIOS WHERE USUARIO = 'ADMIN' ORDER BY MES_OPERATIVO, "
                         "[NUMERO ASIENTO], PERIODO, ID",
                         rs);
    QStringList staged;
    auto t = [&](const char* c) { return suite::gUtilTextos().ValorTexto(rs.Fields(QLatin1String(c)).Value()); };
    for (; !rs.Eof(); rs.MoveNext())
        staged << QStringList({t("PERIODO") + "/" + t("MES_OPERATIVO") + "-" + t("NUMERO ASIENTO"), t("FECHA"),
                               t("TC") + t("SUCURSAL") + t("NUMERO") + t("LETRA"), t("CABIMPORTE"), t("CONCEPTO"),
                               t("CUENTA_D") + " " + t("DESCRIPCION_D") + " " + t("IMPORTE_D"),
                               t("CUENTA_H") + " " + t("DESCRIPCION_H") + " " + t("IMPORTE_H")})
                      .join('|');
    // Entry 7 of March 2026 shows the pairing: two debits of 5 and one credit of 10 give two rows,
    // 422001 beside the credit and 422002 alone. The same month and number in 2025 stays an entry
    // of its own. The amount before the concept comes from the longer side: 20 and 30 for the two
    // credits of entry 2 of 2025, not its debit of 50.
    EXPECT_EQ(staged, (QStringList{
                          "2026/2-5|15/02/2026| CJA000100000005X|8|Asiento 2026/5|422001 Combustibles y lubricantes 8|111001 Caja 8",
                          "2025/3-2|02/03/25| CJA000100000002X|20|Asiento 2025/2|422003 Reparaciones y repuestos 50|111001 Caja 20",
                          "2025/3-2|02/03/25| CJA000100000002X|30|Asiento 2025/2|  |111002 Banco Nación cuenta corriente 30",
                          "2026/3-2|31/03/2026| CJA000100000002X|1|Asiento 2026/2|111002 Banco Nación cuenta corriente 1|111001 Caja 1",
                          "2025/3-7|05/03/2025| CJA000100000007X|10|Asiento 2025/7|422001 Combustibles y lubricantes 10|111001 Caja 10",
                          "2026/3-7|02/03/2026| CJA000100000007X|5|Asiento 2026/7|422001 Combustibles y lubricantes 5|111001 Caja 10",
                          "2026/3-7|02/03/2026| CJA000100000007X|5|Asiento 2026/7|422002 Neumáticos 5|  ",
                          "2026/3-9|03/03/26| CJA000100000009X|3|Asiento 2026/9|  |111001 Caja 3",
                          "2026/3-9|03/03/26| CJA000100000009X|4|Asiento 2026/9|  |111002 Banco Nación cuenta corriente 4",
                          "2026/3-11|11/03/2026| CJA000100000011X|1|Asiento 2026/11|422001 Combustibles y lubricantes 1|  ",
                          "2026/3-20|31/03/2026| CJA000100000020X|6|Asiento 2026/20|422001 Combustibles y lubricantes 6|111001 Caja 6",
                          "2026/3-99999|20/03/2026| CJA000100099999X|2|Asiento 2026/99999|422004 Peajes 2|111001 Caja 2",
                      }));
    // The query above sees the program's own view; this confirms that the same twelve rows were
    // committed.
    EXPECT_EQ(comprometidas(), staged.size());
}

// Entry 125 has one line on the last day of the range and one after it, so it is taken whole. Both
// lines of entry 126 are dated after the end and it is left out. Entry 5, of 1995, matters for the
// second run, which has no start date.
TEST_F(AuxiliarSubdiariosTest, TheRangeChoosesEntriesWhoseLinesAreAllStaged) {
    lineaCaja(125, 1, "D", "422001", "10", "20260331");
    lineaCaja(125, 2, "H", "111001", "10", "20260401");  // outside the range: staged with its entry
    lineaCaja(126, 1, "D", "422001", "10", "20260401");
    lineaCaja(126, 2, "H", "111001", "10", "20260401");
    lineaCaja(5, 1, "D", "422001", "7", "19950105", 1);
    lineaCaja(5, 2, "H", "111001", "7", "19950105", 1);
    Linea otro;  // another subdiary
    otro.tipoReg = "VEN";
    linea(otro);

    Lbc_Asiento a;
    QString desde = "01/03/2026";
    // The optional last argument changes the title of the window, as the recorded text below
    // shows; the rows are staged as in the other runs.
    a.GeneraAuxiliarSubdiarios(desde, "31/03/2026", "CAJ", vb::Variant(true));
    EXPECT_EQ(filas(), (QStringList{"2026/3-125|31/03/2026|Asiento 125|422001 Combustibles y lubricantes 10|111001 Caja 10"}));
    EXPECT_EQ(cartel.vistas, (QStringList{"Archivo Legal de Información|Generando el Reporte|0003-0000125"}));

    // A blank start date reaches back to 1990 and is left in the caller's variable.
    desde = "  ";
    a.GeneraAuxiliarSubdiarios(desde, "31/03/2026", "CAJ");
    EXPECT_EQ(desde, "01/01/1990");
    // Entries 5 and 125, one row each. The second run replaced the row of the first and did not
    // add to it.
    EXPECT_EQ(filas().size(), 2);
    // The fiscal year and month come from the entry's own fields, 2026/1, and not from its date in
    // 1995.
    EXPECT_TRUE(filas()[0].startsWith("2026/1-5|05/01/1995|")) << filas()[0].toStdString();
}

TEST_F(AuxiliarSubdiariosTest, NoEntryDeletesTheUsersRowsWithoutAWindow) {
    filaPrevia("ADMIN");
    // The same user written in small letters with blanks around it. The deletion must ignore both
    // differences, while OTRO keeps its row.
    filaPrevia(" admin ");
    filaPrevia("OTRO");
    Lbc_Asiento a;
    QString desde = "01/03/2026";
    a.GeneraAuxiliarSubdiarios(desde, "31/03/2026", "CAJ");
    EXPECT_EQ(comprometidas(), 0);
    EXPECT_EQ(comprometidas(" admin "), 0);
    EXPECT_EQ(comprometidas("OTRO"), 1);
    // No text was recorded, so the window was not visible at any moment when events were let
    // through.
    EXPECT_TRUE(cartel.vistas.isEmpty());
    EXPECT_FALSE(gCartel().TieneFormulario());
    EXPECT_TRUE(cartel.prompts().isEmpty());
}

// The press is made while entry 2 is shown and noticed when the run reaches entry 3. Answering Yes
// ends the run there but keeps its work: the staged entries are committed and the user's earlier
// row stays deleted.
TEST_F(AuxiliarSubdiariosTest, CancelThenYesCommitsTheEntriesDone) {
    for (int n = 1; n <= 4; ++n) {
        // One debit and one credit pair into a single row, so in this test the number of rows is
        // the number of entries done.
        lineaCaja(n, 1, "D", "422001", "10");
        lineaCaja(n, 2, "H", "111001", "10");
    }
    filaPrevia("ADMIN");
    // Has to be set before the run starts, since the whole run takes place inside the one call
    // below.
    cartel.cancelarCuando = [](const QString& linea) { return linea == "0003-0000002"; };
    cartel.answer(ui::vbYes, "¿Realmente desea abortar el proceso?");
    Lbc_Asiento a;
    QString desde = "01/03/2026";
    a.GeneraAuxiliarSubdiarios(desde, "31/03/2026", "CAJ");
    ASSERT_EQ(cartel.prompts().size(), 1);
    EXPECT_EQ(cartel.prompts()[0].buttons, ui::vbQuestion | ui::vbYesNo);
    EXPECT_EQ(comprometidas(), 2) << "entries 1 and 2; of entry 3, under way, nothing";
    EXPECT_TRUE(filas()[1].startsWith("2026/3-2|"));
    EXPECT_FALSE(gDB().gCnn.InTransaction());
    EXPECT_FALSE(gCartel().TieneFormulario());
}

TEST_F(AuxiliarSubdiariosTest, CancelThenNoReopensTheWindowAndGoesOn) {
    for (int n = 1; n <= 3; ++n) {
        lineaCaja(n, 1, "D", "422001", "10");
        lineaCaja(n, 2, "H", "111001", "10");
    }
    // cancelarCuando is cleared by its first press, so the window reopened after No is not
    // cancelled again.
    cartel.cancelarCuando = [](const QString& linea) { return linea == "0003-0000001"; };
    cartel.answer(ui::vbNo, "¿Realmente desea abortar el proceso?");
    Lbc_Asiento a;
    QString desde = "01/03/2026";
    a.GeneraAuxiliarSubdiarios(desde, "31/03/2026", "CAJ");
    EXPECT_EQ(comprometidas(), 3);
    // The press is seen at the next entry; after No a new window shows that entry with the trailing blank, and its
    // fresh cancel button lets the run go on without asking again.
    EXPECT_EQ(cartel.vistas, (QStringList{"Generando Reporte de Subdiarios|Generando el Reporte|0003-0000001",
                                          "Generando Reporte de Subdiarios|Generando el Reporte|0003-0000002",
                                          "Generando Reporte de Subdiarios|Generando el Reporte |0003-0000002",
                                          "Generando Reporte de Subdiarios|Generando el Reporte|0003-0000003"}));
    EXPECT_EQ(cartel.prompts().size(), 1);
}

TEST_F(AuxiliarSubdiariosTest, AFailureAnsweredLeaveRollsTheRunBack) {
    for (int n = 1; n <= 3; ++n) {
        // Entry 2 alone uses 422002, the account the trigger below refuses, so the failure comes
        // after entry 1 has been staged.
        lineaCaja(n, 1, "D", n == 2 ? "422002" : "422001", "10");
        lineaCaja(n, 2, "H", "111001", "10");
    }
    filaPrevia("ADMIN");
    filaPrevia("ADMIN");
    // In SQLite, RAISE(ABORT) undoes the failing statement and leaves the transaction open. The
    // rows of entry 1 and the deletion of the earlier ones are therefore still pending, and it is
    // the run that has to roll them back.
    sqliteDirecto("CREATE TRIGGER falla BEFORE INSERT ON AUX_SUBDIARIOS WHEN NEW.CUENTA_D = '422002' "
                  "BEGIN SELECT RAISE(ABORT, 'falla inyectada'); END");
    // Abort is the reply that leaves the run; the second half of the test answers the same message
    // with Ignore.
    cartel.answer(ui::vbAbort, "falla inyectada");
    Lbc_Asiento a;
    QString desde = "01/03/2026";
    a.GeneraAuxiliarSubdiarios(desde, "31/03/2026", "CAJ");
    ASSERT_EQ(cartel.prompts().size(), 1);
    EXPECT_TRUE(cartel.prompts()[0].title.contains("GeneraAuxiliarSubdiarios"));
    EXPECT_EQ(filas(), (QStringList{"/-||previa|  |  ", "/-||previa|  |  "})) << "the earlier rows come back";
    // Two rows again as another connection sees them, so the deletion was not committed either.
    EXPECT_EQ(comprometidas(), 2);
    EXPECT_FALSE(gDB().gCnn.InTransaction());
    EXPECT_FALSE(gCartel().TieneFormulario());

    // Going on past the failing row stages the rest.
    cartel.answer(ui::vbIgnore, "falla inyectada");
    a.GeneraAuxiliarSubdiarios(desde, "31/03/2026", "CAJ");
    // The count is the same as after the rollback but the rows differ: the two earlier ones are
    // gone, and the trigger, still in place, has kept out entry 2 alone.
    EXPECT_EQ(comprometidas(), 2) << "entries 1 and 3";
}

TEST_F(AuxiliarSubdiariosTest, AFailureOfTheDatabaseIsToldOnceAndNothingOfTheRunStays) {
    lineaCaja(1, 1, "D", "422001", "10");
    lineaCaja(1, 2, "H", "111001", "10");
    filaPrevia("ADMIN");
    // The wait for the other workstation's lock ends after one second.
    gDB().gCnn.setCommandTimeout(1);
    {
        // Another workstation writing past the time-out: no step of the run may be repeated or passed over on its own.
        OtroPuesto otro(programFolder() + "/EMPRESA.db");
        // Without the lock the run would succeed and the checks below would mean nothing, so the
        // test stops here if it is not obtained.
        ASSERT_TRUE(otro.bloquea());
        cartel.answer(ui::vbOK, "Otro puesto está grabando: no se pudo preparar el reporte del subdiario. Intente "
                                "nuevamente.");
        Lbc_Asiento a;
        QString desde = "01/03/2026";
        a.GeneraAuxiliarSubdiarios(desde, "31/03/2026", "CAJ");
        // Exactly one prompt: the lock could fail several statements of the run, but the operator
        // is told once.
        ASSERT_EQ(cartel.prompts().size(), 1);
        // Just the critical icon with an OK button. Unlike the trigger failure above, the operator
        // is given no choice to ignore the error and go on.
        EXPECT_EQ(cartel.prompts()[0].buttons, ui::vbCritical);
        EXPECT_TRUE(cartel.prompts()[0].title.contains("GeneraAuxiliarSubdiarios"));
    }
    // Read after the block has ended and otro has been destroyed. The user's earlier row is still
    // there, so a run that could not write leaves the previous staging as it was.
    EXPECT_EQ(filas(), QStringList{"/-||previa|  |  "});
    EXPECT_FALSE(gDB().gCnn.InTransaction());
    EXPECT_FALSE(gCartel().TieneFormulario());
}

}  // namespace
