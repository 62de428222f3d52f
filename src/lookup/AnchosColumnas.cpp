/*
 * Keeps the list lookups' column widths in one small text file of quoted pairs. Reading flattens
 * the lines into a list of fields and pairs them into records; saving reads all records back,
 * drops the table's old one and writes the whole content anew.
 */
#include "lookup/AnchosColumnas.h"

#include "platform/vb/App.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/Error.h"
#include "platform/vb/WholeFile.h"

#include <QFile>

QString RutaAnchosColumnas() { return vb::App::path() + QStringLiteral("/CONSULTASLEN.QMB"); }

namespace {

// The fields of one line: a field in double quotes runs to its closing quote, any other to the next comma.
QStringList CamposDeLinea(const QString& linea) {
    QStringList campos;
    int i = 0;
    const int n = linea.size();
    // Running up to n inclusive gives a closing comma its empty last field: "A," yields "A" and
    // "". The value n + 1 ends the loop.
    while (i <= n) {
        while (i < n && linea[i] == QLatin1Char(' ')) ++i;
        QString campo;
        if (i < n && linea[i] == QLatin1Char('"')) {
            const int cierre = linea.indexOf(QLatin1Char('"'), i + 1);
            campo = cierre < 0 ? linea.mid(i + 1) : linea.mid(i + 1, cierre - i - 1);
            // Without a closing quote the field takes the rest of the line; text between a closing
            // quote and the next comma is dropped.
            i = cierre < 0 ? n : cierre + 1;
            const int coma = linea.indexOf(QLatin1Char(','), i);
            i = coma < 0 ? n + 1 : coma + 1;
        } else {
            const int coma = linea.indexOf(QLatin1Char(','), i);
            campo = (coma < 0 ? linea.mid(i) : linea.mid(i, coma - i)).trimmed();
            i = coma < 0 ? n + 1 : coma + 1;
        }
        campos.append(campo);
    }
    return campos;
}

}  // namespace

QList<AnchosColumnas> LeeRegistrosAnchos(const QString& ruta) {
    QList<AnchosColumnas> registros;
    QFile f(ruta);
    if (!f.exists()) return registros;
    if (!f.open(QIODevice::ReadOnly)) vb::raise(75, QStringLiteral("Error de acceso a la ruta o el archivo"));
    const QString texto = vb::cp1252::decode(f.readAll());
    // Records are read field by field: two fields a record, whatever the line breaks.
    QStringList campos;
    for (QString linea : texto.split(QLatin1Char('\n'))) {
        if (linea.endsWith(QLatin1Char('\r'))) linea.chop(1);
        // A blank line would otherwise add one empty field and shift every later pair.
        if (linea.trimmed().isEmpty()) continue;
        campos += CamposDeLinea(linea);
    }
    // An odd field at the end makes no record: five fields give two.
    for (int k = 0; k + 1 < campos.size(); k += 2) registros.append({campos[k], campos[k + 1]});
    return registros;
}

QByteArray LineaAnchos(const AnchosColumnas& registro) {
    return vb::cp1252::encode(QLatin1Char('"') + registro.tabla + QStringLiteral("\",\"") + registro.anchos +
                              QStringLiteral("\"\r\n"));
}

void GrabaRegistroAnchos(const QString& ruta, const AnchosColumnas& registro) {
    QByteArray contenido;
    // The read comes before the write, so an error in reading leaves the file untouched.
    for (const AnchosColumnas& r : LeeRegistrosAnchos(ruta))
        if (r.tabla.compare(registro.tabla, Qt::CaseInsensitive) != 0) contenido += LineaAnchos(r);
    contenido += LineaAnchos(registro);
    vb::writeWholeFile(ruta, contenido, 75, QStringLiteral("Error de acceso a la ruta o el archivo: ") + ruta);
}
