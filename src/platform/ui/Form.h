#pragma once
// The form base: every form of the system derives from vb::Form (a QDialog shown modally through the operator seam,
// or modeless). The derived class builds its controls as members in its constructor, in the order of the form's
// control table (containers before what they hold), names them as the original, and connects its handlers with
// On(...). Its events are the virtual Form_* functions, run inside the handler boundary.
//
// Keys (CONTROLS.md, "Key routing"): Enter with a visible, enabled Default button clicks it and nothing else sees
// the key; Esc the same with the Cancel button; a focused command button takes Enter itself. Otherwise KeyDown runs
// on the form (with KeyPreview), on the user controls holding the focused control (with their preview), then on the
// control, KeyCode 0 stopping it at any step; then KeyPress the same way for a key that types a character (KeyAscii
// 0 drops it, another value is typed instead); then the widget's own handling; then KeyUp. Qt's own default-button
// and Esc handling never act. Focus moves raise Validate (when the control gaining the focus causes validation;
// Cancel keeps the focus), LostFocus and GotFocus, in that order.
//
// Loading: a form is built unloaded. EnsureLoaded (the Load statement, Show, or the first touch of a control once
// the construction is over) runs Form_Load once. Unload runs Form_Unload, hides the form (ending a modal wait),
// puts the controls back as designed and drops the elements loaded into control arrays; the object, and so its
// public variables, lives on until its FormRef releases it.
#include "platform/ui/ControlArray.h"
#include "platform/ui/Ctl.h"

#include <QDialog>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <initializer_list>

namespace vb {

class CommandButton;

class Form : public QDialog {
    Q_OBJECT
public:
    // `name` is the form's original name (its objectName and TypeName).
    explicit Form(const QString& name, QWidget* parent = nullptr);
    ~Form() override;

    // Border styles, start-up positions and window states of the original.
    enum BorderStyles { vbBSNone = 0, vbFixedSingle = 1, vbSizable = 2, vbFixedDialog = 3, vbFixedToolWindow = 4,
                        vbSizableToolWindow = 5 };
    enum StartUpPositions { vbStartUpManual = 0, vbStartUpOwner = 1, vbStartUpScreen = 2, vbStartUpWindowsDefault = 3 };
    enum WindowStates { vbNormal = 0, vbMinimized = 1, vbMaximized = 2 };

    QString Name() const { return objectName(); }
    QString TypeName() const { return objectName(); }
    QString Caption() const;
    void SetCaption(const QString& caption);
    QIcon Icon() const;
    void SetIcon(const QIcon& icon);
    // The window handle of the original: the form itself.
    QWidget* hWnd() { return this; }

    // Geometry in twips: Left/Top of the window on the screen, Width/Height of its inside.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int twips);
    void SetTop(int twips);
    void SetWidth(int twips);   // raises Resize on a shown form
    void SetHeight(int twips);
    void Move(int left, int top, std::optional<int> width = {}, std::optional<int> height = {});

