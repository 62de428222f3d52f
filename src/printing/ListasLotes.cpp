/*
 * Turns bar-separated texts of lots and quantities into parallel lists and joins the lots whose
 * quantity is above zero.
 */
#include "printing/ListasLotes.h"

#include "platform/suite/UtilTextos.h"
#include "platform/vb/Strings.h"

// Each value fills the last element and a new empty one follows: "|A|B|" and "A|B" both give A, B
// and "". An empty field in the middle is kept, so positions still match those of the other list.
void Cuenta_Series_Y_Lotes(const QString& Texto, QStringList& Lista) {
    Lista = QStringList{QString()};
    QString s = vb::Trim(Texto);
    if (s.startsWith(QLatin1Char('|'))) s.remove(0, 1);
    int p = s.indexOf(QLatin1Char('|')) + 1;
    if (p != 0) {
        for (;;) {
            Lista.last() = vb::Trim(s.left(p - 1));
            Lista.append(QString());
            s = s.mid(p);
            if (vb::Trim(s).isEmpty()) break;
            p = s.indexOf(QLatin1Char('|')) + 1;
            if (p == 0) p = int(s.size()) + 1;
        }
    } else if (!s.isEmpty()) {
        Lista.last() = vb::Trim(s);
        Lista.append(QString());
    }
}

QString Cuenta_Series_Lotes(QString& Lotes, const QString& Cantidades) {
    const suite::UtilTextos& util = suite::gUtilTextos();
    Lotes = util.QuitaCaracteres(Lotes, QString(QChar(0xFF)));
    QStringList cantidades, lotes;
    Cuenta_Series_Y_Lotes(Cantidades, cantidades);
    Cuenta_Series_Y_Lotes(Lotes, lotes);
    if (Cantidades.isEmpty() && !Lotes.isEmpty()) cantidades = QStringList(lotes.size());
    QString resultado;
    if (vb::Trim(Lotes).isEmpty()) return resultado;
    // Lots and quantities pair by position: "|A|B|" with "|2|0|" gives "A ". Lots beyond the end
    // of the quantities are passed over.
    for (int i = 0; i < lotes.size(); ++i) {
        if (i >= cantidades.size()) continue;
        // A quantity that is no number (or too large an amount) lists nothing.
        vb::Currency cantidad;
        if (util.EsMoneda(cantidades[i], &cantidad) && cantidad > vb::Currency())
            resultado += lotes[i] + QLatin1Char(' ');
    }
    return resultado;
}
