// The stager's framing sections on the demo database: header values of each kind of voucher, the header row, the
// section title band for every band height, and the batch-summary row.
#include "ImpresionTest.h"

#include "printing/GeneraAuxiliarComprobantes.h"
#include "printing/SeccionesComprobante.h"

#include "data/Configuracion.h"
#include "data/Globales.h"
#include "platform/suite/UtilTextos.h"

class SeccionesTest : public ImpresionTest {
protected:
    // A voucher with its amount, currency and tax-authority code.
    static void factura(const QString& tc, const QString& id, const QString& importe, const QString& moneda,
                        const QString& codAfip) {
        comprobante(tc, id);
        ejecuta(QStringLiteral("UPDATE V_MV_CPTE SET IMPORTE = %1, MONEDA = %2, CODCPTEAFIP = %3 WHERE TC = '%4' "
                               "AND IDCOMPROBANTE = '%5'")
                    .arg(importe, moneda, codAfip, TCAlmacenado(tc), id));
    }
    static void cae(const QString& tc, const QString& id, const QString& codigo) {
        ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE, CAE) VALUES ('%1', '%2', '%3')")
                    .arg(TCAlmacenado(tc), id, codigo));
    }
    static void observacion(const QString& tc, const QString& id, const QString& tipo, const QString& texto,
                            const QString& importes = QStringLiteral("NULL, NULL, NULL, NULL")) {
        ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION, "
                               "IMPORTE, IMPORTE_S_IVA, FECHAVJ, NROVIAJE) VALUES ('%1', '%2', 0, '%3', '%4', %5)")
                    .arg(TCAlmacenado(tc), id, tipo, QString(texto).replace(QLatin1Char('\''), QStringLiteral("''")),
                         importes));
    }
    // Columns of the workstation's rows of a voucher, in ID order, joined by "|" per row.
    static QStringList columnas(const QString& id, const QString& lista) {
        QStringList filas;
        ado::Recordset rs;
        gDB().AbrirRecordset(
            QStringLiteral("SELECT %1 FROM AUX_MV_CPTE WHERE IdComprobante = '%2' ORDER BY ID").arg(lista, id), rs);
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList f;
            for (int i = 0; i < rs.Fields().Count(); ++i) f << suite::gUtilTextos().ValorTexto(rs.Fields(i).Value());
            filas << f.join(QLatin1Char('|'));
        }
        return filas;
    }
    // Stages one voucher and answers what the stager kept of it.
    ComprobanteEnStaging stage(const QString& tc, const QString& id, const QString& idTarea = QString()) {
        QString t = tc;
        GeneraAuxiliarComprobantes(contexto(), t, id.mid(0, 4), id.mid(4, 8), id.mid(12, 1), "0", 3, "", "", "", "", {},
                                   {}, idTarea);
        EXPECT_EQ(ComprobantesEnStaging().size(), 1);
        return ComprobantesEnStaging().value(0);
    }
    // The Tipo of the workstation's rows of a voucher, in ID order.
    static QStringList tipos(const QString& id) {
        QStringList t;
        ado::Recordset rs;
        gDB().AbrirRecordset(QStringLiteral("SELECT Tipo FROM AUX_MV_CPTE WHERE IdComprobante = '%1' ORDER BY ID").arg(id), rs);
        for (; !rs.Eof(); rs.MoveNext()) t << vb::CStr(rs.Fields(0).Value());
        return t;
    }
    // The fixed state of a voucher, as the stager holds it, for the band routines called directly.
    ComprobanteEnStaging estado(int16_t lineas) {
        ComprobanteEnStaging c;
        c.Estacion = contexto().Estacion;
        c.TC = TCAlmacenado("FC");
        c.Sucursal = "0001";
        c.Numero = "00000020";
        c.Letra = "B";
        c.IdComplemento = "0";
        c.Lineas = lineas;
        return c;
    }
    // This workstation's context, or that of the workstation the test plays.
    ContextoImpresion contexto() const {
        const ContextoImpresion c = ContextoImpresion::DelPuesto();
        return estacion.isEmpty() ? c : c.ConEstacion(estacion);
    }
    QString estacion;
};

