// The report object end to end: rows staged in an embedded database, report files of tests/fixtures/report,
// PDFs read back with pdftotext, preview windows, the printer and the mail program.
#include "TestEnv.h"

#include "ReportTesting.h"

#include "platform/ado/Connection.h"
#include "platform/report/DataSource.h"
#include "platform/report/ImpresorReportes.h"
#include "platform/report/ReportRenderer.h"
#include "platform/report/RichText.h"
#include "platform/vb/Error.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocument>
#include <QThread>

#include <functional>

using namespace report;
using namespace report::testing;

namespace {

// Runs a program to its end and returns its standard output. Failures are EXPECTs, so the caller
// still gets a text, perhaps an empty one, and its own checks go on. Standard error appears in the
// failure message alone and is not mixed into the result.
QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": " << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// With -layout the words keep their places on the line, so a row's columns come out side by side
// and a pattern such as `Mov 101\s+Gasoil` can match them; "-" sends the text to standard output.
QString pdfText(const QString& pdf) { return run("pdftotext", {"-layout", pdf, "-"}); }

// The pages of a PDF as text, and the size of its first page in points.
QStringList pdfPages(const QString& pdf) {
    // pdftotext ends each page with a form feed, so two pages split into three pieces, the last
    // one blank. Just that one piece is dropped, and an empty output gives no pages at all.
    QStringList pages = pdfText(pdf).split(u'\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

QSizeF pdfPageSize(const QString& pdf) {
    // A line such as "Page size: 226.77 x 300 pts" gives 226.77 by 300. Without a match the result
    // is an invalid size of -1 by -1, which fails the callers' range checks.
    const auto m = QRegularExpression(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)").match(run("pdfinfo", {pdf}));
    return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

QByteArray pngBytes() {
    QImage img(40, 20, QImage::Format_RGB32);
    img.fill(Qt::darkBlue);
    QByteArray bytes;
    // The buffer writes straight into `bytes`, so the array holds the whole PNG once save returns.
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

}  // namespace

// Gives each test its own rows and its own output. SetUp creates the three tables the report files
// read, with two accounts and no movements, makes the connection the source of report data and
// sends prints to a PDF in the test's folder. Tests then insert movements, call Imprimir and read
// the PDF back; those that need another destination or folder set it themselves.
class ImpresorReportesTest : public UnidariosTest {
protected:
    void SetUp() override {
        UnidariosTest::SetUp();
        cn.Open("Provider=SQLOLEDB;Server=(embebido);Database =INFORMES");
        cn.Execute(
            "CREATE TABLE RPT_MOVIMIENTOS (ID int NOT NULL PRIMARY KEY, TC varchar(4) NULL, NUMERO int NULL, "
            "DETALLE varchar(60) NULL, IMPORTE money NULL, CUENTA varchar(10) NULL, NOTA text NULL, "
            "IMAGEN image NULL)");
        cn.Execute("CREATE TABLE RPT_CUENTAS (CODIGO varchar(10) NOT NULL PRIMARY KEY, DESCRIPCION varchar(40) NULL)");
        cn.Execute("CREATE TABLE RPT_OBS (ID_MOV int NOT NULL, LINEA int NOT NULL, TEXTO varchar(100) NULL)");
        cn.Execute(
            "INSERT INTO RPT_CUENTAS (CODIGO, DESCRIPCION) VALUES ('1.1', 'Caja')\n"
            "INSERT INTO RPT_CUENTAS (CODIGO, DESCRIPCION) VALUES ('1.2', 'Banco')");
        // The data source is set by a free function and not on `impresor`, so it outlives the
        // fixture's members unless TearDown clears it.
        setDataSource(std::make_shared<AdoDataSource>(cn));
        impresor.setCarpetaReportes(kFixtures);
        impresor.setDestino(impresor.DestinoArchivo());
        impresor.setArchivoDestino(tempFile("salida.pdf"));
    }

    void TearDown() override {
        // Printing to the screen does not wait for the window to close, so a test can end with
        // previews still open; they are deleted here before the data source and the connection go.
        for (QWidget* w : impresor.VentanasVistaPrevia()) delete w;
        setDataSource(nullptr);
        cn.Close();
        UnidariosTest::TearDown();
    }

    void movement(int id, const QString& tc, int numero, const QString& detalle, const QString& importe,
                  const QString& cuenta = "NULL") {
        // The values go into the SQL as they are. Quotes inside `detalle` must already be doubled,
        // `importe` is a bare number with a decimal point ("1500.5"), and `cuenta` brings its own
        // quotes ("'1.1'") so that its default can be a plain NULL. The last three are filled by
        // one arg call, so a "%1" inside the detail is not taken for a place marker.
        cn.Execute(QString("INSERT INTO RPT_MOVIMIENTOS (ID, TC, NUMERO, DETALLE, IMPORTE, CUENTA) "
                           "VALUES (%1, '%2', %3, '%4', %5, %6)")
                       .arg(id)
                       .arg(tc)
                       .arg(numero)
                       .arg(detalle, importe, cuenta));
    }

    QString pdf() const { return impresor.ArchivoDestino(); }

    // Pixels of the report's one page that differ from those of the one page of `drawn`, at `dpi` and, when `top`
    // is given, in that many millimetres from the top; -1 when either is not one page of the same size.
    int differingPixels(const QString& drawn, const QString& prefix, int dpi = 150, int top = 0) {
        // Both PDFs are turned into images by pdftoppm with the same options, so a difference
        // comes from the PDFs and not from the conversion.
        QStringList options{"-r", QString::number(dpi)};
        // The crop is given in pixels: 96 mm at 600 dpi is int(96 * 600 / 25.4) = 2267 rows, and
        // A4's 210 mm are 4960 columns. It keeps high resolutions affordable when just the top of
        // the page is drawn on.
        if (top > 0)
            options += QStringList{"-x", "0",
                                   "-y", "0",
                                   "-W", QString::number(int(210 * dpi / 25.4)),
                                   "-H", QString::number(int(top * dpi / 25.4))};
        // pdftoppm writes one numbered file per page after the given name, and the listing takes
        // whatever begins with that name. `prefix` must therefore not begin with "informe", or be
        // the beginning of it, or the two sets would mix and the result would be -1.
        const auto pages = [&](const QString& file, const QString& name) {
            run("pdftoppm", options + QStringList{file, tempFile(name)});
            QStringList out;
            for (const QFileInfo& i : QDir(QFileInfo(tempFile(name)).path()).entryInfoList({name + "*.ppm"}))
                out << i.absoluteFilePath();
            return out;
        };
        const QStringList made = pages(pdf(), "informe"), expected = pages(drawn, prefix);
        // A second page, a failed conversion or another page size is told apart from a count of
        // pixels, so a comparison with 0 fails on it too.
        if (made.size() != 1 || expected.size() != 1) return -1;
        const QImage a(made[0]), b(expected[0]);
        if (a.size() != b.size()) return -1;
        int n = 0;
        // Whole rows are compared first and skipped when equal; pixels are looked at one by one
        // only in rows that differ.
        for (int y = 0; y < a.height(); ++y)
            if (memcmp(a.constScanLine(y), b.constScanLine(y), size_t(a.bytesPerLine())) != 0)
                for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    }

    // A PDF of one A4 page with the margins of the test's reports, drawn by `draw` at 600 dpi with the device
    // units per millimetre.
    QString drawnPdf(const QString& name, const std::function<void(QPainter&, double)>& draw) {
        const QString path = tempFile(name);
        QPdfWriter pdf(path);
        pdf.setResolution(600);
        // The painter's origin is the corner inside the 10 mm margins, the same point from which a
        // report with "margins 10 10 10 10" measures its elements.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
        // Declared after the writer, so it is destroyed first and ends the drawing; the writer
        // then finishes the file. Both happen before the caller uses the path.
        QPainter p(&pdf);
        // At 600 dpi the factor is 600 / 25.4, about 23.6 units per millimetre, so callers can
        // write their places in millimetres times k.
        draw(p, pdf.logicalDpiX() / 25.4);
        return path;
    }

    // A report file of the test's own, written to its folder.
    QString reportFile(const QString& name, const QByteArray& text) {
        const QString path = tempFile(name);
        QFile f(path);
        // An existing file of the same name is replaced. The file is closed when `f` goes out of
        // scope, so the text is on disk before the report is printed.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }

    ado::Connection cn;
    ImpresorReportes impresor;
};

TEST_F(ImpresorReportesTest, TheSourceKeepsItsConnectionWhenTheVariableItCameFromGoes) {
    std::shared_ptr<AdoDataSource> source;
    {
        ado::Connection own;
        // Opened with the same string as the fixture's connection, so it sees the tables and
        // accounts made in SetUp. The query below runs after `own` is gone, which works only if
        // the source holds the connection itself.
        own.Open("Provider=SQLOLEDB;Server=(embebido);Database =INFORMES");
        source = std::make_shared<AdoDataSource>(own);
    }
    const QList<Row> rows = source->select("SELECT DESCRIPCION FROM RPT_CUENTAS ORDER BY CODIGO");
    // By code, "1.1" (Caja) comes before "1.2" (Banco), so the second row is Banco.
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1][0].stringValue(), "Banco");
}

TEST_F(ImpresorReportesTest, SelectionFormulasSortFieldsAndTotalsReachThePdf) {
    // Five movements for the selection TC = 'FC': 101, 102 and 103 meet it, giving 1500.50 + 250 +
    // 800 = 2,550.50. Movement 103 has no account, so it also shows whether a row without a match
    // in RPT_CUENTAS is kept.
    movement(1, "FC", 101, "Gasoil", "1500.5", "'1.1'");
    movement(2, "fc  ", 102, "Peaje", "250", "'1.2'");
    movement(3, "FC", 103, "Lavado", "800");
    movement(4, "NC", 104, "Devolucion", "-100", "'1.1'");
    movement(5, "FCX", 105, "Otro", "1");

    // The value of EMPRESA has a quote inside its quotes that is not doubled, and must still be
    // read up to the last one. The empty entry is passed over.
    QStringList lista{"EMPRESA = 'Transportes O'Higgins'", "Encabezado = 'de la lista'", ""};
    short desde = 0;
    impresor.Formulas(lista, desde);
    // The sort entry's "-" asks for descending order. The formula given with the call has the same
    // name as one in the list and wins over it: the heading reads ORIGINAL and not "de la lista".
    impresor.Imprimir("MOVIMIENTOS", {"-{RPT_MOVIMIENTOS.NUMERO}"}, "{RPT_MOVIMIENTOS.TC} = 'FC'", "DSN=x; PWD=y",
                      std::nullopt, std::nullopt, std::nullopt, QString("Encabezado = 'ORIGINAL'"));

    const QStringList pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages[0];
    EXPECT_TRUE(text.contains("Empresa: Transportes O'Higgins")) << text.toStdString();
    EXPECT_TRUE(text.contains("Leyenda: ORIGINAL")) << text.toStdString();
    EXPECT_TRUE(text.contains("Pagina 1 de 1"));
    // The footer uses the same formula as the header.
    EXPECT_TRUE(text.contains("Pie de Transportes O'Higgins"));
    // "FC" and "fc  " are one type, as SQL Server compares them; "FCX" and "NC" are not chosen.
    EXPECT_EQ(text.count("Tipo "), 1) << text.toStdString();
    EXPECT_FALSE(text.contains("Mov 104"));
    EXPECT_FALSE(text.contains("Mov 105"));
    // Descending by number: 103, then 102, then 101. Only the first position needs a check of its
    // own: a missing text gives -1, which would break one of the two comparisons after it.
    const qsizetype m103 = text.indexOf("Mov 103"), m102 = text.indexOf("Mov 102"), m101 = text.indexOf("Mov 101");
    ASSERT_GE(m103, 0);
    EXPECT_LT(m103, m102);
    EXPECT_LT(m102, m101);
    EXPECT_TRUE(QRegularExpression(R"(Mov 101\s+Gasoil\s+Caja\s+1\.500,50)").match(text).hasMatch())
        << text.toStdString();
    // Nothing but blanks between the detail and the amount: the row is printed with its account
    // name empty.
    EXPECT_TRUE(QRegularExpression(R"(Mov 103\s+Lavado\s+800,00)").match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(text.contains("Total general 2.550,50 en 3 movimientos")) << text.toStdString();
}

TEST_F(ImpresorReportesTest, LongReportsRepeatTheirPageHeaderOnEveryPage) {
    // One transaction around the 70 inserts. They make two types of 35 rows at 10 each, hence
    // 350,00 per type and 700,00 in all.
    cn.BeginTrans();
    for (int i = 1; i <= 70; ++i) movement(i, i <= 35 ? "FC" : "ND", 1000 + i, QString("Linea %1").arg(i), "10");
    cn.CommitTrans();
    QStringList lista{"EMPRESA = 'Flota SA'"};
    short desde = 0;
    impresor.Formulas(lista, desde);
    // Here the report is given by its full path with extension, where other tests give a bare name
    // looked up in the reports folder. The empty sort entry asks for no order.
    impresor.Imprimir(kFixtures + "/movimientos.rpt", {""}, "", "");

    const QStringList pages = pdfPages(pdf());
    ASSERT_GE(pages.size(), 2);
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].contains("Empresa: Flota SA")) << "page " << i + 1;
        // The total in "Pagina 1 de n" is compared with the pages really found, so the count
        // printed on the first page has to be known before the last one is laid out.
        EXPECT_TRUE(pages[i].contains(QString("Pagina %1 de %2").arg(i + 1).arg(pages.size()))) << "page " << i + 1;
        EXPECT_TRUE(pages[i].contains("Pie de Flota SA")) << "page " << i + 1;
    }
    // Every row once, none lost at a page break; the list's formula default shows where no formula was given.
    const QString all = pages.join(u'\f');
    // The blank after the number ends it, so a longer number beginning with the same digits would
    // not count.
    for (int i = 1; i <= 70; ++i) EXPECT_EQ(all.count(QString("Mov %1 ").arg(1000 + i)), 1) << i;
    EXPECT_TRUE(all.contains("Total FC: 350,00"));
    EXPECT_TRUE(all.contains("Total ND: 350,00"));
    EXPECT_TRUE(pages.back().contains("Total general 700,00 en 70 movimientos"));
}

TEST_F(ImpresorReportesTest, RollTicketIsOnePageAsLongAsItsContentWithImageAndRichText) {
    // The logo goes in as the system stores images: through a recordset, a piece at a time.
    ado::Recordset rs;
    rs.Open("SELECT * FROM RPT_MOVIMIENTOS", cn, ado::adOpenDynamic, ado::adLockOptimistic);
    rs.AddNew();
    rs.Fields("ID").setValue(1);
    rs.Fields("TC").setValue("TK");
    rs.Fields("NUMERO").setValue(1);
    rs.Fields("DETALLE").setValue("Cambio de aceite");
    rs.Fields("IMPORTE").setValue(12000);
    // The note is RTF: \par starts a new line, \b and \b0 switch bold, and \'f3 is the byte for
    // "ó", so the printed text must read "Revisión".
    rs.Fields("NOTA").setValue("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Filtro \\b nuevo\\b0\\par Revisi\\'f3n de frenos}");
    const QByteArray png = pngBytes();
    // Pieces of 64 bytes; `mid` stops at the end of the data, so the last piece may be shorter.
    for (qsizetype at = 0; at < png.size(); at += 64) rs.Fields("IMAGEN").AppendChunk(vb::Variant::bytes(png.mid(at, 64)));
    rs.Update();
    rs.Close();
    movement(2, "TK", 2, "Lavado", "3500.25");

    impresor.Imprimir("ticket", {}, "", "");

    const QSizeF size = pdfPageSize(pdf());
    // 80 mm are 80 / 25.4 * 72 = 226.8 points. The height is not fixed by the paper, so it is held
    // between 40 and 120 mm, room for two items and a total without the length of a full sheet.
    EXPECT_NEAR(size.width(), 80 / 25.4 * 72, 0.5);
    EXPECT_GT(size.height(), 40 / 25.4 * 72);
    EXPECT_LT(size.height(), 120 / 25.4 * 72);
    const QStringList pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(QRegularExpression(R"(Cambio de aceite\s+12\.000,00)").match(pages[0]).hasMatch())
        << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("Filtro nuevo")) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains("Revisión de frenos")) << pages[0].toStdString();
    // 12000 + 3500.25, written with a point for thousands and a comma for decimals.
    EXPECT_TRUE(pages[0].contains("TOTAL 15.500,25"));
    // The logo of the first row, drawn once and without lossy compression, as a QR code needs
    // (pdfimages lists two header lines, then one line per image).
    const QStringList images = run("pdfimages", {"-list", pdf()}).trimmed().split(u'\n');
    ASSERT_EQ(images.size(), 3) << images.join(u'\n').toStdString();
    EXPECT_FALSE(images[2].contains("jpeg")) << images[2].toStdString();
}

