/*
 * Reads and writes single keys of INI files. Nothing is cached: each read or write finds the path,
 * loads the whole file as lines and scans them from the top with the same two line tests, one for
 * section headers and one for keys. A write changes or adds one line in that list and then writes
 * the whole file again with CR LF line ends.
 */
#include "platform/suite/ArchivoIni.h"

#include "platform/vb/App.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/Error.h"
#include "platform/vb/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace suite {

namespace {

// A file that cannot be opened gives no lines, so a read falls back to the default.
QStringList readLines(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QString text = vb::cp1252::decode(f.readAll());
    // CR LF must go first; replacing the lone CR before it would turn each CR LF into two line
    // ends.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

// The name is set only when the line is a header; otherwise the caller's variable keeps its old
// content.
bool isSection(const QString& line, QString* name) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('[')) || !t.endsWith(QLatin1Char(']'))) return false;
    *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

bool keyOf(const QString& line, QString* key, QString* value) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('#'))) return false;
    // The first "=" splits the line, so a value may hold more of them: "ruta=a=b" gives the key
    // "ruta" and the value "a=b". A line with no "=" or starting with one is not a key.
    const int eq = t.indexOf(QLatin1Char('='));
    if (eq <= 0) return false;
    *key = t.left(eq).trimmed();
    if (value) *value = t.mid(eq + 1).trimmed();
    return true;
}

}  // namespace

QString ArchivoIni::rutaDe(const QString& archivo) {
    if (archivo.contains(QLatin1Char('/'))) return archivo;
    // The suite names its files without regard to case.
    const QDir folder(vb::App::path());
    // An exact match wins over one that differs in case. When neither exists the name is returned
    // as given, and that is where a write creates the file.
    if (!folder.exists(archivo)) {
        for (const QString& name : folder.entryList(QDir::Files))
            if (name.compare(archivo, Qt::CaseInsensitive) == 0) return folder.filePath(name);
    }
    return folder.filePath(archivo);
}

QString ArchivoIni::LeeIni(const QString& archivo, const QString& seccion, const QString& clave,
                           const QString& porDefecto) const {
    QString current;
    bool inSection = false;
    for (const QString& line : readLines(rutaDe(archivo))) {
        if (isSection(line, &current)) {
            // Judged again at each header, so a section that appears twice is searched in both
            // places and the first matching key wins. A key present with nothing after "=" returns
            // an empty value, not the default.
            inSection = current.compare(seccion.trimmed(), Qt::CaseInsensitive) == 0;
            continue;
        }
        QString key, value;
        if (inSection && keyOf(line, &key, &value) && key.compare(clave.trimmed(), Qt::CaseInsensitive) == 0)
            return value;
    }
    return porDefecto;
}

void ArchivoIni::GrabaIni(const QString& archivo, const QString& seccion, const QString& clave,
                          const QString& valor) const {
    // A line break would start a line of its own (a key or a section the caller never wrote), "=" in the key
    // would move the split between key and value, and a key opening with "[", ";" or "#" would turn its line into
    // a section header or a comment.
    const auto breaks = [](const QString& t) { return t.contains(u'\n') || t.contains(u'\r'); };
    // The key is written trimmed, so its first character is tested after trimming too.
    const QString nombre = clave.trimmed();
    if (breaks(seccion) || breaks(clave) || breaks(valor) || clave.contains(u'=') || nombre.startsWith(u'[') ||
        nombre.startsWith(u';') || nombre.startsWith(u'#'))
        vb::raise(vb::err::InvalidProcedureCall,
                  QStringLiteral("La clave «%1» de la sección «%2» no puede llevar saltos de línea, ni «=» en su nombre")
                      .arg(clave, seccion));
    const QString path = rutaDe(archivo);
    QStringList lines = readLines(path);
    while (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    const QString entry = clave.trimmed() + QLatin1Char('=') + valor;
    int sectionAt = -1, insertAt = -1;
    bool done = false;
    for (int i = 0; i < lines.size() && !done; ++i) {
        QString name;
        if (isSection(lines[i], &name)) {
            // The next header ends the search: only the first section of that name is looked at.
            if (sectionAt >= 0) break;
            // Starting at the header lets a section without lines take the new key right below it.
            if (name.compare(seccion.trimmed(), Qt::CaseInsensitive) == 0) sectionAt = insertAt = i;
            continue;
        }
        if (sectionAt < 0) continue;
        QString key;
        if (keyOf(lines[i], &key, nullptr)) {
            if (key.compare(clave.trimmed(), Qt::CaseInsensitive) == 0) {
                lines[i] = entry;
                done = true;
            }
        }
        // Follows the last line that is not blank, so a new key goes before the blank lines that
        // separate sections. With "[A]", "x=1", "", "[B]" it stops at 1 and the key is inserted at
        // 2.
        if (!lines[i].trimmed().isEmpty()) insertAt = i;
    }
    if (!done) {
        if (sectionAt < 0) {
            lines << (QLatin1Char('[') + seccion.trimmed() + QLatin1Char(']')) << entry;
        } else {
            lines.insert(insertAt + 1, entry);
        }
    }
    // Settings may hold passwords: only the user reads them (as every file written whole).
    vb::writeWholeFile(path, vb::cp1252::encode(lines.join(QLatin1String("\r\n")) + QLatin1String("\r\n")),
                       vb::err::PermissionDenied, QStringLiteral("No se puede escribir ") + path);
}

// One shared instance, built on first use; the class has no fields, so it carries nothing from
// call to call.
ArchivoIni& gArchivoIni() {
    static ArchivoIni instance;
    return instance;
}

}  // namespace suite
