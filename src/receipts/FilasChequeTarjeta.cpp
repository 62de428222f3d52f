/*
 * Shapes a cheque or card journal line into the text columns and amount of a payment row, without
 * reading the database. Both builders take COLUMNA8 and Importe from the same amount, so the
 * printed figure and the total agree.
 */
#include "receipts/FilasChequeTarjeta.h"

#include "platform/suite/UtilTextos.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

// With a point as the regional separator, 1234.5 gives "1234.50" and 0 gives "0.00".
QString ImporteMedio(vb::Currency importe) {
    return vb::Format(vb::Variant(importe), QStringLiteral("########0.00"));
}

MitadMedioDePago FilaCheque(const QString& Descripcion, const LineaCheque& linea, bool IncluirCuitLibrador,
                            const QString& NombreBanco) {
    const suite::UtilTextos& ut = suite::gUtilTextos();
    MitadMedioDePago m;
    // Null and empty are ruled out first, so CBool converts only a value that is there.
    const bool propio = !linea.ChPropio.isNull() && !linea.ChPropio.isEmpty() && vb::CBool(linea.ChPropio);
    m.COLUMNA4 = propio ? Descripcion + QStringLiteral("(Propio)") : Descripcion;

    // Only the number is upper-cased; the drawer's CUIT keeps its letters, without "-" and "/".
    QString numero = vb::UCase(ut.ValorTexto(linea.Numero));
    const QString cuit = vb::Trim(ut.ValorTexto(linea.Observaciones));
    // Number "ab12" with CUIT "20-123/4" gives "AB12 (201234)"; a blank CUIT adds no brackets.
    if (IncluirCuitLibrador && !cuit.isEmpty())
        numero += QStringLiteral(" (") + ut.QuitaCaracteres(cuit, QStringLiteral("-"), QStringLiteral("/")) +
                  QLatin1Char(')');
    m.COLUMNA5 = numero;

    // The dash is written even without a bank name: "007" alone gives "007-".
    m.COLUMNA6 = ut.ValorTexto(linea.IdBanco) + QLatin1Char('-') + NombreBanco;
    m.COLUMNA7 = ut.ValorTexto(linea.Vencimiento);
    m.COLUMNA8 = ImporteMedio(linea.Importe);
    m.COLUMNA10 = kMonedaLocal;
    m.Importe = linea.Importe;
    return m;
}

MitadMedioDePago FilaTarjeta(const QString& Descripcion, const LineaTarjeta& linea) {
    const suite::UtilTextos& ut = suite::gUtilTextos();
    MitadMedioDePago m;
    m.COLUMNA4 = Descripcion + QStringLiteral("(Propio)");
    m.COLUMNA5 = vb::UCase(ut.ValorTexto(linea.Cupon));
    // Null is assigned on purpose, because a column left Empty would not be written at all.
    m.COLUMNA6 = linea.Socio.isNull() ? vb::Variant::null() : vb::Variant(QStringLiteral("Socio: ") + ut.ValorTexto(linea.Socio));
    m.COLUMNA7 = QStringLiteral(" Nº Cuotas ") + ut.ValorTexto(linea.Cuotas);
    m.COLUMNA8 = ImporteMedio(linea.Importe);
    m.COLUMNA10 = kMonedaLocal;
    m.Importe = linea.Importe;
    return m;
}
