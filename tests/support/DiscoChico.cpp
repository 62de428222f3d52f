/*
 * Puts a size-limited tmpfs over a folder in a mount namespace of the calling process, then writes
 * a file until the kernel reports no space. The mount must succeed first, or the fill would go to
 * the folder's real disk.
 */
#include "DiscoChico.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

bool writesWhole(const char* path, const QByteArray& text) {
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0) return false;
    const bool ok = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return ok;
}

}  // namespace

bool MontaDiscoChico(const QString& folder, int kib) {
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNS) != 0) return false;
    } else {
        // An ordinary user becomes root of a user namespace of its own, where it may mount.
        const uid_t uid = ::geteuid();
        // Both ids are read before unshare: in the new user namespace they read as the overflow id
        // until the maps are written.
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        // The kernel refuses an unprivileged gid_map until setgroups is denied.
        writesWhole("/proc/self/setgroups", "deny");
        // For uid 1000 the line is "0 1000 1": id 0 inside stands for 1000 outside, for one id.
        if (!writesWhole("/proc/self/uid_map", QByteArray::number(uid).prepend("0 ") + " 1") ||
            !writesWhole("/proc/self/gid_map", QByteArray::number(gid).prepend("0 ") + " 1"))
            return false;
    }
    // The mount stays in this namespace.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    const QByteArray options = "size=" + QByteArray::number(kib) + "k";
    return ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, options.constData()) == 0;
}

bool LlenaDisco(const QString& folder, const QString& name) {
    const int fd = ::open(QFile::encodeName(folder + u'/' + name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) return false;
    const QByteArray block(4096, 'x');
    bool full = false;
    for (;;) {
        if (::write(fd, block.constData(), size_t(block.size())) < 0) {
            // Only ENOSPC counts as full; another error, such as EIO, gives false.
            full = errno == ENOSPC;
            break;
        }
    }
    // What a page does not hold: the last bytes.
    while (full && ::write(fd, "x", 1) == 1) {
    }
    ::close(fd);
    return full;
}
