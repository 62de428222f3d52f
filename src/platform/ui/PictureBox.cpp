/*
 * Keeps the drawing in an off-screen RGB image so that it survives repaints. Cls, Line and Print
 * paint into that image and request an update; paintEvent later copies it to the widget and draws
 * the border on top. Coordinates arrive in twips and are divided by 15 to get pixels, while the
 * current position stays in twips between calls.
 */
#include "platform/ui/PictureBox.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPaintEvent>

namespace vb {

PictureBox::PictureBox(QWidget* container, const QString& name) : Ctl<QWidget>(container, name) {
    setFocusPolicy(Qt::NoFocus);
    // Qt no longer clears the background before painting, so paintEvent has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::SetBorderStyle(int style) {
    touch();
    borderStyle_ = style;
    update();
}

void PictureBox::SetDrawMode(int mode) {
    touch();
    drawMode_ = mode;
}

int PictureBox::ScaleWidth() const {
    touch();
    return PixelsToTwips(width() - (borderStyle_ ? 4 : 0));
}

int PictureBox::ScaleHeight() const {
    touch();
    return PixelsToTwips(height() - (borderStyle_ ? 4 : 0));
}

int PictureBox::TextWidth(const QString& text) const {
    touch();
    return PixelsToTwips(QFontMetrics(font()).horizontalAdvance(text));
}

int PictureBox::TextHeight(const QString& text) const {
    touch();
    // Line breaks are counted: "a\nb" measures two font heights, an empty text one.
    const qsizetype lines = std::max<qsizetype>(1, text.split(QLatin1Char('\n')).size());
    return PixelsToTwips(QFontMetrics(font()).height() * int(lines));
}

void PictureBox::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (image_.size() == size()) return;
    // Earlier drawing stays at the top left and new area takes BackColor; whatever falls outside a
    // smaller size is lost.
    QImage grown(size(), QImage::Format_RGB32);
    grown.fill(ColorOf(BackColor()));
    QPainter p(&grown);
    p.drawImage(0, 0, image_);
    image_ = grown;
}

void PictureBox::Cls() {
    touch();
    if (image_.size() != size()) image_ = QImage(size(), QImage::Format_RGB32);
    image_.fill(ColorOf(BackColor()));
    currentX_ = currentY_ = 0;
    update();
}

void PictureBox::Line(double x1, double y1, double x2, double y2, int64_t color, bool box, bool fill) {
    touch();
    if (image_.isNull()) Cls();
    const QColor c = ColorOf(color < 0 ? ForeColor() : uint32_t(color));
    QPainter p(&image_);
    // This mode inverts against the pixels already there, so drawing the same line twice restores
    // them.
    if (drawMode_ == 10) p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    const QPointF a(x1 / 15.0, y1 / 15.0), b(x2 / 15.0, y2 / 15.0);
    if (box && fill) {
        p.fillRect(QRectF(a, b).normalized(), c);
    } else if (box) {
        p.setPen(c);
        p.drawRect(QRectF(a, b).normalized());
    } else {
        p.setPen(c);
        p.drawLine(a, b);
    }
    currentX_ = x2;
    currentY_ = y2;
    update();
}

void PictureBox::Print(const QString& text) {
    touch();
    if (image_.isNull()) Cls();
    QPainter p(&image_);
    p.setFont(font());
    p.setPen(ColorOf(ForeColor()));
    const QFontMetrics fm(font());
    // drawText wants the baseline, so the ascent is added to make CurrentY the top of the text.
    p.drawText(QPointF(currentX_ / 15.0, currentY_ / 15.0 + fm.ascent()), text);
    currentX_ = 0;
    currentY_ += PixelsToTwips(fm.height());
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (image_.isNull())
        p.fillRect(rect(), ColorOf(BackColor()));
    else
        p.drawImage(0, 0, image_);
    if (borderStyle_) {
        p.setPen(palette().color(QPalette::Dark));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PictureBox::applyColors() {
    CtlBase::applyColors();
    update();
}

void PictureBox::restoreDesign() {
    CtlBase::restoreDesign();
    // With a null image paintEvent fills with BackColor; the next drawing call or resize allocates
    // a new buffer.
    image_ = QImage();
    currentX_ = currentY_ = 0;
    update();
}

}  // namespace vb