TEST_F(SeccionesTest, HeaderValuesByVoucherKind) {
    factura("FC", "000100000010A", "1500.50", "'   2'", "1");
    cae("FC", "000100000010A", "74123456789012");
    factura("FC", "000100000011A", "1234", "NULL", "1");
    factura("FCE", "000100000012A", "100", "'   0'", "206");
    cae("FCE", "000100000012A", "99999999999999");
    factura("NC", "000100000013B", "0.5", "'   1'", "3");

    const ComprobanteEnStaging dolares = stage("FC", "000100000010A");
    EXPECT_EQ(dolares.CAE, "74123456789012");
    EXPECT_FALSE(dolares.EsFCE);
    EXPECT_EQ(dolares.Moneda, "   2");
    EXPECT_EQ(dolares.ImporteEnLetras, QString::fromUtf8("un mil quinientos Dólares con 50/100"));
    EXPECT_EQ(dolares.Where, " WHERE TC = '  FC' AND IDCOMPROBANTE = '000100000010A' AND IDCOMPLEMENTO = 0");

    const ComprobanteEnStaging sinCae = stage("FC", "000100000011A");
    EXPECT_EQ(sinCae.CAE, "");
    EXPECT_EQ(sinCae.Moneda, "1");
    EXPECT_EQ(sinCae.ImporteEnLetras, "un mil doscientos treinta y cuatro Pesos con 00/100");

    // A credit invoice reads no authorisation here, whatever the electronic table holds.
    const ComprobanteEnStaging fce = stage("fce", "000100000012A");
    EXPECT_EQ(fce.CAE, "");
    EXPECT_TRUE(fce.EsFCE);
    EXPECT_EQ(fce.ImporteEnLetras, "cien Pesos con 00/100");

    const ComprobanteEnStaging nc = stage("NC", "000100000013B");
    EXPECT_EQ(nc.ImporteEnLetras, "cero Pesos con 50/100");
    EXPECT_EQ(nc.Sucursal + "|" + nc.Numero + "|" + nc.Letra, "0001|00000013|B");

    for (const auto& [codigo, fceEsperado] : std::initializer_list<std::pair<const char*, bool>>{
             {"201", true}, {"206", true}, {"213", true}, {"204", false}, {"209", false}, {"1", false}, {"", false}})
        EXPECT_EQ(EsCodigoFCE(QString::fromLatin1(codigo)), fceEsperado) << codigo;
    EXPECT_TRUE(op.unexpected().isEmpty());
}

TEST_F(SeccionesTest, HeaderRowIsTheVouchersFirstRowWithItsFirstObservation) {
    estacion = QStringLiteral("pc-01|ana");
    comprobante("FC", "000100000010A");
    comprobante("FC", "000100000011A");
    observacion("FC", "000100000011A", "EN", "Entregar en depósito de O'Higgins");
    observacion("FC", "000100000011A", "EN", "segunda");

    stage("FC", "000100000010A");
    EXPECT_EQ(tipos("000100000010A"), QStringList({""}));
    EXPECT_EQ(vb::CStr(valor("SELECT Encabezado FROM AUX_MV_CPTE")), ".");
    EXPECT_EQ(vb::CStr(valor("SELECT Usuario FROM AUX_MV_CPTE")), "PC-01|ANA");

    stage("FC", "000100000011A");
    EXPECT_EQ(vb::CStr(valor("SELECT Encabezado FROM AUX_MV_CPTE WHERE Tipo = ''")),
              QString::fromUtf8("Entregar en depósito de O'Higgins"));
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE Tipo = ''"), 1);

    // A task sheet gets no header row (only the band of the task's diary).
    stage("FC", "000100000011A", "7");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE Tipo = ''"), 0);
}

TEST_F(SeccionesTest, TitleBandShapesByLineCount) {
    estacion = QStringLiteral("PC-01|ana");
    const char* formas[] = {"M", "M", "3M", "3M3", "33M3", "33M33"};
    for (int16_t lineas = 0; lineas <= 5; ++lineas) {
        ejecuta("DELETE FROM AUX_MV_CPTE");
        ComprobanteEnStaging c = estado(lineas);
        c.TituloSeccion = QString::fromUtf8("Insumos - Materiales Utilizados - Productos (Sin Preparación) 'x'");
        InsertaTituloSeccion(c);
        EXPECT_EQ(tipos("000100000020B").join(""), formas[lineas]) << lineas;
    }
    // Every row carries the voucher's key; the title row its title whole.
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE Usuario = 'PC-01|ANA' AND TC = '  FC' AND "
                     "IdComprobante = '000100000020B' AND IdComplemento = '0'"),
              5);
    EXPECT_EQ(vb::CStr(valor("SELECT Seccion FROM AUX_MV_CPTE WHERE Tipo = 'M'")),
              QString::fromUtf8("Insumos - Materiales Utilizados - Productos (Sin Preparación) 'x'"));
}

