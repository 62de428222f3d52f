// The voucher print entry: which stager and which report file each type reaches, bad input, and "&Ver Comprobante"
// in the running program's expense view printing a cash expense and the demo payment order.
#include "ReciboTest.h"

#include "../fleet/PrincipalTest.h"
#include "../printing/ControlInformes.h"

#include "data/OrigenReportes.h"
#include "platform/report/ImpresorReportes.h"
#include "printing/ImprimirComprobante.h"
#include "receipts/GeneraAuxiliarRecibo.h"
#include "receipts/ImprimirComprobanteGenerico.h"

#include <QFile>

namespace {

QString referenciaRecibo(const QString& nombre) { return ReferenciaFixture(QStringLiteral("receipts/") + nombre); }

// Compares a printout with its committed reference (UNIDARIOS_ESCRIBE_REFERENCIA writes it anew).
void comoReferencia(const QString& impreso, const QString& nombre) {
    if (qEnvironmentVariableIsSet("UNIDARIOS_ESCRIBE_REFERENCIA")) {
        QFile f(QStringLiteral(UNIDARIOS_FIXTURES "/receipts/") + nombre);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(impreso.toUtf8());
    }
    EXPECT_EQ(impreso, referenciaRecibo(nombre));
}

// The named value lines of a printed receipt or payment order: who ("Cliente:" or "Proveedor:"), number and date,
// the totals of documents, balances, applied and means of payment, the income-tax withholding, the words and the
// advance, each amount in the regional format.
struct Valores {
    const char* quien;
    const char* nombre;
    const char* numero;
    const char* fecha;
    QStringList totales;
    const char* ganancias;
    const char* letras;
};
void esperaValores(const QString& p, const Valores& v) {
    EXPECT_EQ(ValorTras(p, QString::fromUtf8(v.quien)), QString::fromUtf8(v.nombre));
    EXPECT_EQ(ValorTras(p, QString::fromUtf8("N°")), QString::fromUtf8(v.numero));
    EXPECT_EQ(ValorTras(p, "Fecha:"), QString::fromUtf8(v.fecha));
    EXPECT_EQ(ValoresTras(p, "Total comprobantes"),
              QStringList({v.totales.value(0), v.totales.value(1), v.totales.value(2), "Total valores",
                           v.totales.value(3)}));
    EXPECT_EQ(ValorTras(p, QString::fromUtf8("Retención Ganancias:")), QString::fromUtf8(v.ganancias));
    EXPECT_EQ(ValorTras(p, "Son:"), QString::fromUtf8(v.letras));
    // Whatever was paid beyond what was applied; none here, written as an amount all the same.
    EXPECT_EQ(ValorTras(p, "Anticipo:"), "0,00");
}

}  // namespace

class ImprimirGenerico : public ReciboTest {
protected:
    // Prints as the main window does; the type as the caller's variable holds it afterwards.
    QString imprime(const QString& tc, const QString& id) {
        QString TC = tc, filtro;
        ImprimirComprobanteGenerico(TC, id, filtro);
        return TC;
    }
    QString titulo() const { return ventanas().isEmpty() ? QString() : ventanas().last()->windowTitle(); }
    void cierraVentanas() {
        for (QWidget* w : ventanas()) delete w;
    }
};

