#pragma once
// The shader and effect files the program ships beside itself, brought into the data folder
// that every renderer reads them from. Thread-safety: call from one thread at a time.

#include <QtCore/QString>

namespace kalvex::detail {

/// Copies each file below the program folder's "Shaders" and "Effects" trees to the same path
/// below the data folder, where the data folder has none or an older one; a newer copy in the
/// data folder stays as it is. Nothing happens when both name the same folder. Answers the
/// number of files that could not be copied.
int CopyShippedDataFiles(const QString &sProgramFolder, const QString &sDataFolder);

} // namespace kalvex::detail
