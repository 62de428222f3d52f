// The HTML ledger reports on the demo database: the style sheet, the page head and the level functions; the pages
// byte for byte; their rows as the program's web browser and a real browser read them; the error treatment.
#include "../ledger/LedgerTest.h"
#include "CaseName.h"
#include "LayoutCheck.h"
#include "PaginaHTML.h"

#include "htmlreports/clsConsCptesVtas.h"
#include "htmlreports/clsTarq_HTM.h"
#include "platform/controls/WebBrowser.h"
#include "platform/vb/Error.h"

#include <QDir>
#include <QFile>
#include <QTimer>

namespace {

// A file that can't be opened reads as an empty array, so a missing file and an empty one look
// alike; the callers test for emptiness where that matters.
QByteArray lee(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString fixture(const QString& nombre) { return QStringLiteral(LEDGER_FIXTURES "/") + nombre; }

// The file equals its golden copy byte for byte; a differing file is left in the artefacts folder for comparison.
void igualAlPatron(const QString& archivo, const QString& patron) {
    const QByteArray obtenido = lee(archivo);
    const QByteArray esperado = lee(fixture(patron));
    // An empty golden copy never counts as equal: if the fixture and the page were both missing,
    // two empty arrays would otherwise pass as a match.
    if (!esperado.isEmpty() && obtenido == esperado) return;
    const QString copia = TestArtefactsFolder() + QLatin1Char('/') + patron;
    QFile f(copia);
    if (f.open(QIODevice::WriteOnly)) f.write(obtenido);
    // The failure is not fatal, so a test that compares several pages goes on and leaves a copy of
    // each differing one in the same run.
    ADD_FAILURE() << patron.toStdString() << " differs; written: " << copia.toStdString();
}

// Trimming turns the padded type "  FC" into "FC" and a cell with just a non-breaking space into
// "". Tests that care about the padding look at the link targets instead, which are not trimmed.
QStringList textos(const FilaPagina& fila) {
    QStringList t;
    for (const CeldaPagina& c : fila) t << c.texto.trimmed();
    return t;
}

class InformesHTMLTest : public BaseDemoTest {
protected:
    // The voucher table is emptied first, so the sales pages hold just the rows inserted here and
    // can be compared with fixed files.
    void SetUp() override {
        BaseDemoTest::SetUp();
        ejecuta("DELETE FROM V_MV_CPTE");
        // The markup and the ampersand in this name show whether a page escapes its data. The
        // salesman comes with its own SQL quotes because the helper adds none, which lets other
        // rows pass NULL.
        comprobante("  FC", "000100000015A", "10/03/2026", "112001", "<b>Perez</b> & Hijos", "'   7'", "   1", "100",
                    "ADMIN", "0");
        comprobante("  NC", "000100000003A", "11/03/2026", "112001", "Perez Hijos", "'   7'", "   1", "100", "ADMIN",
                    "0");
        // The annulled voucher. It has an item below, so the detail page must leave that item out
        // rather than merely find none.
        comprobante("  FC", "000200000016B", "12/03/2026", "112002", "Gómez SA", "'   3'", "   1", "500", "CAJA1", "1");
        // Second currency, a decimal amount, a Null salesman and a Null annulled mark, with no
        // item lines: the page must show the Nulls as empty cells and still give the voucher a row
        // in the detail.
        comprobante("  FC", "000100000017A", "13/03/2026", "112003", "Transportes Sur", "NULL", "   2", "1234.5",
                    "ADMIN", "NULL");
        // This type and the next share date, account and amount with each other and must not
        // appear on the sales page: six vouchers go in, four rows come out.
        comprobante("  PG", "000100000001X", "10/03/2026", "112001", "Perez Hijos", "NULL", "   1", "300", "ADMIN", "0");
        comprobante("PGFP", "000100000002X", "10/03/2026", "112001", "Perez Hijos", "NULL", "   1", "300", "ADMIN", "0");
        // The three items add up to their voucher: 50 + 25 + 25 = 100 in amount, and 60.5 + 30.25
        // + 30.25 = 121 in total.
        item("  FC", "000100000015A", "GAS", "Gasoil", "LT", "10", "5", "50", "60.5", "21");
        item("  FC", "000100000015A", "ACE", "Aceite 15W40", "LT", "2", "10", "25", "30.25", "21");
        item("  FC", "000100000015A", "FIL", "Filtro de aire", "UN", "1", "20", "25", "30.25", "10.5");
        // The credit note is stored with positive figures here and in its voucher; the minus signs
        // that the tests expect come from the report.
        item("  NC", "000100000003A", "GAS", "Gasoil", "LT", "10", "5", "100", "121", "21");
        item("  FC", "000200000016B", "GAS", "Gasoil", "LT", "1", "5", "500", "605", "21");

        // Entry 101 has two lines that differ in sequence and account. The unreconciled page shows
        // the first and leaves out the second.
        asiento("05/03/2026", 101, 1, "112001", "100", "  FC", "000100000015A", "112001", "Perez Hijos", 0, "2", "1");
        asiento("05/03/2026", 101, 2, "411001", "100", "  FC", "000100000015A", "112001", "Perez Hijos", 0, "2", "1");
        asiento("07/03/2026", 102, 1, "112002", "250.5", "  FC", "000100000016A", "112002", "<b>Perez</b> & Hijos", 0,
                "NULL", "2");
        // Reconciled, and the newest of the entries: if the filter let it through, it would appear
        // as the first data row.
        asiento("09/03/2026", 103, 1, "112001", "80", "  FC", "000100000018A", "112001", "Perez Hijos", 1, "1", "3");
        // Number 104 is dated before 103, so ordering by number and by date differ. Its line
        // account 611001 also differs from its head account 211001, which the account range test
        // relies on.
        asiento("08/03/2026", 104, 1, "611001", "75", " FCC", "000300001234A", "211001", "Taller Norte", 0, "0", "4");
        carpeta = programFolder() + "/informes";
        QDir().mkpath(carpeta);
    }

    // The voucher id is cut into its parts: "000100000015A" gives branch "0001", number "00000015"
    // and letter "A". Salesman, amount and annulled mark are pasted without quotes, so the caller
    // passes a number, a quoted text or NULL. The first arg call fills %1 to %9 and the second %10
    // to %13.
    static void comprobante(const QString& tc, const QString& id, const QString& fecha, const QString& cuenta,
                            const QString& nombre, const QString& vendedor, const QString& moneda,
                            const QString& importe, const QString& usuario, const QString& anulada) {
        ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, SUCURSAL, NUMERO, LETRA, FECHA, CUENTA, NOMBRE, "
                               "IDVENDEDOR, MONEDA, IMPORTE, USUARIO, ANULADA) VALUES ('%1', '%2', '%3', '%4', '%5', "
                               "'%6', '%7', '%8', %9, '%10', %11, '%12', %13)")
                    .arg(tc, id, id.left(4), id.mid(4, 8), id.right(1), fecha, cuenta, nombre, vendedor)
                    .arg(moneda, importe, usuario, anulada));
    }
    // The type and id must repeat those of the voucher exactly, leading blanks included. The
    // figures go in unquoted, with a decimal point.
    static void item(const QString& tc, const QString& id, const QString& articulo, const QString& descripcion,
                     const QString& unidad, const QString& cantidad, const QString& costo, const QString& importe,
                     const QString& total, const QString& alicuota) {
        ejecuta(QStringLiteral("INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, IDUNIDAD, "
                               "CANTIDAD, COSTO, IMPORTE, TOTAL, AlicIva) VALUES ('%1', '%2', '%3', '%4', '%5', %6, %7, "
                               "%8, %9, %10)")
                    .arg(tc, id, articulo, descripcion, unidad, cantidad, costo, importe, total)
                    .arg(alicuota));
    }
    // The entry's own voucher is fixed as type NCPE, branch 0001 and letter X; just its number
    // varies. It is padded to eight digits, so "2" is stored as "00000002" and the page shows
    // "0001-00000002 X".
    static void asiento(const QString& fecha, int numero, int secuencia, const QString& cuenta, const QString& importe,
                        const QString& tcOrigen, const QString& cpteOrigen, const QString& cabCuenta,
                        const QString& cabNombre, int conciliado, const QString& estado, const QString& nroCpte) {
        // Each arg call fills the lowest markers still open, so the calls must follow the
        // numbering: date, entry number and sequence first, then seven texts for %4 to %10, then
        // the reconciled mark and the state. The state is unquoted so that it can be NULL.
        ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (FECHA, MES_OPERATIVO, [NUMERO ASIENTO], PERIODO, TIPO_REG, "
                               "SECUENCIA, TC, SUCURSAL, NUMERO, LETRA, CUENTA, [DEBE-HABER], IMPORTE, TC_ORIGEN, "
                               "CPTE_ORIGEN, CABCUENTA, CABNOMBRE, CONCILIADO, ESTADO) VALUES ('%1', 3, %2, 2026, "
                               "'NCP', %3, 'NCPE', '0001', '%4', 'X', '%5', 'D', %6, '%7', '%8', '%9', '%10', %11, %12)")
                    .arg(fecha)
                    .arg(numero)
                    .arg(secuencia)
                    .arg(QStringLiteral("%1").arg(nroCpte.toInt(), 8, 10, QLatin1Char('0')), cuenta, importe,
                         tcOrigen, cpteOrigen, cabCuenta, cabNombre)
                    .arg(conciliado)
                    .arg(estado));
    }

    // The file name depends on the detail flag alone, so a second call with the same flag
    // overwrites the earlier page. A test that needs both must read or rename the first one before
    // calling again.
    QString ventas(bool detalle, const QString& nombre = QString(), const QString& tc = QString()) {
        const QString archivo = carpeta + (detalle ? "/ventas-detalle.htm" : "/ventas.htm");
        clsConsCptesVtas().writeHTML(archivo, "Comprobantes de venta", "", "", "", "", "", nombre, tc, "", "", "", {},
                                     "", detalle, "");
        return archivo;
    }
    // Always writes the same file, so a caller must read the page before it asks for the next one.
    QString pendientes(const QString& cuentaDesde = QString(), const QString& nombre = QString()) {
        const QString archivo = carpeta + "/pendientes.htm";
        clsTarq_HTM().writeHTML(archivo, "NCPE sin conciliar", "", "", "", cuentaDesde, "", nombre, "", "", "", "", {});
        return archivo;
    }

    QString carpeta;
};

