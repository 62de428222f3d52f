// Test main: a QApplication on the offscreen platform, so forms can be built and driven without a display. The
// offscreen screen is the operator's smallest, 1280x720 at 96 dpi, so layouts are checked where they are used.
#include "platform/ui/Globals.h"
#include "platform/vb/DateTime.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// The test command runs a binary's tests several to a process: the environment and the current folder a test
// changed, and the clock it set, are put back before the next one, as a process of its own would start. The
// program's own objects are put back by the fixtures (ResetProcessState).
class ProcessGuard : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override {
        environment_ = Environment();
        folder_ = QDir::currentPath();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        const std::map<std::string, std::string> now = Environment();
        for (const auto& [name, value] : now)
            if (!environment_.count(name)) ::unsetenv(name.c_str());
        for (const auto& [name, value] : environment_) {
            const auto it = now.find(name);
            if (it == now.end() || it->second != value) ::setenv(name.c_str(), value.c_str(), 1);
        }
        QDir::setCurrent(folder_);
        vb::SetClock({});
    }

private:
    static std::map<std::string, std::string> Environment() {
        std::map<std::string, std::string> variables;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry(*e);
            const size_t equals = entry.find('=');
            if (equals != std::string::npos) variables[entry.substr(0, equals)] = entry.substr(equals + 1);
        }
        return variables;
    }

    std::map<std::string, std::string> environment_;
    QString folder_;
};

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
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessGuard);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("unidarios"));
    vb::InstallLook(app);
    return RUN_ALL_TESTS();
}
