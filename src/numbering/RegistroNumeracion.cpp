/*
 * Validates a voucher number against its talonario and records the number once it is used.
 * Validation reads the ranges of the branch, leaves the matching talonario in gTalonarioActual and
 * explains a refusal in Mensaje. ConsultaComprobante runs that validation first and then builds
 * its own queries from the talonario and letter it left, so this order must be kept. It either
 * updates the talonario row directly or, for a batch, hands the statements back in Sql for the
 * caller to run.
 */
#include "numbering/RegistroNumeracion.h"

#include "data/DB_Dll.h"
#include "data/Formatos.h"
#include "numbering/Comprobantes.h"
#include "numbering/Pasos.h"
#include "numbering/SentenciasNumeracion.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Format.h"
#include "platform/vb/Strings.h"

#include <QDateTime>
#include <optional>

namespace {

const QString kCR = QStringLiteral("\r");

// A boolean text of a talonario: Null, empty and the no-words are false, any other text true.
bool marca(const vb::Variant& v) { return !v.isNull() && TextoABooleano(suite::gUtilTextos().ValorTexto(v), true); }

// The range of the letter in the current row, each bound read once.
struct Rango {
    Rango(const ado::Recordset& rs, const QString& desdeNombre, const QString& hastaNombre)
        : desde(rs.Fields(desdeNombre).Value()), hasta(rs.Fields(hastaNombre).Value()) {}
    // Both bounds are inclusive. A Null bound makes the range hold no number here, whereas the
    // final check of ValidaNumeracionComprobante reads it as no limit on that side.
    bool contiene(double numero) const {
        return !desde.isNull() && !hasta.isNull() && numero >= vb::CDbl(desde) && numero <= vb::CDbl(hasta);
    }
    vb::Variant desde, hasta;
};

// Both range bounds of the letter at 0 with the numbering open to changes: any number passes.
bool rangoLibre(const ado::Recordset& rs, const Rango& r) {
    // The Null tests stand before CDbl so that only real values are converted; a Null bound is not
    // the same as a 0 bound.
    return marca(rs.Fields(QStringLiteral("Modificanumeracion")).Value()) && !r.desde.isNull() && !r.hasta.isNull() &&
           vb::CDbl(r.desde) == 0 && vb::CDbl(r.hasta) == 0;
}

QString texto(const ado::Recordset& rs, const QString& campo) {
    return suite::gUtilTextos().ValorTexto(rs.Fields(campo).Value());
}

}  // namespace

