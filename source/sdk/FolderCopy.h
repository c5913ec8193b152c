#pragma once
/// \file FolderCopy.h
/// Copying a folder's files, or a whole folder tree, into another folder, with a log line
/// for every step.

#include <QtCore/QString>

namespace kalvex {

/// Copies the readable files of sSource (not its sub-folders), sorted by name, into sTarget
/// under the same names. A missing target is created (one level); with bRequireEmpty an
/// existing target that holds anything makes the copy fail before a file is copied. Stops
/// at the first file that cannot be copied (an existing file of the same name counts).
/// True when every file was copied, also when there was none.
bool QCopyDirFiles(const QString &sSource, const QString &sTarget, bool bRequireEmpty);

/// Copies the folder tree: the folder's own files, then each readable sub-folder (sorted by
/// name) into the equally named sub-folder of the target, stopping at the first failure.
/// Symbolic links to folders are not followed and the copy stops at a fixed depth.
bool QCopyDirDeep(const QString &sSource, const QString &sTarget);

} // namespace kalvex
