#pragma once
// The common part of the suite's two keyword toolbars, the record toolbar Utilvex and the navigation bar Util001:
// a fixed row of buttons, each named by its keyword (its widget's objectName), raising the bar's event with the
// keyword when clicked; StyleBar flat or raised. Button states are the bar's design state (Unload puts them back).
#include "platform/ui/Ctl.h"

#include <QStyle>
#include <QToolBar>

class QAction;

namespace vb {

class KeywordBar : public Ctl<QToolBar> {
    Q_OBJECT
    // The form set-up writes it by name on whichever bar a form has.
    Q_PROPERTY(int StyleBar READ StyleBar WRITE SetStyleBar)
public:
    // The least icon an operator reads at a glance, in pixels.
    static constexpr int kLeastIcon = 16;
    // 1 flat (a button is drawn only under the mouse), 0 raised, as the original toolbar's Style.
    int StyleBar() const;
    void SetStyleBar(int style);

    bool clickOnMouseUp() const override { return false; }
    // Room for the icons at their least size with the captions: the form makes it when the design gives less.
    int neededHeight() override;
    void saveDesign() override;
    void restoreDesign() override;

protected:
    KeywordBar(QWidget* container, const QString& name);
    QAction* addKeyword(const QString& keyword, const QString& caption, QStyle::StandardPixmap icon,
                        const QString& toolTip);
    // The button of a keyword, compared without case; nullptr when the bar has none.
    QAction* find(const QString& keyword) const;
    // Lays the buttons out at once after a button is shown or hidden (the bar would do it at the next event).
    void relayout();
    // Raises the bar's event for a button's keyword.
    virtual void raiseKeyword(const QString& keyword) = 0;
    // Icons as large as the bar's height leaves them beside each button's caption, never below kLeastIcon.
    void fitIcons();
    void resizeEvent(QResizeEvent* e) override;

private:
    QList<QAction*> actions_;
    int styleBar_ = 1;
    QList<QPair<bool, bool>> design_;  // visible, enabled per button
};

}  // namespace vb