TEST_F(ImprimirGenerico, EachTypeReachesItsStagerAndReportFile) {
    comprobante("OPG", "000100000050X");
    struct Caso {
        const char* tc;
        const char* trimmed;
        const char* ventana;
        int filasRecibo;
    };
    const Caso casos[] = {
        {" cb ", "cb", "Vista previa - CB", 1},  {"CBCT", "CBCT", "Vista previa - CB", 1},
        {"CBFP", "CBFP", "Vista previa - CB", 1}, {"PG", "PG", "Vista previa - LiqOPG", 1},
        {"pgfp", "pgfp", "Vista previa - LiqOPG", 1}, {"OPG ", "OPG", "Vista previa - OPG", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tc);
        voucher(c.trimmed, {fc101()}, {caja("1000")});
        EXPECT_EQ(imprime(c.tc, "000100000050X"), c.trimmed);
        EXPECT_EQ(titulo(), c.ventana);
        EXPECT_EQ(cuenta("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE Tipo = '1' AND TC = '" + TCAlmacenado(c.trimmed) +
                         "'"),
                  c.filasRecibo);
        const QString impreso = textoDeVistaPrevia(ventanas().last(), tempFile("recibo.pdf"));
        EXPECT_TRUE(impreso.contains("FC-000100000101A")) << impreso.toStdString();
        EXPECT_TRUE(impreso.contains("1.000,00")) << impreso.toStdString();
        cierraVentanas();
        ejecuta("DELETE FROM MV_APLICACION WHERE NUMERO = '00000050'");
        ejecuta("DELETE FROM MV_ASIENTOS WHERE NUMERO = '00000050'");
    }
    // Any other type goes through the voucher stager and its own form.
    fila(ClaveEstacion(), "CB", "000100000050X", "anterior");
    EXPECT_EQ(imprime("FC", "000100000101A"), "FC");
    EXPECT_EQ(titulo(), "Vista previa - FC");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE TC = '  CB'"), 0);
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(ImprimirGenerico, BadInputPrintsWhatIsFoundAndSaysWhatIsMissing) {
    // A type no form is made for: the printer says so.
    op.answer(1, "No se encuentra el Formulario");
    EXPECT_EQ(imprime("ZZ", "000100000001X"), "ZZ");
    EXPECT_TRUE(ventanas().isEmpty());
    // A short identity: nothing staged, an empty form, no crash.
    EXPECT_EQ(imprime("PG", "0001"), "PG");
    EXPECT_EQ(filas(ClaveEstacion()), 0);
    ASSERT_EQ(ventanas().size(), 1);
    EXPECT_FALSE(textoDeVistaPrevia(ventanas()[0], tempFile("corto.pdf")).contains("FCC"));
    // An account the chart does not hold is passed over.
    voucher("CB", {fc101()}, {{"999999", "D", "1000"}});
    imprime("CB", "000100000050X");
    EXPECT_EQ(filasDe(), QList<Fila>{fila("05/03/2026", "  FC-000100000101A", "1000,00", "1000,00", "0,00")});
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

TEST_F(ImprimirGenerico, AnOpgAndACbPrintTheirOwnForms) {
    comprobante("OPG", "000100000050X");
    voucher("OPG", {fc103()}, {caja("200", "H"), {"213001", "H", "50"}});
    imprime("OPG", "000100000050X");
    ASSERT_EQ(titulo(), "Vista previa - OPG");
    const QString opg = textoDeVistaPrevia(ventanas().last(), tempFile("opg.pdf"));
    comoReferencia(opg, "OPG-X.txt");
    // The withholding of 50 counts as paid: 250 against 250 applied.
    esperaValores(opg, {"Proveedor:", "Cliente de prueba", "0001-00000050 X", "01/04/2026",
                        {"250,00", "0,00", "250,00", "200,00"}, "50,00", "Doscientos Pesos Con 00/100"});
    cierraVentanas();

    comprobante("CB", "000100000050X");
    voucher("CB", {fc101(), fc102()}, {caja("1500"), {"113001", "D", "0"}});
    imprime("CB", "000100000050X");
    ASSERT_EQ(titulo(), "Vista previa - CB");
    const QString cb = textoDeVistaPrevia(ventanas().last(), tempFile("cb.pdf"));
    comoReferencia(cb, "CB-X.txt");
    esperaValores(cb, {"Cliente:", "Cliente de prueba", "0001-00000050 X", "01/04/2026",
                       {"1.500,00", "0,00", "1.500,00", "1.500,00"}, "0,00", "Un Mil Quinientos Pesos Con 00/100"});
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(ImprimirGenerico, TheDemoReceiptByCardAndDollarsAndEachCopyOnItsPage) {
    imprime("CB", "000100000045X");
    ASSERT_EQ(titulo(), "Vista previa - CB");
    const QString impreso = textoDeVistaPrevia(ventanas().last(), tempFile("cb45.pdf"));
    comoReferencia(impreso, "CB-45.txt");
    PngDeArtefacto(tempFile("cb45.pdf"), "recibo-CB-0001-00000045-X");
    for (const char* t : {"FC-000100000321A", "Tarjeta Visa(Propio)", "VX-004512", "Socio: 4509", "Nº Cuotas 3",
                          "150.000,00", "Caja en dólares", "Cotiz: 1000 Cant: 200", "200.000,00", "Página 1 de 1"})
        EXPECT_TRUE(impreso.contains(QString::fromUtf8(t))) << t;
    esperaValores(impreso, {"Cliente:", "Transportes del Litoral SRL", "0001-00000045 X", "10/04/2026",
                            {"350.000,00", "0,00", "350.000,00", "350.000,00"}, "0,00",
                            "Trescientos Cincuenta Mil Pesos Con 00/100"});
    EXPECT_EQ(ValorTras(impreso, "CUIT: "), "30-71234567-8");
    EXPECT_EQ(ValorTras(impreso, "IVA:"), "Responsable Inscripto");
    cierraVentanas();

    // Two copies: the second repeats the first on a page of its own, with its titles and totals.
    QStringList extra{QString()}, formulasImpresion{QString()};
    GeneraAuxiliarRecibo_PagoCobranza("CB", "0001", "00000045", "X", QString(), extra, 2, -1);
    QString tc = QStringLiteral("CB"), seleccion;
    int16_t destino = 0;
    bool contable = false;
    ImprimirComprobante(tc, "000100000045X", "0", "CB", formulasImpresion, seleccion, extra, destino, false, QString(),
                        QString(), contable, false);
    ASSERT_EQ(titulo(), "Vista previa - CB");
    const QString copias = textoDeVistaPrevia(ventanas().last(), tempFile("cb45-2.pdf"));
    EXPECT_EQ(copias.count("Página 1 de 2"), 1) << copias.toStdString();
    EXPECT_EQ(copias.count("Página 2 de 2"), 1);
    EXPECT_EQ(copias.count("VX-004512"), 2);
    EXPECT_EQ(copias.count("Anticipo:"), 2);
    EXPECT_EQ(copias.count("Comprobantes aplicados"), 2);
    EXPECT_TRUE(op.prompts().isEmpty());
}

class VerComprobantePrincipal : public PrincipalTest {
protected:
    void SetUp() override {
        PrincipalTest::SetUp();
        InstalaOrigenReportes();
    }
    void TearDown() override {
        for (QWidget* w : report::gImpresorReportes().VentanasVistaPrevia()) delete w;
        PrincipalTest::TearDown();
    }
    // The program's start with the voucher print installed, the expense view of March 2026 shown.
    FrmPrincipalUnidarios& gastosDeMarzo() {
        FrmPrincipalUnidarios& f = arranca();
        InstalaServicios(ServicioImpresion);
        driver->choose(f.cboVista, indice(f.cboVista, "Gastos"));
        f.FhOcx1.CargarPeriodo(QString(), "01/03/2026", "31/03/2026");
        driver->click(f.cmdRecargar);
        return f;
    }
    void elige(FrmPrincipalUnidarios& f, const QString& comprobante) {
        const int fila = int(columna(f, "COMPROBANTE").indexOf(comprobante)) + 1;
        ASSERT_GT(fila, 0) << comprobante.toStdString();
        driver->clickCell(*f.QmDbGridA1.MsFlexGrid, fila, 1);
    }
    static QList<QWidget*> ventanas() { return report::gImpresorReportes().VentanasVistaPrevia(); }
};

TEST_F(VerComprobantePrincipal, ACashExpensePrintsItsEntryAndThePaymentOrderItsForm) {
    FrmPrincipalUnidarios& f = gastosDeMarzo();
    const QString cja = columna(f, "COMPROBANTE").value(columna(f, "tc").indexOf("CJA"));
    ASSERT_FALSE(cja.isEmpty());
    elige(f, cja);
    driver->click(f.cmdVerCpt);
    ASSERT_EQ(ventanas().size(), 1);
    EXPECT_EQ(ventanas()[0]->windowTitle(), "Vista previa - Asientos");
    EXPECT_TRUE(textoDeVistaPrevia(ventanas()[0], tempFile("cja.pdf")).contains(cja.mid(4, 8)));

    elige(f, "000100000001X");
    driver->click(f.cmdVerCpt);
    ASSERT_EQ(ventanas().size(), 2);
    EXPECT_EQ(ventanas()[1]->windowTitle(), "Vista previa - LiqOPG");
    const QString impreso = textoDeVistaPrevia(ventanas()[1], tempFile("pg.pdf"));
    comoReferencia(impreso, "LiqOPG-PG.txt");
    PngDeArtefacto(tempFile("pg.pdf"), "orden-de-pago-PG-0001-00000001-X");
    // Cash, an own cheque, a transfer and the supplier's credit note printed with it; the words and the advance.
    for (const char* t : {"ORDEN DE PAGO", "FCC-000300001234A", "16/03/2026", "121.000,00", "Caja", "75.000,00",
                          "(Propio)", "00012345", "20/04/2026", "20.000,00", "TR-778", "15.000,00", "NCC 000300000077A",
                          "5.000,00", "Recibí conforme:", "aclaración de quien recibe"})
        EXPECT_TRUE(impreso.contains(QString::fromUtf8(t))) << t;
    // The words are those of the means of payment, the supplier's credit note of 5.000 included.
    esperaValores(impreso, {"Proveedor:", "Taller Diesel Santo Tomé", "0001-00000001 X", "20/03/2026",
                            {"121.000,00", "0,00", "121.000,00", "115.000,00"}, "6.000,00",
                            "Ciento Quince Mil Pesos Con 00/100"});
    EXPECT_EQ(ValorTras(impreso, "CUIT: "), "20-22334455-6");
    EXPECT_EQ(ValorTras(impreso, "IVA:"), "Responsable Inscripto");
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}
