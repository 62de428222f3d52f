/*
 * Checks a date against the configured operating limits, finds the subdiario code of a receipt
 * type, and works out the next entry number. The functions do not call one another. The two that
 * read tables run their work as a list of steps, with the closing of the recordsets as the last
 * ones.
 */
#include "numbering/Asientos.h"

#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "numbering/Comprobantes.h"
#include "numbering/Pasos.h"
#include "numbering/SentenciasNumeracion.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"

namespace {

// Four blanks stand for "no subdiario", both when the receipt type has no row and when its code is
// missing from the second look-up.
const QString kSinSubdiario = QStringLiteral("    ");

// The value of a MAX or lookup column when there is a row and it is not Null.
std::optional<double> valorDe(const ado::Recordset& rs) {
    // Both tests are needed: a MAX over no rows still returns one row, holding Null, while a plain
    // look-up returns no row at all.
    if (rs.Eof()) return std::nullopt;
    const vb::Variant v = rs.Fields(QStringLiteral("NRO_ASIENTO")).Value();
    if (v.isNull() || v.isEmpty()) return std::nullopt;
    return vb::CDbl(v);
}

}  // namespace

bool FechaOperativaValida(const QDateTime& Fecha) {
    // Day zero of VB dates. A limit whose conversion fails keeps this value.
    const QDateTime cero(QDate(1899, 12, 30), QTime(0, 0));
    QDateTime desde = cero;
    QDateTime hasta = cero;
    bool resultado = false;
    const auto aviso = [](const char* cual) {
        ui::MsgBox(QStringLiteral("Verifique la configuración FECHA %1 en Fechas Operativas Posibles")
                       .arg(QLatin1String(cual)),
                   ui::vbCritical, QStringLiteral("AVISO AL OPERADOR"));
    };
    // Each key is read once: the check and the conversion see the same text, at half the reads of every save.
    QString textoDesde, textoHasta;
    vb::runSteps({[&] {
                      textoDesde = Cfg(QStringLiteral("FECHAOPERDESDE"));
                      // A text that is no date only brings up the message here; the conversion is
                      // a later step of its own.
                      if (!vb::IsDate(textoDesde)) aviso("DESDE");
                  },
                  [&] {
                      textoHasta = Cfg(QStringLiteral("FECHAOPERHASTA"));
                      if (!vb::IsDate(textoHasta)) aviso("HASTA");
                  },
                  [&] { desde = vb::CDate(textoDesde); }, [&] { hasta = vb::CDate(textoHasta); },
                  [&] { resultado = desde <= Fecha && Fecha <= hasta; }},
                 vb::ignoreErrors);
    return resultado;
}

// Two look-ups in a row: the receipt type gives a code, and that code is returned only if the
// second statement finds it.
QString ObtieneTipoRegCont(const QString& TC) {
    DB_Dll& db = gDB();
    ado::Recordset comprobante;
    ado::Recordset subdiario;
    QString resultado;
    EjecutaPasos({[&] { db.AbrirRecordset(SentenciaSubdiarioComprobante(TCAlmacenado(TC)), comprobante); },
                  [&] {
                      if (comprobante.Eof()) {
                          resultado = kSinSubdiario;
                          // Leaves this step only, so the closing steps below still follow.
                          return;
                      }
                      const QString codigo =
                          suite::gUtilTextos().ValorTexto(comprobante.Fields(QStringLiteral("Subdiario")).Value());
                      db.AbrirRecordset(SentenciaSubdiario(codigo), subdiario);
                      resultado = subdiario.Eof() ? kSinSubdiario : codigo;
                  },
                  [&] { db.CierraRecordset(comprobante); }, [&] { db.CierraRecordset(subdiario); }},
                 QStringLiteral("ObtieneTipoRegCont$"));
    return resultado;
}

// Takes the highest number under the filter plus one, then checks whether that number is already
// taken on the CCosto side and, if so, continues from that side's highest. For example, a maximum
// of 41 gives 42; if 42 is taken there and the maximum there is 57, the result is 58.
std::optional<int32_t> ProximoNumeroAsiento(const vb::Variant& MesOperativo, const vb::Variant& Periodo,
                                            const vb::Variant& TipoReg) {
    DB_Dll& db = gDB();
    ado::Recordset rs;
    ado::Recordset ccosto;
    int32_t numero = 0;
    QString filtro;
    const bool completo = EjecutaPasos(
        {[&] {
             // An Empty TipoReg becomes an empty text; other values are trimmed. The filter is
             // built first because all three statements use it.
             const QString tipo = TipoReg.isEmpty() ? QString() : vb::Trim(suite::gUtilTextos().ValorTexto(TipoReg));
             filtro = FiltroNumeroAsiento(suite::gUtilTextos().ValorTexto(MesOperativo),
                                          suite::gUtilTextos().ValorTexto(Periodo), tipo);
         },
         [&] {
             db.AbrirRecordset(SentenciaMaximoAsiento(filtro), rs, &db.gCnn);
             const std::optional<double> maximo = valorDe(rs);
             // No earlier entry under the filter means numbering starts at 1.
             numero = maximo ? vb::CLng(*maximo + 1) : 1;
             // Closed here because the next step may open rs again with another statement.
             db.CierraRecordset(rs);
         },
         [&] {
             db.AbrirRecordset(SentenciaAsientoCCostoTomado(filtro, numero), ccosto, &db.gCnn);
             // No row, or Null, means the number is free and stands as worked out above.
             if (!valorDe(ccosto)) return;
             db.AbrirRecordset(SentenciaMaximoAsientoCCosto(filtro), rs, &db.gCnn);
             if (const std::optional<double> maximo = valorDe(rs)) numero = vb::CLng(*maximo + 1);
         },
         [&] { db.CierraRecordset(rs); }, [&] { db.CierraRecordset(ccosto); }},
        QStringLiteral("ValidaTCRegistraciones"));
    // A number left at 0 by an error is no entry number.
    if (!completo || numero <= 0) return std::nullopt;
    return numero;
}
