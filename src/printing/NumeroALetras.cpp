/*
 * Writes an amount in Spanish words by cutting its digits into groups of three and building the
 * text from the lowest group upwards, each new piece going in front. The amount routine splits off
 * the cents and hands the whole part to the integer routine, which calls itself for numbers above
 * twelve digits. The digits are handled as text throughout, so length is not bound by an integer
 * type. The word tables are kept per thread and filled again on each integer conversion.
 */
#include "printing/NumeroALetras.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/Regional.h"
#include "platform/vb/Strings.h"

#include <QRegularExpression>
#include <array>

namespace {

// The arrays are indexed by the digit itself, with an empty entry for zero. Centenas has an
// eleventh entry for the exact hundred, and Especiales is indexed by the two-digit value, of which
// 11 to 15 are read.
struct TablasLetras {
    std::array<QString, 10> Unidades;
    std::array<QString, 10> Decenas;
    std::array<QString, 10> DecenasY;
    std::array<QString, 11> Centenas;
    std::array<QString, 16> Especiales;
};

thread_local TablasLetras tablas;

// The words of one group of three digits, as they go in front of the text built so far.
QString PalabrasGrupo(const QString& grupo) {
    // Needs exactly three digits and filled tables. "215" gives "doscientos quince", "121" "ciento
    // veintiun", "100" "cien"; "000" gives only blanks, which are squeezed out at the end.
    const int h = grupo.at(0).digitValue();
    const int t = grupo.at(1).digitValue();
    const int u = grupo.at(2).digitValue();
    const int v = 10 * t + u;
    QString decenas;
    if (u == 0)
        decenas = tablas.Decenas[t];
    else if (v >= 11 && v <= 15)
        decenas = tablas.Especiales[v];
    else
        decenas = tablas.DecenasY[t] + tablas.Unidades[u];
    const QString centenas = grupo == QLatin1String("100") ? tablas.Centenas[10] : tablas.Centenas[h];
    return centenas + QLatin1Char(' ') + decenas + QLatin1Char(' ');
}

}  // namespace

void CargaTablasLetras() {
    tablas.Unidades = {QString(), "un", "dos", "tres", "cuatro", "cinco", "seis", "siete", "ocho", "nueve"};
    tablas.Decenas = {QString(), "diez", "veinte", "treinta", "cuarenta", "cincuenta", "sesenta", "setenta",
                      "ochenta", "noventa"};
    tablas.DecenasY = {QString(),     "dieci",       "veinti",     "treinta y ", "cuarenta y ",
                       "cincuenta y ", "sesenta y ", "setenta y ", "ochenta y ", "noventa y "};
    tablas.Centenas = {QString(),      "ciento",     "doscientos",  "trescientos", "cuatrocientos", "quinientos",
                       "seiscientos", "setecientos", "ochocientos", "novecientos", "cien"};
    tablas.Especiales = {QString(), "1", "2", "3", "4", "5", "6", "7", "8", "9", "10",
                         "once", "doce", "trece", "catorce", "quince"};
}

