#pragma once
// The QR image of an electronic voucher, over libqrencode. Two calls, as the stager uses it: crearArchivo names the
// file that will receive the image, GenerarImagen writes it there as a PNG. The file lives in a private folder of
// unpredictable name that goes with the generator.
#include "platform/vb/Variant.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// The tax authority's QR verification address, the default of setting URL_QR_EFACTURA.
QString DireccionQRPorDefecto();

// The QR text of the thirteen values (version, date, issuer's tax number, point of sale, voucher type code, number,
// amount as 13+2 fixed digits, currency, rate as the integer 1 or 13+6 fixed digits, receiver's document type and
// number, authorisation type and code): the address, "?p=" and the base64 of their JSON object.
QString ContenidoQR(const QList<vb::Variant>& valores, const QString& direccion);

class QrGenerator {
public:
    explicit QrGenerator(const QString& direccion = DireccionQRPorDefecto());
    ~QrGenerator();
    QrGenerator(const QrGenerator&) = delete;
    QrGenerator& operator=(const QrGenerator&) = delete;

    // The file that GenerarImagen writes ("" when no private folder could be made).
    QString crearArchivo();
    // Not empty when the image of the thirteen values was written; a text too long for a QR code, or a file that
    // cannot be written, gives "" and an error-log line.
    QString GenerarImagen(const QList<vb::Variant>& valores);

private:
    QString direccion_;
    std::unique_ptr<QTemporaryDir> carpeta_;
    QString archivo_;
};
