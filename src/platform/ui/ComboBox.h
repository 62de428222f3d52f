#pragma once
// ComboBox: a QComboBox, drop-down list (text only from the list) or editable. Writing ListIndex to another entry,
// or the Text of a drop-down list, raises Click; writing the Text of an editable one raises Change when it differs.
#include "platform/ui/Ctl.h"

#include <QComboBox>

namespace vb {

class ComboBox : public Ctl<QComboBox> {
    Q_OBJECT
public:
    enum Styles { vbComboDropdown = 0, vbComboSimple = 1, vbComboDropdownList = 2 };

    ComboBox(QWidget* container, const QString& name);

    int Style() const;
    void SetStyle(int style);       // design time
    bool Sorted() const;
    void SetSorted(bool sorted);    // design time: AddItem keeps the list in order (case ignored)
    QString Text() const;
    void SetText(const QString& text);
    int ListIndex() const;          // -1: none
    void SetListIndex(int index);   // error 380 out of range
    void AddItem(const QString& text, int index = -1);
    void Clear();
    void RemoveItem(int index);
    QString List(int index) const;  // "" out of range
    int ListCount() const;
    void SetDroppedWidth(int pixels);

    QWidget* focusTarget() override;
    bool clickOnMouseUp() const override { return false; }
    void saveDesign() override;
    void restoreDesign() override;
    void copyDesign(CtlBase& from) override;

signals:
    void Change();

protected:
    void applyColors() override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    uint32_t defaultBackColor() const override { return vbWindowBackground; }
    uint32_t defaultForeColor() const override { return vbWindowText; }

private:
    // A text put in the box by code or by a choice from the list shows from its start, with its end (a key kept
    // at the far right of a long entry) out of sight, not the other way round.
    void showFromStart(bool conFoco = false);
    // The focus is in the box: the operator's caret stays where he types.
    bool enEdicion() const;
    int style_ = vbComboDropdown;
    bool sorted_ = false;
    bool quiet_ = false;  // set while code fills or empties the list
    int lastIndex_ = -1;
    QString lastText_;
    struct Design {
        QStringList items;
        int index = -1;
        QString text;
    } design_;
};

}  // namespace vb