TEST_F(InformesHTMLTest, StyleSheetIsWrittenWholeByBothClassesIntoOneFolderFile) {
    QFile viejo(carpeta + "/Style_Tarq.css");
    ASSERT_TRUE(viejo.open(QIODevice::WriteOnly));
    // An older file of 5,000 bytes is in the way: the comparison passes only if it is replaced
    // whole, with none of its bytes left at the end.
    viejo.write(QByteArray(5000, 'x'));
    viejo.close();
    clsConsCptesVtas().writeStyleCSS(carpeta);
    igualAlPatron(carpeta + "/Style_Tarq.css", "Style_Tarq.css");
    QFile::remove(carpeta + "/Style_Tarq.css");
    // This class gets the folder with a trailing slash and the other one without; both must reach
    // the same file.
    clsTarq_HTM().writeStyleCSS(carpeta + "/");
    igualAlPatron(carpeta + "/Style_Tarq.css", "Style_Tarq.css");
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), QStringList{"Style_Tarq.css"});
    try {
        clsTarq_HTM().writeStyleCSS(carpeta + "/no-existe");
        ADD_FAILURE() << "a missing folder was accepted";
    } catch (const vb::Error& e) {
        // 76 is Visual Basic's "Path not found". The error goes to the caller and not to the
        // operator, which is why no prompt is expected at the end.
        EXPECT_EQ(e.number, 76);
    }
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(InformesHTMLTest, PageHeadIsOneLineDatedByTheClock) {
    // The doubled quotes, the loose semicolons and the spaced charset belong to the expected
    // output. The comparison is exact, so tidying them here breaks the test.
    const std::string cabecera =
        "<HTML><HEAD><META NAME=\"\"; GENERATOR; \"\"; CONTENT = \"\"unidarios\"\" > <META HTTP-EQUIV=\"\"Content-Type\"\"; "
        "CONTENT = \"\"; Text / html; Charset = iso - 8859 - 1; \"\" > <!-- Generado por Tarquial - 15-12-2026--><TITLE> "
        "Ventas &amp; NC</TITLE><LINK REL =stylesheet TYPE=text/css HREF=Style_Tarq.css TITLE=Style></HEAD>";
    EXPECT_EQ(clsConsCptesVtas().getCabeceraHTML("Ventas & NC", true).toStdString(), cabecera);
    EXPECT_EQ(clsTarq_HTM().getCabeceraHTML("Ventas & NC", false).toStdString(), cabecera + "<BODY>");
}

