#include "platform/vb/WholeFile.h"

#include "platform/vb/App.h"

#include <QSaveFile>

#include <cerrno>

namespace vb {

QString writeWholeFile(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    errno = 0;
    // Unbuffered: a write the disk refuses fails here; a buffered one is flushed at commit, where Qt loses the error.
    if (f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && f.setPermissions(App::kPrivateFile) && f.write(bytes) == bytes.size() &&
        f.commit())
        return QString();
    // Qt tells a write refused for want of room by ResourceError; a file-size limit or a quota answers like it.
    const bool full = f.error() == QFileDevice::ResourceError || errno == ENOSPC || errno == EFBIG || errno == EDQUOT;
    const QString why = full ? QStringLiteral("el disco está lleno") : f.errorString();
    f.cancelWriting();
    return why;
}

}  // namespace vb
