/*
 * Takes the program from its parameters to an open database with a validated operator. The
 * parameters fill the locals S, D, U and W and the shared globals; a loop then connects, opens the
 * statistics connection, loads the configuration and checks the user. If the dialog accepts the
 * user but names another database or server, the loop runs again with those values. Work is cut
 * into small steps so that the error handler can resume at the next one, which is why values
 * passed between steps are declared outside them.
 */
#include "app/IniciarAplicacion.h"

#include "app/CartelDeInicio.h"
#include "app/ControlAcceso.h"
#include "app/ParametrosInicio.h"
#include "data/Auditoria.h"
#include "data/CargaConfiguracion.h"
#include "data/ClaveLogin.h"
#include "data/Configuracion.h"
#include "data/DB_Dll.h"
#include "data/FormularioAcceso.h"
#include "data/Globales.h"
#include "data/OrigenReportes.h"
#include "platform/ado/ConnectionString.h"
#include "platform/ado/Recordset.h"
#include "platform/report/ImpresorReportes.h"
#include "platform/suite/ArchivoIni.h"
#include "platform/suite/InfoSistema.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Operator.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"


namespace {

// Placeholder in gPasswordUsuario for a password still to be read from ta_usuarios, which needs
// the connection open.
const QString kMarcaPassword = QStringLiteral("* *");

// Built on first use, so it exists even if the setter is called during static initialisation.
ConfiguradorConsultas& configurador() {
    static ConfiguradorConsultas c;
    return c;
}

// Progress of the start-up: the shared progress window ("Conectando Base de Datos", no cancel button, the lines
// "Iniciando Aplicacion", the program's name and "Espere por favor"), as the program installed it.
void ProgresoInicio(bool abierto) { CartelDeInicio(abierto); }

QString ini(const QString& seccion, const QString& clave, const QString& porDefecto) {
    return suite::gArchivoIni().LeeIni(ArchivoIniSuite(), seccion, clave, porDefecto);
}

// The string built from the workstation's connection section of the INI file.
QString ParametrosDeIni() {
    const suite::InfoSistema& info = suite::gInfoSistema();
    const suite::UtilTextos& util = suite::gUtilTextos();
    // Machine "pc1" and user "ana" give the section "PC1|ANABaseDeDatos".
    const QString seccion = info.NombreMaquina().toUpper() + QLatin1Char('|') + info.UsuarioSistema().toUpper() +
                            QStringLiteral("BaseDeDatos");
    // With cifrado the value is deciphered whether it was found or is the default, so the defaults
    // below are passed in stored form. The "|" is removed last, from the clear value and not from
    // its stored form.
    const auto valor = [&](const char* clave, const QString& porDefecto, bool cifrado) {
        QString v = ini(seccion, QLatin1String(clave), porDefecto);
        if (cifrado) v = util.Desencripta(v);
        return util.QuitaCaracteres(v, QStringLiteral("|"));
    };
    return ParametrosDesdeIni(valor("Servidor", QString(), false), valor("DbName", QString(), false),
                              valor("Usuario", util.Encripta(QStringLiteral("Quimbra")), true),
                              valor("UserPassWord", util.Encripta(QStringLiteral("pelusan")), true));
}

// The same machine and user pair as in ParametrosDeIni, without the suffix and cut to 50
// characters: 30 of machine, the bar and 25 of user make 56, and the last 6 go. Readers and
// writers of the section must use this cut key.
QString claveEstacion() {
    const suite::InfoSistema& info = suite::gInfoSistema();
    QString clave = info.NombreMaquina().toUpper() + QLatin1Char('|') + info.UsuarioSistema().toUpper();
    if (vb::Len(vb::Trim(clave)) > 50) clave = vb::Left(clave, 50);
    return clave;
}

// Driver names of the ODBC engine: INI section [ODBC], keys SqlServer, Oracle, Access (blank keeps the default).
void ControladoresOdbc() {
    // IniciarAplicacion calls this before it opens the database, so that the names are in place
    // for the first connection.
    const QString sql = ini(QStringLiteral("ODBC"), QStringLiteral("SqlServer"), QString()).trimmed();
    const QString oracle = ini(QStringLiteral("ODBC"), QStringLiteral("Oracle"), QString()).trimmed();
    const QString access = ini(QStringLiteral("ODBC"), QStringLiteral("Access"), QString()).trimmed();
    if (!sql.isEmpty()) ado::OdbcDrivers::setSqlServer(sql);
    if (!oracle.isEmpty()) ado::OdbcDrivers::setOracle(oracle);
    if (!access.isEmpty()) ado::OdbcDrivers::setAccess(access);
}

}  // namespace

