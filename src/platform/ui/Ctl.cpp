/*
 * Holds the properties and behaviour that controls share, applied to the widget in self_.
 * Accessors such as Left() or Enabled() call touch() first, which loads the form if needed; the
 * design methods work on the widget and the fields directly and so cannot set off a load.
 * Positions are kept in twips beside the pixels they produced, and colours and fonts as overrides
 * that applyColors() and applyFont() put on the widget. saveDesign() takes a snapshot that
 * restoreDesign() puts back, while copyDesign() takes the values from another control.
 */
#include "platform/ui/Ctl.h"

#include "platform/ui/Form.h"

#include <QApplication>
#include <QPalette>

namespace vb {

// Snapshot of the design-time state. Unset colours, an empty font name and a font size of 0 mean
// that the control had no override. The container is a QPointer, so one destroyed since reads as
// null.
struct CtlBase::Design {
    bool enabled = true;
    bool visible = true;
    TwipsCache twips;
    QRect pixels;
    QString tag, dataField, toolTip;
    std::optional<uint32_t> backColor, foreColor;
    QString fontName;
    double fontSize = 0;
    bool fontBold = false, fontItalic = false;
    bool causesValidation = true;
    QPointer<QWidget> container;
};

CtlBase::CtlBase(QWidget& self, const QString& name) : self_(self), events_(new Events(&self)) {
    self_.setObjectName(name);
    self_.setAttribute(Qt::WA_MacShowFocusRect, false);
}

CtlBase::~CtlBase() {
    // A form destroys its controls before itself: from the first one on, its focus moves raise no events (their
    // handlers would find the form half gone).
    if (Form* f = form()) f->dying_ = true;
    delete design_;
}

QString CtlBase::Name() const { return arrayName_.isEmpty() ? self_.objectName() : arrayName_; }

// The object name and Name() part ways here: for index 3 of "cmd" the object is called "cmd(3)",
// while Name() returns "cmd".
void CtlBase::setIndex(const QString& arrayName, int index) {
    arrayName_ = arrayName;
    index_ = index;
    self_.setObjectName(QStringLiteral("%1(%2)").arg(arrayName).arg(index));
}

// Tag and DataField are dynamic properties too: the suite's helpers read them from any widget.
QString CtlBase::Tag() const {
    touch();
    return self_.property("Tag").toString();
}
void CtlBase::SetTag(const QString& tag) {
    touch();
    self_.setProperty("Tag", tag);
}
QString CtlBase::DataField() const {
    touch();
    return self_.property("DataField").toString();
}
void CtlBase::SetDataField(const QString& field) {
    touch();
    self_.setProperty("DataField", field);
}

int CtlBase::TabIndex() const {
    touch();
    return tabIndex_;
}
void CtlBase::SetTabIndex(int index) {
    touch();
    tabIndex_ = index;
    if (Form* f = form()) f->tabIndexChanged(this);
}

QString CtlBase::ToolTipText() const {
    touch();
    return self_.toolTip();
}
void CtlBase::SetToolTipText(const QString& text) {
    touch();
    self_.setToolTip(text);
}

bool CtlBase::Enabled() const {
    touch();
    // Reads the control's own flag. isEnabled() would also be false when only the container is
    // disabled.
    return !self_.testAttribute(Qt::WA_ForceDisabled);
}
void CtlBase::SetEnabled(bool enabled) {
    touch();
    self_.setEnabled(enabled);
}

bool CtlBase::Visible() const {
    touch();
    // Hidden alone is not enough: Qt sets it on a widget that has not been shown yet. Only
    // together with an explicit show or hide does it mean that this control itself was hidden,
    // whatever the state of its container or form.
    return !(self_.testAttribute(Qt::WA_WState_ExplicitShowHide) && self_.testAttribute(Qt::WA_WState_Hidden));
}
void CtlBase::SetVisible(bool visible) {
    touch();
    self_.setVisible(visible);
}

namespace {
CtlBase::TwipsCache fromPixels(const QRect& r) {
    return {r, PixelsToTwips(r.x()), PixelsToTwips(r.y()), PixelsToTwips(r.width()), PixelsToTwips(r.height()),
            true};
}
}  // namespace

// The cached twips count only while the widget still has the pixels they produced. If something
// else has moved or resized it, the values are worked out from the actual geometry.
CtlBase::TwipsCache CtlBase::twips() const {
    if (twips_.valid && twips_.pixels == self_.geometry()) return twips_;
    return fromPixels(self_.geometry());
}

// Keeps the exact twips because pixels cannot: at 15 twips a pixel, 100 twips is 6.67 pixels and
// would read back as 90 or 105.
void CtlBase::setTwips(int left, int top, int width, int height) {
    const QRect r = TwipsToRect(left, top, std::max(0, width), std::max(0, height));
    self_.setGeometry(r);
    // The geometry is read back, not taken from r, because the widget's size limits may change it;
    // the cache would then never match.
    twips_ = {self_.geometry(), left, top, width, height, true};
}

int CtlBase::Left() const {
    touch();
    return twips().left;
}
int CtlBase::Top() const {
    touch();
    return twips().top;
}
int CtlBase::Width() const {
    touch();
    return twips().width;
}
int CtlBase::Height() const {
    touch();
    return twips().height;
}
void CtlBase::SetLeft(int v) {
    touch();
    // The other three values come from the cache in twips, so repeated changes to one side do not
    // make the rest drift by rounding.
    const TwipsCache t = twips();
    setTwips(v, t.top, t.width, t.height);
}
void CtlBase::SetTop(int v) {
    touch();
    const TwipsCache t = twips();
    setTwips(t.left, v, t.width, t.height);
}
void CtlBase::SetWidth(int v) {
    touch();
    if (v < 0) vb::raise(err::InvalidPropertyValue);
    const TwipsCache t = twips();
    setTwips(t.left, t.top, v, t.height);
}
void CtlBase::SetHeight(int v) {
    touch();
    if (v < 0) vb::raise(err::InvalidPropertyValue);
    const TwipsCache t = twips();
    setTwips(t.left, t.top, t.width, v);
}
void CtlBase::Move(int left, std::optional<int> top, std::optional<int> width, std::optional<int> height) {
    touch();
    const TwipsCache t = twips();
    setTwips(left, top.value_or(t.top), width.value_or(t.width), height.value_or(t.height));
}

QWidget* CtlBase::Container() const {
    touch();
    return self_.parentWidget();
}
void CtlBase::SetContainer(QWidget* container) {
    touch();
    if (!container || container == self_.parentWidget()) return;
    // setParent() hides the widget and moves it to the new parent's origin, so position and
    // visibility are taken before and put back after.
    const TwipsCache t = twips();
    const bool visible = Visible();
    self_.setParent(container);
    setTwips(t.left, t.top, t.width, t.height);
    self_.setVisible(visible);
}

void CtlBase::SetFocus() {
    touch();
    QWidget* target = focusTarget();
    // The control must really be on screen: isVisible() needs each container shown as well. The
    // focus policy is tested on focusTarget(), which a control may override to name another
    // widget.
    if (!self_.isVisible() || !self_.isEnabled() || !target || !(target->focusPolicy() & Qt::TabFocus) ||
        !self_.window()->isVisible())
        vb::raise(err::InvalidProcedureCall);
    target->setFocus(Qt::OtherFocusReason);
    CheckPending();
}

void CtlBase::Refresh() {
    touch();
    self_.repaint();
}

uint32_t CtlBase::BackColor() const {
    touch();
    return backColor_.value_or(defaultBackColor());
}
void CtlBase::SetBackColor(uint32_t color) {
    touch();
    backColor_ = color;
    applyColors();
}
uint32_t CtlBase::ForeColor() const {
    touch();
    return foreColor_.value_or(defaultForeColor());
}
void CtlBase::SetForeColor(uint32_t color) {
    touch();
    foreColor_ = color;
    applyColors();
}

// Adds the overrides to the current palette and cannot take one away; restoreDesign() clears the
// palette first for that reason. Each colour goes to three roles because widgets differ in which
// one they paint with.
void CtlBase::applyColors() {
    QPalette p = self_.palette();
    if (backColor_) {
        const QColor c = ColorOf(*backColor_);
        for (auto role : {QPalette::Base, QPalette::Window, QPalette::Button}) p.setColor(role, c);
    }
    if (foreColor_) {
        const QColor c = ColorOf(*foreColor_);
        for (auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) p.setColor(role, c);
    }
    self_.setPalette(p);
}

QString CtlBase::FontName() const {
    touch();
    return fontName_.isEmpty() ? QStringLiteral("MS Sans Serif") : fontName_;
}
void CtlBase::SetFontName(const QString& name) {
    touch();
    fontName_ = name;
    applyFont();
}
double CtlBase::FontSize() const {
    touch();
    return fontSize_ > 0 ? fontSize_ : self_.font().pointSizeF();
}
void CtlBase::SetFontSize(double points) {
    touch();
    if (points <= 0) vb::raise(err::InvalidPropertyValue);
    fontSize_ = points;
    applyFont();
}
bool CtlBase::FontBold() const {
    touch();
    return fontBold_;
}
void CtlBase::SetFontBold(bool bold) {
    touch();
    fontBold_ = bold;
    applyFont();
}

// With no override left, the widget goes back to inheriting its container's font. Otherwise bold
// and italic come from the control's own flags, even if the container's font is bold.
void CtlBase::applyFont() {
    if (fontName_.isEmpty() && fontSize_ <= 0 && !fontBold_ && !fontItalic_) {
        self_.setFont(QFont());
        self_.setAttribute(Qt::WA_SetFont, false);  // back to the container's font
        return;
    }
    // Without a name of its own the control starts from the container's font, so setting only bold
    // keeps that family and size. With a name but no size it gets 8.25 points.
    QFont f = fontName_.isEmpty() ? self_.parentWidget() ? self_.parentWidget()->font() : QApplication::font()
                                  : FontFor(fontName_, 8.25);
    if (fontSize_ > 0) f.setPointSizeF(fontSize_);
    f.setBold(fontBold_);
    f.setItalic(fontItalic_);
    self_.setFont(f);
}

bool CtlBase::CausesValidation() const {
    touch();
    return causesValidation_;
}
void CtlBase::SetCausesValidation(bool causes) {
    touch();
    causesValidation_ = causes;
}

Form* CtlBase::form() const {
    for (QWidget* w = self_.parentWidget(); w; w = w->parentWidget())
        if (auto* f = qobject_cast<Form*>(w)) return f;
    return nullptr;
}

QWidget* CtlBase::focusTarget() { return &self_; }

// Finds the control that a widget belongs to, which may be the widget itself or an ancestor of an
// inner part. The walk ends at the first window, so a popup or dialog is not credited to the
// control that is its parent.
CtlBase* CtlBase::of(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* c = dynamic_cast<CtlBase*>(w)) return c;
        if (w->isWindow()) break;
    }
    return nullptr;
}

