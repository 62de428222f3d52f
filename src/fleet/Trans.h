#pragma once
// The vehicle's custom columns (any column of MA_UNIDARIOS whose name begins "P_") shown as a name/value grid
// edited in place through a floating edit box, and the check of a coded box left empty.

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

// Rebuilds the grid from the recordset's custom columns; values from its current row, empty without one.
void CargarPersonalizados(vb::FlexGrid& grilla, ado::Recordset& rs);
// Copies the grid's values into the recordset's current row (the caller updates the recordset).
void GrabarPersonalizados(vb::FlexGrid& grilla, ado::Recordset& rs);
// Opens the edit box over the grid's current cell; a printable KeyAscii starts it with that character.
void EditarCelda(vb::FlexGrid& grilla, vb::TextBox& edicion, short keyAscii);
// Enter, Esc, Up and Down pressed in the edit box.
void EditKeyCode(vb::FlexGrid& grilla, vb::TextBox& edicion, short keyCode, short shift);
// True when the control names a table in its Tag and its text is empty (Tag "FmtHora" excepted).
bool FaltaDatoObligatorio(vb::CtlBase& control);

}  // namespace Trans
