/*
 * Builds a whole ticket as a list of byte pieces, without touching the port. The sections are
 * added from top to bottom, and each print sequence stays in force for the lines after it until
 * the next one. Data and settings pass through a filter that drops control characters, while
 * sequences are added as raw bytes. The two ticket flags decide which items are kept, which
 * quantity is shown and whether prices and total appear. With neither flag set it is the
 * customer's ticket.
 */
#include "ticketprinter/TicketComandera.h"

#include "data/Formatos.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

#include <QStringList>

namespace {

// ESC ! n (print mode), CR, ESC a n (justification); GS V 0 (full cut).
const QByteArray kDobleCentro("\x1b!\x20\r\x1b" "a\x01", 7);
// The length is given because the sequence holds a NUL, where a plain C string would end. The
// literal is split before the "a", which would otherwise be read as one more hex digit of \x1b.
const QByteArray kNormalCentro("\x1b!\x00\r\x1b" "a\x01", 7);
const QByteArray kNormalDerecha("\x1b!\x00\r\x1b" "a\x02", 7);
const QByteArray kNormalIzquierda("\x1b!\x00\r\x1b" "a\x00", 7);
const QByteArray kDobleDerecha("\x1b!\x20\r\x1b" "a\x02", 7);
const QByteArray kCorte("\x1dV\x00", 3);

// A text from data or settings without control characters: a description holding ESC p must not open the drawer.
QString SinControles(const QString& texto) {
    // Line breaks and tabs go too, so one text stays one printed line. Only the control character
    // is dropped: ESC p leaves a harmless "p".
    QString limpio;
    limpio.reserve(texto.size());
    for (const QChar c : texto)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7f) limpio += c;
    return limpio;
}

QString Numero(const vb::Currency& valor, const char* patron) {
    return vb::Format(vb::Variant(valor), QString::fromLatin1(patron));
}

vb::Currency Moneda(const QString& texto) { return suite::gUtilTextos().TextoAMoneda(texto); }

class Piezas {
public:
    void secuencia(const QByteArray& s) { piezas_ << s; }
    // The line feed is added after the filter, which would remove it.
    void linea(const QString& texto = QString()) { piezas_ << vb::cp1252::encode(SinControles(texto)) + '\n'; }
    void lineas(int n) {
        for (int i = 0; i < n; ++i) linea();
    }
    QList<QByteArray> piezas_;
};

}  // namespace

QString FormatearLineaComandera(const QString& Texto, const vb::Currency& Importe, int Ancho) {
    const suite::UtilTextos& u = suite::gUtilTextos();
    // The 9 is "$ " plus 7 for the amount. At width 33 the text gets 24 characters: 24 + 2 + 7 =
    // 33.
    return u.JustificaIzquierda(vb::Left(Texto, Ancho - 9), Ancho - 9) + QStringLiteral("$ ") +
           u.JustificaDerecha(Numero(Importe, "###0.00"), 7);
}

QStringList LineasEnvueltas(const QString& cantidad, const QString& Descripcion) {
    // Mid counts from 1, so the slices are 1 to 27, 28 to 54 and 55 to 81. A description of 60
    // characters gives three lines, the last with 6 characters. The six blanks match the width of
    // a quantity below 10, such as "2.00  ".
    QStringList l{cantidad + vb::Mid(Descripcion, 1, 27)};
    const QString sangria(6, QLatin1Char(' '));
    if (Descripcion.size() >= 28) l << sangria + vb::Mid(Descripcion, 28, 27);
    if (Descripcion.size() >= 55) l << sangria + vb::Mid(Descripcion, 55, 27);
    return l;
}