QString EnteroALetras(const QString& Numero) {
    CargaTablasLetras();
    // A text that is no number reads as zero.
    const std::optional<QString> leido = vb::parseRegionalNumber(Numero);
    QString plano = leido.value_or(QStringLiteral("0"));
    const bool negativo = plano.startsWith(QLatin1Char('-'));
    // The sign is taken off so that only digits are grouped; "menos" is put back once the words
    // are complete.
    if (negativo || plano.startsWith(QLatin1Char('+'))) plano.remove(0, 1);
    const QString entero = plano.section(QLatin1Char('.'), 0, 0);
    // Below one (also between -1 and 0) is "cero".
    static const QRegularExpression ceros(QStringLiteral("^0*$"));
    if (ceros.match(entero).hasMatch()) return QStringLiteral("cero");

    // From a million millions up the words go on in billones: the digits above the last twelve count them, the
    // last twelve follow as below (a billón is a million millions, as Spanish counts).
    const QString significativos = QString(entero).remove(QRegularExpression(QStringLiteral("^0+")));
    // 2000000000005 splits into "2" and "000000000005" and reads "dos billones cinco". Both parts
    // go through this method without a sign, so "menos" appears once.
    if (significativos.size() > 12) {
        const QString billones = significativos.left(significativos.size() - 12);
        const QString resto = significativos.right(12);
        QString texto = billones == QLatin1String("1") ? QStringLiteral("un billón")
                                                       : EnteroALetras(billones) + QStringLiteral(" billones");
        // A remainder of zeros is skipped, otherwise a round number would end in "cero".
        if (!ceros.match(resto).hasMatch()) texto += QLatin1Char(' ') + EnteroALetras(resto);
        if (negativo) texto = QStringLiteral("menos ") + texto;
        return texto;
    }

    // Padded to twelve digits so that the four groups can be cut at fixed places, lowest group
    // first.
    const QString digitos = vb::Right(QString(12, QLatin1Char('0')) + entero, 12);
    const QString grupos[4] = {digitos.mid(9, 3), digitos.mid(6, 3), digitos.mid(3, 3), digitos.mid(0, 3)};
    // Index of the highest group with a value; the loop stops there. One exists, since zero has
    // already returned.
    int mayor = 0;
    for (int i = 0; i < 4; ++i)
        if (grupos[i] != QLatin1String("000")) mayor = i;
    const QString sinCeros = QString(entero).remove(QRegularExpression(QStringLiteral("^0+")));
    // Compared as digit texts: the number may be longer than any integer type.
    auto mayorQue = [&](const char* limite) {
        const QString l = QString::fromLatin1(limite);
        // Without leading zeros the longer text is the larger number, and for equal lengths the
        // text order is the numeric order.
        return sinCeros.size() != l.size() ? sinCeros.size() > l.size() : sinCeros > l;
    };
    const bool millones = mayorQue("999999");
    // True from 1000000 to 1999999, where the singular replaces the words of the third group.
    const bool unMillon = millones && !mayorQue("1999999");

    QString texto;
    // For 1234, group "234" gives its words, "mil" goes in front because the next group is not
    // zero, and then "un". For 1500000 the second group gives "quinientos", "un millón" goes in
    // front of it, and the third group is skipped, as it would add another "un".
    for (int i = 0; i <= mayor; ++i) {
        if (!(i == 2 && unMillon)) texto = PalabrasGrupo(grupos[i]) + texto;
        if ((i == 0 || i == 2) && i + 1 <= 3 && grupos[i + 1] != QLatin1String("000"))
            texto = QStringLiteral(" mil ") + texto;
        if (i == 1 && millones) texto = (unMillon ? QStringLiteral("un millón ") : QStringLiteral(" millones ")) + texto;
    }
    // Empty groups and joined pieces leave runs of blanks, which become single ones here.
    texto = texto.simplified();
    if (negativo) texto = QStringLiteral("menos ") + texto;
    return texto.trimmed();
}

QString NumeroALetras(const QString& Importe, int Ancho, const std::optional<QString>& Moneda, const QString&) {
    const QString moneda = Moneda ? QLatin1Char(' ') + vb::Trim(*Moneda) + QLatin1Char(' ') : QStringLiteral(" ");
    // The workstation's separator, not the process locale's.
    const QChar separador = vb::Regional::current().decimalSeparator;
    const QString texto = QString(Importe).remove(QLatin1Char(' '));
    const int p = texto.indexOf(separador);
    QString resultado;
    bool sinSeparador = false;
    if (p >= 0) {
        // The zeros fill short cents: "5" reads as 50, "567" is cut to 56.
        const QString centavos = vb::Left(texto.mid(p + 1) + QStringLiteral("000"), 2);
        if (vb::Val(centavos) >= 1)
            resultado = EnteroALetras(texto.left(p)) + moneda + QStringLiteral("con ") + centavos + QStringLiteral("/100");
        else
            resultado = vb::RTrim(EnteroALetras(texto.left(p)) + moneda);
    } else {
        resultado = vb::RTrim(EnteroALetras(texto) + moneda);
        sinSeparador = true;
    }
    // Appends the full width in blanks before cutting, so the text comes out at exactly Ancho
    // characters.
    if (Ancho > 0) resultado = vb::Left(resultado + QString(Ancho, QLatin1Char(' ')), Ancho);
    if (sinSeparador) resultado += QStringLiteral(" con 00/100");
    return resultado;
}
