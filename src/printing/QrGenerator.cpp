/*
 * Turns the thirteen values of a voucher into a JSON object, wraps it in a verification address
 * and draws that text as a PNG. The helpers shape each value as JSON, ContenidoQR joins them, and
 * GenerarImagen encodes the text and paints it pixel by pixel. The image path is made on first use
 * and kept, so a generator has one file, which each new image overwrites. Failures to make the
 * folder, encode or save are logged and give an empty path.
 */
#include "printing/QrGenerator.h"

#include "platform/suite/ErrorLog.h"
#include "platform/vb/App.h"
#include "platform/vb/Conversions.h"

#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include <qrencode.h>

#include <cerrno>
#include <cstring>

namespace {

constexpr int kModulo = 4;  // pixels per module
constexpr int kMargen = 4;  // quiet zone, in modules

void Registra(const QString& mensaje) {
    suite::AgregaLineaLog(suite::RutaLogComun(),
                          suite::LineaLogError(QDateTime::currentDateTime(), QStringLiteral("GenerarImagen"), mensaje, 5));
}

// Keeps the digits and drops leading zeros while another digit follows, since JSON numbers may not
// start with 0: "00-123" gives 123, "000" gives 0, and a text without digits also gives 0.
QString Digitos(const vb::Variant& v) {
    QString d = vb::CStr(v).remove(QRegularExpression(QStringLiteral("[^0-9]")));
    d.remove(QRegularExpression(QStringLiteral("^0+(?=\\d)")));
    return d.isEmpty() ? QStringLiteral("0") : d;
}

// A whole number as the QR carries it (the integer values of the list).
QString Entero(const vb::Variant& v) { return QString::number(vb::CLng(v)); }

// Fixed digits with `decimales` implied decimals ("000000012345000", 2) as a JSON number ("123450.00"); the
// integer 1 of a peso rate stays 1.
QString Decimal(const vb::Variant& v, int decimales) {
    // Only text carries implied decimals; a value of another type is written as a whole number.
    if (!v.isString()) return Entero(v);
    QString t = vb::CStr(v).trimmed();
    const bool negativo = t.startsWith(QLatin1Char('-'));
    t.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    // Padding guarantees at least one digit before the point: "5" with 2 decimals becomes "005",
    // hence 0.05.
    t = t.rightJustified(decimales + 1, QLatin1Char('0'));
    QString entero = t.left(t.size() - decimales);
    entero.remove(QRegularExpression(QStringLiteral("^0+(?=\\d)")));
    QString fraccion = t.right(decimales);
    // Trailing zeros go, and the point with them when nothing is left: "000000012345050" with 2
    // decimals gives 123450.5.
    fraccion.remove(QRegularExpression(QStringLiteral("0+$")));
    return (negativo ? QStringLiteral("-") : QString()) + entero +
           (fraccion.isEmpty() ? QString() : QLatin1Char('.') + fraccion);
}

QString Texto(const vb::Variant& v) {
    QString t = vb::CStr(v);
    // Backslashes are doubled first; in the other order, the ones added before the quotes would be
    // doubled too.
    t.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
    return QLatin1Char('"') + t + QLatin1Char('"');
}

}  // namespace

QString DireccionQRPorDefecto() { return QStringLiteral("https://www.afip.gob.ar/fe/qr/"); }

