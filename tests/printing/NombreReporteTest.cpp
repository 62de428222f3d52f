// The report-file choice over a report folder of its own: the table (a workstation's row first), the files named
// after the code, the purchase file, the payment-order rows, the delivery-note form and the electronic forms.
#include "ImpresionTest.h"

#include "data/Configuracion.h"
#include "platform/suite/InfoSistema.h"
#include "printing/NombreReporte.h"

class NombreReporteTest : public ImpresionTest {
protected:
    void SetUp() override {
        ImpresionTest::SetUp();
        carpeta = tempFile(QStringLiteral("informes"));
        for (const char* f : {"FC.RPT", "cptecompras.rpt", "ws1.rpt", "ws2.rpt", "ws4.rpt", "g1.rpt", "g2.rpt",
                              "X-A.rpt", "sub/Y.RPT", "OPGX.rpt", "LIQ.rpt", "efac/eFC-E.RPT", "efac/eFC-E_SINQR.RPT",
                              "unidad/eFC-E.RPT", "RM-R.rpt", "rm/RM-R.rpt"})
            escribe(carpeta + QLatin1Char('/') + QString::fromLatin1(f), "report X\n");
        report::gImpresorReportes().setCarpetaReportes(carpeta);
        const suite::InfoSistema& info = suite::gInfoSistema();
        propia = info.NombreMaquina() + QLatin1Char('|') + info.UsuarioSistema() + QLatin1Char('|');
        ejecuta(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) VALUES "
                               "('%1X-A', 'ws1', 'ws2', '', 'ws4')").arg(propia));
        ejecuta("INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) VALUES ('X-A', 'g1', 'g2', '', '')");
        ejecuta("INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) VALUES ('W-A', 'g1', 'g2', '', '')");
        ejecuta(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('Y-A', '%1/sub/Y.RPT')").arg(carpeta));
        ejecuta("INSERT INTO TA_REPORTES (NOMBRE, Archivo, Archivo2, Archivo3, Archivo4) VALUES ('OPG-X', 'OPGX', 'OPGX', 'OPGX', 'OPGX')");
        ejecuta("INSERT INTO V_TA_CPTE (CODIGO, TALONARIO, DESCRIPCION, SISTEMA) VALUES (' NCC', 1, 'Nota de crédito de compra', 'Compras')");
        GrabaCfg(QStringLiteral("RUTA_FORMULARIOS_EFACTURA"), carpeta + QStringLiteral("/efac"));
    }
    QString en(const char* f) const { return carpeta + QLatin1Char('/') + QString::fromLatin1(f); }
    QString carpeta, propia;
};

