// What a receipt staging adds after its body on the demo database: the other vouchers printed with it, filler rows,
// copies of the first copy, the header withholdings, all kept to the workstation's own rows.
#include "ReciboTest.h"

#include "receipts/FormulasRecibo.h"

// Stages the receipt 0001-00000050 X on the demo database and compares the rows, totals and
// formulas that come out. The helpers insert the applications and the header the staging reads, so
// they must run before it; stageCon then runs a staging with a given number of copies and items,
// and copiasDe reads the rows back as text. Tables, formulas and the staging object are shared
// within a test, so a test that stages several times clears its input between rounds.
class CierreRecibo : public ReciboTest {
protected:
    // An application of another voucher listed under the print of CB (or tc) 0001-00000050 X, paying FC 101 too.
    static void otroComprobante(const QString& tc, const QString& id, const QString& importe,
                                const QString& tcPrint = QStringLiteral("CB")) {
        // The identity is cut at fixed places: 000100000009A gives branch 0001, number 00000009
        // and letter A, which '%2%3%4' joins again. The amount goes in unquoted and must be a
        // number with a decimal point.
        ejecuta(QStringLiteral("INSERT INTO MV_APLICACION (tc, sucursal, numero, letra, tc_origen, sucursal_origen, "
                               "numero_origen, letra_origen, importe, CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, "
                               "IDCOMPROBANTE, TC_PRINT, IDCOMPROBANTE_PRINT) VALUES ('%1', '%2', '%3', '%4', '  FC', "
                               "'0001', '00000101', 'A', %5, '112001', '  FC', '000100000101A', '%2%3%4', '%6', "
                               "'000100000050X')")
                    .arg(TCAlmacenado(tc), id.mid(0, 4), id.mid(4, 8), id.mid(12, 1), importe, TCAlmacenado(tcPrint)));
    }

    // The header of the voucher with its withholdings (Ganancias, IVA, Ingresos Brutos, discount, SUSS).
    static void cabecera(const QString& tc, const QString& ret) {
        // ret is pasted in as the last five values, so it must hold exactly five, separated by
        // commas and in the order of the columns; NULL is allowed.
        ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, "
                               "FECHA, RetGan_Importe, RetIVA_importe, RETIBR_Importe, ImpDescuento1, "
                               "retsuss_importe) VALUES ('%1', '000100000050X', 0, '0001', '00000050', 'X', "
                               "'20260401', %2)")
                    .arg(TCAlmacenado(tc), ret));
    }

    StagingRecibo& stageCon(const QString& tc, int32_t copias, int32_t items) {
        // The list starts again with one empty entry, so formulas of an earlier round cannot pass
        // for those of this one.
        formulas = QStringList{QString()};
        // The fixture owns the object, so the returned reference holds only until the next staging
        // replaces it.
        staging =
            std::make_unique<StagingRecibo>(ClaveEstacion(), tc, QStringLiteral("0001"), QStringLiteral("00000050"),
                                            QStringLiteral("X"), QString(), formulas, copias, items);
        staging->Ejecuta();
        return *staging;
    }
    // Copy number and the columns of the workstation's rows, in order.
    static QStringList copiasDe(const QString& clave = ClaveEstacion()) {
        QStringList r;
        ado::Recordset rs =
            gDB().gCnn.Execute(QStringLiteral("SELECT * FROM AUX_MV_CPTE WHERE Usuario = '%1' ORDER BY ID")
                                   .arg(QString(clave).replace(QLatin1Char('\''), QStringLiteral("''"))));
        while (!rs.Eof()) {
            // Each row becomes 15 fields: copy, kind and COLUMNA1 to COLUMNA13. The copy number
            // comes first because the copies test replaces the first character.
            QStringList f{texto(rs.Fields(QStringLiteral("COPIA")).Value()),
                          texto(rs.Fields(QStringLiteral("Tipo")).Value())};
            for (int i = 1; i <= 13; ++i) f << texto(rs.Fields(QStringLiteral("COLUMNA%1").arg(i)).Value());
            r << f.join(QLatin1Char('|'));
            rs.MoveNext();
        }
        return r;
    }
};

