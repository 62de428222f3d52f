#include "platform/ui/ComboBox.h"

#include "platform/ui/TextBox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace vb {

ComboBox::ComboBox(QWidget* container, const QString& name) : Ctl<QComboBox>(container, name) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    // The original's combos never complete what is typed from the list ("2" stays "2", not "20").
    setCompleter(nullptr);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // The operator's choice (mouse, arrows on a closed list) raises Click; code raises it in SetListIndex.
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An entry the operator takes from the list is no typing: it reads from its start even in the box he is in.
        showFromStart(!quiet_);
        if (quiet_) return;
        lastIndex_ = index;
        emit events().Click();
    });
    // Taking the entry already shown puts its text in again, with the caret at the end.
    connect(this, &QComboBox::activated, this, [this] { showFromStart(true); });
    connect(this, &QComboBox::editTextChanged, this, [this](const QString& text) {
        if (quiet_ || style_ == vbComboDropdownList || text == lastText_) return;
        lastText_ = text;
        emit Change();
    });
}

int ComboBox::Style() const {
    touch();
    return style_;
}

void ComboBox::SetStyle(int style) {
    style_ = style;
    const QSignalBlocker block(this);
    const int index = currentIndex();
    setEditable(style != vbComboDropdownList);
    if (isEditable()) {
        setInsertPolicy(QComboBox::NoInsert);
        setCompleter(nullptr);
    }
    setCurrentIndex(index);
}

bool ComboBox::Sorted() const {
    touch();
    return sorted_;
}

void ComboBox::SetSorted(bool sorted) { sorted_ = sorted; }

QString ComboBox::Text() const {
    touch();
    return isEditable() ? currentText() : currentIndex() >= 0 ? itemText(currentIndex()) : QString();
}

void ComboBox::SetText(const QString& text) {
    touch();
    if (style_ == vbComboDropdownList) {
        // Selects the entry of that text; a text the list lacks cannot be written.
        const int index = findText(text, Qt::MatchFixedString);
        if (index < 0 && !text.isEmpty()) vb::raise(err::TextReadOnly);
        SetListIndex(index);
        return;
    }
    if (currentText() == text) return;
    {
        quiet_ = true;
        setEditText(text);
        // A text from data shows from its start; the box the operator is in keeps his caret (showFromStart).
        showFromStart();
        quiet_ = false;
    }
    lastText_ = text;
    emit Change();
    CheckPending();
}

int ComboBox::ListIndex() const {
    touch();
    if (currentIndex() >= 0 && isEditable() && currentText() != itemText(currentIndex())) return -1;
    return currentIndex();
}

void ComboBox::SetListIndex(int index) {
    touch();
    if (index < -1 || index >= count()) vb::raise(err::InvalidPropertyValue);
    if (index == currentIndex() && (index < 0 || !isEditable() || currentText() == itemText(index))) return;
    quiet_ = true;
    setCurrentIndex(index);
    if (index < 0 && isEditable()) setEditText(QString());
    if (index >= 0 && isEditable()) setEditText(itemText(index));
    showFromStart();
    quiet_ = false;
    lastIndex_ = index;
    lastText_ = currentText();
    emit events().Click();
    CheckPending();
}

void ComboBox::AddItem(const QString& text, int index) {
    touch();
    if (index > count()) vb::raise(err::InvalidPropertyValue);
    if (sorted_) {
        index = 0;
        while (index < count() && itemText(index).compare(text, Qt::CaseInsensitive) <= 0) ++index;
    }
    quiet_ = true;
    const int current = currentIndex();
    const QString edit = currentText();
    insertItem(index < 0 ? count() : index, text);
    // A new entry selects nothing, as the original.
    if (current < 0) setCurrentIndex(-1);
    if (isEditable()) setEditText(edit);
    showFromStart();
    quiet_ = false;
}

void ComboBox::Clear() {
    touch();
    quiet_ = true;
    const QString edit = currentText();
    clear();
    if (isEditable()) setEditText(edit);
    showFromStart();
    quiet_ = false;
    lastIndex_ = -1;
}

void ComboBox::RemoveItem(int index) {
    touch();
    if (index < 0 || index >= count()) vb::raise(err::InvalidPropertyValue);
    quiet_ = true;
    removeItem(index);
    quiet_ = false;
}

QString ComboBox::List(int index) const {
    touch();
    return index >= 0 && index < count() ? itemText(index) : QString();
}

int ComboBox::ListCount() const {
    touch();
    return count();
}

void ComboBox::SetDroppedWidth(int pixels) {
    touch();
    view()->setMinimumWidth(pixels);
}

QWidget* ComboBox::focusTarget() { return this; }

void ComboBox::applyColors() { CtlBase::applyColors(); }

bool ComboBox::enEdicion() const {
    const QWidget* foco = QApplication::focusWidget();
    return foco && (foco == this || foco == lineEdit());
}

void ComboBox::showFromStart(bool conFoco) {
    QLineEdit* edit = lineEdit();
    if (!edit || edit->text().isEmpty()) return;
    // Text the operator is typing keeps its caret where he types.
    if (!conFoco && enEdicion()) return;
    if (!SelectsWholeFromStart(*edit)) edit->setCursorPosition(0);
}

void ComboBox::focusOutEvent(QFocusEvent* e) {
    // Leaving the box is no choice: Qt would select the entry equal to the text and raise Click, whose handler
    // (taking the vehicle's data and the focus) would then pull Tab back.
    quiet_ = true;
    Ctl<QComboBox>::focusOutEvent(e);
    quiet_ = false;
    lastIndex_ = currentIndex();
}

void ComboBox::focusInEvent(QFocusEvent* e) {
    Ctl<QComboBox>::focusInEvent(e);
    // Tab selects the whole text with the caret at its end: the start stays in view. Without a selection the caret
    // goes back to the end, where typing goes on (showing from the start had put it first; a click then puts it
    // where it falls); coming back from the drop-down is no entering.
    if (QLineEdit* edit = lineEdit()) {
        if (edit->hasSelectedText())
            showFromStart(true);
        else if (e->reason() != Qt::PopupFocusReason)
            edit->setCursorPosition(int(edit->text().size()));
    }
}

void ComboBox::saveDesign() {
    CtlBase::saveDesign();
    design_.items.clear();
    for (int i = 0; i < count(); ++i) design_.items.append(itemText(i));
    design_.index = currentIndex();
    design_.text = currentText();
}

void ComboBox::restoreDesign() {
    CtlBase::restoreDesign();
    quiet_ = true;
    clear();
    addItems(design_.items);
    setCurrentIndex(design_.index);
    if (isEditable()) setEditText(design_.text);
    quiet_ = false;
    lastIndex_ = design_.index;
    lastText_ = design_.text;
}

void ComboBox::copyDesign(CtlBase& from) {
    CtlBase::copyDesign(from);
    auto& other = static_cast<ComboBox&>(from);
    quiet_ = true;
    SetStyle(other.style_);
    sorted_ = other.sorted_;
    clear();
    for (int i = 0; i < other.count(); ++i) addItem(other.itemText(i));
    setCurrentIndex(-1);
    if (isEditable()) setEditText(other.currentText());
    lastText_ = currentText();
    quiet_ = false;
}

}  // namespace vb
