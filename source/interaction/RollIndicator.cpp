#include "interaction/RollIndicator.h"

#include "interaction/ToolOverlay.h"

#include <QtCore/QString>

#include <algorithm>
#include <cmath>

namespace GUI {

void DrawRollIndicator(OverlayCanvas &cCanvas, const QString &sIcon, float fStrength, const kalvex::Vector &cAt)
{
    if (!(fStrength > 0.0f))
        return;
    const float fShare = std::min(fStrength, 1.0f);
    if (cCanvas.DrawIcon(sIcon, cAt, fShare))
        return;

    // The arc starts at the top and runs clockwise on the screen (y grows downwards); at
    // least a few degrees, so that a faint roll still shows.
    const float fTwoPi = 2.0f * float(M_PI);
    const float fSweep = std::max(fShare, 0.05f) * fTwoPi;
    const int iSegments = std::max(2, int(std::ceil(32.0f * fShare)));
    const auto Point = [&](float fAngle, float fRadius) {
        return kalvex::Vector(cAt.x + fRadius * std::sin(fAngle), cAt.y - fRadius * std::cos(fAngle), 0.0f);
    };
    cCanvas.SetColor(1.0f, 1.0f, 1.0f, fShare);
    for (int i = 0; i < iSegments; ++i)
        cCanvas.DrawLine(Point(fSweep * float(i) / float(iSegments), s_fRollArrowRadius),
                         Point(fSweep * float(i + 1) / float(iSegments), s_fRollArrowRadius), true);
    // The head at the end of the arc points along its direction.
    const float fHead = 5.0f;
    const kalvex::Vector cTip = Point(fSweep + fHead / s_fRollArrowRadius, s_fRollArrowRadius);
    cCanvas.DrawTriangle(Point(fSweep, s_fRollArrowRadius - fHead), Point(fSweep, s_fRollArrowRadius + fHead), cTip, true);
}

} // namespace GUI
