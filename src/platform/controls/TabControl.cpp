/*
 * Keeps its own current tab beside Qt's index, so that it can report the tab just left and stay
 * silent while tabs are rearranged. Changes of page come in through the currentChanged handler,
 * which updates current_ and raises Click. Methods that add, drop, disable or restore tabs hold
 * quiet_ on during the Qt calls and then bring Qt's index back to current_.
 */
#include "platform/controls/TabControl.h"

#include <QTabBar>

namespace vb {

TabControl::TabControl(QWidget* container, const QString& name) : Ctl<QTabWidget>(container, name) {
    tabBar()->setFocusPolicy(Qt::TabFocus);
    SetTabs(3);  // the original's design default
    connect(this, &QTabWidget::currentChanged, this, [this](int now) {
        if (quiet_ || now < 0 || now == current_) return;
        const int previous = current_;
        // Stored before the signal, so a handler that reads Tab gets the new tab while the
        // argument carries the old one.
        current_ = now;
        emit Click(previous);
    });
}

void TabControl::checkTab(int tab) const {
    if (tab < 0 || tab >= count()) vb::raise(380, QStringLiteral("El valor de la propiedad no es válido"));
}

int TabControl::Tab() const {
    touch();
    return current_;
}

void TabControl::SetTab(int tab) {
    touch();
    checkTab(tab);
    if (tab == current_) return;
    setCurrentIndex(tab);  // raises Click through currentChanged
    CheckPending();
}

int TabControl::Tabs() const {
    touch();
    return count();
}

void TabControl::SetTabs(int tabs) {
    if (tabs < 1) vb::raise(380, QStringLiteral("El valor de la propiedad no es válido"));
    quiet_ = true;
    while (count() < tabs) {
        auto* page = new QWidget();
        page->setObjectName(objectName() + QStringLiteral(".Page(%1)").arg(count()));
        addTab(page, QStringLiteral("Tab %1").arg(count()));
    }
    while (count() > tabs) delete QTabWidget::widget(count() - 1);
    // Dropping pages can leave current_ past the end: with tab 4 current, SetTabs(2) makes it 1,
    // and no Click is raised.
    if (current_ >= count()) current_ = count() - 1;
    setCurrentIndex(current_);
    quiet_ = false;
}

bool TabControl::TabEnabled(int tab) const {
    touch();
    checkTab(tab);
    return isTabEnabled(tab);
}

void TabControl::SetTabEnabled(int tab, bool enabled) {
    touch();
    checkTab(tab);
    // Without quiet_, Qt's move off the disabled tab would reach the handler, change current_ and
    // raise Click, leaving nothing to move back to.
    quiet_ = true;
    setTabEnabled(tab, enabled);
    // Qt moves off a disabled current tab; the original keeps it.
    if (currentIndex() != current_) setCurrentIndex(current_);
    quiet_ = false;
}

QString TabControl::TabCaption(int tab) const {
    touch();
    checkTab(tab);
    return tabText(tab);
}

void TabControl::SetTabCaption(int tab, const QString& caption) {
    touch();
    checkTab(tab);
    setTabText(tab, caption);
}

QWidget* TabControl::Page(int tab) const {
    checkTab(tab);
    return QTabWidget::widget(tab);
}

void TabControl::saveDesign() {
    CtlBase::saveDesign();
    design_.tab = current_;
    design_.enabled.clear();
    for (int i = 0; i < count(); ++i) design_.enabled << isTabEnabled(i);
}

void TabControl::restoreDesign() {
    CtlBase::restoreDesign();
    quiet_ = true;
    for (int i = 0; i < count() && i < design_.enabled.size(); ++i) setTabEnabled(i, design_.enabled[i]);
    // Clamped in case there are now fewer tabs than when the design was saved.
    current_ = std::min(design_.tab, count() - 1);
    setCurrentIndex(current_);
    quiet_ = false;
}

}  // namespace vb
