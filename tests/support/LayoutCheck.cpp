#include "LayoutCheck.h"

#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/Ctl.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/TextBox.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QKeySequence>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

QString TestArtefactsFolder() {
    QString folder = qEnvironmentVariable("UNIDARIOS_TEST_ARTEFACTS");
    if (folder.isEmpty()) folder = QStringLiteral(UNIDARIOS_TEST_ARTEFACTS);
    QDir().mkpath(folder);
    return folder;
}

bool ShowsFromStart(const QLineEdit& edit) {
    const QString text = edit.displayText();
    const int position = edit.cursorPosition();
    const QFontMetrics fm(edit.font());
    if (position == 0 || fm.horizontalAdvance(text) <= edit.width()) return true;
    // The caret's place against where it would stand with the text drawn from its start.
    const int shift = fm.horizontalAdvance(text.left(position)) - edit.inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    return shift <= 4;
}

namespace {

std::string name(const QWidget* w) {
    const vb::CtlBase* c = vb::CtlBase::of(const_cast<QWidget*>(w));
    QString n = w->objectName();
    if (c && &c->widget() != w) n = c->widget().objectName() + QLatin1Char('.') + n;
    return n.toStdString();
}

std::string geometry(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// The text as drawn: a single "&" marks a mnemonic and is not shown, "&&" shows one.
QString withoutMnemonic(const QString& text) {
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&')) out += QLatin1Char('&'), ++i;
            continue;
        }
        out += text[i];
    }
    return out;
}

// A control that shows nothing of its own (a blank band, an empty picture) is background, not a control others
// could cover.
bool isBackdrop(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text().trimmed().isEmpty() && l->pixmap().isNull();
    if (dynamic_cast<vb::PictureBox*>(w)) {
        for (QWidget* c : w->findChildren<QWidget*>())
            if (dynamic_cast<vb::CtlBase*>(c)) return false;
        return true;
    }
    return false;
}

// What of a widget shows inside its ancestors, in the form's coordinates.
QRect shownRect(QWidget* w, QWidget& form) {
    QRect r(w->mapTo(&form, QPoint(0, 0)), w->size());
    for (QWidget* p = w->parentWidget(); p && p != &form; p = p->parentWidget())
        r &= QRect(p->mapTo(&form, QPoint(0, 0)), p->size());
    return r;
}

bool shown(QWidget* w, QWidget& form) { return w->isVisibleTo(&form) && !shownRect(w, form).isEmpty(); }

