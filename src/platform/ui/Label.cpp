/*
 * Shows either a caption or a picture in one QLabel, the picture winning while it is not null. The
 * caption as written is kept in the "vbCaption" property, since the label's own text holds it with
 * the ampersands already resolved. Changes to the picture or its stretching end in showPicture,
 * which rebuilds the display from the stored values, as do restoring and copying a design.
 */
#include "platform/ui/Label.h"

namespace vb {

namespace {
// "&&" shows one "&"; a single "&" marks a mnemonic and is not shown.
QString shown(const QString& caption) {
    // "Sa&ve && go" comes out as "Save & go"; a lone "&" at the very end is dropped too.
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption[i + 1] == QLatin1Char('&')) {
                out += QLatin1Char('&');
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out;
}
}  // namespace

Label::Label(QWidget* container, const QString& name) : Ctl<QLabel>(container, name) {
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
}

QString Label::Caption() const {
    touch();
    return property("vbCaption").toString();
}

void Label::SetCaption(const QString& caption) {
    touch();
    setProperty("vbCaption", caption);
    // QLabel holds text or a pixmap, not both: setting the text now would wipe the picture, so the
    // caption waits in the property until the picture goes.
    if (picture_.isNull()) setText(shown(caption));
}

void Label::SetAlignment(int alignment) {
    touch();
    alignment_ = alignment;
    const Qt::Alignment h = alignment == vbRightJustify ? Qt::AlignRight
                            : alignment == vbCenter     ? Qt::AlignHCenter
                                                        : Qt::AlignLeft;
    setAlignment(h | Qt::AlignTop);
}

void Label::SetBorderStyle(int style) {
    touch();
    borderStyle_ = style;
    setFrameStyle(style ? (QFrame::Panel | QFrame::Sunken) : QFrame::NoFrame);
}

bool Label::FontItalic() const {
    touch();
    return fontItalic_;
}

void Label::SetFontItalic(bool italic) {
    touch();
    fontItalic_ = italic;
    applyFont();
}

void Label::SetPicture(const QPixmap& picture) {
    touch();
    picture_ = picture;
    showPicture();
}

void Label::SetStretch(bool stretch) {
    touch();
    stretch_ = stretch;
    showPicture();
}

void Label::showPicture() {
    if (picture_.isNull()) {
        // The pixmap is cleared first, because setPixmap also clears the text.
        setPixmap(QPixmap());
        setText(shown(property("vbCaption").toString()));
        return;
    }
    // Scaled from the untouched picture_ each time, so repeated resizing does not pile up losses.
    setPixmap(stretch_ ? picture_.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation) : picture_);
}

void Label::resizeEvent(QResizeEvent* e) {
    QLabel::resizeEvent(e);
    if (stretch_ && !picture_.isNull()) showPicture();
}

void Label::applyColors() {
    CtlBase::applyColors();
    // An opaque label paints its BackColor; without one it shows its container.
    setAutoFillBackground(backColorSet());
}

void Label::saveDesign() {
    CtlBase::saveDesign();
    designCaption_ = property("vbCaption").toString();
    designPicture_ = picture_;
}

void Label::restoreDesign() {
    CtlBase::restoreDesign();
    setProperty("vbCaption", designCaption_);
    picture_ = designPicture_;
    showPicture();
}

void Label::copyDesign(CtlBase& from) {
    CtlBase::copyDesign(from);
    auto& other = static_cast<Label&>(from);
    // Written straight to the property; showPicture chooses between caption and picture once both
    // are copied.
    setProperty("vbCaption", other.property("vbCaption"));
    alignment_ = other.alignment_;
    SetAlignment(other.alignment_);
    SetBorderStyle(other.borderStyle_);
    picture_ = other.picture_;
    stretch_ = other.stretch_;
    showPicture();
}

}  // namespace vb
