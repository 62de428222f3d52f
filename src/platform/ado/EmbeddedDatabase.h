#pragma once
// The embedded databases: one SQLite file per database name in the program folder, made on first use by running
// the shipped T-SQL schema scripts: resources/schema/<NAME>/*.sql when that folder exists, else
// resources/schema/*.sql (the company schema), each file in name order, batches separated by GO lines.
#include "platform/ado/FileId.h"
#include "platform/tsql/Session.h"

#include <QString>
#include <QStringList>

namespace ado::embedded {

// <program folder>/<name>.db; an existing file whose name differs only in letter case is the same database.
// Empty when the name cannot be a file name (a folder separator, "..", a control character); *problem says why.
QString fileFor(const QString& name, QString* problem = nullptr);

// The scripts a new database of that name is made from, in the order they run.
QStringList schemaScripts(const QString& name);

// Creates the database file from the scripts when it does not exist yet or is empty. The file appears complete or
// not at all: it is built under a temporary name and renamed into place, one workstation at a time; temporary files
// of a run killed half way are removed, and so are a log and shared memory left under the name by a file gone
// before, unless a connection still uses them (then nothing is made, and *failure says so). False with *failure
// filled when a script fails (told as a full disk when there was no room).
bool ensureCreated(const QString& file, const QString& name, tsql::Diagnostic* failure);

// A script's batches: the text split at lines holding only GO.
QStringList scriptBatches(const QString& script);

// An index the schema scripts make: its name, its table and the batch that makes it.
struct SchemaIndex {
    QString name, table, batch;
};
// The indexes made by batches of their own (CREATE INDEX alone) in the scripts of that database, in script order.
QList<SchemaIndex> schemaIndexes(const QString& name);

using detail::FileId;

// The shared memory of a log an open connection of this process uses, taken when the connection opens its log and
// let go when it closes. A process's own locks cannot be seen from inside it, and closing any descriptor of a file
// drops every lock the process holds on it: a log this process uses is never touched.
void holdLog(const FileId& shm);
void releaseLog(const FileId& shm);

enum class LogLeft { Removed, Absent, InUse };
// Removes the log (-wal) and shared memory (-shm) beside `file` when no connection of any process uses them:
// SQLite's connections each hold a read lock on the shared memory's first byte past its locks, and the write lock
// taken on that byte here keeps any connection from starting to use them while they go. The folder is resolved
// once, so the files checked are the files removed. When `wal` or `shm` is known, only files with those inodes go.
LogLeft removeUnusedLog(const QString& file, const FileId& wal = {}, const FileId& shm = {});

}  // namespace ado::embedded
