#pragma once
// The vehicle's custom columns (any column of MA_UNIDARIOS whose name begins "P_") shown as a name/value grid
// edited in place through a floating edit box, and the check of a coded box left empty.
//
// The host form wires the grid and the edit box as follows:
//   grid DblClick          -> EditarCelda(grid, box, 32)
//   grid KeyPress          -> EditarCelda(grid, box, KeyAscii)
//   grid LeaveCell/GotFocus -> ConfirmarEdicion(grid, box)
//   box KeyDown            -> EditKeyCode(grid, box, KeyCode, Shift)
//   box KeyPress           -> SeparadorDecimal(grid, box, rs, KeyAscii)

#include <QString>

namespace ado {
class Recordset;
}
namespace vb {
class CtlBase;
class FlexGrid;
class TextBox;
}  // namespace vb

namespace Trans {

// True for a custom column's name: "P_" at its start, letter case ignored.
bool EsCampoPersonalizado(const QString& nombre);
// True when the recordset has a custom column of that name (trimmed, case ignored).
bool ExisteCampoPersonalizado(ado::Recordset& rs, const QString& nombre);
// True when the recordset has a column of that name whose type is a number (integer, decimal, float, currency).
bool EsColumnaNumerica(ado::Recordset& rs, const QString& nombre);

// Rebuilds the grid from the recordset's custom columns; values from its current row, empty without one.
void CargarPersonalizados(vb::FlexGrid& grilla, ado::Recordset& rs);
// Copies the grid's values into the recordset's current row (the caller updates the recordset). Only existing
// custom columns are written; any other name in column 0 is an error for that row (ManejaError; "continue" skips
// it), and so is a value its column cannot hold (longer than a text column, characters a single-byte column lacks,
// a type the column refuses): each such error names the field. An empty value in a column that is not text is
// stored as Null.
void GrabarPersonalizados(vb::FlexGrid& grilla, ado::Recordset& rs);
// The characters a custom text column holds (0: no limit, for columns that are not text or not in the recordset).
int LargoPersonalizado(ado::Recordset& rs, const QString& nombre);
// Opens the edit box over the grid's current cell; a printable KeyAscii starts it with that character. The names'
// column and the header row are not edited. With the record's recordset the box takes no more characters than the
// value's column holds.
void EditarCelda(vb::FlexGrid& grilla, vb::TextBox& edicion, short keyAscii, ado::Recordset* rs = nullptr);
// Enter, Esc, Up and Down pressed in the edit box.
void EditKeyCode(vb::FlexGrid& grilla, vb::TextBox& edicion, short keyCode, short shift);
// While the edit box is shown: its text into the grid's current cell, and the box hidden.
void ConfirmarEdicion(vb::FlexGrid& grilla, vb::TextBox& edicion);
// KeyPress of the edit box: in the value of a numeric custom column a typed "," or "." becomes the workstation's
// decimal character, and a second one is refused (keyAscii 0). Other keys and columns pass unchanged.
void SeparadorDecimal(vb::FlexGrid& grilla, vb::TextBox& edicion, ado::Recordset& rs, int& keyAscii);
// True when the control names a table in its Tag and its text is empty (Tag "FmtHora" excepted).
bool FaltaDatoObligatorio(vb::CtlBase& control);

}  // namespace Trans