// Rich texts print as their documents do, whether the line is drawn plainly or laid out as a document: the report's
// pages and a PDF drawn here with one QTextDocument per value, at the same places, give the same pixels.
TEST_F(ImpresorReportesTest, RichTextsPrintAsTheirDocumentsWhateverTheirKind) {
    // The same note is printed in two boxes per row: one at 20 mm that grows with its text and one
    // at 110 mm that stays 2 mm high. The first tests wrapping and row height, the second the cut.
    // The drawing below repeats these numbers, so a change here has to be made there as well.
    const QString archivo = reportFile("rico.rpt",
                                       "report rico\npage A4\nmargins 10 10 10 10\nfont \"DejaVu Sans\" 9\n"
                                       "table RPT_MOVIMIENTOS\nsort +{RPT_MOVIMIENTOS.ID}\nsection detail 5\n"
                                       "richtext 20 0 60 5 {RPT_MOVIMIENTOS.NOTA} grow\n"
                                       "richtext 110 0 60 2 {RPT_MOVIMIENTOS.NOTA}\n");  // lower than a line: cut
    // A mix meant to take different ways through the printing: plain words, an empty value, markup
    // characters, repeated and outer blanks, line breaks, other scripts, a text that wraps, RTF,
    // and a word wider than its box.
    const QStringList notas{
        "Artículo de prueba número 7", "", "a&b <c> \"d\" ñandú 10,50", "dos  blancos  juntos", " blanco delante",
        "detrás ", "una línea\notra línea", "flecha → y 漢字",
        "un texto largo que no entra en una sola línea de sesenta milímetros y sigue en la próxima",
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Filtro \\b nuevo\\b0\\par Revisi\\'f3n}",
        "Palabrasinblancosmuylargaquenoentraenelanchodelacolumnaniporasomo"};
    for (int i = 0; i < notas.size(); ++i) {
        QString n = notas[i];
        // The loop works on a copy because `replace` changes the string in place; `notas` must
        // stay as it is for the expected drawing. The IDs follow the list, and the report sorts by
        // them.
        cn.Execute(QString("INSERT INTO RPT_MOVIMIENTOS (ID, NOTA) VALUES (%1, '%2')").arg(i + 1).arg(n.replace("'", "''")));
    }
    impresor.Imprimir(archivo, {}, "", "");

    const QString esperado = drawnPdf("esperado.pdf", [&](QPainter& p, double k) {
        QPaintDevice& pdf = *p.device();
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPointSizeF(9);
        double y = 0;
        for (const QString& n : notas) {
            // The layout gets the PDF as its paint device before any text is set, so fonts are
            // measured at the PDF's resolution and not the screen's; otherwise lines would break
            // at other words.
            const auto documento = [&](double ancho) {
                auto d = std::make_unique<QTextDocument>();
                d->documentLayout()->setPaintDevice(&pdf);
                d->setDefaultFont(font);
                d->setDocumentMargin(0);
                d->setTextWidth(ancho * k);
                d->setHtml(richTextToHtml(n));
                return d;
            };
            const auto alto = documento(60);
            // The row is as high as the growing box, but at least the 5 mm of "section detail 5".
            // A single 9 point line is lower than that and leaves the row at 5; a wrapped text
            // pushes the next row down by its full height.
            const double h = std::max(5.0, alto->size().height() / k);
            for (const auto& [x, caja] : {std::pair{20.0, h}, std::pair{110.0, 2.0}}) {
                p.save();
                p.translate(x * k, y * k);
                // The rectangle clips the drawing: at `h` the whole text shows, at 2 mm only the
                // top of its first line.
                documento(60)->drawContents(&p, QRectF(0, 0, 60 * k, caja * k));
                p.restore();
            }
            y += h;
        }
    });
    // No tolerance: one differing pixel at 150 dpi fails, and so does a second page, which gives
    // -1.
    EXPECT_EQ(differingPixels(esperado, "documentos"), 0);
    // The plain lines are there as words, not only as pixels.
    const QString texto = pdfText(pdf());
    // The third text was stored with double blanks and is looked for with single ones, as that is
    // how it comes back from the PDF.
    for (const char* t : {"Artículo de prueba número 7", "a&b <c> \"d\" ñandú 10,50", "dos blancos juntos"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << texto.toStdString();
}

// One-line texts print where QPainter::drawText(rect, flags) prints them, shaped once per value however often it
// repeats: left, right and centred, in a box they overflow (cut as Qt cuts them), in other faces and sizes, and with
// values Qt lays out in its own way (blanks, a tab, a line break, another script, an ampersand).
TEST_F(ImpresorReportesTest, OneLineTextsPrintAsQtDrawsThemInTheirBoxes) {
    // Describes one box twice: `opciones` is what the report file says, and the alignment, style
    // and size are what the expected drawing uses. The two sides of each entry must agree, or the
    // comparison fails for a reason that lies in the test. Places are in millimetres, and the top
    // is the row's own.
    struct Caja {
        double x, w, h;
        const char* opciones;
        Qt::Alignment align;
        bool bold = false, italic = false, underline = false;
        double size = 9;
    };
    // The fourth box is 12 by 3 mm with 11 point text, so longer values overflow it and show how
    // right-aligned text is cut. The others are 30 mm wide and differ in alignment and face.
    const QList<Caja> cajas{{0, 30, 6, "", Qt::AlignLeft},
                            {31, 30, 6, " align=right", Qt::AlignRight},
                            {62, 30, 6, " align=center bold", Qt::AlignHCenter, true},
                            {93, 12, 3, " align=right size=11", Qt::AlignRight, false, false, false, 11},
                            {106, 30, 6, " underline", Qt::AlignLeft, false, false, true},
                            {137, 30, 6, " italic align=center", Qt::AlignHCenter, false, true}};
    QByteArray texto =
        "report lineas\npage A4\nmargins 10 10 10 10\nfont \"DejaVu Sans\" 9\n"
        "table RPT_MOVIMIENTOS\nsort +{RPT_MOVIMIENTOS.ID}\nsection detail 6\n";
    for (const Caja& c : cajas)
        texto += QString("text %1 0 %2 %3 \"{RPT_MOVIMIENTOS.DETALLE}\"%4\n")
                     .arg(c.x)
                     .arg(c.w)
                     .arg(c.h)
                     .arg(c.opciones)
                     .toUtf8();
    const QString archivo = reportFile("lineas.rpt", texto);
    // Values repeated on purpose: a repeated value is drawn from its first shaping.
    const QStringList valores{"ART1",
                              "125,50",
                              "125,50",
                              "Artículo de prueba número 7",
                              "AVAWAY Te To Yo",
                              "125,50",
                              "  blancos delante y detrás  ",
                              "tab\taquí",
                              "línea\notra",
                              "flecha → y 漢字",
                              "a&b",
                              "",
                              "un texto largo que no entra en treinta milímetros",
                              "ART1"};
    for (int i = 0; i < valores.size(); ++i) {
        // Doubles the quotes in a copy, as `movement` puts the text into the SQL as it is; the
        // expected drawing then uses the untouched value.
        QString v = valores[i];
        movement(i + 1, "FC", i + 1, v.replace("'", "''"), "0");
    }
    impresor.Imprimir(archivo, {}, "", "");

    const QString esperado = drawnPdf("lineas.pdf", [&](QPainter& p, double k) {
        for (int i = 0; i < valores.size(); ++i)
            for (const Caja& c : cajas) {
                QFont font(QStringLiteral("DejaVu Sans"));
                font.setPointSizeF(c.size);
                font.setBold(c.bold);
                font.setItalic(c.italic);
                font.setUnderline(c.underline);
                p.setFont(font);
                // Rows are 6 mm apart, the height of the report's detail section. TextSingleLine
                // makes Qt treat a line break as a blank, so "línea\notra" stays on one line here
                // too.
                p.drawText(QRectF(c.x * k, i * 6 * k, c.w * k, c.h * k),
                           int(c.align | Qt::AlignVCenter | Qt::TextSingleLine), valores[i]);
            }
    });
    // At the PDF's own resolution: a place off by a fraction of a device unit shows.
    EXPECT_EQ(differingPixels(esperado, "dibujadas", 600, 10 + 6 * int(valores.size()) + 2), 0);
    const QString hecho = pdfText(pdf());
    for (const char* t : {"ART1", "125,50", "AVAWAY"})
        EXPECT_TRUE(hecho.contains(QString::fromUtf8(t))) << t << hecho.toStdString();
}

TEST_F(ImpresorReportesTest, ElementConditionsShowAnElementOnlyOnTheRowsThatMeetThem) {
    // The first two texts share one place and their conditions exclude each other, so a row shows
    // one or neither. Values may be in single or double quotes, and a quote inside single ones is
    // doubled. The last text has no condition and must show on rows that meet none of the others.
    const QString archivo = reportFile(
        "condicion.rpt",
        "report condicion\ntable RPT_MOVIMIENTOS\nsort +{RPT_MOVIMIENTOS.ID}\nsection detail 8\n"
        "text 0 0 60 6 \"titulo {RPT_MOVIMIENTOS.DETALLE}\" bold if {RPT_MOVIMIENTOS.TC} = 'M'\n"
        "text 0 0 60 6 \"linea {RPT_MOVIMIENTOS.DETALLE}\" if {RPT_MOVIMIENTOS.TC} = \"OC\"\n"
        "image 70 0 20 8 {RPT_MOVIMIENTOS.IMAGEN} if {RPT_MOVIMIENTOS.CUENTA} = 'O''Brien'\n"
        "text 100 0 60 6 \"siempre {RPT_MOVIMIENTOS.NUMERO}\"\n");
    movement(1, "M", 1, "Otros Conceptos", "0");
    // Lower case with trailing blanks, both in the type and in the account: it must still meet
    // 'OC' and 'O''Brien'.
    movement(2, "oc  ", 2, "Flete", "10", "'o''brien '");
    movement(3, "OC", 3, "Peaje", "10");
    movement(4, "3", 4, "blanco", "0");
    // Every row has an image; the condition picks one.
    ado::Recordset rs;
    rs.Open("SELECT * FROM RPT_MOVIMIENTOS", cn, ado::adOpenDynamic, ado::adLockOptimistic);
    for (; !rs.Eof(); rs.MoveNext()) {
        rs.Fields("IMAGEN").setValue(vb::Variant::bytes(pngBytes()));
        rs.Update();
    }
    rs.Close();

    impresor.Imprimir(archivo, {}, "", "");
    const QString texto = pdfText(pdf());
    for (const char* t : {"titulo Otros Conceptos", "linea Flete", "linea Peaje", "siempre 4"})
        EXPECT_TRUE(texto.contains(t)) << t << texto.toStdString();
    for (const char* t : {"linea Otros", "titulo Flete", "linea blanco", "titulo blanco"})
        EXPECT_FALSE(texto.contains(t)) << t;
    // The image of the one row whose account is O'Brien (case and trailing blanks aside).
    EXPECT_EQ(run("pdfimages", {"-list", pdf()}).trimmed().split(u'\n').size(), 3);

    // "<>": the rows holding another value; a Null holds none.
    const QString distinto = reportFile(
        "distinto.rpt",
        "report distinto\ntable RPT_MOVIMIENTOS\nsort +{RPT_MOVIMIENTOS.ID}\nsection detail 8\n"
        "text 0 0 60 6 \"cuenta {RPT_MOVIMIENTOS.DETALLE}\" if {RPT_MOVIMIENTOS.CUENTA} <> 'o''brien'\n"
        "text 80 0 60 6 \"no M {RPT_MOVIMIENTOS.DETALLE}\" if {RPT_MOVIMIENTOS.TC} <> 'm'\n"
        "text 0 4 60 4 \"ambas {RPT_MOVIMIENTOS.DETALLE}\" if {RPT_MOVIMIENTOS.TC} = 'OC' and "
        "{RPT_MOVIMIENTOS.CUENTA} <> 'O''Brien'\n");
    // The accounts are now Null, "o'brien ", "1.1" and Null. Only row 3 (Peaje) holds a value
    // other than O'Brien, so it alone prints "cuenta"; a Null account meets neither "=" nor "<>".
    cn.Execute("UPDATE RPT_MOVIMIENTOS SET CUENTA = '1.1' WHERE ID = 3");
    impresor.Imprimir(distinto, {}, "", "");
    const QString otros = pdfText(pdf());
    for (const char* t : {"cuenta Peaje", "no M Flete", "no M Peaje", "no M blanco"})
        EXPECT_TRUE(otros.contains(t)) << t << otros.toStdString();
    for (const char* t : {"cuenta Otros", "cuenta Flete", "cuenta blanco", "no M Otros"})
        EXPECT_FALSE(otros.contains(t)) << t;
    // Joined by "and", every condition must be met: of the two OC rows, the one whose account is not O'Brien.
    EXPECT_TRUE(otros.contains("ambas Peaje")) << otros.toStdString();
    for (const char* t : {"ambas Flete", "ambas Otros", "ambas blanco"}) EXPECT_FALSE(otros.contains(t)) << t;

    // A condition that is not of the form, or names a field the report does not declare, stops the file.
    for (const char* condicion : {"if {RPT_MOVIMIENTOS.TC} 'M'", "if {RPT_MOVIMIENTOS.TC} = M",
                                  "if {RPT_MOVIMIENTOS.TC} != 'M'",
                                  "if {RPT_OTRA.TC} = 'M'",
                                  "if {RPT_MOVIMIENTOS.TC} = 'M' or {RPT_MOVIMIENTOS.CUENTA} = 'x'",
                                  "if {RPT_MOVIMIENTOS.TC} = 'M' and",
                                  "if {RPT_MOVIMIENTOS.TC} = 'M' and {RPT_OTRA.TC} = 'M'"}) {
        // The same file is rewritten on each pass, so the report has to be read again at each
        // print. The faulty element is the file's fourth line, the one the message must name.
        QFile g(archivo);
        ASSERT_TRUE(g.open(QIODevice::WriteOnly));
        g.write(QByteArray("report condicion\ntable RPT_MOVIMIENTOS\nsection detail 8\ntext 0 0 60 6 \"x\" ") +
                condicion + "\n");
        g.close();
        const vb::Error e = errorOf([&] { impresor.Imprimir(archivo, {}, "", ""); });
        EXPECT_TRUE(e.description.contains("línea 4")) << condicion << " " << e.description.toStdString();
    }
}

TEST_F(ImpresorReportesTest, SubreportRowsFollowTheirLinkAndShowOnlyWhenNamed) {
    movement(1, "FC", 501, "a", "1");
    movement(2, "FC", 502, "b", "1");
    cn.Execute(
        "INSERT INTO RPT_OBS (ID_MOV, LINEA, TEXTO) VALUES (1, 2, 'segunda de 501')\n"
        "INSERT INTO RPT_OBS (ID_MOV, LINEA, TEXTO) VALUES (1, 1, 'primera de 501')\n"
        "INSERT INTO RPT_OBS (ID_MOV, LINEA, TEXTO) VALUES (2, 1, 'unica de 502')");

    // The eleventh argument names the subreport to show. The second print below leaves it out, and
    // the same report then prints its rows without observations.
    impresor.Imprimir("comprobante", {""}, "", "", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                      "", "OBSERVACIONES", "");
    const QString text = pdfText(pdf());
    const QList<qsizetype> at = {text.indexOf("Comprobante 501"), text.indexOf("Obs 1: primera de 501"),
                                 text.indexOf("Obs 2: segunda de 501"), text.indexOf("Comprobante 502"),
                                 text.indexOf("Obs 1: unica de 502")};
    // Each text must be present and come after the one before it, which ties the observations to
    // their own voucher: the one of 502 may not appear under 501.
    for (int i = 0; i < at.size(); ++i) {
        ASSERT_GE(at[i], 0) << i << text.toStdString();
        if (i > 0) {
            EXPECT_LT(at[i - 1], at[i]) << i;
        }
    }

    impresor.Imprimir("comprobante", {""}, "", "");
    const QString plain = pdfText(pdf());
    EXPECT_TRUE(plain.contains("Comprobante 502"));
    EXPECT_FALSE(plain.contains("Obs ")) << plain.toStdString();
}

TEST_F(ImpresorReportesTest, FormulasDestinationAndPrinterStayUntilSetAgain) {
    movement(1, "FC", 1, "x", "1");
    QStringList lista{"EMPRESA = 'Primera'", "Encabezado = 'lista'"};
    short desde = 0;
    impresor.Formulas(lista, desde);
    impresor.setNombreImpresora("Laser");
    impresor.setOpcionAsientos(true);
    // A formula passed with the call replaces the list's for this print. Its name is in lower case
    // here and "Encabezado" in the list, so names are matched without regard to case.
    impresor.Imprimir("movimientos", {}, "", "", QString("encabezado = 'de la llamada'"));
    EXPECT_TRUE(pdfText(pdf()).contains("Leyenda: de la llamada"));
    short cierre = 30;
    impresor.CierreImpresion(cierre);

    // After closing the print: same destination, same list, and the call's own formula is gone.
    EXPECT_EQ(impresor.Destino(), impresor.DestinoArchivo());
    EXPECT_EQ(impresor.NombreImpresora(), "Laser");
    // No new call to Formulas or setDestino: what was set before the first print has to be enough
    // for this one.
    impresor.Imprimir("movimientos", {}, "", "");
    QString text = pdfText(pdf());
    EXPECT_TRUE(text.contains("Empresa: Primera"));
    EXPECT_TRUE(text.contains("Leyenda: lista"));

    QStringList otra{"", "EMPRESA = 'Segunda'"};
    // `desde` is the index of the first entry to use, so a list whose entry 0 is empty starts at
    // 1.
    desde = 1;
    impresor.Formulas(otra, desde);
    impresor.Imprimir("movimientos", {}, "", "");
    text = pdfText(pdf());
    EXPECT_TRUE(text.contains("Empresa: Segunda"));
    // The second list replaces the first as a whole and does not add to it: Encabezado is no
    // longer given, so its label prints without the old value.
    EXPECT_TRUE(text.contains("Leyenda:"));
    EXPECT_FALSE(text.contains("Leyenda: lista"));
    EXPECT_EQ(impresor.DestinoPantalla(), 0);
}

TEST_F(ImpresorReportesTest, EachPrintToTheScreenOpensItsOwnWindowWithoutWaiting) {
    movement(1, "FC", 7, "x", "1");
    impresor.setDestino(impresor.DestinoPantalla());
    impresor.Imprimir("movimientos", {}, "", "");
    impresor.Imprimir("ticket", {}, "", "");

    const QList<QWidget*> windows = impresor.VentanasVistaPrevia();
    ASSERT_EQ(windows.size(), 2);
    for (QWidget* w : windows) {
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowModality(), Qt::NonModal);
        auto* preview = w->findChild<QPrintPreviewWidget*>();
        ASSERT_TRUE(preview);
        EXPECT_EQ(preview->pageCount(), 1);
        // Readable as it opens on the 1280x720 screen: most of it, the page as wide as the window.
        EXPECT_GE(w->width(), 1100) << w->width();
        EXPECT_GE(w->height(), 620) << w->height();
        EXPECT_EQ(preview->zoomMode(), QPrintPreviewWidget::FitToWidth);
        EXPECT_GT(preview->zoomFactor(), 0.9) << preview->zoomFactor();
    }
    EXPECT_EQ(windows[0]->windowTitle(), "Vista previa - Movimientos");
    // Closing marks the window for deletion later, and no event loop runs in the test to carry it
    // out. The deferred deletions are therefore sent by hand, and only then does the list drop to
    // one window.
    windows[0]->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(impresor.VentanasVistaPrevia().size(), 1);
}

TEST_F(ImpresorReportesTest, MailHandsThePdfToTheMailProgramAsArguments) {
    movement(1, "FC", 9, "Service", "100");
    const QString script = tempFile("correo.sh"), args = tempFile("argumentos.txt");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Writes one argument per line to a temporary name and then renames it. The wait below looks
    // for the final name, so it cannot find a file that is still being written.
    f.write(QString("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp' && mv '%1.tmp' '%1'\n").arg(args).toUtf8());
    // Closed before it is run, since the system refuses to execute a file that is still open for
    // writing.
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    impresor.setDestino(impresor.DestinoCorreo());
    impresor.setProgramaCorreo(script);
    impresor.Imprimir("movimientos", {}, "", "");

    // The program is not waited for by the print, so its output is polled for up to 10 seconds; if
    // it does not come, opening the file fails the test.
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(args) && t.elapsed() < 10000) QThread::msleep(20);
    QFile a(args);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    const QStringList got = QString::fromUtf8(a.readAll()).trimmed().split(u'\n');
    ASSERT_EQ(got.size(), 4);
    EXPECT_EQ(got[0], "--subject");
    EXPECT_EQ(got[1], "Movimientos");
    EXPECT_EQ(got[2], "--attach");
    EXPECT_TRUE(got[3].endsWith(".pdf"));
    // The mailed PDF may be read neither by the group nor by others.
    EXPECT_EQ(QFile(got[3]).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
    EXPECT_TRUE(pdfText(got[3]).contains("Mov 9"));
    // The PDF has to outlast the print, because the mail program may open it later; the test
    // therefore removes it itself.
    QFile::remove(got[3]);

    impresor.setProgramaCorreo(tempFile("no-hay-correo"));
    const vb::Error e = errorOf([&] { impresor.Imprimir("movimientos", {}, "", ""); });
    EXPECT_TRUE(e.description.startsWith("No se pudo abrir el programa de correo")) << e.what();
}

TEST_F(ImpresorReportesTest, FailuresAreErrorsForTheCallerAndWriteNothing) {
    movement(1, "FC", 1, "x", "1");
    // Stored as "Asientos.rpt" and asked for as "asientos": the lookup ignores case, and the
    // failure has to come from the content.
    QFile foreign(tempFile("Asientos.rpt"));
    ASSERT_TRUE(foreign.open(QIODevice::WriteOnly));
    foreign.write(QByteArray::fromHex("D0CF11E0A1B11AE10000000000000000"));
    foreign.close();
    // Bare names are now looked up in the test's folder, where "asientos" is the binary file and
    // "NoHay" does not exist. The cases that need the real report give its full path.
    impresor.setCarpetaReportes(tempFile(""));

    // One failing call with the error number expected and a part of its message, which need not be
    // the whole text.
    struct Case {
        std::function<void()> call;
        int number;
        QString message;
    };
    const Case cases[] = {
        {[&] { impresor.Imprimir("asientos", {}, "", ""); }, 321, "es un archivo binario de otro programa"},
        {[&] { impresor.Imprimir("NoHay", {}, "", ""); }, 53, "No se encuentra el informe «NoHay»"},
        {[&] { impresor.Imprimir(kFixtures + "/movimientos.rpt", {}, "{V_MV_CPTE.TC} = 'FC'", ""); }, 5,
         "La fórmula de selección nombra el campo {V_MV_CPTE.TC}, pero el informe «Movimientos» no usa la tabla "
         "V_MV_CPTE"},
        {[&] { impresor.Imprimir(kFixtures + "/movimientos.rpt", {"+{RPT_MOVIMIENTOS.TC"}, "", ""); }, 5,
         "El campo de orden no es válido"},
        {[&] { impresor.Imprimir(kFixtures + "/movimientos.rpt", {}, "{RPT_MOVIMIENTOS.TC} = 'FC' OR", ""); }, 5,
         "La fórmula de selección no es válida"},
    };
    for (const Case& c : cases) {
        const vb::Error e = errorOf(c.call);
        EXPECT_EQ(e.number, c.number) << c.message.toStdString();
        EXPECT_TRUE(e.description.contains(c.message)) << e.what();
    }
    // Checked once after all the cases: a print that failed halfway and had already begun the PDF
    // would show here.
    EXPECT_FALSE(QFile::exists(pdf()));

    // A column the table lacks is the database's error.
    const QString broken = tempFile("roto.rpt");
    QFile b(broken);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("report Roto\ntable RPT_MOVIMIENTOS\nsection detail 5\ntext 0 0 10 5 \"{RPT_MOVIMIENTOS.NO_EXISTE}\"\n");
    b.close();
    // Any number but 0 will do, as the error comes from the database and not from the report.
    EXPECT_NE(errorOf([&] { impresor.Imprimir(broken, {}, "", ""); }).number, 0);
    EXPECT_FALSE(QFile::exists(pdf()));

    setDataSource(nullptr);
    // With no source the print must stop with its own message and not reach the database through
    // the fixture's connection, which is still open.
    EXPECT_EQ(errorOf([&] { impresor.Imprimir(kFixtures + "/movimientos.rpt", {}, "", ""); }).description,
              "No hay una conexión a la base de datos para leer los datos del informe");
}

TEST_F(ImpresorReportesTest, PrinterDestinationNeedsAnInstalledPrinter) {
    movement(1, "FC", 1, "x", "1");
    impresor.setDestino(impresor.DestinoImpresora());
    impresor.setDriverImpresora("NoExiste");
    impresor.setNombreImpresora("NoExiste");
    impresor.setPuertoImpresora("LPT1:");
    vb::Error e = errorOf([&] { impresor.Imprimir("movimientos", {}, "", ""); });
    // The name is set to a printer that is not there, so the print has to fail and not fall back
    // to the default one.
    EXPECT_EQ(e.number, 482);
    EXPECT_EQ(e.description, "No se encuentra la impresora «NoExiste»");
    // Run only where the machine has no default printer; elsewhere an empty name would put a real
    // page on paper.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        impresor.setNombreImpresora("");
        e = errorOf([&] { impresor.Imprimir("movimientos", {}, "", ""); });
        EXPECT_EQ(e.number, 482);
        EXPECT_EQ(e.description, "No hay una impresora predeterminada para imprimir el informe «Movimientos»");
    }
}

