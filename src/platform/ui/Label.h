#pragma once
// Label: a QLabel with a caption; it also stands in for Image (Picture, Stretch). It takes no focus.
#include "platform/ui/Ctl.h"

#include <QLabel>
#include <QPixmap>

namespace vb {

class Label : public Ctl<QLabel> {
    Q_OBJECT
public:
    enum Alignments { vbLeftJustify = 0, vbRightJustify = 1, vbCenter = 2 };

    Label(QWidget* container, const QString& name);

    QString Caption() const;
    void SetCaption(const QString& caption);
    int Alignment() const { return alignment_; }
    void SetAlignment(int alignment);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);  // 0 none, 1 fixed single
    bool FontItalic() const;
    void SetFontItalic(bool italic);
    // Image: the picture shown, stretched to the control or at its own size.
    QPixmap Picture() const { return picture_; }
    void SetPicture(const QPixmap& picture);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool stretch);

    void saveDesign() override;
    void restoreDesign() override;
    void copyDesign(CtlBase& from) override;

protected:
    void applyColors() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void showPicture();
    int alignment_ = vbLeftJustify;
    int borderStyle_ = 0;
    bool stretch_ = false;
    QPixmap picture_;
    QString designCaption_;
    QPixmap designPicture_;
};

}  // namespace vb
