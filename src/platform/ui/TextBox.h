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

    // Writing an equal text raises no Change.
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
    void buildEditor();
    struct State;
    State* state_;
    QLineEdit* line_ = nullptr;
    QPlainTextEdit* multi_ = nullptr;
};

}  // namespace vb