// Has to be set before IniciarAplicacion runs; with none installed, the step that would call it
// does nothing.
void setConfiguradorConsultas(ConfiguradorConsultas c) { configurador() = std::move(c); }

QString UsuarioEstadisticas() {
    const QString u = ini(QStringLiteral("Estadisticas"), QStringLiteral("Usuario"), QString()).trimmed();
    // Only a value from the INI is in stored form and needs Desencripta; the default is already
    // clear.
    return u.isEmpty() ? QStringLiteral("QM_ESTADISTICAS") : suite::gUtilTextos().Desencripta(u);
}

QString ClaveEstadisticas() {
    const QString p = ini(QStringLiteral("Estadisticas"), QStringLiteral("Password"), QString()).trimmed();
    return p.isEmpty() ? QStringLiteral("KP_RELOJMATUSAB") : suite::gUtilTextos().Desencripta(p);
}

// "tcp/srv1:1433" becomes "srv1:1433" and then "srv1". The slash goes first, so a colon in the
// prefix disappears with it: "a:1/srv" gives "srv", where the other order would give "a".
QString ExtraerNombreServidor(const QString& Servidor) {
    QString s = Servidor;
    if (const int p = vb::InStr(1, s, QStringLiteral("/"), vb::vbTextCompare); p > 0) s = vb::Mid(s, p + 1);
    if (const int p = vb::InStr(1, s, QStringLiteral(":"), vb::vbTextCompare); p > 0) s = vb::Left(s, p - 1);
    return s;
}

void ConectarEstadisticas() {
    Globales& g = gGlobales();
    DB_Dll& est = gDBEstadisticas();
    const DB_Dll& db = gDB();
    // Holds while the statistics connection opens, and stays in force when that connection fails
    // or the setting cannot be read.
    g.gTimeOut = 90;
    vb::runSteps({[&] {
                      // The start-up comes here again after a change of database, when the
                      // connection of the previous turn may still be open.
                      if (est.gOpenFlag) est.gCnn.Close();
                  },
                  [&] {
                      // Provider and server are taken from the working connection, so that one
                      // must be set up first.
                      est.gProveedor = db.pSQLOLEDB();
                      est.gServidor = db.gServidor;
                      est.gDBName = QStringLiteral("QM_ESTADISTICAS");
                      est.gUsuario = UsuarioEstadisticas();
                      est.gUserPassWord = ClaveEstadisticas();
                  },
                  [&] { est.OpenServerADODB(false, 3, QString(), true, false); },
                  [&] {
                      // Without the connection there is no setting to read, and the 90 set above
                      // stays.
                      if (!est.gOpenFlag) return;
                      est.gCnn.setDefaultDatabase(QStringLiteral("QM_ESTADISTICAS"));
                      g.gTimeOut = vb::CInt(vb::Variant(vb::Val(CfgQM(QStringLiteral("TimeOut")))));
                      if (g.gTimeOut == 0)
                          GrabaCfgQM(QStringLiteral("TimeOut"), vb::Variant(int32_t(g.gTimeOut)), QString(), false,
                                     QStringLiteral("BaseDeDatos"), true);
                  }},
                 vb::ignoreErrors);
    // Outside the steps, so it applies even after one has failed. The caller uses the value as
    // command timeout, and in ADO 0 means waiting without limit.
    if (g.gTimeOut == 0) g.gTimeOut = 90;
}