bool ValidaNumeracionComprobante(const QString& TC, const QString& Sucursal, const QString& Numero, QString& Letra,
                                 QString& Mensaje, const QString& Fecha) {
    DB_Dll& db = gDB();
    // Val reads "00000123" as 123 and a text without digits as 0. A number that is not above 0
    // fails the range check; external types and open ranges do not look at it.
    const double numero = vb::Val(Numero);
    bool valido = numero > 0;
    // Checked before anything else because the letter becomes part of column names further down,
    // such as A_NRO_DESDE.
    if (!vb::Trim(Letra).isEmpty() && !LetraValida(Letra)) {
        Mensaje = QStringLiteral(" La letra Informada no es Valida, la misma debe ser ") + kLetrasComprobante;
        return false;
    }
    // The default goes back to the caller through Letra, so a blank letter returns as X.
    if (vb::Trim(Letra).isEmpty()) Letra = QStringLiteral("X");
    const QString L = vb::Trim(Letra);
    const QString TC4 = TCAlmacenado(TC);

    const QString externoTexto =
        suite::gUtilTextos().ValorTexto(db.DatosTabla(QStringLiteral("V_TA_CPTE"), TC, QStringLiteral("EXTERNO"),
                                                      QStringLiteral("CODIGO"), int32_t(8), QString(), true, false));
    bool externo = !externoTexto.isEmpty() && TextoABooleano(externoTexto, true);
    bool resultado = false;
    // A type marked external needs no talonario. It is accepted at once, except FCC, NDC and NCC
    // with letter R or X: FCC with A passes, FCC with X does not.
    if (externo) {
        resultado = !(suite::gUtilTextos().EstaEnLista(vb::Trim(TC), QStringLiteral("FCC,NDC,NCC")) &&
                      suite::gUtilTextos().EstaEnLista(L, QStringLiteral("R,X")));
    } else {
        const QString desdeNombre = L + QStringLiteral("_NRO_DESDE");
        const QString hastaNombre = L + QStringLiteral("_NRO_HASTA");
        ado::Recordset rs;
        // With talonario 3 covering 1 to 100 and a later talonario 7 covering 50 to 200, number 75
        // leaves 7. When no range holds the number, gTalonarioActual keeps its earlier value and
        // the number is checked against that talonario.
        db.AbrirRecordset(SentenciaTalonariosDeSucursal(TC4, L, Sucursal), rs);
        // The last talonario of the branch whose range holds the number wins.
        while (!rs.Eof()) {
            externo = marca(rs.Fields(QStringLiteral("Externo")).Value());
            if (externo) break;
            const Rango rango(rs, desdeNombre, hastaNombre);
            if (rangoLibre(rs, rango)) break;
            if (rango.contiene(numero)) gTalonarioActual() = int16_t(vb::Val(texto(rs, QStringLiteral("Talonario"))));
            rs.MoveNext();
        }
        db.AbrirRecordset(SentenciaTalonarioValidado(TC4, gTalonarioActual()), rs);
        // Optional because the bounds can be read only from an existing row, and an external
        // talonario does not need them.
        std::optional<Rango> rango;
        if (!rs.Eof() && !externo) rango.emplace(rs, desdeNombre, hastaNombre);
        if (rs.Eof()) {
            Mensaje = QStringLiteral("Debe configurar la numeracióN de Comprobantes");
            resultado = false;
        } else if (externo || rangoLibre(rs, *rango)) {
            resultado = true;
        } else {
            bool v = valido;
            const QString vence = texto(rs, QStringLiteral("Vence") + L);
            // Expiry counts only when both dates are given, and by day without the time: a voucher
            // dated on the expiry day itself still passes. ConsultaComprobante passes no date, so
            // expiry plays no part there.
            if (!vb::Trim(Fecha).isEmpty() && !vb::Trim(vence).isEmpty() &&
                vb::CDate(vence).date() < vb::CDate(Fecha).date()) {
                Mensaje = QStringLiteral("El rango de numeracion del comprobante ") + TC + QStringLiteral(" Control nro: ") +
                          QString::number(gTalonarioActual()) +
                          QStringLiteral(" se encuenta vencida...! Debe dar de alta un nuevo talonario para el comprobante ") + TC;
                v = false;
            }
            const QString numeroTexto = vb::CStr(vb::Variant(numero));
            const auto fueraDeRango = [&](const char* parametro, const QString& limite) {
                Mensaje += kCR + QStringLiteral("El Número de comprobante (") + numeroTexto +
                           QStringLiteral(") no respeta el parametro ") + QString::fromLatin1(parametro) +
                           QStringLiteral(" del comprobante (") + limite + QStringLiteral(") , Nro de Control: ") +
                           QString::number(gTalonarioActual());
                v = false;
            };
            const vb::Variant& desde = rango->desde;
            const vb::Variant& hasta = rango->hasta;
            // v is tested again before each bound, so after an expiry or a first failed bound no
            // further cause is added to Mensaje.
            if (v && !desde.isNull() && numero < vb::CDbl(desde))
                fueraDeRango("NRO DESDE", suite::gUtilTextos().ValorTexto(desde));
            if (v && !hasta.isNull() && numero > vb::CDbl(hasta))
                fueraDeRango("NRO HASTA", suite::gUtilTextos().ValorTexto(hasta));
            Mensaje += kCR + kCR + QStringLiteral("Verifique los datos desde la TABLA DE COMPROBANTES y vuelta a Intentarlo");
            resultado = v;
        }
        db.CierraRecordset(rs);
    }
    // The closing advice is appended on the valid path too, so the text must be emptied when the
    // number is accepted.
    if (resultado) Mensaje.clear();
    return resultado;
}

