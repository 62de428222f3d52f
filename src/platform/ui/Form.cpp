#include "platform/ui/Form.h"

#include "platform/ui/CommandButton.h"
#include "platform/ui/KeyRouter.h"
#include "platform/ui/Operator.h"
#include "platform/ui/UserControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QRadioButton>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace vb {

namespace {
QPointer<Form>& lastActivated() {
    static QPointer<Form> form;
    return form;
}
}  // namespace

Form::Form(const QString& name, QWidget* parent) : QDialog(parent) {
    KeyRouter::install();
    setObjectName(name);
    setModal(false);
    setMouseTracking(true);
    setSizeGripEnabled(false);
    applyWindowFlags();
}

Form::~Form() {
    if (lastActivated() == this) lastActivated() = nullptr;
}

void Form::runEvent(const char* name, const std::function<void()>& body) {
    RunHandler(objectName() + QLatin1Char('.') + QLatin1String(name), body);
}

// ---- Window properties

QString Form::Caption() const { return windowTitle(); }
void Form::SetCaption(const QString& caption) { setWindowTitle(caption); }
QIcon Form::Icon() const { return windowIcon(); }
void Form::SetIcon(const QIcon& icon) { setWindowIcon(icon); }

int Form::Left() const { return PixelsToTwips(pos().x()); }
int Form::Top() const { return PixelsToTwips(pos().y()); }
int Form::Width() const { return size() == sizePixels_ ? widthTwips_ : PixelsToTwips(width()); }
int Form::Height() const { return size() == sizePixels_ ? heightTwips_ : PixelsToTwips(height()); }
void Form::SetLeft(int twips) {
    move(TwipsToPixels(twips), pos().y());
    positioned_ = true;
}
void Form::SetTop(int twips) {
    move(pos().x(), TwipsToPixels(twips));
    positioned_ = true;
}
void Form::SetWidth(int twips) {
    const int h = Height();
    resizeInside(QSize(std::max(1, TwipsToPixels(twips)), height()));
    widthTwips_ = twips;
    heightTwips_ = h;
    sizePixels_ = size();
}
void Form::SetHeight(int twips) {
    const int w = Width();
    resizeInside(QSize(width(), std::max(1, TwipsToPixels(twips))));
    widthTwips_ = w;
    heightTwips_ = twips;
    sizePixels_ = size();
}
void Form::Move(int left, int top, std::optional<int> width, std::optional<int> height) {
    SetLeft(left);
    SetTop(top);
    if (width) SetWidth(*width);
    if (height) SetHeight(*height);
}

void Form::resizeInside(const QSize& size) {
    // A fixed border keeps the size the code gives it, and only that.
    if (minimumSize() == maximumSize())
        setFixedSize(size);
    else
        resize(size);
}

bool Form::isFixedSizeStyle() const {
    return borderStyle_ == vbFixedSingle || borderStyle_ == vbFixedDialog || borderStyle_ == vbFixedToolWindow ||
           borderStyle_ == vbBSNone;
}

void Form::SetBorderStyle(int style) {
    borderStyle_ = style;
    if (style == vbFixedDialog || style == vbFixedToolWindow || style == vbSizableToolWindow || style == vbBSNone)
        minButton_ = maxButton_ = false;
    applyWindowFlags();
}
void Form::SetControlBox(bool on) {
    controlBox_ = on;
    applyWindowFlags();
}
void Form::SetMinButton(bool on) {
    minButton_ = on;
    applyWindowFlags();
}
void Form::SetMaxButton(bool on) {
    maxButton_ = on;
    applyWindowFlags();
}
void Form::SetShowInTaskbar(bool on) {
    showInTaskbar_ = on;
    applyWindowFlags();
}
void Form::SetStartUpPosition(int position) { startUpPosition_ = position; }

int Form::WindowState() const {
    if (isVisible()) {
        if (isMaximized()) return vbMaximized;
        if (isMinimized()) return vbMinimized;
        return vbNormal;
    }
    return windowState_;
}
void Form::SetWindowState(int state) {
    windowState_ = state;
    if (!isVisible()) return;
    setWindowState(state == vbMaximized ? Qt::WindowMaximized : state == vbMinimized ? Qt::WindowMinimized
                                                                                     : Qt::WindowNoState);
}

