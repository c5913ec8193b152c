/*
 * Decides whether a tile goes into the export and logs the uv area and layer of one that does not.
 */
#include "ExportableTile.h"

#include "AxisAlignedBoundingBox.h"
#include "Kernel.h"
#include "Texture.h"

#include <QtCore/QString>

namespace kalvex {

bool ExportableTile(Texture &cTile, const AxisAlignedBoundingBox &cArea, const QString &sLayer)
{
    const int iFormat = int(cTile.Format());
    if (cTile.Width() != 0 && cTile.Height() != 0 && iFormat != 8 && iFormat != 9)
        return true;
    // The layer name is filled in last, because a later `arg` would replace a marker such as %1
    // inside the name.
    Kernel()->Log(QStringLiteral("Texture tile at uv area %1,%2 - %3,%4 for layer %5 is invalid, it will not be exported.")
                      .arg(cArea.low.x)
                      .arg(cArea.low.y)
                      .arg(cArea.high.x)
                      .arg(cArea.high.y)
                      .arg(sLayer) +
                  QLatin1Char('\n'));
    return false;
}

} // namespace kalvex
