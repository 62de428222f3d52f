#pragma once
// The suite library's file dialogs (open and save), shown through the operator seam.
#include <QString>

namespace suite {

class DialogoArchivo {
public:
    QString TituloDialogo;
    // The original filter form: "description|pattern[|description|pattern...]".
    QString FiltroArchivos;
    QString CarpetaInicial;

    void MuestraAbrir();
    // The save dialog, proposing NombreArchivo in CarpetaInicial.
    void MuestraGuardar();
    QString NombreArchivo;
    QString ArchivoElegido() const { return elegido_; }
    int DialogoCancelado() const { return cancelado_ ? 1 : 0; }

    // "Base de Datos |*.MDB" -> "Base de Datos (*.MDB *.mdb)"; pairs joined with ";;".
    static QString FiltroQt(const QString& filtro);

private:
    QString elegido_;
    bool cancelado_ = false;
};

}  // namespace suite
