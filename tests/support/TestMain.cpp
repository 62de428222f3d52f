// Test main: a QApplication on the offscreen platform, so forms can be built and driven without a display.
#include "platform/ui/Globals.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("unidarios"));
    vb::InstallLook(app);
    return RUN_ALL_TESTS();
}
