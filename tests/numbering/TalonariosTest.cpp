// Shared numbering of a type and the choice of the talonario that proposes the next number.
#include "NumeracionTest.h"

#include "data/Configuracion.h"
#include "numbering/Talonarios.h"

namespace {

// Holds the arguments that Obtener_Nro_Comprobante_Contable fills in. The marker in hasta lets a
// test tell a range end that was left alone from one that was written.
struct Propuesta {
    QString sucursal, numero, letra;
    bool habilitado = true;
    QString hasta = QStringLiteral("sin tocar");
};

// Branch and letter are copied to p first because the call may overwrite them: the result holds
// what was proposed, which can differ from what was asked. The tests read the talonario chosen
// from gTalonarioActual afterwards.
Propuesta pide(const QString& tc, const QString& sucursal = QString(), const QString& letra = QString(),
               const QString& unegocio = QString(), const QString& fecha = QString()) {
    Propuesta p;
    p.sucursal = sucursal;
    p.letra = letra;
    Obtener_Nro_Comprobante_Contable(tc, p.sucursal, p.numero, p.letra, p.habilitado, fecha, unegocio, p.hasta);
    return p;
}

}  // namespace

using TalonariosTest = NumeracionTest;

// The setting named NUM_ plus the type gives another type to number with, and is trimmed: " FC "
// gives FC. A blank setting counts as none, and the type then comes back exactly as passed, its
// leading blank included.
TEST_F(TalonariosTest, TCNumeracionTakesTheSharedTypeOrKeepsTheOwn) {
    EXPECT_EQ(TCNumeracion(QStringLiteral("FCC")), QStringLiteral("FCC"));
    GrabaCfg(QStringLiteral("NUM_FCC"), QStringLiteral(" FC "), QString(), false, QStringLiteral("DATOS"), false);
    EXPECT_EQ(TCNumeracion(QStringLiteral("FCC")), QStringLiteral("FC"));
    GrabaCfg(QStringLiteral("NUM_FCC"), QStringLiteral(" "), QString(), false, QStringLiteral("DATOS"), false);
    EXPECT_EQ(TCNumeracion(QStringLiteral(" FCC")), QStringLiteral(" FCC"));
}

// TCAlmacenado trims, puts in capitals and pads on the left to four characters. An identity has 13
// characters: 0 to 3 are the branch, 4 to 11 the number and 12 the letter.
TEST_F(TalonariosTest, VoucherVocabulary) {
    EXPECT_EQ(TCAlmacenado(QStringLiteral("cja ")), QStringLiteral(" CJA"));
    EXPECT_EQ(TCAlmacenado(QStringLiteral("FC")), QStringLiteral("  FC"));
    const QString id = QStringLiteral("000200001234B");
    EXPECT_EQ(SucursalDeId(id), QStringLiteral("0002"));
    EXPECT_EQ(NumeroDeId(id), QStringLiteral("00001234"));
    EXPECT_EQ(LetraDeId(id), QStringLiteral("B"));
    // A valid letter may be in lower case or have blanks around it. The check matters because the
    // letter starts column names such as X_ULTIMO_NRO, where it cannot be quoted like a value.
    for (const char* l : {"A", "b", "X", " M "}) EXPECT_TRUE(LetraValida(QString::fromLatin1(l))) << l;
    for (const char* l : {"Q", "", "AB", ",", "A'"}) EXPECT_FALSE(LetraValida(QString::fromLatin1(l))) << l;
}

// No talonario is created here: the fixture's own data must already hold talonario 1 for CJA, with
// its range ending at 99999999.
TEST_F(TalonariosTest, DemoCashTalonario) {
    const Propuesta p = pide(QStringLiteral("CJA"));
    EXPECT_EQ(p.sucursal, QStringLiteral("0001"));
    EXPECT_EQ(p.numero, QStringLiteral("00000001"));
    EXPECT_EQ(p.letra, QStringLiteral("X"));
    EXPECT_EQ(p.hasta, QStringLiteral("99999999"));
    EXPECT_FALSE(p.habilitado);
    EXPECT_EQ(gTalonarioActual(), 1);
}

// Branch "0003" and letter "A" are replaced by the fallback 1 and X, unpadded, and no message is
// shown. The 7 set beforehand shows that gTalonarioActual keeps the previous choice, so after this
// result it does not describe the proposal.
TEST_F(TalonariosTest, TypeWithoutTalonariosProposesOneAndKeepsTheRest) {
    gTalonarioActual() = 7;
    const Propuesta p = pide(QStringLiteral("ZZ"), QStringLiteral("0003"), QStringLiteral("A"));
    EXPECT_EQ(p.sucursal, QStringLiteral("1"));
    EXPECT_EQ(p.numero, QStringLiteral("1"));
    EXPECT_EQ(p.letra, QStringLiteral("X"));
    EXPECT_TRUE(p.habilitado);
    EXPECT_EQ(p.hasta, QStringLiteral("sin tocar"));
    EXPECT_EQ(gTalonarioActual(), 7);
    EXPECT_TRUE(op.prompts().isEmpty());
}

