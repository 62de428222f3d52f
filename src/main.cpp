#include "data/AvisoError.h"
#include "platform/ui/Globals.h"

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
    QTextStream(stderr) << "unidarios " << UNIDARIOS_VERSION
                        << ": la ventana principal de la flota todavía no está construida en esta versión.\n";
    return 1;
}
