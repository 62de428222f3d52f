#include "printing/SentenciasSecciones.h"

#include "data/ListaCampos.h"
#include "platform/suite/LiteralesSQL.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Strings.h"
#include "printing/ComunImpresion.h"
#include "printing/GeneraAuxiliarComprobantes.h"

namespace {

QString lit(const QString& s) { return suite::LiteralTexto(s); }

QString Id(const ComprobanteEnStaging& c) { return c.Sucursal + c.Numero + c.Letra; }

// The key values every row of the voucher starts with, after "VALUES (".
QString Clave4(const QString& Clave, const ComprobanteEnStaging& c) {
    return lit(Clave) + QLatin1Char(',') + lit(TC4(c.TC)) + QLatin1Char(',') + lit(Id(c)) + QLatin1Char(',') +
           lit(c.IdComplemento);
}

// The tail that picks the workstation's rows of the voucher.
QString Filtro(const QString& Clave, const ComprobanteEnStaging& c) {
    return QStringLiteral(" WHERE USUARIO = ") + lit(Clave.trimmed()) + QStringLiteral(" AND TC = ") + lit(TC4(c.TC)) +
           QStringLiteral(" AND IDCOMPROBANTE = ") + lit(Id(c)) + QStringLiteral(" AND IDCOMPLEMENTO = ") +
           suite::NumeroLiteral(c.IdComplemento);
}

}  // namespace

QString SentenciaCAE(const QString& TC, const QString& IdComprobante) {
    return QStringLiteral("SELECT TOP 1 CAE FROM V_MV_CPTE_ELECTRONICOS with(nolock) WHERE TC = ") + lit(TC4(TC)) +
           QStringLiteral(" AND IDCOMPROBANTE = ") + lit(vb::Trim(IdComprobante));
}

QString SentenciaDescripcionMoneda(const QString& codigo) {
    return QStringLiteral("SELECT TOP 1 Descripcion FROM ta_monedas with(nolock) WHERE Codigo = ") +
           lit(suite::gUtilTextos().FormatoCodigo(vb::Trim(codigo), 4));
}

QString SentenciaObservacionEncabezado(const QString& Where) {
    return QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + Where + QStringLiteral(" AND Tipo_Obs = 'EN' ");
}

QString SentenciaObservacionPie(const QString& Where) {
    return QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + Where + QStringLiteral(" AND (Tipo_Obs = 'PP')");
}

QString SentenciaOtrosConceptos(const QString& Where) {
    return QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + Where + QStringLiteral(" AND Tipo_Obs = 'OC'  ORDER BY ID");
}

QString SentenciaFilaEncabezado(const QString& Clave, const ComprobanteEnStaging& c, const QString& Encabezado) {
    return QStringLiteral("INSERT INTO Aux_MV_Cpte (Usuario,TC,IdComprobante,IdComplemento,Tipo,Encabezado ) VALUES (") +
           Clave4(Clave, c) + QStringLiteral(",''," ) + lit(Encabezado) + QLatin1Char(')');
}

QString SentenciaFilaPie(const QString& Clave, const ComprobanteEnStaging& c, const QString& PieDePagina) {
    return QStringLiteral("INSERT INTO Aux_MV_Cpte (Usuario,TC,IdComprobante,IdComplemento,Tipo,PieDePagina) VALUES (") +
           Clave4(Clave, c) + QStringLiteral(",''," ) + lit(PieDePagina) + QLatin1Char(')');
}

QString SentenciaFilaTitulo(const QString& Clave, const ComprobanteEnStaging& c, const QString& TituloSeccion) {
    return QStringLiteral("INSERT INTO Aux_MV_Cpte (Usuario, TC , IdComprobante , IdComplemento , Tipo , Seccion) VALUES (") +
           Clave4(Clave, c) + QStringLiteral(",'M',") + lit(TituloSeccion) + QLatin1Char(')');
}

