/*
 * Finds and prepares the folders the program works in, and holds the process-wide values behind
 * its title, help file and command line. path() resolves the program folder from the override, the
 * environment or the home folder, in that order, then creates, seeds and caches it; setPath drops
 * that cache. logPath builds on path(), so asking for the log folder can also create and seed the
 * program folder.
 */
#include "platform/vb/App.h"

#include "platform/vb/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace vb::App {

namespace {
QString overridden;
QString resolved;
}  // namespace

QString resourcesPath() {
    const QString env = qEnvironmentVariable("UNIDARIOS_RESOURCES");
    if (!env.isEmpty()) return QDir::cleanPath(env);
    const QString exeDir = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (!exeDir.isEmpty()) {
        // A candidate counts if it holds a "schema" folder; when neither does, the path compiled
        // into the program is used.
        for (const QString& c : {exeDir + "/../share/unidarios/resources", exeDir + "/../resources"})
            if (QFileInfo(c + "/schema").isDir()) return QDir::cleanPath(c);
    }
    return QDir::cleanPath(QStringLiteral(UNIDARIOS_SOURCE_RESOURCES));
}

// Climbs to the nearest existing ancestor and creates the folders on the way back, so each new
// level gets the private mode. With "/a" present, "/a/b/c" makes "b" and then "c". The last check
// accepts a folder that appeared meanwhile.
bool makePrivatePath(const QString& folder) {
    const QString clean = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(clean).isDir()) return true;
    const QString parent = QFileInfo(clean).path();
    // The root is its own parent, which ends the recursion.
    if (parent != clean && !makePrivatePath(parent)) return false;
    // The folder holds settings, logs and databases with passwords: only the user may enter it.
    return QDir().mkdir(clean, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner) ||
           QFileInfo(clean).isDir();
}

void seedProgramFolder(const QString& folder) {
    const QString from = resourcesPath();
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = folder + '/' + QDir(from).relativeFilePath(source);
        if (QFileInfo::exists(target)) continue;
        makePrivatePath(QFileInfo(target).absolutePath());
        // QFile::copy carries over the permissions of the source, so the private mode has to be
        // set after the copy.
        if (QFile::copy(source, target)) QFile(target).setPermissions(kPrivateFile);
    }
}

void setPath(const QString& folder) {
    overridden = folder;
    // The next path() resolves, creates and seeds again.
    resolved.clear();
}

QString path() {
    if (!resolved.isEmpty()) return resolved;
    QString folder = overridden;
    if (folder.isEmpty()) folder = qEnvironmentVariable("UNIDARIOS_HOME");
    if (folder.isEmpty()) {
        QString data = qEnvironmentVariable("XDG_DATA_HOME");
        if (data.isEmpty()) data = QDir::homePath() + "/.local/share";
        folder = data + "/unidarios";
    }
    folder = QDir::cleanPath(folder);
    if (!makePrivatePath(folder))
        raise(err::PathNotFound, QStringLiteral("No se puede crear la carpeta %1").arg(folder));
    seedProgramFolder(folder);
    // Cached last: if creating the folder raises, the next call starts over.
    resolved = folder;
    return resolved;
}

QString logPath() {
    const QString folder = path() + QStringLiteral("/log");
    if (!makePrivatePath(folder))
        raise(err::PathNotFound, QStringLiteral("No se puede crear la carpeta %1").arg(folder));
    return folder;
}

QString tempPath() { return QDir::tempPath(); }

QString createTempFile(const QString& prefix, const QString& suffix) {
    QTemporaryFile f(QDir::tempPath() + '/' + prefix + "XXXXXXXX" + suffix);
    // Otherwise the file would be deleted when f goes out of scope, before the caller could use
    // its name.
    f.setAutoRemove(false);
    if (!f.open()) raise(err::PermissionDenied, QStringLiteral("No se puede crear un archivo temporal"));
    return f.fileName();  // QTemporaryFile creates it 0600
}

namespace {
struct Globals {
    QString title;
    QString helpFile;
    QString command;
    // Tells a command set to an empty text from one not set, for which Command() reads the
    // program's arguments.
    bool commandSet = false;
};
Globals& globals() {
    static Globals g;
    return g;
}
QStringList versionParts() {
    const QString v = QCoreApplication::instance() ? QCoreApplication::applicationVersion() : QString();
    return v.split(QLatin1Char('.'));
}
int versionPart(int i) {
    const QStringList parts = versionParts();
    // A missing part, or one that is not a number, counts as 0: version "2.5" has Revision 0.
    return i < parts.size() ? parts[i].toInt() : 0;
}
}  // namespace

QString EXEName() {
    const QString name = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    return name.isEmpty() ? QStringLiteral("unidarios") : name;
}
QString Title() { return globals().title.isEmpty() ? EXEName() : globals().title; }
void SetTitle(const QString& title) { globals().title = title; }
int Major() { return versionPart(0); }
int Minor() { return versionPart(1); }
int Revision() { return versionPart(2); }
QString ProductName() { return QStringLiteral("unidarios"); }
QString HelpFile() { return globals().helpFile; }
void SetHelpFile(const QString& file) { globals().helpFile = file; }
void LogEvent(const QString& text) { qWarning("%s: %s", qPrintable(EXEName()), qPrintable(text)); }

QString Command() {
    if (globals().commandSet || !QCoreApplication::instance()) return globals().command;
    // The first argument is the program itself, so it is left out.
    return QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
}
void SetCommand(const QString& command) {
    globals().command = command;
    globals().commandSet = true;
}
void ResetGlobals() { globals() = Globals(); }

}  // namespace vb::App
