#pragma once
// The grid's HTML print preview: the shown page written as an HTML table, cell by cell with each cell's background
// colour and its text HTML-escaped, into a private temporary file that the web browser loads and previews; the
// file is removed once the preview is closed.
#include "platform/vb/StepRunner.h"

#include <QDate>
#include <QString>

namespace vb {
class FlexGrid;
class WebBrowser;
}  // namespace vb

namespace grid {

// "#RRGGBB" of a platform colour given as decimal text (red in its lowest byte); negative values are taken in
// their 32-bit two's-complement form.
QString ColorARGB(const QString& Color);

// The head of a page of the suite's HTML writers, one line: generator and charset lines, the date comment, the title
// as given (the caller escapes it), the style-sheet link element as given, and "<BODY>" unless blnWithFrames.
QString CabeceraPagina(const QString& Titulo, bool blnWithFrames, const QDate& hoy, const QString& enlaceEstilo);

// The page header: one line ending with "<BODY>", or with "</HEAD>" when blnWithFrames.
QString getCabeceraHTML(const QString& Titulo, bool blnWithFrames, const QDate& hoy = QDate::currentDate());

// The page of `Grid` as HTML, lines ending in CR LF: rows 0 to Rows - 1, columns 1 to Cols - 2. The grid's current
// cell moves through every cell written (its cell events are raised on the way).
QString PaginaHTML(vb::FlexGrid& Grid, const QDate& hoy = QDate::currentDate());

// Writes the page to the temporary file, loads it into `browser`, opens its print preview and removes the file.
// A failing step goes to `report` (4 again, 5 the next step, anything else leaves).
void VistaPreviaGrid(vb::FlexGrid& Grid, vb::WebBrowser& browser, const vb::Reporter& report);

// The browser's print preview of the loaded page, asked once more after a failure.
void PreviaFinal(vb::WebBrowser& browser);

}  // namespace grid
