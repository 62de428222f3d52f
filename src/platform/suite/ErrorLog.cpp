/*
 * Builds the lines of the error log, masks the passwords in them and appends them to a file.
 * Masking cuts the message into names, text literals and signs, marks the literals that belong to
 * a password column, and replaces them in the original text. The log is opened afresh for each
 * line and closed when the line is written, so no handle is shared between calls.
 */
#include "platform/suite/ErrorLog.h"

#include "platform/ui/Operator.h"
#include "platform/vb/App.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/Error.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace suite {

QString PalabraRespuesta(int respuesta) {
    switch (respuesta) {
    case ui::vbRetry: return QStringLiteral("Reintentar");
    case ui::vbIgnore: return QStringLiteral("Ignorar");
    case ui::vbAbort: return QStringLiteral("Abortar");
    case ui::vbCancel: return QStringLiteral("Cancelar");
    case ui::vbYes: return QStringLiteral("Sí");
    case ui::vbNo: return QStringLiteral("No");
    default: return QString();
    }
}

QString LineaLogError(const QDateTime& cuando, const QString& rutina, const QString& mensaje, int respuesta) {
    // The date is month first whatever the regional settings.
    return cuando.toString(QStringLiteral("MM-dd-yyyy hh:mm:ss")) + QStringLiteral(" Rutina: ") +
           (rutina.isEmpty() ? QString() : QStringLiteral("- ") + rutina) + QStringLiteral(" Mensaje ") +
           OcultaClaves(mensaje.trimmed()) + QStringLiteral(" Respondió : ") + PalabraRespuesta(respuesta);
}

