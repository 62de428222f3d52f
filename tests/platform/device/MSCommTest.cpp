// The serial-port control: what reaches the port for a ticket (capturing backend), its errors, and the same bytes
// through the real serial backend on a pseudo-terminal.
#include "Raised.h"
#include "TestEnv.h"

#include "platform/device/MSComm.h"

#include <QByteArray>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

using namespace vb;

namespace {

// CaptureSerialPorts puts a recording backend in place of the real one, so each test ends by going
// back to the serial ports. The pseudo-terminal test relies on this, as it selects no backend
// itself.
class MSCommTest : public UnidariosTest {
protected:
    void TearDown() override {
        UseSerialPorts();
        UnidariosTest::TearDown();
    }
};

TEST_F(MSCommTest, EachOutputSendsItsTextAsSingleBytesWhileThePortIsOpen) {
    const auto captured = CaptureSerialPorts();
    MSComm com;
    com.SetCommPort(3);
    com.SetPortOpen(true);
    // The literal is split after \x1b because a hex escape takes in every hex digit that follows,
    // and "a" is one.
    com.SetOutput(
        QString::fromLatin1("\x1b!\x20\r\x1b"
                            "a\x01"));
    com.SetOutput(QStringLiteral("Niño café\n"));
    // The length is given and the zero byte added as a QChar, so the text really ends in a NUL.
    // The expected array needs its size for the same reason: 7 + 10 + 3 = 20 bytes.
    com.SetOutput(QString::fromLatin1("\x1dV", 2) + QChar(0));
    com.SetPortOpen(false);

    EXPECT_EQ(captured->opened, QList<int>({3}));
    ASSERT_EQ(captured->settings.size(), 1);
    // No SetSettings call was made, so these are the control's defaults.
    EXPECT_EQ(captured->settings[0].baud, 9600);
    EXPECT_EQ(captured->settings[0].parity, 'n');
    EXPECT_EQ(captured->settings[0].dataBits, 8);
    EXPECT_EQ(captured->closes, 1);
    EXPECT_EQ(captured->bytes, QByteArray("\x1b!\x20\r\x1b"
                                          "a\x01"
                                          "Ni\xf1o caf\xe9\n"
                                          "\x1dV\x00",
                                          20));
}

TEST_F(MSCommTest, ErrorsOfTheOriginal) {
    const auto captured = CaptureSerialPorts();
    // Makes opening port 5 fail.
    captured->missing << 5;
    MSComm com;
    EXPECT_EQ(errorOf([&] { com.SetOutput("x"); }), err::CommPortNotOpen);
    EXPECT_EQ(errorOf([&] { com.SetCommPort(0); }), err::CommPortInvalid);
    EXPECT_EQ(errorOf([&] { com.SetSettings("9600,x,8,1"); }), 380);
    com.SetCommPort(5);
    EXPECT_EQ(errorOf([&] { com.SetPortOpen(true); }), err::CommPortInvalid);  // the caller's own message
    EXPECT_EQ(errorOf([&] { com.SetOutput("x"); }), err::CommPortNotOpen);     // it stays closed
    com.SetCommPort(2);
    com.SetPortOpen(true);
    EXPECT_EQ(errorOf([&] { com.SetCommPort(4); }), err::CommPortAlreadyOpen);
    EXPECT_EQ(errorOf([&] { com.SetPortOpen(true); }), err::CommPortAlreadyOpen);
    com.SetPortOpen(false);
    com.SetPortOpen(false);  // closing a closed port is no error
    // The failed attempt on port 5 is not listed, and the second close of port 2 adds nothing to
    // the count.
    EXPECT_EQ(captured->opened, QList<int>({2}));
    EXPECT_EQ(captured->closes, 1);
    EXPECT_TRUE(captured->bytes.isEmpty());
}

TEST_F(MSCommTest, TheSerialBackendWritesToThePortsDevice) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    // The variable points port 9 at the terminal's other end, so the control opens it as it would
    // a serial line.
    qputenv("UNIDARIOS_COM9", ptsname(master));
    {
        MSComm com;
        com.SetCommPort(9);
        com.SetPortOpen(true);
        com.SetOutput(QStringLiteral("MESA:12\n"));
        com.SetPortOpen(false);
    }
    qunsetenv("UNIDARIOS_COM9");
    QByteArray read;
    pollfd p{master, POLLIN, 0};
    // "MESA:12\n" is 8 bytes. Each wait lasts at most 2 seconds, and a read of nothing or an error
    // ends the loop, as poll keeps reporting a terminal whose other end has closed.
    while (read.size() < 8 && poll(&p, 1, 2000) > 0) {
        char buf[64];
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) break;
        read.append(buf, n);
    }
    ::close(master);
    // The terminal's line discipline may turn the line feed into CR LF.
    EXPECT_TRUE(read.startsWith("MESA:12")) << read.toStdString();
}

TEST_F(MSCommTest, PortNumbersNameTheSerialLines) {
    EXPECT_EQ(SerialDeviceOf(1), "/dev/ttyS0");
    // The variable takes precedence over the numbered line.
    qputenv("UNIDARIOS_COM2", "/dev/ttyUSB0");
    EXPECT_EQ(SerialDeviceOf(2), "/dev/ttyUSB0");
    qunsetenv("UNIDARIOS_COM2");
}

}  // namespace