// The range end is exclusive: with an end of 100, a stored 99 is still proposed as 00000099 and a
// stored 100 is used up. A stored 0 is proposed as 1. Null in either column also counts as used
// up. With 'SI' habilitado comes back true, with Null false.
TEST_F(TalonariosTest, PositionAgainstRangeEnd) {
    struct Caso {
        const char* ultimo;
        const char* hasta;
        const char* modifica;
        const char* numero;   // "" = used up
        bool habilitado;
    } casos[] = {
        {"0", "100", "'SI'", "00000001", true},
        {"99", "100", "NULL", "00000099", false},
        {"100", "100", "'NO'", "", false},
        {"NULL", "100", "'NO'", "", false},
        {"5", "NULL", "'NO'", "", false},
    };
    // A fresh type per row, T1 to T5, keeps one row's talonario from answering for another.
    int n = 0;
    for (const Caso& c : casos) {
        const QString tc = QStringLiteral("T%1").arg(++n);
        talonario(tc, 3, QStringLiteral("A"),
                  {QStringLiteral("A_SUC_DEFAULT"), QStringLiteral("4"), QStringLiteral("A_ULTIMO_NRO"),
                   QString::fromLatin1(c.ultimo), QStringLiteral("A_NRO_HASTA"), QString::fromLatin1(c.hasta),
                   QStringLiteral("MODIFICANUMERACION"), QString::fromLatin1(c.modifica)});
        const bool agotado = QString::fromLatin1(c.numero).isEmpty();
        // The reply is queued before the call because the message comes up inside it.
        if (agotado)
            op.answer(ui::vbOK, QStringLiteral("Todos los talonarios del comprobante %1 se encuentran utilizados, debe dar "
                                               "de alta un nuevo talonario para el comprobante %1")
                                    .arg(tc));
        const Propuesta p = pide(tc, QString(), QStringLiteral("A"));
        EXPECT_EQ(p.numero, QString::fromLatin1(c.numero)) << tc.toStdString();
        EXPECT_EQ(p.sucursal, agotado ? QString() : QStringLiteral("0004")) << tc.toStdString();
        if (!agotado) {
            EXPECT_EQ(p.habilitado, c.habilitado) << tc.toStdString();
            EXPECT_EQ(p.hasta, QStringLiteral("00000100"));
        }
    }
    // An empty queue shows that each used-up row raised its message, and no unexpected prompt
    // shows that the other rows raised none.
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

// Talonario 1 of RT has no unit and so serves any; talonario 2 belongs to unit 2. Unit 2 gets its
// own number (20), while unit 3 and a request without a unit get the shared one (10).
TEST_F(TalonariosTest, UnitTalonariosComeFirstThenAnyUnitThenOtherUnits) {
    talonario(QStringLiteral("RT"), 1, QStringLiteral("A"),
              {"A_SUC_DEFAULT", "1", "A_ULTIMO_NRO", "10", "A_NRO_HASTA", "100"});
    talonario(QStringLiteral("RT"), 2, QStringLiteral("A"),
              {"A_SUC_DEFAULT", "2", "A_ULTIMO_NRO", "20", "A_NRO_HASTA", "100", "UNEGOCIO", "'   2'"});
    talonario(QStringLiteral("RU"), 4, QStringLiteral("A"),
              {"A_SUC_DEFAULT", "2", "A_ULTIMO_NRO", "40", "A_NRO_HASTA", "100", "UNEGOCIO", "'   2'"});
    EXPECT_EQ(pide(QStringLiteral("RT"), QString(), QStringLiteral("A"), QStringLiteral("2")).numero, "00000020");
    EXPECT_EQ(gTalonarioActual(), 2);
    EXPECT_EQ(pide(QStringLiteral("RT"), QString(), QStringLiteral("A"), QStringLiteral("3")).numero, "00000010");
    EXPECT_EQ(pide(QStringLiteral("RT"), QString(), QStringLiteral("A")).numero, "00000010");
    // Neither the unit's nor every unit's: another unit's talonario, without the requested filters.
    EXPECT_EQ(pide(QStringLiteral("RU"), QStringLiteral("*0009"), QStringLiteral("A"), QStringLiteral("3")).numero,
              "00000040");
    EXPECT_EQ(gTalonarioActual(), 4);
}

TEST_F(TalonariosTest, LetterNotServedTakesTheTalonariosLetterExceptForWorkOrders) {
    // Both types get the same data, so any difference comes from the type: RV falls back to letter
    // A with A's branch and number, while OT keeps B and reads the B columns although only A is
    // served.
    for (const char* tc : {"RV", "OT"})
        talonario(QString::fromLatin1(tc), 1, QStringLiteral("A"),
                  {"A_SUC_DEFAULT", "1", "A_ULTIMO_NRO", "3", "A_NRO_HASTA", "100", "B_SUC_DEFAULT", "5",
                   "B_ULTIMO_NRO", "7", "B_NRO_HASTA", "100"});
    Propuesta p = pide(QStringLiteral("RV"), QString(), QStringLiteral("B"));
    EXPECT_EQ(p.letra + p.sucursal + p.numero, QStringLiteral("A000100000003"));
    p = pide(QStringLiteral("OT"), QString(), QStringLiteral("B"));
    EXPECT_EQ(p.letra + p.sucursal + p.numero, QStringLiteral("B000500000007"));
    // A starred letter asks for talonarios serving it; none does, so no talonario at all.
    p = pide(QStringLiteral("RV"), QString(), QStringLiteral("*B"));
    // This is the unpadded fallback of a type without talonarios: letter X, branch 1, number 1.
    EXPECT_EQ(p.letra + p.sucursal + p.numero, QStringLiteral("X11"));
    // Starred branch and letter on a work order: the stars come off and the letter B stays.
    p = pide(QStringLiteral("OT"), QStringLiteral("*1"), QStringLiteral("*B"));
    // The requested branch 1 is the talonario's A_SUC_DEFAULT, while the proposed 0005 comes from
    // B_SUC_DEFAULT.
    EXPECT_EQ(p.letra + p.sucursal + p.numero, QStringLiteral("B000500000007"));
}

TEST_F(TalonariosTest, UserDefaultBranchAndLetterForInvoices) {
    ejecuta(QStringLiteral("UPDATE TA_USUARIOS SET SUCOT = '0002', LETOT = 'B' WHERE NOMBRE = 'OPERADOR'"));
    talonario(QStringLiteral("FC"), 1, QStringLiteral("AB"),
              {"A_SUC_DEFAULT", "1", "B_SUC_DEFAULT", "1", "B_ULTIMO_NRO", "5", "B_NRO_HASTA", "100"});
    talonario(QStringLiteral("FC"), 2, QStringLiteral("B"),
              {"A_SUC_DEFAULT", "3", "B_SUC_DEFAULT", "2", "B_ULTIMO_NRO", "9", "B_NRO_HASTA", "100"});
    // No talonario has A_SUC_DEFAULT 2: all are tried, and the branch test passes over talonario 1.
    Propuesta p = pide(QStringLiteral("FC"));
    EXPECT_EQ(p.letra + p.sucursal + p.numero, QStringLiteral("B000200000009"));
    EXPECT_EQ(gTalonarioActual(), 2);
    // With one whose A_SUC_DEFAULT is 2 only such talonarios count.
    talonario(QStringLiteral("FC"), 3, QStringLiteral("B"),
              {"A_SUC_DEFAULT", "2", "B_SUC_DEFAULT", "2", "B_ULTIMO_NRO", "30", "B_NRO_HASTA", "100"});
    // Now talonarios 1 and 3 both have A_SUC_DEFAULT 2, but letter B of talonario 1 has branch 1,
    // so 3 answers. Talonario 2 has branch 2 for B and is still left out, as its A_SUC_DEFAULT is
    // 3.
    ejecuta(QStringLiteral("UPDATE V_TA_CPTE SET A_SUC_DEFAULT = 2 WHERE CODIGO = '  FC' AND TALONARIO = 1"));
    p = pide(QStringLiteral("FC"));
    EXPECT_EQ(p.letra + p.sucursal + p.numero, QStringLiteral("B000200000030"));
    EXPECT_EQ(gTalonarioActual(), 3);
    // A branch given by the caller wins over the user's.
    p = pide(QStringLiteral("FC"), QStringLiteral("1"), QStringLiteral("B"));
    EXPECT_EQ(p.letra + p.sucursal + p.numero, QStringLiteral("B000100000005"));
}

// VENCEA is the last usable day: the talonario still answers on it and is passed over the day
// after, when talonario 2, which has no expiry, takes its place. Without a date expiry is not
// checked, so talonario 1 answers again.
TEST_F(TalonariosTest, ExpiredTalonarioIsPassedOverWhenADateIsGiven) {
    talonario(QStringLiteral("RX"), 1, QStringLiteral("A"),
              {"A_SUC_DEFAULT", "1", "A_ULTIMO_NRO", "3", "A_NRO_HASTA", "100", "VENCEA", "'31/01/2026'"});
    talonario(QStringLiteral("RX"), 2, QStringLiteral("A"),
              {"A_SUC_DEFAULT", "2", "A_ULTIMO_NRO", "8", "A_NRO_HASTA", "100"});
    EXPECT_EQ(pide(QStringLiteral("RX"), QString(), QStringLiteral("A"), QString(), QStringLiteral("31/01/2026")).numero,
              "00000003");
    EXPECT_EQ(pide(QStringLiteral("RX"), QString(), QStringLiteral("A"), QString(), QStringLiteral("01/02/2026")).numero,
              "00000008");
    EXPECT_EQ(pide(QStringLiteral("RX"), QString(), QStringLiteral("A")).numero, "00000003");
}
