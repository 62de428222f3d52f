// The voucher printer on the demo database: the workshop invoice through its purchase form to the screen and to a
// PDF file, a cash expense as its journal entries, the copies and their files, the destinations that print nothing,
// the ticket printer, the printer settings and the payment breakdown.
#include "ImpresionTest.h"
#include "ControlInformes.h"

#include "data/Configuracion.h"
#include "printing/Comandera.h"
#include "printing/ImprimirComprobante.h"
#include "printing/ObtieneImpresoraComprobante.h"
#include "printing/ObtieneMediosDePago.h"

#include <QProcess>
#include <QCoreApplication>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QThread>
#include <pwd.h>
#include <unistd.h>

class ImprimirComprobanteTest : public ImpresionTest {
protected:
    void TearDown() override {
        RegistraComandera({});
        ImpresionTest::TearDown();
    }
    // Prints as the voucher print entry does: the stored type, the trimmed type as report key, no formulas.
    int16_t imprime(const QString& tc, const QString& id, int16_t destino = 0, const QString& opcion = QString(),
                    bool* contable = nullptr, const QString& clave = QString()) {
        QStringList orden{QString()};
        QString seleccion;
        bool c = false;
        ImprimirComprobante(TCAlmacenado(tc), id, QStringLiteral("0"), clave.isEmpty() ? tc.trimmed() : clave, orden,
                            seleccion, {QString()}, destino, false, QString(), opcion, c, false);
        if (contable) *contable = c;
        ultimaSeleccion = seleccion;
        return destino;
    }
    // A printer row of a type and letter.
    static void configura(const QString& tc, const QString& letra, const QString& copias, const QString& destino,
                          const QString& usuario = QString()) {
        ejecuta(QStringLiteral("DELETE FROM TA_CONFIG_IMP_CPTE WHERE TC = '%1' AND LETRA = '%2'").arg(TCAlmacenado(tc), letra));
        ejecuta(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, "
                               "DestinoDefault) VALUES ('%1', '%2', %3, 'PDF | LPT1', '%4', '0', '%5')")
                    .arg(TCAlmacenado(tc), letra,
                         usuario.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + usuario + QLatin1Char('\''),
                         copias, destino));
    }
    QString ultimaSeleccion;
};

