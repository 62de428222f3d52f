// The stager's framing sections on the demo database: header values of each kind of voucher, the header row, the
// section title band for every band height, and the batch-summary row.
#include "ImpresionTest.h"

#include "printing/GeneraAuxiliarComprobantes.h"
#include "printing/SeccionesComprobante.h"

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
    static void observacion(const QString& tc, const QString& id, const QString& tipo, const QString& texto) {
        ejecuta(QStringLiteral("INSERT INTO V_MV_CPTE_Observ (TC, IDCOMPROBANTE, IDCOMPLEMENTO, TIPO_OBS, OBSERVACION) "
                               "VALUES ('%1', '%2', 0, '%3', '%4')")
                    .arg(TCAlmacenado(tc), id, tipo, QString(texto).replace(QLatin1Char('\''), QStringLiteral("''"))));
    }
    // Stages one voucher and answers what the stager kept of it.
    static ComprobanteEnStaging stage(const QString& tc, const QString& id, const QString& idTarea = QString()) {
        QString t = tc;
        GeneraAuxiliarComprobantes(t, id.mid(0, 4), id.mid(4, 8), id.mid(12, 1), "0", 3, "", "", "", "", {}, {},
                                   idTarea);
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
    static ComprobanteEnStaging estado(int16_t lineas) {
        ComprobanteEnStaging c;
        c.TC = TCAlmacenado("FC");
        c.Sucursal = "0001";
        c.Numero = "00000020";
        c.Letra = "B";
        c.IdComplemento = "0";
        c.Lineas = lineas;
        return c;
    }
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
    const EstacionDelHilo estacion(QStringLiteral("pc-01|ana"));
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

    // A task sheet gets no header row.
    stage("FC", "000100000011A", "7");
    EXPECT_EQ(cuenta("SELECT COUNT(*) FROM AUX_MV_CPTE"), 0);
}

TEST_F(SeccionesTest, TitleBandShapesByLineCount) {
    const EstacionDelHilo estacion(QStringLiteral("PC-01|ana"));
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
