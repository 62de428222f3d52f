/*
 * Stages the rows around a voucher's detail and then updates columns across all its rows.
 * ValoresEncabezado comes first: it cuts the identity out of the query row and builds the filter
 * Where, which the observation lookups of the other functions use. All of them share the
 * ComprobanteEnStaging passed in. Lookups and amounts inside Paso can fail one by one without
 * stopping the rest, while errors outside it reach the caller.
 */
#include "printing/SeccionesComprobante.h"

#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "data/Formatos.h"
#include "numbering/TiposComprobante.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Strings.h"
#include "printing/ComunImpresion.h"
#include "printing/LecturaImpresion.h"
#include "printing/NumeroALetras.h"
#include "printing/PasoStaging.h"
#include "printing/SentenciasImpresion.h"
#include "printing/SentenciasSecciones.h"

#include <optional>

namespace {

const suite::UtilTextos& util() { return suite::gUtilTextos(); }

// The Observacion of the first row a query returns; nullopt when it returns none. A query that cannot be opened
// raises, so its step is passed over.
std::optional<QString> PrimeraObservacion(const QString& sql) {
    DB_Dll& db = gDB();
    ado::Recordset rs;
    db.AbrirRecordset(sql, rs);
    // A recordset still closed after opening means the query failed; the error carries the SQL, so
    // the log shows which one.
    if (rs.State() == 0) vb::raise(vb::err::InvalidProcedureCall, sql);
    std::optional<QString> texto;
    // A row with an empty text stays distinct from no row at all, and callers treat the two
    // differently.
    if (!rs.Eof()) texto = TextoDe(rs, QStringLiteral("Observacion"));
    db.CierraRecordset(rs);
    return texto;
}

QString Campo(const ado::Recordset& rs, const char* nombre) { return TextoDe(rs, QString::fromLatin1(nombre)); }

}  // namespace

// Joins branch, number and letter in the order ValoresEncabezado cut them, giving back the
// thirteen-character identity.
ClaveFila ClaveDe(const ComprobanteEnStaging& c) {
    return ClaveStaging(c.Estacion, c.TC, c.Sucursal + c.Numero + c.Letra, c.IdComplemento);
}

bool EsCodigoFCE(const QString& CodCpteAfip) {
    static const QList<int> codigos = {201, 202, 203, 206, 207, 208, 211, 212, 213};
    // Val reads the leading number, so "0201" matches 201, while a blank code counts as 0 and does
    // not match.
    return codigos.contains(int(vb::Val(CodCpteAfip)));
}

bool TieneApostrofe(const QString& Texto) { return Texto.contains(QLatin1Char('\'')); }

// Needs c.TC already set, since the filter and the CAE lookup depend on it.
void ValoresEncabezado(const ado::Recordset& rs, ComprobanteEnStaging& c) {
    const QString id = vb::Trim(Campo(rs, "IDCOMPROBANTE"));
    // Fixed positions counted from 1: "000100001234A" gives branch 0001, number 00001234 and
    // letter A.
    c.Sucursal = vb::Mid(id, 1, 4);
    c.Numero = vb::Mid(id, 5, 8);
    c.Letra = vb::Mid(id, 13, 1);
    c.IdComplemento = QString::number(EnteroInicial(Campo(rs, "IDCOMPLEMENTO")));
    c.Where = WhereComprobante(c.TC, c.Sucursal, c.Numero, c.Letra, c.IdComplemento.toInt());

    Paso(QStringLiteral("CAE"), [&] {
        // Cleared before the test so that a type without CAE, or a failed lookup, does not keep an
        // earlier value.
        c.CAE.clear();
        if (TipoTiene(c.TC, rasgo::ConCAE)) c.CAE = vb::Trim(PrimerValor(SentenciaCAE(c.TC, id)));
    });
    Paso(QStringLiteral("Código del comprobante"), [&] { c.EsFCE = EsCodigoFCE(Campo(rs, "CodCpteAfip")); });
    // One step for all five values: if one raises, those after it keep what they had.
    Paso(QStringLiteral("Valores del comprobante"), [&] {
        c.Fecha = rs.Fields(QStringLiteral("FECHA")).Value();
        c.Importe = Campo(rs, "IMPORTE");
        c.UNegocio = Campo(rs, "UNEGOCIO");
        c.DocumentoTipo = Campo(rs, "DOCUMENTOTIPO");
        c.DocumentoNumero = Campo(rs, "DOCUMENTONUMERO");
    });
    // Runs after the previous step because it spells out c.Importe.
    Paso(QStringLiteral("Moneda"), [&] {
        const QString moneda = Campo(rs, "MONEDA");
        c.Moneda = vb::Trim(moneda).isEmpty() ? QStringLiteral("1") : moneda;
        // Tests the text as read, not the "1" stored for a blank. Currency "2" gets its name from
        // the query; "1" is spelled in Pesos.
        if (util().TextoAMoneda(moneda) > vb::Currency::fromInt(1)) {
            const QString nombre = vb::Trim(PrimerValor(SentenciaDescripcionMoneda(moneda)));
            c.ImporteEnLetras = NumeroALetras(c.Importe, 0, nombre, QStringLiteral("Centavos"));
        } else {
            c.ImporteEnLetras = NumeroALetras(c.Importe, 0, QStringLiteral("Pesos"), QStringLiteral("Centavos"));
        }
    });
}

void AgregaObservacionEncabezado(const ComprobanteEnStaging& c) {
    if (!c.IdTarea.isEmpty()) return;
    const std::optional<QString> texto = PrimeraObservacion(SentenciaObservacionEncabezado(c.Where));
    // The "." stands in only when no observation row exists; one with an empty text is staged
    // empty.
    EjecutaEnStaging(SentenciaFilaEncabezado(c.Estacion, c, texto.value_or(QStringLiteral("."))));
}

