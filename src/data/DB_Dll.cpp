// The data-access object: shared instances, opening and re-opening the connection, and the data-access error report.
#include "data/DB_Dll.h"

#include "data/ClaveLogin.h"
#include "data/FormularioAcceso.h"
#include "data/Globales.h"
#include "platform/suite/ErrorLog.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Operator.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/StepRunner.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <memory>

namespace {

// The shared objects live to the end of the process and are never destroyed: the process's end closes their
// connections, so no engine is torn down after the statics it uses.
DB_Dll*& principal() {
    // Null until gDB or ReiniciaObjetosDatos creates the object. The function returns a reference
    // to the pointer so that both can replace it.
    static DB_Dll* p = nullptr;
    return p;
}

// The object a thread put in place of the shared one (DBDelHilo).
DB_Dll*& delHilo() {
    // Each thread has its own pointer, null at first, so a replacement made in one thread is not
    // seen by the others.
    thread_local DB_Dll* p = nullptr;
    return p;
}

DB_Dll*& estadisticas() {
    static DB_Dll* p = nullptr;
    return p;
}

FabricaFormularioAcceso& fabrica() {
    static FabricaFormularioAcceso f;
    return f;
}

const QString CR = QStringLiteral("\r");
const QString CRLF = QStringLiteral("\r\n");

// Leaves the steps of a routine at once, outside the error protocol (a cancelled dialog).
struct SalidaInmediata {};

// The program's executable name without folder and extension.
QString NombreProceso() { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

// The title of the program's plain message boxes.
QString TituloPrograma() {
    const QString t = QCoreApplication::applicationName();
    // Without an application name the title falls back to the executable's name: C:\App\Ventas.exe
    // gives "Ventas".
    return t.isEmpty() ? NombreProceso() : t;
}

// Whether a variant converts to true; a value that does not convert counts as false.
bool EsVerdadero(const vb::Variant& v) {
    // Empty and Null are settled first; other contents go through CBool, whose conversion error
    // also ends as false.
    if (v.isEmpty() || v.isNull()) return false;
    try {
        return vb::CBool(v);
    } catch (const vb::Error&) {
        return false;
    }
}

}  // namespace

DB_Dll& gDB() {
    // The thread's own object wins over the shared one, so code calling gDB() follows a DBDelHilo
    // without being told about it.
    if (DB_Dll* propio = delHilo()) return *propio;
    if (!principal()) principal() = new DB_Dll;
    return *principal();
}

DB_Dll& gDBEstadisticas() {
    // DBDelHilo has no effect here: a thread that replaced gDB() still gets the shared statistics
    // object.
    if (!estadisticas()) estadisticas() = new DB_Dll;
    return *estadisticas();
}

// The previous object is remembered, so nested replacements unwind in reverse order. The object is
// not owned and must outlive this guard, which has to be destroyed in the thread that created it,
// since the pointer belongs to that thread.
DBDelHilo::DBDelHilo(DB_Dll& db) : anterior_(delHilo()) { delHilo() = &db; }

DBDelHilo::~DBDelHilo() { delHilo() = anterior_; }

void ReiniciaObjetosDatos() {
    // References obtained earlier from gDB() or gDBEstadisticas() to the shared objects dangle
    // after this, so no caller may keep one across the call. An object set by DBDelHilo is not
    // touched.
    for (DB_Dll** p : {&principal(), &estadisticas()}) {
        delete *p;
        *p = new DB_Dll;
    }
}

void setFabricaFormularioAcceso(FabricaFormularioAcceso f) { fabrica() = std::move(f); }
const FabricaFormularioAcceso& fabricaFormularioAcceso() { return fabrica(); }

// ---- Connection

QString DB_Dll::CadenaConexionServidor() const {
    // A # in the server name selects Oracle. That string takes gDBName as its data source and
    // leaves out both the server and gExtended; the other one carries both.
    if (gServidor.contains(QLatin1Char('#')))
        return QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + gDBName + QStringLiteral(";User Id=") +
               gUsuario + QStringLiteral(";Password=") + gUserPassWord + QStringLiteral(";");
    return QStringLiteral("PROVIDER=") + pSQLOLEDB() + QStringLiteral(";Server=") + gServidor +
           QStringLiteral(";Database =") + gDBName + QStringLiteral(";UId=") + gUsuario + QStringLiteral(";Pwd=") +
           gUserPassWord + QStringLiteral(";") + gExtended;
}

// Reports its outcome through gOpenFlag: true after acceptance, with the connection fields
// replaced, false after cancelling, with them unchanged. It opens nothing; the caller must rebuild
// the string and connect.
void DB_Dll::PasoDialogoAcceso() {
    const FabricaFormularioAcceso& crea = fabricaFormularioAcceso();
    if (!crea) vb::raise(vb::err::InvalidProcedureCall, QStringLiteral("El formulario de acceso no está disponible."));
    std::unique_ptr<FormularioAcceso> frm = crea();
    frm->setTxtDbName(gDBName);
    frm->setTxtServidor(gServidor);
    frm->setTxtUserId(gGlobales().gUsuarioLogeado);
    frm->setTxtUserPassword(gGlobales().gPasswordUsuario);
    frm->setCboPlataformaDB(0);
    ui::ShowModal(frm->ventana());
    if (frm->aceptar()) {
        gOpenFlag = true;
        // The suite's convention: the database name is also its login; the password is a setting defaulting to it.
        gDBName = frm->TxtDbName();
        gServidor = frm->TxtServidor();
        gUsuario = frm->TxtDbName();
        gUserPassWord = ClaveLoginBase(frm->TxtDbName());
        // The # is what CadenaConexionServidor looks for, so it is added once: "SRV" becomes
        // "#SRV", and "#SRV" stays as it is.
        if (frm->CboPlataformaDB() > 0) {
            gProveedor = QStringLiteral("OraOLEDB.Oracle.1");
            if (!gServidor.contains(QLatin1Char('#'))) gServidor = QLatin1Char('#') + gServidor;
        } else {
            gProveedor = pSQLOLEDB();
        }
    } else {
        gOpenFlag = false;
    }
}

void DB_Dll::OpenServerADODB(bool PideParametrosSQL, int32_t lCursor, const QString& ConnString, bool ValidaAdmin,
                             bool MuestraError) {
    bool cerradaUnaVez = false;
    // Starts as true and is cleared on cancelling or failing; the dialog step relies on it to
    // report its answer.
    gOpenFlag = true;
    if (gProveedor.isEmpty()) gProveedor = pSQLOLEDB();

    // Cancelling must not reach the error handler, which would show a message. The thrown type is
    // not a vb::Error, so it leaves the runner and is caught at the end of the routine.
    const auto dialogo = [&] {
        PasoDialogoAcceso();
        if (!gOpenFlag) throw SalidaInmediata{};
    };
    // The order matters: the string must exist before Open, and the administrator check queries
    // the opened connection. A Retry repeats only the step that failed, not the ones before it.
    const std::vector<vb::Step> pasos = {
        [&] { gConnString = ConnString.trimmed().isEmpty() ? CadenaConexionServidor() : ConnString; },
        [&] {
            if (!PideParametrosSQL) return;
            dialogo();
            // The string is rebuilt from the accepted fields, which replaces even a ConnString
            // given by the caller.
            gConnString = CadenaConexionServidor();
        },
        [&] { gCnn.setCursorLocation(lCursor); },
        [&] { gCnn.Open(gConnString, QString(), QString(), -1); },
        [&] {
            if (!ValidaAdmin) {
                gEsAdmin = true;
                return;
            }
            // Without a database name or a TA_USUARIOS table there is nothing to look up, and
            // gEsAdmin keeps its value.
            if (gDBName.trimmed().isEmpty()) return;
            gCnn.setDefaultDatabase(gDBName);
            if (!gDB().ExisteTablaDB(QStringLiteral("TA_USUARIOS"))) return;
            if (!MuestraError) {
                gEsAdmin = true;
                return;
            }
            vb::Variant tipo(int32_t(8));
            const vb::Variant admin =
                DatosTabla(QStringLiteral("ta_usuarios"), gGlobales().gUsuarioLogeado, QStringLiteral("Administrador"),
                           QStringLiteral("nombre"), tipo, QString(), true, false);
            // Val reads the field as a number: "1" gives true, while "0" or an empty text gives
            // false.
            gEsAdmin = vb::Val(suite::gUtilTextos().ValorTexto(admin)) == 1;
        },
    };

    const auto cierraUnaVez = [&](const vb::Error& e) {
        // The flag allows a single retry. If the connection still reports itself open afterwards,
        // the error is handled like the rest instead of looping.
        if (e.number != ado::err::ObjectOpen || cerradaUnaVez) return false;
        // A connection still open from before is closed once and the step tried again.
        cerradaUnaVez = true;
        try {
            gCnn.Close();
        } catch (const vb::Error&) {
        }
        return true;
    };
    const auto informa = [&](const vb::Error& e) -> int {
        // Tested before MuestraError, so a silent call also gets the close and second try.
        if (cierraUnaVez(e)) return vb::step::Retry;
        if (!MuestraError) {
            gOpenFlag = false;
            return ui::vbAbort;
        }
        // Errors reported by the provider, such as a refused login, can be cured with other
        // connection data and lead to the dialog. The rest only show their description.
        if (gCnn.Errors().Count() > 0) {
            const ado::Error pe = gCnn.Errors()[0];
            const DB_Dll& db = gDB();
            const QString texto =
                QStringLiteral(" Estado de Sql: ") + pe.SQLState + CR + QStringLiteral("Numero de Error: ") +
                QString::number(pe.Number) + CR + QStringLiteral("Descripcion: ") + pe.Description + CR +
                QStringLiteral("Codigo Nativo: ") + QString::number(pe.NativeError) + CR + CRLF +
                QStringLiteral("Nombre de Proceso: ") + NombreProceso() + CR + CRLF + CRLF +
                QStringLiteral("1. Verifique el Usuario, contraseña y base de datos") + CRLF +
                QStringLiteral(
                    "2. Verifique el nombre del servidor, quizas necesite agregarle el nombre de la "
                    "instancia, por ejemplo : ") +
                db.gServidor + QStringLiteral("\\DORSANK") + CRLF +
                QStringLiteral("3. Verifique si el inicio de sesion para el usuario ") + db.gUsuario +
                QStringLiteral(" existe") + CRLF + CRLF + CRLF + QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
            if (ui::MsgBox(texto, ui::vbYesNo + ui::vbCritical, QStringLiteral(" Error de Conexion a Base de Datos")) !=
                ui::vbYes) {
                gOpenFlag = false;
                return ui::vbAbort;
            }
            // Emptied so that the next failure is judged by its own errors and not by those of
            // this attempt.
            gCnn.Errors().Clear();
            try {
                // Called directly rather than through dialogo, because here a cancellation is
                // answered with Abort. The catch covers a dialog that cannot be shown, for
                // instance when no factory is set.
                PasoDialogoAcceso();
            } catch (const vb::Error& otro) {
                ui::MsgBox(otro.description, ui::vbOKOnly, TituloPrograma());
                gOpenFlag = false;
                return ui::vbAbort;
            }
            if (!gOpenFlag) return ui::vbAbort;
            // Retry goes back to the Open step alone, so the string has to be renewed here to
            // carry the new data.
            gConnString = CadenaConexionServidor();
            return vb::step::Retry;
        }
        ui::MsgBox(e.description, ui::vbOKOnly, TituloPrograma());
        // The flag tells whether the connection is open, not merely that nothing cleared it.
        gOpenFlag = gOpenFlag && gCnn.State() == ado::adStateOpen;
        return ui::vbAbort;
    };

    try {
        vb::runSteps(pasos, informa);
    } catch (const SalidaInmediata&) {
    }
}

void DB_Dll::ReintentaConectar() {
    // Stays false until the last step, so an attempt abandoned halfway leaves the object marked as
    // closed.
    gOpenFlag = false;
    const std::vector<vb::Step> pasos = {
        [&] { gCnn.setCommandTimeout(90); },
        [&] { gCnn.Close(); },
        // The connection reports its string without the password; this object's own login goes with it.
        [&] { gCnn.Open(gCnn.ConnectionString(), gUsuario, gUserPassWord, -1); },
        [&] { gOpenFlag = true; },
    };
    vb::runSteps(pasos, [&](const vb::Error& e) -> int {
        // Closing a connection that is already closed is expected here; the runner goes on to
        // Open.
        if (e.number == ado::err::ObjectClosed) return vb::step::Next;
        gOpenFlag = false;
        if (e.number == ado::err::E_FAIL_) return ui::vbAbort;
        // The operator's answer is returned to the runner, which decides from it how to go on.
        // E_FAIL stops before this without a message.
        return TratamientoErrores(e, 18, QStringLiteral("AbrirRecordset"));
    });
}

void DB_Dll::OpenLocalADODB(const QString& ConnString, const QString& CadenaID, const QString& CadenaPWD) {
    QString clave;  // the password item, kept across restarts
    // A refused password is asked again at most this many times; then the routine gives up.
    constexpr int kMaxClaves = 5;
    int clavesPedidas = 0;

    const auto pideArchivo = [&] {
        CmdDlg.TituloDialogo = QStringLiteral("Buscar Base de Datos");
        CmdDlg.FiltroArchivos = QStringLiteral("Base de Datos de Microsoft Access |*.MDB");
        CmdDlg.MuestraAbrir();
        gDBName = CmdDlg.ArchivoElegido();
        return CmdDlg.DialogoCancelado() == 0;
    };

    // Each pass builds the string again from the current file and password. The loop ends on
    // success, on a cancelled dialog or prompt, or on an error that no branch below handles.
    for (;;) {
        try {
            if (gDBName.trimmed().isEmpty() && !pideArchivo()) return;
            const QString cadena = !ConnString.isEmpty()
                                       ? ConnString
                                       : QStringLiteral("PROVIDER=") + gProveedor + QStringLiteral(";Data Source =") +
                                             gDBName + QStringLiteral(";") + CadenaID + QStringLiteral("=") + gUsuario +
                                             QStringLiteral(";") + CadenaPWD + QStringLiteral("=") + gUserPassWord +
                                             QStringLiteral(";") + gExtended + clave;
            gCnn.Open(cadena, QString(), QString(), -1);
            // Recorded only after a successful Open, so a failed attempt leaves the previous
            // string in place.
            gConnString = cadena;
            return;
        } catch (const vb::Error& e) {
            const QString estado = gCnn.Errors().Count() > 0 ? gCnn.Errors()[0].SQLState : QString();
            // These states ask for another file and start again. They do not count against
            // kMaxClaves, so only choosing a file that opens or cancelling ends them.
            if (!estado.isEmpty() && (estado == u"3024" || estado == u"3044" || estado == u"3051")) {
                if (!pideArchivo()) return;
                continue;
            }
            // Five refusals are retried, with the counter going from 0 to 5; the sixth falls
            // through to the message below.
            if (estado == u"3031" && clavesPedidas < kMaxClaves) {
                ++clavesPedidas;
                // With gIgnoraPassWord true the stored password is used without asking the
                // operator.
                if (EsVerdadero(gIgnoraPassWord)) {
                    clave = QStringLiteral("Jet OLEDB:Database Password=") + gUserPassWord + QStringLiteral(";");
                } else {
                    const QString respuesta =
                        ui::InputBox(QStringLiteral("ingrese el password:"), QStringLiteral("Password Access"));
                    if (respuesta.isEmpty()) return;  // a cancelled prompt ends the attempts
                    // Replaces the item of the previous try instead of adding to it, so the string
                    // carries one database password.
                    clave = QStringLiteral(" Jet OLEDB:Database Password=") + respuesta + QStringLiteral(";");
                }
                continue;
            }
            ui::MsgBox(QString::number(e.number) + QStringLiteral("  ") + e.description, ui::vbCritical,
                       TituloPrograma());
            return;
        }
    }
}

// ---- Error report

vb::Variant DB_Dll::ArchivoErrores() const { return vb::Variant(gLogErr); }

// Setting an empty value goes back to the default log file chosen in TratamientoErrores.
void DB_Dll::setArchivoErrores(const vb::Variant& valor) { gLogErr = suite::gUtilTextos().ValorTexto(valor); }

int16_t DB_Dll::TratamientoErrores(const vb::Error& CodErr, int32_t Botones, const QString& Rutina) {
    // No error means no message and no log line, and the answer is 0.
    if (CodErr.number == 0) return 0;
    const QString log = !gLogErr.isEmpty()
                            ? gLogErr
                            : suite::gUtilTextos().CarpetaConBarra(vb::App::path()) + QStringLiteral("QMERR.LOG");
    const QString mensaje = suite::MensajeError(CodErr.number, CodErr.description);
    const QString rutina = Rutina.isEmpty() ? QString() : QStringLiteral(" - ") + Rutina;
    const QString titulo = CodErr.source + rutina + QStringLiteral(" Aviso al operador!!! - 5 ");
    // The message comes before the log because the logged line includes the operator's answer; the
    // entry is therefore written only once the box is closed.
    const int respuesta = ui::MsgBox(mensaje, Botones, titulo);
    suite::AgregaLineaLog(log, suite::LineaLogError(QDateTime::currentDateTime(), Rutina, mensaje, respuesta));
    return int16_t(respuesta);
}
