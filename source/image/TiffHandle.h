#pragma once
// Opening TIFF files for the framework's readers.

#include <QtCore/QString>

struct tiff;

namespace kalvex::detail {

/// Opens the file for reading with message handlers of its own handle that drop every
/// report, so that no process-wide libtiff state is touched and readers on several threads
/// do not meet. libtiff's own allocations are limited per block. Null when the file does
/// not open as a TIFF.
struct tiff *OpenQuietTiff(const QString &sPath);

} // namespace kalvex::detail
