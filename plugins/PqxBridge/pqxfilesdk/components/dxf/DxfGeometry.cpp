// Gathered DXF geometry and the welding of its points.
#include "dxf/DxfGeometry.h"

#include <algorithm>
#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

// Large against the tolerance, so that a point's neighbours within it are nearly always in
// its own cell; small against the spacing of the points of real drawings. A power of two
// rather than of ten, so that the round coordinates of drawings seldom fall on cell borders
// (where a lookup has to visit the neighbouring cells as well).
constexpr double cDxfCellSize = 1.0 / 1024.0;

int64_t DxfCellOf(double pValue)
{
    const double lCell = std::floor(pValue / cDxfCellSize);
    if (std::isnan(lCell))
        return 0;
    return int64_t(std::clamp(lCell, -1e15, 1e15));
}

uint64_t DxfCellKey(int64_t x, int64_t y, int64_t z)
{
    uint64_t lKey = uint64_t(x) * 0x9E3779B97F4A7C15ull;
    lKey ^= uint64_t(y) * 0xC2B2AE3D27D4EB4Full + (lKey << 6) + (lKey >> 2);
    lKey ^= uint64_t(z) * 0x165667B19E3779F9ull + (lKey << 6) + (lKey >> 2);
    return lKey;
}

} // namespace

bool DxfPointsEqual(const KPqxVector4 &pLeft, const KPqxVector4 &pRight)
{
    return std::fabs(pLeft[0] - pRight[0]) <= cDxfWeldTolerance && std::fabs(pLeft[1] - pRight[1]) <= cDxfWeldTolerance &&
           std::fabs(pLeft[2] - pRight[2]) <= cDxfWeldTolerance;
}

int32_t DxfGeometry::AddPoint(const KPqxVector4 &pPoint)
{
    mPoints.push_back(pPoint);
    return int32_t(mPoints.size() - 1);
}

void DxfGeometry::GridNewPoints()
{
    mNextInCell.resize(mPoints.size(), -1);
    for (; mGridded < mPoints.size(); ++mGridded) {
        const KPqxVector4 &lPoint = mPoints[mGridded];
        const uint64_t lKey = DxfCellKey(DxfCellOf(lPoint[0]), DxfCellOf(lPoint[1]), DxfCellOf(lPoint[2]));
        const int32_t lIndex = int32_t(mGridded);
        const auto [lChain, lNew] = mCells.try_emplace(lKey, Chain{lIndex, lIndex});
        if (!lNew) {
            mNextInCell[size_t(lChain->second.mLast)] = lIndex;
            lChain->second.mLast = lIndex;
        }
    }
}

int32_t DxfGeometry::WeldPoint(const KPqxVector4 &pPoint)
{
    GridNewPoints();
    // Every cell a point within the tolerance can be in; usually one.
    int64_t lLow[3];
    int64_t lHigh[3];
    for (int c = 0; c < 3; ++c) {
        lLow[c] = DxfCellOf(pPoint[c] - cDxfWeldTolerance);
        lHigh[c] = DxfCellOf(pPoint[c] + cDxfWeldTolerance);
    }
    int32_t lFound = -1;
    for (int64_t x = lLow[0]; x <= lHigh[0]; ++x)
        for (int64_t y = lLow[1]; y <= lHigh[1]; ++y)
            for (int64_t z = lLow[2]; z <= lHigh[2]; ++z) {
                const auto lChain = mCells.find(DxfCellKey(x, y, z));
                if (lChain == mCells.end())
                    continue;
                // The chain runs in gathering order: its first match is its earliest.
                for (int32_t i = lChain->second.mFirst; i >= 0 && (lFound < 0 || i < lFound); i = mNextInCell[size_t(i)])
                    if (DxfPointsEqual(mPoints[size_t(i)], pPoint)) {
                        lFound = i;
                        break;
                    }
            }
    return lFound >= 0 ? lFound : AddPoint(pPoint);
}

} // namespace pqxsdk_2012_0
