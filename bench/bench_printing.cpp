// Staging one voucher's header, QR and 50 other-concept lines through the stager, against the bare reference: the
// same statements on bare SQLite in one transaction, as the stager's, and one libqrencode call.
// Printing a staged voucher of 200 rows to a PDF file through the voucher printer (the type's rules, the report-file
// choice, the report object's SELECT through the data layer, layout and PDF), against the bare reference: the same
// rows read with SQLite and drawn with QPainter into a QPdfWriter on the same pages, in the same places and faces.
#include "data/OrigenReportes.h"
#include "platform/ado/EmbeddedDatabase.h"
#include "platform/report/ImpresorReportes.h"
#include "platform/ui/ScriptedOperator.h"
#include "printing/ComunImpresion.h"
#include "printing/GeneraAuxiliarComprobantes.h"
#include "printing/ImprimirComprobante.h"

#include "BenchPrograma.h"

#include <benchmark/benchmark.h>

#include <QDate>
#include <QFile>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPdfWriter>

#include <qrencode.h>

namespace {

// Branch 0001, number 00000010 and letter A run together, matching the SUCURSAL, NUMERO and LETRA
// of the header inserted below.
const QString kId = QStringLiteral("000100000010A");

// The library calls a benchmark function several times while it sizes the run, and two benchmarks
// share this voucher. The flag keeps the inserts to one time; a second round would leave 400 rows,
// and the reference aborts on any count but 200.
void preparaComprobante() {
    static bool hecho = false;
    if (hecho) return;
    conectaPrograma();
    InstalaOrigenReportes();
    report::gImpresorReportes().setCarpetaReportes(QStringLiteral(UNIDARIOS_REPORTES));
    DB_Dll& db = gDB();
    // The type is stored padded to four characters, '  FC'. The reference compares it byte by
    // byte, so the header, the staged rows and that query must agree on the two leading spaces.
    db.EjecutaConsultaSQL(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, UNEGOCIO, CODIGO, "
        "RAZON_SOCIAL, TOTAL) VALUES ('  FC', '000100000010A', 0, '0001', '00000010', 'A', '20260401', '   1', '   7', "
        "'Cliente de prueba', 500)"));
    // Staged rows belong to a workstation. The reference binds the same key to find them again.
    const QString clave = ClaveEstacion();
    // The two-argument arg() fills %1 and %2 in one go, and arg(i) then fills both %3: row 7 gets
    // ART7 and a description ending in 7. Amounts are text with a decimal comma, and 2 units at
    // 125,50 make the 251,00.
    for (int i = 1; i <= 200; ++i)
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo, "
                                             "COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA5) VALUES ('%1', '  FC', "
                                             "'%2', '0', 'IN', 'ART%3', 'Artículo de prueba número %3', '2', '125,50', "
                                             "'251,00')")
                                  .arg(clave, kId)
                                  .arg(i));
    hecho = true;
}

void BM_ImprimeComprobantePdf(benchmark::State& state) {
    preparaComprobante();
    // Answers in place of a person while the scope lasts, and records what it was asked. A
    // recorded prompt fails the benchmark, since a print that stopped to ask is not the work to be
    // timed.
    ui::ScriptedOperator operador;
    ui::ScopedOperator instalado(operador);
    report::ImpresorReportes& impresor = report::gImpresorReportes();
    impresor.setArchivoDestino(carpetaBench().path() + QStringLiteral("/programa.pdf"));
    for (auto _ : state) {
        // Made anew on each pass, so that nothing one print may leave in these variables carries
        // over to the next.
        QStringList orden{QString()};
        QString seleccion;
        int16_t destino = impresor.DestinoArchivo();
        bool contable = false;
        ImprimirComprobante(QStringLiteral("  FC"), kId, QStringLiteral("0"), QStringLiteral("FC"), orden, seleccion,
                            {QString()}, destino, false, QString(), QString(), contable, false);
        if (!operador.prompts().isEmpty()) state.SkipWithError("operator prompt");
    }
    // QFile::size() is 0 for a missing file as well as an empty one, so this single test catches
    // both.
    if (QFile(impresor.ArchivoDestino()).size() == 0) state.SkipWithError("no PDF");
}
BENCHMARK(BM_ImprimeComprobantePdf)->Unit(benchmark::kMillisecond);