TEST_F(SeccionesTest, BatchSummaryRowOnlyForABatchText) {
    ComprobanteEnStaging c = estado(3);
    c.TextoLotes = QStringLiteral("   ");
    InsertaRenglonLotes(c);
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM AUX_MV_CPTE"), 0);
    c.TextoLotes = QStringLiteral("L1 L'2");
    InsertaRenglonLotes(c);
    EXPECT_EQ(tipos("000100000020B"), QStringList({"ZZ"}));
    EXPECT_EQ(vb::CStr(valor("SELECT Seccion FROM AUX_MV_CPTE")), "L1 L'2");
}

TEST_F(SeccionesTest, OtherConceptsInIdOrderWithTheirAmountsByLetterAndSetting) {
    gGlobales().gCantidadDecimales = QStringLiteral("2");
    comprobante("FC", "000100000030A");
    comprobante("FC", "000100000031B");
    comprobante("FC", "000100000032B");
    observacion("FC", "000100000030A", "OC", "  Flete de O'Brien  ", "121, 100, '20261205', NULL");
    observacion("FC", "000100000030A", "OC", "Seguro", "0, 0, NULL, 'V-17'");
    observacion("FC", "000100000030A", "OC", "Peaje", "50, 0, NULL, NULL");
    observacion("FC", "000100000031B", "OC", "Flete", "121, 100, NULL, NULL");
    observacion("FC", "000100000031B", "OC", "Peaje", "50, 0, NULL, NULL");

    const QString cols = QStringLiteral("Tipo, Seccion, Columna1, Columna2, Columna3, Columna4, Columna5, Columna6, "
                                        "Columna7, Columna8, Columna12, Columna13");
    stage("FC", "000100000030A");
    EXPECT_EQ(columnas("000100000030A", cols),
              QStringList({QString(11, QLatin1Char('|')) /* header row */, "3" + QString(11, QLatin1Char('|')),
                           "M|Otros Conceptos - Observaciones - Comentarios" + QString(10, QLatin1Char('|')),
                           "3" + QString(11, QLatin1Char('|')),
                           "OC|||Flete de OBrien|0|0|0|100,00|100,00|0|05/12/2026|",
                           "OC|||Seguro|0|0|0|0,00|0,00|0||V-17",
                           "OC|||Peaje|0|0|0|0,00|0,00|0||"}));

    // "SI" in any case blanks zero amounts; letter B prints the amount with VAT.
    GrabaCfg(QStringLiteral("IgnoraImportesCeroEnOC"), QStringLiteral("si"));
    stage("FC", "000100000031B");
    EXPECT_EQ(columnas("000100000031B", "Columna6, Columna7").mid(4),
              QStringList({"121,00|100,00", "50,00|"}));
    stage("FC", "000100000030A");
    EXPECT_EQ(columnas("000100000030A", "Columna6, Columna7").mid(4), QStringList({"100,00|100,00", "|", "|"}));
    // A blank in front of the setting turns it off.
    GrabaCfg(QStringLiteral("IgnoraImportesCeroEnOC"), QStringLiteral(" SI"), QString(), false,
             QStringLiteral("DATOS"), false);
    stage("FC", "000100000031B");
    EXPECT_EQ(columnas("000100000031B", "Columna6, Columna7").mid(4), QStringList({"121,00|100,00", "50,00|0,00"}));

    // No other concept: no band. A task sheet: no other concept (only the band of the task's diary).
    stage("FC", "000100000032B");
    EXPECT_EQ(tipos("000100000032B"), QStringList({""}));
    stage("FC", "000100000031B", "7");
    EXPECT_EQ(tipos("000100000031B"), QStringList({"3", "M", "3"}));
}

