// unidarios: starts from its start-up parameter string (the command line) or the connection dialog, logs the user
// in on the working connection, and opens the fleet main window (with --titulos-copiadores, the copy-book titles form
// alone).
#include "FormularioInicial.h"
#include "Servicios.h"
#include "app/ConexionesRegistradas.h"
#include "app/IniciarAplicacion.h"
#include "data/DB_Dll.h"
#include "data/Globales.h"
#include "platform/ui/Form.h"
#include "platform/ui/Globals.h"
#include "platform/ui/Operator.h"
#include "platform/vb/Error.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstring>

namespace {

// Qt aborts with a core dump when it finds no display; whoever started us gets a plain line instead.
bool hayPantalla(int argc, char** argv) {
    if (!qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
        !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0) return true;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            QTextStream(stdout) << "unidarios " << UNIDARIOS_VERSION << "\n";
            return 0;
        }
    }
    if (!hayPantalla(argc, argv)) {
        QTextStream(stderr) << QStringLiteral(
            "unidarios: no hay pantalla (DISPLAY y WAYLAND_DISPLAY vacías). Ejecútelo en una sesión gráfica, o sin "
            "ventanas visibles con QT_QPA_PLATFORM=offscreen.\n");
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("unidarios"));
    QApplication::setApplicationVersion(QStringLiteral(UNIDARIOS_VERSION));
    vb::InstallLook(app);
    InstalaServicios();
    try {
        RegistraEmpresaDemo();
    } catch (const vb::Error& e) {
        QTextStream(stderr) << "unidarios: " << e.description << "\n";
    }

    // The first form's Load runs the start-up (connection, login); closing it ends the program.
    vb::Form& inicial = FormularioInicial(QApplication::arguments().mid(1));
    inicial.Show();
    QTextStream(stdout)
        << QStringLiteral("Sesión iniciada: usuario %1 en la base %2.").arg(gGlobales().gUsuarioLogeado, gDB().gDBName)
        << Qt::endl;
    std::fflush(stdout);  // a pipe is block-buffered: whoever started us reads the line now
    if (qEnvironmentVariable("UNIDARIOS_SALIR_AL_MOSTRAR") == QLatin1String("1")) {
        // For a check of an installation: end once the window system has the main window up (shown and exposed),
        // and say so; a window that is not up within the minute ends the program with an error.
        auto* espera = new QTimer(&app);
        QElapsedTimer reloj;
        reloj.start();
        QObject::connect(espera, &QTimer::timeout, &app, [reloj, &inicial] {
            QWidget* w = inicial.hWnd();
            const bool arriba = w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed();
            if (!arriba && reloj.elapsed() < 60000) return;
            QTextStream(arriba ? stdout : stderr)
                << (arriba ? QStringLiteral("Ventana principal mostrada (%1); fin pedido por UNIDARIOS_SALIR_AL_MOSTRAR.")
                                 .arg(inicial.Caption())
                           : QStringLiteral("unidarios: la ventana principal no llegó a mostrarse."))
                << Qt::endl;
            QApplication::exit(arriba ? 0 : 1);
        });
        espera->start(50);
    }
    const int fin = app.exec();
    ui::RunAtProgramEnd();
    return fin;
}
