// The statements of the stager's sections, without a database: every text value a literal of its own, so a text
// with an apostrophe is written whole by the one statement of its row; the row kinds the report files read; stored
// forms of types and codes. The schema they name is held by EsquemaSentenciasTest.
#include "printing/GeneraAuxiliarComprobantes.h"
#include "printing/SentenciasSecciones.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

ComprobanteEnStaging Comprobante() {
    ComprobanteEnStaging c;
    c.TC = QStringLiteral("  FC");
    c.Sucursal = QStringLiteral("0003");
    c.Numero = QStringLiteral("00000045");
    c.Letra = QStringLiteral("A");
    c.IdComplemento = QStringLiteral("0");
    c.Where = QStringLiteral(" WHERE TC = '  FC' AND IDCOMPROBANTE = '000300000045A' AND IDCOMPLEMENTO = 0");
    c.ImporteEnLetras = QStringLiteral("diez Pesos");
    return c;
}

}  // namespace

TEST(SentenciasSecciones, GoldenTexts) {
    const ComprobanteEnStaging c = Comprobante();
    const QString k = QStringLiteral("PC-01|O'NEIL");
    // Every staged row is written by the one INSERT of its key and columns.
    const QString fila = QStringLiteral("INSERT INTO AUX_MV_CPTE (Usuario,TC,IdComprobante,IdComplemento,Tipo,COPIA");
    const QString valores = QStringLiteral("'PC-01|O''NEIL','  FC','000300000045A','0'");
    const QString filtro = QStringLiteral(" WHERE USUARIO = 'PC-01|O''NEIL' AND TC = '  FC' AND IDCOMPROBANTE = "
                                          "'000300000045A' AND IDCOMPLEMENTO = 0");
    const std::pair<QString, QString> casos[] = {
        {SentenciaCAE("fc", " 000300000045A "), "SELECT TOP 1 CAE FROM V_MV_CPTE_ELECTRONICOS with(nolock) WHERE TC = "
                                                "'  FC' AND IDCOMPROBANTE = '000300000045A'"},
        {SentenciaDescripcionMoneda("2"), "SELECT TOP 1 Descripcion FROM ta_monedas with(nolock) WHERE Codigo = '   2'"},
        {SentenciaFilaEncabezado(k, c, "Retira D'Angelo"),
         fila + ",Encabezado) VALUES (" + valores + ",'',1,'Retira D''Angelo')"},
        {SentenciaFilaTitulo(k, c, "Otros"), fila + ",Seccion) VALUES (" + valores + ",'M',1,'Otros')"},
        {SentenciaFilaBlanca(k, c), fila + ") VALUES (" + valores + ",'3',1)"},
        {SentenciaFilaLotes(k, c, "L1 L2"), fila + ",Seccion) VALUES (" + valores + ",'ZZ',1,'L1 L2')"},
        {SentenciaFilaOtroConcepto(k, c, {" Flete de O'Brien ", "100,00", "", "18/11/2026", "V'1"}),
         fila + ",Columna1,Columna2,Columna3,Columna4,Columna5,Columna6,Columna7,Columna8,Columna12,Columna13) VALUES (" +
             valores + ",'OC',1,'','Flete de OBrien','0','0','0','100,00','','0','18/11/2026','V''1')"},
        {SentenciaActualizaImporteEnLetras(k, c), "UPDATE AUX_MV_CPTE SET IMPORTEENLETRAS = ' diez Pesos'" + filtro},
        {SentenciaActualizaEncabezado(k, c, std::nullopt), "UPDATE Aux_MV_Cpte SET Encabezado='.'" + filtro},
        {SentenciaActualizaEncabezado(k, c, QStringLiteral("")), "UPDATE Aux_MV_Cpte SET Encabezado=''" + filtro},
        {SentenciaActualizaFormaDePago(k, c, "Contado y 'cheque'"),
         "UPDATE Aux_MV_Cpte SET FormaDePago='Contado y ''cheque'''" + filtro},
    };
    for (const auto& [sentencia, esperada] : casos) EXPECT_EQ(sentencia.toStdString(), esperada.toStdString());
}
