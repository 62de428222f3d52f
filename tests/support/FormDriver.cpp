/*
 * Drives a form as an operator would, by sending Qt mouse, key and wheel events to the widgets
 * inside its controls. An action finds the inner widget that takes the event, scrolls it into view
 * where it is an item or cell, sends the event and then calls settle, so that a test sees the
 * outcome before its next step. Keys go to whatever widget has the focus, so the methods that type
 * into a control focus it first. Most problems are reported as non-fatal test failures, but a
 * control that cannot be found by name throws.
 */
#include "FormDriver.h"

#include "platform/controls/FlexGrid.h"
#include "platform/controls/ListView.h"
#include "platform/controls/ReportControl.h"
#include "platform/controls/TabControl.h"
#include "platform/controls/TreeView.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/ListBox.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QAbstractItemView>
#include <QWheelEvent>
#include <QRadioButton>
#include <QToolButton>
#include <QDir>
#include <QHeaderView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QWidget* keyTarget() { return QApplication::focusWidget(); }

}  // namespace

// The inner widget wins only when it is visible and not the control itself. For a scroll area the
// answer is its viewport, because that is the widget Qt delivers mouse events to and the one item
// rectangles are measured in.
QWidget* FormDriver::mouseTarget(vb::CtlBase& control) {
    QWidget* w = control.focusTarget();
    if (!w || w == &control.widget() || !w->isVisible()) w = &control.widget();
    if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) return area->viewport();
    return w;
}

// The click goes to the native window, so Qt itself picks the widget under the point and applies
// modal blocking. The window must have been created, or windowHandle is null.
void FormDriver::clickThroughWindow(QWidget* widget) {
    QWidget* top = widget->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      widget->mapTo(top, widget->rect().center()));
}

// The widget only tells which window gets the key; within it Qt passes the key to the focus
// widget, which may be another one.
void FormDriver::keyThroughWindow(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(widget->window()->windowHandle(), key, modifiers);
}

// Show can run the form's own Load, and a form that unloads itself there is left alone: activating
// it would only wait for a window that is not coming.
FormDriver::FormDriver(vb::Form& form) : form_(form) {
    if (!form.isVisible()) form.Show(vb::vbModeless);
    if (!form.isVisible()) return;  // unloaded by its own Load
    activate();
    settle();
}

void FormDriver::activate() {
    if (QApplication::activeWindow() == &form_) return;
    QApplication::setActiveWindow(&form_);
    form_.activateWindow();
    // Activation is up to the window system and arrives later, so it is waited for; keys sent
    // before it could miss the form.
    if (!QTest::qWaitForWindowActive(&form_))
        ADD_FAILURE() << "form " << form_.objectName().toStdString() << " did not become the active window";
}

void FormDriver::settle() { vb::CheckPending(); }

// Exactly one match is required: with two controls of the same name the search reports a count of
// 2 and throws rather than drive either. It throws because a reference has to be returned.
vb::CtlBase& FormDriver::control(const QString& name) const {
    vb::CtlBase* found = nullptr;
    int count = 0;
    // The search is recursive, so it also reaches widgets of forms owned by this one.
    for (QWidget* w : form_.findChildren<QWidget*>(name)) {
        auto* c = dynamic_cast<vb::CtlBase*>(w);
        if (!c || c->form() != &form_) continue;  // not a control, or one of an owned form's
        found = c;
        ++count;
    }
    if (count != 1) {
        ADD_FAILURE() << "form " << form_.objectName().toStdString() << " has " << count << " controls named "
                      << name.toStdString();
        throw std::runtime_error("control not found: " + name.toStdString());
    }
    form_.EnsureLoaded();
    return *found;
}

QWidget* FormDriver::target(vb::CtlBase& control) const { return control.focusTarget(); }

// Focus already inside the control stays where it is, so the caret and selection survive and no
// extra focus events are sent between two calls of type.
void FormDriver::ensureFocus(vb::CtlBase& control) {
    QWidget* t = target(control);
    if (!t) return;
    QWidget* focused = QApplication::focusWidget();
    if (focused && vb::CtlBase::of(focused) == &control) return;
    focus(control);
}

void FormDriver::focus(vb::CtlBase& control) {
    QWidget* t = target(control);
    if (!t || !t->isVisible() || !t->isEnabled()) {
        ADD_FAILURE() << "control " << control.widget().objectName().toStdString() << " cannot take the focus";
        return;
    }
    activate();
    // The mouse reason matters: some widgets, such as a line edit, select their text when the
    // focus comes by Tab but not by mouse.
    t->setFocus(Qt::MouseFocusReason);
    settle();
}

