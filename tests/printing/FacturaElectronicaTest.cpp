// The demo's electronic invoice staged and printed as the voucher print entry does: its rows in print order with the
// voucher-wide columns, its QR row, and the printed PDF against a committed reference with its three images.
#include "ImpresionTest.h"
#include "ControlInformes.h"

#include "printing/GeneraAuxiliarComprobantes.h"
#include "printing/ImprimirComprobante.h"
#include "printing/LecturaImpresion.h"

#include <QProcess>

namespace {

// Follows one voucher through two stages: the stager fills AUX_MV_CPTE and AUX_MV_CPTEQR, then the
// printer turns those rows into a PDF. Both tests therefore stage first, under this
// thirteen-character identity: branch 0003, number 00000045, letter A. The QR code and the
// embedded images are read by running zbarimg and pdfimages, so both programs must be installed.
const QString kId = QStringLiteral("000300000045A");

// Neither the wait's result nor the exit code is looked at: a program that cannot start gives
// empty text, and the failure shows up in the caller's expectations.
QString Ejecuta(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

class FacturaElectronicaTest : public ImpresionTest {
protected:
    static void stage() {
        // A variable, not a literal, because the stager writes the stored type back into it,
        // left-padded to four characters.
        QString tc = QStringLiteral("FC");
        GeneraAuxiliarComprobantes(tc, kId.mid(0, 4), kId.mid(4, 8), kId.mid(12, 1), "0", 3, "", "", "", "", {}, {},
                                   "");
        EXPECT_EQ(tc, "  FC");
    }
};

TEST_F(FacturaElectronicaTest, StagedRowsInPrintOrderWithTheVoucherWideColumns) {
    stage();
    // Staging again must replace the first run's rows; otherwise the eight rows below would be
    // sixteen and the QR count two.
    stage();
    ado::Recordset rs;
    gDB().AbrirRecordset(QStringLiteral("SELECT * FROM AUX_MV_CPTE WHERE IdComprobante = '%1' ORDER BY ID").arg(kId), rs);
    QStringList filas;
    for (; !rs.Eof(); rs.MoveNext()) {
        auto campo = [&](const char* c) { return TextoDe(rs, QString::fromLatin1(c)); };
        EXPECT_EQ(campo("IMPORTEENLETRAS"),
                  QString::fromUtf8(" un mil doscientos treinta y cuatro Dólares con 56/100"));
        EXPECT_EQ(campo("Encabezado"), QString::fromUtf8("Entrega en depósito de O'Higgins 1520, Rosario"));
        // The column is compared with its padding: the text is filled with blanks up to 250
        // characters.
        EXPECT_EQ(campo("FormaDePago"), QStringLiteral("Transferencia bancaria a 30 días").leftJustified(250));
        // Seccion, COLUMNA2 and PieDePagina are joined without a separator, so the expected list
        // shows their text but not which of the three held it.
        filas << campo("Tipo") + QLatin1Char('|') + campo("Seccion") + campo("COLUMNA2") + campo("PieDePagina") +
                     QLatin1Char('|') + campo("COLUMNA6") + QLatin1Char('|') + campo("COLUMNA12");
    }
    EXPECT_EQ(filas, QStringList({"|||", "3|||", "M|Otros Conceptos - Observaciones - Comentarios||",
                                  "3|||", "OC|Flete Rosario - Santa Fe|500,00|18/11/2026",
                                  "OC|Seguro de carga del chofer DAngelo|300,00|18/11/2026",
                                  QString::fromUtf8("OC|Peaje autopista Rosario - Córdoba|220,30|25/11/2026"),
                                  QString::fromUtf8("|Pago a 30 días de la fecha de factura||")}));
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTEQR WHERE IdComprobante = '%1'").arg(kId)), 1);
    // The query names no voucher, so it relies on the QR table holding just the row counted above.
    EXPECT_EQ(vb::CStr(valor("SELECT muestra_logo FROM AUX_MV_CPTEQR")), "CE");
    EXPECT_TRUE(op.unexpected().isEmpty());
}

TEST_F(FacturaElectronicaTest, PrintedWithItsQrTheAuthoritysImageAndTheLogo) {
    stage();
    // The QR carries the dollar and the day's rate.
    const vb::Variant qr = valor("SELECT QR_AFIP FROM AUX_MV_CPTEQR");
    ASSERT_TRUE(qr.isBytes());
    escribe(tempFile(QStringLiteral("qr.png")), qr.bytesValue());
    // With --raw the tool prints the bare payload, without the symbol type in front.
    const QString contenido = Ejecuta(QStringLiteral("zbarimg"), {"--raw", "-q", tempFile(QStringLiteral("qr.png"))}).trimmed();
    // The JSON travels in base64 after "?p="; without that mark the section is empty and the
    // comparison below fails too.
    const QByteArray json = QByteArray::fromBase64(contenido.section(QStringLiteral("?p="), 1).toLatin1());
    EXPECT_TRUE(contenido.startsWith(QLatin1String("https://www.afip.gob.ar/fe/qr/?p="))) << contenido.toStdString();
    // Compared byte by byte, so key order and number format count: branch 0003 must appear as 3
    // and number 00000045 as 45.
    EXPECT_EQ(json, "{\"ver\":1,\"fecha\":\"2026-12-01\",\"cuit\":30700000008,\"ptoVta\":3,\"tipoCmp\":0,"
                    "\"nroCmp\":45,\"importe\":1234.56,\"moneda\":\"DOL\",\"ctz\":1050.5,\"tipoDocRec\":0,"
                    "\"nroDocRec\":30708112224,\"tipoCodAut\":\"A\",\"codAut\":76123456789012}");

    report::gImpresorReportes().setArchivoDestino(tempFile(QStringLiteral("efc.pdf")));
    // Named variables because the printer takes arguments by reference and can change them, such
    // as the selection, the destination and the accounting flag.
    QStringList orden{QString()};
    QString seleccion;
    bool contable = false;
    int16_t destino = report::gImpresorReportes().DestinoArchivo();
    ImprimirComprobante(QStringLiteral("  FC"), kId, QStringLiteral("0"), QStringLiteral("FC"), orden, seleccion,
                        {QString()}, destino, false, QString(), QString(), contable, false);
    const QString texto = textoDePdf(tempFile(QStringLiteral("efc.pdf")));
    // With this variable set, the run rewrites the reference from its own output, so the
    // comparison below then proves nothing; check the new text before committing it. The file
    // closes at the end of this block, before it is read again.
    if (qEnvironmentVariableIsSet("UNIDARIOS_ESCRIBE_REFERENCIA")) {
        QFile f(QStringLiteral(UNIDARIOS_FIXTURES "/printing/eFC-A.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto.toUtf8());
    }
    QFile ref(QStringLiteral(UNIDARIOS_FIXTURES "/printing/eFC-A.txt"));
    ASSERT_TRUE(ref.open(QIODevice::ReadOnly));
    EXPECT_EQ(texto, QString::fromUtf8(ref.readAll()));
    PngDeArtefacto(tempFile(QStringLiteral("efc.pdf")), QStringLiteral("factura-electronica-A-0003-00000045"));
    // The copy's caption; the company under the CUIT its QR code carries; the lines, net and VAT adding up.
    EXPECT_TRUE(texto.contains(QStringLiteral("ORIGINAL")));
    EXPECT_EQ(ValorTras(texto, QStringLiteral("CUIT:")), QStringLiteral("30-70000000-8"));
    EXPECT_EQ(ValorTras(texto, QStringLiteral("Cliente:")), QString::fromUtf8("Agroexport Paraná S.A."));
    // The trailing blank makes this a different label from the company's: it finds the customer's
    // CUIT, the one the QR carries as nroDocRec.
    EXPECT_EQ(ValorTras(texto, QStringLiteral("CUIT: ")), QStringLiteral("30-70811222-4"));
    EXPECT_EQ(ValorTras(texto, QStringLiteral("IVA:")), QStringLiteral("Responsable Inscripto"));
    EXPECT_EQ(ValorTras(texto, QStringLiteral("Fecha:")), QStringLiteral("01/12/2026"));
    // The three staged lines, 500,00 + 300,00 + 220,30, give 1.020,30; 21% of that rounds to
    // 214,26, and together they make 1.234,56.
    EXPECT_EQ(ValorTras(texto, QStringLiteral("Neto gravado")), QStringLiteral("1.020,30"));
    EXPECT_EQ(ValorTras(texto, QStringLiteral("IVA  ")), QStringLiteral("214,26"));
    EXPECT_EQ(ValorTras(texto, QStringLiteral("Total  ")), QStringLiteral("1.234,56"));
    for (const char* t : {"un mil doscientos treinta y cuatro Dólares con 56/100", "O'Higgins 1520",
                          "Seguro de carga del chofer DAngelo", "Pago a 30 días", "Transferencia bancaria",
                          "76123456789012"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;
    // The logo centred, the QR code and the authority's image: three images (after pdfimages' two header lines).
    const QStringList imagenes = Ejecuta(QStringLiteral("pdfimages"), {"-list", tempFile(QStringLiteral("efc.pdf"))})
                                     .trimmed()
                                     .split(QLatin1Char('\n'));
    // Trimming the output matters to this count: a final newline would add an empty sixth entry.
    EXPECT_EQ(imagenes.size(), 5) << imagenes.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(op.prompts().isEmpty());
}