// The nearest control counts: a button inside a frame control belongs to the button, not to the
// frame.
bool CtlBase::owns(QWidget* widget) const { return widget && of(widget) == this; }

// Using a property of a form not yet loaded loads it. While the form is designing this is skipped,
// so setting properties then does not start a load.
void CtlBase::touch() const {
    Form* f = form();
    if (f && !f->Designing() && !f->IsLoaded()) f->EnsureLoaded();
}

void CtlBase::saveDesign() {
    // Allocated at the first save and reused; a later save overwrites the snapshot.
    if (!design_) design_ = new Design;
    Design& d = *design_;
    d.enabled = !self_.testAttribute(Qt::WA_ForceDisabled);
    d.visible = !(self_.testAttribute(Qt::WA_WState_ExplicitShowHide) && self_.testAttribute(Qt::WA_WState_Hidden));
    d.twips = twips();
    d.tag = self_.property("Tag").toString();
    d.dataField = self_.property("DataField").toString();
    d.toolTip = self_.toolTip();
    d.backColor = backColor_;
    d.foreColor = foreColor_;
    d.fontName = fontName_;
    d.fontSize = fontSize_;
    d.fontBold = fontBold_;
    d.fontItalic = fontItalic_;
    d.causesValidation = causesValidation_;
    d.container = self_.parentWidget();
}

