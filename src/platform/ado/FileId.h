#pragma once
// A file by device and inode: what tells the file under a name now from the one opened under it before.
#include <QString>
#include <sys/stat.h>

namespace ado::detail {

struct FileId {
    unsigned long long device = 0, inode = 0;   // inode 0: nothing known (a missing file)
    bool known() const { return inode != 0; }
    bool operator==(const FileId&) const = default;
};

inline FileId fileIdOf(const struct stat& st) {
    return {static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino)};
}

FileId fileId(const QString& path);

}  // namespace ado::detail