void FormDriver::type(vb::CtlBase& control, const QString& text) {
    ensureFocus(control);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Looked up again for each character, since the handler of the previous one may have moved
        // the focus; the rest of the text then goes to the new widget, as on a keyboard.
        QWidget* w = keyTarget();
        if (!w) break;
        const QChar c = text[i];
        // A character beyond the basic plane comes as one key, as a keyboard or input method gives it.
        const bool par = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate();
        // Backspace, Tab, Enter and Esc are their keys; another control character comes as the text of a key.
        const bool tecla = c.unicode() >= 32 || c == u'\b' || c == u'\t' || c == u'\r' || c == u'\x1b';
        // So "é" (233) goes as a plain key click, while a line feed (10) and any character from
        // 256 up go as the text of an unknown key.
        if (c.unicode() < 256 && tecla)
            QTest::keyClick(w, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, text.mid(i, par ? 2 : 1), Qt::NoModifier);
        // The low half went out with the high one; without this step it would be sent a second
        // time alone.
        if (par) ++i;
        settle();
    }
}

// Replaces the contents of the system clipboard and does not restore them.
void FormDriver::paste(vb::CtlBase& control, const QString& text) {
    ensureFocus(control);
    QGuiApplication::clipboard()->setText(text);
    // V is 21 letters after A, so this is vbKeyA + 21 with Ctrl held.
    key(vb::vbKeyA + (u'V' - u'A'), vb::vbCtrlMask);
}

void FormDriver::key(vb::CtlBase& control, int keyCode, int shift) {
    ensureFocus(control);
    key(keyCode, shift);
}

void FormDriver::key(int keyCode, int shift) {
    activate();
    QWidget* w = keyTarget();
    // With no focus widget the form itself gets the key, so form-level key handling can still be
    // tested.
    if (!w) w = &form_;
    Qt::KeyboardModifiers mods = vb::QtModifiersOf(shift);
    // Marks the keys of the numeric pad, so that a 5 typed there can be told from the 5 of the top
    // row.
    if (keyCode >= vb::vbKeyNumpad0 && keyCode <= vb::vbKeyDivide) mods |= Qt::KeypadModifier;
    QTest::keyClick(w, vb::QtKeyOf(keyCode), mods);
    settle();
}

// The box is aimed at 6 pixels from the left edge because the middle of a wide check box can lie
// past its caption, where Qt does not accept the click.
void FormDriver::click(vb::CtlBase& control) {
    QWidget* w = mouseTarget(control);
    // A check box or option button takes the click on its box.
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(6, w->height() / 2));
    else
        QTest::mouseClick(w, Qt::LeftButton);
    settle();
}

void FormDriver::dblClick(vb::CtlBase& control) {
    QTest::mouseDClick(mouseTarget(control), Qt::LeftButton);
    settle();
}

void FormDriver::rightClick(vb::CtlBase& control) {
    QTest::mouseClick(mouseTarget(control), Qt::RightButton);
    settle();
}

// Any button other than vbRightButton is pressed as the left one. The button stays down until
// mouseUp, and settle runs in between, so a test can look at the held state.
void FormDriver::mouseDown(vb::CtlBase& control, int button) {
    QTest::mousePress(mouseTarget(control), button == vb::vbRightButton ? Qt::RightButton : Qt::LeftButton);
    settle();
}

void FormDriver::mouseUp(vb::CtlBase& control, int button) {
    QTest::mouseRelease(mouseTarget(control), button == vb::vbRightButton ? Qt::RightButton : Qt::LeftButton);
    settle();
}

namespace {
QPoint itemCentre(vb::ListBox& list, int item) {
    // Scrolling comes first: the rectangle is in viewport coordinates and changes with the scroll
    // position.
    list.scrollToItem(list.item(item));
    return list.visualItemRect(list.item(item)).center();
}
}  // namespace

void FormDriver::click(vb::ListBox& list, int item) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, itemCentre(list, item));
    settle();
}

void FormDriver::dblClick(vb::ListBox& list, int item) {
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, itemCentre(list, item));
    settle();
}

// The click makes the item current and the space bar then flips its tick, so the selection changes
// as well.
void FormDriver::toggle(vb::ListBox& list, int item) {
    click(list, item);
    key(list, vb::vbKeySpace);
}

void FormDriver::choose(vb::ComboBox& combo, int index) {
    ensureFocus(combo);
    // What picking an entry of the drop-down does: the combo's own current entry and its activation.
    combo.setCurrentIndex(index);
    // Qt does not emit activated when the index is set from code. Emitting it here also covers
    // picking the entry that was already current, which changes no index.
    emit combo.activated(index);
    settle();
}

void FormDriver::choose(const QString& name, int index) { choose(get<vb::ComboBox>(name), index); }

