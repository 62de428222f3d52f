#pragma once
// HScrollBar: a horizontal QScrollBar. A change of Value, by code or by the operator, raises Change.
#include "platform/ui/Ctl.h"

#include <QScrollBar>

namespace vb {

class HScrollBar : public Ctl<QScrollBar> {
    Q_OBJECT
public:
    HScrollBar(QWidget* container, const QString& name);

    int Min() const;
    void SetMin(int value);
    int Max() const;
    void SetMax(int value);
    int Value() const;
    void SetValue(int value);  // error 380 outside Min..Max
    int SmallChange() const;
    void SetSmallChange(int value);
    int LargeChange() const;
    void SetLargeChange(int value);

    bool clickOnMouseUp() const override { return false; }
    void saveDesign() override;
    void restoreDesign() override;

signals:
    void Change();

private:
    struct Design {
        int min = 0, max = 32767, value = 0;
    } design_;
};

}  // namespace vb