// A wrapped word wider than its box (a transfer reference) breaks at the box's edge and is told as whole; an amount
// never breaks, so one that does not fit is told as cut. What lies under a grown text in its columns moves down with
// it; what lies beside it stays.
TEST_F(ImpresorReportesTest, AnUnbrokenWordBreaksAtItsBoxAndWhatLiesUnderAGrownTextMovesDown) {
    movement(1, "FC", 7, "Ref. TR-2026-000778899012-000778899012", "999999999999.99");
    // Both tall boxes are 20 mm wide and their neighbours start 5 mm down. "debajo" lies in the
    // same columns as the reference and must move when it grows; "al lado" lies at 120 mm, under
    // the amount, which does not grow.
    const QString archivo = reportFile("partidos.rpt",
                                       "report partidos\ntable RPT_MOVIMIENTOS\nsection detail 12\n"
                                       "text 0 0 20 5 \"{RPT_MOVIMIENTOS.DETALLE}\" wrap grow\n"
                                       "text 0 5 20 5 \"debajo\"\n"
                                       "line 0 10 20 10\n"
                                       "text 120 0 20 5 \"{RPT_MOVIMIENTOS.IMPORTE|#,##0.00}\" align=right wrap grow\n"
                                       "text 120 5 20 5 \"al lado\"\n");
    QStringList recortes;
    setClipObserver([&](const ClippedText& c) { recortes << QStringLiteral("%1|%2").arg(c.line).arg(c.text); });
    impresor.Imprimir(archivo, {}, "", "");
    // The observer holds a reference to a local list, so it must be taken off before the test
    // ends.
    setClipObserver({});
    EXPECT_EQ(recortes, QStringList({"7|999.999.999.999,99"}));
    const QStringList lineas = pdfText(pdf()).split(u'\n');
    // Index of the first line holding the text, or -1; with -1 for "Ref." the loop below does not
    // run and the comparison fails on an empty string.
    auto linea = [&](const QString& t) {
        for (qsizetype i = 0; i < lineas.size(); ++i)
            if (lineas[i].contains(t)) return i;
        return qsizetype(-1);
    };
    // The reference over three lines or more, whole; "debajo" under its last line, "al lado" above that.
    QString referencia;
    // The lines from the reference down to "debajo" also hold what is printed beside it, because
    // the text keeps the page's layout. Blanks, "al lado" and the amount are taken out, and what
    // is left must be the reference without a character missing.
    for (qsizetype i = linea("Ref."); i >= 0 && i < linea("debajo"); ++i) referencia += lineas[i];
    referencia.remove(QRegularExpression(QStringLiteral("\\s"))).remove(QStringLiteral("allado"));
    EXPECT_EQ(referencia.remove(QStringLiteral("999.999.999.999,99")),
              QStringLiteral("Ref.TR-2026-000778899012-000778899012"));
    EXPECT_GE(linea("debajo") - linea("Ref."), 3);
    EXPECT_GT(linea("al lado"), linea("Ref."));
    EXPECT_LT(linea("al lado"), linea("debajo"));

    // Only the long word breaks: the ordinary words around it wrap whole.
    cn.Execute("UPDATE RPT_MOVIMIENTOS SET NOTA = 'Pago de reparación de frenos y embrague del camión ref "
               "TRF20261215BNA0001234567890XYZABCDEFGHIJ según presupuesto aprobado'");
    const QString palabras = reportFile("palabras.rpt",
                                        "report palabras\ntable RPT_MOVIMIENTOS\nsection detail 12\n"
                                        "text 0 0 45 5 \"{RPT_MOVIMIENTOS.NOTA}\" size=8 wrap grow\n");
    impresor.Imprimir(palabras, {}, "", "");
    const QString impreso = pdfText(pdf());
    // The list holds whole words between blanks, so a word split over two lines would not be found
    // in it.
    const QStringList enteras = impreso.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const char* p : {"Pago", "reparación", "frenos", "embrague", "camión", "ref", "según", "presupuesto", "aprobado"})
        EXPECT_TRUE(enteras.contains(QString::fromUtf8(p))) << p << impreso.toStdString();
    // With the blanks gone, the broken reference closes up again and must stand complete between
    // the words around it.
    EXPECT_TRUE(QString(impreso).remove(QRegularExpression(QStringLiteral("\\s"))).contains(
        "refTRF20261215BNA0001234567890XYZABCDEFGHIJsegún"))
        << impreso.toStdString();
}

