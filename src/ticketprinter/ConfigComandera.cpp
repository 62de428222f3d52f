/*
 * Finds this workstation's printer record in a file of fixed-size records and holds the last one
 * read in a single static object. A lookup decodes record after record into that object and stops
 * at the first match; the accessor then hands out the same object. A lookup therefore has to come
 * first, and a later one changes what an earlier reference shows, so a caller that must keep the
 * record copies it.
 */
#include "ticketprinter/ConfigComandera.h"

#include "platform/suite/InfoSistema.h"
#include "platform/suite/UtilTextos.h"
#include "platform/vb/App.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/Strings.h"

#include <QFile>
#include <initializer_list>
#include <utility>

namespace {

ConfigComandera& actual() {
    static ConfigComandera registro;
    return registro;
}

}  // namespace

ConfigComandera ConfigComandera::Lee(const QByteArray& registro) {
    // A short input is filled with NULs and a long one cut, so the slices below always find 910
    // characters. Windows-1252 is one byte per character, which lets byte widths serve as text
    // positions.
    const QString t = vb::cp1252::decode(registro.left(Largo).leftJustified(Largo, '\0'));
    int desde = 0;
    // Each call takes the next slice and moves on: Estacion is 0 to 253, Nombre starts at 254,
    // Puerto at 404. Changing one width shifts every field after it.
    const auto campo = [&](int ancho) {
        const QString valor = t.mid(desde, ancho);
        desde += ancho;
        return valor;
    };
    ConfigComandera c;
    // In the order they are stored; the widths add up to Largo.
    const std::initializer_list<std::pair<QString*, int>> campos = {
        {&c.Estacion, 254},  {&c.Nombre, 150},          {&c.Puerto, 5},        {&c.Reservado1, 2},
        {&c.ImprimeEncabezado1, 1}, {&c.Encabezado1, 150}, {&c.ImprimeEncabezado2, 1}, {&c.Encabezado2, 150},
        {&c.ImprimeComprobante, 1}, {&c.ImprimeCliente, 1}, {&c.ImprimePie, 1}, {&c.Pie, 150},
        {&c.Reservado2, 1},  {&c.Reservado3, 20},        {&c.Reservado4, 20},   {&c.DosLineasPorItem, 1},
        {&c.Reservado5, 2}};
    for (const auto& [destino, ancho] : campos) *destino = campo(ancho);
    return c;
}

QString TextoCampo(const QString& campo) { return suite::gUtilTextos().QuitaNulos(campo); }

bool Marcado(const QString& bandera) { return TextoCampo(bandera).compare(QLatin1String("S"), Qt::CaseInsensitive) == 0; }

QString ArchivoComanderas() {
    return suite::gUtilTextos().CarpetaConBarra(vb::App::path()) + QStringLiteral("Comanderas.cfg");
}

bool ExisteComandera(const QString& NombreComandera) {
    const QString ruta = ArchivoComanderas();
    QFile archivo(ruta);
    if (!archivo.exists()) {
        // The configuration tool finds the file where the printer looked for it.
        if (archivo.open(QIODevice::WriteOnly)) archivo.setPermissions(vb::App::kPrivateFile);
        archivo.close();
        return false;
    }
    if (!archivo.open(QIODevice::ReadOnly)) return false;
    const QString estacion =
        vb::Trim(suite::gInfoSistema().NombreMaquina() + QLatin1Char('|') + suite::gInfoSistema().UsuarioSistema());
    // Whole records only: 2000 bytes give 2, and the last 180 are not read.
    const qint64 registros = archivo.size() / ConfigComandera::Largo;
    for (qint64 n = 0; n < registros; ++n) {
        const QByteArray bytes = archivo.read(ConfigComandera::Largo);
        if (bytes.size() != ConfigComandera::Largo) return false;
        actual() = ConfigComandera::Lee(bytes);
        if (TextoCampo(actual().Estacion).compare(estacion, Qt::CaseInsensitive) != 0) continue;
        const QString nombre = TextoCampo(actual().Nombre);
        if (nombre.isEmpty()) continue;
        // An empty NombreComandera accepts the first named record of this workstation.
        if (NombreComandera.isEmpty() || nombre.compare(NombreComandera, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

const ConfigComandera& ComanderaActual() { return actual(); }