// Every call reads the level settings again: the same object answers from whatever the configuration holds.
TEST_F(InformesHTMLTest, LevelFunctionsFollowTheSettingsOnEveryCall) {
    const char* claves[] = {"DIGITOS_CAPITULO", "DIGITOS_SUBCAPITULO", "DIGITOS_RUBRO",
                            "DIGITOS_SUBRUBRO", "DIGITOS_CUENTA",      "DIGITOS_SUBCUENTA"};
    const int anchos[] = {1, 1, 1, 2, 2, 3};
    // With widths 1, 1, 1, 2, 2, 3 the levels end at 1, 2, 3, 5, 7 and 10 digits. An account of 4
    // digits falls in the level that ends at 5, so the next level ends at 7 and the previous one
    // at 3. Twelve digits lie past the last level: both answers stay at 10 and the colour is the
    // fallback one. Without settings both answers are 0 for any length tried.
    struct Caso {
        bool conAnchos;
        int largo;
        const char* color;
        int proxima, anterior;
    } casos[] = {
        {true, 0, "#f9aba9", 1, 0},   {true, 1, "#f9aba9", 2, 0},   {true, 2, "#f0aaa8", 3, 1},
        {true, 4, "#f0cac6", 7, 3},   {true, 10, "#ffcac3", 10, 7}, {true, 12, "#f0cac0", 10, 10},
        {false, 0, "#f9aba9", 0, 0},  {false, 1, "#f0cac0", 0, 0},  {false, 10, "#f0cac0", 0, 0},
    };
    clsTarq_HTM informe;
    // One report object serves all the cases while the settings change beneath it, so a value kept
    // from an earlier case would give a wrong answer in the first case without widths.
    for (const Caso& c : casos) {
        for (int i = 0; i < 6; ++i) {
            if (c.conAnchos)
                GrabaCfg(claves[i], QString::number(anchos[i]));
            else
                ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = '%1'").arg(claves[i]));
        }
        // Just the length of the account matters to the expected values, so its digits are all
        // ones.
        const QString cuenta(c.largo, QLatin1Char('1'));
        EXPECT_EQ(informe.ObtenerColorNivel(cuenta).toStdString(), c.color) << c.largo;
        EXPECT_EQ(informe.ObtenerProximaCuenta(cuenta), c.proxima) << c.largo;
        EXPECT_EQ(informe.ObtenerAnteriorCuenta(cuenta), c.anterior) << c.largo;
        EXPECT_EQ(clsConsCptesVtas().ObtenerColorNivel(cuenta).toStdString(), c.color) << c.largo;
    }
}

