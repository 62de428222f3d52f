// Printing the staged detail sections: the work order's rich-text task description in its PDF, and the order (NP)
// sent after each copy to the printers of its article categories.
#include "ImpresionTest.h"
#include "ControlInformes.h"

#include "data/Configuracion.h"
#include "printing/GeneraAuxiliarComprobantes.h"
#include "printing/ImprimirComprobante.h"

class ImpresionDetalleTest : public ImpresionTest {
protected:
    // Stages and prints the voucher as the voucher print entry does.
    static void imprime(const QString& tc, const QString& id, int16_t destino = -1) {
        QString t = tc;
        GeneraAuxiliarComprobantes(t, id.mid(0, 4), id.mid(4, 8), id.mid(12, 1), "0", 3, "", "", "", "", {}, {}, "");
        QStringList orden{QString()};
        QString seleccion;
        bool contable = false;
        ImprimirComprobante(t, id, QStringLiteral("0"), tc.trimmed(), orden, seleccion, {QString()}, destino, false,
                            QString(), QString(), contable, false);
    }
    QStringList textos() {
        QStringList t;
        for (int i = 0; i < ventanas().size(); ++i)
            t << texto(ventanas()[i], tempFile(QStringLiteral("v%1.pdf").arg(i)));
        return t;
    }
};

TEST_F(ImpresionDetalleTest, TheWorkOrderPrintsItsRichTextTaskWithItsAccents) {
    report::gImpresorReportes().setArchivoDestino(tempFile(QStringLiteral("ot.pdf")));
    imprime("OT", "000100000001X", report::gImpresorReportes().DestinoArchivo());
    const QString pdf = textoDePdf(tempFile(QStringLiteral("ot.pdf")));
    if (qEnvironmentVariableIsSet("UNIDARIOS_ESCRIBE_REFERENCIA")) {
        QFile f(QStringLiteral(UNIDARIOS_FIXTURES "/printing/OT-X.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdf.toUtf8());
    }
    EXPECT_EQ(pdf, referencia(QStringLiteral("OT-X.txt")));
    for (const char* t : {"Detalles de Tareas a Realizar", "01:30", "18.000,00", "Revisión de frenos",
                          "Revisión de pastillas y discos del", "camión, área trasera.", "Próxima revisión", "qué",
                          "revisar segun el plan."})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(t))) << t << "\n" << pdf.toStdString();
    // The RTF itself never shows, nor zeros beside its further lines, nor the staging's "." of no observation.
    EXPECT_FALSE(pdf.contains(QLatin1String("rtf1")));
    EXPECT_FALSE(pdf.contains(QRegularExpression(QStringLiteral("\\s0\\s+0\\s+0\\s"))));
    EXPECT_FALSE(pdf.contains(QRegularExpression(QStringLiteral("\\n\\.\\n"))));
    EXPECT_EQ(ValoresTras(pdf, QStringLiteral("T1")).mid(1), QStringList({"01:30", "12.000,00", "18.000,00"}));
    EXPECT_EQ(ValorTras(pdf, QStringLiteral("Total  ")), QStringLiteral("33.000,00"));
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(ImpresionDetalleTest, TheBInvoicesLinesNetAndVatAddUpToItsTotal) {
    report::gImpresorReportes().setArchivoDestino(tempFile(QStringLiteral("fcb.pdf")));
    imprime("FC", "000100000020B", report::gImpresorReportes().DestinoArchivo());
    const QString pdf = textoDePdf(tempFile(QStringLiteral("fcb.pdf")));
    PngDeArtefacto(tempFile(QStringLiteral("fcb.pdf")), QStringLiteral("factura-B-0001-00000020"));
    // The business unit's name, the kind of voucher and the copy's caption.
    EXPECT_TRUE(pdf.contains(QStringLiteral("Transportes del Litoral - Santa Fe"))) << pdf.toStdString();
    EXPECT_TRUE(pdf.contains(QStringLiteral("FACTURA")));
    EXPECT_TRUE(pdf.contains(QRegularExpression(QStringLiteral("\\n\\s*ORIGINAL\\n")))) << pdf.toStdString();
    EXPECT_EQ(ValorTras(pdf, QStringLiteral("Cliente:")), QStringLiteral("Consumidor final"));
    EXPECT_EQ(ValorTras(pdf, QStringLiteral("IVA: ")), QStringLiteral("Consumidor Final"));
    EXPECT_EQ(ValorTras(pdf, QStringLiteral("Fecha:")), QStringLiteral("02/12/2026"));
    // Lines with their VAT (242 + 484 + 55.250), and the header's net and VAT: each adds up to the total.
    EXPECT_EQ(ValoresTras(pdf, QStringLiteral("Filtro de aceite")).last(), QStringLiteral("242,00"));
    EXPECT_EQ(ValoresTras(pdf, QStringLiteral("Pastillas de freno")).last(), QStringLiteral("484,00"));
    EXPECT_EQ(ValoresTras(pdf, QStringLiteral("Disco de freno ventilado")).last(), QStringLiteral("55.250,00"));
    EXPECT_EQ(ValorTras(pdf, QStringLiteral("Neto gravado")), QStringLiteral("50.600,00"));
    EXPECT_EQ(ValorTras(pdf, QStringLiteral("IVA  ")), QStringLiteral("5.376,00"));
    EXPECT_EQ(ValorTras(pdf, QStringLiteral("Total  ")), QStringLiteral("55.976,00"));
    EXPECT_TRUE(op.prompts().isEmpty());
}

class TicketsTest : public ImpresionDetalleTest {
protected:
    void SetUp() override {
        ImpresionDetalleTest::SetUp();
        // The second copy prints from a form of its own, so the screen shows both copies.
        const QString carpeta = report::gImpresorReportes().CarpetaReportes();
        QFile::copy(carpeta + QStringLiteral("/NP.rpt"), carpeta + QStringLiteral("/NP-Duplicado.rpt"));
        ejecuta(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2) VALUES ('NP-X', 'NP.rpt', '%1')")
                    .arg(carpeta + QStringLiteral("/NP-Duplicado.rpt")));
    }
};

