/*
 * Produces HTML report pages and the parts they are built from: encoded lines, escaped text, the
 * style sheet, account-level answers and filter literals. EscribePagina drives a page: it opens
 * the file, writes the headings, gets the query and each row's cells from the callbacks in Pagina,
 * and closes the file. Lines reach the disk through ArchivoTexto, which encodes characters but
 * does not escape markup, so text from data has to pass EscapaHTML before it is joined into a
 * line. The level functions share the global level table, which is loaded again on each call.
 */
#include "htmlreports/InformeHTML.h"

#include "data/DB_Dll.h"
#include "numbering/NivelesCuenta.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Error.h"
#include "platform/vb/Format.h"
#include "platform/vb/StepRunner.h"
#include "widgets/VistaPreviaGrilla.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace informe {

QByteArray LineaLatin1(const QString& linea) {
    QByteArray bytes;
    bytes.reserve(linea.size() + 2);
    // Going through UCS-4 turns a surrogate pair into one code point, hence one reference: U+1F600
    // is written "&#128512;", not two halves. The euro sign (U+20AC) becomes "&#8364;", while "é"
    // stays the single byte E9.
    for (const char32_t c : linea.toUcs4()) {
        if (c < 0x100)
            bytes.append(char(c));
        else
            bytes.append("&#" + QByteArray::number(quint32(c)) + ';');
    }
    bytes.append("\r\n");
    return bytes;
}

void ArchivoTexto::Abre(const QString& ruta) {
    // An object that still holds a file lets go of it first, so the same ArchivoTexto can be
    // opened again on another path.
    if (archivo_.isOpen()) archivo_.close();
    archivo_.setFileName(ruta);
    // The folder is tested before opening because a failed open alone would not tell a missing
    // folder (76) from a refused file (75).
    if (!QFileInfo(ruta).absoluteDir().exists())
        vb::raise(76, QStringLiteral("No se ha encontrado la ruta de acceso"), ruta);
    if (!archivo_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        vb::raise(75, QStringLiteral("Error de acceso a la ruta o el archivo"), ruta);
}

void ArchivoTexto::Linea(const QString& texto) {
    if (!archivo_.isOpen()) vb::raise(52, QStringLiteral("Nombre o número de archivo incorrecto"));
    const QByteArray bytes = LineaLatin1(texto);
    if (archivo_.write(bytes) != bytes.size())
        vb::raise(75, QStringLiteral("Error de acceso a la ruta o el archivo"), archivo_.fileName());
}

void ArchivoTexto::Cierra() {
    if (archivo_.isOpen()) archivo_.close();
}

// Each character is replaced in a single pass, so the "&" of an entity just added is not escaped
// again. Calling it twice does change the text: "<" gives "&lt;" and then "&amp;lt;". Surrogate
// halves lie above 0x20 and are copied in order, so characters outside the basic plane survive.
QString EscapaHTML(const QString& texto) {
    QString s;
    s.reserve(texto.size());
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case '&': s += QLatin1String("&amp;"); break;
        case '<': s += QLatin1String("&lt;"); break;
        case '>': s += QLatin1String("&gt;"); break;
        case '"': s += QLatin1String("&quot;"); break;
        case '\t':
        case '\r':
        case '\n': s += c; break;
        default:
            // Other control characters (NUL among them) are no text a page can show.
            if (c.unicode() >= 0x20 && c.unicode() != 0x7f) s += c;
        }
    }
    return s;
}

QString Enlace(const QString& token) {
    return QStringLiteral("<A HREF=\"") + EscapaHTML(token) + QStringLiteral("\">");
}

