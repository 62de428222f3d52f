#pragma once
// CheckBox: a QCheckBox; Value 0 unticked, 1 ticked, 2 grey. A change of Value, by code or by the operator,
// raises Click.
#include "platform/ui/Ctl.h"

#include <QCheckBox>

namespace vb {

class CheckBox : public Ctl<QCheckBox> {
    Q_OBJECT
public:
    enum Values { vbUnchecked = 0, vbChecked = 1, vbGrayed = 2 };

    CheckBox(QWidget* container, const QString& name);

    int Value() const;
    void SetValue(int value);
    QString Caption() const;
    void SetCaption(const QString& caption);

    bool clickOnMouseUp() const override { return false; }
    void saveDesign() override;
    void restoreDesign() override;
    void copyDesign(CtlBase& from) override;

private:
    bool quiet_ = false;
    int designValue_ = 0;
};

}  // namespace vb
