#pragma once
// The process-wide data folder that the kernel reports: the main window sets it to the
// current folder before it creates the preferences, which then set the data folder's
// absolute path. Thread-safety: GUI thread only.

#include <QtCore/QString>

namespace kalvex::detail {

QString DataDirectory();
void SetDataDirectory(const QString &sFolder);

} // namespace kalvex::detail
