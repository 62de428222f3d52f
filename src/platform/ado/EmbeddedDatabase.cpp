#include "platform/ado/EmbeddedDatabase.h"

#include "platform/tsql/Errors.h"
#include "platform/vb/App.h"
#include "platform/vb/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace ado::embedded {

namespace {

// An entry of `folder` named `name` in any letter case; empty when there is none.
QString findIgnoringCase(const QString& folder, const QString& name, QDir::Filters filters) {
    const QDir dir(folder);
    if (dir.exists(name)) return dir.filePath(name);
    for (const QString& entry : dir.entryList(filters))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return dir.filePath(entry);
    return QString();
}

QString readText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text;
}

}  // namespace

QString fileFor(const QString& name, QString* problem) {
    const QString n = name.trimmed();
    QString why;
    if (n.isEmpty()) why = QStringLiteral("no se indicó el nombre de la base de datos");
    else if (n.contains(u'/') || n.contains(u'\\') || n.startsWith(u'.') || n.size() > 120)
        why = QStringLiteral("el nombre de base de datos \"%1\" no es válido").arg(n);
    for (QChar c : n)
        if (c.category() == QChar::Other_Control) why = QStringLiteral("el nombre de base de datos no es válido");
    if (!why.isEmpty()) {
        if (problem) *problem = why;
        return QString();
    }
    const QString folder = vb::App::path();
    const QString existing = findIgnoringCase(folder, n + QStringLiteral(".db"), QDir::Files);
    return existing.isEmpty() ? folder + u'/' + n + QStringLiteral(".db") : existing;
}

QStringList schemaScripts(const QString& name) {
    const QString root = vb::App::resourcesPath() + QStringLiteral("/schema");
    QString folder = findIgnoringCase(root, name.trimmed(), QDir::Dirs | QDir::NoDotAndDotDot);
    if (folder.isEmpty()) folder = root;
    QStringList scripts;
    const QDir dir(folder);
    for (const QString& f : dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name))
        scripts << dir.filePath(f);
    return scripts;
}

