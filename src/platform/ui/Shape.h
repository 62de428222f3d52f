#pragma once
// Shape: a rectangle, or a line (the Line control: horizontal rules). Drawn with BorderColor and BorderWidth.
#include "platform/ui/Ctl.h"

namespace vb {

class Shape : public Ctl<QWidget> {
    Q_OBJECT
public:
    enum Kinds { vbShapeRectangle = 0, LineShape = 100 };

    Shape(QWidget* container, const QString& name);

    int Kind() const { return kind_; }
    void SetKind(int kind);
    // Makes it a line from (x1, y1) to (x2, y2), in twips of the container.
    void SetLine(int x1, int y1, int x2, int y2);
    uint32_t BorderColor() const { return borderColor_; }
    void SetBorderColor(uint32_t color);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int pixels);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int kind_ = vbShapeRectangle;
    bool falling_ = false;  // a line from top right to bottom left
    uint32_t borderColor_ = vbWindowText;
    int borderWidth_ = 1;
};

}  // namespace vb
