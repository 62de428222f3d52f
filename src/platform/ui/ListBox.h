#pragma once
// ListBox: a QListWidget, plain or with a tick box per item (Style 1). Writing ListIndex raises Click.
#include "platform/ui/Ctl.h"

#include <QListWidget>

namespace vb {

class ListBox : public Ctl<QListWidget> {
    Q_OBJECT
public:
    enum Styles { vbListBoxStandard = 0, vbListBoxCheckbox = 1 };

    ListBox(QWidget* container, const QString& name);

    int Style() const { return style_; }
    void SetStyle(int style);  // design time
    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    void AddItem(const QString& text, int index = -1);
    void RemoveItem(int index);
    void Clear();
    int ListIndex() const;
    void SetListIndex(int index);
    QString List(int index) const;
    int ListCount() const;
    QString Text() const;  // the highlighted entry
    // Tick of a tick-box item, or whether a plain item is highlighted.
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);

    bool clickOnMouseUp() const override { return false; }
    void saveDesign() override;
    void restoreDesign() override;
    void copyDesign(CtlBase& from) override;

protected:
    void applyColors() override;
    uint32_t defaultBackColor() const override { return vbWindowBackground; }
    uint32_t defaultForeColor() const override { return vbWindowText; }

private:
    int style_ = vbListBoxStandard;
    bool sorted_ = false;
    bool quiet_ = false;
    QStringList designItems_;
};

}  // namespace vb
