#pragma once
// OptionButton: a QRadioButton; one group per container (frame, picture box, tab page, form). Setting Value True,
// by code or by the operator, raises Click (also when it was True already, as the original).
#include "platform/ui/Ctl.h"

#include <QRadioButton>

namespace vb {

class OptionButton : public Ctl<QRadioButton> {
    Q_OBJECT
public:
    OptionButton(QWidget* container, const QString& name);

    bool Value() const;
    void SetValue(bool value);
    QString Caption() const;
    void SetCaption(const QString& caption);

    bool clickOnMouseUp() const override { return false; }
    void saveDesign() override;
    void restoreDesign() override;
    void copyDesign(CtlBase& from) override;

private:
    bool quiet_ = false;
    bool designValue_ = false;
};

}  // namespace vb
