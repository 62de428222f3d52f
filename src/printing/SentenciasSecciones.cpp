/*
 * Builds the SQL for the sections of a staged voucher: lookups of its header values and
 * observations, inserts of single rows, and updates of columns shared by all its rows.
 * ClaveDeFilas keys the inserted rows and Filtro finds them again, so both must derive type,
 * identity and complement in the same way. The updates touch only rows that already exist, so they
 * must run after the inserts whose rows they should fill.
 */
#include "printing/SentenciasSecciones.h"

#include "platform/suite/LiteralesSQL.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Strings.h"
#include "printing/ComunImpresion.h"
#include "printing/FilaStaging.h"
#include "printing/GeneraAuxiliarComprobantes.h"

namespace {

// The joined identity is neither trimmed nor padded; inserts, updates and the QR delete all take
// it from here, so they name the same voucher.
QString Id(const ComprobanteEnStaging& c) { return c.Sucursal + c.Numero + c.Letra; }

// The key of the voucher's rows under a workstation key.
ClaveFila ClaveDeFilas(const QString& Usuario, const ComprobanteEnStaging& c) { return {Usuario, TC4(c.TC), Id(c), c.IdComplemento}; }

// The tail that picks the workstation's rows of the voucher.
QString Filtro(const QString& Clave, const ComprobanteEnStaging& c) {
    // The workstation test keeps an update away from rows that another station staged for the same
    // voucher. The text starts with a blank so that it can follow a value directly.
    return QStringLiteral(" WHERE USUARIO = ") + suite::LiteralTexto(Clave.trimmed()) + QStringLiteral(" AND TC = ") +
           suite::LiteralTexto(TC4(c.TC)) + QStringLiteral(" AND IDCOMPROBANTE = ") + suite::LiteralTexto(Id(c)) +
           QStringLiteral(" AND IDCOMPLEMENTO = ") + suite::NumeroLiteral(c.IdComplemento);
}

}  // namespace

QString SentenciaCAE(const QString& TC, const QString& IdComprobante) {
    return QStringLiteral("SELECT TOP 1 CAE FROM V_MV_CPTE_ELECTRONICOS with(nolock) WHERE TC = ") +
           suite::LiteralTexto(TC4(TC)) + QStringLiteral(" AND IDCOMPROBANTE = ") +
           suite::LiteralTexto(vb::Trim(IdComprobante));
}

// The code is trimmed and then given the four-character form before it is compared with the stored
// one.
QString SentenciaDescripcionMoneda(const QString& codigo) {
    return QStringLiteral("SELECT TOP 1 Descripcion FROM ta_monedas with(nolock) WHERE Codigo = ") +
           suite::LiteralTexto(suite::gUtilTextos().FormatoCodigo(vb::Trim(codigo), 4));
}

// This and the next two readers add their own AND to Where, so it must already hold a WHERE
// clause.
QString SentenciaObservacionEncabezado(const QString& Where) {
    return QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + Where + QStringLiteral(" AND Tipo_Obs = 'EN' ");
}

QString SentenciaObservacionPie(const QString& Where) {
    return QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + Where + QStringLiteral(" AND (Tipo_Obs = 'PP')");
}

// Several concepts can belong to one voucher; ordering by ID makes them come out in a repeatable
// sequence.
QString SentenciaOtrosConceptos(const QString& Where) {
    return QStringLiteral("SELECT * FROM V_MV_CPTE_Observ ") + Where + QStringLiteral(" AND Tipo_Obs = 'OC'  ORDER BY ID");
}

// The row type is left empty, as in the footer row. SentenciaActualizaEncabezado later overwrites
// this Encabezado too if it runs for the same voucher, since it does not filter by type.
QString SentenciaFilaEncabezado(const QString& Clave, const ComprobanteEnStaging& c, const QString& Encabezado) {
    return FilaStaging(ClaveDeFilas(Clave, c), QString()).Texto(QStringLiteral("Encabezado"), Encabezado).Insert();
}

QString SentenciaFilaPie(const QString& Clave, const ComprobanteEnStaging& c, const QString& PieDePagina) {
    return FilaStaging(ClaveDeFilas(Clave, c), QString()).Texto(QStringLiteral("PieDePagina"), PieDePagina).Insert();
}

// Type 'M' marks a title, whose text goes in Seccion; the batch row 'ZZ' uses the same column, so
// only the type tells them apart.
QString SentenciaFilaTitulo(const QString& Clave, const ComprobanteEnStaging& c, const QString& TituloSeccion) {
    return FilaStaging(ClaveDeFilas(Clave, c), QStringLiteral("M")).Texto(QStringLiteral("Seccion"), TituloSeccion).Insert();
}