TEST_F(InformesHTMLTest, PagesMatchTheirGoldenFiles) {
    igualAlPatron(ventas(false), "ventas.htm");
    igualAlPatron(ventas(true), "ventas-detalle.htm");
    igualAlPatron(pendientes(), "pendientes.htm");
    // No row: head, title table, caption row, "</TABLE>" and the closing line, whatever the filter held.
    QFile::rename(ventas(false, "O'Brien <script>"), carpeta + "/ventas-vacia.htm");
    // The page was renamed after writing because the helper gives it the same name as the full
    // page.
    igualAlPatron(carpeta + "/ventas-vacia.htm", "ventas-vacia.htm");
    igualAlPatron(pendientes("", "Perez 'Hijos'"), "pendientes-vacia.htm");
    // The filters with apostrophes found no row and raised no question, so they reached the
    // database as text and did not break the statement.
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(InformesHTMLTest, SalesRowsInTheProgramsBrowser) {
    vb::WebBrowser navegador(nullptr, "WebBrowser1");
    navegador.Navigate(ventas(false));
    const QList<FilaPagina> filas = FilasDelDocumento(navegador.Document());
    // The caption row and four vouchers; the PG and PGFP ones are left out.
    ASSERT_EQ(filas.size(), 5);
    EXPECT_EQ(textos(filas[0]), (QStringList{"Fecha", "Tc", "Numero", "Cuenta", "Nombre", "Importe", "Vendedor",
                                             "Usuario", "Anul", "Moneda"}));
    EXPECT_EQ(textos(filas[1]), (QStringList{"10/03/2026", "FC", "000100000015A", "112001", "<b>Perez</b> & Hijos",
                                             "100", "7", "ADMIN", "0", "Pesos"}));
    // The amount is stored as 100 and shown as -100, because this is a credit note.
    EXPECT_EQ(textos(filas[2]), (QStringList{"11/03/2026", "NC", "000100000003A", "112001", "Perez Hijos", "-100", "7",
                                             "ADMIN", "0", "Pesos"}));
    // The annulled voucher: nine cells, no currency (the table pads the tenth).
    EXPECT_EQ(textos(filas[3]), (QStringList{"12/03/2026", "FC", "000200000016B", "112002", "Gómez SA", "500", "3",
                                             "CAJA1", "1", ""}));
    // The amount 1234.5 is shown with a decimal comma, and the Null salesman and annulled mark
    // leave their cells empty.
    EXPECT_EQ(textos(filas[4]), (QStringList{"13/03/2026", "FC", "000100000017A", "112003", "Transportes Sur",
                                             "1234,5", "", "ADMIN", "", "Dólares"}));
    // The name is text, not markup; both links of a row carry the whole token, blanks of the type included.
    EXPECT_FALSE(filas[1][4].negrita);
    EXPECT_EQ(filas[1][1].hrefs, QStringList{"_TCorigen_  FC_CpteOrigen_000100000015A"});
    EXPECT_EQ(filas[1][2].hrefs, filas[1][1].hrefs);

    navegador.ExecWB(vb::WebBrowser::OLECMDID_PRINTPREVIEW, 0);
    // The print preview arrives as a prompt of the scripted operator, so the test can read its
    // text without a window.
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_EQ(op.prompts()[0].kind, ui::Prompt::Preview);
    EXPECT_TRUE(op.prompts()[0].text.contains("Comprobantes de venta"));
}

TEST_F(InformesHTMLTest, SalesDetailRowsInTheProgramsBrowser) {
    vb::WebBrowser navegador(nullptr, "WebBrowser1");
    navegador.Navigate(ventas(true));
    const QList<FilaPagina> filas = FilasDelDocumento(navegador.Document());
    // Caption row, three items of the first invoice, one of the credit note, one row for the
    // annulled voucher and one for the voucher without items.
    ASSERT_EQ(filas.size(), 1 + 3 + 1 + 1 + 1);
    // Ten voucher columns, as on the page without detail, and seven item columns.
    EXPECT_EQ(filas[0].size(), 17);
    // Three item lines repeat the voucher's cells, in the statement's order within the voucher.
    QStringList articulos;
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(textos(filas[r]).mid(0, 10), textos(filas[1]).mid(0, 10));
        articulos << filas[r][10].texto;
    }
    // Sorted because the test asks which three articles appear, not in what order.
    articulos.sort();
    EXPECT_EQ(articulos, (QStringList{"ACE", "FIL", "GAS"}));
    // The credit note's item: quantity, amount and total negated; the cost is not shown.
    EXPECT_EQ(textos(filas[4]).mid(5, 1), QStringList{"-100"});
    // The tax rate 21 keeps its sign while the three figures before it are negated.
    EXPECT_EQ(textos(filas[4]).mid(10),
              (QStringList{"GAS", "Gasoil", "LT", "-10", "-100", "-121", "21"}));
    // The annulled voucher never shows its items; the voucher without items shows empty item cells.
    EXPECT_EQ(textos(filas[5]).mid(9), QStringList(8, QString()));
    // The currency and seven empty item cells. The annulled row above has eight empty ones, since
    // it lacks the currency as well.
    EXPECT_EQ(textos(filas[6]).mid(9), (QStringList{"Dólares", "", "", "", "", "", "", ""}));
}

