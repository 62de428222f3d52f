/*
 * Starts a sibling program on the server and database this run is using. ProgramaDeComando turns
 * the command into a path, relying on CarpetaProgramas to end in "/", while ParametrosLanzador
 * packs the connection, user and cash box from gDB and gGlobales into one argument. MenuExes then
 * launches it and leaves the process id in Tarea.
 */
#include "app/Lanzador.h"

#include "app/ParametrosInicio.h"
#include "data/AvisoError.h"
#include "data/ClaveLogin.h"
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "platform/suite/ArchivoIni.h"
#include "platform/suite/UtilTextos.h"
#include "platform/ui/Globals.h"
#include "platform/ui/Operator.h"
#include "platform/vb/App.h"
#include "platform/vb/Error.h"
#include "platform/vb/StepRunner.h"


QString CarpetaProgramas() {
    QString carpeta =
        suite::gArchivoIni().LeeIni(ArchivoIniSuite(), QStringLiteral("Programas"), QStringLiteral("Carpeta")).trimmed();
    if (carpeta.isEmpty()) carpeta = vb::App::path();
    return suite::gUtilTextos().CarpetaConBarra(carpeta);
}

QString ProgramaDeComando(const QString& Comando) {
    // The separator test comes first, so "SHELL:C:\Suite\x.exe" becomes "C:/Suite/x.exe" and gets
    // no folder, while "SHELL:x.exe" falls to the next test and does.
    if (Comando.contains(QLatin1Char('\\')) || Comando.contains(QLatin1Char('/')))
        return QString(Comando.mid(6)).replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (Comando.contains(QLatin1String("SHELL"), Qt::CaseInsensitive)) return CarpetaProgramas() + Comando.mid(6);
    return CarpetaProgramas() + Comando;
}

void MenuExes(const QString& Comando, const QString& ParametroAdicional, int32_t& Tarea) {
    // Tarea changes again only when Shell returns, so a launch that throws leaves the 0 that the
    // last step tests.
    Tarea = 0;
    QString parametros, programa;
    vb::runSteps(
        {[&] {
             const DB_Dll& db = gDB();
             const Globales& g = gGlobales();
             parametros = ParametrosLanzador(db.gServidor, db.gDBName, g.gUsuarioLogeado, g.gPasswordUsuario,
                                             ParametroAdicional, g.gCaja);
         },
         [&] { programa = ProgramaDeComando(Comando); },
         [&] {
             // A failure names the program only: the string carries the user's password.
             Tarea = int32_t(vb::Shell(programa, {parametros}));
         },
         [&] {
             if (Tarea != 0) return;
             ui::MsgBox(QStringLiteral("Opcion no Implementada!") + QLatin1Char('\r') +
                            QStringLiteral("Comuniquese con su proveedor de sistemas"),
                        ui::vbCritical, QStringLiteral("Atención"));
         }},
        [](const vb::Error& e) -> int { return AvisoError(e, 18, QStringLiteral("MenuExes")); });
}

void MenuExesNuevo(const QString& Comando, QString& ParametroAdicional, int32_t& Tarea) {
    // "A1 20 30" becomes "20 30"; text without a blank stays whole. A second call with the same
    // variable drops another word.
    if (const int p = ParametroAdicional.indexOf(QLatin1Char(' ')); p >= 0) ParametroAdicional = ParametroAdicional.mid(p + 1);
    MenuExes(Comando, ParametroAdicional, Tarea);
}