uint32_t Form::BackColor() const { return backColor_.value_or(vbButtonFace); }
void Form::SetBackColor(uint32_t color) {
    backColor_ = color;
    QPalette p = palette();
    p.setColor(QPalette::Window, ColorOf(color));
    setPalette(p);
    setAutoFillBackground(true);
}

void Form::applyWindowFlags() {
    const bool visible = isVisible();
    Qt::WindowFlags f = Qt::Dialog | Qt::CustomizeWindowHint;
    if (borderStyle_ == vbBSNone) {
        f |= Qt::FramelessWindowHint;
    } else {
        f |= Qt::WindowTitleHint;
        if (controlBox_) {
            f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (minButton_) f |= Qt::WindowMinimizeButtonHint;
            if (maxButton_) f |= Qt::WindowMaximizeButtonHint;
        }
    }
    if (borderStyle_ == vbFixedToolWindow || borderStyle_ == vbSizableToolWindow) f |= Qt::Tool;
    if (topMost_) f |= Qt::WindowStaysOnTopHint;
    if (visible && windowHandle()) {
        // Shown (perhaps inside a modal wait): the window changes in place; setWindowFlags would hide it.
        overrideWindowFlags(f);
        windowHandle()->setFlags(f);
        return;
    }
    setWindowFlags(f);
}

void Form::SetOpacity(int alpha) { setWindowOpacity(std::clamp(alpha, 0, 255) / 255.0); }

void Form::SetTopMost(bool on) {
    if (topMost_ == on) return;
    topMost_ = on;
    applyWindowFlags();
}

CommandButton* Form::DefaultButton() const { return defaultButton_; }
CommandButton* Form::CancelButton() const { return cancelButton_; }
void Form::SetDefaultButton(CommandButton* button) { defaultButton_ = button; }
void Form::SetCancelButton(CommandButton* button) { cancelButton_ = button; }

int Form::TextWidth(const QString& text) const {
    return PixelsToTwips(QFontMetrics(font()).horizontalAdvance(text));
}
int Form::TextHeight(const QString& text) const {
    const QStringList lines = text.split(QLatin1Char('\n'));
    return PixelsToTwips(QFontMetrics(font()).height() * int(std::max<qsizetype>(1, lines.size())));
}
void Form::Refresh() { repaint(); }

// ---- Controls

QList<CtlBase*> Form::allControls() const {
    QList<CtlBase*> all;
    for (QWidget* w : findChildren<QWidget*>()) {
        auto* c = dynamic_cast<CtlBase*>(w);
        if (c && c->form() == this) all.append(c);
    }
    return all;
}

CtlBase& Form::Controls(const QString& name) {
    EnsureLoaded();
    for (CtlBase* c : allControls())
        if (c->widget().objectName().compare(name, Qt::CaseInsensitive) == 0) return *c;
    vb::raise(err::ControlNotFound, QStringLiteral("Control '%1' not found").arg(name));
}

CtlBase* Form::ActiveControl() const { return activeControl_ ? CtlBase::of(activeControl_) : nullptr; }

void Form::setActiveControl(CtlBase* control) { activeControl_ = control ? &control->widget() : nullptr; }

void Form::TabOrder(std::initializer_list<CtlBase*> controls) { TabOrder(QList<CtlBase*>(controls)); }

void Form::TabOrder(const QList<CtlBase*>& controls) {
    tabOrderGiven_ = true;
    applyTabOrder(controls);
}

void Form::applyTabOrder(const QList<CtlBase*>& controls) {
    int i = 0;
    for (CtlBase* c : controls) c->tabIndex_ = i++;
    // The controls left out follow, in the order they had.
    QList<CtlBase*> rest = allControls();
    std::stable_sort(rest.begin(), rest.end(),
                     [](CtlBase* a, CtlBase* b) { return a->tabIndex_ < b->tabIndex_; });
    for (CtlBase* c : rest)
        if (!controls.contains(c)) c->tabIndex_ = i++;
    rebuildTabChain();
}

