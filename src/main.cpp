// unidarios: starts from its start-up parameter string (the command line) or the connection dialog, logs the user
// in on the working connection, and opens the fleet main window.
#include "app/ConexionesRegistradas.h"
#include "app/IniciarAplicacion.h"
#include "app/frmAcceso.h"
#include "data/AvisoError.h"
#include "data/BusquedaCodigoDatos.h"
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/ui/Globals.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Error.h"
#include "widgets/Dll_Display.h"

#include <QApplication>
#include <QTextStream>
#include <cstring>

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            QTextStream(stdout) << "unidarios " << UNIDARIOS_VERSION << "\n";
            return 0;
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("unidarios"));
    QApplication::setApplicationVersion(QStringLiteral(UNIDARIOS_VERSION));
    vb::InstallLook(app);
    InstalaAvisoErrorEnFormularios();
    InstalaBusquedaCodigoDatos();
    InstalaCartelDeInicio();
    RegistraFormularioAcceso();
    InstalaConsultasEnInicio();
    try {
        RegistraEmpresaDemo();
    } catch (const vb::Error& e) {
        QTextStream(stderr) << "unidarios: " << e.description << "\n";
    }
    IniciarAplicacion();

    // Until the fleet main window exists, a successful login is where the program ends.
    const QString texto = QStringLiteral("Sesión iniciada: usuario %1 en la base %2.\nLa ventana principal de la flota "
                                         "todavía no está construida: no hay nada más para mostrar.")
                              .arg(gGlobales().gUsuarioLogeado, gDB().gDBName);
    QTextStream(stdout) << texto << "\n";
    const QString plataforma = QGuiApplication::platformName();
    if (plataforma != QLatin1String("offscreen") && plataforma != QLatin1String("minimal"))
        ui::MsgBox(texto, ui::vbInformation, QStringLiteral("unidarios"));
    return 0;
}
