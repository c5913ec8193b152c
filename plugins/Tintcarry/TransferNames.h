#pragma once
/// \file TransferNames.h
/// The names, sizes and formats of the files a layer transfer writes.

#include <QtCore/QString>

#include <optional>

namespace kalvex {

class TexturePool;

/// "<prefix>_[<channel>]_[<layer>]_%s.<extension>", or with a mask name
/// "<prefix>_[<channel>]_[<layer>]_[<mask>]_%s.<extension>"; the "%s" stays for the image
/// writer, which puts the target names there.
QString TransferFileName(const QString &sPrefix, const QString &sChannel, const QString &sLayer, const QString &sMask,
                         const QString &sExtension);

/// The size of a transferred layer by the "mapresolution" item: 0 the source width, 1 twice
/// it, 2 to 7 the sizes 256 to 8192; an unknown item the source width. With bSizeFromUI false
/// the size given from inside, whatever the item.
unsigned TransferMapSize(int iItem, unsigned iSourceWidth, bool bSizeFromUI = true, unsigned iSizeFromInside = 0);

/// The edge bleed of a transferred layer of the size: (5 × size) / 1024, none for the
/// bottom layer (index 0), which keeps its own size.
std::optional<unsigned> TransferEdgeBleed(unsigned iLayerIndex, unsigned iSize);

/// The file-type text the image writer gets for an image format (`Image::Format`): 0 "8 bit
/// RGBA" … 4 "32 bit Floating RGBA", any other "PNG (*.png)".
QString TransferFormatText(int iFormat);

/// The extension a transferred layer is written with: its own (`LayerFileExtension`), a
/// per-face layout's "ptex" or "ptx" written as "tif".
QString TransferFileExtension(TexturePool *pLayer);

} // namespace kalvex
