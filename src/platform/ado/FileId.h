#pragma once
// A file by device and inode: what tells the file under a name now from the one opened under it before.
#include <QString>

namespace ado::detail {

struct FileId {
    unsigned long long device = 0, inode = 0;   // inode 0: nothing known (a missing file)
    bool known() const { return inode != 0; }
    bool operator==(const FileId&) const = default;
};

FileId fileId(const QString& path);

}  // namespace ado::detail
