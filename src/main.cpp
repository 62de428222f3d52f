// unidarios: starts from its start-up parameter string (the command line) or the connection dialog, logs the user
// in on the working connection, and opens the fleet main window.
#include "app/ConexionesRegistradas.h"
#include "app/IniciarAplicacion.h"
#include "app/frmAcceso.h"
#include "cash/GastosEnPrincipal.h"
#include "data/AvisoError.h"
#include "data/BusquedaCodigoDatos.h"
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "fleet/FrmPrincipalUnidarios.h"
#include "lookup/Lib_ClsCons3.h"
#include "platform/ui/Globals.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Error.h"
#include "views/DisenadorEnPrincipal.h"
#include "widgets/Dll_Display.h"

#include <QApplication>
#include <QTextStream>
#include <cstdio>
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
    InstalaDisenadorEnPrincipal();
    InstalaGastosEnPrincipal();

    // The main window's Load runs the start-up (connection, login); closing the window ends the program.
    gFrmPrincipalUnidarios->Show();
    QTextStream(stdout)
        << QStringLiteral("Sesión iniciada: usuario %1 en la base %2.").arg(gGlobales().gUsuarioLogeado, gDB().gDBName)
        << Qt::endl;
    std::fflush(stdout);  // a pipe is block-buffered: whoever started us reads the line now
    return app.exec();
}
