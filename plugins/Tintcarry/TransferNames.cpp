/*
 * Pure helpers that turn a layer's names, index, size and image format into the settings of a
 * transfer's output file; they keep no state.
 */
#include "Tintcarry/TransferNames.h"

#include "Tintcarry/Tintcarry.h"

namespace kalvex {

QString TransferFileName(const QString &sPrefix, const QString &sChannel, const QString &sLayer, const QString &sMask,
                         const QString &sExtension)
{
    // All values are filled in by one call, so a "%1" inside a layer name is not replaced again.
    if (sMask.isEmpty())
        return QStringLiteral("%1_[%2]_[%3]_%s.%4").arg(sPrefix, sChannel, sLayer, sExtension);
    return QStringLiteral("%1_[%2]_[%3]_[%4]_%s.%5").arg(sPrefix, sChannel, sLayer, sMask, sExtension);
}

unsigned TransferMapSize(int iItem, unsigned iSourceWidth, bool bSizeFromUI, unsigned iSizeFromInside)
{
    if (!bSizeFromUI)
        return iSizeFromInside;
    if (iItem == 1)
        return 2 * iSourceWidth;
    // Each item doubles the one before: item 4 gives 256 << 2 = 1024.
    if (iItem >= 2 && iItem <= 7)
        return 256u << (iItem - 2);
    return iSourceWidth;
}

std::optional<unsigned> TransferEdgeBleed(unsigned iLayerIndex, unsigned iSize)
{
    // No value differs from 0: the caller then leaves the layout's own setting alone.
    if (iLayerIndex == 0)
        return std::nullopt;
    // Integer division rounds down: 4096 gives 20, and sizes below 205 give 0.
    return (5 * iSize) / 1024;
}

QString TransferFormatText(int iFormat)
{
    switch (iFormat)
    {
    case 0: return QStringLiteral("8 bit RGBA");
    case 1: return QStringLiteral("16 bit Integer RGBA");
    case 2: return QStringLiteral("32 bit Integer RGBA");
    case 3: return QStringLiteral("16 bit Floating RGBA");
    case 4: return QStringLiteral("32 bit Floating RGBA");
    default: return QStringLiteral("PNG (*.png)");
    }
}

QString TransferFileExtension(TexturePool *pLayer)
{
    const QString sExtension = LayerFileExtension(pLayer);
    return sExtension == QLatin1String("ptex") || sExtension == QLatin1String("ptx") ? QStringLiteral("tif") : sExtension;
}

} // namespace kalvex
