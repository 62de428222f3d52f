// Voucher rules: default branch and number with the talonario fallback, the letter, registered and duplicate
// vouchers, vouchers numbered by a third party, journal lookups in the stored form and accounts that take postings.
#include "LedgerTest.h"

#include "platform/ado/Recordset.h"

using ComprobantesTest = LedgerTest;

namespace {

// Adds one voucher type to TA_COMPROBANTES. The extra columns and values are pasted straight after
// the fixed ones, so each list must begin with its own comma: ", B_NRO_HASTA" goes with ", 900".
// Left out, both are empty and the statement stays valid.
void tipoOtroSistema(const QString& tc, const QString& letras, const QString& modifica, const QString& columnas = {},
                     const QString& valores = {}) {
    // The five texts go through a single arg call, which fills the placeholders in one pass;
    // chained calls would also expand a percent sign found inside an earlier value.
    gDB().gCnn.Execute(QStringLiteral("INSERT INTO TA_COMPROBANTES (CODIGO, SISTEMA, TALONARIO, LETRAS, "
                                     "MODIFICANUMERACION%1) VALUES ('%2', 'VENTAS', 1, '%3', '%4'%5)")
                          .arg(columnas, TCAlmacenado(tc), letras, modifica, valores));
}

TEST_F(ComprobantesTest, DefaultBranchAndNumberFromTheLowestTalonarioOfTheUnitOrOfEveryUnit) {
    // The higher talonario is stored first, so taking the first row inserted would give 3 where
    // the cases without a unit expect 2.
    ejecuta("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, UNEGOCIO, A_SUC_DEFAULT, A_ULTIMO_NRO) "
            "VALUES ('  FC', 3, '   2', 5, 120)");
    ejecuta("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, UNEGOCIO, A_SUC_DEFAULT, A_ULTIMO_NRO) "
            "VALUES ('  FC', 2, '   1', 4, 77)");
    // The expected text holds what the call leaves in its by-reference arguments and in the global
    // talonario, joined with bars. "|||0" means cleared, letter included, while "s|n|Z|7" means
    // the starting values survived.
    struct Caso {
        const char* tc;
        const char* letra;
        const char* uneg;
        const char* esperado;  // Suc|Nro|L|talonario
    } casos[] = {
        {"FC", "a", "", "0004|00000077|a|2"},
        {" fc", " A ", "2", "0005|00000120|A|3"},
        {"FC", "A", "9", "0004|00000077|A|2"},     // no book of unit 9: every unit's
        {"ND", "A", "", "|||0"},                   // no book at all
        {"FC", "Z", "", "s|n|Z|7"},                // not a voucher letter: nothing changes
        {"FC", "", "", "s|n||7"},
        {"FC", "AB", "", "s|n|AB|7"},
    };
    Lbc_Asiento a;
    for (const Caso& c : casos) {
        QString suc = "s", nro = "n", l = c.letra;
        // The current talonario is shared state that outlives the call. Each case sets it to 7
        // again, a number neither book has, or the 2, 3 or 0 of the case before would hide an
        // untouched value.
        gTalonarioActual() = 7;
        // Branch, number and letter are changed in place. The letter comes back trimmed but in the
        // case it was typed: " A " gives "A", and "a" stays "a".
        a.DatosComprobante(c.tc, suc, nro, l, c.uneg);
        EXPECT_EQ(QStringList({suc, nro, l, QString::number(gTalonarioActual())}).join('|'), c.esperado)
            << c.tc << " " << c.letra << " " << c.uneg;
    }
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(ComprobantesTest, LetterFromTheVatConditions) {
    struct Caso {
        const char* condiva;  // nullptr: the key is absent
        const char* cliente;
        const char* letra;
    } casos[] = {{"1", "3", "B"}, {"1", "2", "A"}, {" 1", "3", "B"}, {nullptr, "3", "Z"}, {"6", "1", "C"}};
    // One object serves the whole table although the setting changes between cases, so the letter
    // has to follow the value stored at the time of the call.
    Lbc_Asiento a;
    for (const Caso& c : casos) {
        // The absent case follows one that stored " 1". The key has to be removed here, or
        // customer condition 3 would still give B instead of the expected Z.
        if (c.condiva) GrabaCfg("CONDIVA", c.condiva, QString(), false, "DATOS", false);
        else GrabaCfg("CONDIVA", QString(), QString(), false, "DATOS", true, true);
        EXPECT_EQ(a.DeterminaLetra(c.cliente), c.letra) << (c.condiva ? c.condiva : "(none)") << " " << c.cliente;
    }
}

// Adds to the ledger fixture the link from voucher type FC to subdiary VEN, which separates lines
// found through the type's own subdiary from those posted under another one.
class ValidaComprobanteTest : public ComprobantesTest {
protected:
    void SetUp() override {
        ComprobantesTest::SetUp();
        ejecuta("INSERT INTO MA_SUBDIARIOSCOMPROBANTES (TC, SUBDIARIO) VALUES ('  FC', 'VEN')");
    }
    // Stores one journal line for an FC voucher with letter A. Month and entry are what the
    // refusal message shows, so 4 and 9 read as "4-9". Branch and account keep the defaults of
    // Linea, which the tests look up as 0001 and 111001.
    static void registrado(const QString& nro, int mes, int asiento, const QString& tipoReg, const QString& fecha) {
        Linea l;
        l.tc = "  FC";
        l.nro = nro;
        l.letra = "A";
        l.mes = mes;
        l.asiento = asiento;
        l.tipoReg = tipoReg;
        l.fecha = fecha;
        linea(l);
    }
};

TEST_F(ValidaComprobanteTest, FreeAndRegisteredVouchersThroughTheThreeLookups) {
    // With "SI" a registered number is refused with its entry. The types set to "falso", FALSE or
    // 0 in the next test propose the following number instead.
    tipoOtroSistema("FC", "A", "SI");
    // Number 125 is stored twice, in months 3 and 4, so that only the date can lead to entry 4-9.
    // Number 126 sits under OTR, which is not the subdiary of FC, so a search limited to VEN
    // misses it.
    registrado("00000125", 3, 7, "VEN", "20260310");
    registrado("00000125", 4, 9, "VEN", "20260402");
    registrado("00000126", 5, 11, "OTR", "20260505");
    Lbc_Asiento a;
    struct Caso {
        const char* numero;
        const char* fecha;
        bool respuesta;
        const char* mensaje;
        const char* salidas;  // MesOP|NroAsiento|PeriodoModif|FechaAsto
    } casos[] = {
        {"00000127", "", true, "sin tocar", "|||"},
        {"00000125", "02/04/2026", false, "Comprobante registrado en el Asiento 4-9\r\n Para el subdiario: VEN",
         "4|9|2026|02/04/2026"},                              // the dated lookup
        {"00000125", "", false, "Comprobante registrado en el Asiento 3-7\r\n Para el subdiario: VEN",
         "3|7|2026|10/03/2026"},                              // the subdiary's, whatever the date
        {"00000126", "", false, "Comprobante registrado en el Asiento 5-11\r\n Para el subdiario: OTR",
         "5|11|2026|05/05/2026"},                             // the voucher alone
    };
    for (const Caso& c : casos) {
        // The date works in both directions: it narrows the search when given, and on a refusal it
        // returns the date of the entry found. An empty date for 125 comes back as 10/03/2026.
        QString numero = c.numero, mensaje = "sin tocar", mes, asiento, fecha = c.fecha, periodo;
        EXPECT_EQ(a.ValidaComprobante("FC", "0001", numero, "A", mensaje, &mes, &asiento, &fecha, "", &periodo),
                  c.respuesta)
            << c.numero;
        EXPECT_EQ(mensaje, c.mensaje);
        // The outputs are compared only for refused vouchers; for the free one the test makes no
        // promise about them.
        if (!c.respuesta) EXPECT_EQ(QStringList({mes, asiento, periodo, fecha}).join('|'), c.salidas);
        EXPECT_EQ(numero, c.numero);
    }
    // The account condition: another account's lines do not register it; an apostrophe is data.
    QString numero = "00000125", mensaje;
    EXPECT_TRUE(a.ValidaComprobante("FC", "0001", numero, "A", mensaje, nullptr, nullptr, nullptr, "411001"));
    EXPECT_TRUE(a.ValidaComprobante("FC", "0001", numero, "A", mensaje, nullptr, nullptr, nullptr, "O'Hara"));
    // 111001 is the account the stored lines carry, so the same condition that freed the voucher
    // for 411001 now finds it registered.
    EXPECT_FALSE(a.ValidaComprobante("FC", "0001", numero, "A", mensaje, nullptr, nullptr, nullptr, "111001"));
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(ValidaComprobanteTest, ADuplicateOfAFreelyNumberedTypeMovesOnWhenTheOperatorAccepts) {
    tipoOtroSistema("FC", "A", "falso");
    registrado("00000123", 3, 1, "VEN", "20260310");
    registrado("00000124", 3, 2, "VEN", "20260310");  // stored as every journal line stores it
    Lbc_Asiento a;

    // No: the number comes back.
    QString numero = "00000123", mensaje, mes = "sin tocar";
    // Replies are queued before the call that asks. The proposal is the number plus one, padded
    // again to eight digits, between the branch and the letter: 123 gives 0001-00000124A.
    op.answer(ui::vbNo, "El Comprobante Duplicado, el nuevo numero es: 0001-00000124A");
    EXPECT_FALSE(a.ValidaComprobante("FC", "0001", numero, "A", mensaje, &mes));
    EXPECT_EQ(numero, "00000123");
    EXPECT_EQ(mensaje, "Comprobante duplicado");
    EXPECT_EQ(op.prompts().last().title, "Atencion");
    EXPECT_EQ(op.prompts().last().buttons, ui::vbYesNo | ui::vbExclamation);

    // Yes, then No to the next proposal: 124 is registered too, so the answer is no.
    op.answer(ui::vbYes, "0001-00000124A").answer(ui::vbNo, "0001-00000125A");
    EXPECT_FALSE(a.ValidaComprobante("FC", "0001", numero, "A", mensaje, &mes));
    // The first Yes has already written 124 into the caller's number, and refusing 125 does not
    // restore 123. A caller that needs the original number must keep its own copy.
    EXPECT_EQ(numero, "00000124");
    EXPECT_EQ(mensaje, "Comprobante duplicado");

    // Yes twice: 125 is free.
    numero = "00000123";
    op.answer(ui::vbYes, "0001-00000124A").answer(ui::vbYes, "0001-00000125A");
    // The check repeats on each accepted number: 123 is taken, 124 is taken, 125 is free, so two
    // replies are used and the answer is yes.
    EXPECT_TRUE(a.ValidaComprobante("FC", "0001", numero, "A", mensaje, &mes));
    EXPECT_EQ(numero, "00000125");
    EXPECT_EQ(mes, "") << "the nested check fills none of the caller's outputs";
    EXPECT_EQ(op.pending(), 0);

    // FALSE and 0 move on as well; any other value registers.
    for (const char* valor : {"FALSE", "0"}) {
        ejecuta(QStringLiteral("UPDATE TA_COMPROBANTES SET MODIFICANUMERACION = '%1'").arg(valor));
        numero = "00000123";
        op.answer(ui::vbNo, "0001-00000124A");
        EXPECT_FALSE(a.ValidaComprobante("FC", "0001", numero, "A", mensaje));
        EXPECT_EQ(mensaje, "Comprobante duplicado");
    }
    // Without a row for the type no number is proposed. The voucher, still 123 after the refusals
    // in the loop, is reported with its entry 3-1.
    ejecuta("DELETE FROM TA_COMPROBANTES");
    EXPECT_FALSE(a.ValidaComprobante("FC", "0001", numero, "A", mensaje));
    EXPECT_EQ(mensaje, "Comprobante registrado en el Asiento 3-1\r\n Para el subdiario: VEN");
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(ValidaComprobanteTest, AFailureIsShownAndTheAnswerSoFarReturned) {
    ejecuta("DROP TABLE TA_COMPROBANTES");
    // The journal is intact, so the voucher counts as registered even though its type can't be
    // read, and the answer must not turn into yes because of the error.
    registrado("00000123", 3, 1, "VEN", "20260310");
    Lbc_Asiento a;
    QString numero = "00000123", mensaje;
    op.answer(ui::vbAbort);  // the lookup's own box
    op.answer(ui::vbOK);     // the table is missing: shown, no
    EXPECT_FALSE(a.ValidaComprobante("FC", "0001", numero, "A", mensaje));
    EXPECT_EQ(op.pending(), 0);
}

TEST_F(ComprobantesTest, TypesNumberedByAThirdParty) {
    tipoOtroSistema("FC", "A", "SI");
    tipoOtroSistema("RIE", "AB", "SI");
    // RIM has a last number for A and none for B, which shows that one numbered letter is enough
    // to refuse the type.
    tipoOtroSistema("RIM", "AB", "SI", ", A_ULTIMO_NRO, A_NRO_DESDE, B_NRO_HASTA", ", 5, 0, 0");
    tipoOtroSistema("RIH", "B", "SI", ", B_NRO_HASTA", ", 900");
    tipoOtroSistema("RIV", "", "SI");
    tipoOtroSistema("RIZ", "Z", "SI");
    // Gives the numbering columns of A and B a zero where they are null. The WHERE keeps the 5 of
    // RIM and the 900 of RIH, on which their cases depend.
    for (const char* l : {"A", "B"})
        for (const char* c : {"_ULTIMO_NRO", "_NRO_DESDE", "_NRO_HASTA"})
            ejecuta(QStringLiteral("UPDATE TA_COMPROBANTES SET %1%2 = 0 WHERE %1%2 IS NULL").arg(l, c));
    // The first four codes have fixed answers, found in either case. FC has a row with a free
    // letter and would pass by the table, yet the unpadded code is refused.
    struct Caso {
        const char* tc;
        bool respuesta;
    } casos[] = {
        {"fcc", true}, {"NCCP", true}, {"FC", false}, {"cbfp", false},
        {"FC ", true},   // not in the lists as received: its TA_COMPROBANTES row, letter A free
        {"RIE", true},   // every letter free
        {"RIM", false},  // A numbered, B free: not entered by hand
        {"RIH", false},  // a range end counts as numbering
        {"RIV", false},  // no letters
        {"RIX", false},  // no row
    };
    Lbc_Asiento a;
    for (const Caso& c : casos) EXPECT_EQ(a.ComprobanteEntrada(c.tc), c.respuesta) << c.tc;
    EXPECT_TRUE(op.prompts().isEmpty());

    // A letter without columns of its own is reported; going on, that letter is not free.
    op.answer(ui::vbIgnore);
    EXPECT_FALSE(a.ComprobanteEntrada("RIZ"));
    // An ASSERT, because the next line reads the first prompt and must not run on an empty list.
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_TRUE(op.prompts()[0].title.contains("ComprobanteEntrada"));
}

TEST_F(ComprobantesTest, JournalLinesOfAVoucherInTheStoredFormHandedToTheCaller) {
    Linea l;
    l.cabCuenta = "2001";
    linea(l);
    // The same Linea is reused, so the voucher's key stays equal and only the year, sequence,
    // account and supplier tell the two lines apart.
    l.periodo = 2025;
    l.secuencia = 2;
    l.cuenta = "111002";
    l.cabCuenta = "2002";
    linea(l);
    // A fresh Linea, so no supplier or year is carried over from the lines above.
    Linea resumen;
    resumen.nro = "00000009";
    resumen.asiento = 2;
    resumen.esResumen = 1;
    linea(resumen);

    Lbc_Asiento a;
    ado::Recordset rs;
    // The type and the letter are accepted with stray blanks, and two calls below the type also in
    // lower case. The number gets no such help: "1" does not find 00000001.
    EXPECT_TRUE(a.ExisteEnMVAsientos("CJA ", "0001", "00000001", " X", std::nullopt, &rs));
    ASSERT_EQ(rs.State(), 1) << "the caller's recordset stays open: the caller closes it";
    EXPECT_EQ(rs.Fields("CUENTA").Value().stringValue(), "111001");
    // Closed here because the same recordset is handed to another lookup further down.
    gDB().CierraRecordset(rs);
    EXPECT_TRUE(a.ExisteEnMVAsientos("cja", "0001", "00000001", "X", vb::Variant("2002")));
    EXPECT_FALSE(a.ExisteEnMVAsientos("CJA", "0001", "00000001", "X", vb::Variant("2003")));
    EXPECT_FALSE(a.ExisteEnMVAsientos("CJA", "0001", "1", "X"));

    // With the entry: without a supplier every year counts, with one only the year given; summary lines never.
    EXPECT_TRUE(a.ExisteEnMVAsientos2("CJA", "0001", "00000001", "X", vb::Variant(), "1", "3", "2024"));
    // The entry comes before the month: "1", "3" is entry 1 of month 3. Supplier 2002 has its line
    // in 2025, so that year finds it and 2026 does not.
    EXPECT_TRUE(a.ExisteEnMVAsientos2("CJA", "0001", "00000001", "X", vb::Variant(), "1", "3", "2025",
                                      vb::Variant("2002"), &rs));
    EXPECT_EQ(rs.Fields("PERIODO").Value(), vb::Variant(int32_t(2025)));
    gDB().CierraRecordset(rs);
    EXPECT_FALSE(a.ExisteEnMVAsientos2("CJA", "0001", "00000001", "X", vb::Variant(), "1", "3", "2026",
                                       vb::Variant("2002")));
    EXPECT_FALSE(a.ExisteEnMVAsientos2("CJA", "0001", "00000001", "X", vb::Variant(), "1", "4", "2026"));
    // Entry 2 of month 3 does hold voucher 9, so its summary mark is what keeps it from being
    // found.
    EXPECT_FALSE(a.ExisteEnMVAsientos2("CJA", "0001", "00000009", "X", vb::Variant(), "2", "3", "2026"));
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(ComprobantesTest, AccountsThatTakePostings) {
    // This account and the next are not titles, which leaves the flag set on each one as the
    // reason for its refusal.
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO, DADA_DE_BAJA) VALUES ('111098', 'Baja', 0, 1)");
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TITULO, BLOQUEO) VALUES ('111099', 'Bloqueada', 0, 1)");
    Lbc_Asiento a;
    // The account is a QString because one case ends in a null character, which a plain C string
    // would lose. The last case is SQL text that has to be compared as an account code; run as a
    // condition it would match any row.
    struct Caso {
        QString cuenta;
        bool respuesta;
    } casos[] = {{"111001", true}, {" 111001" + QString(QChar(0)), true}, {"1", false}, {"111098", false},
                 {"111099", false}, {"999", false}, {"1' OR '1'='1", false}};
    for (const Caso& c : casos) EXPECT_EQ(a.CuentaImputable(c.cuenta), c.respuesta) << c.cuenta.toStdString();
    EXPECT_TRUE(op.prompts().isEmpty());
}

}  // namespace