void InsertaTituloSeccion(const ComprobanteEnStaging& c) {
    const int medio = c.Lineas / 2;
    int fila = 0;
    // The body runs at least once, so Lineas = 0 still writes the title. With 5 the middle is 2:
    // two blanks, the title, two blanks.
    do {
        if (fila == medio)
            Paso(QStringLiteral("Título de sección"),
                 [&] { EjecutaEnStaging(SentenciaFilaTitulo(c.Estacion, c, c.TituloSeccion)); });
        else
            Paso(QStringLiteral("Renglón en blanco"), [&] { InsertaRenglonBlanco(c); });
        ++fila;
    } while (fila < c.Lineas);
}

void InsertaRenglonBlanco(const ComprobanteEnStaging& c) { EjecutaEnStaging(SentenciaFilaBlanca(c.Estacion, c)); }

void InsertaRenglonLotes(const ComprobanteEnStaging& c) {
    // Blanks count as no text, but a text that passes is written untrimmed.
    if (vb::Trim(c.TextoLotes).isEmpty()) return;
    EjecutaEnStaging(SentenciaFilaLotes(c.Estacion, c, c.TextoLotes));
}

void AgregaOtrosConceptos(ComprobanteEnStaging& c) {
    if (!c.IdTarea.isEmpty()) return;
    // Only "SI" itself, any case: a blank in front turns it off.
    const bool sinCeros =
        Cfg(QStringLiteral("IgnoraImportesCeroEnOC")).compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    DB_Dll& db = gDB();
    ado::Recordset rs;
    const QString sql = SentenciaOtrosConceptos(c.Where);
    db.AbrirRecordset(sql, rs);
    if (rs.State() == 0) vb::raise(vb::err::InvalidProcedureCall, sql);
    // Tested before the title is written, so a voucher without other concepts gets no empty band.
    if (rs.Eof()) {
        db.CierraRecordset(rs);
        return;
    }
    // InsertaTituloSeccion reads the title from the voucher state, so it is set first; it stays
    // set afterwards.
    c.TituloSeccion = QStringLiteral("Otros Conceptos - Observaciones - Comentarios");
    InsertaTituloSeccion(c);
    const QString clave = c.Estacion;
    auto importe = [&](const QString& texto) {
        // With the setting on, a zero amount becomes an empty column instead of a formatted zero.
        if (sinCeros && util().TextoAMoneda(texto) == vb::Currency()) return QString();
        return vb::CStr(FmtMoneda(texto, int32_t(-1), false, 0));
    };
    while (!rs.Eof()) {
        Paso(QStringLiteral("Otro concepto"), [&] {
            // The last character of the identity is the letter. For A, column 6 takes
            // Importe_S_IVA, otherwise Importe: with 100 and 121, an A row shows 100 and a B row
            // 121. Column 7 shows 100 in both.
            const bool letraA = vb::Right(Campo(rs, "IdComprobante"), 1).compare(QLatin1String("A"), Qt::CaseInsensitive) == 0;
            FilaOtroConcepto f;
            f.Observacion = Campo(rs, "Observacion");
            f.Columna6 = importe(letraA ? Campo(rs, "Importe_S_IVA") : Campo(rs, "Importe"));
            f.Columna7 = importe(Campo(rs, "Importe_S_IVA"));
            f.fechavj = Campo(rs, "fechavj");
            f.NroViaje = Campo(rs, "NroViaje");
            EjecutaEnStaging(SentenciaFilaOtroConcepto(clave, c, f));
        });
        // Outside the step on purpose: a skipped row must still advance, or the loop would read it
        // forever.
        rs.MoveNext();
    }
    db.CierraRecordset(rs);
}

void AgregaPieDePagina(const ComprobanteEnStaging& c) {
    if (!c.IdTarea.isEmpty()) return;
    const std::optional<QString> texto = PrimeraObservacion(SentenciaObservacionPie(c.Where));
    // Unlike the header row, a missing footer observation writes nothing, not even a ".".
    if (!texto) return;
    EjecutaEnStaging(SentenciaFilaPie(c.Estacion, c, *texto));
}

void ActualizaImporteEnLetras(const ComprobanteEnStaging& c) {
    EjecutaEnStaging(SentenciaActualizaImporteEnLetras(c.Estacion, c));
}

void ActualizaEncabezado(const ComprobanteEnStaging& c) {
    if (!c.IdTarea.isEmpty()) return;
    const std::optional<QString> texto = PrimeraObservacion(SentenciaObservacionEncabezado(c.Where));
    // An apostrophe no longer narrows the update to one row: every row of the voucher gets the text.
    EjecutaEnStaging(SentenciaActualizaEncabezado(c.Estacion, c, texto));
}

void ActualizaFormaDePago(const ComprobanteEnStaging& c) {
    if (vb::Trim(c.UNegocio).isEmpty()) return;
    // The trimmed unit completes the setting's name: " 3 " looks up FormaDePago_UN_3.
    const QString clave = QStringLiteral("FormaDePago_UN_") + vb::Trim(c.UNegocio);
    // A unit without the setting gets 250 blanks, as the fixed-width text of nothing.
    const QString texto = util().JustificaIzquierda(vb::Trim(CfgAux(clave, QString())), 250);
    if (!texto.isEmpty()) EjecutaEnStaging(SentenciaActualizaFormaDePago(c.Estacion, c, texto));
}
