#pragma once
// The arithmetic of the paged grid's layout and keys that needs no widget: column widths from text lengths, the
// stretch of the shown columns to the grid's width, row ordinals across pages, the sort cycle of a header click,
// the tick glyphs, the scope-menu marks and the edge counters of the arrow keys.
#include <QList>
#include <QString>
#include <cstdint>

namespace grid {

// Width of a column whose longest text has `largo` characters, `anchoX` being the width of as many "X":
// 600 narrower from 20 characters on, 500 wider below.
int AnchoPorLongitud(int largo, int anchoX);

// The widths after widening the shown columns (width above 0) to fill `anchoGrilla`: each by the same share
// of its own width. Unchanged when nothing is shown or the grid is not wider than the columns.
QList<int> EstirarColumnas(const QList<int>& anchos, int anchoGrilla);

// Ordinal of data row `fila` (from 1) on page `pagina`.
int64_t OrdinalFila(int fila, int32_t pagina, int32_t pageSize);

// Sort direction after a header click: none, ascending, descending, none again; 3 (keep the order) stays.
int16_t OrdenSiguiente(int16_t ordenSent);

// Tick glyphs of the symbol font: "q" empty box, "þ" ticked.
QString AlternaTilde(const QString& celda);

// Scope-menu entries: the chosen one marked "» ", the other without the mark (and without its leading blanks).
QString MarcaEntrada(const QString& texto);
QString DesmarcaEntrada(const QString& texto);

// Arrow presses at the first or last row: the second press in a row at the same edge turns the page; a press
// towards the other edge starts both counts again.
class PulsacionesBorde {
public:
    // Down arrow; `enUltima` the current row is the last. True: show the next page.
    bool Abajo(bool enUltima);
    // Up arrow; `enPrimera` the current row is the first data row. True: show the previous page.
    bool Arriba(bool enPrimera);

private:
    int16_t abajo_ = 0;
    int16_t arriba_ = 0;
};

}  // namespace grid
