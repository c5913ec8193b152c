/*
 * Counts the pixels that differ between two pictures, and measures each of them against a drag's
 * path when one is given.
 */
#include "ViewChange.h"

#include <QtCore/QPointF>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kalvex::test {

ViewChange ViewChange::Between(const QImage &cBefore, const QImage &cAfter, const std::vector<QPoint> &aPath,
                               double fMargin)
{
    ViewChange c;
    // Both pictures become 32-bit, so that each scan line can be read as QRgb values.
    const QImage a = cBefore.convertToFormat(QImage::Format_RGB32), b = cAfter.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
    {
        const auto *pA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const auto *pB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
        {
            const int d = std::abs(qRed(pA[x]) - qRed(pB[x])) + std::abs(qGreen(pA[x]) - qGreen(pB[x])) +
                          std::abs(qBlue(pA[x]) - qBlue(pB[x]));
            // The limit itself still counts as alike: 8 + 8 + 8 = 24 is skipped, 25 is counted.
            if (d <= s_iTolerance)
                continue;
            ++c.m_iChanged;
            if (aPath.size() >= 2 && DistanceToPath(aPath, QPoint(x, y)) <= fMargin)
                ++c.m_iNearPath;
        }
    }
    return c;
}

double DistanceToPath(const std::vector<QPoint> &aPath, const QPoint &cPoint)
{
    double fNearest = aPath.empty() ? 0.0 : std::hypot(double(cPoint.x() - aPath[0].x()), double(cPoint.y() - aPath[0].y()));
    const QPointF p = cPoint;
    for (size_t i = 0; i + 1 < aPath.size(); ++i)
    {
        const QPointF a = aPath[i], ab = QPointF(aPath[i + 1]) - a;
        const double l = QPointF::dotProduct(ab, ab);
        // The clamp keeps the foot point on the segment: from (0,0) to (10,0), the point (13,4)
        // gives 130 / 100, cut to 1, hence distance 5. A segment of no length uses its start.
        const double t = l > 0.0 ? std::clamp(QPointF::dotProduct(p - a, ab) / l, 0.0, 1.0) : 0.0;
        const QPointF q = a + ab * t - p;
        fNearest = std::min(fNearest, std::sqrt(QPointF::dotProduct(q, q)));
    }
    return fNearest;
}

} // namespace kalvex::test
