#pragma once
// Files the program writes beside the database (the list of databases, INI files, lookup masks, column widths):
// written whole or not at all, under a temporary name renamed over the old file, so a full disk or a kill never
// leaves one empty or cut short.
#include <QByteArray>
#include <QString>

namespace vb {

// Writes `bytes` as the whole of `path`, with the mode of the file it replaces (a new file: the user's alone, or in a
// folder the group writes in, the mode the user's umask gives). When it cannot, the old file stays as it was
// and error `number` is raised with `what`, a colon and why, in Spanish ("el disco está lleno" when there was no
// room).
void writeWholeFile(const QString& path, const QByteArray& bytes, int number, const QString& what);

}  // namespace vb
