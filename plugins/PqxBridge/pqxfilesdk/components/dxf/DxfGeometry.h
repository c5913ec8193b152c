#pragma once
/// \file DxfGeometry.h
/// The geometry the DXF reader gathers for one mesh: points in SDK axes and one record per
/// polygon, with the welding of equal points through a hashed grid.

#include "core/math/KPqxVector.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace pqxsdk_2012_0 {

/// Points closer than this in each of x, y and z are one point.
constexpr double cDxfWeldTolerance = 1e-6;

/// Whether the points are equal within the weld tolerance.
bool DxfPointsEqual(const KPqxVector4 &pLeft, const KPqxVector4 &pRight);

struct DxfGeometry
{
    std::vector<KPqxVector4> mPoints;
    /// Per polygon: the corner count, the colour number, then the point indices.
    std::vector<int32_t> mRecords;
    /// Some polygon has a colour above 0.
    bool mAnyColour = false;

    /// Appends the point; its index.
    int32_t AddPoint(const KPqxVector4 &pPoint);
    /// The first point gathered (in gathering order) equal to the point within the weld
    /// tolerance, or the index of the point appended when there is none. The same as comparing
    /// with every point in turn, in time independent of the count.
    int32_t WeldPoint(const KPqxVector4 &pPoint);

private:
    /// Puts the points gathered since the last weld into the grid.
    void GridNewPoints();

    struct Chain
    {
        int32_t mFirst;
        int32_t mLast;
    };
    /// Grid cells (by a hash of their coordinates: points of cells sharing a hash share a chain,
    /// which costs comparisons, never results) to the points in them, in gathering order.
    std::unordered_map<uint64_t, Chain> mCells;
    std::vector<int32_t> mNextInCell;
    size_t mGridded = 0;
};

} // namespace pqxsdk_2012_0