void FormDriver::pickWithMouse(vb::ComboBox& combo, int index) {
    activate();
    QStyleOptionComboBox opt;
    opt.initFrom(&combo);
    // An editable combo can be laid out differently by the style, so the arrow's place depends on
    // this flag.
    opt.editable = combo.isEditable();
    const QRect arrow = combo.style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, &combo);
    QTest::mouseClick(&combo, Qt::LeftButton, {}, arrow.center());
    settle();
    QAbstractItemView* list = combo.view();
    if (!list->isVisible()) {
        ADD_FAILURE() << "the drop-down of " << combo.objectName().toStdString() << " did not open";
        return;
    }
    const QModelIndex entry = combo.model()->index(index, combo.modelColumn());
    // The entry has no usable rectangle until it is scrolled in. One 300 pixels wide from x 0 in a
    // viewport of 100 is then clicked at x 49, not at 149, which lies outside.
    list->scrollTo(entry);
    // The middle of what shows of the entry (an entry wider than the list runs past its edge).
    const QPoint at = (list->visualRect(entry) & list->viewport()->rect()).center();
    // The pointer goes over the entry before the click, as a hand moves it there.
    QTest::mouseMove(list->viewport(), at);
    // QComboBox ignores a mouse release that comes within the double-click interval of the list's
    // opening; with an interval of 400 ms this waits 450.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    settle();
    activate();  // the list closed: the window system gives the form back the keys
}

void FormDriver::pickWithKeys(vb::ComboBox& combo, int index) {
    key(combo, vb::vbKeyF4);
    QAbstractItemView* list = combo.view();
    if (!list->isVisible()) {
        ADD_FAILURE() << "F4 did not open the drop-down of " << combo.objectName().toStdString();
        return;
    }
    // The open list has the keys, not the form.
    QTest::keyClick(list, Qt::Key_Home);
    // From the first entry, index 3 takes three Downs. This counts on each Down moving one entry,
    // and the view skips disabled ones.
    for (int i = 0; i < index; ++i) QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    settle();
    activate();
}

// The key is matched without regard to case and the first match decides: if that button is hidden
// the call fails without looking further.
void FormDriver::press(vb::CtlBase& bar, const QString& key) {
    for (QToolButton* b : bar.widget().findChildren<QToolButton*>()) {
        if (b->objectName().compare(key, Qt::CaseInsensitive) != 0) continue;
        if (!b->isVisible()) {
            ADD_FAILURE() << "button " << key.toStdString() << " of " << bar.widget().objectName().toStdString()
                          << " is not shown";
            return;
        }
        QTest::mouseClick(b, Qt::LeftButton);
        settle();
        return;
    }
    ADD_FAILURE() << bar.widget().objectName().toStdString() << " has no button " << key.toStdString();
}

// Here the name of the part must match exactly, case included, and the part must be a button.
void FormDriver::click(vb::CtlBase& control, const QString& part) {
    auto* w = control.widget().findChild<QAbstractButton*>(part);
    if (!w || !w->isVisible()) {
        ADD_FAILURE() << control.widget().objectName().toStdString() << " shows no " << part.toStdString();
        return;
    }
    QTest::mouseClick(w, Qt::LeftButton);
    settle();
}

// Goes through the form's close event, so a handler that refuses leaves the form open.
void FormDriver::close() {
    form_.close();
    settle();
}

namespace {
QPoint cellCentre(vb::FlexGrid& grid, int row, int col) {
    grid.scrollTo(grid.model()->index(row, col));
    return grid.cellRect(row, col).center();
}

// Scrolling to a node also expands its collapsed parents; inside a collapsed branch it would have
// an empty rectangle.
QPoint nodeCentre(QTreeWidget& tree, QTreeWidgetItem* item) {
    tree.scrollToItem(item);
    return tree.visualItemRect(item).center();
}
}  // namespace

void FormDriver::clickCell(vb::FlexGrid& grid, int row, int col) {
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, row, col));
    settle();
}

void FormDriver::dblClickCell(vb::FlexGrid& grid, int row, int col) {
    // Taken once, so all the events land on the same point even if the first click makes the grid
    // scroll.
    const QPoint at = cellCentre(grid, row, col);
    // Press, release, the second press (a double click) and its release, as the operator's mouse sends them.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, at);
    settle();
}

// Row 0 is taken to be the heading row, so the grid needs a fixed row at the top.
void FormDriver::clickHeader(vb::FlexGrid& grid, int col) { clickCell(grid, 0, col); }

void FormDriver::wheel(vb::CtlBase& control, int notches) {
    QWidget* w = mouseTarget(control);
    const QPoint at = w->rect().center();
    for (int i = 0; i < std::abs(notches); ++i) {
        // One notch is 120 units in Qt, negative towards the user: notches of 2 sends two events
        // of -120 and scrolls down, -2 sends two of 120 and scrolls up. Zero sends nothing.
        QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, notches > 0 ? -120 : 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &event);
        settle();
    }
}

