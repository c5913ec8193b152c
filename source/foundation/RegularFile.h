#pragma once
// Opening files that the program reads or appends to in its own folders (settings, templates,
// palettes, bookmarks, the command port) so that a FIFO, device or socket planted in a file's
// place is refused at once: opening a FIFO for reading waits for a writer, and reading a
// device never ends.

#include <QtCore/QFile>
#include <QtCore/QString>

namespace kalvex::detail {

/// Opens the file with the open(2) flags (O_RDONLY, or O_WRONLY | O_APPEND, ...) and
/// O_NONBLOCK | O_CLOEXEC, keeps the descriptor only when it is a regular file, and then
/// makes it blocking again; -1 otherwise (errno tells why, EINVAL for a file that is not
/// regular). A file that O_CREAT makes is readable and writable by its owner only.
/// Thread-safety: any thread.
int OpenRegularFile(const QString &sPath, int iFlags);

/// Opens cFile (named already) in the mode through OpenRegularFile; false and the file
/// closed unless it is a regular file that could be opened so. Only reading and appending
/// modes are accepted: a file to be created is written through a save file instead.
/// Thread-safety: any thread, one file per thread.
bool OpenRegularFile(QFile &cFile, QIODevice::OpenMode eMode);

} // namespace kalvex::detail