TEST_F(InformesHTMLTest, UnreconciledRowsInTheProgramsBrowser) {
    vb::WebBrowser navegador(nullptr, "WebBrowser1");
    navegador.Navigate(pendientes());
    const QList<FilaPagina> filas = FilasDelDocumento(navegador.Document());
    // The caption row and three of the five entry lines inserted in SetUp.
    ASSERT_EQ(filas.size(), 4);
    EXPECT_EQ(filas[0].size(), 11);
    // Newest first; the reconciled entry and the entry's second line are left out; a Null state shows 0.
    EXPECT_EQ(textos(filas[1]), (QStringList{"08/03/2026", "FCC", "000300001234A", "211001", "Taller Norte", "75",
                                             "NCPE", "0001-00000004 X", "0", "Cambiar Estado", "Modificar"}));
    EXPECT_EQ(textos(filas[2]).mid(0, 9),
              (QStringList{"07/03/2026", "FC", "000100000016A", "112002", "<b>Perez</b> & Hijos", "250,5", "NCPE",
                           "0001-00000002 X", "0"}));
    EXPECT_EQ(filas[2][8].texto.trimmed(), "0");
    // The link carries the state, the entry's voucher key, the origin voucher, and the head
    // account and name. The name must come back with its markup and blanks intact once the browser
    // has decoded the attribute.
    EXPECT_EQ(filas[2][9].hrefs,
              QStringList{"_CambioEstado_0_TC_NCPE_SUCURSAL_0001_NUMERO_00000002_LETRA_X_TIPOORIGEN_  FC_CPTE-ORIGEN_"
                          "000100000016A_Cabcuenta_112002_CabNombre_<b>Perez</b> & Hijos"});
    EXPECT_EQ(filas[2][10].hrefs,
              QStringList{"_Modificar_0_TC_NCPE_SUCURSAL_0001_NUMERO_00000002_LETRA_X_TIPOORIGEN_  FC_CPTE-ORIGEN_"
                          "000100000016A_Cabcuenta_112002_CabNombre_<b>Perez</b> & Hijos"});
    EXPECT_EQ(filas[3][2].hrefs, QStringList{"_TCorigen_  FC_CpteOrigen_000100000015A_Cuenta_112001"});
    // The token runs straight from _VER_ASIENTO into TC_, with no underscore between them, and
    // this comparison holds it to that form.
    EXPECT_EQ(filas[3][7].hrefs,
              QStringList{"_VER_ASIENTOTC_NCPE_SUCURSAL_0001_NUMERO_00000001_LETRA_X_Cuenta_112001"});
    EXPECT_TRUE(filas[3][10].hrefs.value(0).endsWith("_CabNombre_Perez Hijos"));
    EXPECT_FALSE(filas[2][4].negrita);

    // From an account to fifteen nines, on the head or the line account: only the entry posted to 611001.
    navegador.Navigate(pendientes("6"));
    const QList<FilaPagina> rango = FilasDelDocumento(navegador.Document());
    ASSERT_EQ(rango.size(), 2);
    // The cell shows the head account 211001, which lies outside the range from "6" on; the row
    // can only have been found through its line account 611001.
    EXPECT_EQ(rango[1][3].texto, "211001");
}

