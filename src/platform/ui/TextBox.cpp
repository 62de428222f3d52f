#include "platform/ui/TextBox.h"

#include "platform/ui/Convert.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/Regional.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

namespace vb {

// Design-time values and what survives rebuilding the editor.
struct TextBox::State {
    bool multiLine = false;
    int maxLength = 0;
    bool locked = false;
    QString passwordChar;
    int scrollBars = 0;
    int borderStyle = 1;
    bool numeric = false;
    bool quiet = false;   // set while the design state is put back: no Change
    bool byCode = false;  // set while code writes the text: it is not filtered
    bool caretFirst = false;  // code put the caret first to show its text from the start
    QString before;       // the single-line text as it stood before the edit under way
    struct {
        QString text;
        int maxLength = 0;
        bool locked = false;
    } design;
};

// Every entry into a single-line box passes here, however it came (a key, a paste, a drop, an input method): the
// part the operator entered is put through Admitted as if typed, the rest of the text stays as it was.
class TextBox::EntryFilter : public QValidator {
public:
    EntryFilter(TextBox& box, QObject* parent) : QValidator(parent), box_(box) {}

    State validate(QString& input, int& pos) const override {
        const TextBox::State& s = *box_.state_;
        if (s.byCode) return Acceptable;
        const int tope = s.maxLength;
        if (!s.numeric && (tope <= 0 || input.size() <= tope) &&
            std::none_of(input.cbegin(), input.cend(),
                         [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }))
            return Acceptable;
        // The entered part: what lies between the text's unchanged start and end (the caret ends it).
        const QString& before = s.before;
        const qsizetype n = input.size(), m = before.size();
        qsizetype tail = 0;
        while (tail < n && tail < m && input[n - 1 - tail] == before[m - 1 - tail]) ++tail;
        if (pos >= 0 && pos <= n) tail = std::min<qsizetype>(tail, n - pos);
        qsizetype head = 0;
        while (head < n - tail && head < m - tail && input[head] == before[head]) ++head;
        QString kept = TextBox::Admitted(before, int(head), int(m - tail), input.mid(head, n - tail - head), s.numeric);
        // MaxLength counts what is left, so a paste loses its control characters before it is cut.
        if (tope > 0) kept.truncate(std::max<qsizetype>(0, tope - head - tail));
        input = before.left(head) + kept + before.right(tail);
        pos = int(head + kept.size());
        return Acceptable;
    }

private:
    TextBox& box_;
};

// The single-line editor: entering it decides where the caret stands (Editor::focusInEvent).
class TextBox::Editor : public QLineEdit {
public:
    Editor(TextBox& box) : QLineEdit(&box), box_(box) {}

protected:
    void focusInEvent(QFocusEvent* e) override {
        QLineEdit::focusInEvent(e);
        // Tab selects the whole text with the caret at its end: the start stays in view. A caret that code put
        // first (to show a text from its start) goes back to the end on entering, where typing goes on (a click
        // then puts it where it falls); coming back from a popup leaves it where it is.
        const bool putFirst = box_.state_->caretFirst;
        box_.state_->caretFirst = false;
        if (!SelectsWholeFromStart(*this) && putFirst && e->reason() != Qt::PopupFocusReason)
            setCursorPosition(int(text().size()));
    }

private:
    TextBox& box_;
};

QString TextBox::Admitted(const QString& text, int from, int to, const QString& entered, bool numeric) {
    QString result = text.left(from) + text.mid(to);
    qsizetype at = from;
    QString kept;
    const QChar decimal = Regional::current().decimalSeparator;
    const auto isSign = [](QChar c) { return c == u'-' || c == u'+'; };
    for (QChar c : entered) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) continue;  // DEL is a control character too
        if (numeric) {
            // Nothing goes before a sign; a sign only at the start, once; one decimal separator.
            if (at == 0 && !result.isEmpty() && isSign(result[0])) continue;
            if (isSign(c)) {
                if (at != 0) continue;
            } else if (c == u'.' || c == u',') {
                c = decimal;
                if (result.contains(decimal)) continue;
            } else if (c < u'0' || c > u'9') {
                continue;
            }
        }
        result.insert(at++, c);
        kept += c;
    }
    return kept;
}

TextBox::TextBox(QWidget* container, const QString& name) : Ctl<QWidget>(container, name), state_(new State) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setFocusPolicy(Qt::NoFocus);
    buildEditor();
}

TextBox::~TextBox() {
    // The editor outlives this part of the box while QWidget destroys its children: it must not call back here.
    if (line_) {
        line_->setValidator(nullptr);
        line_->disconnect(this);
    }
    if (multi_) multi_->disconnect(this);
    delete state_;
}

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
        line_ = new Editor(*this);
        line_->setText(state_->maxLength > 0 ? text.left(state_->maxLength) : text);
        // The entry filter keeps MaxLength (EntryFilter): the editor's own limit would cut a paste first.
        line_->setMaxLength(32767);
        line_->setReadOnly(state_->locked);
        line_->setFrame(state_->borderStyle != 0);
        if (!state_->passwordChar.isEmpty()) line_->setEchoMode(QLineEdit::Password);
        state_->before = line_->text();
        line_->setValidator(new EntryFilter(*this, line_));
        connect(line_, &QLineEdit::textChanged, this, [this](const QString& now) {
            // An entry the filter took back whole leaves the text as it was: no Change.
            if (now == state_->before) return;
            state_->before = now;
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

void TextBox::setEditorText(const QString& text) {
    const bool was = state_->byCode;
    state_->byCode = true;
    line_->setText(state_->maxLength > 0 ? text.left(state_->maxLength) : text);
    state_->byCode = was;
    // A text from data shows from its start (the box may be too narrow, or disabled and so not scrollable); the
    // box the operator is in keeps the caret at the end, where his typing goes on.
    if (QApplication::focusWidget() == line_) return;
    line_->setCursorPosition(0);
    state_->caretFirst = true;
}

bool SelectsWholeFromStart(QLineEdit& edit) {
    const int length = int(edit.text().size());
    if (length == 0 || !edit.hasSelectedText() || edit.selectedText().size() != length) return false;
    edit.setSelection(length, -length);
    return true;
}

void TextBox::SetText(const QString& text) {
    touch();
    if (Text() == text) return;
    if (line_)
        setEditorText(text);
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
    state_->caretFirst = false;  // the caret stays where code put it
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
        // Selecting the whole text (on entering a box) keeps its start in view.
        SelectsWholeFromStart(*line_);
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
    if (line_ && length > 0 && line_->text().size() > length) setEditorText(line_->text());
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

bool TextBox::Numeric() const {
    touch();
    return state_->numeric;
}

void TextBox::SetNumeric(bool on) { state_->numeric = on; }

int TextBox::TypedChar(int keyAscii) const {
    touch();
    if (keyAscii < 32 || !line_) return keyAscii;
    const int from = line_->hasSelectedText() ? line_->selectionStart() : line_->cursorPosition();
    const int to = from + int(line_->selectedText().size());
    const QString kept = Admitted(line_->text(), from, to, TextOfKeyAscii(keyAscii), state_->numeric);
    if (kept.isEmpty()) return 0;
    const int byte = cp1252::fromUnicode(kept[0]);
    return byte < 0 ? 0 : byte;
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
        setEditorText(state_->design.text);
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
    state_->numeric = other.state_->numeric;
    state_->quiet = true;
    buildEditor();
    if (line_)
        setEditorText(other.line_ ? other.line_->text() : QString());
    else
        multi_->setPlainText(other.multi_ ? other.multi_->toPlainText() : QString());
    state_->quiet = false;
}

}  // namespace vb
