#pragma once
// CommandButton: a QPushButton (never auto-default: Enter and Esc are routed by the form). "&" marks the
// mnemonic. Default makes Enter anywhere on its form click it, Cancel the same for Esc. A graphical button
// draws its picture centred above its caption, as the original's picture buttons do; a standard one beside it.
#include "platform/ui/Ctl.h"

#include <QPushButton>

namespace vb {

class CommandButton : public Ctl<QPushButton> {
    Q_OBJECT
public:
    enum Styles { vbButtonStandard = 0, vbButtonGraphical = 1 };

    CommandButton(QWidget* container, const QString& name);

    QString Caption() const;
    void SetCaption(const QString& caption);
    bool Default() const;
    void SetDefault(bool on);
    bool Cancel() const;
    void SetCancel(bool on);
    int Style() const { return style_; }
    void SetStyle(int style);
    QIcon Picture() const;
    void SetPicture(const QIcon& picture);
    // Clicks the button as the operator would (raises Click when it is enabled).
    void Press();
    // The room the caption is drawn in, in the button's pixels.
    QRect CaptionRect() const;

    bool takesEnter() const override { return true; }
    bool clickOnMouseUp() const override { return false; }
    void saveDesign() override;
    void restoreDesign() override;
    void copyDesign(CtlBase& from) override;

protected:
    void applyColors() override;
    void paintEvent(QPaintEvent* e) override;
    QSize sizeHint() const override;

private:
    struct Placement {
        QRect picture;
        QRect caption;
    };
    bool pictureAbove() const { return style_ == vbButtonGraphical && !icon().isNull(); }
    // Picture and caption stacked in the button's contents (a graphical button with a picture).
    Placement placement() const;
    int style_ = vbButtonStandard;
    QString designCaption_;
};

// The room a push button's caption has beside its icon (a plain Qt button, or a CommandButton not graphical).
QRect CaptionRoom(const QPushButton& button);

}  // namespace vb