// The room a text needs and the room it has; empty when it fits.
std::string textProblem(QWidget* w) {
    const QFontMetrics fm(w->font());
    const auto tooSmall = [&](const QString& text, const QRect& room) -> std::string {
        return "\"" + text.toStdString() + "\" needs " + std::to_string(fm.horizontalAdvance(text)) + "x" +
               std::to_string(fm.height()) + " px, has " + std::to_string(room.width()) + "x" +
               std::to_string(room.height());
    };
    if (auto* l = qobject_cast<QLabel*>(w)) {
        const QString text = l->text();
        if (text.trimmed().isEmpty() || !l->pixmap().isNull()) return {};
        const QRect room = l->contentsRect().adjusted(l->indent() > 0 ? l->indent() : 0, 0, 0, 0);
        if (l->wordWrap()) {
            const QRect need = fm.boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                               int(l->alignment()) | Qt::TextWordWrap, text);
            if (need.width() <= room.width() && need.height() <= room.height()) return {};
            return "\"" + text.toStdString() + "\" wraps to " + std::to_string(need.width()) + "x" +
                   std::to_string(need.height()) + " px, has " + std::to_string(room.width()) + "x" +
                   std::to_string(room.height());
        }
        const QString line = text.trimmed();
        if (fm.horizontalAdvance(line) <= room.width() && fm.height() <= room.height()) return {};
        return tooSmall(line, room);
    }
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        const QString text = withoutMnemonic(b->text()).trimmed();
        if (text.isEmpty()) return {};
        // Where the button draws its caption: beside its icon, or under the picture of a graphical button.
        auto* command = dynamic_cast<vb::CommandButton*>(b);
        const QRect room = command ? command->CaptionRect() : vb::CaptionRoom(*b);
        if (fm.horizontalAdvance(text) <= room.width() && fm.height() <= room.height()) return {};
        return tooSmall(text, room);
    }
    if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        auto* b = static_cast<QAbstractButton*>(w);
        const QString text = withoutMnemonic(b->text()).trimmed();
        if (text.isEmpty()) return {};
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        const QRect room = b->style()->subElementRect(
            qobject_cast<QCheckBox*>(w) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &opt, b);
        if (fm.horizontalAdvance(text) <= room.width() && fm.height() <= b->height()) return {};
        return tooSmall(text, room);
    }
    if (auto* g = qobject_cast<QGroupBox*>(w)) {
        const QString text = withoutMnemonic(g->title()).trimmed();
        if (text.isEmpty() || fm.horizontalAdvance(text) + 16 <= g->width()) return {};
        return tooSmall(text, g->rect());
    }
    if (auto* tabs = qobject_cast<QTabBar*>(w)) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (!tabs->isTabVisible(i)) continue;
            if (!tabs->rect().contains(tabs->tabRect(i)))
                return "tab \"" + tabs->tabText(i).toStdString() + "\" at " + geometry(tabs->tabRect(i)) +
                       " is not shown whole on its bar of " + geometry(tabs->rect());
        }
        return {};
    }
    if (auto* bar = qobject_cast<QToolBar*>(w)) {
        for (QAction* a : bar->actions()) {
            if (!a->isVisible() || a->isSeparator()) continue;
            QWidget* b = bar->widgetForAction(a);
            if (!b) continue;
            const std::string what = "button \"" + withoutMnemonic(a->text()).toStdString() + "\"";
            if (!b->isVisibleTo(bar)) return what + " does not fit on the bar (" + geometry(bar->rect()) + ")";
            if (!bar->rect().contains(b->geometry()))
                return what + " at " + geometry(b->geometry()) + " passes the bar's edge (" + geometry(bar->rect()) +
                       ")";
            const QSize need = b->sizeHint();
            if (b->width() < need.width() || b->height() < need.height())
                return what + " needs " + std::to_string(need.width()) + "x" + std::to_string(need.height()) +
                       " px, has " + std::to_string(b->width()) + "x" + std::to_string(b->height());
        }
        return {};
    }
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QLineEdit* edit = combo->lineEdit();
        if (!edit || ShowsFromStart(*edit)) return {};
        return "shows \"" + edit->displayText().trimmed().toStdString() + "\" from its end, not from its start";
    }
    return {};
}

bool takesTab(QWidget* w, vb::CtlBase* c) {
    return c && c->focusTarget() == w && !c->asUserControl() && w->isVisible() && w->isEnabled() &&
           (w->focusPolicy() & Qt::TabFocus);
}

// The containers from just below the form down to the widget.
QList<QWidget*> chainOf(QWidget* w, QWidget* form) {
    QList<QWidget*> chain;
    for (; w && w != form; w = w->parentWidget()) chain.prepend(w);
    return chain;
}

// Reading order of two widgets: decided where their containers part, between the two siblings there, by the rows
// the form base builds Tab from (a tall frame beside a column shares only the row it starts in).
bool readsBefore(QWidget* a, QWidget* b, QWidget* form) {
    const QList<QWidget*> ca = chainOf(a, form), cb = chainOf(b, form);
    int i = 0;
    while (i < ca.size() && i < cb.size() && ca[i] == cb[i]) ++i;
    if (i == ca.size()) return true;  // a holds b
    if (i == cb.size()) return false;
    QList<QWidget*> siblings;
    for (QObject* o : ca[i]->parentWidget()->children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) siblings.append(w);
    const QList<QWidget*> order = vb::Form::InReadingOrder(siblings);
    return order.indexOf(ca[i]) < order.indexOf(cb[i]);
}

bool isEntryBox(vb::CtlBase* c) {
    QWidget& w = c->widget();
    return dynamic_cast<vb::TextBox*>(&w) || dynamic_cast<vb::ComboBox*>(&w) || dynamic_cast<vb::ListBox*>(&w) ||
           dynamic_cast<vb::CheckBox*>(&w) || dynamic_cast<vb::OptionButton*>(&w);
}

