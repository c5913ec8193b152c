#pragma once
// The names of a texture pool's tile files, the texture descriptions that stand for generated tiles,
// and the pixel format a tile is written in: pure functions of their inputs.

#include "Color.h"
#include "Image.h"

#include <QtCore/QString>

namespace kalvex::texture {

/// What the pool knows when it names a tile file.
struct TileNaming
{
    QString base;          ///< the pool's file name
    unsigned tileCount = 0;
    unsigned uCount = 1;
    unsigned vCount = 1;
};

/// The file name of the tile at the zero-based UV position (u, v).
/// - A pattern (a name holding "%"): "%u" and "%v" become the U and V counts, "%i" the tile
///   index u + v × U count + 1 with at least four digits, "%x" and "%y" the position.
/// - A texture description ("<...>"), an empty name, or a plain name in a pool of fewer than two
///   tiles (unless bAlternative): the name unchanged.
/// - A plain name otherwise gets the suffix "_u<U>_v<V>" (one-based for positions 0 and up,
///   the position itself below 0): before a "_g<gamma>." part, where an existing file of the
///   tile with any gamma in the folder wins, else before the extension, else at the end.
QString TileFileNameOf(const TileNaming &cNaming, int u, int v, bool bAlternative);

/// The name without a tile suffix: "color_u1_v1.tif" gives "color.tif", "color_u2_v1_g2.2.tif"
/// gives "color_g2.2.tif"; a name without suffix is returned unchanged.
QString WithoutTileSuffix(const QString &sName);

/// A generated square tile described as "<size,colour,alpha,bits>": colour a word ("black",
/// "gray", "red", "blue", "green", "white") or "(r;g;b)", alpha "transparent" or anything
/// else for opaque, bits 8, 16 (half float) or 32 (float). Further fields are not read.
struct TextureDescription
{
    int size = 0; ///< 0 when the size is missing or no number
    Color colour = Color(1.0f, 1.0f, 1.0f, 1.0f);
    enum Image::Format format = Image::e8integer;
};
TextureDescription ParseTextureDescription(const QString &sDescription);

/// The pixel format a tile of the image format is written in to the path: the format description
/// ("8,i", "16,fp", ...; empty keeps the image's format) first, then the file suffix, which
/// forces 8 bits for the 8-bit image files, 16-bit integers for a half-float TIFF and floats
/// for EXR.
enum Image::Format SaveFormatOf(enum Image::Format eImage, const QString &sFormatSpec, const QString &sPath);

/// The path with "\" turned into "/" and, when it names no folder, inside the folder (which
/// ends in "/").
QString InFolder(const QString &sPath, const QString &sFolder);

} // namespace kalvex::texture