QString ContenidoQR(const QList<vb::Variant>& valores, const QString& direccion) {
    // Checked before indexing, because positions 0 to 12 are read below without further tests.
    if (valores.size() != 13) vb::raise(vb::err::InvalidProcedureCall, QStringLiteral("El QR lleva trece valores"));
    // Positions are fixed. The amount has 2 implied decimals and the rate 6, so a rate of
    // "0000000000950250000" is written as 950.25.
    const QString json = QStringLiteral("{\"ver\":") + Entero(valores[0]) + QStringLiteral(",\"fecha\":") +
                         Texto(valores[1]) + QStringLiteral(",\"cuit\":") + Digitos(valores[2]) +
                         QStringLiteral(",\"ptoVta\":") + Entero(valores[3]) + QStringLiteral(",\"tipoCmp\":") +
                         Entero(valores[4]) + QStringLiteral(",\"nroCmp\":") + Entero(valores[5]) +
                         QStringLiteral(",\"importe\":") + Decimal(valores[6], 2) + QStringLiteral(",\"moneda\":") +
                         Texto(valores[7]) + QStringLiteral(",\"ctz\":") + Decimal(valores[8], 6) +
                         QStringLiteral(",\"tipoDocRec\":") + Entero(valores[9]) + QStringLiteral(",\"nroDocRec\":") +
                         Digitos(valores[10]) + QStringLiteral(",\"tipoCodAut\":") + Texto(valores[11]) +
                         QStringLiteral(",\"codAut\":") + Digitos(valores[12]) + QLatin1Char('}');
    return direccion + QStringLiteral("?p=") + QString::fromLatin1(json.toUtf8().toBase64());
}

QrGenerator::QrGenerator(const QString& direccion) : direccion_(direccion) {}

// Destroying carpeta_ deletes the folder and the PNG, so the image has to be used while the
// generator lives.
QrGenerator::~QrGenerator() = default;

QString QrGenerator::crearArchivo() {
    if (!carpeta_) {
        // QTemporaryDir makes the folder private (0700) under an unpredictable name, and removes it with itself.
        carpeta_ = std::make_unique<QTemporaryDir>(QDir(vb::App::tempPath()).filePath(QStringLiteral("qr-XXXXXX")));
        if (!carpeta_->isValid()) {
            Registra(QStringLiteral("No se pudo crear la carpeta temporal del QR: ") + carpeta_->errorString());
            // Dropping the failed folder lets the next call try again instead of returning a path
            // inside it.
            carpeta_.reset();
            return QString();
        }
        archivo_ = carpeta_->filePath(QStringLiteral("qr.png"));
    }
    return archivo_;
}

QString QrGenerator::GenerarImagen(const QList<vb::Variant>& valores) {
    // Makes the folder if crearArchivo was not called before, so calling it first is optional.
    const QString archivo = crearArchivo();
    if (archivo.isEmpty()) return QString();
    // A list of the wrong length raises here and reaches the caller; it does not become an empty
    // result.
    const QByteArray texto = ContenidoQR(valores, direccion_).toUtf8();
    // Version 0 lets the library pick the smallest symbol that fits at correction level M. It
    // returns null and sets errno on failure.
    QRcode* codigo = QRcode_encodeString8bit(texto.constData(), 0, QR_ECLEVEL_M);
    if (!codigo) {
        Registra(QStringLiteral("No se pudo codificar el QR (%1 bytes): %2")
                     .arg(texto.size())
                     .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return QString();
    }
    // The quiet zone counts on both sides: a symbol of 25 modules gives (25 + 8) * 4 = 132 pixels.
    const int lado = (codigo->width + 2 * kMargen) * kModulo;
    QImage imagen(lado, lado, QImage::Format_Grayscale8);
    // White everywhere first, so the quiet zone and light modules need no painting.
    imagen.fill(255);
    // The symbol holds one byte per module, row by row, and the lowest bit marks a dark one.
    for (int y = 0; y < codigo->width; ++y)
        for (int x = 0; x < codigo->width; ++x)
            if (codigo->data[y * codigo->width + x] & 1)
                for (int dy = 0; dy < kModulo; ++dy) {
                    uchar* linea = imagen.scanLine((y + kMargen) * kModulo + dy);
                    // Grayscale8 uses one byte per pixel, so kModulo bytes blacken one pixel row
                    // of the module.
                    std::memset(linea + (x + kMargen) * kModulo, 0, kModulo);
                }
    // The symbol belongs to the caller and is released before saving, so both outcomes of the save
    // free it.
    QRcode_free(codigo);
    if (!imagen.save(archivo, "PNG")) {
        Registra(QStringLiteral("No se pudo escribir la imagen del QR: ") + archivo);
        return QString();
    }
    return archivo;
}
