/*
 * Numbers the unit squares of UV space and works those numbers into file names, each function
 * depending on its arguments alone.
 */
#include "TileSuffix.h"

#include <algorithm>
#include <cmath>

namespace kalvex {

int TileIndex(float x)
{
    const int iFloor = int(std::floor(x));
    // There is no tile 0: 0.3 gives 1, while -0.3 floors to -1 and stays -1.
    return iFloor >= 0 ? iFloor + 1 : iFloor;
}

QString TileSuffix(float u, float v)
{
    return QStringLiteral("_u%1_v%2").arg(TileIndex(u)).arg(TileIndex(v));
}

QString InsertTileSuffix(const QString &sFileName, const AxisAlignedBoundingBox &cArea)
{
    const QString sSuffix = TileSuffix(cArea.low.x, cArea.low.y);
    // A "." in a folder name is no extension.
    const qsizetype iPart = std::max(sFileName.lastIndexOf(QLatin1Char('/')), sFileName.lastIndexOf(QLatin1Char('\\')));
    const qsizetype iDot = sFileName.lastIndexOf(QLatin1Char('.'));
    // In "a.b/c" the dot at 1 lies before the slash at 3, so the suffix is appended.
    if (iDot < 0 || iDot < iPart)
        return sFileName + sSuffix;
    return sFileName.left(iDot) + sSuffix + sFileName.mid(iDot);
}

AxisAlignedBoundingBox WholeTileArea(const AxisAlignedBoundingBox &cArea)
{
    const float fLowU = std::floor(cArea.low.x), fLowV = std::floor(cArea.low.y);
    // A high edge of 0 over a low edge of 0 becomes 1.
    const float fHighU = std::max(std::ceil(cArea.high.x), fLowU + 1.0f);
    const float fHighV = std::max(std::ceil(cArea.high.y), fLowV + 1.0f);
    return AxisAlignedBoundingBox(Vector(fLowU, fLowV, 0.0f), Vector(fHighU, fHighV, 1.0f));
}

} // namespace kalvex
