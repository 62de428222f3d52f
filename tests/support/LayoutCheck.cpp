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
#include <QLineEdit>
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
        if (!edit) return {};
        const QString text = edit->displayText();
        const int position = edit->cursorPosition();
        if (position == 0 || QFontMetrics(edit->font()).horizontalAdvance(text) <= edit->width()) return {};
        // The caret's place against where it would stand with the text drawn from its start.
        const int shift = QFontMetrics(edit->font()).horizontalAdvance(text.left(position)) - edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
        if (shift <= 4) return {};
        return "shows \"" + text.trimmed().toStdString() + "\" from its end, not from its start";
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
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (w->window() != &form || !shown(w, form)) continue;
        if (const std::string problem = textProblem(w); !problem.empty())
            ADD_FAILURE() << name(w) << ": " << problem << see;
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
    QList<int> back;
    for (int i = 0; i < walk.size() && walk.size() > 1; ++i)
        if (!readsBefore(walk[i], walk[(i + 1) % walk.size()], &form)) back.append(i);
    if (back.size() > 1)
        for (int i : back)
            ADD_FAILURE() << "Tab goes from " << name(walk[i]) << " back to " << name(walk[(i + 1) % walk.size()])
                          << ", which reads before it" << see;
}
