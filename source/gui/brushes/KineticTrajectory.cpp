/*
 * Turns pointer movement into the motion of a strip by arithmetic alone, keeping no state between
 * calls. A drag gives a velocity, a fling makes a decelerating path of it, and that path is then
 * sampled step by step. The overshoot one step returns has to be passed to the next, because it
 * fixes where the contents turn back past an end.
 */
#include "gui/brushes/KineticTrajectory.h"

#include <algorithm>
#include <cmath>

namespace GUI::kinetic {

namespace {

Trajectory Decelerating(double vx, double vy, double dDuration)
{
    Trajectory cPath;
    cPath.vx = vx;
    cPath.vy = vy;
    // Slowing in proportion to the velocity stops a path of any speed after 1 / 0.2 = 5 time
    // units, having travelled 2.5 · vx.
    cPath.ax = vx * -s_dFriction;
    cPath.ay = vy * -s_dFriction;
    cPath.duration = dDuration;
    return cPath;
}

} // namespace

QPointF MoveVelocity(QPoint cDelta, long long iMilliseconds)
{
    if (iMilliseconds <= 0)
        return {};
    return QPointF(double(cDelta.x()) / double(iMilliseconds) * -200.0, double(cDelta.y()) / double(iMilliseconds) * -200.0);
}

Trajectory Fling(double vx, double vy)
{
    Trajectory cPath = Decelerating(vx, vy, 0);
    const double dSpeed = std::hypot(vx, vy);
    // Without speed there is no path (and 0 / 0 would be its length).
    if (dSpeed > 0)
        cPath.duration = dSpeed / std::hypot(cPath.ax, cPath.ay);
    return cPath;
}

Trajectory Bounce(int iOvershoot, double vy)
{
    const int iOut = iOvershoot > 0 ? 200 : -200;
    return Decelerating(-double(iOut) / double(1.1f), vy, 1.0);
}

Trajectory EaseBack(int iDistance, double vy)
{
    // 1 - ½ · 0.2 in single precision, so that the path ends exactly iDistance away.
    return Decelerating(-double(iDistance) / 0.8999999985098839, -vy, 1.0);
}

int EaseBackDistance(int iContentX, int iAreaWidth, int iContentWidth)
{
    if (iContentX > 0)
        return 2 - iContentX;
    // With an area of 400, contents of 1000 and x at −650 this gives 48, which brings x to −602
    // and the right edge to 398.
    return (iAreaWidth - iContentWidth) - iContentX - 2;
}

FlingStep StepFling(const Trajectory &cPath, double dProgress, int iAtRelease, int iLow, int iHigh, int iOvershoot)
{
    FlingStep cStep;
    cStep.iOvershoot = iOvershoot;
    const double t = dProgress * cPath.duration;
    const double s = cPath.Travel(t);
    const double p = iAtRelease + s;
    if (p >= iLow && p <= iHigh)
    {
        cStep.iScroll = int(p);
        return cStep;
    }
    const int e = int(iLow - p);
    if (cStep.iOvershoot == -1)
    {
        const int iTotal = int(cPath.Travel(cPath.duration));
        // The travel still to come with its sign reversed: positive for a path running out at the
        // low end, negative at the high end. More than 200 pixels either way (½ · 200² = 20000)
        // becomes a bounce.
        cStep.iOvershoot = int(s - iTotal);
        if (0.5 * double(cStep.iOvershoot) * double(cStep.iOvershoot) > 20000)
        {
            cStep.bBounce = true;
            cStep.iScroll = p < iLow ? iLow : iHigh;
            return cStep;
        }
    }
    const int iOver = cStep.iOvershoot;
    cStep.bMoveContent = true;
    if (p < iLow)
    {
        // With iLow 0 and an overshoot of 140 the contents go out to 70 and return: e = 100 gives
        // q = −40, so x is 40.
        if (0.5 * iOver > e)
        {
            cStep.iContentX = e;
            cStep.iScroll = int(p);
            return cStep;
        }
        const int q = std::min(int(e - iOver), iLow);
        cStep.iContentX = -q;
        cStep.iScroll = q;
        return cStep;
    }
    // The same turn at the high end: with iLow 0, iHigh 500 and an overshoot of −140, L is −570,
    // and p = 580 gives q = 560.
    const int L = int(0.5 * iOver - iHigh);
    if (e > L)
    {
        cStep.iContentX = e;
        cStep.iScroll = int(p);
        return cStep;
    }
    const int q = std::max(e - 2 * L, iHigh);
    cStep.iContentX = -q;
    cStep.iScroll = q;
    return cStep;
}

} // namespace GUI::kinetic
