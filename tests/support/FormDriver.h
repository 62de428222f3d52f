#pragma once
// Drives a form as the operator does: shows it offscreen, makes it the active window (focus events reach only the
// active window) and sends real key and mouse events with QTest, so key preview, Default/Cancel, Validate and focus
// run as in use. Controls are found by their original names ("txtNombre", "txtFields(3)"), each name unique on the
// form. After every action the exception a handler left pending (EndProgram, an unscripted prompt) is thrown here,
// in the test that drove the key.
#include "LayoutCheck.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScriptedOperator.h"

#include <QList>
#include <QPair>
#include <QString>
#include <functional>

namespace vb {
class ComboBox;
class ListBox;
class FlexGrid;
class TabControl;
class ListView;
class TreeView;
class Node;
class ReportControl;
}  // namespace vb

class FormDriver {
public:
    // Shows the form (Form::Show, so Load and Activate run as in use) unless it is shown already, and activates it.
    explicit FormDriver(vb::Form& form);

    vb::Form& form() const { return form_; }
    template <typename T>
    T& form() const {
        return dynamic_cast<T&>(form_);
    }

    // The control of that name; fails the test (and throws) when the form has none or more than one.
    vb::CtlBase& control(const QString& name) const;
    template <typename T>
    T& get(const QString& name) const {
        return dynamic_cast<T&>(control(name));
    }

    // Puts the focus on the control as a click would (Validate, LostFocus, GotFocus run).
    void focus(vb::CtlBase& control);
    void focus(const QString& name) { focus(control(name)); }
    // Focuses the control when it has not the focus, then types each character (KeyDown, KeyPress, KeyUp each).
    void type(vb::CtlBase& control, const QString& text);
    void type(const QString& name, const QString& text) { type(control(name), text); }
    // Focuses the control when it has not the focus, puts the text on the clipboard and pastes it with Ctrl+V.
    void paste(vb::CtlBase& control, const QString& text);
    void paste(const QString& name, const QString& text) { paste(control(name), text); }
    // Focuses the control when it has not the focus, then presses and releases the key of an original key code.
    void key(vb::CtlBase& control, int keyCode, int shift = 0);
    void key(const QString& name, int keyCode, int shift = 0) { key(control(name), keyCode, shift); }
    // The key to whatever has the focus.
    void key(int keyCode, int shift = 0);

    // Mouse: left click, double click, right click (press and release), a press or release alone.
    void click(vb::CtlBase& control);
    void click(const QString& name) { click(control(name)); }
    void dblClick(vb::CtlBase& control);
    void dblClick(const QString& name) { dblClick(control(name)); }
    void rightClick(vb::CtlBase& control);
    void rightClick(const QString& name) { rightClick(control(name)); }
    void mouseDown(vb::CtlBase& control, int button = 1);
    void mouseUp(vb::CtlBase& control, int button = 1);
    // A list's item: click on it (the user path: highlight and Click), double click, its tick box.
    void click(vb::ListBox& list, int item);
    void dblClick(vb::ListBox& list, int item);
    void toggle(vb::ListBox& list, int item);
    // A combo's entry chosen from its drop-down as the operator does (Click).
    void choose(vb::ComboBox& combo, int index);
    void choose(const QString& name, int index);
    // A combo's entry picked from its drop-down by the operator's own events: with the mouse (a click on the arrow,
    // the list scrolled to the entry, a click on it) or with the keys (F4 opens the list, Home and the down arrow
    // reach the entry, Enter takes it).
    void pickWithMouse(vb::ComboBox& combo, int index);
    void pickWithKeys(vb::ComboBox& combo, int index);

    // A toolbar's button (Toolbar by key, Utilvex and Util001 by keyword, case ignored): a click on it, as the
    // operator does; fails the test when the bar has no such button shown.
    void press(vb::CtlBase& bar, const QString& key);
    void press(const QString& bar, const QString& key) { press(control(bar), key); }
    // A part of a composite control by its name, such as a key of the numeric keypad ("7", "Decimal", "Retroceso",
    // "Enter"): a click on it.
    void click(vb::CtlBase& control, const QString& part);

    // The title bar's close box.
    void close();

    // Grids, tabs, lists and trees. A flex grid's cell clicked (scrolled into view first), double-clicked, the
    // cell of its fixed row above a column clicked (which selects the column).
    void clickCell(vb::FlexGrid& grid, int row, int col);
    void dblClickCell(vb::FlexGrid& grid, int row, int col);
    void clickHeader(vb::FlexGrid& grid, int col);
    // Wheel notches over a control: positive towards the operator (down the list), negative away.
    void wheel(vb::CtlBase& control, int notches);
    void clickTab(vb::TabControl& tabs, int tab);
    // A list view's item (from 1, as shown): click, double click, its tick box ticked or cleared by the operator
    // (click, then Space); a click on a column header (from 1).
    void click(vb::ListView& list, int item);
    void dblClick(vb::ListView& list, int item);
    void check(vb::ListView& list, int item);
    void clickColumnHeader(vb::ListView& list, int column);
    // A tree view's node: click, double click, its tick box by the operator (click, then Space).
    void click(vb::TreeView& tree, vb::Node& node);
    void dblClick(vb::TreeView& tree, vb::Node& node);
    void check(vb::TreeView& tree, vb::Node& node);
    // A filter grid's cell picked from its column's choices, as the operator does with the drop-down.
    void pickChoice(vb::ReportControl& grid, int row, int col, const QString& text);

    // The control that has the focus (nullptr: none of the form's).
    vb::CtlBase* focused() const;

    // Renders the form and checks its layout (CheckLayout below).
    void checkLayout(const QString& artefact, const QList<QPair<QString, QString>>& overlapsAllowed = {},
                     TabRule tab = TabRule::ReadingOrder) const;

    // A modal-form handler for the scripted operator: drives the form shown modally with a FormDriver of its own.
    // The test fails when the form is still shown after `drive` returns (the program would still wait).
    static ui::ScriptedOperator::ModalHandler modal(std::function<void(FormDriver&)> drive);

    // Throws what a handler left pending (every action does it already).
    static void settle();

    // Makes the form the active window again (after a modal child or a message box).
    void activate();
    // The widget mouse events for a control go to (a scroll area's viewport, an inner editor, the control).
    static QWidget* mouseTarget(vb::CtlBase& control);
    // Input as the window system delivers it: to the top-level window holding the widget (its QWindow), so that
    // modality, the application's filters and the window's own routing all take part, as they do in use. A click
    // at the widget's centre; a key to whatever has the focus in that window.
    static void clickThroughWindow(QWidget* widget);
    static void keyThroughWindow(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

private:
    QWidget* target(vb::CtlBase& control) const;
    void ensureFocus(vb::CtlBase& control);
    vb::Form& form_;
};
