/*
 * Builds and writes the launcher file. CrearAccesoDirecto runs as a list of steps that share local
 * strings: folder, name and path come first, then the program and its parameters, and the file
 * last. An error is shown and the next step runs, so an empty ruta is the sign that nothing may be
 * written.
 */
#include "app/AccesoDirecto.h"

#include "app/ParametrosInicio.h"
#include "platform/ui/Operator.h"
#include "platform/vb/App.h"
#include "platform/vb/Error.h"
#include "platform/vb/StepRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

// The backslash must go first; done later, it would double the backslashes that the other
// replacements add.
QString valorCadena(QString v) {
    v.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    v.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    v.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    v.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    return v;
}

// Quotes an argument holding a reserved character, and an empty one too, which would otherwise
// vanish from the line. For a$b c the result is "a\$b c" with its quotes; LineaExecEscritorio then
// doubles the backslash through valorCadena.
QString argumentoExec(const QString& a) {
    static const QString reservados = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    bool citar = a.isEmpty();
    for (QChar c : a)
        if (reservados.contains(c)) citar = true;
    QString out;
    for (QChar c : a) {
        if (c == u'%') out += QStringLiteral("%%");
        else if (citar && (c == u'"' || c == u'`' || c == u'$' || c == u'\\')) out += QLatin1Char('\\') + c;
        else out += c;
    }
    return citar ? QLatin1Char('"') + out + QLatin1Char('"') : out;
}

}  // namespace

QString CarpetaEscritorio() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

QString LineaExecEscritorio(const QStringList& Argumentos) {
    QStringList partes;
    for (const QString& a : Argumentos) partes << argumentoExec(a);
    return valorCadena(partes.join(QLatin1Char(' ')));
}

void CrearAccesoDirecto(const QString& Servidor, const QString& DbName, const QString& Usuario) {
    QString carpeta, nombre, destino, ruta, argumentos;
    const auto aviso = [](const QString& texto) {
        ui::MsgBox(texto, ui::vbInformation, QStringLiteral("Acceso Directo"));
    };
    vb::runSteps(
        {[&] {
             carpeta = CarpetaEscritorio();
             if (carpeta.isEmpty() || !QDir().mkpath(carpeta)) {
                 // Cleared before raising, because the next step still runs and builds ruta only
                 // from a folder that is not empty.
                 carpeta.clear();
                 vb::raise(vb::err::PathNotFound, QStringLiteral("No se encuentra la carpeta del escritorio."));
             }
         },
         [&] {
             nombre = vb::App::Title().trimmed();
             if (nombre.isEmpty()) nombre = vb::App::EXEName();
             if (!carpeta.isEmpty()) ruta = QDir(carpeta).filePath(nombre + QStringLiteral(".desktop"));
         },
         [&] { destino = QCoreApplication::applicationFilePath(); },
         [&] {
             // An existing file is reported and ruta emptied, so the writing step leaves that file
             // alone.
             if (ruta.isEmpty() || !QFileInfo::exists(ruta)) return;
             aviso(QStringLiteral("El acceso directo ya existe."));
             ruta.clear();
         },
         [&] { argumentos = ParametrosAccesoDirecto(Servidor, DbName, Usuario); },
         [&] {
             if (ruta.isEmpty()) return;
             // The whole parameter string goes in as one argument, so blanks in it lead to quotes
             // around it, not to several arguments.
             const QString contenido = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\nName=") +
                                       valorCadena(nombre) + QStringLiteral("\nExec=") +
                                       LineaExecEscritorio({destino, argumentos}) +
                                       QStringLiteral("\nTerminal=false\n");
             QFile f(ruta);
             // NewOnly makes the open fail if the file has appeared since the check, so an
             // existing launcher is not overwritten.
             if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) || f.write(contenido.toUtf8()) < 0)
                 vb::raise(vb::err::PermissionDenied, QStringLiteral("No se puede escribir %1").arg(ruta));
             // Desktops start only launcher files marked executable.
             f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
             f.close();
             aviso(QStringLiteral("Acceso directo creado correctamente en el escritorio."));
         }},
        [](const vb::Error& e) -> int {
            ui::MsgBox(QStringLiteral("Se ha producido un error: ") + e.description, ui::vbCritical,
                       QStringLiteral("Error"));
            return vb::step::Next;
        });
}
