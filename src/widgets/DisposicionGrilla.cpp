/*
 * Calculations that return new values and leave their arguments untouched, plus PulsacionesBorde,
 * whose two counters carry state from one key press to the next.
 */
#include "widgets/DisposicionGrilla.h"

#include "platform/vb/Strings.h"

#include <cmath>

namespace grid {

int AnchoPorLongitud(int largo, int anchoX) { return largo >= 20 ? anchoX - 600 : anchoX + 500; }

QList<int> EstirarColumnas(const QList<int>& anchos, int anchoGrilla) {
    int64_t total = 0;
    for (int a : anchos)
        if (a > 0) total += a;
    // This exit also guards the division below: past it the total is above 0 and anchoGrilla is
    // larger still, so the divisor cannot be 0.
    if (total == 0 || anchoGrilla <= total) return anchos;
    const float parte = 100.0f - float(total) * 100.0f / float(anchoGrilla);
    QList<int> r = anchos;
    // Columns of 0 or less keep their value and place, so the result matches the input index by
    // index.
    for (int& a : r)
        if (a > 0) a = int(std::nearbyint(parte * float(a) / 100.0f + float(a)));
    return r;
}

int64_t OrdinalFila(int fila, int32_t pagina, int32_t pageSize) {
    // Pages count from 1: row 3 of page 2 with 50 rows a page is 3 + 100 - 50 = 53. Widening
    // before the multiplication keeps large pages from overflowing 32 bits.
    return int64_t(fila) + int64_t(pagina) * pageSize - pageSize;
}

int16_t OrdenSiguiente(int16_t ordenSent) {
    switch (ordenSent) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 0;
    default: return ordenSent;
    }
}

QString AlternaTilde(const QString& celda) {
    // Anything other than "q" or "Q", an empty cell included, becomes "q".
    return celda.compare(QStringLiteral("q"), Qt::CaseInsensitive) == 0 ? QStringLiteral("þ") : QStringLiteral("q");
}

QString DesmarcaEntrada(const QString& texto) { return vb::Trim(vb::Replace(texto, QStringLiteral("» "), QString())); }

// The old mark comes off first, so marking an entry twice does not stack marks.
QString MarcaEntrada(const QString& texto) { return QStringLiteral("» ") + DesmarcaEntrada(texto); }

bool PulsacionesBorde::Abajo(bool enUltima) {
    arriba_ = 0;
    if (!enUltima) return false;
    // The first press at the edge leaves 1 and the second finds it; going back to 0 makes the next
    // page cost two presses again.
    if (abajo_ == 1) {
        abajo_ = 0;
        return true;
    }
    ++abajo_;
    return false;
}

bool PulsacionesBorde::Arriba(bool enPrimera) {
    abajo_ = 0;
    if (!enPrimera) return false;
    if (arriba_ == 1) {
        arriba_ = 0;
        return true;
    }
    ++arriba_;
    return false;
}

}  // namespace grid
