#pragma once
// Files the program writes beside the database (the list of databases, INI files, lookup masks, column widths):
// written whole or not at all, under a temporary name renamed over the old file, so a full disk or a kill never
// leaves one empty or cut short.
#include <QByteArray>
#include <QString>

namespace vb {

// Writes `bytes` as the whole of `path`, readable by its owner only. Empty when done; otherwise why not, in Spanish
// ("el disco está lleno" when there was no room), and the old file stays as it was.
QString writeWholeFile(const QString& path, const QByteArray& bytes);

}  // namespace vb
