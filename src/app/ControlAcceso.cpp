/*
 * Checks an operator's name and password against the database's user table and writes the row of
 * the access trail. The two routines share gUsuarioLogeado: the check sets it and the trail reads
 * it, filling it from the connection's login when it is empty. Both work through gDB(), so the
 * working connection has to be opened first. The statement builders are separate functions that
 * return text and run nothing.
 */
#include "app/ControlAcceso.h"

#include "data/ClaveLogin.h"
#include "data/DB_Dll.h"
#include "data/Formatos.h"
#include "data/Globales.h"
#include "data/ListaCampos.h"
#include "data/ScriptsDatos.h"
#include "platform/ado/Recordset.h"
#include "platform/suite/InfoSistema.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/DateTime.h"
#include "platform/vb/Format.h"
#include "platform/vb/StepRunner.h"
#include "platform/vb/Strings.h"

namespace {

// Operator and process names enter the statements below through this quoting, not by plain
// joining.
QString literal(const QString& texto) { return vb::CStr(gDB().SQLValue(texto)); }

QString nombreEjecutable() { return vb::Trim(vb::App::EXEName()); }

bool esEjecutable(const char* nombre) {
    return nombreEjecutable().compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString SentenciaValidarUsuario(const QString& Usuario, const QString& Programa) {
    // Programa only picks the condition and is never put into the text. The brackets matter: AND
    // binds tighter than OR, so without them a 'DORS' row of any user would match.
    const QString sistemas = Programa.compare(QLatin1String("TORMEK"), Qt::CaseInsensitive) == 0
                                 ? QStringLiteral("SISTEMA = 'TORMEK'")
                                 : QStringLiteral("(SISTEMA = 'qz000pr' OR SISTEMA = 'DORS')");
    return QStringLiteral("SELECT * FROM TA_USUARIOS WHERE NOMBRE = ") + literal(vb::Trim(Usuario)) +
           QStringLiteral(" AND ") + sistemas;
}

// The process is searched inside the menu's text, so "Caja" also finds "Caja Diaria". Several rows
// can come back; RegistrarAcceso uses the first.
QString SentenciaTareaAcceso(const QString& UsuarioLogeado, const QString& Proceso) {
    // The blank after the user name is the suite's; trailing blanks do not count in the comparison.
    return QStringLiteral("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre ") +
           QStringLiteral(" FROM TA_TAREAS  with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave ") +
           QStringLiteral(" WHERE (TA_TAREAS.USUARIO = ") + literal(UsuarioLogeado + QLatin1Char(' ')) +
           QStringLiteral(") AND (TA_MENU.Proceso LIKE ") + literal(QLatin1Char('%') + Proceso + QLatin1Char('%')) +
           QStringLiteral(")");
}

bool ValidarUsuario(QString& Usuario, QString& Password) {
    DB_Dll& db = gDB();
    // When the inner condition fails the name is not refused here; it goes on to the table like
    // any other user.
    if (Usuario.compare(db.gDBName, Qt::CaseInsensitive) == 0) {
        // The database's own name opens the session only while its login password is the conventional one, or
        // with the configured password itself.
        if (!ClaveLoginConfigurada(db.gDBName) || Password == ClaveLoginBase(db.gDBName)) {
            gGlobales().gUsuarioLogeado = Usuario;
            return true;
        }
    }
    ado::Recordset rs;
    db.AbrirRecordset(SentenciaValidarUsuario(Usuario, nombreEjecutable()), rs, nullptr, 0, 1, -1, true);
    bool valido = false;
    if (rs.State() == ado::adStateOpen && !rs.Eof()) {
        // Changes as soon as a row exists, even when the password then fails, so callers must go
        // by the returned value and not by this global.
        gGlobales().gUsuarioLogeado = Usuario;
        const QString guardada = suite::gUtilTextos().Desencripta(
            suite::gUtilTextos().ValorTexto(rs.Fields(QStringLiteral("Password")).Value()));
        valido = Password.compare(guardada, Qt::CaseInsensitive) == 0;
    }
    db.CierraRecordset(rs);
    return valido;
}

bool ValidarUsuario(const QString& Usuario, const QString& Password) {
    // The copies are not const, so the call picks the overload with references; handing on the
    // parameters themselves would call this function again without end.
    QString u = Usuario, p = Password;
    return ValidarUsuario(u, p);
}

void RegistrarAcceso(QString& Proceso) {
    DB_Dll& db = gDB();
    Globales& g = gGlobales();
    QString tarea;
    QStringList lote;
    // Each step stands alone under ignoreErrors: if the task lookup fails, tarea stays empty and
    // the row is still written.
    vb::runSteps(
        {[&] {
             if (Proceso.isEmpty()) Proceso = nombreEjecutable();
         },
         [&] {
             if (g.gUsuarioLogeado.isEmpty()) g.gUsuarioLogeado = db.gUsuario;
         },
         [&] {
             ado::Recordset rs;
             db.AbrirRecordset(SentenciaTareaAcceso(g.gUsuarioLogeado, Proceso), rs, nullptr, 0, 1, -1, true);
             // The task name comes from the menu entry found, else from the running program or the
             // connection's login; when none of these applies it stays empty.
             if (rs.State() == ado::adStateOpen && !rs.Eof()) {
                 tarea = suite::gUtilTextos().ValorTexto(rs.Fields(QStringLiteral("Nombre")).Value());
             } else if (esEjecutable("QZ000PR")) {
                 tarea = QStringLiteral("Menu Principal");
             } else if (db.gUsuario.compare(db.gDBName, Qt::CaseInsensitive) == 0 ||
                        db.gUsuario.compare(QLatin1String("ZIDEVODAVI RARAROV PQ"), Qt::CaseInsensitive) == 0) {
                 tarea = nombreEjecutable();
             }
             db.CierraRecordset(rs);
         },
         [&] {
             // The suite's main menu keeps no access trail.
             if (esEjecutable("QZ000PR")) return;
             // The clock is read once, so date and time belong to the same instant even around
             // midnight.
             const QDateTime ahora = vb::Now();
             const auto texto = [](const QString& v) { return vb::UCase(vb::Trim(v)); };
             AgregaCampoValor(QStringLiteral("Maquina"), texto(suite::gInfoSistema().NombreMaquina()),
                              QStringLiteral("'"), true);
             AgregaCampoValor(QStringLiteral("Usuario"), texto(g.gUsuarioLogeado), QStringLiteral("'"), false);
             AgregaCampoValor(QStringLiteral("Formulario"), texto(Proceso), QStringLiteral("'"), false);
             AgregaCampoValor(QStringLiteral("Tarea"), texto(tarea), QStringLiteral("'"), false);
             AgregaCampoValor(QStringLiteral("Ingreso"),
                              vb::Format(ahora, FormatoFecha()) + QLatin1Char(' ') + vb::Format(ahora, FormatoHora()),
                              QStringLiteral("'"), false);
             // The same user as in "Usuario", but here as it stands, neither trimmed nor
             // upper-cased.
             AgregaCampoValor(QStringLiteral("NombreUsuario"), g.gUsuarioLogeado, QStringLiteral("'"), false);
             ArmaSentenciaSQL(gCamposValores(), lote, QStringLiteral("Control_Acceso"), false);
             bool hayError = false;
             int32_t nativo = 0;
             QString sentencia, descripcion;
             GActualizarDatoScript(lote, hayError, nativo, false, false, sentencia, descripcion, true);
         }},
        vb::ignoreErrors);
}

void RegistrarAcceso(const QString& Proceso) {
    QString p = Proceso;
    RegistrarAcceso(p);
}
