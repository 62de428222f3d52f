#pragma once
// MSComm: the serial-port control of the original, as the ticket printer uses it. Settings keeps the line settings
// ("9600,n,8,1"), CommPort the port number, PortOpen opens and closes the port, and each assignment to Output sends
// that text as single-byte Windows-1252 characters. Errors as the original's: 8002 a port that cannot be opened or
// a port number below 1, 8005 CommPort or Settings changed while open, 8018 Output while closed; 380 malformed
// Settings. OnComm is never raised: nothing reads from the port.
#include "platform/device/SerialBackend.h"

#include <QObject>
#include <memory>

namespace vb {

namespace err {
constexpr int CommPortInvalid = 8002;
constexpr int CommPortAlreadyOpen = 8005;
constexpr int CommPortNotOpen = 8018;
}  // namespace err

class MSComm : public QObject {
    Q_OBJECT
public:
    explicit MSComm(QObject* parent = nullptr, const QString& name = QStringLiteral("MSComm1"));
    ~MSComm() override;

    void SetSettings(const QString& settings);
    void SetCommPort(int port);
    void SetPortOpen(bool open);
    void SetOutput(const QString& text);
    // Output given a byte array: the bytes go as they are.
    void SetOutput(const QByteArray& bytes);
    void SetOutput(const char* text) { SetOutput(QString::fromUtf8(text)); }

signals:
    void OnComm();

private:
    std::unique_ptr<SerialBackend> backend_;
    QString settings_ = QStringLiteral("9600,n,8,1");
    int port_ = 1;
    bool open_ = false;
};

}  // namespace vb