QString SentenciaFilaBlanca(const QString& Clave, const ComprobanteEnStaging& c) {
    return QStringLiteral("INSERT INTO Aux_MV_Cpte(Usuario,TC,IdComprobante,IdComplemento,Tipo) VALUES (") +
           Clave4(Clave, c) + QStringLiteral(",'3')");
}

QString SentenciaFilaLotes(const QString& Clave, const ComprobanteEnStaging& c, const QString& TextoLotes) {
    return QStringLiteral("INSERT INTO Aux_MV_Cpte(Usuario,TC,IdComprobante,IdComplemento,Tipo,SECCION) VALUES (") +
           Clave4(Clave, c) + QStringLiteral(",'ZZ',") + lit(TextoLotes) + QLatin1Char(')');
}

QString SentenciaFilaOtroConcepto(const QString& Clave, const ComprobanteEnStaging& c, const FilaOtroConcepto& f) {
    QList<CampoValor> pares;
    auto par = [&](const char* campo, const QString& literal) { pares.append({QString::fromLatin1(campo), literal}); };
    par("Usuario", lit(Clave));
    par("TC", lit(TC4(c.TC)));
    par("IdComprobante", lit(Id(c)));
    par("IdComplemento", suite::NumeroLiteral(c.IdComplemento));
    par("Tipo", QStringLiteral("'OC'"));
    par("Columna1", QStringLiteral("''"));
    // The text loses its apostrophes, as it always printed.
    par("Columna2", lit(vb::Trim(QString(f.Observacion).remove(QLatin1Char('\'')))));
    par("Columna3", QStringLiteral("'0'"));
    par("Columna4", QStringLiteral("'0'"));
    par("Columna5", QStringLiteral("'0'"));
    par("Columna6", lit(f.Columna6));
    par("Columna7", lit(f.Columna7));
    par("Columna8", QStringLiteral("'0'"));
    par("Columna12", lit(f.fechavj));
    par("Columna13", lit(f.NroViaje));
    QString texto = QStringLiteral("INSERT INTO AUX_MV_CPTE ");
    ArmaValoresInsert(texto, pares, true);
    return texto;
}

QString SentenciaActualizaImporteEnLetras(const QString& Clave, const ComprobanteEnStaging& c) {
    return QStringLiteral("UPDATE AUX_MV_CPTE SET IMPORTEENLETRAS = ") + lit(QLatin1Char(' ') + c.ImporteEnLetras) +
           Filtro(Clave, c);
}

QString SentenciaActualizaEncabezado(const QString& Clave, const ComprobanteEnStaging& c,
                                     const std::optional<QString>& Observacion) {
    return QStringLiteral("UPDATE Aux_MV_Cpte SET Encabezado=") +
           (Observacion ? lit(*Observacion) : QStringLiteral("'.'")) + Filtro(Clave, c);
}

QString SentenciaActualizaFormaDePago(const QString& Clave, const ComprobanteEnStaging& c, const QString& FormaDePago) {
    return QStringLiteral("UPDATE Aux_MV_Cpte SET FormaDePago=") + lit(FormaDePago) + Filtro(Clave, c);
}

QString SentenciaBorraQR(const ComprobanteEnStaging& c) {
    return QStringLiteral("DELETE AUX_MV_CPTEQR WHERE TC = ") + lit(TC4(c.TC)) + QStringLiteral(" AND IDCOMPROBANTE = ") +
           lit(Id(c));
}

QString SentenciaCotizacion(const QString& fechaLiteral) {
    return QStringLiteral("SELECT top 1 * FROM TA_COTIZACION WITH(NOLOCK) WHERE DBO.FN_SOLO_FECHA(FECHA_HORA) = ") +
           fechaLiteral +
           QStringLiteral(" AND ID = (SELECT MAX(ID) AS ELID FROM TA_COTIZACION WHERE DBO.FN_SOLO_FECHA(FECHA_HORA) = ") +
           fechaLiteral + QStringLiteral(" )");
}
