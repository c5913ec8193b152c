#pragma once
// The picture a tray shows for an item's image file.

#include <QtGui/QPixmap>

namespace GUI {

/// The item's picture: EXR, TIFF and Targa files are read through the registered image and
/// shown opaque, 64 pixels wide; JPEG, PNG and BMP files, files without a suffix and the
/// preset and bookmark pictures (".falloff", ".material", ".camera", ".lighting") are shown
/// as they are. Null when the file cannot be read or has another type.
QPixmap TrayPicture(const QString &sImageFile);

} // namespace GUI
