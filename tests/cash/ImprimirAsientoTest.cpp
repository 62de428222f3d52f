// The journal-entry printout: the selection formula, the report chosen, and the printed entry itself, read back
// from the PDF of each preview.
#include "CajaTest.h"

#include "data/OrigenReportes.h"
#include "numbering/ImprimirAsiento.h"
#include "platform/report/ImpresorReportes.h"

#include "VistaPrevia.h"

#include <QRegularExpression>

class ImprimirAsientoTest : public CajaTest {
protected:
    void SetUp() override {
        CajaTest::SetUp();
        InstalaOrigenReportes();   // the report files are the shipped ones, seeded into the program folder
    }

    // The worked expense on demo accounts, saved.
    void guardaGasto() {
        MovimientoCaja m = gasto();
        m.Cuenta = QStringLiteral("111001");
        m.CuentaContra = QStringLiteral("422001");
        ASSERT_EQ(ActualizarDatos(m), ResultadoGrabacion::Grabado);
        // Another voucher in the same file, which the selection must leave out.
        m.Numero = QStringLiteral("00000002");
        m.Importe = QStringLiteral("999,99");
        ASSERT_EQ(ActualizarDatos(m), ResultadoGrabacion::Grabado);
    }
};

TEST_F(ImprimirAsientoTest, SelectionFormulaOfAVoucherOrOfOneEntry) {
    EXPECT_EQ(SeleccionAsiento(" CJA ", "0001", "00000001", "X", "0", "0", 0),
              "{MV_ASIENTOS.TC} = ' CJA' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND {MV_ASIENTOS.NUMERO} = '00000001' AND "
              "{MV_ASIENTOS.LETRA} = 'X'");
    EXPECT_EQ(SeleccionAsiento("CJA", "0001", "00000001", "X", "0", "0", QStringLiteral("0")),
              SeleccionAsiento("CJA", "0001", "00000001", "X", "7", "9", 0));
    EXPECT_EQ(SeleccionAsiento("CJA", "0001", "00000001", "X", "12", " 15 ", QStringLiteral("2026")),
              "{MV_ASIENTOS.PERIODO} = '2026' AND {MV_ASIENTOS.TC} = ' CJA' AND {MV_ASIENTOS.SUCURSAL} = '0001' AND "
              "{MV_ASIENTOS.NUMERO} = '00000001' AND {MV_ASIENTOS.LETRA} = 'X' AND {MV_ASIENTOS.MES_OPERATIVO} = 12 "
              "AND {MV_ASIENTOS.NUMERO ASIENTO} = 15");
    EXPECT_EQ(ReporteAsiento(false, false), "Asientos");
    EXPECT_EQ(ReporteAsiento(false, true), "Asientos_80mm");
    EXPECT_EQ(ReporteAsiento(true, true), "AsientoCCosto");
}

TEST_F(ImprimirAsientoTest, TheSavedEntryIsPrintedOnA4On80mmAndWithCostCentres) {
    guardaGasto();
    ImprimirAsiento("CJA", "0001", "00000001", "X", "0", "0", 0, false, true, false);
    ImprimirAsiento("CJA", "0001", "00000001", "X", "0", "0", 0, false, true, true);
    ImprimirAsiento("CJA", "0001", "00000001", "X", "0", "0", 0, true, true, false);
    const QList<QWidget*> ventanas = report::gImpresorReportes().VentanasVistaPrevia();
    ASSERT_EQ(ventanas.size(), 3);
    const char* titulos[] = {"Vista previa - Asientos", "Vista previa - Asientos_80mm", "Vista previa - AsientoCCosto"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(titulos[i]);
        EXPECT_EQ(ventanas[i]->windowTitle(), QString::fromUtf8(titulos[i]));
        const QString texto = textoDeVistaPrevia(ventanas[i], tempFile(QStringLiteral("asiento%1.pdf").arg(i)));
        for (const char* esperado : {"Transportes del Litoral S.A.", "00000001", "Asiento 1", "111001", "Caja",
                                     "422001", "Combustibles y lubricantes", "150,50"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
        EXPECT_FALSE(texto.contains(QLatin1String("999,99"))) << texto.toStdString();
        // The payment line credited, the contra line debited (the roll puts the letter on the account's next line).
        for (const char* linea : {"111001[^\\n]*(\\n[^\\n]*)?\\bH\\b[^\\n]*150,50", "422001[^\\n]*(\\n[^\\n]*)?\\bD\\b[^\\n]*150,50"})
            EXPECT_TRUE(texto.contains(QRegularExpression(QString::fromLatin1(linea)))) << linea;
    }
    // The entry's totals are its debit side and its credit side, each on its own, not both sides added.
    const QString a4 = textoDeVistaPrevia(ventanas[0], tempFile(QStringLiteral("total.pdf")));
    EXPECT_TRUE(a4.contains(QRegularExpression(QStringLiteral("Totales del asiento\\s+Debe 150,50\\s+Haber 150,50"))))
        << a4.toStdString();
    EXPECT_FALSE(a4.contains(QLatin1String("301,00"))) << a4.toStdString();
    const QString conCentros = textoDeVistaPrevia(ventanas[2], tempFile(QStringLiteral("cc.pdf")));
    // pdftotext -layout squeezes the code's inner blanks.
    EXPECT_TRUE(conCentros.contains(QRegularExpression(QStringLiteral("C\\. costo V +7")))) << conCentros.toStdString();
    EXPECT_FALSE(report::gImpresorReportes().OpcionAsientos());   // ended by CierreImpresion
}

TEST_F(ImprimirAsientoTest, ACompanyNameMissingFromTheConfigurationPrintsBlank) {
    guardaGasto();
    ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'NOMBRE'"));
    ImprimirAsiento("CJA", "0001", "00000001", "X", "0", "0", 0, false, true, false);
    const QList<QWidget*> ventanas = report::gImpresorReportes().VentanasVistaPrevia();
    ASSERT_EQ(ventanas.size(), 1);
    const QString texto = textoDeVistaPrevia(ventanas[0], tempFile(QStringLiteral("sin.pdf")));
    EXPECT_FALSE(texto.contains(QLatin1String("Transportes")));
    EXPECT_TRUE(texto.contains(QLatin1String("422001")));
}