// The same work by hand: the voucher's rows read with SQLite (the workstation's staged rows of the voucher joined to
// its header, in ID order) and drawn with QPainter on the pages the voucher's layout makes (FC.rpt): A4 with its
// margins; on every page the page header (company, voucher, customer at the top of its two-line box, "Página n de
// m", the detail's column titles); one row every 5 mm at 8 points, each cell top-aligned and the quantity and amounts
// right-aligned in their columns; the totals at the end. No report file, formulas, rules or data layer; the company's
// lines are constants here.
void BM_ReferenciaQPainter(benchmark::State& state) {
    preparaComprobante();
    const QByteArray archivo = QFile::encodeName(ado::embedded::fileFor(gDB().gDBName));
    sqlite3* db = nullptr;
    // Read-only mode does not create a file: a wrong path fails here instead of giving an empty
    // database.
    if (sqlite3_open_v2(archivo.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) std::abort();
    const QByteArray usuario = ClaveEstacion().toUtf8();
    const QString pdf = carpetaBench().path() + QStringLiteral("/referencia.pdf");
    const QLocale importes(QLocale::Spanish, QLocale::Argentina);
    for (auto _ : state) {
        // Prepared, read to the end and finalized on every pass, so the reference pays for parsing
        // and planning its query each time.
        sqlite3_stmt* st = nullptr;
        // The embedded database's own collation is not there on a bare connection: texts compare as stored.
        sqlite3_prepare_v2(db,
                           "SELECT A.COLUMNA1, A.COLUMNA2, A.COLUMNA8, A.COLUMNA3, A.COLUMNA4, A.COLUMNA5, A.COLUMNA6, "
                           "V.TC, V.SUCURSAL, V.NUMERO, V.LETRA, V.FECHA, V.RAZON_SOCIAL, V.CUIT, V.NETO, V.IVA, "
                           "V.TOTAL, A.IMPORTEENLETRAS FROM AUX_MV_CPTE A JOIN V_MV_CPTE V ON V.TC COLLATE BINARY = "
                           "A.TC AND V.IDCOMPROBANTE COLLATE BINARY = A.IdComprobante WHERE A.Usuario COLLATE BINARY "
                           "= ? AND A.TC COLLATE BINARY = '  FC' AND A.IdComprobante COLLATE BINARY = "
                           "'000100000010A' ORDER BY A.ID",
                           -1, &st, nullptr);
        // SQLITE_STATIC makes SQLite keep the pointer without copying, so usuario has to stay
        // alive and unchanged until the statement is finalized; that is why it is declared outside
        // the loop.
        sqlite3_bind_text(st, 1, usuario.constData(), int(usuario.size()), SQLITE_STATIC);
        QList<QStringList> filas;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList c;
            // The positions follow the SELECT list and are used by number below: 0 to 6 are the
            // row's cells, 7 to 10 the voucher, 11 the date, 12 and 13 the customer, 14 to 16 the
            // amounts and 17 the total in words. A NULL comes back as a null pointer, which
            // fromUtf8 turns into an empty string.
            for (int i = 0; i < 18; ++i)
                c << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            filas << c;
        }
        sqlite3_finalize(st);
        // The page arithmetic and the comparison both rest on 200 rows. The check also guarantees
        // that back() on the next line has a row to return.
        if (filas.size() != 200) std::abort();
        // The join repeats the header on each row, so any row would do for the voucher's own
        // fields. This is a reference into filas, which must not change from here on.
        const QStringList& v = filas.back();
        const QString comprobante = QStringLiteral("Comprobante %1 %2-%3 %4").arg(v[7], v[8], v[9], v[10]);
        // left(10) drops a time part, so 2026-04-01 00:00:00 prints as 01/04/2026. A text in
        // another form gives an invalid date and leaves only the label.
        const QString fecha = QStringLiteral("Fecha: ") +
                              QDate::fromString(v[11].left(10), QStringLiteral("yyyy-MM-dd")).toString("dd/MM/yyyy");
        const QString cliente = QStringLiteral("Cliente: ") + v[12];
        const auto importe = [&](const QString& t) {
            return t.isEmpty() ? t : importes.toString(t.toDouble(), 'f', 2);
        };

        // Where the rows fall: the page header takes 49 mm of each page, the report header 7 mm of the first, a
        // row 5 mm, and the totals (34 mm) go where they fit whole.
        const double alto = 297 - 12 - 12 - 49, fila = 5, pie = 34;
        // A first pass only assigns pages, because each header prints the page total. The usable
        // height is 224 mm: page one starts at 7 and holds 43 rows, pages two to four hold 44
        // each, and page five takes the last 25. That leaves y at 125.
        QList<int> paginaDe;
        int paginas = 1;
        double y = 7;
        for (qsizetype i = 0; i < filas.size(); ++i) {
            if (y + fila > alto) ++paginas, y = 0;
            paginaDe << paginas;
            y += fila;
        }
        // The totals are never split. At y = 125 they end at 159 and stay on page five; had they
        // not fitted, paginas would exceed the last row's page, which is what the drawing code
        // tests after its loop.
        if (y + pie > alto) ++paginas, y = 0;
        const double arribaPie = y;

        // Declared before the painter, so it is destroyed after it: painting ends first and the
        // finished file is closed at the end of the pass. Resolution and page layout are set
        // before the painter opens the first page.
        QPdfWriter writer(pdf);
        writer.setResolution(600);
        // Side margins of 15 mm leave 180 mm of the 210 mm width. Coordinates below count from the
        // inside of the margins, and the last column ends at 149 + 31 = 180.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(15, 12, 15, 12),
                                         QPageLayout::Millimeter));
        QPainter p(&writer);
        // Dots per millimetre: 600 / 25.4 is about 23.6, so a 5 mm row is about 118 dots high.
        // Positions stay in millimetres up to the drawing calls.
        const double k = writer.logicalDpiX() / 25.4;
        const auto fuente = [](double puntos, bool negrita) {
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPointSizeF(puntos);
            f.setBold(negrita);
            return f;
        };
        const QFont normal = fuente(9, false), negrita = fuente(9, true), empresa = fuente(12, true),
                    titulo = fuente(11, true), chica = fuente(8, false), columna = fuente(8, true);
        // A line of text centred in its box height, or at its top, from the left or ending at the box's right edge.
        const auto texto = [&](const QFont& f, double x, double y, double w, double h, const QString& t,
                               bool derecha = false, bool arriba = false) {
            if (t.isEmpty()) return;
            p.setFont(f);
            // Measured with the painter's font, which is tied to the writer's resolution. Metrics
            // taken from f directly would be for the default resolution and would misplace
            // right-aligned and centred text.
            const QFontMetricsF m(p.font());
            // A right-aligned text ends at x + w and grows to the left. Nothing clips or wraps
            // here, so a text wider than its box runs over its neighbour.
            const double izquierda = derecha ? (x + w) * k - m.horizontalAdvance(t) : x * k;
            // drawText() places the baseline, not the top of the letters, hence the added ascent.
            p.drawText(QPointF(izquierda, y * k + (arriba ? 0 : (h * k - m.height()) / 2) + m.ascent()), t);
        };
        QPen lapiz(Qt::black);
        lapiz.setWidthF(0.2 * k);  // the layout's lines are 0.2 mm
        const auto linea = [&](double x1, double y1, double x2) {
            p.setPen(lapiz);
            p.drawLine(QPointF(x1 * k, y1 * k), QPointF(x2 * k, y1 * k));
        };
        // Draws the fixed 49 mm block at the top of a page. It reads paginas by reference, so it
        // can only be called once the layout pass has settled the total.
        const auto cabecera = [&](int pagina) {
            texto(empresa, 0, 0, 110, 7, QStringLiteral("Transportes del Litoral - Santa Fe"));
            texto(negrita, 110, 0, 70, 7, QStringLiteral("ORIGINAL"), true);
            texto(normal, 0, 7, 110, 5, QStringLiteral("Ruta 11 km 455, Santa Fe"));
            texto(normal, 0, 12, 110, 5, QStringLiteral("CUIT:30-70000000-8   IVA:Responsable Inscripto"));
            texto(titulo, 0, 18, 120, 7, comprobante);
            texto(normal, 120, 18, 60, 7, fecha, true);
            texto(negrita, 0, 25, 145, 9, cliente, false, true);
            texto(chica, 145, 25, 35, 5, QStringLiteral("Página %1 de %2").arg(pagina).arg(paginas), true);
            if (!v[13].isEmpty()) texto(normal, 0, 34, 90, 5, QStringLiteral("CUIT: ") + v[13]);
            linea(0, 40, 180);
            // These positions and widths are repeated for the cells in the row loop and must
            // change together. They add up to the full line: 18 + 56 + 19 + 8 + 17 + 31 + 31 =
            // 180.
            texto(columna, 0, 41, 18, 6, QStringLiteral("Código"));
            texto(columna, 18, 41, 56, 6, QStringLiteral("Descripción"));
            texto(columna, 74, 41, 19, 6, QStringLiteral("Lote"));
            texto(columna, 93, 41, 8, 6, QStringLiteral("Ud."));
            texto(columna, 101, 41, 17, 6, QStringLiteral("Cantidad"), true);
            texto(columna, 118, 41, 31, 6, QStringLiteral("Precio unitario"), true);
            texto(columna, 149, 41, 31, 6, QStringLiteral("Importe"), true);
            linea(0, 47.5, 180);
        };
        // Starting the painter has already opened page one, so only the later pages call
        // newPage().
        cabecera(1);
        y = 7;  // under the report header
        for (qsizetype i = 0; i < filas.size(); ++i) {
            // Breaks exactly where the layout pass did, first at index 43. The i > 0 test keeps
            // the look at the previous row inside the list. Later pages restart at 0 because the 7
            // mm report header is only on the first.
            if (i > 0 && paginaDe[i] != paginaDe[i - 1]) {
                writer.newPage();
                cabecera(paginaDe[i]);
                y = 0;
            }
            const QStringList& c = filas[i];
            const double arriba = 49 + y;
            texto(chica, 0, arriba, 18, fila, c[0], false, true);
            texto(chica, 18, arriba, 56, fila, c[1], false, true);
            texto(chica, 74, arriba, 19, fila, c[2], false, true);
            texto(chica, 93, arriba, 8, fila, c[3], false, true);
            texto(chica, 101, arriba, 17, fila, c[4], true, true);
            texto(chica, 118, arriba, 31, fila, c[5], true, true);
            texto(chica, 149, arriba, 31, fila, c[6], true, true);
            y += fila;
        }
        // Taken only when the layout pass moved the totals to a page of their own, with no row to
        // open it.
        if (paginas > paginaDe.back()) {
            writer.newPage();
            cabecera(paginas);
        }
        // From the page's printable top: the header block plus the height kept from the layout
        // pass. With the totals at 125 this is 174 mm.
        const double abajo = 49 + arribaPie;
        linea(0, abajo + 1, 180);
        texto(normal, 0, abajo + 2, 98, 19, QStringLiteral("Son:") + v[17], false, true);
        texto(normal, 100, abajo + 2, 38, 6, QStringLiteral("Neto gravado"));
        texto(normal, 138, abajo + 2, 42, 6, importe(v[14]), true);
        texto(normal, 100, abajo + 8, 38, 6, QStringLiteral("IVA"));
        texto(normal, 138, abajo + 8, 42, 6, importe(v[15]), true);
        linea(100, abajo + 14.5, 180);
        texto(negrita, 100, abajo + 15, 38, 6, QStringLiteral("Total"));
        texto(negrita, 138, abajo + 15, 42, 6, importe(v[16]), true);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_ReferenciaQPainter)->Unit(benchmark::kMillisecond);

