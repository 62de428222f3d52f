#pragma once
// TextBox: a single-line QLineEdit, or a QPlainTextEdit when MultiLine is set at design. The editor is an inner
// widget (the focus target), so one class serves both kinds. This is the worked example of a stand-in (Ctl.h).
#include "platform/ui/Ctl.h"

class QLineEdit;
class QPlainTextEdit;

namespace vb {

class TextBox : public Ctl<QWidget> {
    Q_OBJECT
public:
    TextBox(QWidget* container, const QString& name);
    ~TextBox() override;

    // Writing an equal text raises no Change. A text written shows from its start, but in the box the operator is
    // in, where the caret stays at the end.
    QString Text() const;
    void SetText(const QString& text);
    int SelStart() const;
    void SetSelStart(int start);
    int SelLength() const;
    void SetSelLength(int length);
    int MaxLength() const;          // 0: no limit
    void SetMaxLength(int length);  // cuts a longer text, as the original
    bool Locked() const;
    void SetLocked(bool locked);
    QString PasswordChar() const;
    void SetPasswordChar(const QString& c);
    bool MultiLine() const;
    void SetMultiLine(bool on);     // design time: rebuilds the editor
    int ScrollBars() const;         // 0 none, 1 horizontal, 2 vertical, 3 both
    void SetScrollBars(int bars);
    int BorderStyle() const;        // 0 none, 1 fixed single
    void SetBorderStyle(int style);
    // A number box: what the operator types or pastes keeps only digits, one sign at the start and one decimal
    // separator ("." and "," both stand for the workstation's). Texts written by code are not filtered.
    bool Numeric() const;
    void SetNumeric(bool on);
    // The character the box takes when `keyAscii` is typed over its selection (a point or comma of a number box
    // becomes the decimal separator); 0 when the box refuses it. Keys below 32 (Enter, Backspace) pass as they are.
    int TypedChar(int keyAscii) const;
    // What is left of `entered` when it goes in at [from, to) of `text`: each character as the box takes it typed
    // there, in order. Single-line boxes drop characters below 0x20 and DEL (a key's meaning aside, they are no
    // text); number boxes keep what a number can hold.
    static QString Admitted(const QString& text, int from, int to, const QString& entered, bool numeric);

    QWidget* focusTarget() override;
    void saveDesign() override;
    void restoreDesign() override;
    void copyDesign(CtlBase& from) override;

signals:
    void Change();

protected:
    void applyColors() override;
    uint32_t defaultBackColor() const override { return vbWindowBackground; }
    uint32_t defaultForeColor() const override { return vbWindowText; }

private:
    class EntryFilter;
    class Editor;
    void buildEditor();
    // Text written by code: not filtered, and shown from its start unless the operator is in the box.
    void setEditorText(const QString& text);

    struct State;
    State* state_;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* multi_ = nullptr;
};

// An editor whose whole text is selected keeps it so with the caret, and so the view, at the text's start (Qt puts
// it at the end); false when the text is not wholly selected. Text boxes and combos share it.
bool SelectsWholeFromStart(QLineEdit& edit);

}  // namespace vb