    // Design-time window properties (set in the constructor).
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);
    bool ControlBox() const { return controlBox_; }
    void SetControlBox(bool on);
    bool MinButton() const { return minButton_; }
    void SetMinButton(bool on);
    bool MaxButton() const { return maxButton_; }
    void SetMaxButton(bool on);
    bool ShowInTaskbar() const { return showInTaskbar_; }
    void SetShowInTaskbar(bool on);
    int StartUpPosition() const { return startUpPosition_; }
    void SetStartUpPosition(int position);
    int WindowState() const;
    void SetWindowState(int state);
    uint32_t BackColor() const;
    void SetBackColor(uint32_t color);

    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool on) { keyPreview_ = on; }

    // The button Enter clicks anywhere on the form, and the one Esc clicks (nullptr: none).
    CommandButton* DefaultButton() const;
    void SetDefaultButton(CommandButton* button);
    CommandButton* CancelButton() const;
    void SetCancelButton(CommandButton* button);

    // Twips of a text in the form's font.
    int TextWidth(const QString& text) const;
    int TextHeight(const QString& text) const;
    void Refresh();

    // The control of that name ("Utilvex1", "txtFields(3)"); error 730 when the form has none.
    CtlBase& Controls(const QString& name);
    template <typename T>
    T& Controls(const QString& name) {
        auto* control = dynamic_cast<T*>(&Controls(name));
        if (!control) vb::raise(err::TypeMismatch);
        return *control;
    }
    // The control that has (or last had) the focus on this form.
    CtlBase* ActiveControl() const;

    // The tab order: the controls in order, TabIndex 0, 1, ... (a list in the form's construction code, for a form
    // whose order is not its reading order; without one the first load sets reading order).
    void TabOrder(std::initializer_list<CtlBase*> controls);
    void TabOrder(const QList<CtlBase*>& controls);
    // The tab order in reading order, from where the controls stand now: rows top to bottom, left to right in each;
    // a column of boxes down before the next column, where rows stand beside a control taller than them (a frame
    // beside the boxes) or where a gap parts a run of rows into columns each starting with a caption or a frame (the
    // amount beside its rate stays in its row); a container's controls as one block where the container stands.
    // Tab goes round: a form whose work starts lower (a lookup's search box)
    // names the control the round starts from, which takes the focus first.
    void TabOrderReading(CtlBase* first = nullptr);
    // Widgets of one container in reading order, by the rows and columns described above.
    static QList<QWidget*> InReadingOrder(QList<QWidget*> siblings);
    // The next visible, enabled, focusable control after `from` in tab order (wrapping); nullptr when none.
    CtlBase* NextControl(CtlBase* from, bool forward = true) const;

    // Translucency 0 (clear) to 255 (opaque), and top-most on or off.
    void SetOpacity(int alpha);
    void SetTopMost(bool on);

    // Runs Form_Load when the form is not loaded (the Load statement).
    void EnsureLoaded();
    bool IsLoaded() const { return loaded_ && !dying_; }
    // vbModal: through the operator seam, returning when the form is hidden or unloaded; vbModeless: shown.
    void Show(int modal = vbModeless);
    // Hides the form; ends a modal wait; the form stays loaded.
    void Hide();
    // The Unload statement: Form_Unload (which may cancel), then hidden and unloaded. True when it unloaded.
    bool Unload();

    // Ends the construction: from now on, the first touch of a control loads the form. FormRef and New call it.
    void EndDesign() { designing_ = false; }
    bool Designing() const { return designing_; }

    // Connects an event of a control (or of every element of a control array) to a handler of this form, through
    // the handler boundary. `handler` is a member function of the derived form or any callable.
    template <typename Sender, typename Signal, typename Handler>
    QMetaObject::Connection On(Sender& sender, Signal signal, Handler handler) {
        return OnEvent(this, sender, signal, handler);
    }
    template <typename T, typename Signal, typename Handler>
    void On(ControlArray<T>& array, Signal signal, Handler handler) {
        array.On(signal, handler);
    }

protected:
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_Resize() {}
    virtual void Form_Unload(bool& Cancel) { (void)Cancel; }
    virtual void Form_KeyDown(int& KeyCode, int Shift) { (void)KeyCode, (void)Shift; }
    virtual void Form_KeyPress(int& KeyAscii) { (void)KeyAscii; }
    virtual void Form_KeyUp(int& KeyCode, int Shift) { (void)KeyCode, (void)Shift; }
    virtual void Form_MouseMove(int Button, int Shift, int X, int Y) { (void)Button, (void)Shift, (void)X, (void)Y; }

    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    friend class KeyRouter;
    friend class ControlArrayBase;
    friend class CommandButton;
    friend class CtlBase;
    void applyWindowFlags();
    bool isFixedSizeStyle() const;
    void resizeInside(const QSize& size);
    void placeOnShow();
    void growToContent();
    void setActiveControl(CtlBase* control);
    void runEvent(const char* name, const std::function<void()>& body);
    void tabIndexChanged(CtlBase* control);
    void rebuildTabChain();
    void applyTabOrder(const QList<CtlBase*>& controls);
    QList<CtlBase*> readingOrder() const;
    // A list combo, a check box, an option button: Enter that nothing took there moves on, as from a box.
    static bool entersToNext(CtlBase* control);
    // The form's controls in tab order, each user control followed by its own (flattened).
    QList<CtlBase*> tabSequence() const;
    QList<CtlBase*> allControls() const;

    bool designing_ = true;
    bool dying_ = false;
    bool loaded_ = false;
    bool loading_ = false;
    bool unloading_ = false;
    bool everLoaded_ = false;
    bool keyPreview_ = false;
    bool tabOrderGiven_ = false;
    bool placed_ = false;      // placed at its first show
    bool positioned_ = false;  // Left/Top written by code
    bool topMost_ = false;
    int borderStyle_ = vbSizable;
    bool controlBox_ = true, minButton_ = true, maxButton_ = true, showInTaskbar_ = true;
    int startUpPosition_ = vbStartUpWindowsDefault;
    int windowState_ = vbNormal;
    std::optional<uint32_t> backColor_;
    QPointer<CommandButton> defaultButton_, cancelButton_;
    QPointer<QWidget> activeControl_;
    QList<ControlArrayBase*> arrays_;
    bool activatePending_ = true;
    int widthTwips_ = 0, heightTwips_ = 0;  // as written, while the inside keeps that pixel size
    QSize sizePixels_;
};

// The Load and Unload statements on a form.
inline void Load(Form& form) { form.EnsureLoaded(); }
inline void Unload(Form& form) { form.Unload(); }

}  // namespace vb