// Holds nothing beyond the key and the type '3'.
QString SentenciaFilaBlanca(const QString& Clave, const ComprobanteEnStaging& c) {
    return FilaStaging(ClaveDeFilas(Clave, c), QStringLiteral("3")).Insert();
}

QString SentenciaFilaLotes(const QString& Clave, const ComprobanteEnStaging& c, const QString& TextoLotes) {
    return FilaStaging(ClaveDeFilas(Clave, c), QStringLiteral("ZZ")).Texto(QStringLiteral("Seccion"), TextoLotes).Insert();
}

// The four columns fixed at "0" and the empty Columna1 are given for each concept. Columna9 to
// Columna11 are not set here, so they keep whatever FilaStaging or the table gives them. The
// observation is copied before its apostrophes are removed because remove changes the string it is
// called on, and f is constant.
QString SentenciaFilaOtroConcepto(const QString& Clave, const ComprobanteEnStaging& c, const FilaOtroConcepto& f) {
    FilaStaging fila(ClaveDeFilas(Clave, c), QStringLiteral("OC"));
    // The text loses its apostrophes, as it always printed.
    fila.Texto(QStringLiteral("Columna1"), QString())
        .Texto(QStringLiteral("Columna2"), vb::Trim(QString(f.Observacion).remove(QLatin1Char('\''))))
        .Texto(QStringLiteral("Columna3"), QStringLiteral("0"))
        .Texto(QStringLiteral("Columna4"), QStringLiteral("0"))
        .Texto(QStringLiteral("Columna5"), QStringLiteral("0"))
        .Texto(QStringLiteral("Columna6"), f.Columna6)
        .Texto(QStringLiteral("Columna7"), f.Columna7)
        .Texto(QStringLiteral("Columna8"), QStringLiteral("0"))
        .Texto(QStringLiteral("Columna12"), f.fechavj)
        .Texto(QStringLiteral("Columna13"), f.NroViaje);
    return fila.Insert();
}

// The amount in words is stored with one blank before it, so a comparison with the original text
// must allow for that.
QString SentenciaActualizaImporteEnLetras(const QString& Clave, const ComprobanteEnStaging& c) {
    return QStringLiteral("UPDATE AUX_MV_CPTE SET IMPORTEENLETRAS = ") +
           suite::LiteralTexto(QLatin1Char(' ') + c.ImporteEnLetras) + Filtro(Clave, c);
}

QString SentenciaActualizaEncabezado(const QString& Clave, const ComprobanteEnStaging& c,
                                     const std::optional<QString>& Observacion) {
    // A missing observation and an empty one differ: no value writes '.', while an empty text is
    // written as an empty literal.
    return QStringLiteral("UPDATE Aux_MV_Cpte SET Encabezado=") +
           (Observacion ? suite::LiteralTexto(*Observacion) : QStringLiteral("'.'")) + Filtro(Clave, c);
}

// Reaches every row of the voucher at this workstation, whatever its type, since Filtro does not
// look at Tipo.
QString SentenciaActualizaFormaDePago(const QString& Clave, const ComprobanteEnStaging& c, const QString& FormaDePago) {
    return QStringLiteral("UPDATE Aux_MV_Cpte SET FormaDePago=") + suite::LiteralTexto(FormaDePago) + Filtro(Clave, c);
}

// Does not use Filtro, because it must also remove rows from other workstations. The complement is
// not tested either, so the rows of all complements of the voucher go.
QString SentenciaBorraQR(const ComprobanteEnStaging& c) {
    return QStringLiteral("DELETE AUX_MV_CPTEQR WHERE TC = ") + suite::LiteralTexto(TC4(c.TC)) +
           QStringLiteral(" AND IDCOMPROBANTE = ") + suite::LiteralTexto(Id(c));
}

// Picks the rate with the highest ID among those of the day, so the last one recorded wins. The
// date is inserted twice and unquoted, so it must be a finished literal. On a day without rates
// MAX gives NULL, the comparison fails and no row returns.
QString SentenciaCotizacion(const QString& fechaLiteral) {
    return QStringLiteral("SELECT top 1 * FROM TA_COTIZACION WITH(NOLOCK) WHERE DBO.FN_SOLO_FECHA(FECHA_HORA) = ") +
           fechaLiteral +
           QStringLiteral(" AND ID = (SELECT MAX(ID) AS ELID FROM TA_COTIZACION WHERE DBO.FN_SOLO_FECHA(FECHA_HORA) = ") +
           fechaLiteral + QStringLiteral(" )");
}
