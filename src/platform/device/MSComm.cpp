/*
 * Serial port control built over a SerialBackend. Settings and port number are checked as they are
 * set but only stored; they reach the backend when SetPortOpen(true) opens the port, so both must
 * be set while it is closed. Output then goes straight to the backend, and a failure at any step
 * is raised as a vb error.
 */
#include "platform/device/MSComm.h"

#include "platform/vb/Cp1252.h"
#include "platform/vb/Error.h"

namespace vb {

MSComm::MSComm(QObject* parent, const QString& name) : QObject(parent), backend_(MakeSerialBackend()) {
    setObjectName(name);
}

MSComm::~MSComm() {
    if (open_) backend_->close();
}

void MSComm::SetSettings(const QString& settings) {
    LineSettings parsed;
    // Parsed before the open check, so malformed text raises InvalidPropertyValue even while the
    // port is open. Only text that parsed is ever stored.
    if (!ParseLineSettings(settings, parsed)) vb::raise(err::InvalidPropertyValue);
    if (open_) vb::raise(err::CommPortAlreadyOpen, QStringLiteral("El puerto ya está abierto"));
    settings_ = settings;
}

void MSComm::SetCommPort(int port) {
    if (port < 1) vb::raise(err::CommPortInvalid, QStringLiteral("Número de puerto no válido"));
    if (open_) vb::raise(err::CommPortAlreadyOpen, QStringLiteral("El puerto ya está abierto"));
    port_ = port;
}

void MSComm::SetPortOpen(bool open) {
    if (open == open_) {
        if (open) vb::raise(err::CommPortAlreadyOpen, QStringLiteral("El puerto ya está abierto"));
        return;
    }
    if (!open) {
        backend_->close();
        open_ = false;
        return;
    }
    LineSettings s;
    // The result needs no check: settings_ holds either its default or text SetSettings has
    // already parsed.
    ParseLineSettings(settings_, s);
    if (!backend_->open(port_, s))
        vb::raise(err::CommPortInvalid, QStringLiteral("Número de puerto no válido (COM%1)").arg(port_));
    open_ = true;
}

void MSComm::SetOutput(const QString& text) { SetOutput(vb::cp1252::encode(text)); }

void MSComm::SetOutput(const QByteArray& bytes) {
    if (!open_) vb::raise(err::CommPortNotOpen, QStringLiteral("La operación sólo es válida con el puerto abierto"));
    if (!backend_->write(bytes))
        vb::raise(err::CommPortNotOpen, QStringLiteral("No se pudo escribir en el puerto COM%1").arg(port_));
}

}  // namespace vb