// The pages in a real browser: the same rows and cells, classes as written, every link target whole, data as text.
TEST_F(InformesHTMLTest, PagesInARealBrowser) {
    clsConsCptesVtas().writeStyleCSS(carpeta);
    const QString ventasDetalle = ventas(true);
    // The plain page is written with markup as its title, which must reach the browser as text and
    // not as a script element.
    clsConsCptesVtas().writeHTML(carpeta + "/ventas.htm", "<script>alert(1)</script>", "", "", "", "", "", "", "", "",
                                 "", "", {}, "", false, "");
    const QString pagPendientes = pendientes();

    const Navegador a = AbreEnNavegador(carpeta + "/ventas.htm", TestArtefactsFolder() + "/informe-ventas.png");
    // A browser that can't be started skips the test; one that starts but fails to load the page
    // makes it fail.
    if (!a.arranco) GTEST_SKIP() << a.motivo.toStdString();
    ASSERT_TRUE(a.motivo.isEmpty()) << a.motivo.toStdString();
    EXPECT_FALSE(a.dom.contains("<script>"));
    EXPECT_TRUE(a.dom.contains("&lt;script&gt;alert(1)&lt;/script&gt;"));
    QList<FilaPagina> filas = FilasDelDom(a.dom);
    ASSERT_EQ(filas.size(), 5);
    EXPECT_EQ(filas[0].size(), 10);
    EXPECT_EQ(textos(filas[2]).mid(0, 6),
              (QStringList{"11/03/2026", "NC", "000100000003A", "112001", "Perez Hijos", "-100"}));
    EXPECT_EQ(filas[1][4].texto, "<b>Perez</b> & Hijos");
    EXPECT_FALSE(filas[1][4].negrita);
    // The browser's DOM keeps the nine cells as written, whereas the program's browser pads the
    // row to ten.
    ASSERT_EQ(filas[3].size(), 9);
    for (const CeldaPagina& c : filas[3]) EXPECT_EQ(c.clase, "TableRow2");
    for (const CeldaPagina& c : filas[1]) EXPECT_EQ(c.clase, "TableRow3");
    EXPECT_EQ(filas[1][1].hrefs, QStringList{"_TCorigen_  FC_CpteOrigen_000100000015A"});

    const Navegador b = AbreEnNavegador(ventasDetalle, TestArtefactsFolder() + "/informe-ventas-detalle.png");
    ASSERT_TRUE(b.motivo.isEmpty()) << b.motivo.toStdString();
    filas = FilasDelDom(b.dom);
    ASSERT_EQ(filas.size(), 7);
    EXPECT_EQ(filas[0].size(), 17);
    EXPECT_EQ(filas[1].size(), 17);
    EXPECT_EQ(filas[5].size(), 9);    // annulled
    EXPECT_EQ(filas[6].size(), 17);   // no items: seven empty item cells
    EXPECT_EQ(filas[6][16].clase, "TableRow2");

    const Navegador c = AbreEnNavegador(pagPendientes, TestArtefactsFolder() + "/informe-pendientes.png");
    ASSERT_TRUE(c.motivo.isEmpty()) << c.motivo.toStdString();
    filas = FilasDelDom(c.dom);
    ASSERT_EQ(filas.size(), 4);
    // Unlike the sales pages, this one has no short rows: the caption and the data rows have
    // eleven cells.
    for (const FilaPagina& f : filas) EXPECT_EQ(f.size(), 11);
    EXPECT_EQ(filas[2][4].texto, "<b>Perez</b> & Hijos");
    EXPECT_EQ(filas[2][9].hrefs,
              QStringList{"_CambioEstado_0_TC_NCPE_SUCURSAL_0001_NUMERO_00000002_LETRA_X_TIPOORIGEN_  FC_CPTE-ORIGEN_"
                          "000100000016A_Cabcuenta_112002_CabNombre_<b>Perez</b> & Hijos"});
    // The last 22 characters are exactly "_CabNombre_" and the name, 11 + 11. They show that the
    // blank in the name did not cut the link short.
    EXPECT_EQ(filas[3][10].hrefs.value(0).right(22).toStdString(), "_CabNombre_Perez Hijos");
    EXPECT_EQ(filas[3][7].texto, "0001-00000001 X");
}

