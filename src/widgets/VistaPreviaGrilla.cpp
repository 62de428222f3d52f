/*
 * Writes a grid as an HTML table to a temporary file and has a browser control open its print
 * preview. VistaPreviaGrid runs the work as steps that share the file object and the page text,
 * each needing what the earlier ones left. PaginaHTML joins the page head and the cells, passing
 * each cell's colour through ColorARGB. The file object must outlive the preview, since its
 * destruction deletes the file.
 */
#include "widgets/VistaPreviaGrilla.h"

#include "platform/controls/FlexGrid.h"
#include "platform/controls/WebBrowser.h"
#include "platform/ui/Operator.h"
#include "platform/vb/App.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Error.h"

#include <QDir>
#include <QTemporaryFile>
#include <memory>

namespace grid {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kComillas = QStringLiteral("\"\"");
}  // namespace

QString ColorARGB(const QString& Color) {
    bool ok = false;
    const qint64 n = Color.trimmed().toLongLong(&ok);
    if (!ok) vb::raise(13, QStringLiteral("No coinciden los tipos"));
    const QString h = QString::number(quint32(qint32(n)), 16).toUpper();
    // Five zeros are enough, as there is at least one digit, and only the last six count. 255 is
    // "FF", padded to "0000FF", and with its byte pairs reversed gives "#FF0000"; -2147483633 is
    // "8000000F", cut to "00000F", and gives "#0F0000".
    const QString cola = (QStringLiteral("00000") + h).right(6);
    return QLatin1Char('#') + cola.right(2) + cola.mid(2, 2) + cola.left(2);
}

QString CabeceraPagina(const QString& Titulo, bool blnWithFrames, const QDate& hoy, const QString& enlaceEstilo) {
    QString s = QStringLiteral("<HTML><HEAD>");
    s += QStringLiteral("<META NAME=") + kComillas + QStringLiteral("; GENERATOR; ") + kComillas +
         QStringLiteral("; CONTENT = ") + kComillas + vb::App::ProductName() + kComillas + QStringLiteral(" > ");
    s += QStringLiteral("<META HTTP-EQUIV=") + kComillas + QStringLiteral("Content-Type") + kComillas +
         QStringLiteral("; CONTENT = ") + kComillas + QStringLiteral("; Text / html; Charset = iso - 8859 - 1; ") +
         kComillas + QStringLiteral(" > ");
    s += QStringLiteral("<!-- Generado por Tarquial - ") + hoy.toString(QStringLiteral("dd-MM-yyyy")) +
         QStringLiteral("-->");
    s += QStringLiteral("<TITLE> ") + Titulo + QStringLiteral("</TITLE>");
    s += enlaceEstilo;
    s += QStringLiteral("</HEAD>");
    if (!blnWithFrames) s += QStringLiteral("<BODY>");
    return s;
}

QString getCabeceraHTML(const QString& Titulo, bool blnWithFrames, const QDate& hoy) {
    return CabeceraPagina(Titulo, blnWithFrames, hoy,
                          QStringLiteral("<LINK REL ='stylesheet' TYPE='text/css' HREF='Style_Tarq.css' TITLE='Style'>"));
}

QString PaginaHTML(vb::FlexGrid& Grid, const QDate& hoy) {
    QString s = getCabeceraHTML(QStringLiteral("Detalle"), false, hoy) + kCrLf;
    s += QStringLiteral("<TABLE Border=0.5>") + kCrLf;
    for (int r = 0; r < Grid.Rows(); ++r) {
        s += QStringLiteral("<TR>") + kCrLf;
        // The first and last columns are left out: 5 columns give 1, 2 and 3, and a grid of 2 or
        // fewer gives rows without cells.
        for (int c = 1; c <= Grid.Cols() - 2; ++c) {
            // CellBackColor answers for the current cell, so the cell is made current before its
            // colour is read.
            Grid.SetRow(r);
            Grid.SetCol(c);
            const QString color = ColorARGB(QString::number(qint32(Grid.CellBackColor())));
            QString fondo;
            // The system colours 0x80000005 and 0x8000000F come out of ColorARGB as these two
            // texts, which are not their real shades, so each gets a fixed page colour.
            if (color.compare(QStringLiteral("#050000"), Qt::CaseInsensitive) == 0)
                fondo = QStringLiteral("white");
            else if (color.compare(QStringLiteral("#0F0000"), Qt::CaseInsensitive) == 0)
                fondo = QStringLiteral("#F2F3F1");
            else
                fondo = color;
            // Cell texts come from the data: escaped, so a "<" or "&" shows as written and never becomes markup.
            s += QStringLiteral("<TD bgcolor='") + fondo + QStringLiteral("' > ") +
                 Grid.TextMatrix(r, c).toHtmlEscaped() + QStringLiteral(" </TD>") + kCrLf;
        }
        s += QStringLiteral("</TR>") + kCrLf;
    }
    s += QStringLiteral("</TABLE>") + kCrLf + QStringLiteral("</BODY>") + kCrLf + QStringLiteral("</HTML>") + kCrLf;
    return s;
}

void PreviaFinal(vb::WebBrowser& browser) {
    ui::DoEvents();
    try {
        browser.ExecWB(vb::WebBrowser::OLECMDID_PRINTPREVIEW, 0);
    } catch (const vb::Error&) {
        // Pending events get two more turns before the second request; if that fails too, the
        // error goes on to the caller.
        ui::DoEvents();
        ui::DoEvents();
        browser.ExecWB(vb::WebBrowser::OLECMDID_PRINTPREVIEW, 0);
    }
}

void VistaPreviaGrid(vb::FlexGrid& Grid, vb::WebBrowser& browser, const vb::Reporter& report) {
    // Named by the second as before, with a private, unpredictable tail; removed when this routine ends.
    std::unique_ptr<QTemporaryFile> archivo;
    QString html;
    vb::runSteps(
        {
            [&] {
                archivo = std::make_unique<QTemporaryFile>(vb::App::tempPath() + QStringLiteral("/C") +
                                                           vb::Now().toString(QStringLiteral("dMyyyyHms")) +
                                                           QStringLiteral("-XXXXXX.htm"));
                browser.Navigate(QStringLiteral("about:blank"));
            },
            [&] { html = PaginaHTML(Grid); },
            [&] {
                // The file is created here, when open() replaces the XXXXXX; the object is missing
                // if its own step failed and was passed over.
                if (!archivo || !archivo->open())
                    vb::raise(75, QStringLiteral("Error de acceso a la ruta o el archivo"), vb::App::tempPath());
                const QByteArray bytes = vb::cp1252::encode(html);
                // The count catches a short write and the flush what was still buffered, so a cut
                // page, as on a full disk, is raised as an error.
                if (archivo->write(bytes) != bytes.size() || !archivo->flush())
                    vb::raise(75, QStringLiteral("Error de acceso a la ruta o el archivo"), archivo->fileName());
                // Closing keeps the file on disk under its name, ready for the browser to load.
                archivo->close();
            },
            [&] {
                browser.Navigate(archivo->fileName());
                browser.SetVisible(true);
            },
            [&] { PreviaFinal(browser); },
        },
        report);
}

}  // namespace grid
