#pragma once
// The parts of the names of texture files written beside an exported file.

#include <QtCore/QString>

namespace kalvex {

/// The extension a texture description such as "<1024,black,transparent,8,png>" names: its
/// fifth comma-separated field without the closing ">"; "png" when there is no fifth field or
/// it is empty or holds anything but letters and digits.
QString DescriptionExtension(const QString &sDescription);
/// The extension an image format code is written with: 0 "png", 1 and 2 "tif", 3 and 4
/// "exr", any other "png".
QString FormatExtension(int iFormat);
/// The text as one part of a file path: "/", "\", ":" and control characters become "_", and
/// so does a whole part "." or "..", so that a name never leads out of its folder.
QString FileNamePart(const QString &sText);
/// The path made absolute: a relative one is taken below the application folder.
QString AbsoluteTexturePath(const QString &sPath);

} // namespace kalvex