namespace {

// O_APPEND puts each write at the current end of the file, so several programs can add to the same
// log without overwriting one another. The 0600 mode applies only when this call creates the file.
bool AbreLog(const QString& ruta, QFile& f) {
    // A link planted where the log is expected must not redirect the appends into another file.
    const int fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC,
                          0600);
    if (fd < 0) return false;
    // Once this succeeds the file object owns the descriptor and closes it; if it fails, the
    // descriptor is still ours to close.
    if (!f.open(fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

}  // namespace

bool CreaLog(const QString& ruta) {
    QFile f;
    // Opening is enough to create the file, and it is closed on return.
    return AbreLog(ruta, f);
}

bool AgregaLineaLog(const QString& ruta, const QString& linea) {
    QFile f;
    if (!AbreLog(ruta, f)) return false;
    const QByteArray bytes = vb::cp1252::encode(linea + QStringLiteral("\r\n"));
    return f.write(bytes) == bytes.size();
}

QString RutaLogComun() {
    try {
        return vb::App::logPath() + QStringLiteral("/QMERR.LOG");
    } catch (const vb::Error&) {
        return QString();  // no folder for the log: the line is lost, the report goes on
    }
}

namespace {

// Names of columns (or variables) that hold a password.
bool EsNombreDeClave(QString nombre) {
    // The words are looked for anywhere in the name, so "[ClaveUsuario]" matches as well as
    // "CLAVE".
    nombre.remove(u'[').remove(u']').remove(u'"');
    static const QRegularExpression clave(QStringLiteral("PASSWORD|PASSWD|CLAVE|PWD|CONTRASE"),
                                          QRegularExpression::CaseInsensitiveOption);
    return clave.match(nombre).hasMatch();
}

// A piece of the text. texto stays empty for a literal, whose content is not needed; for a sign it
// holds exactly one character.
struct Pieza {
    enum Tipo { Nombre, Texto, Signo } tipo;
    qsizetype desde, hasta;  // [desde, hasta) in the statement; a text literal without its N prefix
    QString texto;
};

// Splits by shape only: keywords and numbers come out as names too, and a dotted name gives one
// piece per part with a sign for each dot.
QList<Pieza> Piezas(const QString& s) {
    QList<Pieza> out;
    qsizetype i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar c = s[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'\'') {
            const qsizetype desde = i;
            for (++i; i < n; ++i) {
                if (s[i] != u'\'') continue;
                // A doubled quote is part of the literal, not its end.
                if (i + 1 < n && s[i + 1] == u'\'') {
                    ++i;
                    continue;
                }
                break;
            }
            // Steps over the closing quote; a literal that is never closed runs to the end of the
            // text.
            i = std::min(i + 1, n);
            out.append({Pieza::Texto, desde, i, QString()});
        } else if (c == u'[' || c == u'"') {
            const QChar cierre = c == u'[' ? u']' : u'"';
            const qsizetype desde = i;
            const qsizetype fin = s.indexOf(cierre, i + 1);
            i = fin < 0 ? n : fin + 1;
            out.append({Pieza::Nombre, desde, i, s.mid(desde, i - desde)});
        } else if (c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#') {
            const qsizetype desde = i;
            while (i < n && (s[i].isLetterOrNumber() || s[i] == u'_' || s[i] == u'@' || s[i] == u'#' || s[i] == u'$'))
                ++i;
            // N'...' is a text literal with its prefix.
            if (i - desde == 1 && (c == u'N' || c == u'n') && i < n && s[i] == u'\'') continue;
            out.append({Pieza::Nombre, desde, i, s.mid(desde, i - desde)});
        } else {
            out.append({Pieza::Signo, i, i + 1, QString(c)});
            ++i;
        }
    }
    return out;
}

// Whether token k names a password column (of a dotted name, the token is its last part).
bool NombreDeClave(const QList<Pieza>& p, qsizetype k) {
    // The range check lets callers look two pieces back or ahead without testing the ends
    // themselves.
    return k >= 0 && k < p.size() && p[k].tipo == Pieza::Nombre && EsNombreDeClave(p[k].texto);
}

}  // namespace

QString OcultaClaves(const QString& texto) {
    // Only literals are masked, so a text without a quote needs no work.
    if (!texto.contains(u'\'')) return texto;
    const QList<Pieza> p = Piezas(texto);
    QList<bool> ocultar(p.size(), false);
    const auto esSigno = [&](qsizetype k, char16_t c) {
        return k >= 0 && k < p.size() && p[k].tipo == Pieza::Signo && p[k].texto[0] == c;
    };
    for (qsizetype k = 0; k < p.size(); ++k) {
        if (p[k].tipo != Pieza::Texto) continue;
        // clave = '...' and '...' = clave (SET, WHERE, comparisons)
        if ((esSigno(k - 1, u'=') && NombreDeClave(p, k - 2)) || (esSigno(k + 1, u'=') && NombreDeClave(p, k + 2)))
            ocultar[k] = true;
    }
    // INSERT ... (c1, c2, ...) VALUES (v1, v2, ...)[, (...)]: the values by position of their column.
    for (qsizetype k = 0; k < p.size(); ++k) {
        if (p[k].tipo != Pieza::Nombre || p[k].texto.compare(u"VALUES", Qt::CaseInsensitive) != 0) continue;
        if (!esSigno(k - 1, u')')) continue;
        QList<bool> columnas;
        // Walks back from the ")" before VALUES to its "(". A name counts as a column only right
        // after a comma or that parenthesis, and prepending restores the written order.
        qsizetype j = k - 2;
        for (; j >= 0 && !esSigno(j, u'('); --j)
            if (p[j].tipo == Pieza::Nombre && (esSigno(j - 1, u',') || esSigno(j - 1, u'(')))
                columnas.prepend(EsNombreDeClave(p[j].texto));
        if (j < 0 || !columnas.contains(true)) continue;
        qsizetype m = k + 1;
        while (esSigno(m, u'(')) {
            // nivel counts parentheses opened inside a row, so the commas of a function call do
            // not move to the next column. For (USUARIO, CLAVE) VALUES ('a', 'b') the columns are
            // false and true, so just 'b' is masked.
            int nivel = 0, columna = 0;
            for (++m; m < p.size(); ++m) {
                if (esSigno(m, u'(')) ++nivel;
                else if (esSigno(m, u')') && nivel-- == 0) break;
                else if (nivel == 0 && esSigno(m, u',')) ++columna;
                else if (p[m].tipo == Pieza::Texto && columna < columnas.size() && columnas[columna]) ocultar[m] = true;
            }
            ++m;
            // A comma after the row's closing parenthesis announces another row, which is matched
            // against the same columns.
            if (!esSigno(m, u',')) break;
            ++m;
        }
    }
    QString out = texto;
    // Goes from the last piece to the first: the mask may differ in length from the literal, and
    // this way the positions still to be used stay valid. An N prefix stays in place.
    for (qsizetype k = p.size() - 1; k >= 0; --k)
        if (ocultar[k]) out.replace(p[k].desde, p[k].hasta - p[k].desde, QStringLiteral("'****'"));
    return out;
}

QString MensajeError(int numero, const QString& descripcion) {
    return QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(numero) + QStringLiteral(") ") +
           descripcion.trimmed();
}

}  // namespace suite
