#pragma once
// Frame: a QGroupBox; a container (option groups, the Container chain). Disabling it disables what it holds while
// their own Enabled reads back as set.
#include "platform/ui/Ctl.h"

#include <QGroupBox>

namespace vb {

class Frame : public Ctl<QGroupBox> {
    Q_OBJECT
public:
    Frame(QWidget* container, const QString& name);

    QString Caption() const;
    void SetCaption(const QString& caption);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);  // 0 none, 1 fixed single

    void saveDesign() override;
    void restoreDesign() override;

protected:
    void applyColors() override;

private:
    int borderStyle_ = 1;
    QString designCaption_;
};

}  // namespace vb
