/*
 * Reduces a planar 3D polygon to the 2D triangulator's input. The first contour supplies both the
 * plane normal and, once flattened, the orientation flag. Point order is kept by the projection,
 * so the resulting triangles index the original 3D points.
 */
#include "geometryconversion/triangulation/KPqxPlanarPolygon.h"

#include "geometryconversion/kernel/PlaneFrame.h"
#include "geometryconversion/triangulation/KPqxPolygonTriangulator.h"

#include <cmath>

namespace pqxsdk_2012_0 {

bool KPqxPlanarPolygon::Triangulate(const std::vector<int> &indices, const std::vector<int> &contourSizes,
                                    std::vector<int> &triangles) const
{
    triangles.clear();
    const size_t n = points.size();
    if (n < 3 || contourSizes.empty())
        return false;
    // The first contour is read before the 2D entry checks the whole input.
    const int k = contourSizes[0];
    if (k < 0 || size_t(k) > indices.size())
        return false;
    for (int i = 0; i < k; ++i)
        if (indices[size_t(i)] < 0 || size_t(indices[size_t(i)]) >= n)
            return false;
    for (const Vec3d &p : points)
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
            return false;

    // Sums over the contour's sides, with i % k closing the loop, so concave corners do no harm.
    // The length is twice the area and the direction is opposite to the right-hand rule: a
    // counterclockwise unit square in xy gives (0, 0, -2). An empty contour leaves all three at
    // zero.
    double nx = 0.0, ny = 0.0, nz = 0.0;
    for (int i = 1; i <= k; ++i) {
        const Vec3d &cur = points[size_t(indices[size_t(i % k)])];
        const Vec3d &prev = points[size_t(indices[size_t(i - 1)])];
        nx += (prev.z + cur.z) * (cur.y - prev.y);
        ny += (cur.z - prev.z) * (cur.x + prev.x);
        nz += (cur.y + prev.y) * (cur.x - prev.x);
    }
    const UnitVec3d N(nx, ny, nz);
    if (!N.valid)
        return false;
    const Vec3d u = AnyPerpendicular(N);
    const Vec3d v = Cross(N, u);
    const PlaneFrame lFrame(Vec3d(0.0, 0.0, 0.0), u, v, false);
    // Every point is flattened, not just the first contour's, since later contours index the same
    // array.
    std::vector<Vec2d> lFlat(n);
    for (size_t j = 0; j < n; ++j)
        lFlat[j] = lFrame.LocalCoordinates(points[j]);
    // The turning is measured in the frame itself, so it holds whichever way N points; a positive
    // sum means counterclockwise.
    double lTwiceArea = 0.0;
    for (int i = 0; i < k; ++i) {
        const Vec2d &a = lFlat[size_t(indices[size_t(i)])];
        const Vec2d &b = lFlat[size_t(indices[size_t((i + 1) % k)])];
        lTwiceArea += a.x * b.y - a.y * b.x;
    }
    KPqxPolygonTriangulator lTriangulator;
    return lTriangulator.Triangulate(lFlat, 0, indices, contourSizes, 0.5 * lTwiceArea > 0.0, triangles);
}

} // namespace pqxsdk_2012_0