// Rows that fill a page leave the totals no room: the last row goes over with them, so no page holds totals alone.
TEST_F(ImpresorReportesTest, TotalsThatDoNotFitTakeTheLastRowToTheNextPage) {
    for (int i = 1; i <= 5; ++i) movement(i, "FC", i, QStringLiteral("Mov %1").arg(i), "10");
    // The page leaves 70 - 2 * 5 = 60 mm, of which the header takes 10. Five rows of 10 fill the
    // other 50, and the footer's 10 no longer fit: without the rule, page 1 would hold five rows
    // and page 2 the total alone.
    const QString archivo = reportFile("totales.rpt",
                                       "report totales\npage 100x70\nmargins 5 5 5 5\ntable RPT_MOVIMIENTOS\n"
                                       "sort +{RPT_MOVIMIENTOS.ID}\nsection pageheader 10\n"
                                       "text 0 0 90 8 \"Detalle Importe\"\nsection detail 10\n"
                                       "text 0 0 60 8 \"{RPT_MOVIMIENTOS.DETALLE}\"\n"
                                       "section reportfooter 10\n"
                                       "text 0 0 90 8 \"Total {Sum(RPT_MOVIMIENTOS.IMPORTE)|#,##0.00}\"\n");
    impresor.Imprimir(archivo, {}, "", "");
    const QStringList pages = pdfPages(pdf());
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains("Mov 4") && !pages[0].contains("Mov 5")) << pages[0].toStdString();
    // The total still counts the rows left on the first page: 5 * 10 = 50.
    EXPECT_TRUE(pages[1].contains("Mov 5") && pages[1].contains("Total 50,00")) << pages[1].toStdString();
}

