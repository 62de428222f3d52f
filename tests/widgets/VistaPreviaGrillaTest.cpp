// The grid's HTML preview: colours, the page byte for byte with escaped cell texts, and the preview shown through
// the web browser from a private temporary file that is gone afterwards.
#include "GrillaFuncionesTest.h"
#include "platform/controls/WebBrowser.h"
#include "platform/vb/App.h"
#include "widgets/BusquedaGrilla.h"
#include "widgets/VistaPreviaGrilla.h"

#include <QDir>

namespace {

using namespace grid;

// Each input is a decimal string whose low byte is red, then green, then blue, so the bytes come
// out reversed in the HTML text: 0xE8E8C0 has C0 lowest and gives #C0E8E8.
TEST(VistaPreviaGrilla, ColoursInHtmlOrder) {
    EXPECT_EQ(ColorARGB(QStringLiteral("255")), QStringLiteral("#FF0000"));
    EXPECT_EQ(ColorARGB(QString::number(0xFFFF00)), QStringLiteral("#00FFFF"));
    EXPECT_EQ(ColorARGB(QString::number(0xE8E8C0)), QStringLiteral("#C0E8E8"));
    // The qint32 cast makes this a negative decimal, -2147483643. The top byte 0x80 is dropped and
    // the low byte 05 lands in red; no system colour is looked up.
    EXPECT_EQ(ColorARGB(QString::number(qint32(0x80000005))), QStringLiteral("#050000"));
    EXPECT_EQ(ColorARGB(QString::number(qint32(0x8000000F))), QStringLiteral("#0F0000"));
}

TEST(VistaPreviaGrilla, Header) {
    const QString h = getCabeceraHTML(QStringLiteral("Detalle"), false, QDate(2026, 12, 9));
    EXPECT_EQ(h, QStringLiteral("<HTML><HEAD><META NAME=\"\"; GENERATOR; \"\"; CONTENT = \"\"") +
                     vb::App::ProductName() +
                     QStringLiteral("\"\" > <META HTTP-EQUIV=\"\"Content-Type\"\"; CONTENT = \"\"; Text / html; "
                                    "Charset = iso - 8859 - 1; \"\" > <!-- Generado por Tarquial - 09-12-2026-->"
                                    "<TITLE> Detalle</TITLE><LINK REL ='stylesheet' TYPE='text/css' "
                                    "HREF='Style_Tarq.css' TITLE='Style'></HEAD><BODY>"));
    // With the flag true the header stops at </HEAD>, without the <BODY> that the false case adds.
    // Checking only the ending keeps the test independent of the date, which is not passed here.
    EXPECT_TRUE(getCabeceraHTML(QStringLiteral("X"), true).endsWith(QStringLiteral("</HEAD>")));
}

TEST_F(GrillaFuncionesTest, APageOfTwoRowsByteForByte) {
    FrmGrillaSuelta f;
    // Of the four columns only Marca and Detalle reach the page: the first column and the trailing
    // ID are left out.
    f.llenar({{"", "Marca", "Detalle", "ID"}, {"1", "<b>", "Gasoil & aceite", "7"}, {"2", "Iveco", "", "8"}});
    vb::FlexGrid& g = f.MsFlexGrid1;
    g.SetRow(2);
    g.SetCol(1);
    // The colour goes to the current cell, row 2 and column 1, so only Iveco gets #C0E8E8 below
    // while the other data cells stay white.
    g.SetCellBackColor(kColorCoincidencia);
    // The same fixed date goes to the header and to PaginaHTML, so the comparison does not depend
    // on the day of the run.
    const QString cabecera = getCabeceraHTML(QStringLiteral("Detalle"), false, QDate(2026, 12, 9));
    const QString esperado =
        cabecera +
        QStringLiteral(
            "\r\n<TABLE Border=0.5>\r\n"
            "<TR>\r\n<TD bgcolor='#F2F3F1' > Marca </TD>\r\n<TD bgcolor='#F2F3F1' > Detalle </TD>\r\n</TR>\r\n"
            "<TR>\r\n<TD bgcolor='white' > &lt;b&gt; </TD>\r\n<TD bgcolor='white' > Gasoil &amp; aceite "
            "</TD>\r\n</TR>\r\n"
            "<TR>\r\n<TD bgcolor='#C0E8E8' > Iveco </TD>\r\n<TD bgcolor='white' >  </TD>\r\n</TR>\r\n"
            "</TABLE>\r\n</BODY>\r\n</HTML>\r\n");
    EXPECT_EQ(PaginaHTML(g, QDate(2026, 12, 9)), esperado);
    EXPECT_EQ(g.Row(), 2);  // the current cell ends on the last cell written
    EXPECT_EQ(g.Col(), 2);
}

TEST_F(GrillaFuncionesTest, ThePreviewShowsThePageAndLeavesNoFile) {
    FrmGrillaSuelta f;
    f.llenar({{"", "Marca", "ID"}, {"1", "<script>alert(1)</script> & Cía", "7"}});
    vb::WebBrowser browser(&f, QStringLiteral("WebBrowser1"));
    const QStringList filtro{QStringLiteral("C*.htm")};
    // Listed before the preview so that matching files already in the folder do not fail the final
    // comparison.
    const QStringList antes = QDir(vb::App::tempPath()).entryList(filtro, QDir::Files);
    int avisos = 0;
    VistaPreviaGrid(f.MsFlexGrid1, browser, [&](const vb::Error&) {
        ++avisos;
        return 2;
    });
    EXPECT_EQ(avisos, 0);
    // ASSERT stops the test here if there is no prompt, since the next lines index the first one.
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_EQ(op.prompts()[0].kind, ui::Prompt::Preview);
    // The cell's markup must arrive as literal text, with its entities decoded, rather than be
    // taken as a script element.
    EXPECT_TRUE(op.prompts()[0].text.contains(QStringLiteral("<script>alert(1)</script> & Cía")))
        << op.prompts()[0].text.toStdString();
    EXPECT_TRUE(browser.Visible());
    EXPECT_EQ(QDir(vb::App::tempPath()).entryList(filtro, QDir::Files), antes);
}

}  // namespace