QStringList LineasHojaDeEstilo() {
    return {
        QStringLiteral("/* Tarquial: style sheet */"),
        QStringLiteral("/* Define colores, fuentes y atributos de estilo  */"),
        QStringLiteral("/* Background de página */"),
        QStringLiteral("body { background-color: #FFFFFF }"),
        QStringLiteral("/* Colores de los enlaces */"),
        QStringLiteral("A:active { COLOR: red; text-decoration: none}"),
        QStringLiteral("A:link { COLOR: black; text-decoration: none }"),
        QStringLiteral("A:visited { COLOR: black; text-decoration: none }"),
        QStringLiteral("A {COLOR: black; text-decoration: none }"),
        QStringLiteral("/* Colores generales */"),
        QStringLiteral(".Header { background: #EEEEEE; font-size: 17; FONT-WEIGHT: bolder; color: black;}"),
        QStringLiteral(".SubroutineHeader { COLOR: #3333cc; FONT-SIZE: 15; FONT-WEIGHT: bolder; Text-Decoration: "
                       "Underline;}"),
        QStringLiteral("/* Colores de tabla */"),
        QStringLiteral(".TableTitulo{ background: #000066; font-size: 11; FONT-FAMILY: Verdana; Text-Decoration: Bold; "
                       "color: #FFFFFF; }"),
        QStringLiteral(".TableCaption { background: #000066; font-size: 10; FONT-FAMILY: Verdana; color: #FFFFFF;}"),
        QStringLiteral(".TableSubcaption { background: #EEEEEE; font-size: 12; FONT-WEIGHT: bolder; color: #AA00AA;}"),
        QStringLiteral(".TableDetalles{ Border=0 CellPadding=3 CellSpacing=1;}"),
        QStringLiteral(".TableRow{ background: #34cccc; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
        QStringLiteral(".TableRow2{ background: #EEEEEE; font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
        QStringLiteral(".TableRowAbierto{  font-size: 10; FONT-FAMILY: Verdana; font-color: black;}"),
        QStringLiteral(".TableRowColor { background: #FFFFFF; }"),
        QStringLiteral(".RowHeader { background: #EEEEFF;}"),
        QStringLiteral(".TableCABDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: "
                       "Bold;}"),
        QStringLiteral(".TableRowDetalle{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: "
                       "Italic;}"),
        QStringLiteral(".TableCabeceraCaption{ font-size: 11; FONT-FAMILY: arial; font-color: black; "
                       "Text-Decoration: Bold;}"),
        QStringLiteral(".TableCabeceraValor{ font-size: 10; FONT-FAMILY: arial; font-color: black; Text-Decoration: "
                       "Bold;}"),
        QStringLiteral(".TableCABpIE{ font-size: 10; FONT-FAMILY: verdana; font-color: black; Text-Decoration: "
                       "Bold;}"),
        QStringLiteral("/* Barra de navegación */"),
        QStringLiteral(".BotonEnabled {background-color:#EEEEFF; color:#0000FF;}"),
        QStringLiteral(".BotonDisabled {background-color:#CCCCFF; color:#000000;}"),
    };
}

void EscribeHojaDeEstilo(const QString& carpeta) {
    ArchivoTexto f;
    // The file name must stay equal to the HREF in Cabecera. That link is relative, so a page
    // finds its styles only when this file lies in the page's own folder.
    f.Abre(suite::gUtilTextos().CarpetaConBarra(carpeta) + QStringLiteral("Style_Tarq.css"));
    for (const QString& linea : LineasHojaDeEstilo()) f.Linea(linea);
    f.Cierra();
}

QString Cabecera(const QString& Titulo, bool blnWithFrames) {
    return grid::CabeceraPagina(EscapaHTML(Titulo), blnWithFrames, vb::Now().date(),
                                QStringLiteral("<LINK REL =stylesheet TYPE=text/css HREF=Style_Tarq.css TITLE=Style>"));
}

// With level ends 1, 2, 4, 6, 8 and 10, a length of 1 gives row 1, 3 gives row 3 (the first end
// not below it is 4) and 12 gives row 7. Row 1 needs an exact match: if the first end were 2, a
// one-character code would fall to row 2. The ends are expected in ascending order, since the
// first one that fits wins.
int FilaNivel(int largo, const std::array<int16_t, 8>& fin) {
    if (largo == 0) return 0;
    if (largo == fin[1]) return 1;
    for (int n = 2; n <= 6; ++n)
        if (largo <= fin[n]) return n;
    return 7;
}

namespace {
int filaCuenta(const QString& Cuenta) {
    CargaDigitosCuenta();
    CargaNivelesCuenta();
    return FilaNivel(int(Cuenta.size()), gFinNivelCuenta());
}
}  // namespace

QString ColorNivel(const QString& Cuenta) {
    // One colour for each row FilaNivel can return, 0 to 7; a change to that range must change
    // this table too, or the index runs past it.
    static const char* const colores[] = {"#f9aba9", "#f9aba9", "#f0aaa8", "#f0bab7",
                                          "#f0cac6", "#ffcac4", "#ffcac3", "#f0cac0"};
    return QString::fromLatin1(colores[filaCuenta(Cuenta)]);
}

// Answers a code length, not a row. With ends 1, 2, 4, 6, 8 and 10, a four-character code is row 3
// and gives 6; an empty code gives 1. The cap at 6 makes rows 5, 6 and 7 all answer the last end,
// 10.
int16_t ProximaCuenta(const QString& Cuenta) {
    const int f = filaCuenta(Cuenta);
    return gFinNivelCuenta()[std::min(f + 1, 6)];
}

// With the same kind of table (1, 2, 4, 6, 8, 10) a four-character code gives 2, and one longer
// than 10 gives 10. An empty or first-level code has nothing above it and gives 0.
int16_t AnteriorCuenta(const QString& Cuenta) {
    const int f = filaCuenta(Cuenta);
    return f <= 1 ? int16_t(0) : gFinNivelCuenta()[f - 1];
}

void EscribePagina(const Pagina& p) {
    const vb::Reporter reporta = [](const vb::Error& e) {
        return suite::gUtilTextos().ManejaError(e, QStringLiteral("Generar"));
    };
    ArchivoTexto f;
    ado::Recordset rs;
    QString sql;
    bool sale = false;
    // One statement of the routine: its failure asked for, a leaving answer ends the page.
    const auto paso = [&](const vb::Step& s) {
        // Once sale is set, every later step does nothing, so control still falls through to the
        // closing of the file at the end instead of returning from the middle.
        if (!sale && vb::runSteps({s}, reporta) != 0) sale = true;
    };
    // The text is built before the step begins, so only the write is reported and can be repeated.
    const auto linea = [&](const QString& texto) { paso([&] { f.Linea(texto); }); };

    paso([&] { f.Abre(p.archivo); });
    linea(Cabecera(QStringLiteral("Tarq"), false));
    linea(QStringLiteral("<TABLE Border=0 CellPadding=3 CellSpacing=0 WIDTH=100%><TR CLASS=TableTitulo><td "
                         "ALIGN=center >") +
          EscapaHTML(p.titulo) + QStringLiteral("</td><TD ALIGN=right ></td></TR></TABLE>&nbsp"));
    linea(QStringLiteral("<TABLE CLASS=TableDetalles WIDTH=100%>"));
    linea(QStringLiteral("<TR> "));
    for (const QString& c : p.columnas) linea(c);
    linea(QStringLiteral("</TR>"));
    // A refused argument leaves the statement empty: nothing runs, and the rows step meets a closed recordset
    // (3704), as after a statement the server rejects.
    // One row past the page's limit tells that there are more; a client cursor counts the rows read.
    paso([&] { sql = p.sentencia(kFilasPorPagina + 1); });
    paso([&] {
        // The cursor location has to be set before the recordset opens; ADO does not accept the
        // change on an open one.
        rs.setCursorLocation(ado::adUseClient);
        if (!sql.isEmpty()) gDB().AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    });
    bool hayFilas = false;
    paso([&] {
        // If this step fails and the operator goes on, hayFilas keeps its false and the table is
        // closed without rows. MoveFirst is guarded because it raises on an empty recordset.
        hayFilas = !rs.Eof();
        if (hayFilas) rs.MoveFirst();
    });
    QString aviso;
    // The query was asked for 10,001 rows, so exactly 10,000 raise no question and the extra row
    // alone triggers it. The tests on sale and hayFilas come first so that RecordCount is not read
    // from a recordset that failed to open.
    if (!sale && hayFilas && rs.RecordCount() > kFilasPorPagina) {
        const QString tope = vb::Format(vb::Variant(kFilasPorPagina), QStringLiteral("#,##0"));
        const bool primeras =
            ui::MsgBox(QStringLiteral("La consulta devuelve más de %1 filas y la página muestra como máximo %1.\n\n"
                                      "Sí: generar la página con las primeras %1 filas.\n"
                                      "No: no mostrar filas, para acotar el filtro (fechas, cuentas, nombre) y "
                                      "generarla de nuevo.")
                           .arg(tope),
                       ui::vbQuestion | ui::vbYesNo) == ui::vbYes;
        hayFilas = primeras;
        aviso = primeras ? QStringLiteral("<BR>Se muestran las primeras %1 filas: acote el filtro para ver las "
                                          "demás.<BR>")
                                 .arg(tope)
                         : QStringLiteral("<BR>La consulta devuelve más de %1 filas: acote el filtro (fechas, "
                                          "cuentas, nombre).<BR>")
                               .arg(tope);
    }
    int escritas = 0;
    // The counter is compared before it grows, so the values 0 to 9,999 allow 10,000 rows and the
    // extra one is never written.
    while (!sale && hayFilas && !rs.Eof() && escritas++ < kFilasPorPagina) {
        if (p.antesDeFila) p.antesDeFila();
        linea(QStringLiteral("<TR>"));
        // The cells are read inside the step, so a failing field is reported as well. The line is
        // written only after the whole row is built, so repeating the step after such a failure
        // leaves no half row behind.
        paso([&] { f.Linea(p.fila(rs) + QStringLiteral("</TR>")); });
        bool movio = false;
        paso([&] {
            rs.MoveNext();
            movio = true;
        });
        // When MoveNext fails and the operator goes on, the cursor may still be on the same row;
        // without this exit the loop could write that row again until the limit.
        if (!movio) break;
    }
    linea(QStringLiteral("</TABLE>"));
    if (!aviso.isEmpty()) linea(aviso);
    linea(p.cierre);
    // Closing stands outside the steps, so it also happens after the operator has chosen to leave.
    f.Cierra();
}

QString LiteralFechaArgumento(const QString& valor, const QString& nombre) {
    static const QRegularExpression forma(
        QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})(?:\\s+(\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const auto m = forma.match(valor);
    QDateTime fecha;
    if (m.hasMatch()) {
        // The day comes first: "5/3/2024 14:30" is 5 March 2024 at 14:30:00, the missing seconds
        // being an empty capture that converts to 0. "31/02/2024" fits the pattern but is no valid
        // date, so fecha stays invalid and the check below raises, as it does for a two-digit
        // year.
        const QDate dia(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
        const QTime hora = m.captured(4).isEmpty()
                               ? QTime(0, 0)
                               : QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (dia.isValid() && hora.isValid()) fecha = QDateTime(dia, hora);
    }
    if (!fecha.isValid())
        vb::raise(13, QStringLiteral("%1 «%2» no es una fecha válida: escríbala como día/mes/año (dd/mm/aaaa).")
                          .arg(nombre, valor));
    // A typed "00:00" gives the same literal as no time at all, because midnight turns the time
    // flag off.
    return suite::LiteralFecha(fecha, fecha.time() != QTime(0, 0));
}

bool EsPatron(const QString& valor) {
    return valor.contains(QLatin1Char('*')) || valor.contains(QLatin1Char('%'));
}

// The wildcard is changed on a copy and the result is then quoted: "O'Ne*" becomes 'O''Ne%'. A "%"
// typed by the user passes through and works as a wildcard too, which is why EsPatron tests for
// both signs.
QString LiteralPatron(const QString& valor) {
    return suite::LiteralTexto(QString(valor).replace(QLatin1Char('*'), QLatin1Char('%')));
}

}  // namespace informe