void IniciarAplicacion(bool UsarIni, QString& Parametros, QString& ConnString, int32_t CursorLocation) {
    DB_Dll& db = gDB();
    Globales& g = gGlobales();
    // Error 5 (a parameter without its ";") resumes with the next statement; any other ends the program.
    const vb::Reporter manejador = [](const vb::Error& e) -> int {
        ProgresoInicio(false);
        if (e.number == vb::err::InvalidProcedureCall) return vb::step::Next;
        ui::EndProgram();
    };

    QString F, P;
    vb::runSteps({[&] { ProgresoInicio(true); },
                  [&] { F = suite::gUtilTextos().CarpetaConBarra(vb::App::path()); },
                  [&] { vb::App::SetHelpFile(F + QStringLiteral("htmlhelp/zazidazavev.chm")); },
                  [&] { P = Parametros.isEmpty() ? vb::App::Command() : Parametros; },
                  [&] {
                      // The parameters come from the caller, else the command line, else the INI
                      // when UsarIni allows it. A Parametros of blanks alone skips the command
                      // line but still reaches the INI.
                      if (vb::Trim(P).isEmpty() && UsarIni) P = ParametrosDeIni();
                  },
                  [&] { g.gSeccionEstacion = claveEstacion(); },
                  [&] {
                      // Needs gSeccionEstacion from the step before.
                      g.gFlatToolbars = vb::Variant(vb::Val(
                          ini(g.gSeccionEstacion, QStringLiteral("FlatToolbars"), QStringLiteral("1"))));
                  },
                  [&] { ControladoresOdbc(); }},
                 manejador);

    // With the database already open the parameters are not split up, and the first turn goes
    // straight to checking the user and password that the globals hold.
    bool conectar = !db.gOpenFlag;
    QString S, D, U, W;
    bool cadenaPropia = false;  // ConnString was built here for an Oracle server
    if (conectar) {
        vb::runSteps({[&] {
                         int fallidas = 0;
                         const ParametrosInicio leidos = LeeParametrosInicio(P, &fallidas);
                         // A key without its ";" is error 5, resumed: the progress window closes.
                         if (fallidas > 0) ProgresoInicio(false);
                         g.gParametroAdicional = leidos.ParametroAdicional;
                         S = leidos.Servidor;
                         D = leidos.DbName;
                         U = leidos.Usuario;
                         g.gUsuarioLogeado = leidos.UsuarioLogeado;
                         // Without a password parameter W stays empty and gPasswordUsuario keeps
                         // what it had.
                         if (leidos.Password) {
                             W = *leidos.Password;
                             // The database login's password marks a password still to be looked up; a configured
                             // real login password is the only one that does.
                             const bool login = ClaveLoginConfigurada(D) ? W == ClaveLoginBase(D)
                                                                         : W.compare(D, Qt::CaseInsensitive) == 0;
                             // With D "VENTAS" and no configured login password, W "ventas" stores
                             // the mark, while "abc" is stored as it is.
                             g.gPasswordUsuario = login ? kMarcaPassword : W;
                         }
                         g.gCaja = leidos.Caja;
                     }},
                     manejador);
    }

    // The first turn uses the values of the parameters, later ones those of the dialog. The loop
    // is left only with a valid user; the other ways out end the program.
    for (;;) {
        if (conectar) {
            vb::runSteps(
                {[&] {
                     // A string built here for an earlier Oracle server is built again from the new values.
                     if (cadenaPropia) {
                         ConnString.clear();
                         cadenaPropia = false;
                     }
                     // A leading "#" marks an Oracle server: "#ora1" becomes "ora1" here, before
                     // the next step takes the server name from S.
                     if (!vb::Trim(S).isEmpty() && S.startsWith(QLatin1Char('#'))) {
                         S = S.mid(1);
                         // A string handed in by the caller takes precedence; cadenaPropia stays
                         // false for it, so later turns do not clear it.
                         if (ConnString.isEmpty()) {
                             ConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + D +
                                          QStringLiteral(";User Id=") + U + QStringLiteral(";Password=") + W +
                                          QStringLiteral(";");
                             cadenaPropia = true;
                         }
                     }
                 },
                 [&] {
                     // The connection logs in as the database, not as the operator. U and W serve
                     // only the Oracle string and the test for a blank user below.
                     db.gUsuario = D;
                     db.gDBName = D;
                     db.gUserPassWord = ClaveLoginBase(D);
                     db.gServidor = ExtraerNombreServidor(S);
                 },
                 [&] {
                     db.OpenServerADODB(vb::Trim(S).isEmpty() || vb::Trim(U).isEmpty(), CursorLocation, ConnString,
                                        true, true);
                 },
                 [&] {
                     // Everything after this step works on the open connection.
                     if (!db.gOpenFlag) ui::EndProgram();
                 },
                 [&] { ConectarEstadisticas(); },
                 [&] {
                     // gTimeOut has its final value only after ConectarEstadisticas, so this step
                     // must follow it.
                     db.gCnn.setCommandTimeout(g.gTimeOut);
                     db.gCnn.setIsolationLevel(256);
                 }},
                manejador);
        }
        vb::runSteps(
            {[&] {
                 // A return leaves only its own step, so each step that needs a database name
                 // repeats this test.
                 if (db.gDBName.isEmpty()) return;
                 g.gCadenaDSN = QStringLiteral("DSN=") + db.gDBName + QStringLiteral("; UID=") + db.gUsuario +
                                QStringLiteral("; PWD=") + db.gUserPassWord;
             },
             [&] {
                 if (db.gDBName.isEmpty()) return;
                 report::gImpresorReportes().setCarpetaReportes(F);
                 InstalaOrigenReportes();
             },
             [&] {
                 if (!db.gDBName.isEmpty()) db.gCnn.setDefaultDatabase(db.gDBName);
             },
             [&] {
                 if (!db.gDBName.isEmpty() && configurador())
                     configurador()(db.gConnString, F + QStringLiteral("consultas.qmb"));
             },
             [&] {
                 // Set again after the installed configurator has run, so that CargarConfiguracion
                 // starts on this database whatever the callback did.
                 if (!db.gDBName.isEmpty()) db.gCnn.setDefaultDatabase(db.gDBName);
             },
             [&] {
                 if (!db.gDBName.isEmpty()) CargarConfiguracion(F);
             },
             [&] {
                 // Swaps the mark for the operator's stored password, which the validation below
                 // compares. When the user has no row, the mark stays and is checked as it is.
                 if (g.gPasswordUsuario.compare(kMarcaPassword, Qt::CaseInsensitive) != 0) return;
                 ado::Recordset rs;
                 db.AbrirRecordset(QStringLiteral("Select * from ta_usuarios  with(nolock)  where Nombre = ") +
                                       vb::CStr(db.SQLValue(g.gUsuarioLogeado)),
                                   rs, nullptr, 0, 1, -1, true);
                 if (rs.State() == ado::adStateOpen && !rs.Eof())
                     g.gPasswordUsuario = suite::gUtilTextos().Desencripta(
                         suite::gUtilTextos().ValorTexto(rs.Fields(QStringLiteral("Password")).Value()));
                 db.CierraRecordset(rs);
             }},
            manejador);

        // Starts false on every turn, so an error that the handler resumes leads to the dialog and
        // not into the program.
        bool valido = false;
        vb::runSteps({[&] { valido = ValidarUsuario(g.gUsuarioLogeado, g.gPasswordUsuario); }}, manejador);
        if (valido) break;

        // Login attempts in the connection dialog, kept loaded (hidden) between them.
        bool otraBase = false;
        vb::runSteps(
            {[&] {
                ui::MsgBox(QStringLiteral("El usuario o clave en la base de datos es incorrecto!\r\nIntentelo nuevamente"),
                           ui::vbCritical, QStringLiteral("Atencion!"));
                const FabricaFormularioAcceso& crea = fabricaFormularioAcceso();
                if (!crea)
                    vb::raise(vb::err::InvalidProcedureCall, QStringLiteral("El formulario de acceso no está disponible."));
                std::unique_ptr<FormularioAcceso> frm = crea();
                // The failure that led here is not counted: after wrong start-up parameters the
                // operator still has three attempts.
                for (int intento = 1; intento <= 3; ++intento) {
                    // The boxes are filled again on each attempt: user and password with the last
                    // ones entered, database and server with those of the current connection,
                    // whatever was typed.
                    frm->setTxtDbName(db.gDBName);
                    frm->setTxtServidor(db.gServidor);
                    frm->setTxtUserId(g.gUsuarioLogeado);
                    frm->setTxtUserPassword(g.gPasswordUsuario);
                    frm->setCboPlataformaDB(0);
                    ui::ShowModal(frm->ventana());
                    // "Conectar" has put the user and password in gUsuarioLogeado and gPasswordUsuario.
                    if (!frm->aceptar()) ui::EndProgram();
                    // The check runs against the database still open, even when the dialog names
                    // another; the next turn of the loop checks the user there.
                    if (ValidarUsuario(g.gUsuarioLogeado, g.gPasswordUsuario)) {
                        // The box is compared with the shortened server name: "srv1" left as it is
                        // keeps the connection, while "srv1:1433" counts as another server and
                        // connects again.
                        if (frm->TxtDbName().compare(db.gDBName, Qt::CaseInsensitive) == 0 &&
                            frm->TxtServidor().compare(db.gServidor, Qt::CaseInsensitive) == 0) {
                            valido = true;
                            return;
                        }
                        db.gDBName = frm->TxtDbName();
                        db.gServidor = frm->TxtServidor();
                        // D and S carry the choice into the next turn, whose connecting step
                        // rebuilds the db fields from them. U and W keep the values of the
                        // parameters.
                        D = frm->TxtDbName();
                        S = frm->TxtServidor();
                        otraBase = true;
                        return;
                    }
                    ui::MsgBox(QStringLiteral("Usuario o Clave incorrecta"), ui::vbInformation,
                               QStringLiteral("Atencion"));
                    // Every rejected attempt is recorded, the third included, before the program
                    // ends.
                    RegistrarAccionComprobante(QString(), QString(), QStringLiteral("0"), true, false, false,
                                               QStringLiteral("Intento de inicio de sesion fallido"), QString(), false);
                }
                ui::MsgBox(QStringLiteral("Demasiados intentos para iniciar sesión!\r\nComuniquese con el administrador "
                                          "de sistemas"),
                           ui::vbCritical, QStringLiteral("Atencion!"));
                ui::EndProgram();
            }},
            manejador);
        if (valido) break;
        // Both flags are false when an error 5 was resumed, for example because no access form is
        // installed. There is no valid user then, so the start-up cannot go on.
        if (!otraBase) ui::EndProgram();
        // Needed when the program began on a connection already open: the next turn has to connect
        // with the new D and S.
        conectar = true;
    }

    // Runs once, after the loop, so the access is recorded in the database finally chosen and not
    // in one left on the way.
    vb::runSteps({[&] { RegistrarAcceso(QString()); }, [&] { ProgresoInicio(false); }}, manejador);
}

void IniciarAplicacion(bool UsarIni, const QString& Parametros, const QString& ConnString, int32_t CursorLocation) {
    // Non-const copies select the overload with references. A connection string built there for an
    // Oracle server does not reach this caller.
    QString p = Parametros, c = ConnString;
    IniciarAplicacion(UsarIni, p, c, CursorLocation);
}
