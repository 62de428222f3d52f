#include "platform/vb/WholeFile.h"

#include "platform/vb/App.h"
#include "platform/vb/Error.h"

#include <QSaveFile>

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace vb {

namespace {

// The process's umask, read without changing it (umask() itself sets it, for every thread at once).
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) return mode_t(std::stoul(line.substr(6), nullptr, 8));
    return 022;
}

// The replaced file's mode (a folder shared by several accounts keeps its files for all of them). A first file
// holds the stored form of passwords: the user's own, unless its folder is one the group (or everyone) writes in,
// a folder meant to be shared; then the mode the user's umask gives.
mode_t modeFor(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) == 0) return st.st_mode & 07777;
    mode_t mode = 0666 & ~currentUmask();
    if (::stat(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), &st) != 0) st.st_mode = 0;
    if (!(st.st_mode & S_IWGRP)) mode &= ~mode_t(0070);
    if (!(st.st_mode & S_IWOTH)) mode &= ~mode_t(0007);
    return mode;
}

}  // namespace

void writeWholeFile(const QString& path, const QByteArray& bytes, int number, const QString& what) {
    QSaveFile f(path);
    errno = 0;
    // Unbuffered: a write the disk refuses fails here; a buffered one is flushed at commit, where Qt loses the error.
    if (f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && ::fchmod(f.handle(), modeFor(path)) == 0 &&
        f.write(bytes) == bytes.size() && f.commit())
        return;
    // Qt tells a write refused for want of room by ResourceError; a file-size limit or a quota answers like it.
    const bool full = f.error() == QFileDevice::ResourceError || errno == ENOSPC || errno == EFBIG || errno == EDQUOT;
    const QString why = full ? QStringLiteral("el disco está lleno") : f.errorString();
    f.cancelWriting();
    raise(number, what + QStringLiteral(": ") + why);
}

}  // namespace vb
