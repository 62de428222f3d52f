/*
 * Saves one cash movement as a single transaction and retries under a new number when the server
 * reports a duplicate. GrabarMovimientoCaja drives the loop, and ActualizarDatos makes one
 * attempt: it takes the entry number, prepares the talonario's numbering, sends one batch, then
 * commits or rolls back. The batch itself opens the transaction, so the steps before it run
 * outside it. All of this uses the shared connection, whose Errors collection decides whether an
 * attempt was refused.
 */
#include "cash/GrabarMovimientoCaja.h"

#include "cash/SentenciasMovimientoCaja.h"
#include "data/Auditoria.h"
#include "data/AvisoError.h"
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "data/Utilidades.h"
#include "numbering/Asientos.h"
#include "numbering/ProximoComprobante.h"
#include "numbering/RegistroNumeracion.h"
#include "platform/ado/Transaction.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/StepRunner.h"

namespace {

// SQL Server's native error for a violated primary key or unique constraint.
constexpr int kDuplicado = 2627;
constexpr int kIntentos = 5;
const QString CRLF = QStringLiteral("\r\n");

void faltanCuentas() {
    ui::MsgBox(QStringLiteral("Faltan configurar las cuentas.") + CRLF + QStringLiteral("Imposible realizar el asiento."),
               ui::vbCritical, QStringLiteral("Atención"));
}

}  // namespace

// An empty function means no hook. When set, it runs after the batch was accepted and before
// COMMIT, with the transaction still open.
std::function<void()>& gAntesDeConfirmarMovimiento() {
    static std::function<void()> gancho;
    return gancho;
}

// The result starts as Fallido and becomes Grabado only after a clean commit, so every early way
// out counts as not saved. The steps share seguir: a refusal clears it, and each later step tests
// it before doing its work.
ResultadoGrabacion ActualizarDatos(const MovimientoCaja& m, const QString& MensajeError) {
    DB_Dll& db = gDB();
    if (m.Cuenta.trimmed().isEmpty() || m.CuentaContra.trimmed().isEmpty()) {
        faltanCuentas();
        return ResultadoGrabacion::Fallido;
    }

    ResultadoGrabacion resultado = ResultadoGrabacion::Fallido;
    ValoresAsiento v;
    QString numeracion;
    QString lote;
    bool enviado = false;
    bool seguir = true;
    // One wait for another workstation's lock for the whole save: the audit row after a batch that timed out must
    // not wait a second time.
    ado::SharedTimeout unaEspera(db.gCnn);
    // The batch opens the transaction; the guard ends it on every way out, and the shared connection never keeps
    // it after a save.
    ado::Transaction transaccion(db.gCnn, ado::Transaction::Adopt);

    const int salida = vb::runSteps(
        {[&] {
             v.Periodo = PeriodoEjercicio(m.Fecha);
             v.TipoReg = ObtieneTipoRegCont(m.TC);
             // The month is read from the date once; the rows take it from here.
             v.Mes = vb::CDate(m.Fecha).date().month();
             // Needs the month, period and register type set just above. An empty answer stops the
             // save before anything is sent, with no message from this function.
             const std::optional<int32_t> asiento = ProximoNumeroAsiento(v.Mes, v.Periodo, v.TipoReg);
             if (!asiento) seguir = false;
             else v.NumeroAsiento = *asiento;
             v.FechaHora = vb::CStr(vb::Now());
             v.Caja = gGlobales().gCaja;
             v.Usuario = gGlobales().gUsuarioLogeado;
         },
         [&] {
             if (!seguir) return;
             const QString sistema = vb::CStr(
                 db.DatosTabla(QStringLiteral("VT_TA_CPTE"), m.TC, QStringLiteral("SISTEMA"), QStringLiteral("CODIGO"),
                               int32_t(8), QString(), true, false));
             // With Numero "00000041" this gives 42, the number passed on for the talonario, while
             // the movement itself keeps 41.
             const qlonglong proximo = suite::gUtilTextos().TextoAMoneda(m.Numero).toDouble() + 1;
             // Copies, so that whatever the call does to its arguments leaves the movement
             // unchanged. The text it puts in numeracion goes into the same batch as the rows.
             QString tc = m.TC, letra = m.Letra;
             // A number that no talonario records would be saved unnumbered and handed out again: refused.
             if (!ConsultaComprobante(tc, sistema, m.Sucursal, QString::number(proximo), letra, true, numeracion, true,
                                      false)) {
                 ui::MsgBox(QStringLiteral("No se pudo registrar el número del comprobante en su talonario.") + CRLF +
                                QStringLiteral("Imposible realizar el asiento."),
                            ui::vbCritical, QStringLiteral("Atención"));
                 seguir = false;
             }
         },
         [&] {
             if (seguir) lote = LoteMovimientoCaja(ListaMovimientoCaja(m, v, numeracion));
         },
         [&] {
             if (!seguir) return;
             // Set before the call, so the audit below also runs when the batch throws.
             enviado = true;
             int32_t afectados = 0;
             db.EjecutaConsultaSQL(lote, afectados);
         },
         [&] {
             if (!seguir) return;
             const ado::Errors& errores = db.gCnn.Errors();
             if (errores.Count() > 0) {
                 // The code and text are copied out first, because errores refers to the
                 // connection's own collection and Abandon works on that same connection.
                 const int nativo = errores[0].NativeError;
                 const QString descripcion = errores[0].Description;
                 transaccion.Abandon();
                 if (nativo == kDuplicado) {
                     // No message here: the caller answers a duplicate by renumbering and trying
                     // again.
                     resultado = ResultadoGrabacion::Duplicado;
                 } else {
                     ui::MsgBox(descripcion, ui::vbCritical, QStringLiteral("QM - Aviso al Usuario"));
                 }
                 seguir = false;
                 return;
             }
             // A batch that never reached the server opened nothing and saved nothing.
             if (db.gCnn.State() != ado::adStateOpen || !db.gCnn.InTransaction())
                 throw vb::Error{3709, QStringLiteral("La conexión no puede usarse para esta operación."),
                                 QStringLiteral("ActualizarDatos")};
             if (gAntesDeConfirmarMovimiento()) gAntesDeConfirmarMovimiento()();
         },
         [&] {
             if (!seguir) return;
             try {
                 transaccion.Commit();
             } catch (const vb::Error&) {   // the server's refusal is in Errors; anything else is the save's error
                 if (db.gCnn.Errors().Count() == 0) throw;
             }
             const ado::Errors& errores = db.gCnn.Errors();
             // A COMMIT the server refused leaves nothing saved: the open transaction is rolled back.
             if (errores.Count() > 0 || db.gCnn.InTransaction()) {
                 const QString descripcion = errores.Count() > 0
                                                 ? errores[0].Description
                                                 : QStringLiteral("No se pudo confirmar la transacción.");
                 transaccion.Abandon();
                 ui::MsgBox(descripcion, ui::vbCritical, QStringLiteral("QM - Aviso al Usuario"));
                 return;
             }
             resultado = ResultadoGrabacion::Grabado;
         }},
        [](const vb::Error& e) { return int(AvisoError(e, 18, QStringLiteral("ActualizarDatos"))); });
    // An error that ended the steps overrides any result already set, Duplicado included, so the
    // caller does not retry after it.
    if (salida != 0) resultado = ResultadoGrabacion::Fallido;
    // Runs on every outcome and must stay ahead of the audit; inside a transaction still open, the
    // audit row would be lost with the rollback.
    transaccion.Abandon();

    // Every batch sent is audited, refused ones too, so a save that needed three attempts makes
    // three calls. Errors are ignored here because the outcome is already settled.
    if (enviado) {
        vb::runSteps({[&] {
                         RegistrarAccionComprobante(m.TC, m.Sucursal + m.Numero + m.Letra, QStringLiteral("0"), true,
                                                    false, false, MensajeError, QString(), false);
                     }},
                     vb::ignoreErrors);
    }
    return resultado;
}

