#pragma once
// The paths of the kinetic scrolling strip: a fling that slows down at a constant rate, the
// bounce off an end and the ease back to an end, as pure functions of their inputs.

#include <QtCore/QPoint>

namespace GUI::kinetic {

/// s(t) = vx·t + ½·ax·t² for t from 0 to the duration (x part; y carried along).
struct Trajectory
{
    double vx = 0, vy = 0;
    double ax = 0, ay = 0;
    double duration = 0;

    double Travel(double t) const { return 0.5 * ax * t * t + vx * t; }
};

/// The friction of every path, as the single-precision constant it always was.
inline constexpr double s_dFriction = double(0.2f);

/// The velocity of a move, in scroll pixels per trajectory unit (the scroll runs against the
/// pointer); (0, 0) for a move that took no time.
QPointF MoveVelocity(QPoint cDelta, long long iMilliseconds);
/// The fling of a velocity; a velocity of zero gives a path of no duration.
Trajectory Fling(double vx, double vy);
/// The fixed bounce: 200 pixels out past the end the overshoot points at, and back.
Trajectory Bounce(int iOvershoot, double vy);
/// The ease back that travels the distance in one unit of time.
Trajectory EaseBack(int iDistance, double vy);

/// What one step of a fling does to the strip.
struct FlingStep
{
    int iScroll = 0;          ///< the horizontal scroll value
    bool bMoveContent = false; ///< the content is moved to iContentX (past an end)
    int iContentX = 0;
    bool bBounce = false;     ///< the fling turns into the bounce (iScroll: the end reached)
    int iOvershoot = -1;      ///< the overshoot to keep for the next step
};

/// One step at progress 0 to 1 of a fling released at hAtRelease, for a scroll range lo to hi;
/// iOvershoot is -1 until the path first leaves the range.
FlingStep StepFling(const Trajectory &cPath, double dProgress, int iAtRelease, int iLow, int iHigh, int iOvershoot);

/// The ease back's distance: to 2 pixels inside the start or the end.
int EaseBackDistance(int iContentX, int iAreaWidth, int iContentWidth);

} // namespace GUI::kinetic
