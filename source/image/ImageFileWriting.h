#pragma once
// Writing pictures (screen images, screenshots) to files in the format their name asks for.

#include <QtCore/QString>

class QImage;

namespace kalvex {

/// Writes the picture in the format the file's suffix names: ".tif" and ".tiff" through
/// libtiff (8-bit RGB, or RGBA with unassociated alpha when the picture has alpha, Deflate
/// compressed), every other suffix through Qt's image writers. The file is replaced only
/// once the new one is complete. False when no writer knows the format or writing failed;
/// nothing is left behind then.
bool SaveImageFile(const QImage &cImage, const QString &sFileName);

} // namespace kalvex
