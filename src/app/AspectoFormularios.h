#pragma once
// The look every window of the system shares, applied by forms while they load: the set-up (icon, placement,
// toolbar style), the main window's status bar, and the skin chosen for the workstation's user and database.
// Each routine passes over a failing step and goes on with the next; none reports anything to the operator.
#include <QString>

namespace vb {
class Form;
class StatusBar;
}  // namespace vb

void PrepararFormulario(vb::Form& Formulario);

// The main window's status bar (panels "VERSION", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA", the date panel and
// "MENSAJE"): the message every time; the rest, and the missing cash box's row, the first time only.
void CargarBarraEstado(vb::StatusBar& Barra, const QString& Mensaje);

void AplicarSkin(vb::Form& Formulario);

// ---- Pieces of the routines above (golden-tested).

// Whether a cash box code can be given a row of its own: 1 to 4 characters once trimmed (the width of the code).
bool CodigoCajaValido(const QString& Caja);
// The row of a cash box that has none: the code right-justified to 4, the description "CAJA " and the box.
QString SentenciaAltaCaja(const QString& Caja);

// The skin of a "Styles" number under the program folder: the path handed to LoadSkin and the INI name.
struct ArchivoSkin {
    QString Ruta;
    QString Ini;
};
ArchivoSkin SkinDeEstilo(int Estilo, const QString& CarpetaPrograma);
// The INI section of the skin number for an operating-system user and a database.
QString SeccionEstilos(const QString& UsuarioSistema, const QString& BaseDeDatos);
