#pragma once
// PictureBox: a container with an image buffer the program draws on (Cls, Line, Print at CurrentX/CurrentY), in
// twips.
#include "platform/ui/Ctl.h"

#include <QImage>

namespace vb {

class PictureBox : public Ctl<QWidget> {
    Q_OBJECT
public:
    PictureBox(QWidget* container, const QString& name);

    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);  // 0 none, 1 fixed single
    // Drawing mode: 13 copy pen (the default), 10 merge not pen... only 13 and 10 (xor-like inverse) are used.
    int DrawMode() const { return drawMode_; }
    void SetDrawMode(int mode);
    double CurrentX() const { return currentX_; }
    void SetCurrentX(double twips) { touch(); currentX_ = twips; }
    double CurrentY() const { return currentY_; }
    void SetCurrentY(double twips) { touch(); currentY_ = twips; }
    int ScaleWidth() const;
    int ScaleHeight() const;
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;

    void Cls();
    // Line (x1, y1)-(x2, y2), colour[, B or BF]: a line, a box or a filled box. A colour of -1 is ForeColor.
    void Line(double x1, double y1, double x2, double y2, int64_t color = -1, bool box = false, bool fill = false);
    // Print: the text at CurrentX/CurrentY in ForeColor; CurrentY moves a line down.
    void Print(const QString& text);
    // What is drawn (tests read it).
    const QImage& Image() const { return image_; }

    void restoreDesign() override;

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void applyColors() override;

private:
    int borderStyle_ = 1;
    int drawMode_ = 13;
    double currentX_ = 0, currentY_ = 0;
    QImage image_;
};

}  // namespace vb