bool ConsultaComprobante(QString& TC, const QString& Sistema, const QString& Sucursal, const QString& ProximoNumero,
                         QString& Letra, bool EnLote, QString& Sql, bool RegistraControl, bool OmiteUltimoNro) {
    DB_Dll& db = gDB();
    // The caller's type comes back whatever path the routine leaves by.
    struct DevuelveTipo {
        QString& destino;
        QString original;
        ~DevuelveTipo() { destino = original; }
    } devuelve{TC, TC};

    // The shared type goes into TC itself, so the validation, the statements and the OC test in
    // controlDe all work with it instead of the caller's type.
    TC = TCNumeracion(TC);
    const QString TC4 = TCAlmacenado(TC);
    // terminado makes the later search steps return at once, registrado becomes the answer, and
    // actualiza tells whether the stored last number may move.
    bool actualiza = true;
    bool registrado = false;
    bool terminado = false;
    ado::Recordset rs;
    QString L;

    const auto conLetra = [&] {
        if (Letra.isEmpty()) Letra = QStringLiteral("X");
        L = vb::Trim(Letra);
    };
    // Compared as numbers, so a stored 1 matches the branch "0001".
    const auto mismaSucursal = [&] {
        return ValorNumerico(rs.Fields(L + QStringLiteral("_SUC_DEFAULT")).Value()) ==
               suite::gUtilTextos().TextoADoble(Sucursal);
    };
    // Appends to Sql, so the control statement follows the position statement; when none was
    // written it follows the text the caller passed in.
    const auto controlDe = [&] {
        if (texto(rs, QStringLiteral("Sistema")).compare(QLatin1String("Contable"), Qt::CaseInsensitive) == 0 ||
            RegistraControl || suite::gUtilTextos().EstaEnLista(vb::Trim(TC), QStringLiteral("OC")))
            Sql += SentenciaControlComprobante(TC4, Sucursal, ProximoNumero, L);
    };
    // Writes to the row rs stands on, so it may be called only after a query that found one.
    const auto mueveFila = [&] {
        rs.Fields(L + QStringLiteral("_ULTIMO_NRO")).setValue(ProximoNumero);
        rs.Fields(QStringLiteral("fechahora_modificacion"))
            .setValue(vb::Format(vb::Variant(QDateTime::currentDateTime()), FormatoFechaHora()));
        rs.Update();
    };

    const bool completo = EjecutaPasos(
        {[&] {
             QString mensaje;
             // Run for what it leaves behind: the letter and gTalonarioActual, from which the
             // queries below are built. Its answer and message are not used here.
             ValidaNumeracionComprobante(TC, Sucursal, ProximoNumero, Letra, mensaje, QString());
         },
         [&] {
             conLetra();
             // Only a voucher letter may name a column: any other records nothing.
             if (!LetraValida(L)) terminado = true;
         },
         [&] {
             if (terminado) return;
             db.AbrirRecordset(SentenciaTalonarioARegistrar(TC4, gTalonarioActual()), rs, &db.gCnn, 2, 3, -1, true);
             // Without a row terminado stays false, and the next step looks for a talonario by
             // Sistema.
             if (rs.Eof()) return;
             // Set before the branch is compared: a talonario found for another branch ends the
             // search, and the result is false.
             terminado = true;
             if (!mismaSucursal()) return;
             const vb::Variant ultimo = rs.Fields(L + QStringLiteral("_ULTIMO_NRO")).Value();
             // The stored number must not go backwards. With 125 stored and 125 proposed, 126 is
             // greater than 125 and nothing moves; with 124 stored, 125 is not greater and the row
             // advances. A Null last number lets it advance.
             if (!ultimo.isNull() &&
                 suite::gUtilTextos().TextoAMoneda(suite::gUtilTextos().ValorTexto(ultimo)).toDouble() + 1 >
                     suite::gUtilTextos().TextoAMoneda(ProximoNumero).toDouble())
                 actualiza = false;
             if (EnLote) {
                 if (actualiza && !OmiteUltimoNro)
                     Sql = SentenciaPosicionTalonario(TC4, L, ProximoNumero, gTalonarioActual());
                 controlDe();
             } else if (actualiza) {
                 mueveFila();
             }
             // Also true when the last number did not need to move: the voucher is still accepted.
             registrado = true;
         },
         [&] {
             if (terminado) return;
             db.AbrirRecordset(SentenciaTalonarioOtroSistema(TC4, Sistema, gTalonarioActual()), rs, &db.gCnn, 2, 3, -1,
                               true);
             if (rs.Eof()) return;
             terminado = true;
             if (!mismaSucursal()) return;
             if (EnLote) {
                 Sql = SentenciaPosicionOtroSistema(TC4, Sistema, L, ProximoNumero, gTalonarioActual());
                 controlDe();
             } else {
                 mueveFila();
             }
             registrado = true;
         },
         [&] {
             if (terminado) return;
             db.AbrirRecordset(SentenciaTipoComprobante(TC4), rs);
             if (!rs.Eof()) {
                 // An external type has no position to record, so it succeeds with an empty Sql. A
                 // type that exists but is not external ends with false and no message; the box
                 // below is for a type not found at all.
                 if (marca(rs.Fields(QStringLiteral("Externo")).Value())) {
                     Sql.clear();
                     registrado = true;
                 }
             } else {
                 ui::MsgBox(QStringLiteral("Error en grabación del Comprobante, no se ha encontrado el comprobante configurado"),
                            ui::vbCritical, QStringLiteral("ATENCION"));
             }
         },
         [&] { db.CierraRecordset(rs); }},
        QStringLiteral("ConsultaComprobante"));
    // Both are needed: the operator may leave after an error, or every step may run without
    // finding a talonario to record in.
    return completo && registrado;
}