namespace {

// Edges that overlap by this much or less still part two controls (a box one pixel into the next row's).
constexpr int kSlack = 2;

int lowEdge(const QWidget* w, bool horizontal) { return horizontal ? w->x() : w->y(); }
int highEdge(const QWidget* w, bool horizontal) { return horizontal ? w->x() + w->width() : w->y() + w->height(); }

// The widgets in groups along one axis: those whose extents on it overlap share a group (rows along the vertical
// axis, columns along the horizontal one), the groups in order.
QList<QList<QWidget*>> groups(QList<QWidget*> widgets, bool horizontal) {
    std::stable_sort(widgets.begin(), widgets.end(),
                     [&](QWidget* a, QWidget* b) { return lowEdge(a, horizontal) < lowEdge(b, horizontal); });
    QList<QList<QWidget*>> out;
    int end = 0;
    for (QWidget* w : widgets) {
        if (out.isEmpty() || lowEdge(w, horizontal) >= end - kSlack) {
            out.append(QList<QWidget*>());
            end = highEdge(w, horizontal);
        } else {
            end = std::max(end, highEdge(w, horizontal));
        }
        out.last().append(w);
    }
    return out;
}

// What starts a column of its own: a caption or a frame, not a box that belongs with the one before it (an amount
// beside its rate).
bool startsColumn(const QWidget* w) { return qobject_cast<const QLabel*>(w) || qobject_cast<const QGroupBox*>(w); }

// Controls that overlap no gap (a label a little lower than its box, pages on one another) in rows: a control
// starting above the middle of the row's first one, or of itself if shorter, shares its row.
QList<QWidget*> byRows(QList<QWidget*> widgets) {
    std::stable_sort(widgets.begin(), widgets.end(), [](QWidget* a, QWidget* b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    QList<QWidget*> ordered;
    for (qsizetype i = 0; i < widgets.size();) {
        const QRect first = widgets[i]->geometry();
        qsizetype j = i + 1;
        while (j < widgets.size() &&
               widgets[j]->y() <= first.y() + std::min(first.height(), widgets[j]->height()) / 2)
            ++j;
        QList<QWidget*> row = widgets.mid(i, j - i);
        std::stable_sort(row.begin(), row.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
        ordered += row;
        i = j;
    }
    return ordered;
}

// Where a run of rows parts into columns: the left edges of the gaps that cross every row of the run, have a
// caption or a frame first to their right in every row with something there, and are wider than the other gaps
// of the run (a caption beside its box, an amount beside its rate: the "Vencimiento" standing as close to the box
// before it as each caption to its own box belongs to that row); the run's first and last rows have something on
// both sides. Empty when the run does not part so.
QList<int> columnCuts(const QList<QList<QWidget*>>& rows) {
    QList<QWidget*> all;
    for (const auto& r : rows) all += r;
    const QList<QList<QWidget*>> columns = groups(all, true);
    QList<int> candidates;
    int widestOther = 0;
    for (qsizetype k = 1; k < columns.size(); ++k) {
        int cut = lowEdge(columns[k].first(), true), end = 0;
        for (QWidget* w : columns[k]) cut = std::min(cut, lowEdge(w, true));
        for (QWidget* w : columns[k - 1]) end = std::max(end, highEdge(w, true));
        bool parts = true;
        for (qsizetype i = 0; i < rows.size() && parts; ++i) {
            QWidget* firstRight = nullptr;
            bool left = false;
            for (QWidget* w : rows[i]) {
                if (w->x() < cut) left = true;
                else if (!firstRight || w->x() < firstRight->x()) firstRight = w;
            }
            if (firstRight && !startsColumn(firstRight)) parts = false;
            if ((i == 0 || i == rows.size() - 1) && !(left && firstRight)) parts = false;
        }
        if (parts)
            candidates.append(cut);
        else
            widestOther = std::max(widestOther, cut - end);
    }
    QList<int> cuts;
    for (int cut : candidates) {
        int end = 0;
        for (QWidget* w : all)
            if (w->x() < cut) end = std::max(end, highEdge(w, true));
        if (cut - end > widestOther) cuts.append(cut);
    }
    return cuts;
}

QList<QWidget*> inReadingOrder(const QList<QWidget*>& widgets);

// The widgets split at the cuts, each column in reading order, left to right.
QList<QWidget*> byColumns(const QList<QWidget*>& widgets, const QList<int>& cuts) {
    QList<QList<QWidget*>> columns(cuts.size() + 1);
    for (QWidget* w : widgets) {
        qsizetype c = 0;
        while (c < cuts.size() && w->x() >= cuts[c]) ++c;
        columns[c].append(w);
    }
    QList<QWidget*> out;
    for (const auto& c : columns) out += inReadingOrder(c);
    return out;
}

// Rows top to bottom, left to right in each; a column down before the next where rows stand beside a control
// taller than them, or where a run of rows parts into captioned columns.
QList<QWidget*> inReadingOrder(const QList<QWidget*>& widgets) {
    if (widgets.size() < 2) return widgets;
    const QList<QList<QWidget*>> rows = groups(widgets, false);
    QList<QWidget*> out;
    for (qsizetype i = 0; i < rows.size();) {
        // The longest run of rows from this one that parts into captioned columns.
        qsizetype last = i;
        QList<int> cuts;
        QList<QWidget*> run = rows[i];
        for (qsizetype j = i + 1; j < rows.size(); ++j) {
            run += rows[j];
            if (groups(run, true).size() < 2) break;  // no gap crosses these rows, nor any more of them
            if (const QList<int> c = columnCuts(rows.mid(i, j - i + 1)); !c.isEmpty()) {
                last = j;
                cuts = c;
            }
        }
        if (last > i) {
            QList<QWidget*> section;
            for (qsizetype k = i; k <= last; ++k) section += rows[k];
            out += byColumns(section, cuts);
            i = last + 1;
            continue;
        }
        // One row, or rows beside a control that spans them: split where nothing crosses.
        const QList<QList<QWidget*>> columns = groups(rows[i], true);
        if (columns.size() > 1)
            for (const auto& c : columns) out += inReadingOrder(c);
        else
            out += byRows(rows[i]);
        ++i;
    }
    return out;
}

}  // namespace

QList<QWidget*> Form::InReadingOrder(QList<QWidget*> siblings) { return inReadingOrder(siblings); }

void Form::TabOrderReading(CtlBase* first) {
    const QList<CtlBase*> order = readingOrder();
    const qsizetype at = first ? order.indexOf(first) : -1;
    if (at < 0) return TabOrder(order);
    TabOrder(order.mid(at) + order.mid(0, at));
}

QList<CtlBase*> Form::readingOrder() const {
    QList<CtlBase*> order;
    std::function<void(QWidget*)> walk = [&](QWidget* parent) {
        QList<QWidget*> children;
        for (QObject* o : parent->children())
            if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow()) children.append(w);
        for (QWidget* w : InReadingOrder(children)) {
            if (auto* c = dynamic_cast<CtlBase*>(w); c && c->form() == this) order.append(c);
            walk(w);
        }
    };
    walk(const_cast<Form*>(this));
    return order;
}

void Form::tabIndexChanged(CtlBase* control) {
    tabOrderGiven_ = true;
    // As the original: the others move up or down so the indexes stay 0..n-1.
    QList<CtlBase*> all = allControls();
    all.removeAll(control);
    std::stable_sort(all.begin(), all.end(), [](CtlBase* a, CtlBase* b) { return a->tabIndex_ < b->tabIndex_; });
    const int at = std::clamp(control->tabIndex_, 0, int(all.size()));
    all.insert(at, control);
    for (int i = 0; i < all.size(); ++i) all[i]->tabIndex_ = i;
    rebuildTabChain();
}

namespace {
// The user control holding a control directly (nullptr: the form holds it).
UserControl* holder(CtlBase* c) {
    for (QWidget* w = c->widget().parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (CtlBase* h = dynamic_cast<CtlBase*>(w)) {
            if (UserControl* uc = h->asUserControl()) return uc;
        }
    return nullptr;
}
}  // namespace

QList<CtlBase*> Form::tabSequence() const {
    const QList<CtlBase*> all = allControls();
    std::function<QList<CtlBase*>(UserControl*)> level = [&](UserControl* owner) {
        QList<CtlBase*> here;
        for (CtlBase* c : all)
            if (holder(c) == owner) here.append(c);
        std::stable_sort(here.begin(), here.end(),
                         [](CtlBase* a, CtlBase* b) { return a->tabIndexValue() < b->tabIndexValue(); });
        QList<CtlBase*> flat;
        for (CtlBase* c : here) {
            flat.append(c);
            if (UserControl* uc = c->asUserControl()) flat += level(uc);
        }
        return flat;
    };
    return level(nullptr);
}

void Form::rebuildTabChain() {
    QWidget* previous = nullptr;
    for (CtlBase* c : tabSequence()) {
        QWidget* w = c->focusTarget();
        if (!w || !(w->focusPolicy() & Qt::TabFocus)) continue;
        if (previous && previous != w) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

namespace {
bool canTakeFocus(CtlBase* c) {
    QWidget* t = c->focusTarget();
    return t && c->widget().isVisible() && c->widget().isEnabled() && (t->focusPolicy() & Qt::TabFocus) &&
           !c->asUserControl();
}
}  // namespace

CtlBase* Form::NextControl(CtlBase* from, bool forward) const {
    const QList<CtlBase*> seq = tabSequence();
    if (seq.isEmpty()) return nullptr;
    const int n = int(seq.size());
    int start = from ? int(seq.indexOf(from)) : -1;
    if (start < 0) start = forward ? n - 1 : 0;
    for (int step = 1; step <= n; ++step) {
        CtlBase* c = seq[((start + (forward ? step : -step)) % n + n) % n];
        if (canTakeFocus(c)) return c;
    }
    return nullptr;
}

// ---- Loading and showing

void Form::EnsureLoaded() {
    designing_ = false;
    if (loaded_ || loading_ || unloading_) return;
    loading_ = true;
    const QList<CtlBase*> controls = allControls();
    if (!everLoaded_) {
        growToContent();
        // Tab indexes 0..n-1: the form's own order, or reading order where the form gave none.
        if (!tabOrderGiven_) {
            applyTabOrder(readingOrder());
        } else {
            QList<CtlBase*> ordered = controls;
            std::stable_sort(ordered.begin(), ordered.end(),
                             [](CtlBase* a, CtlBase* b) { return a->tabIndex_ < b->tabIndex_; });
            for (int i = 0; i < ordered.size(); ++i) ordered[i]->tabIndex_ = i;
            rebuildTabChain();
        }
        for (CtlBase* c : controls) c->saveDesign();
    }
    loaded_ = true;
    for (CtlBase* c : controls)
        if (UserControl* uc = c->asUserControl()) everLoaded_ ? uc->ReadProperties() : uc->InitProperties();
    everLoaded_ = true;
    runEvent("Form_Load", [this] { Form_Load(); });
    loading_ = false;
    CheckPending();
}

void Form::Show(int modal) {
    if (modal == vbModal && isVisible())
        vb::raise(err::FormAlreadyShown);
    EnsureLoaded();
    if (!loaded_) return;  // Form_Load unloaded it
    activatePending_ = true;
    if (modal == vbModal) {
        setWindowModality(Qt::ApplicationModal);
        ui::ShowModal(*this);
        setWindowModality(Qt::NonModal);
    } else {
        show();
        if (QGuiApplication::platformName() != QLatin1String("offscreen")) raise();
        activateWindow();
    }
    CheckPending();
}

void Form::Hide() { hide(); }

bool Form::Unload() {
    if (!loaded_ || unloading_) {
        hide();
        return true;
    }
    unloading_ = true;
    bool cancel = false;
    runEvent("Form_Unload", [this, &cancel] { Form_Unload(cancel); });
    if (cancel) {
        unloading_ = false;
        return false;
    }
    hide();
    const QList<CtlBase*> controls = allControls();
    for (CtlBase* c : controls)
        if (UserControl* uc = c->asUserControl()) {
            uc->WriteProperties();
            uc->Terminate();
        }
    for (ControlArrayBase* a : arrays_) a->unloadLoaded();
    for (CtlBase* c : allControls()) c->restoreDesign();
    activeControl_ = nullptr;
    placed_ = false;
    positioned_ = false;
    loaded_ = false;
    unloading_ = false;
    return true;
}

void Form::growToContent() {
    // A control of the form that needs more height than its design gives it (a record toolbar's icons with their
    // captions) gets it; what stands below it moves down and the form grows by as much, so nothing overlaps.
    QList<CtlBase*> growing;
    for (CtlBase* c : allControls())
        if (c->widget().parentWidget() == this) growing.append(c);
    std::stable_sort(growing.begin(), growing.end(),
                     [](CtlBase* a, CtlBase* b) { return a->widget().y() < b->widget().y(); });
    for (CtlBase* c : growing) {
        QWidget& w = c->widget();
        const int extra = c->neededHeight() - w.height();
        if (extra <= 0) continue;
        const int below = w.y() + w.height() - kSlack;
        for (QObject* o : children())
            if (auto* other = qobject_cast<QWidget*>(o); other && other != &w && !other->isWindow() && other->y() >= below)
                other->move(other->x(), other->y() + extra);
        w.resize(w.width(), w.height() + extra);
        const int twips = Height();
        resizeInside(QSize(width(), height() + extra));
        heightTwips_ = twips + PixelsToTwips(extra);
        sizePixels_ = size();
    }
}

void Form::placeOnShow() {
    if (placed_) return;
    placed_ = true;
    if (isFixedSizeStyle()) setFixedSize(size());
    QRect area;
    if (startUpPosition_ == vbStartUpOwner) {
        QWidget* owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
        if (owner && owner != this) area = owner->frameGeometry();
    }
    if (area.isNull() && (startUpPosition_ == vbStartUpOwner || startUpPosition_ == vbStartUpScreen)) {
        if (QScreen* s = screen() ? screen() : QApplication::primaryScreen()) area = s->availableGeometry();
    }
    // A form that placed itself (Left/Top written, as the forms centred by their Load) stays there.
    if (!area.isNull() && !positioned_) move(area.center() - QPoint(width() / 2, height() / 2));
    if (windowState_ == vbMaximized) setWindowState(Qt::WindowMaximized);
    else if (windowState_ == vbMinimized) setWindowState(Qt::WindowMinimized);
}

// ---- Qt events

bool Form::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        const bool fire = activatePending_ || lastActivated() != this;
        activatePending_ = false;
        lastActivated() = this;
        const bool handled = QDialog::event(e);
        if (fire && loaded_) runEvent("Form_Activate", [this] { Form_Activate(); });
        return handled;
    }
    return QDialog::event(e);
}

void Form::keyPressEvent(QKeyEvent* e) {
    // Not QDialog's: Enter and Esc reach the form's buttons through the router only.
    QWidget::keyPressEvent(e);
}

bool Form::entersToNext(CtlBase* control) {
    QWidget* w = &control->widget();
    if (auto* combo = qobject_cast<QComboBox*>(w)) return !combo->isEditable();
    return qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
}

void Form::closeEvent(QCloseEvent* e) {
    // The close box unloads the form (its Unload event may cancel); a modal wait ends with the hiding.
    if (Unload())
        e->accept();
    else
        e->ignore();
}

void Form::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    if (loaded_ && !unloading_) runEvent("Form_Resize", [this] { Form_Resize(); });
}

void Form::showEvent(QShowEvent* e) {
    placeOnShow();
    QDialog::showEvent(e);
}

void Form::mouseMoveEvent(QMouseEvent* e) {
    QDialog::mouseMoveEvent(e);
    if (!loaded_) return;
    const int button = KeyRouter::buttonsOf(e->buttons());
    const int shift = ShiftOf(e->modifiers());
    const int x = PixelsToTwips(int(e->position().x())), y = PixelsToTwips(int(e->position().y()));
    runEvent("Form_MouseMove", [&] { Form_MouseMove(button, shift, x, y); });
}

// ---- Control arrays

ControlArrayBase::ControlArrayBase(QObject* owner, QString name) : owner_(owner), name_(std::move(name)) {
    if (auto* f = qobject_cast<Form*>(owner)) f->arrays_.append(this);
}

ControlArrayBase::~ControlArrayBase() {
    if (auto* f = qobject_cast<Form*>(owner_)) f->arrays_.removeAll(this);
}

}  // namespace vb
