#include "TileSuffix.h"

#include <cmath>

namespace kalvex {

int TileIndex(float x)
{
    const int iFloor = int(std::floor(x));
    return iFloor >= 0 ? iFloor + 1 : iFloor;
}

QString TileSuffix(float u, float v)
{
    return QStringLiteral("_u%1_v%2").arg(TileIndex(u)).arg(TileIndex(v));
}

} // namespace kalvex