// A different branch and number from kId, so the two vouchers' headers and staged rows stay apart
// in the shared database.
const QString kIdOC = QStringLiteral("000300000099A");

// Has its own flag, apart from the other voucher's, so either benchmark can run alone or in any
// order. Repeated calls would otherwise add another fifty concept lines each time.
void preparaOtrosConceptos() {
    static bool hecho = false;
    if (hecho) return;
    conectaPrograma();
    DB_Dll& db = gDB();
    db.EjecutaConsultaSQL(QStringLiteral(
        "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SUCURSAL, NUMERO, LETRA, FECHA, UNEGOCIO, CODIGO, "
        "RAZON_SOCIAL, TOTAL, IMPORTE, MONEDA) VALUES ('  FC', '000300000099A', 0, '0003', '00000099', 'A', '20261201', "
        "'   1', '   7', 'Cliente de prueba', 5000, 5000, '   2')"));
    db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE) VALUES ('  FC', "
                                         "'000300000099A', '76123456789012')"));
    db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, "
                                         "OBSERVACION) VALUES ('  FC', '000300000099A', 0, 'EN', 'Entrega en planta')"));
    for (int i = 1; i <= 50; ++i)
        db.EjecutaConsultaSQL(QStringLiteral("INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, "
                                             "OBSERVACION, IMPORTE, IMPORTE_S_IVA, FECHAVJ, NROVIAJE) VALUES ('  FC', "
                                             "'000300000099A', 0, 'OC', 'Flete número %1', 121, 100, '20261118', "
                                             "'V-%1')")
                                  .arg(i));
    hecho = true;
}

