#pragma once
// TabControl: the tab control on a QTabWidget. Each tab's page is a container for the controls placed on it
// (Page(i)); Click(PreviousTab) follows every change of tab, the operator's and the one made by writing Tab.
#include "platform/ui/Ctl.h"

#include <QTabWidget>

namespace vb {

class TabControl : public Ctl<QTabWidget> {
    Q_OBJECT
public:
    TabControl(QWidget* container, const QString& name);
    // The control's widget, as on every stand-in (QTabWidget's widget(i) is Page(i)).
    using CtlBase::widget;

    // The current tab, from 0.
    int Tab() const;
    void SetTab(int tab);
    int Tabs() const;
    void SetTabs(int tabs);  // design time (3 by default): adds or drops pages at the end
    bool TabEnabled(int tab) const;
    void SetTabEnabled(int tab, bool enabled);  // the current tab stays current
    QString TabCaption(int tab) const;
    void SetTabCaption(int tab, const QString& caption);
    // The container of tab i's controls.
    QWidget* Page(int tab) const;

    bool clickOnMouseUp() const override { return false; }
    void saveDesign() override;
    void restoreDesign() override;

signals:
    void Click(int PreviousTab);

private:
    void checkTab(int tab) const;
    int current_ = 0;
    bool quiet_ = false;
    struct {
        int tab = 0;
        QList<bool> enabled;
    } design_;
};

}  // namespace vb
