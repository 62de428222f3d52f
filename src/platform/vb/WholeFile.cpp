#include "platform/vb/WholeFile.h"

#include "platform/vb/App.h"
#include "platform/vb/Error.h"

#include <QSaveFile>

#include <cerrno>

namespace vb {

void writeWholeFile(const QString& path, const QByteArray& bytes, int number, const QString& what) {
    QSaveFile f(path);
    errno = 0;
    // Unbuffered: a write the disk refuses fails here; a buffered one is flushed at commit, where Qt loses the error.
    if (f.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && f.setPermissions(App::kPrivateFile) &&
        f.write(bytes) == bytes.size() && f.commit())
        return;
    // Qt tells a write refused for want of room by ResourceError; a file-size limit or a quota answers like it.
    const bool full = f.error() == QFileDevice::ResourceError || errno == ENOSPC || errno == EFBIG || errno == EDQUOT;
    const QString why = full ? QStringLiteral("el disco está lleno") : f.errorString();
    f.cancelWriting();
    raise(number, what + QStringLiteral(": ") + why);
}

}  // namespace vb
