/*
 * Converts lookup definitions to and from fixed-length records, finds one by its table and appends
 * a default set to the file. The writer RegistroMascaraConsulta and the reader
 * LeeMascarasConsultas have to agree on the field offsets 0, 100, 200 and 700. A search reads the
 * whole file again on each call, so it sees records appended since the last one.
 */
#include "lookup/MascarasConsultas.h"

#include "lookup/Lib_ClsCons3.h"
#include "platform/vb/App.h"
#include "platform/vb/Cp1252.h"
#include "platform/vb/Error.h"
#include "platform/vb/WholeFile.h"

#include <QFile>

namespace {

// Gives exactly largo bytes, cut or padded: "CUENTAS" with 100 becomes 7 letters and 93 blanks. A
// longer or shorter field would shift every field after it.
QByteArray campo(const QString& texto, int largo) {
    QByteArray b = vb::cp1252::encode(texto.left(largo));
    return b.leftJustified(largo, ' ', true);
}

// The two filler characters go first, because trimmed() would stop at them and keep the blanks
// they enclose.
QString limpia(QString texto) {
    texto.remove(QChar(0)).remove(QChar(0xFF));
    return texto.trimmed();
}

// Appended in this order. As a search returns the first match, a record already in the file for
// the same table takes precedence over the one added from here.
const MascaraConsulta kPorDefecto[] = {
    {"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|", ""},
    {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|", ""},
    {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|", ""},
    {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|", ""},
    {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|", ""},
    {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|", ""},
    {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|", ""},
    {"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|", ""},
    {"TAREAS", "V_TA_Tareas  ", "|Descripcion|IdTarea| ", ""},
    {"UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|", ""},
    {"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|", ""},
};

}  // namespace

// 100 + 100 + 500 + 500 + 2 bytes make up kLargoMascaraConsulta, so a change of width must be made
// there and in the reader's offsets too.
QByteArray RegistroMascaraConsulta(const MascaraConsulta& m) {
    return campo(m.Titulo, 100) + campo(m.Tabla, 100) + campo(m.Campos, 500) + campo(m.Condicion, 500) +
           QByteArray("\r\n");
}

QList<MascaraConsulta> LeeMascarasConsultas(const QString& Ruta) {
    QFile f(Ruta);
    if (!f.exists()) return {};
    if (!f.open(QIODevice::ReadOnly))
        vb::raise(vb::err::PermissionDenied, QStringLiteral("No se puede leer %1").arg(Ruta));
    const QByteArray datos = f.readAll();
    QList<MascaraConsulta> out;
    // Only whole records count: 2,500 bytes give two, at 0 and 1,202, and the last 96 bytes are
    // ignored.
    for (qsizetype i = 0; i + kLargoMascaraConsulta <= datos.size(); i += kLargoMascaraConsulta) {
        const auto texto = [&](int desde, int largo) { return vb::cp1252::decode(datos.mid(i + desde, largo)); };
        out.append({texto(0, 100), texto(100, 100), texto(200, 500), texto(700, 500)});
    }
    return out;
}

std::optional<MascaraConsulta> BuscaMascaraConsulta(const QString& Ruta, const QString& Tabla) {
    for (const MascaraConsulta& m : LeeMascarasConsultas(Ruta)) {
        if (limpia(m.Tabla).compare(Tabla.trimmed(), Qt::CaseInsensitive) != 0) continue;
        // The outer bars are turned into commas as well: "|NOMBRE|IDTECNICO|" becomes
        // ",NOMBRE,IDTECNICO,".
        return MascaraConsulta{m.Titulo.trimmed(), limpia(m.Tabla),
                               QString(m.Campos).replace(QLatin1Char('|'), QLatin1Char(',')).trimmed(),
                               limpia(m.Condicion)};
    }
    return std::nullopt;
}

// Builds the new content in memory and writes it once at the end, so a read error or a full file
// raises before anything is written.
void GrabaMascarasConsultas() {
    const QString ruta = gConsulta().gRutaMascaraConsultas;
    QByteArray contenido;
    QFile f(ruta);
    if (f.exists()) {
        if (!f.open(QIODevice::ReadOnly))
            vb::raise(vb::err::PermissionDenied, QStringLiteral("No se puede leer %1").arg(ruta));
        contenido = f.readAll();
    }
    for (const MascaraConsulta& m : kPorDefecto) {
        // Record numbers are 16-bit: the file holds at most 32,767 records.
        const qint64 registro = contenido.size() / kLargoMascaraConsulta + 1;
        if (registro > 32767) vb::raise(vb::err::Overflow);
        const MascaraConsulta fila{m.Titulo.trimmed(), m.Tabla, m.Campos.trimmed(), QString()};
        // Cuts off an incomplete last record so that the new one starts on a record boundary:
        // 2,500 bytes give record 3 and are cut to 2,404.
        contenido.resize((registro - 1) * kLargoMascaraConsulta);
        contenido += RegistroMascaraConsulta(fila);
    }
    vb::writeWholeFile(ruta, contenido, vb::err::PermissionDenied, QStringLiteral("No se puede escribir ") + ruta);
}
