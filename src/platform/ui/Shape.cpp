/*
 * Paints a rectangle or a straight line that fills the control's own area. Setters store the look
 * and request a repaint; for a line, the endpoints become the control's position and size plus one
 * flag for the diagonal's direction, which paintEvent uses to choose the corners.
 */
#include "platform/ui/Shape.h"

#include <QPainter>
#include <algorithm>

namespace vb {

Shape::Shape(QWidget* container, const QString& name) : Ctl<QWidget>(container, name) {
    setFocusPolicy(Qt::NoFocus);
    // Clicks pass through to whatever lies beneath the shape.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::SetKind(int kind) {
    touch();
    kind_ = kind;
    update();
}

void Shape::SetLine(int x1, int y1, int x2, int y2) {
    touch();
    kind_ = LineShape;
    // The bounding box loses the direction, so it is kept here: (0, 300)-(300, 0) gives 300 * -300
    // < 0.
    falling_ = (x2 - x1) * (y2 - y1) < 0;
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    // A horizontal or vertical line is one pixel thick at least.
    Move(left, top, std::max(std::abs(x2 - x1), 15), std::max(std::abs(y2 - y1), 15));
    update();
}

void Shape::SetBorderColor(uint32_t color) {
    touch();
    borderColor_ = color;
    update();
}

void Shape::SetBorderWidth(int pixels) {
    touch();
    borderWidth_ = std::max(1, pixels);
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QPen pen(ColorOf(borderColor_));
    pen.setWidth(borderWidth_);
    p.setPen(pen);
    if (kind_ == LineShape) {
        // A line one pixel high or wide still runs the control's whole length.
        const int x2 = std::max(0, width() - 1), y2 = std::max(0, height() - 1);
        if (falling_)
            p.drawLine(QPoint(x2, 0), QPoint(0, y2));
        else
            p.drawLine(QPoint(0, 0), QPoint(x2, y2));
        return;
    }
    // Without a BackColor the painter has no brush and the interior stays unpainted.
    if (backColorSet()) p.setBrush(ColorOf(BackColor()));
    p.drawRect(rect().adjusted(0, 0, -borderWidth_, -borderWidth_));
}

}  // namespace vb