TEST_F(ImpresorReportesTest, FormulaAmountsTakeTheirPatternAndClippedTextsAreToldByName) {
    movement(1, "FC", 7, "Banco de la Nación Argentina, cuenta corriente", "1");
    // Only A is declared in the report, with an empty default; B, C and D are known just from the
    // list. The last three texts hold the same long value in a plain box, a wrapped one that keeps
    // its height, and a wrapped one that grows.
    const QString archivo = reportFile(
        "importes.rpt",
        "report importes\ntable RPT_MOVIMIENTOS\nformula A = \"\"\nsection detail 40\n"
        "text 0 0 80 6 \"regional {@A|#,##0.00}\"\n"
        "text 0 6 80 6 \"puntos {@B|#,##0.00}\"\n"
        "text 0 12 80 6 \"cero {@C|#,##0.00}\"\n"
        "text 0 18 80 6 \"texto {@D|#,##0.00}\"\n"
        "text 0 24 20 5 \"{RPT_MOVIMIENTOS.DETALLE}\"\n"
        "text 30 24 20 5 \"{RPT_MOVIMIENTOS.DETALLE}\" wrap\n"
        "text 60 24 20 5 \"{RPT_MOVIMIENTOS.DETALLE}\" wrap grow\n");
    QStringList recortes;
    setClipObserver([&](const ClippedText& c) {
        recortes << QStringLiteral("%1|%2|%3|%4").arg(c.report).arg(c.line).arg(c.field, c.text);
    });
    // Amounts as formulas bring them: '-1.234,5' has a comma for decimals, and in '121.000.00' the
    // last point is the decimal one, giving 121.000,00. 'sin importe' is no number and prints
    // unchanged. Counting starts at 1, past the empty entry.
    QStringList lista{"", "A = '-1.234,5'", "B = '121.000.00'", "C = '0'", "D = 'sin importe'"};
    short desde = 1;
    impresor.Formulas(lista, desde);
    impresor.Imprimir(archivo, {}, "", "");
    setClipObserver({});
    const QString texto = pdfText(pdf());
    for (const char* t : {"regional -1.234,50", "puntos 121.000,00", "cero 0,00", "texto sin importe"})
        EXPECT_TRUE(texto.contains(t)) << t << texto.toStdString();
    // The one line and the wrapped text without room to grow are cut; the text that grows is whole.
    EXPECT_EQ(recortes, QStringList({"importes|9|{RPT_MOVIMIENTOS.DETALLE}|Banco de la Nación Argentina, cuenta corriente",
                                     "importes|10|{RPT_MOVIMIENTOS.DETALLE}|Banco de la Nación Argentina, cuenta corriente"}));
}