TEST_F(ImprimirComprobanteTest, TheWorkshopInvoicePrintsItsPurchaseFormOnScreenAndToPdf) {
    imprime("FCC", "000300001234A");
    EXPECT_EQ(ultimaSeleccion, "{C_MV_CPTE.IDCOMPROBANTE} = '000300001234A' AND {C_MV_CPTE.TC} = ' FCC'");
    ASSERT_EQ(ventanas().size(), 1);
    EXPECT_EQ(ventanas()[0]->windowTitle(), "Vista previa - CpteCompras");
    const QString pantalla = texto(ventanas()[0], tempFile(QStringLiteral("fcc.pdf")));
    if (qEnvironmentVariableIsSet("UNIDARIOS_ESCRIBE_REFERENCIA")) {
        QFile f(QStringLiteral(UNIDARIOS_FIXTURES "/printing/FCC-A.txt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pantalla.toUtf8());
    }
    EXPECT_EQ(pantalla, referencia(QStringLiteral("FCC-A.txt")));
    for (const char* t : {"Taller Diesel Santo Tomé", "0003-00001234 A", "Reparaciones y repuestos", "121.000,00",
                          "Orden de trabajo 5521", "Transportes del Litoral S.A."})
        EXPECT_TRUE(pantalla.contains(QString::fromUtf8(t))) << t;
    // The company's VAT condition: the description of its code.
    EXPECT_EQ(ValorTras(pantalla, "IVA:"), "Responsable Inscripto");
    EXPECT_EQ(ValorTras(pantalla, "Fecha:"), "16/03/2026");
    EXPECT_EQ(ValorTras(pantalla, "Neto gravado"), "100.000,00");

    report::gImpresorReportes().setArchivoDestino(tempFile(QStringLiteral("destino.pdf")));
    EXPECT_EQ(imprime("FCC", "000300001234A", report::gImpresorReportes().DestinoArchivo()), 3);
    EXPECT_EQ(ventanas().size(), 1);
    EXPECT_EQ(textoDePdf(tempFile(QStringLiteral("destino.pdf"))), pantalla);
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(ImprimirComprobanteTest, ACashExpensePrintsItsJournalEntriesOnePreviewEach) {
    bool contable = false;
    imprime("CJA", "000100000001X", 0, QString(), &contable);
    EXPECT_TRUE(contable);
    ASSERT_EQ(ventanas().size(), 1);
    EXPECT_EQ(ventanas()[0]->windowTitle(), "Vista previa - Asientos");
    const QString asiento = texto(ventanas()[0], tempFile(QStringLiteral("a1.pdf")));
    for (const char* t : {"Asiento 1", "Gasoil JHU604", "342.510,20", "Combustibles y lubricantes"})
        EXPECT_TRUE(asiento.contains(QString::fromUtf8(t))) << t << asiento.toStdString();
    EXPECT_FALSE(asiento.contains(QLatin1String("AD118TZ")));

    // A second entry of the same voucher (a correction in April): two previews, one per entry.
    ejecuta("INSERT INTO MV_ASIENTOS (FECHA, MES_OPERATIVO, [NUMERO ASIENTO], CUENTA, SECUENCIA, [DEBE-HABER], IMPORTE, "
            "PERIODO, TC, SUCURSAL, NUMERO, LETRA, TIPO_REG, DETALLE) VALUES ('20260402', 4, 9999, '422001', 1, 'H', 10, "
            "2026, ' CJA', '0001', '00000001', 'X', 'CAJ', 'Ajuste JHU604')");
    for (QWidget* w : ventanas()) delete w;
    imprime("CJA", "000100000001X");
    ASSERT_EQ(ventanas().size(), 2);
    EXPECT_TRUE(texto(ventanas()[1], tempFile(QStringLiteral("a2.pdf"))).contains(QLatin1String("Ajuste JHU604")));
    // "RN" counts as accounting without a type row: no entries, nothing printed, no message.
    for (QWidget* w : ventanas()) delete w;
    imprime("RN", "000100000001X", 0, QString(), &contable);
    EXPECT_TRUE(contable);
    EXPECT_TRUE(ventanas().isEmpty());
    EXPECT_TRUE(op.prompts().isEmpty());
}

class CopiasTest : public ImprimirComprobanteTest {
protected:
    void SetUp() override {
        ImprimirComprobanteTest::SetUp();
        comprobante("FC", "000100000010A");
        fila(ClaveEstacion(), "FC", "000100000010A", "Linea propia");
        fila(QStringLiteral("OTRO|PUESTO"), "FC", "000100000010A", "Linea ajena");
        const QString carpeta = report::gImpresorReportes().CarpetaReportes();
        for (int i = 1; i <= 4; ++i) {
            archivos << carpeta + QStringLiteral("/Copia%1.rpt").arg(i);
            escribe(archivos.last(),
                    QStringLiteral("report Copia%1\ntable AUX_MV_CPTE\ntable V_MV_CPTE inner link {AUX_MV_CPTE.TC} = "
                                   "{V_MV_CPTE.TC} and {AUX_MV_CPTE.IdComprobante} = {V_MV_CPTE.IDCOMPROBANTE}\n"
                                   "formula Encabezado = \"\"\nsection detail 6\ntext 0 0 180 6 \"Copia%1 "
                                   "{@Encabezado} {AUX_MV_CPTE.COLUMNA1} {@PieDePagina}|\"\n")
                        .arg(i)
                        .toUtf8());
        }
        ejecuta(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) VALUES "
                               "('FC-A', '%1', '%2', '%3', '%4')")
                    .arg(archivos[0], archivos[1], archivos[2], archivos[3]));
    }
    QStringList titulos() const {
        QStringList t;
        for (QWidget* w : ventanas()) t << w->windowTitle().mid(QStringLiteral("Vista previa - ").size());
        return t;
    }
    QStringList archivos;
};

TEST_F(CopiasTest, SixCopiesOverFourFilesShowEachFormOnceOnScreen) {
    configura("FC", "A", "6", "Pantalla");
    EXPECT_EQ(imprime("FC", "000100000010A", -1), 0);
    EXPECT_EQ(titulos(), QStringList({"Copia1", "Copia2", "Copia3", "Copia4"}));
    const char* leyendas[] = {"ORIGINAL", "DUPLICADO", "TRIPLICADO", "TRIPLICADO"};
    for (int i = 0; i < 4; ++i) {
        const QString t = texto(ventanas()[i], tempFile(QStringLiteral("c%1.pdf").arg(i)));
        // The workstation's own row only, and the invoice's payment footer of seven blanks.
        EXPECT_TRUE(t.contains(QStringLiteral("Copia%1 %2 Linea propia").arg(i + 1).arg(QLatin1String(leyendas[i]))))
            << t.toStdString();
        EXPECT_FALSE(t.contains(QLatin1String("ajena")));
    }
    // One file for every copy: shown once.
    for (QWidget* w : ventanas()) delete w;
    ejecuta(QStringLiteral("UPDATE TA_REPORTES SET Archivo2 = '%1', Archivo3 = '%1', Archivo4 = '%1'").arg(archivos[0]));
    imprime("FC", "000100000010A", -1);
    EXPECT_EQ(titulos(), QStringList({"Copia1"}));
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(CopiasTest, AMissingSecondFileIsReportedOnceAndTheThirdCopyPrints) {
    configura("FC", "A", "3", "Pantalla");
    ejecuta("UPDATE TA_REPORTES SET Archivo2 = '/no/existe/Copia2.rpt'");
    op.answer(1, QStringLiteral("No se encuentra el Archivo /no/existe/Copia2.rpt (FC-A)"));
    op.answer(1, QStringLiteral("No se encuentra el Formulario "));
    imprime("FC", "000100000010A", -1);
    EXPECT_EQ(titulos(), QStringList({"Copia1", "Copia3"}));
    int faltantes = 0;
    for (const ui::Prompt& p : op.prompts())
        if (p.text.startsWith(QLatin1String("No se encuentra el Formulario "))) {
            ++faltantes;
            EXPECT_EQ(p.title, "Atención");
            EXPECT_EQ(p.buttons, ui::vbInformation);
        }
    EXPECT_EQ(faltantes, 1);
}

// A certificate prints its bare key; when the report folder lacks it, the warning names the file looked for.
TEST_F(CopiasTest, AMissingCertificateFormIsToldByItsFile) {
    configura("OPG", "X", "1", "Pantalla");
    op.answer(1, QStringLiteral("No se encuentra el Formulario "));
    imprime("OPG", "000100000051X", -1, QString(), nullptr, QStringLiteral("RETSUSS"));
    EXPECT_TRUE(ventanas().isEmpty());
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_EQ(op.prompts()[0].text, QStringLiteral("No se encuentra el Formulario ") +
                                         report::gImpresorReportes().CarpetaReportes() + QStringLiteral("/RETSUSS.rpt"));
}

TEST_F(CopiasTest, DestinationsThatPrintNothing) {
    struct Caso {
        const char* copias;
        const char* destino;
        bool mensaje;
    };
    for (const Caso& c : std::vector<Caso>{{"1", "Selectivo", false},
                                           {"1", "Controlador Fiscal:", false},
                                           {"-2", "Pantalla", false},
                                           {"1", "Comandera : Cocina", true}}) {
        SCOPED_TRACE(c.destino);
        configura("FC", "A", QString::fromLatin1(c.copias), QString::fromLatin1(c.destino));
        if (c.mensaje) op.answer(1, QStringLiteral("No se ha configurado una comandera en este equipo"));
        imprime("FC", "000100000010A", -1);
        EXPECT_TRUE(ventanas().isEmpty());
    }
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_EQ(op.prompts()[0].title, "Aviso al operador!!! - 7");
    // A registered ticket printer gets the voucher: the kitchen part of a "PECO".
    QString recibido;
    RegistraComandera([&](const QString& tc, const QString& id, const QString& destino, bool cocina, bool barra) {
        recibido = QStringLiteral("%1|%2|%3|%4|%5").arg(tc, id, destino).arg(cocina).arg(barra);
    });
    configura("PECO", "A", "1", "Comandera : Cocina");
    escribe(report::gImpresorReportes().CarpetaReportes() + QStringLiteral("/COMANDA_COCINA.rpt"), "report Comanda\n");
    imprime("PECO", "000100000010A", -1);
    EXPECT_EQ(recibido, "PE|000100000010A|Comandera : Cocina|1|0");
    EXPECT_TRUE(ventanas().isEmpty());
}

TEST_F(CopiasTest, ElectronicCopiesComeFromTheSettingAndOneChosenFilePrintsOnce) {
    // The copies' own files, not the demo's folder of electronic forms.
    GrabaCfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"), QString(), QString(), false, QStringLiteral("DATOS"), true, true);
    configura("FC", "A", "1", "Pantalla");
    ejecuta("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, Fecha_CPTE) VALUES ('  FC', '000100000010A', '20260401')");
    GrabaCfg(QStringLiteral("copias_efactura"), QStringLiteral("3"));
    imprime("FC", "000100000010A", -1);
    EXPECT_EQ(titulos(), QStringList({"Copia1", "Copia2", "Copia3"}));
    const QString t = texto(ventanas()[1], tempFile(QStringLiteral("e.pdf")));
    // The business unit's company data instead of the copy caption.
    EXPECT_TRUE(t.contains(QStringLiteral("Copia2 Ruta 11 km 455, Santa Fe Linea propia"))) << t.toStdString();
    for (QWidget* w : ventanas()) delete w;
    // Zero copies in the setting print one.
    GrabaCfg(QStringLiteral("copias_efactura"), QStringLiteral("0"));
    imprime("FC", "000100000010A", -1);
    EXPECT_EQ(titulos(), QStringList({"Copia1"}));
    for (QWidget* w : ventanas()) delete w;
    // One chosen file, once, without a copy caption.
    imprime("FC", "000100000010A", -1, archivos[3]);
    EXPECT_EQ(titulos(), QStringList({"Copia4"}));
    op.answer(1, QStringLiteral("No se encuentra el Formulario /no/hay.rpt"));
    imprime("FC", "000100000010A", -1, QStringLiteral("/no/hay.rpt"));
    EXPECT_EQ(ventanas().size(), 1);
}

TEST_F(CopiasTest, AFailingCopyAsksAndTheAnswerDecides) {
    configura("FC", "A", "2", "Pantalla");
    escribe(archivos[0], QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1 binario", 16));
    // Ignore: the next copy prints.
    op.answer(5, QStringLiteral("Copia1.rpt"));
    imprime("FC", "000100000010A", -1);
    EXPECT_EQ(titulos(), QStringList({"Copia2"}));
    EXPECT_TRUE(op.prompts()[0].title.contains(QLatin1String("ImprimirComprobante")));
    for (QWidget* w : ventanas()) delete w;
    // Abort: no further copy.
    op.answer(3, QStringLiteral("Copia1.rpt"));
    imprime("FC", "000100000010A", -1);
    EXPECT_TRUE(ventanas().isEmpty());
}

TEST_F(CopiasTest, AnUnknownPrinterIsReportedAndNothingStagedIsLost) {
    configura("FC", "A", "2", "Impresora");
    ejecuta("UPDATE TA_CONFIG_IMP_CPTE SET impresora = 'NoExiste' WHERE TC = '  FC'");
    op.answer(5, QStringLiteral("NoExiste"));
    op.answer(3, QStringLiteral("NoExiste"));
    EXPECT_EQ(imprime("FC", "000100000010A", -1), report::gImpresorReportes().DestinoImpresora());
    // A text without "|" is the printer's name; the second copy's failure left the routine.
    EXPECT_EQ(report::gImpresorReportes().NombreImpresora(), "NoExiste");
    EXPECT_EQ(op.prompts().size(), 2);
    EXPECT_EQ(filas(ClaveEstacion()), 1);
}

TEST_F(ImprimirComprobanteTest, PrinterSettingsOfTheWorkstationOrTheGeneralRow) {
    const auto lee = [](const QString& usuario) {
        QString impresora = QStringLiteral("x"), destino = QStringLiteral("antes"), u = usuario;
        int16_t copias = 9, lineas = 7;
        ObtieneImpresoraComprobante(QStringLiteral("fcc"), QStringLiteral("A"), impresora, copias, lineas, destino, u);
        return QStringLiteral("%1/%2/%3/%4/%5").arg(impresora).arg(copias).arg(lineas).arg(destino, u);
    };
    EXPECT_EQ(lee(QStringLiteral("PC9|ANA")), "/1/0/Pantalla/PC9|ANA");
    // The workstation's row wins even empty; matched without regard to case.
    ejecuta("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias) VALUES (' FCC', 'A', 'pc9|ana', ' HP | USB1 ', '2.5')");
    EXPECT_EQ(lee(QStringLiteral("PC9|ANA")), "HP | USB1/2/0//PC9|ANA");
    ejecuta("DELETE FROM TA_CONFIG_IMP_CPTE WHERE TC = ' FCC'");
    EXPECT_EQ(lee(QStringLiteral("PC9|ANA")), "/0/7/antes/PC9|ANA");
    // No row at all: one copy to the caller's destination (0 when it asked for the configured one).
    EXPECT_EQ(imprime("FCC", "000300001234A", -1), 0);
    EXPECT_EQ(ventanas().size(), 1);
}

TEST_F(ImprimirComprobanteTest, PaymentBreakdownOfTheFirstAppliedReceipt) {
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO) VALUES ('111003', 'Caja chica', 'EF')");
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO) VALUES ('111004', 'Visa', 'TJ')");
    ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO) VALUES ('111005', 'Transferencia', 'DB')");
    ejecuta("INSERT INTO MV_APLICACION (tc, sucursal, numero, letra, sucursal_origen, numero_origen, letra_origen) "
            "VALUES ('CBCT', '0001', '00000050', 'X', '0001', '00000010', 'A')");
    ejecuta("INSERT INTO MV_APLICACION (tc, sucursal, numero, letra, sucursal_origen, numero_origen, letra_origen) "
            "VALUES ('CBCT', '0001', '00000051', 'X', '0001', '00000010', 'A')");
    const auto linea = [](const char* numero, const char* cuenta, const char* dh, const char* importe) {
        ejecuta(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, [DEBE-HABER], IMPORTE, "
                               "PERIODO, MES_OPERATIVO, [NUMERO ASIENTO], TIPO_REG, SECUENCIA) VALUES ('CBCT', '0001', "
                               "'%1', 'X', '%2', '%3', %4, 2026, 5, %5, 'REC', (SELECT COUNT(*) FROM MV_ASIENTOS))")
                    .arg(QLatin1String(numero), QLatin1String(cuenta), QLatin1String(dh), QLatin1String(importe))
                    .arg(QLatin1String(numero).toInt()));
    };
    linea("00000050", "111001", "D", "50");
    linea("00000050", "111003", "D", "25");     // two cash accounts: EFECTIVO
    linea("00000050", "111002", "D", "100");
    linea("00000050", "111002", "H", "30");     // cheque 100 less 30, one account: its description
    linea("00000050", "111004", "D", "40");
    linea("00000050", "111005", "D", "5");      // another code: OTROS... one line keeps its description
    linea("00000050", "422001", "H", "190");    // no means of payment: not read
    linea("00000051", "111001", "D", "999");    // the second receipt is not read
    const MediosDePago m = ObtieneMediosDePago(QStringLiteral("FC"), QStringLiteral("000100000010A"));
    EXPECT_EQ(m.DescripcionEfectivo, "EFECTIVO");
    EXPECT_EQ(m.ImporteEfectivo, vb::Currency::fromInt(75));
    EXPECT_EQ(m.DescripcionCheque, "Banco Nación cuenta corriente");
    EXPECT_EQ(m.ImporteCheque, vb::Currency::fromInt(70));
    EXPECT_EQ(m.DescripcionTarjeta, "Visa");
    EXPECT_EQ(m.ImporteTarjeta, vb::Currency::fromInt(40));
    EXPECT_EQ(m.DescripcionOtros, "Transferencia");
    EXPECT_EQ(m.ImporteOtros, vb::Currency::fromInt(5));
    // A proforma looks for its own kind of receipt: none here.
    const MediosDePago p = ObtieneMediosDePago(QStringLiteral("FP"), QStringLiteral("000100000010A"));
    EXPECT_TRUE(p.DescripcionEfectivo.isEmpty());
    EXPECT_EQ(p.ImporteEfectivo, vb::Currency());
}