TEST_F(SeccionesTest, FooterRowIsTheLastRowWithTheFirstFooterObservation) {
    comprobante("FC", "000100000040A");
    comprobante("FC", "000100000041A");
    observacion("FC", "000100000040A", "PP", "Pagadero en la cuenta de D'Angelo");
    observacion("FC", "000100000040A", "PP", "segunda");
    observacion("FC", "000100000040A", "OC", "Flete", "10, 10, NULL, NULL");
    stage("FC", "000100000040A");
    const QStringList filas = columnas("000100000040A", "Tipo, PieDePagina");
    EXPECT_EQ(filas.last(), "|Pagadero en la cuenta de D'Angelo");
    EXPECT_EQ(filas.filter(QStringLiteral("|Pagadero")).size(), 1);
    EXPECT_EQ(filas.size(), 6);  // header, band of three, the other concept, footer

    stage("FC", "000100000041A");
    EXPECT_EQ(columnas("000100000041A", "Tipo, PieDePagina"), QStringList({"|"}));
    stage("FC", "000100000040A", "7");
    EXPECT_EQ(tipos("000100000040A"), QStringList({"3", "M", "3"}));
}

TEST_F(SeccionesTest, VoucherWideColumnsOnEveryRowOfTheVoucherOnly) {
    estacion = QStringLiteral("PC-01|ANA");
    factura("FC", "000100000050A", "1234.56", "'   1'", "1");
    factura("FC", "000100000051A", "7", "'   1'", "1");
    ejecuta("UPDATE V_MV_CPTE SET UNEGOCIO = '   2' WHERE IDCOMPROBANTE = '000100000051A'");
    factura("FC", "000100000052A", "7", "'   1'", "1");
    ejecuta("UPDATE V_MV_CPTE SET UNEGOCIO = NULL WHERE IDCOMPROBANTE = '000100000052A'");
    observacion("FC", "000100000050A", "EN", "Retira Juan D'Alessandro");
    observacion("FC", "000100000050A", "OC", "Flete", "10, 10, NULL, NULL");
    observacion("FC", "000100000050A", "PP", "Gracias");
    GrabaCfg(QStringLiteral("FormaDePago_UN_1"), QStringLiteral("x"), QStringLiteral("  Contado  "));

    QString tc = QStringLiteral("FC");
    GeneraAuxiliarComprobantes(contexto(), tc, "0001", "00000050", "A", "0", 3, "0001", "00000052", "A", "0", {}, {},
                               "");
    ASSERT_EQ(ComprobantesEnStaging().size(), 3);
    // Every row of the first voucher, the apostrophe text included.
    const QStringList primera = columnas("000100000050A", "IMPORTEENLETRAS, Encabezado, FormaDePago");
    ASSERT_EQ(primera.size(), 6);
    for (const QString& f : primera)
        EXPECT_EQ(f, " un mil doscientos treinta y cuatro Pesos con 56/100|Retira Juan D'Alessandro|" +
                         QStringLiteral("Contado").leftJustified(250));
    // A unit without the setting: 250 blanks; no unit: the column is left alone.
    EXPECT_EQ(columnas("000100000051A", "IMPORTEENLETRAS, Encabezado, FormaDePago"),
              QStringList({" siete Pesos con 00/100|.|" + QString(250, QLatin1Char(' '))}));
    EXPECT_EQ(columnas("000100000052A", "Encabezado, FormaDePago"), QStringList({".|"}));

    // A task sheet: rows already staged for the voucher get the amount and payment form, not the header text.
    ejecuta("DELETE FROM AUX_MV_CPTE");
    fila(QStringLiteral("PC-01|ANA"), "FC", "000100000050A", "tarea");
    GeneraAuxiliarComprobantes(contexto(), tc, "0001", "00000050", "A", "0", 3, "", "", "", "", {}, {}, "7", true);
    // (the row staged before and the band of the task's diary)
    const QStringList tarea = columnas("000100000050A", "IMPORTEENLETRAS, Encabezado, FormaDePago");
    EXPECT_EQ(tarea.size(), 4);
    for (const QString& f : tarea)
        EXPECT_EQ(f, " un mil doscientos treinta y cuatro Pesos con 56/100||" + QStringLiteral("Contado").leftJustified(250));
}
