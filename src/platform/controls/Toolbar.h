#pragma once
// Toolbar: the common toolbar control (a QToolBar), with its Buttons collection by 1-based index or by key (keys
// compared without case), each button's drop-down ButtonMenus, ButtonClick and ButtonMenuClick, and Press(key),
// which raises ButtonClick by code as the original's code called its handler, whatever the button's state.
#include "platform/controls/ControlErrors.h"
#include "platform/ui/Ctl.h"

#include <QToolBar>
#include <memory>
#include <vector>

class QAction;
class QMenu;

namespace vb {

class Toolbar;

class ToolbarButtonMenu {
public:
    explicit ToolbarButtonMenu(QAction* action);
    QString Key() const;
    void SetKey(const QString& key);
    QString Text() const;
    void SetText(const QString& text);

private:
    QAction* action_;
};

class ToolbarButton {
public:
    ToolbarButton(Toolbar& bar, QAction* action);
    ~ToolbarButton();
    QString Key() const;
    void SetKey(const QString& key);
    QString Caption() const;
    void SetCaption(const QString& caption);
    QString ToolTipText() const;
    void SetToolTipText(const QString& text);
    // Own flags, read back as set whatever the toolbar's state.
    bool Visible() const;
    void SetVisible(bool visible);
    bool Enabled() const;
    void SetEnabled(bool enabled);

    // Design: a drop-down entry (the button gets its arrow with the first one).
    ToolbarButtonMenu& AddButtonMenu(const QString& key, const QString& text);
    ToolbarButtonMenu& ButtonMenus(int index);
    ToolbarButtonMenu& ButtonMenus(const QString& key);

private:
    friend class Toolbar;
    Toolbar& bar_;
    QAction* action_;
    QMenu* menu_ = nullptr;
    std::vector<std::unique_ptr<ToolbarButtonMenu>> menus_;
};

class Toolbar : public Ctl<QToolBar> {
    Q_OBJECT
public:
    Toolbar(QWidget* container, const QString& name);
    ~Toolbar() override;

    // Design: appends a button (its widget is named after the key).
    ToolbarButton& AddButton(const QString& key, const QString& caption, const QString& toolTip = QString());
    // 1-based index; error 35600 past the ends. By key: error 35601 when none has it.
    ToolbarButton& Buttons(int index);
    ToolbarButton& Buttons(const QString& key);

    // Raises ButtonClick for the button, hidden or disabled alike.
    void Press(const QString& key);
    void Press(int index);

    bool clickOnMouseUp() const override { return false; }
    void saveDesign() override;
    void restoreDesign() override;

signals:
    void ButtonClick(vb::ToolbarButton& Button);
    void ButtonMenuClick(vb::ToolbarButtonMenu& ButtonMenu);

private:
    void pressed(ToolbarButton& button);
    std::vector<std::unique_ptr<ToolbarButton>> buttons_;
    struct Design;
    std::unique_ptr<Design> design_;
};

}  // namespace vb
