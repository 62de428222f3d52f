/*
 * Parses line settings, maps a port number to a device, and supplies the two backends: one drives
 * a terminal device through termios, the other appends to a shared SerialCapture.
 * MakeSerialBackend picks between them by whether a capture record is installed at that moment, so
 * a backend already made keeps its kind. On the real line the order is open, write, close, with
 * the descriptor fd_ as the only state.
 */
#include "platform/device/SerialBackend.h"

#include <QFile>
#include <QStringList>
#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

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
    // The length test on parity has to stay beside contains(), which looks for a substring: an
    // empty text or "ne" would otherwise pass. The stop bits compare exactly because 1, 1.5 and 2
    // have exact double values.
    if (!ok1 || !ok2 || !ok3 || s.baud <= 0 || parity.size() != 1 || !QStringLiteral("neoms").contains(parity) ||
        s.dataBits < 4 || s.dataBits > 8 || (s.stopBits != 1 && s.stopBits != 1.5 && s.stopBits != 2))
        return false;
    s.parity = parity[0].toLatin1();
    // Written only after every check, so a failed parse leaves the caller's settings untouched.
    out = s;
    return true;
}

QString SerialDeviceOf(int port) {
    const QString configured = qEnvironmentVariable(qPrintable(QStringLiteral("UNIDARIOS_COM%1").arg(port)));
    if (!configured.isEmpty()) return configured;
    return QStringLiteral("/dev/ttyS%1").arg(port - 1);
}

namespace {

// The serial line through termios. The line keeps the settings the ticket was sent with after the port closes,
// and the port closes only once the last byte has left, so the tail of a ticket (its cut) never goes out under
// other settings.
speed_t SpeedOf(int baud) {
    switch (baud) {
        case 1200: return B1200;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        // B0 marks a rate that is not in the table; open() refuses it before touching the device.
        default: return B0;
    }
}

class TermiosBackend : public SerialBackend {
public:
    ~TermiosBackend() override { close(); }
    bool open(int port, const LineSettings& s) override {
        // Releases a descriptor left from an earlier open, which the assignment to fd_ below would
        // otherwise lose.
        close();
        const speed_t speed = SpeedOf(s.baud);
        // ParseLineSettings accepts 4 data bits and 1.5 stop bits, but the termios flags used here
        // start at CS5 and offer one or two stop bits, so those settings fail here.
        if (speed == B0 || s.dataBits < 5 || s.stopBits == 1.5) return false;
        fd_ = ::open(QFile::encodeName(SerialDeviceOf(port)).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) return false;
        termios t{};
        if (!isatty(fd_) || tcgetattr(fd_, &t) != 0) {
            close();
            return false;
        }
        cfmakeraw(&t);
        // Clears every bit the following lines may set, so nothing survives from the line's
        // previous settings. "9600,n,8,1" ends up as CS8 with no parity flag and no CSTOPB.
        t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
        t.c_cflag |= CLOCAL | CREAD;
        t.c_cflag |= s.dataBits == 5 ? CS5 : s.dataBits == 6 ? CS6 : s.dataBits == 7 ? CS7 : CS8;
        if (s.parity != 'n') t.c_cflag |= PARENB;
        if (s.parity == 'o' || s.parity == 'm') t.c_cflag |= PARODD;
        // CMSPAR turns parity into a fixed bit, and PARODD then selects its value: 'm' sets both
        // flags, 's' only CMSPAR.
        if (s.parity == 'm' || s.parity == 's') t.c_cflag |= CMSPAR;
        if (s.stopBits == 2) t.c_cflag |= CSTOPB;
        t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
        t.c_cc[VMIN] = 0;
        t.c_cc[VTIME] = 0;
        cfsetispeed(&t, speed);
        cfsetospeed(&t, speed);
        if (tcsetattr(fd_, TCSANOW, &t) != 0) {
            close();
            return false;
        }
        // No other program writes into a ticket while it is sent.
        ioctl(fd_, TIOCEXCL);
        return true;
    }
    void close() override {
        if (fd_ < 0) return;
        // Blocks until the queued output has been sent. It must come before the descriptor is
        // closed and fd_ is reset.
        tcdrain(fd_);
        ioctl(fd_, TIOCNXCL);
        ::close(fd_);
        fd_ = -1;
    }
    bool write(const QByteArray& bytes) override {
        if (fd_ < 0) return false;
        qsizetype sent = 0;
        // A write may take only part of the bytes, so the loop continues from sent; a call
        // interrupted by a signal before writing anything is repeated. After a failure, the
        // earlier bytes may already have gone out.
        while (sent < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.constData() + sent, size_t(bytes.size() - sent));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            sent += n;
        }
        return true;
    }

private:
    int fd_ = -1;
};

class CapturingBackend : public SerialBackend {
public:
    // Shares ownership of the record, so this backend can go on writing to it after
    // UseSerialPorts() has dropped the installed one.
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
    return std::make_unique<TermiosBackend>();
}

}  // namespace vb
