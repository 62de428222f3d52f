#include "platform/ui/TextBox.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>

namespace vb {

// Design-time values and what survives rebuilding the editor.
struct TextBox::State {
    bool multiLine = false;
    int maxLength = 0;
    bool locked = false;
    QString passwordChar;
    int scrollBars = 0;
    int borderStyle = 1;
    bool quiet = false;  // set while the design state is put back: no Change
    struct {
        QString text;
        int maxLength = 0;
        bool locked = false;
    } design;
};

TextBox::TextBox(QWidget* container, const QString& name) : Ctl<QWidget>(container, name), state_(new State) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setFocusPolicy(Qt::NoFocus);
    buildEditor();
}

TextBox::~TextBox() { delete state_; }

void TextBox::buildEditor() {
    const QString text = line_ ? line_->text() : multi_ ? multi_->toPlainText() : QString();
    delete line_;
    delete multi_;
    line_ = nullptr;
    multi_ = nullptr;
    QWidget* editor;
    if (state_->multiLine) {
        multi_ = new QPlainTextEdit(this);
        multi_->setTabChangesFocus(true);
        multi_->setPlainText(text);
        multi_->setLineWrapMode(state_->scrollBars & 1 ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        multi_->setHorizontalScrollBarPolicy(state_->scrollBars & 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        multi_->setVerticalScrollBarPolicy(state_->scrollBars & 2 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        multi_->setReadOnly(state_->locked);
        multi_->setFrameShape(state_->borderStyle ? QFrame::StyledPanel : QFrame::NoFrame);
        connect(multi_, &QPlainTextEdit::textChanged, this, [this] {
            if (state_->maxLength > 0 && multi_->toPlainText().size() > state_->maxLength) {
                QTextCursor c = multi_->textCursor();
                const QString cut = multi_->toPlainText().left(state_->maxLength);
                const QSignalBlocker block(multi_);
                multi_->setPlainText(cut);
                c.setPosition(int(cut.size()));
                multi_->setTextCursor(c);
            }
            if (!state_->quiet) emit Change();
        });
        editor = multi_;
    } else {
        line_ = new QLineEdit(this);
        line_->setText(text);
        line_->setMaxLength(state_->maxLength > 0 ? state_->maxLength : 32767);
        line_->setReadOnly(state_->locked);
        line_->setFrame(state_->borderStyle != 0);
        if (!state_->passwordChar.isEmpty()) line_->setEchoMode(QLineEdit::Password);
        connect(line_, &QLineEdit::textChanged, this, [this] {
            if (!state_->quiet) emit Change();
        });
        editor = line_;
    }
    editor->setObjectName(objectName() + QStringLiteral("_editor"));
    layout()->addWidget(editor);
    setFocusProxy(editor);
}

QWidget* TextBox::focusTarget() { return line_ ? static_cast<QWidget*>(line_) : multi_; }

QString TextBox::Text() const {
    touch();
    if (line_) return line_->text();
    // The original's multi-line text separates lines with CR LF.
    return multi_->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void TextBox::SetText(const QString& text) {
    touch();
    if (Text() == text) return;
    if (line_)
        line_->setText(text);
    else
        multi_->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    CheckPending();
}

int TextBox::SelStart() const {
    touch();
    if (line_) return line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
    return multi_->textCursor().selectionStart();
}

void TextBox::SetSelStart(int start) {
    touch();
    if (start < 0) vb::raise(err::InvalidPropertyValue);
    if (line_) {
        line_->setCursorPosition(std::min<int>(start, int(line_->text().size())));
    } else {
        QTextCursor c = multi_->textCursor();
        c.setPosition(std::min<int>(start, int(multi_->toPlainText().size())));
        multi_->setTextCursor(c);
    }
}

int TextBox::SelLength() const {
    touch();
    if (line_) return int(line_->selectedText().size());
    const QTextCursor c = multi_->textCursor();
    return c.selectionEnd() - c.selectionStart();
}

void TextBox::SetSelLength(int length) {
    touch();
    if (length < 0) vb::raise(err::InvalidPropertyValue);
    const int start = SelStart();
    if (line_) {
        line_->setSelection(start, std::min<int>(length, int(line_->text().size()) - start));
    } else {
        QTextCursor c = multi_->textCursor();
        c.setPosition(start);
        c.setPosition(std::min<int>(start + length, int(multi_->toPlainText().size())), QTextCursor::KeepAnchor);
        multi_->setTextCursor(c);
    }
}

int TextBox::MaxLength() const {
    touch();
    return state_->maxLength;
}

void TextBox::SetMaxLength(int length) {
    touch();
    if (length < 0) vb::raise(err::InvalidPropertyValue);
    state_->maxLength = length;
    if (line_) line_->setMaxLength(length > 0 ? length : 32767);
}

bool TextBox::Locked() const {
    touch();
    return state_->locked;
}

void TextBox::SetLocked(bool locked) {
    touch();
    state_->locked = locked;
    if (line_) line_->setReadOnly(locked);
    if (multi_) multi_->setReadOnly(locked);
}

QString TextBox::PasswordChar() const {
    touch();
    return state_->passwordChar;
}

void TextBox::SetPasswordChar(const QString& c) {
    touch();
    state_->passwordChar = c.left(1);
    if (line_) line_->setEchoMode(c.isEmpty() ? QLineEdit::Normal : QLineEdit::Password);
}

bool TextBox::MultiLine() const {
    touch();
    return state_->multiLine;
}

void TextBox::SetMultiLine(bool on) {
    if (state_->multiLine == on) return;
    state_->multiLine = on;
    buildEditor();
}

int TextBox::ScrollBars() const {
    touch();
    return state_->scrollBars;
}

void TextBox::SetScrollBars(int bars) {
    state_->scrollBars = bars;
    if (multi_) buildEditor();
}

int TextBox::BorderStyle() const {
    touch();
    return state_->borderStyle;
}

void TextBox::SetBorderStyle(int style) {
    state_->borderStyle = style;
    if (line_) line_->setFrame(style != 0);
    if (multi_) multi_->setFrameShape(style ? QFrame::StyledPanel : QFrame::NoFrame);
}

void TextBox::applyColors() { CtlBase::applyColors(); }

void TextBox::saveDesign() {
    CtlBase::saveDesign();
    state_->design.text = line_ ? line_->text() : multi_->toPlainText();
    state_->design.maxLength = state_->maxLength;
    state_->design.locked = state_->locked;
}

void TextBox::restoreDesign() {
    CtlBase::restoreDesign();
    state_->quiet = true;
    SetMaxLength(state_->design.maxLength);
    SetLocked(state_->design.locked);
    if (line_)
        line_->setText(state_->design.text);
    else
        multi_->setPlainText(state_->design.text);
    state_->quiet = false;
}

void TextBox::copyDesign(CtlBase& from) {
    CtlBase::copyDesign(from);
    auto& other = static_cast<TextBox&>(from);
    state_->multiLine = other.state_->multiLine;
    state_->scrollBars = other.state_->scrollBars;
    state_->borderStyle = other.state_->borderStyle;
    state_->passwordChar = other.state_->passwordChar;
    state_->maxLength = other.state_->maxLength;
    state_->locked = other.state_->locked;
    state_->quiet = true;
    buildEditor();
    if (line_)
        line_->setText(other.line_ ? other.line_->text() : QString());
    else
        multi_->setPlainText(other.multi_ ? other.multi_->toPlainText() : QString());
    state_->quiet = false;
}

}  // namespace vb
