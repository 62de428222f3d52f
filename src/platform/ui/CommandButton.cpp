/*
 * Implements a push button that leaves Enter and Esc to its form and can stack a picture over its
 * caption. The Default and Cancel roles are not stored here: the form holds one pointer for each,
 * and the accessors compare it with this button. pictureAbove() picks the drawing path: when true,
 * painting and CaptionRect() share the rectangles from placement() and sizeHint() reserves room
 * for the stack; otherwise the plain button's layout applies. The design hooks add the caption to
 * what CtlBase keeps, and copying also takes the picture and style.
 */
#include "platform/ui/CommandButton.h"

#include "platform/ui/Form.h"

#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace vb {

namespace {

// A picture button's picture is drawn at most this size, smaller when the button leaves less room above the
// caption; the gap between picture and caption.
constexpr int kPictureSide = 32;
constexpr int kPictureGap = 2;

}  // namespace

CommandButton::CommandButton(QWidget* container, const QString& name) : Ctl<QPushButton>(container, name) {
    // Enter and Esc are the form's to route: Qt's default-button handling never acts.
    setAutoDefault(false);
    QPushButton::setDefault(false);
    // StrongFocus includes the TabFocus bit, which CtlBase::SetFocus() demands before it moves the
    // focus here.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] { emit events().Click(); });
}

QString CommandButton::Caption() const {
    touch();
    return text();
}

void CommandButton::SetCaption(const QString& caption) {
    touch();
    setText(caption);
}

bool CommandButton::Default() const {
    touch();
    Form* f = form();
    return f && f->DefaultButton() == this;
}

// Turning the role off clears the form's pointer only when it names this button, so
// SetDefault(false) elsewhere leaves the current default alone. Without a form the call has no
// effect. SetCancel() follows the same rule.
void CommandButton::SetDefault(bool on) {
    Form* f = form();
    if (!f) return;
    if (on)
        f->SetDefaultButton(this);
    else if (f->DefaultButton() == this)
        f->SetDefaultButton(nullptr);
}

bool CommandButton::Cancel() const {
    touch();
    Form* f = form();
    return f && f->CancelButton() == this;
}

void CommandButton::SetCancel(bool on) {
    Form* f = form();
    if (!f) return;
    if (on)
        f->SetCancelButton(this);
    else if (f->CancelButton() == this)
        f->SetCancelButton(nullptr);
}

void CommandButton::SetStyle(int style) {
    style_ = style;
    updateGeometry();
    update();
}

QIcon CommandButton::Picture() const {
    touch();
    return icon();
}

void CommandButton::SetPicture(const QIcon& picture) {
    touch();
    setIcon(picture);
    updateGeometry();
}

void CommandButton::Press() {
    // click() already ignores a disabled button but would fire on a hidden one. isVisible() is
    // also false when a container is hidden.
    if (isEnabled() && isVisible()) click();
}

QRect CaptionRoom(const QPushButton& button) {
    QStyleOptionButton opt;
    opt.initFrom(&button);
    opt.text = button.text();
    opt.icon = button.icon();
    opt.iconSize = button.iconSize();
    QRect room = button.style()->subElementRect(QStyle::SE_PushButtonContents, &opt, &button);
    // setLeft() keeps the right edge, so a 16-pixel icon narrows the room by 16 + 4 = 20 pixels.
    if (!button.icon().isNull()) room.setLeft(room.left() + button.iconSize().width() + 4);
    return room;
}

QRect CommandButton::CaptionRect() const { return pictureAbove() ? placement().caption : CaptionRoom(*this); }

// Centres the stack in the style's contents rectangle. With a room of 100 x 60 and a 16-pixel
// line, the picture is 32 square at x 34, y 5, and the caption starts at y 39. In a room 30 high
// the picture shrinks to 30 - 16 - 2 = 12.
CommandButton::Placement CommandButton::placement() const {
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &opt, this);
    // A picture without a caption has the whole room.
    const int line = text().isEmpty() ? 0 : fontMetrics().height();
    const int gap = line ? kPictureGap : 0;
    // A room lower than the caption gives an empty picture, not a negative size.
    const int side = std::max(0, std::min({kPictureSide, room.height() - line - gap, room.width()}));
    const int top = room.top() + std::max(0, (room.height() - side - gap - line) / 2);
    return {QRect(room.left() + (room.width() - side) / 2, top, side, side),
            QRect(room.left(), top + side + gap, room.width(), line)};
}

void CommandButton::paintEvent(QPaintEvent* e) {
    if (!pictureAbove()) {
        Ctl<QPushButton>::paintEvent(e);
        return;
    }
    QStylePainter p(this);
    QStyleOptionButton opt;
    initStyleOption(&opt);
    // The frame, background and focus mark as the style draws them; picture and caption stacked on top.
    QStyleOptionButton frame = opt;
    frame.text.clear();
    frame.icon = QIcon();
    p.drawControl(QStyle::CE_PushButton, frame);
    const Placement at = placement();
    QPoint shift;
    // Picture and caption take the same shift, so a pressed button moves them as one.
    if (opt.state & (QStyle::State_Sunken | QStyle::State_On))
        shift = QPoint(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &opt, this),
                       style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &opt, this));
    icon().paint(&p, at.picture.translated(shift), Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    int flags = Qt::AlignHCenter | Qt::AlignVCenter;
    // Either flag strips the "&" from the caption; the style only decides whether the letter is
    // underlined.
    flags |= style()->styleHint(QStyle::SH_UnderlineShortcut, &opt, this) ? Qt::TextShowMnemonic : Qt::TextHideMnemonic;
    style()->drawItemText(&p, at.caption.translated(shift), flags, palette(), isEnabled(), text(),
                          QPalette::ButtonText);
}

QSize CommandButton::sizeHint() const {
    if (!pictureAbove()) return Ctl<QPushButton>::sizeHint();
    QStyleOptionButton opt;
    initStyleOption(&opt);
    const QFontMetrics fm = fontMetrics();
    // Contents only; the style adds frame and margins. A caption 50 wide and 16 high asks for 50 x
    // (32 + 2 + 16) = 50 x 50.
    const QSize contents(std::max(kPictureSide, fm.size(Qt::TextShowMnemonic, text()).width()),
                         kPictureSide + kPictureGap + fm.height());
    return style()->sizeFromContents(QStyle::CT_PushButton, &opt, contents, this);
}

void CommandButton::applyColors() { CtlBase::applyColors(); }

void CommandButton::saveDesign() {
    CtlBase::saveDesign();
    designCaption_ = text();
}

void CommandButton::restoreDesign() {
    CtlBase::restoreDesign();
    setText(designCaption_);
}

void CommandButton::copyDesign(CtlBase& from) {
    CtlBase::copyDesign(from);
    // The cast is unchecked: the source must be a CommandButton, as it is when a control array
    // loads an element.
    auto& other = static_cast<CommandButton&>(from);
    setText(other.text());
    setIcon(other.icon());
    style_ = other.style_;
}

}  // namespace vb