QStringList scriptBatches(const QString& script) {
    static const QRegularExpression go(QStringLiteral("^[ \\t]*GO[ \\t]*;?[ \\t]*\\r?$"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::MultilineOption);
    QStringList batches;
    for (const QString& b : script.split(go))
        if (!b.trimmed().isEmpty()) batches << b;
    return batches;
}

QList<SchemaIndex> schemaIndexes(const QString& name) {
    // Comment lines first; then the statement, its names bare, bracketed, or after the dbo schema, and its terms
    // (one level of parentheses within them).
    static const QRegularExpression index(
        QStringLiteral("^(?:\\s*--[^\\n]*\\n)*\\s*CREATE\\s+(?:UNIQUE\\s+)?(?:(?:NON)?CLUSTERED\\s+)?INDEX\\s+\\[?(\\w+)\\]?"
                       "\\s+ON\\s+(?:\\[?dbo\\]?\\.)?\\[?(\\w+)\\]?\\s*\\((?:[^()]|\\([^()]*\\))*\\)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // Half a megabyte of scripts, read once per process for each set of them rather than at every open.
    static QMutex guard;
    static QHash<QString, QList<SchemaIndex>> read;
    const QStringList scripts = schemaScripts(name);
    const QString key = scripts.join(u'\n');
    const QMutexLocker lock(&guard);
    const auto it = read.constFind(key);
    if (it != read.constEnd()) return *it;
    QList<SchemaIndex> found;
    for (const QString& script : scripts)
        for (const QString& batch : scriptBatches(readText(script))) {
            const QRegularExpressionMatch m = index.match(batch);
            if (m.hasMatch()) found.append({m.captured(1), m.captured(2), batch});
        }
    read.insert(key, found);
    return found;
}

namespace {

std::mutex heldLogsMutex;
QHash<QPair<unsigned long long, unsigned long long>, int>& heldLogs() {
    static QHash<QPair<unsigned long long, unsigned long long>, int> held;
    return held;
}

bool heldHere(const FileId& shm) {
    const std::lock_guard<std::mutex> lock(heldLogsMutex);
    return heldLogs().value({shm.device, shm.inode}) > 0;
}

FileId idAt(int dir, const QByteArray& name) {
    struct stat st {};
    if (::fstatat(dir, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {};
    return detail::fileIdOf(st);
}

// SQLite's unix file system: the shared memory's locks take bytes 120 to 127; each connection holds a read lock
// on byte 128 for as long as it uses the file.
constexpr off_t kShmInUseByte = 128;

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

void holdLog(const FileId& shm) {
    if (!shm.known()) return;
    const std::lock_guard<std::mutex> lock(heldLogsMutex);
    ++heldLogs()[{shm.device, shm.inode}];
}

void releaseLog(const FileId& shm) {
    if (!shm.known()) return;
    const std::lock_guard<std::mutex> lock(heldLogsMutex);
    auto it = heldLogs().find({shm.device, shm.inode});
    if (it != heldLogs().end() && --it.value() <= 0) heldLogs().erase(it);
}

LogLeft removeUnusedLog(const QString& file, const FileId& wal, const FileId& shm) {
    const QFileInfo info(file);
    const Descriptor dir(::open(QFile::encodeName(info.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) return LogLeft::Absent;
    const QByteArray walName = QFile::encodeName(info.fileName() + QStringLiteral("-wal"));
    const QByteArray shmName = QFile::encodeName(info.fileName() + QStringLiteral("-shm"));
    const auto removeWal = [&] {
        const FileId found = idAt(dir.get(), walName);
        if (!found.known() || (wal.known() && found != wal)) return false;
        return ::unlinkat(dir.get(), walName.constData(), 0) == 0;
    };
    const FileId shmFound = idAt(dir.get(), shmName);
    if (!shmFound.known()) {
        // No connection works on a log without its shared memory: a log alone is a killed run's.
        return removeWal() ? LogLeft::Removed : LogLeft::Absent;
    }
    if (shm.known() && shmFound != shm) return LogLeft::Absent;   // another file's, now under the name
    if (heldHere(shmFound)) return LogLeft::InUse;
    const Descriptor fd(::openat(dir.get(), shmName.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) return LogLeft::InUse;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0 || detail::fileIdOf(st) != shmFound)
        return LogLeft::InUse;
    // An open file description's lock meets the read locks SQLite's connections hold, this process's included.
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = kShmInUseByte;
    lock.l_len = 1;
    if (::fcntl(fd.get(), F_OFD_SETLK, &lock) != 0) return LogLeft::InUse;
    // Held until the descriptor closes: a connection starting now finds the file busy and tries again later,
    // on the names made afresh.
    removeWal();
    ::unlinkat(dir.get(), shmName.constData(), 0);
    return LogLeft::Removed;
}

namespace {

// An empty file is no database (SQLite would open it as one without tables), unless its log holds the pages.
bool isMissing(const QString& file) {
    const QFileInfo info(file);
    if (!info.exists()) return true;
    return info.size() == 0 && QFileInfo(file + QStringLiteral("-wal")).size() == 0;
}

// Held while a database of the folder is being made: a second workstation waits, and a temporary file found
// while holding it was left by a run that died half way (the lock goes with its process).
class CreationLock {
public:
    explicit CreationLock(const QString& folder) : file_(folder + QStringLiteral("/.creando.lock")) {
        if (file_.open(QIODevice::ReadWrite, vb::App::kPrivateFile))
            while (::flock(file_.handle(), LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~CreationLock() {
        if (file_.isOpen()) ::flock(file_.handle(), LOCK_UN);
    }
    CreationLock(const CreationLock&) = delete;
    CreationLock& operator=(const CreationLock&) = delete;

private:
    QFile file_;
};

// Less room left than a database's first pages take: what a database being made meets on a full disk.
bool diskFull(const QString& folder) {
    struct statvfs fs {};
    return ::statvfs(QFile::encodeName(folder).constData(), &fs) == 0 &&
           static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize < 256 * 1024ULL;
}

const QString kTemporaryPrefix = QStringLiteral(".nueva-");

void removeLeftovers(const QString& folder) {
    const QDir dir(folder);
    for (const QString& f : dir.entryList({kTemporaryPrefix + QStringLiteral("*.db")}, QDir::Files | QDir::Hidden))
        QFile::remove(dir.filePath(f));
}

}  // namespace

bool ensureCreated(const QString& file, const QString& name, tsql::Diagnostic* failure) {
    if (!isMissing(file)) return true;
    const auto fail = [&](int native, const QString& message) {
        if (failure) *failure = {native, QStringLiteral("08004"), message};
        return false;
    };
    const QString folder = QFileInfo(file).absolutePath();
    CreationLock lock(folder);
    removeLeftovers(folder);
    if (!isMissing(file)) return true;   // made by another workstation meanwhile
    // An empty file, and the log and shared memory of a file gone before (a killed run's, or a file deleted while
    // open) go: SQLite would read the old log into the new file. A log a workstation still works on (its file
    // deleted or moved away under it) stays, and no new file is made over it.
    if (removeUnusedLog(file) == LogLeft::InUse)
        return fail(0, QStringLiteral("No se puede crear la base de datos %1: otro puesto todavía trabaja con el "
                                      "registro (%2-wal) del archivo que estaba en ese lugar. Cierre el programa en "
                                      "los demás puestos y vuelva a entrar.")
                           .arg(name, file));
    QFile::remove(file);

    QTemporaryFile tmp(folder + u'/' + kTemporaryPrefix + QStringLiteral("XXXXXX.db"));
    tmp.setAutoRemove(false);
    if (!tmp.open())
        return fail(0, QStringLiteral("No se puede crear la base de datos %1 en %2").arg(name, tmp.fileTemplate()));
    const QString tmpName = tmp.fileName();
    tmp.close();

    sqlite3* db = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(tmpName).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    if (opened != SQLITE_OK) {
        const QString why = tsql::detail::fromSqlite(db, opened, QString()).message;
        sqlite3_close_v2(db);
        QFile::remove(tmpName);
        return fail(0, QStringLiteral("No se puede crear la base de datos %1: %2").arg(name, why));
    }
    // A half-made file is thrown away, so it is built without waiting for the disk; no other connection opens it
    // while it is made, so it is locked once rather than at every statement.
    sqlite3_exec(db, "PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE", nullptr,
                 nullptr, nullptr);
    tsql::Diagnostic problem;
    QString failedScript;
    {
        tsql::Session session(db);
        for (const QString& script : schemaScripts(name)) {
            for (const QString& batch : scriptBatches(readText(script))) {
                tsql::BatchResult r;
                try {
                    r = session.execute(batch);
                } catch (const vb::Error& e) {
                    r.errors.append({0, QStringLiteral("42000"), e.description});
                }
                if (!r.errors.isEmpty()) {
                    problem = r.errors.front();
                    failedScript = QFileInfo(script).fileName();
                    break;
                }
            }
            if (!failedScript.isEmpty()) break;
        }
    }
    sqlite3_close_v2(db);
    if (!failedScript.isEmpty()) {
        // A script stopped by a full disk fails later on a table it could not make: the disk is told, not that.
        const bool full = problem.nativeError == 1105 || diskFull(folder);
        QFile::remove(tmpName);
        if (full)
            return fail(1105, QStringLiteral("No se pudo crear la base de datos %1 en %2: el disco está lleno.")
                                  .arg(name, folder));
        return fail(problem.nativeError, QStringLiteral("No se pudo crear la base de datos %1: el script %2 falló: %3")
                                             .arg(name, failedScript, problem.message));
    }
    {   // on disk before it takes its name: the file was built without syncing
        QFile f(tmpName);
        if (f.open(QIODevice::ReadWrite)) ::fsync(f.handle());
    }
    if (!QFile::rename(tmpName, file)) QFile::remove(tmpName);
    if (!QFileInfo::exists(file))
        return fail(0, QStringLiteral("No se puede crear la base de datos %1 en %2").arg(name, file));
    return true;
}

}  // namespace ado::embedded

namespace ado::detail {

FileId fileId(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return fileIdOf(st);
}

}  // namespace ado::detail