// A toolbar whose buttons show icons draws them at 16 px or more, whatever room its captions take.
std::string iconProblem(QWidget* w) {
    auto* bar = qobject_cast<QToolBar*>(w);
    if (!bar || bar->toolButtonStyle() == Qt::ToolButtonTextOnly) return {};
    bool icons = false;
    for (QAction* a : bar->actions()) icons = icons || (a->isVisible() && !a->icon().isNull());
    const QSize size = bar->iconSize();
    if (!icons || (size.width() >= 16 && size.height() >= 16)) return {};
    return "icons of " + std::to_string(size.width()) + "x" + std::to_string(size.height()) +
           " px, less than the 16 px an operator needs to see them";
}

// The Alt letter a control answers to (a button's or a check box's caption, a frame's title, a tab, a label's
// buddy), as Qt reads it from the "&" of the text; empty when none.
QList<QKeySequence> altLetters(QWidget* w) {
    QStringList texts;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
    else if (auto* g = qobject_cast<QGroupBox*>(w)) texts << g->title();
    else if (auto* l = qobject_cast<QLabel*>(w); l && l->buddy()) texts << l->text();
    else if (auto* tabs = qobject_cast<QTabBar*>(w))
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabVisible(i)) texts << tabs->tabText(i);
    QList<QKeySequence> keys;
    for (const QString& t : texts)
        if (const QKeySequence k = QKeySequence::mnemonic(t); !k.isEmpty()) keys << k;
    return keys;
}

// The two widgets, one holding a and one holding b, that stand side by side where their containers part.
std::pair<QWidget*, QWidget*> whereTheyPart(QWidget* a, QWidget* b, QWidget* form) {
    const QList<QWidget*> ca = chainOf(a, form), cb = chainOf(b, form);
    int i = 0;
    while (i < ca.size() && i < cb.size() && ca[i] == cb[i]) ++i;
    if (i == ca.size() || i == cb.size()) return {nullptr, nullptr};
    return {ca[i], cb[i]};
}

// Whether b stands before a as anyone reads a form, whatever else stands around: above it in a column they share,
// or left of it in a row they share (a frame counting as one block). Two pixels of overlap share nothing.
bool standsBefore(QWidget* b, QWidget* a) {
    const QRect ra = a->geometry(), rb = b->geometry();
    const auto shared = [](int lo1, int hi1, int lo2, int hi2) { return std::min(hi1, hi2) - std::max(lo1, lo2) > 2; };
    const bool column = shared(ra.left(), ra.left() + ra.width(), rb.left(), rb.left() + rb.width());
    const bool row = shared(ra.top(), ra.top() + ra.height(), rb.top(), rb.top() + rb.height());
    return (column && rb.top() + rb.height() <= ra.top() + 2) || (row && rb.left() + rb.width() <= ra.left() + 2);
}

}  // namespace

QList<QWidget*> TabWalk(QWidget& form) {
    QList<QWidget*> walk;
    // A form's Tab goes where NextControl says; another window's where Qt's focus chain does.
    if (auto* f = qobject_cast<vb::Form*>(&form)) {
        vb::CtlBase* first = f->NextControl(nullptr);
        for (vb::CtlBase* c = first; c;) {
            walk.append(&c->widget());
            c = f->NextControl(c);
            if (c == first || walk.contains(c ? &c->widget() : nullptr)) break;
        }
        return walk;
    }
    for (QWidget* w = form.nextInFocusChain(); w && w != &form; w = w->nextInFocusChain()) {
        if (w->window() != &form) continue;
        vb::CtlBase* c = vb::CtlBase::of(w);
        if (takesTab(w, c) && !walk.contains(&c->widget())) walk.append(&c->widget());
    }
    return walk;
}

