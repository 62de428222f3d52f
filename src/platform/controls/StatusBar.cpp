/*
 * Draws a status bar as a row of labels and keeps it at the bottom of its parent. A resize of the
 * parent reaches the event filter, which docks the bar; the bar's own resize then lays out the
 * panels, from their shares if some were set, else from their fixed widths. Widths are kept in
 * twips and turned into pixels in layoutPanels. A timer and the show event refresh the date
 * panels.
 */
#include "platform/controls/StatusBar.h"

#include "platform/controls/ControlErrors.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Variant.h"

#include <QDateTime>
#include <QEvent>
#include <QFrame>

namespace vb {

namespace {
constexpr int kHeightTwips = 330;
}  // namespace

// The label is a child widget of the bar, which places it; the panel supplies text and width. A
// panel without a key gets a fixed word in its object name.
Panel::Panel(StatusBar& bar, const QString& key, int style, double width)
    : bar_(bar), label_(new QLabel(&bar)), key_(key), style_(style), width_(width) {
    label_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label_->setContentsMargins(2, 0, 2, 0);
    label_->setObjectName(bar.objectName() + QStringLiteral(".Panels(%1)").arg(key.isEmpty() ? QStringLiteral("fecha") : key));
}

void Panel::SetText(const QString& text) {
    text_ = text;
    show();
}

void Panel::SetToolTipText(const QString& text) {
    toolTip_ = text;
    label_->setToolTip(text);
}

void Panel::SetWidth(double twips) {
    width_ = twips < 0 ? 0 : twips;
    bar_.layoutPanels();
}

// A date panel shows today's date whatever text was set; SetText still stores the text.
void Panel::show() {
    if (style_ == sbrDate)
        label_->setText(CStr(Variant(vb::Date())));
    else
        label_->setText(text_);
}

StatusBar::StatusBar(QWidget* container, const QString& name) : Ctl<QWidget>(container, name) {
    setFixedHeight(TwipsToPixels(kHeightTwips));
    // The parent's size changes are seen through this filter, so the bar follows them without help
    // from the form.
    if (container) container->installEventFilter(this);
    // The date panel changes at midnight without anyone touching the bar.
    dateTimer_.setInterval(60 * 1000);
    connect(&dateTimer_, &QTimer::timeout, this, &StatusBar::showDates);
    dateTimer_.start();
    dock();
}

StatusBar::~StatusBar() { qDeleteAll(panels_); }

Panel& StatusBar::AddPanel(const QString& key, int style, double widthTwips) {
    auto* p = new Panel(*this, key, style, widthTwips);
    panels_.append(p);
    p->show();
    p->label().show();
    layoutPanels();
    return *p;
}

Panel& StatusBar::Panels(const QString& key) {
    touch();
    // The first match wins, whatever its case. Panels without a key can be reached by index alone.
    for (Panel* p : panels_)
        if (!p->key_.isEmpty() && p->key_.compare(key, Qt::CaseInsensitive) == 0) return *p;
    vb::raise(err::ElementNotFound, QStringLiteral("Elemento no encontrado"));
}

Panel& StatusBar::Panels(int index) {
    touch();
    if (index < 1 || index > panels_.size()) vb::raise(err::IndexOutOfBounds, QStringLiteral("Índice fuera de los límites"));
    return *panels_[index - 1];
}

void StatusBar::layoutPanels() {
    // Side by side from the left, each at its own width; what passes the right edge is cut, as the original does.
    double left = 0;
    for (Panel* p : panels_) {
        // Both edges are rounded from the running sum, so a panel begins exactly where the one
        // before it ends. Two widths of 100.4 twips give edges at 0, 100 and 201; rounding each
        // width by itself would let the error grow along the row.
        const int x = TwipsToPixels(int(left + 0.5));
        const int right = TwipsToPixels(int(left + p->width_ + 0.5));
        p->label().setGeometry(x, 0, std::max(0, right - x), height());
        left += p->width_;
    }
}

void StatusBar::SetPanelShares(const QList<double>& shares) {
    shares_ = shares;
    applyShares();
}

// Shares are fractions of the bar's width, and a panel without one starts at 0. Panels too narrow
// for their text grow at the cost of the last: shares 0.5, 0.25 and 0.25 of 6000 twips give 3000,
// 1500 and 1500, and if the first needs 3200 the last drops to 1300. A text set later changes no
// width until the next resize or SetPanelShares.
void StatusBar::applyShares() {
    if (shares_.isEmpty() || panels_.isEmpty()) return;
    const double total = PixelsToTwips(width());
    QList<double> widths;
    for (int i = 0; i < panels_.size(); ++i) widths << (i < shares_.size() ? total * shares_[i] : 0.0);
    const int last = int(panels_.size()) - 1;
    for (int i = 0; i < last; ++i) {
        QLabel& l = panels_[i]->label();
        // What the label's frame and margins take from the text's room.
        const int frame = l.width() - l.contentsRect().width();
        const double need = PixelsToTwips(l.fontMetrics().horizontalAdvance(l.text()) + frame + 4);
        if (widths[i] >= need) continue;
        widths[last] -= need - widths[i];
        widths[i] = need;
    }
    // The others may need more than the whole bar; the last then vanishes and the row runs past
    // the right edge.
    if (widths[last] < 0) widths[last] = 0;
    // Set directly, since SetWidth would lay out the whole row once per panel.
    for (int i = 0; i < panels_.size(); ++i) panels_[i]->width_ = widths[i];
    layoutPanels();
}

void StatusBar::dock() {
    QWidget* parent = parentWidget();
    if (!parent) return;
    // Relies on the height fixed in the constructor before the first call.
    setGeometry(0, parent->height() - height(), parent->width(), height());
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && (event->type() == QEvent::Resize || event->type() == QEvent::Show)) dock();
    return Ctl<QWidget>::eventFilter(watched, event);
}

void StatusBar::resizeEvent(QResizeEvent* e) {
    Ctl<QWidget>::resizeEvent(e);
    if (!shares_.isEmpty())
        applyShares();
    else
        layoutPanels();
}

void StatusBar::showEvent(QShowEvent* e) {
    Ctl<QWidget>::showEvent(e);
    // Brings the date up to date at once, without waiting up to a minute for the timer.
    showDates();
}

void StatusBar::showDates() {
    for (Panel* p : panels_)
        if (p->style_ == Panel::sbrDate) p->show();
}

}  // namespace vb
