#pragma once
// What the operator sees of a form, held to the same rules on every form: the form is rendered (QWidget::grab, saved
// as <artefact>.png in the build folder's test-artefacts) and then
// - every visible control lies inside the form with a non-empty size;
// - no two visible controls overlap, but for the pairs named (a control and what it contains never count, nor the
//   pages of a tab control, of which one shows at a time);
// - every caption, label, button, tab, frame title and toolbar button shows its text whole (the font's metrics of
//   the text against the room the control gives it), and an editable combo shows its text from the start;
// - a toolbar that shows icons shows them at 16 px or more;
// - no two shown controls take the same Alt letter (the "&" of a caption, title or tab);
// - every visible, enabled entry box (text box, combo, list, check box, option group) is a Tab stop, and Tab walks
//   the controls in reading order: the form base's (rows top to bottom, left to right, a column of boxes down
//   before the next column) and plainly so: never to a control above in its column or left in its row but once
//   round, and a container's controls as one block, entered once in a round.
#include <QList>
#include <QPair>
#include <QString>

class QLineEdit;
class QWidget;

// A form that states its own Tab order (its validation follows it) is held to every entry box being a stop only.
enum class TabRule { ReadingOrder, StatedOrder };
void CheckLayout(QWidget& form, const QString& artefact, const QList<QPair<QString, QString>>& overlapsAllowed = {},
                 TabRule tab = TabRule::ReadingOrder);

// The controls Tab reaches on the form, in the order Tab reaches them from the first one (each once).
QList<QWidget*> TabWalk(QWidget& form);

// Whether an editable box shows its text from its first character (a text that fits shows whole either way).
bool ShowsFromStart(const QLineEdit& edit);

// The folder of the test artefacts.
QString TestArtefactsFolder();
