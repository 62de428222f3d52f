#pragma once
// ProgressBar: the common progress bar control, Min 0 and Max 100 by default; a Value outside Min..Max raises
// error 380 as the original. Drawn as a plain bar without a percentage, as the original.
#include "platform/ui/Ctl.h"

#include <QProgressBar>

namespace vb {

class ProgressBar : public Ctl<QProgressBar> {
    Q_OBJECT
public:
    ProgressBar(QWidget* container, const QString& name);

    double Min() const;
    void SetMin(double min);
    double Max() const;
    void SetMax(double max);
    double Value() const;
    void SetValue(double value);

    bool clickOnMouseUp() const override { return false; }
    void saveDesign() override;
    void restoreDesign() override;

private:
    void showValue();
    double min_ = 0, max_ = 100, value_ = 0;
    double designMin_ = 0, designMax_ = 100, designValue_ = 0;
};

}  // namespace vb
