#pragma once
// What the paged grid does with a loaded list, without its widgets: the search condition over all pages, the
// marks of a search on the shown page, the ORDER BY text of a sort on one or several columns, the page-size
// limits and the page caption. The typed text always enters a statement through the literal helpers: a quote
// in it is text, never SQL.
#include <QList>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace vb {
class ComboBox;
class FlexGrid;
class TextBox;
}  // namespace vb

namespace grid {

extern const QString kTituloAvisoUsuario;     // "Aviso al Usuario"
extern const QString kHintBusqueda;           // "Ingrese el texto a buscar..."
extern const QString kFechaInvalidaBusqueda;  // message of a date column searched with no date
extern const QString kBusquedaSinResultados;  // message of a search over all pages that found no row
extern const QString kPaginaMenorA1;
extern const QString kPaginaMayorA2000;
constexpr uint32_t kColorCoincidencia = 0xE8E8C0;  // RGB(192, 232, 232)

// The prompt of the search input box for the field shown in the field combo.
QString PromptBusqueda(const QString& campo);
// "        Página        n de m".
QString CaptionPagina(int32_t actual, int32_t ultima);

// Whether field `indice` (0-based in the field list) is a date column of `columnasFecha` ("|i|" each).
bool EsColumnaFecha(const QString& columnasFecha, int indice);

// The condition of one column: equality with the date for a date column (nullopt when the text is no date under
// the regional settings), else the column converted to text LIKE the text anywhere.
std::optional<QString> CondicionColumna(const QString& expresion, bool fecha, const QString& texto);

struct ColumnaBusqueda {
    QString expresion;  // the column as the WHERE needs it (its expression behind an alias)
    bool fecha = false;
};
// The condition over all columns: each column's condition joined by " or " in parentheses; date columns are left
// out when the text is no date. When every column is left out the condition matches no row.
QString CondicionTodos(const QList<ColumnaBusqueda>& columnas, const QString& texto);

// The same over the grid's columns 1 to Cols - 1, named by their row-0 texts; `expresion` turns a bracketed name
// into its expression (the grid's alias lookup).
using Expresion = std::function<QString(const QString&)>;
QString CondicionTodos(const vb::FlexGrid& grid, const QString& columnasFecha, const Expresion& expresion,
                       const QString& texto);
// The condition of the field chosen at `posicion` of the field combo ("Todos" being 0); nullopt for a date column
// with a text that is no date.
std::optional<QString> CondicionCampo(const QString& campo, int posicion, const QString& columnasFecha,
                                      const Expresion& expresion, const QString& texto);

// A search on the shown page: paints every cell that holds the text (case ignored), in every column for "Todos",
// else in the first column headed `campo`. The grid's current cell is left on the last one painted. Returns the
// cells painted.
int MarcarEnPagina(vb::FlexGrid& grid, const QString& campo, const QString& texto);

// The ORDER BY text after a sort. `ordenSent` 0 natural (the ORDER BY of `sql`), 1 ascending, 2 descending,
// 3 unchanged; `order` 1 one column, else the column moves to the end of the present list with its direction.
// `expresion` is the sorted column's expression.
QString ArmarOrderBy(const QString& orderBy, int16_t ordenSent, int16_t order, const QString& sql,
                     const QString& expresion);

// The page size typed in the page-size combo and confirmed with Enter: kept between 1 and 2000, with the message
// of the limit passed ("" within the limits).
struct TamanoPagina {
    int32_t pageSize = 1;
    QString mensaje;
};
TamanoPagina LimitarTamanoPagina(const QString& texto);

// ---- The search command and its box, on the control's own widgets.
struct ControlesBusqueda {
    vb::TextBox& txtBuscar;
    vb::ComboBox& CboFiltroCampo;  // "Todos", then one entry per column
    vb::FlexGrid& grid;
};

// The search: `Find` 1 marks the matches on the shown page; otherwise the condition over all pages goes into
// `gFiltroBusqueda` and `recontar` counts and shows the rows again (an empty text clears the search). A date
// column searched with a text that is no date shows its message and changes nothing else. An empty box (or one
// showing the hint) asks for the text with the input box.
void BuscarTexto(const ControlesBusqueda& c, int16_t Find, const QString& columnasFecha, const Expresion& expresion,
                 QString& gFiltroBusqueda, const std::function<void()>& recontar);

// The search box's handlers: the hint's colour, yellow while focused, white after.
void BuscarCambio(vb::TextBox& txtBuscar);
void BuscarEntra(vb::TextBox& txtBuscar);
void BuscarSale(vb::TextBox& txtBuscar);

}  // namespace grid
