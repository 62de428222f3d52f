#pragma once
// Where and how big the code-search list opens over a coded text box, and which boxes and keys open it. All in
// the form's scale (twips), single precision as the hosts compute it.
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

// Tags whose boxes never open the code search.
bool TagSinBusquedaCodigo(const QString& Tag);
// Backspace, Space, Delete, digits, letters and the codes 96 to 122 (keypad, F1 to F11) start a search.
bool TeclaIniciaBusquedaCodigo(int KeyCode);

// The list's top-left corner. Modo "0" walks the box's containers: `niveles` holds the Left/Top read at each level
// that answered (at most five, the form's own screen position last); the form's position is taken off again.
// With fewer than two levels, and with Modo "1", the box's own Left and Top; any other Modo gives 0, 0. The list
// stands 20 twips above the box.
QPointF PosicionBusquedaCodigo(const QString& Modo, float boxLeft, float boxTop, const QList<QPointF>& niveles);
// 3900 wide (2295 for a "FECHA" box, the box's width when wider than 3900), ten boxes high.
QSizeF TamanoBusquedaCodigo(const QString& Tag, float boxWidth, float boxHeight);
// The Tag under which the control searches ("Vt_TA_Cpte" is searched as "V_TA_Cpte").
QString TagBusquedaCodigo(const QString& Tag);
// The table the control searches when it has none yet: a Tag holding "FIS_" loses its first four characters.
QString TablaBusquedaCodigo(const QString& Tag);

namespace vb {
class BusquedaCodigo;
class TextBox;
}  // namespace vb

// The KeyUp hook of a coded box: a key that starts a search opens the hidden list over the box, sized by it, hands
// it the box's table and text, runs the search and writes the list's code text back into the box. An open list, a
// Tag that never searches or a table the list cannot search leave everything as it is. Errors are skipped step by
// step. The host sets CadenaConexion and TextoBusqueda before, and passes Modo "0".
void MostrarBusquedaCodigo(vb::BusquedaCodigo& control, vb::TextBox& box, int& KeyCode, const QString& Modo);
