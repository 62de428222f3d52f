/*
 * Turns clicks and keyboard presses into the same named keys and feeds them to pressed(), the one
 * place where keys edit the text and raise the signals. Buttons are built in the constructor by a
 * small helper that ties each face to its key name. The decimal separator is read from the
 * regional settings on each use, while the button's face keeps the one in force at construction.
 */
#include "platform/controls/UCTecladoNum.h"

#include "platform/vb/Regional.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace vb {

namespace {
QString separator() { return QString(vb::Regional::current().decimalSeparator); }
}  // namespace

UCTecladoNum::UCTecladoNum(QWidget* container, const QString& name) : Ctl<QWidget>(container, name) {
    setFocusPolicy(Qt::StrongFocus);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setSpacing(2);
    const auto add = [&](const QString& key, const QString& face, int row, int col, int rows = 1, int cols = 1) {
        auto* b = new QPushButton(face, this);
        b->setObjectName(key);
        // Buttons take no focus, so typed keys go to the keypad's own keyPressEvent.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        // Size hints are ignored so that the grid's stretch factors alone set the proportions.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        // key is captured by value, since the reference passed in ends with the call.
        connect(b, &QPushButton::clicked, this, [this, key] { pressed(key); });
        grid->addWidget(b, row, col, rows, cols);
    };
    const char* digits[3][3] = {{"7", "8", "9"}, {"4", "5", "6"}, {"1", "2", "3"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) add(QString::fromLatin1(digits[r][c]), QString::fromLatin1(digits[r][c]), r, c);
    add(QStringLiteral("0"), QStringLiteral("0"), 3, 0, 1, 2);
    add(QStringLiteral("Decimal"), separator(), 3, 2);
    add(QStringLiteral("Retroceso"), QStringLiteral("←"), 0, 3);
    add(QStringLiteral("Enter"), QStringLiteral("Enter"), 1, 3, 3, 1);
    // The digits need less room than "Enter": its column is half as wide again as theirs.
    for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 2);
    grid->setColumnStretch(3, 3);
}

void UCTecladoNum::SetTextoTeclado(const QString& texto) {
    touch();
    texto_ = texto;
}

void UCTecladoNum::pressed(const QString& key) {
    if (key == QLatin1String("Enter")) {
        // The signal carries no text, and the clearing comes after its directly connected handlers
        // have run.
        emit TeclaEnter();
        texto_.clear();  // the next box starts a text of its own
        return;
    }
    if (key == QLatin1String("Retroceso")) {
        // On an empty text this removes nothing, yet ValorTeclado is still raised.
        texto_.chop(1);
    } else if (key == QLatin1String("Decimal")) {
        // A repeated separator raises no signal. With a comma, the keys 1, 2, Decimal, 5 give
        // "12,5", and a second Decimal leaves it so.
        if (texto_.contains(separator())) return;  // one separator in a number
        texto_ += separator();
    } else {
        texto_ += key;
    }
    emit ValorTeclado(texto_);
}

void UCTecladoNum::keyPressEvent(QKeyEvent* event) {
    // Comma and period both stand for the decimal key, whichever the region uses. Digits are
    // mapped by offset: Key_7 - Key_0 is 7, which gives "7".
    const int k = event->key();
    if (k >= Qt::Key_0 && k <= Qt::Key_9)
        pressed(QString(QChar(u'0' + (k - Qt::Key_0))));
    else if (k == Qt::Key_Comma || k == Qt::Key_Period)
        pressed(QStringLiteral("Decimal"));
    else if (k == Qt::Key_Backspace)
        pressed(QStringLiteral("Retroceso"));
    else if (k == Qt::Key_Return || k == Qt::Key_Enter)
        pressed(QStringLiteral("Enter"));
    else
        return Ctl<QWidget>::keyPressEvent(event);
    // Keys handled here stop here; others go to the base class.
    event->accept();
}

void UCTecladoNum::restoreDesign() {
    CtlBase::restoreDesign();
    texto_.clear();
}

}  // namespace vb
