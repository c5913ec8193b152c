#pragma once
/// \file LayerFileNames.h
/// The name a paint layer takes from the image file it is made from.

#include <QtCore/QString>

namespace kalvex {

/// The file name without its folder, then without everything from the last UV tile suffix
/// ("_u" and "_v" with signed numbers, followed by the extension's dot or a "_g<n>.<n>."
/// version suffix), else from the last version suffix, else from the last dot.
/// "Skin_u1_v1.tif", "Skin_u1_v1_g01.002.tif" and "Skin_g3.4.tif" give "Skin",
/// "Skin.old.tif" gives "Skin.old".
QString LayerNameFromFileName(const QString &sPath);

} // namespace kalvex