void CtlBase::restoreDesign() {
    if (!design_) return;
    const Design& d = *design_;
    // The parent comes first, since setParent() would undo the position and visibility set below.
    if (d.container && d.container != self_.parentWidget()) self_.setParent(d.container);
    setTwips(d.twips.left, d.twips.top, d.twips.width, d.twips.height);
    self_.setEnabled(d.enabled);
    self_.setVisible(d.visible);
    self_.setProperty("Tag", d.tag);
    self_.setProperty("DataField", d.dataField);
    self_.setToolTip(d.toolTip);
    backColor_ = d.backColor;
    foreColor_ = d.foreColor;
    // Drops colours set since the snapshot; applyColors() alone would leave them where the design
    // has no override.
    self_.setPalette(QPalette());
    self_.setAttribute(Qt::WA_SetPalette, false);
    applyColors();
    fontName_ = d.fontName;
    fontSize_ = d.fontSize;
    fontBold_ = d.fontBold;
    fontItalic_ = d.fontItalic;
    applyFont();
    causesValidation_ = d.causesValidation;
}

// Visibility, container and index are not copied; ControlArray::Load() sets those itself.
void CtlBase::copyDesign(CtlBase& from) {
    const TwipsCache t = from.twips();
    setTwips(t.left, t.top, t.width, t.height);
    self_.setEnabled(!from.self_.testAttribute(Qt::WA_ForceDisabled));
    self_.setProperty("Tag", from.self_.property("Tag"));
    self_.setProperty("DataField", from.self_.property("DataField"));
    self_.setToolTip(from.self_.toolTip());
    backColor_ = from.backColor_;
    foreColor_ = from.foreColor_;
    applyColors();
    fontName_ = from.fontName_;
    fontSize_ = from.fontSize_;
    fontBold_ = from.fontBold_;
    fontItalic_ = from.fontItalic_;
    applyFont();
    causesValidation_ = from.causesValidation_;
    tabIndex_ = from.tabIndex_;
}

}  // namespace vb
