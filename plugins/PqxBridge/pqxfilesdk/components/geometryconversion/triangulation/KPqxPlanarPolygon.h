#pragma once
/// \file KPqxPlanarPolygon.h
/// A polygon of 3D points triangulated in its own plane: the normal comes from the first
/// contour, the points are projected into a frame about it, and the 2D triangulator runs with
/// the first contour's turning as its orientation.

#include "geometryconversion/kernel/Vec3d.h"

#include <vector>

namespace pqxsdk_2012_0 {

struct KPqxPlanarPolygon
{
    std::vector<Vec3d> points;

    /// False for fewer than three points, no contour, a first contour without a normal, or
    /// input out of range (as for the 2D entry, and coordinates that are not finite).
    bool Triangulate(const std::vector<int> &indices, const std::vector<int> &contourSizes, std::vector<int> &triangles) const;
};

} // namespace pqxsdk_2012_0