void FormDriver::clickTab(vb::TabControl& tabs, int tab) {
    QTabBar* bar = tabs.tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    settle();
}

namespace {
// The middle of an item's first column (clear of its tick box at the left).
QPoint itemPoint(vb::ListView& list, int item) {
    QTreeWidgetItem* it = &list.ListItems(item);
    list.scrollToItem(it);
    const QRect r = list.visualItemRect(it);
    // The item's rectangle spans all the columns, so its own centre could fall in another column.
    // With a left edge of 0 and a first column of 80, x is 40.
    return {r.left() + list.columnWidth(0) / 2, r.center().y()};
}
}  // namespace

void FormDriver::click(vb::ListView& list, int item) {
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, itemPoint(list, item));
    settle();
}

void FormDriver::dblClick(vb::ListView& list, int item) {
    const QPoint at = itemPoint(list, item);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, at);
    settle();
}

// The click lands clear of the tick box, so it only selects the item; the space bar does the
// ticking. Clicking the box as well would flip it twice.
void FormDriver::check(vb::ListView& list, int item) {
    click(list, item);
    key(list, vb::vbKeySpace);
}

void FormDriver::clickColumnHeader(vb::ListView& list, int column) {
    QHeaderView* header = list.header();
    // Columns count from 1 here and header sections from 0: column 2 is section 1, and if that
    // starts at 100 and is 60 wide the click falls at x 130. The viewport position already allows
    // for horizontal scrolling.
    const QPoint at(header->sectionViewportPosition(column - 1) + header->sectionSize(column - 1) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    settle();
}

void FormDriver::click(vb::TreeView& tree, vb::Node& node) {
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, nodeCentre(tree, &node));
    settle();
}

void FormDriver::dblClick(vb::TreeView& tree, vb::Node& node) {
    const QPoint at = nodeCentre(tree, &node);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree.viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(tree.viewport(), Qt::LeftButton, {}, at);
    settle();
}

// Same two steps as for a list: select with the mouse, then tick with the space bar, which acts on
// the current node.
void FormDriver::check(vb::TreeView& tree, vb::Node& node) {
    click(tree, node);
    key(tree, vb::vbKeySpace);
}

void FormDriver::pickChoice(vb::ReportControl& grid, int row, int col, const QString& text) {
    const QModelIndex index = grid.model()->index(row, col);
    grid.scrollTo(index);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(index).center());
    settle();
    // Opens the cell's editor, which the view creates as a child of its viewport; that is where
    // the combo is looked for.
    grid.edit(index);
    auto* combo = grid.viewport()->findChild<QComboBox*>();
    if (!combo) {
        ADD_FAILURE() << "cell " << row << "," << col << " of " << grid.objectName().toStdString()
                      << " offers no choices";
        return;
    }
    // The text must match a whole choice, case included.
    const int at = combo->findText(text);
    if (at < 0) {
        ADD_FAILURE() << "\"" << text.toStdString() << "\" is not among the choices of column " << col;
        return;
    }
    combo->setCurrentIndex(at);
    // Setting the index emits no activated, so a listener that commits the choice on that signal
    // needs it sent by hand.
    emit combo->activated(at);
    settle();
}

vb::CtlBase* FormDriver::focused() const {
    QWidget* w = QApplication::focusWidget();
    // Focus in another window, such as a modal form above this one, gives null.
    return w && w->window() == &form_ ? vb::CtlBase::of(w) : nullptr;
}

void FormDriver::checkLayout(const QString& artefact, const QList<QPair<QString, QString>>& overlapsAllowed,
                             TabRule tab) const {
    CheckLayout(form_, artefact, overlapsAllowed, tab);
}

// The handler keeps its own copy of drive, so it can run after this call has returned. It has to
// leave the form hidden on each path, since a modal show waits until the form goes away.
ui::ScriptedOperator::ModalHandler FormDriver::modal(std::function<void(FormDriver&)> drive) {
    return [drive](QWidget& w) {
        auto* form = dynamic_cast<vb::Form*>(&w);
        if (!form) {
            ADD_FAILURE() << "the modal window " << w.objectName().toStdString() << " is not a form";
            return 0;
        }
        try {
            FormDriver d(*form);
            drive(d);
        } catch (...) {
            // Ends the modal wait before the exception travels on; otherwise the failure would
            // leave the form on screen.
            form->hide();
            throw;
        }
        if (form->isVisible()) {
            ADD_FAILURE() << "form " << form->objectName().toStdString()
                          << " is still shown after its modal handler: the program would still wait";
            // Hidden after reporting, so the test can go on instead of hanging in the modal wait.
            form->hide();
        }
        return 0;
    };
}