// Branch, number and letter are cleared first, so nothing of the previous number is passed to the
// lookup. The unit is the first four characters of the combo entry, trimmed: "   1 Centro" gives
// "1". The answer stays false unless the call sets habilitado.
bool AsignarNumeracionMovimiento(MovimientoCaja& m) {
    bool habilitado = false;
    m.Sucursal.clear();
    m.Numero.clear();
    m.Letra.clear();
    Obtener_Nro_Comprobante(m.TC, m.Sucursal, m.Numero, m.Letra, habilitado, true, QString(),
                            m.UNegocio.left(4).trimmed(), false);
    return habilitado;
}

// Only a duplicate goes round again; success or any other failure returns at once. If attempts 0
// to 4 all meet duplicates, there are five saves and five renumberings, then the message and
// false, with m holding a number that was never tried. Renumerar must really change the number, or
// the next attempt meets the same duplicate.
bool GrabarMovimientoCaja(MovimientoCaja& m, QString& NumeroAsignado, const QString& MensajeError,
                          const std::function<void(MovimientoCaja&)>& Renumerar) {
    for (int intento = 0;; ++intento) {
        if (intento >= kIntentos) {
            ui::MsgBox(QStringLiteral("Se ha detectado la numeracion duplicada!") + CRLF +
                           QStringLiteral("Cambie la misma y vuelva a intentarlo!"),
                       ui::vbInformation, QStringLiteral("Atención"));
            return false;
        }
        const ResultadoGrabacion r = ActualizarDatos(m, MensajeError);
        if (r != ResultadoGrabacion::Duplicado) return r == ResultadoGrabacion::Grabado;
        Renumerar(m);
        // Written only after a renumbering, for example "0001 00000042A"; a save that succeeds
        // first time leaves the caller's value as it was.
        NumeroAsignado = m.Sucursal + QLatin1Char(' ') + m.Numero + m.Letra;
    }
}
