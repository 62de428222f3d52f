#pragma once
// How MSComm reaches a port: the serial line through termios, or, for tests, a backend that records what
// would have gone to the port. Port n is the device named by the environment variable UNIDARIOS_COM<n> when set
// (a USB adapter, a pseudo-terminal), else /dev/ttyS<n-1>, as COM1 is the first serial line.
#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>

namespace vb {

// Line settings of the original's form "9600,n,8,1" (baud, parity n/e/o/m/s, data bits, stop bits).
struct LineSettings {
    int baud = 9600;
    char parity = 'n';
    int dataBits = 8;
    double stopBits = 1;
};
// false when the text is not of that form.
bool ParseLineSettings(const QString& text, LineSettings& out);

class SerialBackend {
public:
    virtual ~SerialBackend() = default;
    // false when the port cannot be opened.
    virtual bool open(int port, const LineSettings& settings) = 0;
    virtual void close() = 0;
    // false when the bytes could not all be written.
    virtual bool write(const QByteArray& bytes) = 0;
};

// The device of port n (see above).
QString SerialDeviceOf(int port);

// What a capturing backend saw: ports opened (in order), closes, every byte written; ports listed in `missing`
// fail to open.
struct SerialCapture {
    QList<int> opened;
    QList<LineSettings> settings;
    int closes = 0;
    QByteArray bytes;
    QSet<int> missing;
};

// The backend every MSComm made from now on gets: the capturing one writing into the returned record, until
// UseSerialPorts() puts the serial line back.
std::shared_ptr<SerialCapture> CaptureSerialPorts();
void UseSerialPorts();
std::unique_ptr<SerialBackend> MakeSerialBackend();

}  // namespace vb
