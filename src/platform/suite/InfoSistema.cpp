/*
 * Reports the workstation's name, user and temporary folder, and passes files or addresses to the
 * desktop to open. The class holds no state, and gInfoSistema() gives callers one shared instance.
 */
#include "platform/suite/InfoSistema.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QUrl>
#include <pwd.h>
#include <unistd.h>

namespace suite {

// Read once: every audit row and trail names the workstation, and its name does not change while the program runs.
QString InfoSistema::NombreMaquina() const {
    static const QString nombre = QSysInfo::machineHostName();
    return nombre;
}

QString InfoSistema::UsuarioSistema() const {
    // The effective user's entry in the password database comes first; USER is read only when that
    // entry has no name to give.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString InfoSistema::CarpetaSistema() const { return QDir::tempPath(); }

void InfoSistema::AjustaVentana(QWidget*) const {}

bool InfoSistema::EjecutaArchivo(const QString& ruta) const {
    // An existing path is made absolute against the current folder; other text is parsed as an
    // address.
    const QUrl url = QFileInfo::exists(ruta) ? QUrl::fromLocalFile(QFileInfo(ruta).absoluteFilePath())
                                             : QUrl::fromUserInput(ruta);
    return QDesktopServices::openUrl(url);
}

void InfoSistema::AnchoDesplegable(QComboBox* combo, int ancho) const {
    if (combo && combo->view()) combo->view()->setMinimumWidth(ancho);
}

InfoSistema& gInfoSistema() {
    static InfoSistema instance;
    return instance;
}

}  // namespace suite