TEST_F(TicketsTest, EachCopyOfAnOrderIsFollowedByOneTicketPerPrinterRow) {
    imprime("NP", "000100000030X");
    const QStringList t = textos();
    ASSERT_EQ(t.size(), 6);
    const char* leyendas[] = {"ORIGINAL", "DUPLICADO"};
    for (int copia = 0; copia < 2; ++copia) {
        SCOPED_TRACE(leyendas[copia]);
        const QString orden = t[copia * 3], cocina = t[copia * 3 + 1], deposito = t[copia * 3 + 2];
        for (const QString& x : {orden, cocina, deposito}) EXPECT_TRUE(x.contains(QLatin1String(leyendas[copia])));
        for (const char* a : {"A100", "B200", "C300"}) EXPECT_TRUE(orden.contains(QLatin1String(a)));
        // Categories 5 and 12 of unit 1 to the kitchen, category 7 to the store.
        EXPECT_TRUE(cocina.contains("A100") && cocina.contains("B200") && !cocina.contains("C300")) << cocina.toStdString();
        EXPECT_TRUE(deposito.contains("C300") && !deposito.contains("A100") && !deposito.contains("B200"));
        EXPECT_FALSE(cocina.contains(QString::fromUtf8("Insumos - Materiales")));
    }
    // The last row's printer stays set on the report object.
    EXPECT_EQ(report::gImpresorReportes().NombreImpresora(), "DEPOSITO");
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(TicketsTest, ThePrinterOfEachCopyIsSetAgainAfterTheTickets) {
    ejecuta("UPDATE TA_CONFIG_IMP_CPTE SET impresora = 'NoExiste|LPT9', DestinoDefault = 'Impresora' WHERE TC = '  NP'");
    // No printer of these names exists: each print reports the printer it was sent to, and goes on.
    const char* impresoras[] = {"NoExiste", "COCINA", "DEPOSITO", "NoExiste", "COCINA", "DEPOSITO"};
    for (const char* i : impresoras) op.answer(5, QString::fromLatin1(i));
    imprime("NP", "000100000030X");
    ASSERT_EQ(op.prompts().size(), 6);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
    EXPECT_EQ(report::gImpresorReportes().NombreImpresora(), "DEPOSITO");
}

TEST_F(TicketsTest, RowsThatSelectNothingAndElectronicOrdersPrintNoTicket) {
    // A row without "|", one without codes, one whose articles are not in the order; a printer text without "|" is
    // the printer's name.
    ejecuta("DELETE FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS%'");
    ejecuta("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', 'NPS_IMPRESION_A', 'X|1', '5')");
    ejecuta("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', 'NPS_IMPRESION_B', 'X|1', ' , |')");
    ejecuta("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('DATOS', 'NPS_IMPRESION_C', 'X|1', '99|')");
    ejecuta("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('OTRO', 'NPSXIMPRESION_D', 'X|1', '5|')");
    ejecuta("INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR, VALORAUX) VALUES ('OTRO', 'NPS_IMPRESION_E', "
            "'Barra 2', '|1')");
    imprime("NP", "000100000030X");
    // Unit 1 alone selects every article, from any group; "NPSX..." is no ticket row.
    ASSERT_EQ(ventanas().size(), 4);
    EXPECT_EQ(report::gImpresorReportes().NombreImpresora(), "Barra 2");

    for (QWidget* w : ventanas()) delete w;
    // An electronic order, printed from its own form (no electronic forms folder here): the copy alone.
    ejecuta("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'RUTA_FORMULARIOS_EFACTURA'");
    ejecuta("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, Fecha_CPTE, CAE) VALUES ('  NP', '000100000030X', "
            "'20261203', '1234')");
    imprime("NP", "000100000030X");
    EXPECT_EQ(ventanas().size(), 1);
    EXPECT_TRUE(op.prompts().isEmpty());
}