TEST_F(NombreReporteTest, FilesOfTheTableAndOfTheCode) {
    struct Caso {
        const char* codigo;
        const char* variante;
        QString resultado;
        QStringList archivos;
    };
    const std::vector<Caso> casos{
        // No row, no FC-A.rpt: the short voucher-type file.
        {"FC-A", "", en("FC.RPT"), {en("FC.RPT"), en("FC.RPT"), en("FC.RPT"), en("FC.RPT")}},
        // No row and no file of the code: the purchase file of a purchase type (found whatever its case).
        {"NCC-B", "", en("CpteCompras.RPT"),
         {en("CpteCompras.RPT"), en("CpteCompras.RPT"), en("CpteCompras.RPT"), en("CpteCompras.RPT")}},
        // The workstation's row: an empty column is the code's own file.
        {"X-A", " ", en("ws1.rpt"), {en("ws1.rpt"), en("ws2.rpt"), en("X-A.rpt"), en("ws4.rpt")}},
        // A variant reads the general row only, as the first key: each column on its own.
        {"X-A", "PC|U", en("g1.rpt"), {en("g1.rpt"), en("g2.rpt"), en("X-A.rpt"), en("X-A.rpt")}},
        // Reached after the workstation's key, a general row's empty column repeats the one before.
        {"W-A", "", en("g1.rpt"), {en("g1.rpt"), en("g2.rpt"), en("g2.rpt"), en("g2.rpt")}},
        // A full path ending in .RPT is used as it stands.
        {"Y-A", "", en("sub/Y.RPT"), {en("sub/Y.RPT"), en("sub/Y.RPT"), en("sub/Y.RPT"), en("sub/Y.RPT")}},
        // The payment-order key without a row of its own takes the OPG-X row.
        {"liqopg", "", en("OPGX.rpt"), {en("OPGX.rpt"), en("OPGX.rpt"), en("OPGX.rpt"), en("OPGX.rpt")}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        QStringList archivos(4);
        EXPECT_EQ(NombreReporte(QString::fromLatin1(c.codigo), QString::fromLatin1(c.variante), &archivos, QString()),
                  c.resultado);
        EXPECT_EQ(archivos, c.archivos);
    }
    ejecuta("INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('LiqOpg', 'LIQ')");
    EXPECT_EQ(NombreReporte("LiqOpg", "", nullptr, ""), en("LIQ.rpt"));
    EXPECT_TRUE(op.prompts().isEmpty());
}

TEST_F(NombreReporteTest, AMissingFileIsReplacedByTheCodesOwnAfterAWarning) {
    // The warning names the file looked for, never the folder alone.
    const QString aviso = QStringLiteral("No se encuentra el Archivo ") + carpeta +
                          QStringLiteral("/e_unidr.rpt (e_unidr) "
                          "por favor verifique la configuración de Reportes\r\n Se tomara en su lugar el formulario ") +
                          carpeta + QStringLiteral("/e_unidr.rpt");
    op.answer(1, aviso);
    EXPECT_EQ(NombreReporte("e_unidr", "", nullptr, ""), en("e_unidr.rpt"));
    ASSERT_EQ(op.prompts().size(), 1);
    EXPECT_EQ(op.prompts()[0].text, aviso);
    EXPECT_EQ(op.prompts()[0].title, "Aviso al Operador");
    // One missing file is warned about once, though the result and the four copies name it; the caller that passes
    // its list learns of it.
    op.answer(1, QStringLiteral("No se encuentra el Archivo ") + en("Z-A.rpt") + QStringLiteral(" (Z-A)"));
    QStringList archivos(4);
    QSet<QString> avisados;
    EXPECT_EQ(NombreReporte("Z-A", "", &archivos, "", &avisados), en("Z-A.rpt"));
    EXPECT_EQ(archivos, QStringList(4, en("Z-A.rpt")));
    EXPECT_EQ(op.prompts().size(), 2);
    EXPECT_EQ(avisados, QSet<QString>({en("Z-A.rpt")}));
}

TEST_F(NombreReporteTest, ElectronicFormsByDateAndUnit) {
    ejecuta("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, Fecha_CPTE) VALUES ('EEFC', '000300000001E', '20210228')");
    ejecuta("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, Fecha_CPTE) VALUES ('EEFC', '000300000002E', '20210301')");
    ejecuta("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, Fecha_CPTE) VALUES ('EEFC', '009900000003E', '20210301')");
    QStringList archivos(4);
    EXPECT_EQ(NombreReporte("EEFC-E", "", &archivos, "000300000001E"), en("efac/eFC-E_SINQR.RPT"));
    EXPECT_EQ(archivos, QStringList(4, en("efac/eFC-E_SINQR.RPT")));
    EXPECT_EQ(NombreReporte("eefc-e", "", &archivos, "000300000002E"), en("efac/eFC-E.RPT"));
    // A unit that issues electronic vouchers and has a folder wins over the settings.
    ejecuta(QStringLiteral("UPDATE V_TA_UNIDADNEGOCIO SET USAEFC = 1, RUTA_REPORTE = '%1/unidad' WHERE CODIGO = '   1'").arg(carpeta));
    EXPECT_EQ(NombreReporte("EEFC-E", "", &archivos, "000300000002E"), en("unidad/eFC-E.RPT"));
    // A point of sale without a unit: the configured folder, unless the workstation's own row was found.
    EXPECT_EQ(NombreReporte("EEFC-E", "", &archivos, "009900000003E"), en("efac/eFC-E.RPT"));
    ejecuta(QStringLiteral("INSERT INTO TA_REPORTES (NOMBRE, Archivo) VALUES ('%1FC-E', 'ws1')").arg(propia));
    EXPECT_EQ(NombreReporte("EEFC-E", "", &archivos, "009900000003E"), en("ws1.rpt"));
    // A start date that cannot be read goes to the error report; leaving keeps the table's choice.
    GrabaCfg(QStringLiteral("FechaInicioeFacQR"), QStringLiteral("31/02/2021"));
    op.answer(3, QStringLiteral("FechaInicioeFacQR"));
    EXPECT_EQ(NombreReporte("EEFC-E", "", &archivos, "000300000002E"), en("ws1.rpt"));
    EXPECT_TRUE(op.prompts().last().title.contains(QLatin1String("NombreReporte$")));
}

TEST_F(NombreReporteTest, DeliveryNoteOfLetterRTakesItsUnitsForm) {
    comprobante("RM", "000100000005R");
    ejecuta(QStringLiteral("UPDATE V_TA_UNIDADNEGOCIO SET RUTA_REPORTE = '%1/rm' WHERE CODIGO = '   1'").arg(carpeta));
    QStringList archivos(4);
    EXPECT_EQ(NombreReporte("RM-R", "", &archivos, "000100000005R"), en("RM-R.rpt"));
    EXPECT_EQ(archivos, QStringList(4, en("rm/RM-R.rpt")));
    // The unit's form missing: nothing changes, and the configured folder is not tried.
    ejecuta("UPDATE V_TA_UNIDADNEGOCIO SET RUTA_REPORTE = '/no/existe' WHERE CODIGO = '   1'");
    EXPECT_EQ(NombreReporte("RM-R", "", &archivos, "000100000005R"), en("RM-R.rpt"));
    EXPECT_EQ(archivos, QStringList(4, en("RM-R.rpt")));
    // Another letter: no delivery-note rule.
    ejecuta(QStringLiteral("UPDATE V_TA_UNIDADNEGOCIO SET RUTA_REPORTE = '%1/rm' WHERE CODIGO = '   1'").arg(carpeta));
    comprobante("RM", "000100000006A");
    EXPECT_EQ(NombreReporte("RM-R", "", &archivos, "000100000006A"), en("RM-R.rpt"));
    EXPECT_EQ(archivos, QStringList(4, en("RM-R.rpt")));
}