void CheckLayout(QWidget& form, const QString& artefact, const QList<QPair<QString, QString>>& overlapsAllowed,
                 TabRule tab) {
    const QString file = TestArtefactsFolder() + QLatin1Char('/') + artefact + QStringLiteral(".png");
    if (!form.grab().save(file)) ADD_FAILURE() << "cannot save " << file.toStdString();
    const std::string see = " (" + artefact.toStdString() + ".png)";

    struct Placed {
        QWidget* widget;
        QRect rect;
    };
    QList<Placed> placed;
    QList<vb::CtlBase*> entries;
    QMap<int, QStringList> alt;  // Alt key -> the controls that take it
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (w->window() != &form || !shown(w, form)) continue;
        if (const std::string problem = textProblem(w); !problem.empty())
            ADD_FAILURE() << name(w) << ": " << problem << see;
        if (const std::string problem = iconProblem(w); !problem.empty())
            ADD_FAILURE() << name(w) << ": " << problem << see;
        for (const QKeySequence& k : altLetters(w)) alt[k[0].toCombined()] << QString::fromStdString(name(w));
        auto* c = dynamic_cast<vb::CtlBase*>(w);
        if (!c) continue;
        const QRect r(w->mapTo(&form, QPoint(0, 0)), w->size());
        EXPECT_TRUE(form.rect().contains(r)) << name(w) << " at " << geometry(r) << " lies outside the form ("
                                             << form.width() << "x" << form.height() << ")" << see;
        if (isEntryBox(c) && w->isEnabled()) entries.append(c);
        if (!isBackdrop(w)) placed.append({w, shownRect(w, form)});
    }
    const auto allowed = [&](const QString& a, const QString& b) {
        for (const auto& p : overlapsAllowed)
            if ((p.first == a && p.second == b) || (p.first == b && p.second == a)) return true;
        return false;
    };
    for (int i = 0; i < placed.size(); ++i)
        for (int j = i + 1; j < placed.size(); ++j) {
            QWidget* a = placed[i].widget;
            QWidget* b = placed[j].widget;
            if (a->isAncestorOf(b) || b->isAncestorOf(a)) continue;
            if (!placed[i].rect.intersects(placed[j].rect)) continue;
            if (allowed(a->objectName(), b->objectName())) continue;
            ADD_FAILURE() << name(a) << " at " << geometry(placed[i].rect) << " and " << name(b) << " at "
                          << geometry(placed[j].rect) << " overlap" << see;
        }

    for (auto it = alt.cbegin(); it != alt.cend(); ++it)
        if (it.value().size() > 1)
            ADD_FAILURE() << QKeySequence(it.key()).toString().toStdString() << " is taken by "
                          << it.value().join(QStringLiteral(", ")).toStdString()
                          << ": one Alt letter, one control" << see;

    // Tab: every entry box is reached, in reading order. The walk is a ring: in reading order it goes back to an
    // earlier control once, from the last to the first.
    const QList<QWidget*> walk = TabWalk(form);
    // An option group is one stop: Tab reaches its chosen button, the arrows the others.
    const auto reached = [&](vb::CtlBase* c) {
        if (walk.contains(&c->widget())) return true;
        if (!dynamic_cast<vb::OptionButton*>(&c->widget())) return false;
        for (QWidget* w : walk)
            if (dynamic_cast<vb::OptionButton*>(w) && w->parentWidget() == c->widget().parentWidget()) return true;
        return false;
    };
    for (vb::CtlBase* c : entries)
        if (!reached(c)) ADD_FAILURE() << name(&c->widget()) << " is an entry box Tab never reaches" << see;
    if (tab == TabRule::StatedOrder) return;
    // A container's controls are one block: Tab enters it once in a round.
    QList<QWidget*> containers;
    for (QWidget* w : walk)
        for (QWidget* c : chainOf(w->parentWidget(), &form))
            if (!containers.contains(c)) containers.append(c);
    for (QWidget* c : containers) {
        QStringList entered;
        for (int i = 0; i < walk.size(); ++i)
            if (c->isAncestorOf(walk[i]) && !c->isAncestorOf(walk[(i + walk.size() - 1) % walk.size()]))
                entered << QString::fromStdString(name(walk[i]));
        if (entered.size() > 1)
            ADD_FAILURE() << "Tab enters " << name(c) << " " << entered.size() << " times in a round (at "
                          << entered.join(QStringLiteral(", ")).toStdString() << "): its controls are not one block"
                          << see;
    }
    // Tab goes on in reading order: back to a control that reads before (by the form base's reading order, or
    // plainly above in its column or left in its row) once in a round, from the last to the first.
    QList<int> back;
    for (int i = 0; i < walk.size() && walk.size() > 1; ++i) {
        QWidget* from = walk[i];
        QWidget* to = walk[(i + 1) % walk.size()];
        const auto [a, b] = whereTheyPart(from, to, &form);
        if (!readsBefore(from, to, &form) || (a && standsBefore(b, a))) back.append(i);
    }
    if (back.size() > 1)
        for (int i : back)
            ADD_FAILURE() << "Tab goes from " << name(walk[i]) << " back to " << name(walk[(i + 1) % walk.size()])
                          << ", which reads before it" << see;
}
