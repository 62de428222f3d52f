/*
 * Re-runs the calling test in a child process on a private Xvfb and sends key presses to it.
 * RunOnXServer is entered twice for one test: the parent finds a display, starts the server and
 * launches its own binary with a filter for the current test, while the child returns at once and
 * runs the body. The two share no state except the environment the parent prepares, whose DISPLAY
 * is also what PressAltOnX connects to. The child's exit code and printed summary become
 * expectations in the parent.
 */
#include "XServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace {

// The display's socket: the server is up once it exists.
QString socketOf(int display) { return QStringLiteral("/tmp/.X11-unix/X%1").arg(display); }
// Either file marks the display as taken. A server writes its lock before it opens the socket, so
// looking at the socket alone would miss one that is still starting.
bool isFree(int display) {
    return !QFile::exists(socketOf(display)) && !QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(display));
}

// Starts Xvfb on the first free display from 90; -1 when none starts.
int startXvfb(QProcess& server, const QString& program) {
    for (int display = 90; display < 250; ++display) {
        if (!isFree(display)) continue;
        server.start(program, {QStringLiteral(":%1").arg(display), QStringLiteral("-screen"), QStringLiteral("0"),
                                  QStringLiteral("1280x720x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        // A program that cannot be launched fails on any display number, so the search ends here.
        if (!server.waitForStarted(5000)) return -1;
        const QDeadlineTimer deadline(10000);
        // Polls every 20 ms for at most 10 seconds, and stops early when the server exits, for
        // example because it lost the display to another.
        while (!deadline.hasExpired() && server.state() == QProcess::Running && !QFile::exists(socketOf(display)))
            QThread::msleep(20);
        // The socket alone proves nothing: it may belong to a server that won the race for this
        // number, in which case ours has exited.
        if (server.state() == QProcess::Running && QFile::exists(socketOf(display))) return display;
        server.kill();
        server.waitForFinished(2000);  // another one took the display meanwhile: the next
    }
    return -1;
}

}  // namespace

XServerRun RunOnXServer() {
    // This ends the recursion: the child is started with QT_QPA_PLATFORM=xcb, and without this
    // check it would start a server and a child of its own.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) return XServerRun::Child;
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) return XServerRun::NoXvfb;

    QProcess server;
    const int display = startXvfb(server, xvfb);
    if (display < 0) {
        ADD_FAILURE() << "Xvfb did not start on any display: " << server.readAllStandardError().toStdString();
        return XServerRun::Done;
    }
    // Needs a running test, since current_test_info() is null outside one.
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QStringLiteral("--gtest_filter=%1.%2")
                               .arg(QString::fromLatin1(test->test_suite_name()), QString::fromLatin1(test->name()));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DISPLAY"), QStringLiteral(":%1").arg(display));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // The child runs this one test whichever shard of its binary the parent is.
    for (const char* shard : {"GTEST_TOTAL_SHARDS", "GTEST_SHARD_INDEX", "GTEST_SHARD_STATUS_FILE"})
        environment.remove(QString::fromLatin1(shard));
    // The window system's own libraries (D-Bus) keep memory to the end: not ours to report.
    environment.insert(QStringLiteral("ASAN_OPTIONS"),
                       environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {filter});
    const bool ended = child.waitForFinished(240000);
    // Read before the kill, so a child that hangs still leaves its output for the failure
    // messages.
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (!ended) child.kill();
    // The server goes last, once the child no longer needs its display.
    server.terminate();
    if (!server.waitForFinished(5000)) server.kill();
    EXPECT_TRUE(ended) << "the run on the X server did not end";
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    // Exit code 0 is not enough: a filter that matches nothing and a skipped test also end with 0,
    // but their summary counts 0 passed tests.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
    return XServerRun::Done;
}

bool PressAltOnX(char letter) {
    // The X libraries by their run-time names: the client library and the XTEST extension.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    if (!x11 || !xtst) return false;
    using Display = void;
    using Open = Display* (*)(const char*);
    using Keycode = unsigned char (*)(Display*, unsigned long);
    using Key = int (*)(Display*, unsigned int, int, unsigned long);
    using Sync = int (*)(Display*, int);
    using Close = int (*)(Display*);
    auto open = reinterpret_cast<Open>(dlsym(x11, "XOpenDisplay"));
    auto keycode = reinterpret_cast<Keycode>(dlsym(x11, "XKeysymToKeycode"));
    auto sync = reinterpret_cast<Sync>(dlsym(x11, "XSync"));
    auto close = reinterpret_cast<Close>(dlsym(x11, "XCloseDisplay"));
    auto key = reinterpret_cast<Key>(dlsym(xtst, "XTestFakeKeyEvent"));
    if (!open || !keycode || !sync || !close || !key) return false;
    // A null name means the display in DISPLAY, which the parent set for this process.
    Display* d = open(nullptr);
    if (!d) return false;
    const unsigned int alt = keycode(d, 0xffe9);  // Alt_L
    const unsigned int letterKey = keycode(d, static_cast<unsigned long>(letter));  // a-z are their own keysyms
    // Keycode 0 means that no key of the server's keyboard gives that symbol.
    const bool ok = alt != 0 && letterKey != 0;
    if (ok) {
        // The third argument is 1 for press and 0 for release; Alt has to be down while the letter
        // goes down.
        key(d, alt, 1, 0);
        key(d, letterKey, 1, 0);
        key(d, letterKey, 0, 0);
        key(d, alt, 0, 0);
        // Waits until the server has processed the four events. The application still has to run
        // its event loop to receive them.
        sync(d, 0);
    }
    close(d);
    return ok;
}
