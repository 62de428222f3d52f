// Amounts in words under the two workstation number formats: the separator is the workstation's, whatever the
// process locale says.
#include "printing/NumeroALetras.h"

#include "platform/vb/Regional.h"

#include <gtest/gtest.h>

namespace {

// Checks the conversion of numeric text to Spanish words, first for whole numbers and then for
// amounts with an optional currency name, hundredths and width. The two table tests run their rows
// once per regional format, and each pass holds a scope object while the converters run, because
// they take the separator from the regional settings and not from an argument. The width test
// opens no scope and so depends on the default settings reading a comma as the decimal separator.
vb::Regional puntoDecimal() {
    vb::Regional r;
    r.decimalSeparator = u'.';
    r.thousandsSeparator = u',';
    return r;
}

// 34 characters long, so a width of 30 cuts inside the number itself.
const QString kMil234 = QStringLiteral("un mil doscientos treinta y cuatro");

}  // namespace

TEST(NumeroALetras, WholeNumbersInWords) {
    const struct {
        const char* numero;
        // Decoded as UTF-8, unlike the number, because words such as "millón" carry an accent.
        const char* letras;
    } casos[] = {
        {"0", "cero"},
        {"1", "un"},
        {"16", "dieciseis"},
        {"21", "veintiun"},
        {"30", "treinta"},
        {"100", "cien"},
        {"101", "ciento un"},
        {"115", "ciento quince"},
        {"999", "novecientos noventa y nueve"},
        {"1000", "un mil"},
        {"21000", "veintiun mil"},
        {"100000", "cien mil"},
        {"1000000", "un millón"},
        {"1500000", "un millón quinientos mil"},
        {"2000001", "dos millones un"},
        {"1000000000", "un mil millones"},
        {"5000000000", "cinco mil millones"},
        {"999999999999", "novecientos noventa y nueve mil novecientos noventa y nueve millones novecientos noventa y "
                         "nueve mil novecientos noventa y nueve"},
        // A million millions and up: billones, with the twelve digits below them in words as ever.
        {"1000000000000", "un billón"},
        {"2000000000005", "dos billones cinco"},
        {"1000000000000000", "un mil billones"},
        {"-3500000000000", "menos tres billones quinientos mil millones"},
        {"-45", "menos cuarenta y cinco"},
        {"abc", "cero"},
        {"", "cero"},
    };
    for (const vb::Regional& r : {vb::Regional::argentina(), puntoDecimal()}) {
        // Must be a named object: a temporary would be destroyed at the end of this statement,
        // before any conversion ran.
        const vb::Regional::Scope scope(r);
        for (const auto& c : casos)
            EXPECT_EQ(EnteroALetras(QString::fromLatin1(c.numero)), QString::fromUtf8(c.letras))
                << c.numero << " with separator " << QString(r.decimalSeparator).toStdString();
    }
}

TEST(NumeroALetras, AmountsWithCurrencyAndCentsUnderEitherSeparator) {
    const QString pesos = QStringLiteral("Pesos");
    // Decimals decide the ending: none gives "con 00/100", an explicit ",00" gives no ending, and
    // a single digit counts as tenths, so "12,5" ends in 50/100.
    const struct {
        const char* importe;  // written with "," for the decimal separator
        bool conMoneda;
        const char* letras;
    } casos[] = {
        {"1234,56", true, "un mil doscientos treinta y cuatro Pesos con 56/100"},
        {"1234", true, "un mil doscientos treinta y cuatro Pesos con 00/100"},
        {"1234,00", true, "un mil doscientos treinta y cuatro Pesos"},
        {"-10,25", true, "menos diez Pesos con 25/100"},
        {"1 234,56", true, "un mil doscientos treinta y cuatro Pesos con 56/100"},
        {"12,5", false, "doce con 50/100"},
        {"12,345", true, "doce Pesos con 34/100"},  // cut, never rounded
        {"0,99", true, "cero Pesos con 99/100"},
        {"1000000000000,50", true, "un billón Pesos con 50/100"},
        {"abc", true, "cero Pesos con 00/100"},
    };
    for (const vb::Regional& r : {vb::Regional::argentina(), puntoDecimal()}) {
        const vb::Regional::Scope scope(r);
        for (const auto& c : casos) {
            // Under the point format "1234,56" becomes "1234.56", so one table serves both passes.
            const QString importe = QString::fromLatin1(c.importe).replace(QLatin1Char(','), r.decimalSeparator);
            // "Centavos" is passed but appears in no expected text, as cents are written as a
            // fraction over 100.
            const QString letras = c.conMoneda ? NumeroALetras(importe, 0, pesos, QStringLiteral("Centavos"))
                                               : NumeroALetras(importe);
            EXPECT_EQ(letras, QString::fromUtf8(c.letras)) << importe.toStdString();
        }
    }
    // The other separator is the workstation's thousands separator, never a decimal one.
    {
        const vb::Regional::Scope scope(puntoDecimal());
        // The comma is dropped without checking the grouping, so the digits join into 123456.
        EXPECT_EQ(NumeroALetras(QStringLiteral("1234,56"), 0, pesos),
                  "ciento veintitres mil cuatrocientos cincuenta y seis Pesos con 00/100");
    }
}

TEST(NumeroALetras, WidthPadsOrCutsBeforeTheZeroCents) {
    const QString pesos = QStringLiteral("Pesos");
    // The cut leaves "un mil doscientos treinta y cu", losing currency and cents.
    EXPECT_EQ(NumeroALetras(QStringLiteral("1234,56"), 30, pesos),
              QString(kMil234 + " Pesos con 56/100").left(30));
    const QString siete = NumeroALetras(QStringLiteral("7"), 30, pesos);
    // "siete Pesos" is padded from 11 to 30 characters, then the 11 of " con 00/100" follow,
    // exceeding the width at 41.
    EXPECT_EQ(siete, QStringLiteral("siete Pesos").leftJustified(30) + " con 00/100");
    EXPECT_EQ(siete.size(), 41);
    EXPECT_EQ(NumeroALetras(QStringLiteral("7,00"), 30, pesos), QStringLiteral("siete Pesos").leftJustified(30));
}
