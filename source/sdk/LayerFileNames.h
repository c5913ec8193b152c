#pragma once
/// \file LayerFileNames.h
/// The UV tile suffix of image file names, and the name a paint layer takes from the image
/// file it is made from.

#include <QtCore/QString>

namespace kalvex {

/// How the number of the "_g" part that may follow a tile suffix is written: the gamma or
/// version of a painted tile, digits on both sides of a dot ("_g2.2.", "_g01.002."), or the
/// gain of a written map in its shortest form ("_g1.", "_g2.5.", "_g1e+06.").
enum class TileGainForm
{
    eDecimal,
    eShortest
};

/// Where the last UV tile suffix of the file name begins, or -1: "_u" and "_v" with signed
/// numbers, followed by the extension's dot or by a "_g" part of the form. A name with
/// folders is searched whole; the suffix never holds a "/", so callers that want it in the
/// file part compare the place with the file part's start.
qsizetype LastTileSuffix(const QString &sName, TileGainForm eForm = TileGainForm::eDecimal);

/// The file name without its folder, then without everything from the last UV tile suffix,
/// else from the last "_g" part of the form, else from the last dot.
/// "Skin_u1_v1.tif", "Skin_u1_v1_g01.002.tif" and "Skin_g3.4.tif" give "Skin",
/// "Skin.old.tif" gives "Skin.old".
QString LayerNameFromFileName(const QString &sPath, TileGainForm eForm = TileGainForm::eDecimal);

} // namespace kalvex
