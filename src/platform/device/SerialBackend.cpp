#include "platform/device/SerialBackend.h"

#include <QSerialPort>
#include <QStringList>

namespace vb {

bool ParseLineSettings(const QString& text, LineSettings& out) {
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) return false;
    bool ok1 = false, ok2 = false, ok3 = false;
    LineSettings s;
    s.baud = parts[0].trimmed().toInt(&ok1);
    const QString parity = parts[1].trimmed().toLower();
    s.dataBits = parts[2].trimmed().toInt(&ok2);
    s.stopBits = parts[3].trimmed().toDouble(&ok3);
    if (!ok1 || !ok2 || !ok3 || s.baud <= 0 || parity.size() != 1 || !QStringLiteral("neoms").contains(parity) ||
        s.dataBits < 4 || s.dataBits > 8 || (s.stopBits != 1 && s.stopBits != 1.5 && s.stopBits != 2))
        return false;
    s.parity = parity[0].toLatin1();
    out = s;
    return true;
}

QString SerialDeviceOf(int port) {
    const QString configured = qEnvironmentVariable(qPrintable(QStringLiteral("UNIDARIOS_COM%1").arg(port)));
    if (!configured.isEmpty()) return configured;
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

namespace {

class QtSerialBackend : public SerialBackend {
public:
    bool open(int port, const LineSettings& s) override {
        serial_.setPortName(SerialDeviceOf(port));
        // The line keeps the settings it was opened with, as the original control left it.
        serial_.setSettingsRestoredOnClose(false);
        if (!serial_.open(QIODevice::ReadWrite)) return false;
        const QSerialPort::Parity parity = s.parity == 'e'   ? QSerialPort::EvenParity
                                           : s.parity == 'o' ? QSerialPort::OddParity
                                           : s.parity == 'm' ? QSerialPort::MarkParity
                                           : s.parity == 's' ? QSerialPort::SpaceParity
                                                             : QSerialPort::NoParity;
        const QSerialPort::StopBits stop = s.stopBits == 2     ? QSerialPort::TwoStop
                                           : s.stopBits == 1.5 ? QSerialPort::OneAndHalfStop
                                                               : QSerialPort::OneStop;
        // A pseudo-terminal takes no line settings; the bytes still go through.
        serial_.setBaudRate(s.baud);
        serial_.setParity(parity);
        serial_.setDataBits(QSerialPort::DataBits(s.dataBits));
        serial_.setStopBits(stop);
        return true;
    }
    void close() override { serial_.close(); }
    bool write(const QByteArray& bytes) override {
        if (serial_.write(bytes) != bytes.size()) return false;
        // The original's Output returned once the bytes were handed to the line.
        while (serial_.bytesToWrite() > 0)
            if (!serial_.waitForBytesWritten(5000)) return false;
        return true;
    }

private:
    QSerialPort serial_;
};

class CapturingBackend : public SerialBackend {
public:
    explicit CapturingBackend(std::shared_ptr<SerialCapture> capture) : capture_(std::move(capture)) {}
    bool open(int port, const LineSettings& s) override {
        if (capture_->missing.contains(port)) return false;
        capture_->opened << port;
        capture_->settings << s;
        return true;
    }
    void close() override { ++capture_->closes; }
    bool write(const QByteArray& bytes) override {
        capture_->bytes += bytes;
        return true;
    }

private:
    std::shared_ptr<SerialCapture> capture_;
};

std::shared_ptr<SerialCapture>& capturing() {
    static std::shared_ptr<SerialCapture> c;
    return c;
}

}  // namespace

std::shared_ptr<SerialCapture> CaptureSerialPorts() {
    capturing() = std::make_shared<SerialCapture>();
    return capturing();
}

void UseSerialPorts() { capturing().reset(); }

std::unique_ptr<SerialBackend> MakeSerialBackend() {
    if (capturing()) return std::make_unique<CapturingBackend>(capturing());
    return std::make_unique<QtSerialBackend>();
}

}  // namespace vb