// A private CUPS scheduler with a cups-pdf queue (scripts/cola-cups-pdf.sh), stopped when the test ends.
class ColaCups {
public:
    explicit ColaCups(const QString& carpeta) : carpeta_(carpeta) {
        QProcess p;
        p.start(QStringLiteral("bash"), {QStringLiteral(UNIDARIOS_SCRIPTS "/cola-cups-pdf.sh"), carpeta});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            motivo_ = QString::fromUtf8(p.readAllStandardError()).trimmed();
            if (motivo_.isEmpty()) motivo_ = QStringLiteral("no se pudo crear la cola de CUPS");
            return;
        }
        socket_ = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    // Stopped by the script too: an ordinary user's scheduler runs as root, through sudo.
    ~ColaCups() {
        QProcess::execute(QStringLiteral("bash"),
                          {QStringLiteral(UNIDARIOS_SCRIPTS "/cola-cups-pdf.sh"), QStringLiteral("--parar"), carpeta_});
        QDir(carpeta_).removeRecursively();
    }
    QString socket() const { return socket_; }
    QString motivo() const { return motivo_; }

private:
    QString carpeta_, socket_, motivo_;
};

TEST_F(ImprimirComprobanteTest, ThePrinterDestinationReachesARealCupsQueue) {
    // Outside the test's private folder: the scheduler's filters run as another user.
    const ColaCups cola(QStringLiteral("/tmp/unidarios-cups-%1").arg(QCoreApplication::applicationPid()));
    if (cola.socket().isEmpty()) GTEST_SKIP() << cola.motivo().toStdString();
    qputenv("CUPS_SERVER", cola.socket().toUtf8());
    bool vista = false;
    for (const QPrinterInfo& p : QPrinterInfo::availablePrinters()) vista |= p.printerName() == QLatin1String("UnidariosPDF");
    if (!vista) GTEST_SKIP() << "this process read its printers from another CUPS server first (run the test alone)";
    // cups-pdf writes the job into the PDF folder of the submitting user's home (the real one, not the test's HOME).
    const passwd* pw = getpwuid(geteuid());
    ASSERT_NE(pw, nullptr);
    const QDir salida(QString::fromLocal8Bit(pw->pw_dir) + QStringLiteral("/PDF"));
    const QDateTime desde = QDateTime::currentDateTime().addSecs(-1);
    configura("FCC", "A", "1", "Impresora");
    ejecuta("UPDATE TA_CONFIG_IMP_CPTE SET impresora = ' UnidariosPDF | LPT1 ' WHERE TC = ' FCC'");
    EXPECT_EQ(imprime("FCC", "000300001234A", -1), report::gImpresorReportes().DestinoImpresora());
    EXPECT_EQ(report::gImpresorReportes().NombreImpresora(), "UnidariosPDF");
    EXPECT_TRUE(op.prompts().isEmpty()) << op.prompts().value(0).text.toStdString();
    // The job arrives as a PDF named after its report. cups-pdf distils it again through PostScript, which loses the
    // fonts' Unicode maps, so the words cannot be read back: its pages and its lines are checked against the
    // screen's text instead.
    QString archivo;
    for (int i = 0; i < 300 && archivo.isEmpty(); ++i) {
        QThread::msleep(100);
        for (const QFileInfo& f : salida.entryInfoList({QStringLiteral("CpteCompras*.pdf")}, QDir::Files))
            if (f.lastModified() >= desde && f.size() > 0) archivo = f.absoluteFilePath();
    }
    ASSERT_FALSE(archivo.isEmpty()) << "la cola no entregó el PDF";
    QThread::msleep(500);  // written whole
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {archivo});
    info.waitForFinished(30000);
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
    const auto lineas = [](const QString& t) {
        int n = 0;
        for (const QString& l : t.split(QLatin1Char('\n')))
            if (!l.trimmed().isEmpty()) ++n;
        return n;
    };
    EXPECT_EQ(lineas(textoDePdf(archivo)), lineas(referencia(QStringLiteral("FCC-A.txt"))));
    QFile::remove(archivo);
}
