#pragma once
// The T-SQL script runner: cuts a script file into batches ("GO" or "/" lines) or runs it line by line, replaces
// the date and database placeholders, guards table drops with a password, re-runs the batches that failed because
// an object did not exist yet (up to 20 cycles), logs the other failures and tells the caller how the run ended.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace vb {
class Form;
class PictureBox;
}  // namespace vb

namespace vistas {

struct ErrorScript {
    int nativo = 0;
    QString descripcion;
    QString lote;
};

struct ResultadoScript {
    bool ok = true;              // no failure left: nothing logged, nothing still missing after the last cycle
    bool abortado = false;       // refused password or the operator left at an error report
    QList<ErrorScript> errores;  // logged failures, then the batches still failing with 208 after the last cycle
    QStringList omitidos;        // batches that passed the filter and were never run because of a marker
    QString rutaLog;             // empty when the call did nothing
};

// Runs the script. Formulario: window whose picture box "picStatus" shows the status (nullptr: none). Filtro:
// batch mode runs only the batches holding it ("" every one). Autorizado: table drops allowed; set after the
// right password. PorLinea: line mode instead of batch mode.
ResultadoScript Ejecutar(const QString& RutaScript, vb::Form* Formulario, const QString& Filtro, bool& Autorizado,
                         bool PorLinea);

void MostrarEstado(const QString& texto, vb::Form* Formulario);
void DibujarProgreso(vb::PictureBox& pic, float valor, float maximo, bool bordes = false,
                     const QString& texto = QString());

// ---- Pieces of the run, pure.

// The password that lets a script drop or truncate a table: the setting UNIDARIOS_CLAVE_SCRIPTS, else "PEZU@".
QString ClaveScripts();
// "Script" + HHMMSS (zero-padded) + ".TXT".
QString NombreLogScript(const QTime& hora);
// The placeholders <DATE>, <NOW>, <DATE+YEAR>, <DATE-YEAR>, <DATABASE>, in that order, case ignored.
QString ReemplazaMarcadores(const QString& texto, const QDateTime& ahora, const QString& baseDatos);
// The lines of a single-byte script: each ends at CR, CR LF or LF.
QStringList LineasScript(const QByteArray& contenido);
// Whether a line drops or truncates a table outside the exempt ones.
bool LineaProtegida(const QString& linea);
// The caption of the progress box and the percentage drawn; `ultimo` is the value kept between calls.
struct Progreso {
    double fraccion = 0;
    int porcentaje = 0;
    QString leyenda;
};
Progreso CalculaProgreso(float& ultimo, float valor, float maximo, bool bordes, const QString& texto);
// Native SQL Server errors a batch may end with without it counting as a failure.
bool ErrorTolerado(int nativo);
// Whether a batch creates or alters an object: CREATE or ALTER outside literals, names and comments.
bool CreaOAltera(const QString& lote);
// A text as a T-SQL expression for a script this runner runs: a text literal, cut into literals joined by "+"
// wherever the text holds what the runner acts on (placeholders, skip and guard markers) and with its line ends
// written as CHAR(13) and CHAR(10), so a value typed by the operator can neither be rewritten, nor change which
// batch is skipped or guarded, nor split its batch.
QString LiteralEnScript(const QString& texto);

}  // namespace vistas
