/*
 * Wraps the actions of a QToolBar as button and menu entry objects that callers hold by reference.
 * Captions, keys and flags live in the QAction itself, the key as a dynamic property, so the
 * wrappers keep no copy that could drift. A click travels from the action's triggered signal to
 * ButtonClick or ButtonMenuClick, while Press enters the same path by code. saveDesign takes a
 * snapshot of the buttons by position and restoreDesign writes it back through the same setters.
 */
#include "platform/controls/Toolbar.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QToolButton>

namespace vb {

namespace {
const char* const kKey = "Key";

// Serves both buttons and menu entries. Position 1 is list[0]; 0, negative values and anything
// above the size raise the error.
template <typename List>
auto& byIndex(List& list, int index) {
    if (index < 1 || index > int(list.size()))
        vb::raise(err::IndexOutOfBounds, QStringLiteral("Índice fuera de los límites"));
    return *list[size_t(index - 1)];
}

// The first match in add order wins, since adding does not check for duplicate keys. There is no
// return after the loop: the function relies on raise not coming back.
template <typename List>
auto& byKey(List& list, const QString& key) {
    for (auto& item : list)
        if (item->Key().compare(key, Qt::CaseInsensitive) == 0) return *item;
    vb::raise(err::ElementNotFound, QStringLiteral("No se encontró el elemento"));
}
}  // namespace

ToolbarButtonMenu::ToolbarButtonMenu(QAction* action) : action_(action) {}
QString ToolbarButtonMenu::Key() const { return action_->property(kKey).toString(); }
void ToolbarButtonMenu::SetKey(const QString& key) { action_->setProperty(kKey, key); }
QString ToolbarButtonMenu::Text() const { return action_->text(); }
void ToolbarButtonMenu::SetText(const QString& text) { action_->setText(text); }

ToolbarButton::ToolbarButton(Toolbar& bar, QAction* action) : bar_(bar), action_(action) {}
// QAction::setMenu does not take ownership, so the button deletes its menu, and the entries'
// actions go with it.
ToolbarButton::~ToolbarButton() { delete menu_; }

QString ToolbarButton::Key() const { return action_->property(kKey).toString(); }
void ToolbarButton::SetKey(const QString& key) { action_->setProperty(kKey, key); }
QString ToolbarButton::Caption() const { return action_->text(); }
void ToolbarButton::SetCaption(const QString& caption) { action_->setText(caption); }
// The action's tool tip falls back on its text; the original's is empty until set.
QString ToolbarButton::ToolTipText() const { return action_->property("ToolTipText").toString(); }
void ToolbarButton::SetToolTipText(const QString& text) {
    action_->setProperty("ToolTipText", text);
    action_->setToolTip(text);
}
bool ToolbarButton::Visible() const { return action_->isVisible(); }
void ToolbarButton::SetVisible(bool visible) {
    action_->setVisible(visible);
    // Laid out at once, not at the next event.
    if (bar_.layout()) bar_.layout()->activate();
}
bool ToolbarButton::Enabled() const { return action_->isEnabled(); }
void ToolbarButton::SetEnabled(bool enabled) { action_->setEnabled(enabled); }

ToolbarButtonMenu& ToolbarButton::AddButtonMenu(const QString& key, const QString& text) {
    // The menu is made with the first entry only, so a button without entries stays a plain one.
    if (!menu_) {
        menu_ = new QMenu;
        action_->setMenu(menu_);
        // The original's drop-down button: a click on the button is ButtonClick, its arrow opens the entries.
        if (auto* tool = qobject_cast<QToolButton*>(bar_.widgetForAction(action_)))
            tool->setPopupMode(QToolButton::MenuButtonPopup);
    }
    QAction* entry = menu_->addAction(text);
    // Held by unique_ptr so that the entry's address stays the same when the vector grows; the
    // lambda below and the caller both keep a reference to it.
    menus_.push_back(std::make_unique<ToolbarButtonMenu>(entry));
    ToolbarButtonMenu& menu = *menus_.back();
    menu.SetKey(key);
    Toolbar* bar = &bar_;
    QObject::connect(entry, &QAction::triggered, bar, [bar, &menu] { emit bar->ButtonMenuClick(menu); });
    return menu;
}

ToolbarButtonMenu& ToolbarButton::ButtonMenus(int index) { return byIndex(menus_, index); }
ToolbarButtonMenu& ToolbarButton::ButtonMenus(const QString& key) { return byKey(menus_, key); }

// Button states as designed, put back by Unload.
struct Toolbar::Design {
    // One button's saved state, matched to buttons_ by position. menuTexts follows the order of
    // the menu's actions and is empty for a button without a menu.
    struct State {
        QString caption, toolTip;
        bool visible, enabled;
        QStringList menuTexts;
    };
    std::vector<State> buttons;
};

Toolbar::Toolbar(QWidget* container, const QString& name) : Ctl<QToolBar>(container, name) {
    setMovable(false);
    setFloatable(false);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
}

// Defined here because Design is only declared in the header, and unique_ptr needs the complete
// type to delete it.
Toolbar::~Toolbar() = default;

ToolbarButton& Toolbar::AddButton(const QString& key, const QString& caption, const QString& toolTip) {
    QAction* action = addAction(caption);
    buttons_.push_back(std::make_unique<ToolbarButton>(*this, action));
    ToolbarButton& button = *buttons_.back();
    button.SetKey(key);
    if (!toolTip.isEmpty()) button.SetToolTipText(toolTip);
    // QToolBar has already made the tool button for the action. Without focus of its own, a click
    // on it leaves the focus where it was.
    if (QWidget* w = widgetForAction(action)) {
        w->setObjectName(key);
        w->setFocusPolicy(Qt::NoFocus);
    }
    // The captured reference stays valid as more buttons are added, because the vector moves only
    // the pointers.
    connect(action, &QAction::triggered, this, [this, &button] { pressed(button); });
    return button;
}

ToolbarButton& Toolbar::Buttons(int index) {
    touch();
    return byIndex(buttons_, index);
}

ToolbarButton& Toolbar::Buttons(const QString& key) {
    touch();
    return byKey(buttons_, key);
}

void Toolbar::pressed(ToolbarButton& button) { emit ButtonClick(button); }

// Emits directly instead of triggering the action, as QAction ignores a trigger while disabled. An
// unknown key raises its error in Buttons before any signal goes out.
void Toolbar::Press(const QString& key) {
    pressed(Buttons(key));
    CheckPending();
}

void Toolbar::Press(int index) {
    pressed(Buttons(index));
    CheckPending();
}

void Toolbar::saveDesign() {
    CtlBase::saveDesign();
    // A new snapshot replaces the previous one, so saving again never appends to old states.
    design_ = std::make_unique<Design>();
    for (const auto& b : buttons_) {
        Design::State s{b->Caption(), b->ToolTipText(), b->Visible(), b->Enabled(), {}};
        if (b->menu_)
            for (QAction* a : b->menu_->actions()) s.menuTexts << a->text();
        design_->buttons.push_back(s);
    }
}

void Toolbar::restoreDesign() {
    CtlBase::restoreDesign();
    if (!design_) return;
    // Both limits are tested so that buttons added after the snapshot are left as they are.
    for (size_t i = 0; i < buttons_.size() && i < design_->buttons.size(); ++i) {
        ToolbarButton& b = *buttons_[i];
        const Design::State& s = design_->buttons[i];
        b.SetCaption(s.caption);
        b.SetToolTipText(s.toolTip);
        b.SetVisible(s.visible);
        b.SetEnabled(s.enabled);
        // Only the texts of entries are put back, by position; entries added after the snapshot
        // keep theirs.
        if (b.menu_)
            for (int m = 0; m < s.menuTexts.size() && m < b.menu_->actions().size(); ++m)
                b.menu_->actions()[m]->setText(s.menuTexts[m]);
    }
}

}  // namespace vb