void BM_StagingQrY50OtrosConceptos(benchmark::State& state) {
    preparaOtrosConceptos();
    ui::ScriptedOperator operador;
    ui::ScopedOperator instalado(operador);
    for (auto _ : state) {
        // Set again on each pass, in case the call changes it. The identifier is then cut into its
        // parts: 0003, 00000099 and A.
        QString tc = QStringLiteral("FC");
        GeneraAuxiliarComprobantes(tc, kIdOC.mid(0, 4), kIdOC.mid(4, 8), kIdOC.mid(12, 1), "0", 3, "", "", "", "",
                                   {}, {}, "");
        if (!operador.prompts().isEmpty()) state.SkipWithError("operator prompt");
    }
}
BENCHMARK(BM_StagingQrY50OtrosConceptos)->Unit(benchmark::kMillisecond);

// The same reads and writes on bare SQLite (plain tables in a file of their own, no triggers or collations), in one
// transaction, and the QR encoded once.
void BM_ReferenciaStaging(benchmark::State& state) {
    // The file outlives one call of this function, and the library calls it more than once; hence
    // the IF NOT EXISTS on each table and index.
    const QByteArray archivo = QFile::encodeName(carpetaBench().path() + QStringLiteral("/referencia.db"));
    sqlite3* db = nullptr;
    if (sqlite3_open(archivo.constData(), &db) != SQLITE_OK) std::abort();
    corre(db, "CREATE TABLE IF NOT EXISTS V_MV_CPTE (ID INTEGER PRIMARY KEY, TC TEXT, IDCOMPROBANTE TEXT, FECHA TEXT, "
              "IMPORTE REAL, MONEDA TEXT, UNEGOCIO TEXT)");
    corre(db, "CREATE TABLE IF NOT EXISTS V_MV_CPTE_ELECTRONICOS (TC TEXT, IDCOMPROBANTE TEXT, CAE TEXT)");
    corre(db, "CREATE TABLE IF NOT EXISTS TA_MONEDAS (Codigo TEXT PRIMARY KEY, Descripcion TEXT)");
    corre(db, "CREATE TABLE IF NOT EXISTS TA_COTIZACION (ID INTEGER PRIMARY KEY, FECHA_HORA TEXT, MONEDA2 REAL)");
    corre(db, "CREATE TABLE IF NOT EXISTS TA_CONFIGURACION (CLAVE TEXT PRIMARY KEY, VALOR TEXT, VALORAUX TEXT)");
    corre(db, "CREATE TABLE IF NOT EXISTS V_MV_CPTE_Observ (ID INTEGER PRIMARY KEY, TC TEXT, IDCOMPROBANTE TEXT, "
              "TIPO_OBS TEXT, OBSERVACION TEXT, IMPORTE REAL, IMPORTE_S_IVA REAL, FECHAVJ TEXT, NROVIAJE TEXT)");
    corre(db, "CREATE TABLE IF NOT EXISTS AUX_MV_CPTE (ID INTEGER PRIMARY KEY, Usuario TEXT, TC TEXT, IdComprobante "
              "TEXT, IdComplemento TEXT, Tipo TEXT, Seccion TEXT, Encabezado TEXT, PieDePagina TEXT, FormaDePago TEXT, "
              "IMPORTEENLETRAS TEXT, Columna1 TEXT, Columna2 TEXT, Columna3 TEXT, Columna4 TEXT, Columna5 TEXT, "
              "Columna6 TEXT, Columna7 TEXT, Columna8 TEXT, Columna12 TEXT, Columna13 TEXT)");
    // The key starts with Usuario, so it fits both the delete by user and the updates, which also
    // give type and voucher.
    corre(db, "CREATE INDEX IF NOT EXISTS IX_AUX ON AUX_MV_CPTE (Usuario, TC, IdComprobante)");
    corre(db, "CREATE TABLE IF NOT EXISTS AUX_MV_CPTEQR (Usuario TEXT, TC TEXT, IdComprobante TEXT, muestra_logo "
              "TEXT, QR_AFIP BLOB, IMG_AFIP BLOB, LOGO_EMPRESA BLOB, PRIMARY KEY (TC, IdComprobante))");
    // Clears the observations of an earlier call. Otherwise the loop below would read 100 concept
    // lines the second time, not 50.
    corre(db, "DELETE FROM V_MV_CPTE_Observ");
    corre(db, "INSERT INTO V_MV_CPTE (TC, IDCOMPROBANTE, FECHA, IMPORTE, MONEDA, UNEGOCIO) VALUES ('  FC', "
              "'000300000099A', '2026-12-01', 5000, '   2', '   1')");
    corre(db, "INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, TIPO_OBS, OBSERVACION) VALUES ('  FC', "
              "'000300000099A', 'EN', 'Entrega en planta')");
    for (int i = 1; i <= 50; ++i)
        corre(db, QStringLiteral("INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, TIPO_OBS, OBSERVACION, IMPORTE, "
                                 "IMPORTE_S_IVA, FECHAVJ, NROVIAJE) VALUES ('  FC', '000300000099A', 'OC', 'Flete número "
                                 "%1', 121, 100, '2026-11-18', 'V-%1')")
                      .arg(i));
    // The three key values that follow the user in the inserts; donde is the same key as a
    // condition, so the updates reach exactly the rows these inserts make.
    const QString id = QStringLiteral("'  FC', '000300000099A', '0'");
    const QString donde = QStringLiteral(" WHERE USUARIO = 'PC|BENCH' AND TC = '  FC' AND IDCOMPROBANTE = "
                                         "'000300000099A' AND IDCOMPLEMENTO = '0'");
    for (auto _ : state) {
        // IMMEDIATE takes the write lock at once instead of at the first write. The whole pass is
        // then one commit.
        corre(db, "BEGIN IMMEDIATE");
        // Removes what the previous pass committed, so each pass stages the same 54 rows: one
        // heading, three blank section rows and fifty concepts.
        corre(db, "DELETE FROM AUX_MV_CPTE WHERE Usuario = 'PC|BENCH'");
        corre(db, "SELECT * FROM V_MV_CPTE WHERE TC = '  FC' AND IDCOMPROBANTE = '000300000099A'");
        corre(db, "SELECT CAE FROM V_MV_CPTE_ELECTRONICOS WHERE TC = '  FC' AND IDCOMPROBANTE = '000300000099A'");
        corre(db, "SELECT Descripcion FROM TA_MONEDAS WHERE Codigo = '   2'");
        corre(db, "SELECT * FROM V_MV_CPTE_Observ WHERE TC = '  FC' AND IDCOMPROBANTE = '000300000099A' AND "
                  "TIPO_OBS = 'EN'");
        corre(db, "INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo, Encabezado) VALUES "
                  "('PC|BENCH', " + id + ", '', 'Entrega en planta')");
        corre(db, "SELECT * FROM TA_COTIZACION WHERE date(FECHA_HORA) = '2026-12-01' AND ID = (SELECT MAX(ID) FROM "
                  "TA_COTIZACION WHERE date(FECHA_HORA) = '2026-12-01')");
        const QByteArray texto(200, 'x');
        // Version 0 lets libqrencode choose the smallest symbol that holds the 200 bytes at level
        // M. The result is allocated by the library and has to be freed on every pass.
        QRcode* qr = QRcode_encodeString8bit(texto.constData(), 0, QR_ECLEVEL_M);
        QRcode_free(qr);
        // The QR table is keyed by type and voucher without the user, so the insert that follows
        // would break the primary key if the last pass's row were still there.
        corre(db, "DELETE FROM AUX_MV_CPTEQR WHERE TC = '  FC' AND IDCOMPROBANTE = '000300000099A'");
        corre(db, "INSERT INTO AUX_MV_CPTEQR (Usuario, TC, IdComprobante, muestra_logo, QR_AFIP) VALUES ('PC|BENCH', "
                  "'  FC', '000300000099A', 'NO', zeroblob(1500))");
        for (int i = 0; i < 3; ++i)
            corre(db, "INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo, Seccion) VALUES "
                      "('PC|BENCH', " + id + ", '3', 'Otros Conceptos')");
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT OBSERVACION, IMPORTE, IMPORTE_S_IVA, FECHAVJ, NROVIAJE FROM V_MV_CPTE_Observ "
                               "WHERE TC = '  FC' AND IDCOMPROBANTE = '000300000099A' AND TIPO_OBS = 'OC' ORDER BY ID",
                           -1, &st, nullptr);
        // Inserting while this statement is still being read works because it reads one table and
        // the inserts go to another. The two-argument arg() does not look for marks inside the
        // texts it puts in, and fromUtf8 copies the column before the next step invalidates it.
        while (sqlite3_step(st) == SQLITE_ROW)
            corre(db, QStringLiteral("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo, "
                                     "Columna2, Columna6, Columna7, Columna12, Columna13) VALUES ('PC|BENCH', %1, "
                                     "'OC', '%2', '100,00', '100,00', '18/11/2026', 'V')")
                          .arg(id, QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)))));
        // A statement left open would keep sqlite3_close from closing the connection at the end.
        sqlite3_finalize(st);
        corre(db, "SELECT * FROM V_MV_CPTE_Observ WHERE TC = '  FC' AND IDCOMPROBANTE = '000300000099A' AND "
                  "TIPO_OBS = 'PP'");
        // Like the two updates after it, this touches all 54 staged rows, not just the heading, so
        // each is a real part of the cost.
        corre(db, "UPDATE AUX_MV_CPTE SET IMPORTEENLETRAS = ' cinco mil Dolares'" + donde);
        corre(db, "SELECT * FROM V_MV_CPTE_Observ WHERE TC = '  FC' AND IDCOMPROBANTE = '000300000099A' AND "
                  "TIPO_OBS = 'EN'");
        corre(db, "UPDATE AUX_MV_CPTE SET Encabezado = 'Entrega en planta'" + donde);
        corre(db, "SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'FORMADEPAGO_UN_1'");
        corre(db, "UPDATE AUX_MV_CPTE SET FormaDePago = 'Contado'" + donde);
        // Inside the timed loop on purpose: writing the transaction to the file is part of what
        // staging costs.
        corre(db, "COMMIT");
    }
    sqlite3_close(db);
}
BENCHMARK(BM_ReferenciaStaging)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
