#pragma once
// Workstation facts of the suite library.
#include <QString>

class QWidget;
class QComboBox;

namespace suite {

class InfoSistema {
public:
    QString NombreMaquina() const;     // the workstation (host) name
    QString UsuarioSistema() const;    // the operating-system user name
    QString CarpetaSistema() const;    // a folder for files when TEMP and TMP are empty
    void AjustaVentana(QWidget* form) const;
    // Opens a file or address with its associated application (never through a shell).
    // The first, second, fourth and fifth arguments of the original call carry nothing here.
    bool EjecutaArchivo(const QString& ruta) const;
    // Sets how wide a combo box's drop-down list opens, in pixels.
    void AnchoDesplegable(QComboBox* combo, int ancho) const;
};

InfoSistema& gInfoSistema();

}  // namespace suite