// Control bytes of the data are no text: a page keeps Tab, CR and LF of a value and drops the rest and DEL.
TEST_F(InformesHTMLTest, ControlCharactersOfTheDataNeverReachThePage) {
    // NUL and BEL stand before the Tab, ESC and DEL at the end. What must remain is "Perez", Tab,
    // "Hijos", directly followed by the closing tag.
    ejecuta("UPDATE V_MV_CPTE SET NOMBRE = 'Perez' + CHAR(0) + CHAR(7) + CHAR(9) + 'Hijos' + CHAR(27) + CHAR(127) "
            "WHERE IDCOMPROBANTE = '000100000003A'");
    ejecuta("UPDATE MV_ASIENTOS SET CABNOMBRE = 'Taller' + CHAR(1) + ' Norte' + CHAR(13) + CHAR(10) + CHAR(31) + "
            "CHAR(0) WHERE [NUMERO ASIENTO] = 104");
    // The three pages have different file names and are written before the loop body first runs,
    // so none overwrites another.
    for (const QString& pagina : {ventas(false), ventas(true), pendientes()}) {
        SCOPED_TRACE(pagina.toStdString());
        const QByteArray texto = lee(pagina);
        ASSERT_FALSE(texto.isEmpty());
        for (const char ch : texto) {
            // Plain char may be signed: an accented Latin-1 letter such as 0xE1 would then be
            // negative and pass for a control byte without this conversion.
            const uchar b = uchar(ch);
            EXPECT_FALSE((b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7f) << int(b);
        }
        EXPECT_TRUE(texto.contains(pagina.endsWith("pendientes.htm") ? "Taller Norte\r\n" : "Perez\tHijos</TD>"));
    }
}

// An unreadable argument reaches ManejaError under "Generar" before any statement; the answers decide the rest.
TEST_F(InformesHTMLTest, ErrorAnswersDecideHowThePageEnds) {
    // Each case lists the operator's answers in the order they are asked for, and the last line
    // the page must then end with. Retry evaluates the same impossible date again, so it takes a
    // second answer to get out.
    const struct {
        const char* caso;
        QList<int> respuestas;
        const char* ultimaLinea;
    } casos[] = {
        {"leave: the file closed after the caption row", {ui::vbAbort}, "</TR>"},
        {"retry asks again, then leave", {ui::vbRetry, ui::vbAbort}, "</TR>"},
        {"next: no statement, the closed recordset asked for, then the page's end", {ui::vbIgnore, ui::vbIgnore},
         "</body></html>"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // A fresh operator for each case, because the prompt count below must not include those of
        // the case before.
        op = ui::ScriptedOperator();
        for (int r : c.respuestas) op.answer(r);
        const QString archivo = carpeta + "/error.htm";
        clsTarq_HTM().writeHTML(archivo, "X", "", "32/13/2026", "", "", "", "", "", "", "", "", {});
        // Together with the next check this pins the dialogue: no answer is left over, and there
        // is exactly one prompt for each answer.
        EXPECT_EQ(op.pending(), 0);
        ASSERT_EQ(op.prompts().size(), c.respuestas.size());
        EXPECT_TRUE(op.prompts()[0].text.contains("La fecha desde «32/13/2026» no es una fecha válida"));
        EXPECT_TRUE(op.prompts()[0].title.contains("Generar"));
        const QByteArray texto = lee(archivo);
        EXPECT_TRUE(texto.endsWith(QByteArray(c.ultimaLinea) + "\r\n")) << texto.right(60).toStdString();
        // Whatever the answers were, no data row may have been written.
        EXPECT_FALSE(texto.contains("<TR>\r\n<TD"));
        // The file is closed: it can be replaced at once.
        EXPECT_TRUE(QFile::remove(archivo));
    }
}

// Window messages run while the rows are written; a report started from one of them is refused, not interleaved.
TEST_F(InformesHTMLTest, MessagesRunBetweenRowsAndCannotReenterTheReport) {
    int llamadas = 0;
    QString rechazo;
    // A zero timer fires only when messages are processed. Nothing here runs an event loop, so the
    // call can only come from inside the report that is started below.
    QTimer::singleShot(0, [&] {
        ++llamadas;
        try {
            ventas(true);
        } catch (const vb::Error& e) {
            // The error is caught inside the callback because an exception must not travel through
            // Qt's event loop. The two reports use separate objects, so the refusal can't depend
            // on the state of one object.
            rechazo = e.description;
        }
    });
    const QString archivo = ventas(false);
    EXPECT_EQ(llamadas, 1);
    EXPECT_EQ(rechazo, "El informe de comprobantes de venta ya se está generando.");
    // The refusal comes before the second report creates its file.
    EXPECT_FALSE(QFile::exists(carpeta + "/ventas-detalle.htm"));
    igualAlPatron(archivo, "ventas.htm");
    ventas(true);  // once the first one ended, the next runs
    EXPECT_TRUE(QFile::exists(carpeta + "/ventas-detalle.htm"));
}

TEST_F(InformesHTMLTest, PastTenThousandRowsThePageHoldsTheFirstOnesOrNoneAsTheOperatorChooses) {
    // 10,000 more unreconciled entries, dated before the fixture's: 10,003 rows in all.
    ejecuta("CREATE TABLE DIGITOS (N int)");
    // Ten digits joined with themselves four times give 10 x 10 x 10 x 10 = 10,000 combinations,
    // and entry numbers from 1000 to 10999 in the next statement.
    for (int n = 0; n < 10; ++n) ejecuta(QStringLiteral("INSERT INTO DIGITOS (N) VALUES (%1)").arg(n));
    ejecuta("INSERT INTO MV_ASIENTOS (FECHA, MES_OPERATIVO, [NUMERO ASIENTO], PERIODO, TIPO_REG, SECUENCIA, TC, SUCURSAL, "
            "NUMERO, LETRA, CUENTA, [DEBE-HABER], IMPORTE, TC_ORIGEN, CPTE_ORIGEN, CABCUENTA, CABNOMBRE, CONCILIADO, "
            "ESTADO) SELECT '20260210', 2, 1000 + a.N * 1000 + b.N * 100 + c.N * 10 + d.N, 2026, 'NCP', 1, 'NCPE', "
            "'0001', '00000009', 'X', '611001', 'D', 1, '  FC', '000100000099A', '211001', 'Masivo', 0, 0 FROM DIGITOS a, "
            "DIGITOS b, DIGITOS c, DIGITOS d");
    // Counts data rows alone: the caption row does not fit the pattern, as the count of 0 for the
    // page without rows confirms.
    const auto filas = [](const QByteArray& pagina) { return pagina.count("\n<TR>\r\n"); };
    const QString pregunta = QString::fromUtf8("La consulta devuelve más de 10.000 filas y la página muestra como "
                                               "máximo 10.000.");

    op.answer(ui::vbYes, pregunta);
    const QByteArray primeras = lee(pendientes());
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_EQ(op.prompts()[0].buttons, ui::vbQuestion | ui::vbYesNo);
    // Of the 10,003 rows the three oldest-sorted ones are cut off.
    EXPECT_EQ(filas(primeras), 10000);
    EXPECT_TRUE(primeras.contains("Taller Norte")) << "newest first: the fixture's entries lead";
    // The page is Latin-1, so its bytes are compared with \xe1 for the accented a, while the
    // operator's question above is Unicode text.
    EXPECT_TRUE(primeras.contains("</TABLE>\r\n<BR>Se muestran las primeras 10.000 filas: acote el filtro para ver "
                                  "las dem\xe1s.<BR>\r\n</body></html>"));

    op.answer(ui::vbNo, pregunta);
    const QByteArray ninguna = lee(pendientes());
    // Answering No still produces a page, with a notice in place of the rows.
    EXPECT_EQ(filas(ninguna), 0);
    EXPECT_TRUE(ninguna.contains("<BR>La consulta devuelve m\xe1s de 10.000 filas: acote el filtro (fechas, cuentas, "
                                 "nombre).<BR>"));

    // Up to the limit the page is whole and nobody is asked.
    ejecuta("DELETE FROM MV_ASIENTOS WHERE CABNOMBRE = 'Masivo' AND [NUMERO ASIENTO] < 1004");
    const QByteArray todas = lee(pendientes());
    // Entries 1000 to 1003 were deleted: 10,003 - 4 = 9,999.
    EXPECT_EQ(filas(todas), 9999);
    EXPECT_FALSE(todas.contains("acote"));
    // Still the two prompts of the earlier pages, so this one asked nothing.
    EXPECT_EQ(op.prompts().size(), 2);
    EXPECT_TRUE(op.unexpected().isEmpty()) << op.unexpected().join('\n').toStdString();
}

}  // namespace
