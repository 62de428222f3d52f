// Test main: a QApplication on the offscreen platform, so forms can be built and driven without a display. The
// offscreen screen is the operator's smallest, 1280x720 at 96 dpi, so layouts are checked where they are used.
#include "platform/ui/Globals.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The platform's configuration file: one screen of 1280x720.
QByteArray OffscreenConfig(const QTemporaryDir& dir) {
    const QString file = dir.path() + QStringLiteral("/offscreen.json");
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly)) return QByteArray("offscreen");
    f.write(R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": true, "screens": [)"
            R"({"name": "offscreen", "x": 0, "y": 0, "width": 1280, "height": 720, "logicalDpi": 96,)"
            R"( "logicalBaseDpi": 96, "dpr": 1}]})");
    f.close();
    return QByteArray("offscreen:configfile=") + QFile::encodeName(file);
}
}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir config;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") qputenv("QT_QPA_PLATFORM", OffscreenConfig(config));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("unidarios"));
    vb::InstallLook(app);
    return RUN_ALL_TESTS();
}
