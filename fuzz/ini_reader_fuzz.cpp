// libFuzzer target for the INI files: any file must read without crash or hang, and a key written through
// GrabaIni either is refused or reads back as written, whatever the file held before (no injected lines).
// Built by fuzz/build.sh with clang; not part of the main build.
#include "platform/suite/ArchivoIni.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

const QString& iniPath() {
    static QTemporaryDir dir;
    static const QString path = dir.path() + QStringLiteral("/fuzz.ini");
    return path;
}

// The first bytes choose the section, key and value written; the rest is the file.
QString nextField(const uint8_t*& data, size_t& size) {
    QByteArray bytes;
    while (size > 0) {
        const uint8_t c = *data++;
        --size;
        if (c == 0) break;
        bytes += char(c);
    }
    // Through the file's code page, so every character survives writing.
    return vb::cp1252::decode(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString section = nextField(data, size), key = nextField(data, size), value = nextField(data, size);
    {
        QFile f(iniPath());
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const suite::ArchivoIni ini;
    volatile qsizetype seen = ini.LeeIni(iniPath(), section, key, QStringLiteral("?")).size();
    (void)seen;
    try {
        ini.GrabaIni(iniPath(), section, key, value);
    } catch (const vb::Error&) {
        return 0;
    }
    // A nameless key is written but never read back; anything else must read back as written.
    if (key.trimmed().isEmpty()) return 0;
    if (ini.LeeIni(iniPath(), section, key, QStringLiteral("\x01")) != value.trimmed()) std::abort();
    return 0;
}
