#pragma once
// The picture of a stamp file as the stamp previews show it.

#include <QtCore/QSize>
#include <QtCore/QString>
#include <QtGui/QImage>

namespace kalvex {

/// Reads the stamp file: "exr", "tif", "tiff", "tga" and "targa" files (suffix in any case)
/// through the image implementation, made opaque, every other file through Qt. In test mode
/// a name holding "vdm" (any case) read through the image implementation gives its vector
/// displacement preview at the size given instead (an invalid size: the picture itself). When the image implementation throws,
/// the line "BrushProperties::Refresh: Image (<file>) caught an exception loading" goes to the
/// log and Qt reads the file. A null image when nothing could be read.
/// Thread-safety: GUI thread only.
QImage ReadStampPicture(const QString &sFileName, const QSize &cPreviewSize);

} // namespace kalvex
