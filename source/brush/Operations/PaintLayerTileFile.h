#pragma once
// The temporary image files in which paint layer records keep one tile of a layer.

#include <QtCore/QString>

namespace Operations {

/// "exr" for the floating-point image formats 3, 4 and 7, "tif" for every other one.
QString TileFileExtension(int iImageFormat);

/// The first free path "<folder>/KVTEMP_<material>_<layer><record>_<n>.<extension>" with n
/// counting up from 0 in lower-case hexadecimal. The names are user text: every character
/// other than a letter, a digit, "-" and "_" becomes "_", so no name can leave the folder or
/// make a name the file system refuses.
QString TileFileName(const QString &sFolder, const QString &sMaterial, const QString &sLayer, const QString &sRecord,
                     const QString &sExtension);

} // namespace Operations
