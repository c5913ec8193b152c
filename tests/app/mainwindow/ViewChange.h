#pragma once
// What changed between two pictures of the 3D view, and where: the pixels a person would see
// differ, and how many of them lie along a drag's path.

#include <QtCore/QPoint>
#include <QtGui/QImage>

#include <vector>

namespace kalvex::test {

/// The pixels whose red, green and blue differ by more than `s_iTolerance` together.
struct ViewChange
{
    /// Below this summed difference two pixels look alike (shading noise, blending rounding).
    static constexpr int s_iTolerance = 24;

    int m_iChanged = 0;  ///< pixels that differ
    int m_iNearPath = 0; ///< of them, no farther from the path than the margin

    /// The change from one picture to the other; the pixels near the path are counted when a
    /// path of at least two points is given.
    static ViewChange Between(const QImage &cBefore, const QImage &cAfter, const std::vector<QPoint> &aPath = {},
                              double fMargin = 0.0);
    /// The share of the changed pixels that lie near the path (1 when none changed).
    double NearShare() const { return m_iChanged ? double(m_iNearPath) / double(m_iChanged) : 1.0; }
};

/// The distance in pixels from the point to the nearest segment of the path.
double DistanceToPath(const std::vector<QPoint> &aPath, const QPoint &cPoint);

} // namespace kalvex::test
