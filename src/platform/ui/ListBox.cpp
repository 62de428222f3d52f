/*
 * Turns changes of a QListWidget's current row into Click events. A move by the user raises Click
 * through the constructor's connection; code that alters the list sets quiet_ around the change to
 * silence that signal, and SetListIndex then emits Click itself. Restoring and copying a design
 * refill the list through AddItem.
 */
#include "platform/ui/ListBox.h"

namespace vb {

ListBox::ListBox(QWidget* container, const QString& name) : Ctl<QListWidget>(container, name) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // Click comes from the row change, by mouse or keys; clickOnMouseUp is false, so KeyRouter
    // adds none on release.
    connect(this, &QListWidget::currentRowChanged, this, [this] {
        if (!quiet_) emit events().Click();
    });
}

// Read by AddItem as each entry goes in: entries already in the list keep their form.
void ListBox::SetStyle(int style) { style_ = style; }
void ListBox::SetSorted(bool sorted) { sorted_ = sorted; }

void ListBox::AddItem(const QString& text, int index) {
    touch();
    if (index > count()) vb::raise(err::InvalidPropertyValue);
    if (sorted_) {
        // The given index is only range-checked when sorted. Adding "ana" to "Ana", "Luis" passes
        // the equal "Ana", stops at "Luis" and gives row 1.
        index = 0;
        while (index < count() && item(index)->text().compare(text, Qt::CaseInsensitive) <= 0) ++index;
    }
    auto* entry = new QListWidgetItem(text);
    if (style_ == vbListBoxCheckbox) {
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        entry->setCheckState(Qt::Unchecked);
    }
    quiet_ = true;
    insertItem(index < 0 ? count() : index, entry);
    quiet_ = false;
}

void ListBox::RemoveItem(int index) {
    touch();
    if (index < 0 || index >= count()) vb::raise(err::InvalidPropertyValue);
    quiet_ = true;
    // takeItem hands over ownership, hence the delete; removing the current row makes Qt move to
    // another, which must not raise Click.
    delete takeItem(index);
    quiet_ = false;
}

void ListBox::Clear() {
    touch();
    quiet_ = true;
    clear();
    quiet_ = false;
}

int ListBox::ListIndex() const {
    touch();
    return currentRow();
}

void ListBox::SetListIndex(int index) {
    touch();
    if (index < -1 || index >= count()) vb::raise(err::InvalidPropertyValue);
    // Writing the row already current raises no Click.
    if (index == currentRow()) return;
    quiet_ = true;
    setCurrentRow(index);
    if (index < 0) clearSelection();
    quiet_ = false;
    emit events().Click();
    CheckPending();
}

QString ListBox::List(int index) const {
    touch();
    return index >= 0 && index < count() ? item(index)->text() : QString();
}

int ListBox::ListCount() const {
    touch();
    return count();
}

QString ListBox::Text() const {
    touch();
    return currentRow() >= 0 ? item(currentRow())->text() : QString();
}

bool ListBox::Selected(int index) const {
    touch();
    if (index < 0 || index >= count()) vb::raise(err::InvalidPropertyValue);
    return style_ == vbListBoxCheckbox ? item(index)->checkState() == Qt::Checked : item(index)->isSelected();
}

void ListBox::SetSelected(int index, bool selected) {
    touch();
    if (index < 0 || index >= count()) vb::raise(err::InvalidPropertyValue);
    if (style_ == vbListBoxCheckbox) {
        item(index)->setCheckState(selected ? Qt::Checked : Qt::Unchecked);
        return;
    }
    if (selected) {
        SetListIndex(index);
    } else {
        quiet_ = true;
        item(index)->setSelected(false);
        quiet_ = false;
    }
}

void ListBox::applyColors() { CtlBase::applyColors(); }

void ListBox::saveDesign() {
    CtlBase::saveDesign();
    designItems_.clear();
    for (int i = 0; i < count(); ++i) designItems_.append(item(i)->text());
}

void ListBox::restoreDesign() {
    CtlBase::restoreDesign();
    quiet_ = true;
    clear();
    for (const QString& t : designItems_) AddItem(t);
    // AddItem leaves quiet_ false, so it is set again before the current row is cleared.
    quiet_ = true;
    setCurrentRow(-1);
    quiet_ = false;
}

void ListBox::copyDesign(CtlBase& from) {
    CtlBase::copyDesign(from);
    auto& other = static_cast<ListBox&>(from);
    // Copied before the refill, because AddItem reads both.
    style_ = other.style_;
    sorted_ = other.sorted_;
    quiet_ = true;
    clear();
    for (int i = 0; i < other.count(); ++i) AddItem(other.item(i)->text());
    quiet_ = false;
}

}  // namespace vb