TEST_F(CierreRecibo, OtherVouchersPrintedWithItArePaymentsOfTheirOwn) {
    // The receipt applies 899.50 and two credit notes the rest of the invoice; the notes count as paid.
    voucher("CB", {{"FC", "000100000101A", "899.5"}}, {caja("900")});
    otroComprobante("NC", "000100000009A", "100");
    otroComprobante("NC", "000100000009A", "0.5");         // applied twice: listed twice
    otroComprobante("NC", "000100000010A", "999", "OPG");  // under another voucher's print
    // The receipt's own application names it: left out by its stored type and number.
    ejecuta("UPDATE MV_APLICACION SET IDCOMPROBANTE = '000100000050X' WHERE TC = '  CB' AND NUMERO = '00000050'");
    const StagingRecibo& s = stage("CB");
    const QList<Fila> r = filasDe();
    // The receipt's own row and the two applications of the credit note printed with CB; the one
    // printed with OPG stays out.
    ASSERT_EQ(r.size(), 3);
    EXPECT_EQ(r[1], Fila({{}, {}, {}, "  NC", {}, "  NC 000100000009A", {}, "100,00", {}, "   1", {}, {}, {}}));
    EXPECT_EQ(r[2][7], "0,50");
    // 900 in cash plus 100 and 0.50 from the notes.
    EXPECT_EQ(s.Totales.MP, vb::Currency::parse("1000.5"));
    EXPECT_EQ(formulas[5], "Prm_ImporteMP = '1.000,50'");
    // The 0,50 by which the cash of 900 exceeds the 899,50 the receipt applies.
    EXPECT_EQ(formulas[12], "TOTAL =  '0,50'");
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(CierreRecibo, FillerRowsCountOnlyThisWorkstationsRowsAndNeverCut) {
    // A second workstation's rows of the same voucher are neither counted nor copied.
    const QString otra = QStringLiteral("PUESTO2|ANA");
    // If these two rows were counted, 5 staged rows and 12 items would get 5 fillers instead of 7
    // and end at 10.
    fila(otra, "CB", "000100000050X", "ajena");
    fila(otra, "CB", "000100000050X", "ajena");
    const auto conLineas = [](int n) {
        // Without this the lines of each round would add to those of the round before.
        ejecuta("DELETE FROM MV_ASIENTOS WHERE NUMERO = '00000050'");
        QList<Linea> l;
        for (int i = 0; i < n; ++i) l << caja("10");
        voucher("CB", {}, l);
    };
    // Rows staged, items asked for and rows expected. 5 rows are filled up to 12, 15 are not cut
    // to 12, and with -1 or 0 items nothing is added.
    for (const auto& [staged, items, total] :
         {std::tuple{5, 12, 12}, {12, 12, 12}, {15, 12, 15}, {5, -1, 5}, {5, 0, 5}}) {
        conLineas(staged);
        stageCon("CB", 1, items);
        const QStringList r = copiasDe();
        // Stops here on a wrong count, because the loop below would read past the end of the list.
        ASSERT_EQ(r.size(), total) << staged << " rows, " << items << " items";
        // Fillers: a body row with two blanks for a description.
        QStringList relleno(15);
        // Positions 0 and 1 are copy and kind, so position 5 is COLUMNA4.
        relleno[0] = relleno[1] = "1";
        relleno[5] = "  ";
        for (int i = staged; i < total; ++i) EXPECT_EQ(r[i], relleno.join('|')) << i;
    }
    // Still both there after five stagings, so clearing old rows spares the other workstation too.
    EXPECT_EQ(filas(otra), 2);
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(CierreRecibo, CopiesRepeatExactlyTheFirstCopy) {
    const QString otra = QStringLiteral("PUESTO2|ANA");
    fila(otra, "CB", "000100000050X", "ajena");
    voucher("CB", {fc101()}, {caja("900"), {"111001", "D", "100", {}, "   2", "50"}});
    otroComprobante("NC", "000100000009A", "100");
    // 3 copies of 5 rows make 15: the fillers belong to the first copy and are repeated with it.
    stageCon("CB", 3, 5);
    const QStringList r = copiasDe();
    ASSERT_EQ(r.size(), 15);
    for (int copia = 2; copia <= 3; ++copia)
        for (int i = 0; i < 5; ++i) {
            QString esperado = r[i];
            esperado.replace(0, 1, QString::number(copia));
            // Row i of a copy lies 5 rows after the same row of the copy before: copy 3 starts at
            // index 10.
            EXPECT_EQ(r[(copia - 1) * 5 + i], esperado) << "copy " << copia << " row " << i;
        }
    // The line of 100 at a rate of 50 is shown as a quantity of 2.
    EXPECT_TRUE(r[1].contains("Cotiz: 50 Cant: 2")) << r[1].toStdString();
    EXPECT_EQ(filas(otra), 1);
    // Counted over all workstations: the 5 rows of the first copy and the foreign one.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE COPIA = 1"), 6);
}

// One journal line of any kind here is enough to keep the header's first four amounts out, even
// where the journal has none of its own. SUSS is decided apart: the header's 50 is used unless the
// journal gives one.
TEST_F(CierreRecibo, HeaderWithholdingsOnlyWhereTheJournalGaveNone) {
    struct Caso {
        const char* nombre;
        QList<Linea> lineas;
        QString cabecera;  // "" for no header row
        const char *gan, *iva, *iibb, *desc, *suss;
    } casos[] = {
        {"no journal lines: all five from the header", {}, "10, 20, 30, 40, 50", "10", "20", "30", "40", "50"},
        {"journal lines without withholdings: only SUSS",
         {caja("1000")},
         "10, 20, 30, 40, 50",
         "0",
         "0",
         "0",
         "0",
         "50"},
        {"a journal withholding wins; SUSS still from the header",
         {caja("950"), {"113001", "D", "50"}},
         "10, 20, 30, 40, 50",
         "0",
         "50",
         "0",
         "0",
         "50"},
        {"the journal's SUSS wins", {{"113003", "D", "7"}}, "10, 20, 30, 40, 50", "0", "0", "0", "0", "7"},
        {"no header row: the totals stay", {}, "", "0", "0", "0", "0", "0"},
        {"Null header amounts count as zero", {}, "NULL, NULL, NULL, NULL, NULL", "0", "0", "0", "0", "0"},
    };
    // Marks account 113003 as SU, which the case with the journal's own SUSS of 7 relies on.
    ejecuta("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'CTA_RET_OTRA_113003', 'SU')");
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        voucher("CB", {fc101()}, c.lineas);
        if (!c.cabecera.isEmpty()) cabecera("CB", c.cabecera);
        const TotalesRecibo& t = stage("CB").Totales;
        EXPECT_EQ(t.RetGanancias, vb::Currency::parse(c.gan));
        EXPECT_EQ(t.RetIVA, vb::Currency::parse(c.iva));
        EXPECT_EQ(t.RetIBrtos, vb::Currency::parse(c.iibb));
        EXPECT_EQ(t.Descuentos, vb::Currency::parse(c.desc));
        EXPECT_EQ(t.RetSUSS, vb::Currency::parse(c.suss));
        EXPECT_EQ(formulas[9], "Prm_RetSUSS = '" + ImporteFormula(t.RetSUSS) + "'");
        // The three deletes take away this round's input; a header left behind would give amounts
        // to the case that has no header row.
        ejecuta("DELETE FROM MV_APLICACION WHERE NUMERO = '00000050'");
        ejecuta("DELETE FROM MV_ASIENTOS WHERE NUMERO = '00000050'");
        ejecuta("DELETE FROM V_MV_CPTE WHERE NUMERO = '00000050'");
    }
    EXPECT_TRUE(op.prompts().isEmpty());
}
