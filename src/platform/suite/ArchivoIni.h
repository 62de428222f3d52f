#pragma once
// INI files of the suite: "[section]" and "key=value" lines in the workstation's code page.
// Section and key names compare without regard to case; section names may hold "|" (workstation|user).
#include <QString>

namespace suite {

class ArchivoIni {
public:
    // The key's value in that section of the INI file, else the default. A bare file name is looked up in the
    // program folder; a path is used as it is.
    QString LeeIni(const QString& archivo, const QString& seccion, const QString& clave,
                   const QString& porDefecto = QString()) const;
    // Writes the key, creating the file and the section when missing; other lines are kept as they are.
    void GrabaIni(const QString& archivo, const QString& seccion, const QString& clave, const QString& valor) const;

    static QString rutaDe(const QString& archivo);
};

ArchivoIni& gArchivoIni();

}  // namespace suite
