/*
 * Builds a row of keyword buttons whose clicks all end in one virtual call, raiseKeyword, carrying
 * the button's keyword. Derived bars add buttons through addKeyword, and the order of adding is
 * the order in which their states are saved and restored. Icon size follows the bar's height: a
 * resize, a relayout or a height query measures the buttons again.
 */
#include "platform/controls/KeywordBar.h"

#include <QAction>
#include <QLayout>
#include <QToolButton>
#include <algorithm>

namespace vb {

KeywordBar::KeywordBar(QWidget* container, const QString& name) : Ctl<QToolBar>(container, name) {
    setMovable(false);
    setFloatable(false);
    setFocusPolicy(Qt::NoFocus);
}

QAction* KeywordBar::addKeyword(const QString& keyword, const QString& caption, QStyle::StandardPixmap icon,
                                const QString& toolTip) {
    QAction* action = addAction(style()->standardIcon(icon), caption);
    action->setToolTip(toolTip);
    action->setProperty("Keyword", keyword);
    // No focus on the button either, so a click leaves the keyboard focus where it was.
    if (QWidget* w = widgetForAction(action)) {
        w->setObjectName(keyword);
        w->setFocusPolicy(Qt::NoFocus);
    }
    // The keyword is captured by value, so the event does not depend on the action's property,
    // which only find reads.
    connect(action, &QAction::triggered, this, [this, keyword] { raiseKeyword(keyword); });
    actions_ << action;
    return action;
}

QAction* KeywordBar::find(const QString& keyword) const {
    const QString k = keyword.trimmed();
    for (QAction* a : actions_)
        if (a->property("Keyword").toString().compare(k, Qt::CaseInsensitive) == 0) return a;
    return nullptr;
}

void KeywordBar::relayout() {
    // Icons first, because their size changes the size hints the layout then works with.
    fitIcons();
    if (layout()) layout()->activate();
}

namespace {
int barMargins(const QToolBar& bar) {
    return 2 * (bar.style()->pixelMetric(QStyle::PM_ToolBarFrameWidth, nullptr, &bar) +
                bar.style()->pixelMetric(QStyle::PM_ToolBarItemMargin, nullptr, &bar));
}
}  // namespace

void KeywordBar::fitIcons() {
    // The bar's height is the form's: the icons take what it leaves beside or above the captions, down to the
    // least size, below which the bar grows instead (neededHeight).
    const int room = height() - barMargins(*this);
    const int largest = std::max(int(kLeastIcon), style()->pixelMetric(QStyle::PM_ToolBarIconSize, nullptr, this));
    // Each size must be set before measuring, since a button's size hint depends on it. From 24
    // the tries are 24, 22, 20, 18 and 16; when none fits, the last one stays.
    for (int side = largest; side >= kLeastIcon; side -= 2) {
        setIconSize(QSize(side, side));
        bool fits = true;
        for (QAction* a : actions_)
            if (QWidget* b = widgetForAction(a); b && a->isVisible() && b->sizeHint().height() > room) fits = false;
        if (fits) return;
    }
}

int KeywordBar::neededHeight() {
    fitIcons();  // a bar not shown yet has had no resize event
    int tallest = 0;
    // Hidden buttons count here, unlike in fitIcons, so one shown later has room too.
    for (QAction* a : actions_)
        if (QWidget* b = widgetForAction(a)) tallest = std::max(tallest, b->sizeHint().height());
    return tallest + barMargins(*this);
}

void KeywordBar::resizeEvent(QResizeEvent* e) {
    Ctl<QToolBar>::resizeEvent(e);
    fitIcons();
}

int KeywordBar::StyleBar() const {
    touch();
    return styleBar_;
}

void KeywordBar::SetStyleBar(int style) {
    touch();
    styleBar_ = style;
    for (QAction* a : actions_)
        if (auto* b = qobject_cast<QToolButton*>(widgetForAction(a))) b->setAutoRaise(style != 0);
}

void KeywordBar::saveDesign() {
    CtlBase::saveDesign();
    design_.clear();
    for (QAction* a : actions_) design_ << qMakePair(a->isVisible(), a->isEnabled());
}

void KeywordBar::restoreDesign() {
    CtlBase::restoreDesign();
    // Buttons added after the save have no stored pair and keep their present state.
    for (int i = 0; i < actions_.size() && i < design_.size(); ++i) {
        actions_[i]->setVisible(design_[i].first);
        actions_[i]->setEnabled(design_[i].second);
    }
    relayout();
}

}  // namespace vb
