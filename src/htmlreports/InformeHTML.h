#pragma once
// What the two HTML ledger reports share: the one writer of their files (Latin-1, every line ended by CR LF, a
// character outside Latin-1 as a numeric character reference), the escaping of text from data, the style sheet,
// the page head, the account-level functions and the page skeleton with its error treatment.
#include "platform/ado/Recordset.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

namespace informe {

// A line's bytes: Latin-1, each character outside it as "&#n;", then CR LF.
QByteArray LineaLatin1(const QString& linea);

// A text file written line by line through LineaLatin1; opening replaces an existing file. Failures raise vb::Error
// (76 a folder that does not exist, 75 any other refusal, 52 writing to a file that is not open).
class ArchivoTexto {
public:
    void Abre(const QString& ruta);
    void Linea(const QString& texto);
    void Cierra();
    bool Abierto() const { return archivo_.isOpen(); }

private:
    QFile archivo_;
};

// Text from data made inert in a page: &, <, > and " as entities; control characters other than Tab, CR and LF,
// and DEL, left out.
QString EscapaHTML(const QString& texto);
// The opening of a link whose target is an action token for the hosting window: the token quoted and escaped, so
// blanks and markup reach the host whole. The anchor is left open, as the pages have always written it.
QString Enlace(const QString& token);

// The style sheet's 30 lines. Both reports write all of them: the pages share the file, and the sales page's grey
// TableRow2 rule must survive whichever report writes it last.
QStringList LineasHojaDeEstilo();
// Writes Style_Tarq.css into the folder (one separator added when missing). A folder that does not exist raises.
void EscribeHojaDeEstilo(const QString& carpeta);

// The page head, one line, dated by the program's clock; Titulo is escaped.
QString Cabecera(const QString& Titulo, bool blnWithFrames);

// The account-level table: row 0 to 7 by the length of a code and the level ends E1..E6 (entries 1 to 6).
int FilaNivel(int largo, const std::array<int16_t, 8>& fin);
// The three level functions: each reads the level settings again, then answers from the code's length.
QString ColorNivel(const QString& Cuenta);
int16_t ProximaCuenta(const QString& Cuenta);
int16_t AnteriorCuenta(const QString& Cuenta);

// The most rows a page holds. The program's browser lays a page out whole: 10,000 rows open in about a second within
// a few hundred MB, 100,000 took half a minute and gigabytes.
constexpr int kFilasPorPagina = 10000;

// The frame of a report page. sentencia builds the query for at most the rows it is given (it may refuse an
// argument by raising); fila writes the cells of the current row (without "<TR>" and "</TR>"); antesDeFila, when
// set, runs before each row.
struct Pagina {
    QString archivo;
    QString titulo;
    QStringList columnas;
    std::function<QString(int maxFilas)> sentencia;
    std::function<QString(const ado::Recordset&)> fila;
    QString cierre;
    std::function<void()> antesDeFila;
};

// Writes the page: head, title table, caption row, one row per record, "</TABLE>" and the closing line. Every step
// runs under ManejaError with the routine name "Generar": 4 runs the step again, 5 goes on with the next one,
// anything else closes the file as far as it is written and returns. When the query holds more than kFilasPorPagina
// rows the operator is asked, before any row is written, whether the page shows the first ones (Yes) or none (No,
// to narrow the filter); either page says so under its table.
void EscribePagina(const Pagina& pagina);

// Filter values, each made into a literal (texts with their apostrophes doubled). Nombre names the argument in
// the message of a refusal.
// A day/month/year date (with an optional time) as a date literal; any other text raises 13 with a clear message.
QString LiteralFechaArgumento(const QString& valor, const QString& nombre);
// A name or user pattern: "*" becomes "%"; the rest stays as typed.
QString LiteralPatron(const QString& valor);
// Whether the value asks for a LIKE (it holds "*" or "%").
bool EsPatron(const QString& valor);

}  // namespace informe
