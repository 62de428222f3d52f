#pragma once
// Text, number and date utilities of the suite library, and its error treatment.
#include "platform/vb/Currency.h"
#include "platform/vb/Error.h"
#include "platform/vb/Variant.h"

#include <QString>
#include <QStringList>

class QWidget;

namespace suite {

class UtilTextos {
public:
    // Right-aligned, blank-padded on the left to `ancho`; a longer text is returned whole.
    QString JustificaDerecha(const QString& texto, int ancho) const;
    // Exactly `ancho` characters: blank-padded on the right or cut.
    QString JustificaIzquierda(const QString& texto, int ancho) const;
    // A code right-justified with blanks to `ancho` ("1" at 4 is "   1"); the code is trimmed first.
    // Without a width (ancho < 0) the trimmed code itself.
    QString FormatoCodigo(const QString& texto, int ancho = -1) const;
    QString FormatoCodigo(const QString& texto, const QString& ancho) const;

    // The amount as CCur reads the text under the regional settings; 0 for a text that is no amount. A number the
    // money type cannot hold raises 6 (overflow), as CCur does: it is never taken for 0.
    vb::Currency TextoAMoneda(const QString& texto) const;
    // True when the text is an amount the money type holds (as TextoAMoneda reads it); its value in `resultado`.
    bool EsMoneda(const QString& texto, vb::Currency* resultado = nullptr) const;
    double TextoADoble(const QString& texto) const;
    long long TextoAEntero(const QString& texto) const;
    // True when the text is a number under the regional settings (as TextoAMoneda reads it); its value in
    // `resultado`.
    bool EsNumero(const QString& texto, double* resultado = nullptr) const;

    // A value as text; Null and Empty give "".
    QString ValorTexto(const vb::Variant& valor) const;
    int CantidadPalabras(const QString& texto) const;
    QString QuitaCaracteres(const QString& texto, const QString& c1, const QString& c2 = QString(),
                            const QString& c3 = QString()) const;
    // A fixed-width field's text: its NUL fill dropped, and the blanks that end it, so a field padded with blanks
    // reads as one padded with NULs.
    QString QuitaNulos(const QString& campo) const;
    QString Reemplaza(const QString& texto, const QString& buscar, const QString& reemplazo) const;
    // The statement with the table or view name replaced where it stands as a whole name (case ignored).
    QString ReemplazaTabla(const QString& sentencia, const QString& nombre, const QString& nuevo) const;
    // The text without quote characters (apostrophes and double quotes).
    QString LimpiaComillas(const QString& texto) const;
    // True when `valor` equals an entry (case and surrounding blanks ignored). A text list is split at commas.
    bool EstaEnLista(const QString& valor, const QStringList& lista) const;
    bool EstaEnLista(const QString& valor, const QString& listaSeparadaPorComas) const;
    // The folder ending in the path separator.
    QString CarpetaConBarra(const QString& carpeta) const;

    // Reversible transform of stored user names and passwords; Desencripta undoes Encripta.
    // A text that does not carry the transform's marker is returned unchanged by Desencripta.
    QString Encripta(const QString& texto) const;
    QString Desencripta(const QString& texto) const;

    // A day/month/year text as a date literal that stands unquoted in a condition and that every engine reads the
    // same way ('yyyymmdd'); a text that is no date raises 13.
    QString FechaSQL(const QString& fecha) const;

    // A date chosen in a date dialog (dd/mm/yyyy), starting at the given one; "" when cancelled.
    QString PideFecha(const QString& texto) const;
    void AjustaFormulario(QWidget* form, bool flag = false) const;
    // Busy indication on or off.
    void RelojArena(bool activo) const;

    // The library's error treatment: an Abort/Retry/Ignore box and a line in QMERR.LOG of the temporary folder;
    // returns the answer (0 when no error is pending).
    int ManejaError(const vb::Error& error, const QString& rutina = QString()) const;
};

UtilTextos& gUtilTextos();

// The key of the password transform: the setting UNIDARIOS_CLAVE_CIFRADO, else the built-in default.
QString ClaveCifrado();

}  // namespace suite