QList<QByteArray> ArmaTicketComandera(const TicketComandera& t) {
    const ConfigComandera& r = t.Registro;
    const bool cliente = !t.Cocina && !t.Barra;
    Piezas p;

    if (Marcado(r.ImprimeEncabezado1)) {
        p.secuencia(kDobleCentro);
        // Control characters go before the trim, so a header made only of them counts as blank and
        // the setting is printed instead.
        const QString e = vb::Trim(SinControles(TextoCampo(r.Encabezado1)));
        p.linea(e.isEmpty() ? t.Nombre : e);
    }
    if (Marcado(r.ImprimeEncabezado2)) {
        p.secuencia(kNormalCentro);
        const QString e = vb::Trim(SinControles(TextoCampo(r.Encabezado2)));
        p.linea(e.isEmpty() ? t.Calle + QLatin1Char(' ') + t.Numero + QStringLiteral(" - ") + t.Localidad : e);
    }
    p.secuencia(kNormalDerecha);
    p.linea();
    p.linea(vb::Format(vb::Variant(t.Momento), QStringLiteral("dd/mm/yy hh:nn")));
    // The waiter's name is filtered before the cut, so dropped characters do not use up any of the
    // 15.
    p.linea(QStringLiteral("MESA:") + vb::Trim(SinControles(t.Transporte)) + QStringLiteral("  Mozo:") +
            vb::Trim(vb::Left(SinControles(t.Mozo), 15)));
    if (Marcado(r.ImprimeComprobante)) {
        p.secuencia(kNormalDerecha);
        p.linea(t.TC + QLatin1Char(' ') + t.IdComprobante);
    }
    if (Marcado(r.ImprimeCliente)) {
        p.secuencia(kNormalIzquierda);
        p.linea(vb::Trim(SinControles(t.Cliente)));
        p.lineas(2);
    }

    const bool dosLineas = Marcado(r.DosLineasPorItem);
    for (const ItemComandera& item : t.Items) {
        const QString descripcion = SinControles(item.Descripcion);
        const vb::Currency precio = Moneda(item.Importe);
        vb::Currency cantidad = Moneda(item.Cantidad);
        if (t.Cocina) {
            // Ordered 5 and prepared 3 prints 2. An item with nothing left, or without a "C" in
            // its mark, is skipped.
            cantidad = Moneda(item.Cantidad) - Moneda(item.CantidadPreparada);
            if (cantidad == vb::Currency() || !item.TalleDefault.contains(QLatin1Char('C'), Qt::CaseInsensitive))
                continue;
        }
        // With both flags set this quantity replaces the kitchen's, and an item needs both letters
        // to be printed.
        if (t.Barra) {
            cantidad = Moneda(item.Cantidad) - Moneda(item.CantidadAFacturar);
            if (cantidad == vb::Currency() || !item.TalleDefault.contains(QLatin1Char('B'), Qt::CaseInsensitive))
                continue;
        }
        // A weighed article is sold by the weight on its line; the kitchen and the bar still get only what is left
        // of that weight to prepare or to invoice.
        if (cliente && TextoABooleano(item.Pesable, false)) cantidad = Moneda(item.Cantidad);
        const vb::Currency total = (precio * cantidad).rounded(2);
        const QString precioYCantidad = QStringLiteral("[") + Numero(cantidad, "###0.00") + QStringLiteral(" X $ ") +
                                        Numero(precio, "#####0.00") + QStringLiteral("]");
        // In one-line mode no sequence is sent, so the items keep the justification set last: left
        // after a client line, otherwise right.
        if (dosLineas) p.secuencia(kNormalIzquierda);
        if (!cliente) {
            for (const QString& l : LineasEnvueltas(Numero(cantidad, "###0.00  "), descripcion)) p.linea(l);
        } else if (dosLineas) {
            p.linea(precioYCantidad);
            p.linea(FormatearLineaComandera(descripcion, total, 33));
        } else {
            // Price and quantity share the 24 characters with the description: "[2.00 X $ 150.00]
            // " takes 18 and leaves 6 for the name. Two-line mode gives the name all 24.
            p.linea(FormatearLineaComandera(precioYCantidad + QLatin1Char(' ') + descripcion, total, 33));
        }
    }

    p.lineas(2);
    p.secuencia(kDobleDerecha);
    // The total is the voucher's own amount, not a sum of the printed lines. "TOTAL $" and 9
    // characters make 16, which fill 32 normal columns at double width.
    if (cliente)
        p.linea(QStringLiteral("TOTAL $") + suite::gUtilTextos().JustificaDerecha(Numero(Moneda(t.Importe), "#######0.00"), 9));
    else
        p.linea();
    p.linea();
    if (t.Cocina) p.linea(QStringLiteral("** COCINA **"));
    if (t.Barra) p.linea(QStringLiteral("** BARRA **"));
    p.lineas(2);
    if (cliente && Marcado(r.ImprimePie)) {
        p.secuencia(kNormalCentro);
        p.linea(vb::Trim(SinControles(TextoCampo(r.Pie))));
    }
    p.lineas(3);
    // The cut comes last, after the blank lines have moved the text on.
    p.secuencia(kCorte);
    return p.piezas_;
}
