#include "mesh/CornerPositionMatch.h"

#include "Error.h"
#include "Mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <unordered_map>

namespace kalvex::detail {

namespace {

/// The corner's vertex position, or null when the index names no vertex.
const Vector *CornerPosition(const Mesh &cMesh, unsigned n, unsigned f, unsigned k)
{
    const unsigned v = n == 4 ? cMesh.QuadIndex(f, k) : cMesh.TriangleIndex(f, k);
    return v < cMesh.VertexCount() ? &cMesh.VertexPosition(v) : nullptr;
}

float SquaredDistance(const Vector &a, const Vector &b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

/// Cells of the hash: integer coordinates of a position divided by the cell size, clamped so
/// that far or non-finite positions still get a cell (they match nothing that is not near).
struct CellGrid
{
    double m_fInverseSize;

    int64_t Coordinate(double fValue) const
    {
        const double fCell = std::floor(fValue * m_fInverseSize);
        constexpr double fLimit = 4.0e18;
        if (!(fCell > -fLimit))
            return fCell != fCell ? 0 : -int64_t(fLimit);
        return fCell < fLimit ? int64_t(fCell) : int64_t(fLimit);
    }
    static uint64_t Key(int64_t x, int64_t y, int64_t z)
    {
        uint64_t h = uint64_t(x) * 0x9E3779B97F4A7C15ull;
        h ^= uint64_t(y) * 0xC2B2AE3D27D4EB4Full + (h << 6) + (h >> 2);
        h ^= uint64_t(z) * 0x165667B19E3779F9ull + (h << 6) + (h >> 2);
        return h;
    }
};

} // namespace

std::vector<CornerMatch> MatchFacesByPosition(const Mesh &cSource, const Mesh &cTarget, float fTolerance,
                                              const std::function<void()> &fStep)
{
    try
    {
        const unsigned n = cSource.SideCount();
        const unsigned iSourceFaces = cSource.FaceCount();
        const unsigned iTargetFaces = cTarget.FaceCount();
        std::vector<CornerMatch> aMatches(iSourceFaces);
        const float fLimit = fTolerance * fTolerance;
        const bool bSearch = cTarget.SideCount() == n && fLimit >= 0.0f;

        // Cells four times the tolerance: the box of half-width t around a position then
        // usually lies in one cell and never spans more than two per axis. The box is a
        // little wider than t for the float rounding of the distance test; a zero tolerance
        // still needs a cell size.
        const double fReach = double(std::fabs(fTolerance)) * 1.01 + 1.0e-30;
        const CellGrid cGrid{1.0 / (4.0 * fReach)};

        // Target faces sorted by the key of their corner 0's cell, ascending by face within
        // one key, and the range of each key.
        std::vector<std::pair<uint64_t, uint32_t>> aCells;
        std::unordered_map<uint64_t, std::pair<uint32_t, uint32_t>> aRanges;
        if (bSearch)
        {
            aCells.reserve(iTargetFaces);
            for (unsigned f = 0; f < iTargetFaces; ++f)
                if (const Vector *p = CornerPosition(cTarget, n, f, 0))
                    aCells.emplace_back(CellGrid::Key(cGrid.Coordinate(p->x), cGrid.Coordinate(p->y), cGrid.Coordinate(p->z)), f);
            std::sort(aCells.begin(), aCells.end());
            aRanges.reserve(aCells.size());
            for (uint32_t i = 0; i < aCells.size();)
            {
                uint32_t j = i + 1;
                while (j < aCells.size() && aCells[j].first == aCells[i].first)
                    ++j;
                aRanges.emplace(aCells[i].first, std::make_pair(i, j));
                i = j;
            }
        }

        const Vector *aSource[4];
        for (unsigned s = 0; s < iSourceFaces; ++s)
        {
            if (fStep)
                fStep();
            if (!bSearch)
                continue;
            bool bComplete = true;
            for (unsigned k = 0; k < n; ++k)
                bComplete = (aSource[k] = CornerPosition(cSource, n, s, k)) != nullptr && bComplete;
            if (!bComplete)
                continue;

            CornerMatch &cBest = aMatches[s];
            for (unsigned r = 0; r < n; ++r)
            {
                const Vector &c = *aSource[r];
                int64_t aLow[3], aHigh[3];
                for (int i = 0; i < 3; ++i)
                {
                    aLow[i] = cGrid.Coordinate(double(c[i]) - fReach);
                    aHigh[i] = std::min(cGrid.Coordinate(double(c[i]) + fReach), aLow[i] + 2);
                }
                for (int64_t x = aLow[0]; x <= aHigh[0]; ++x)
                    for (int64_t y = aLow[1]; y <= aHigh[1]; ++y)
                        for (int64_t z = aLow[2]; z <= aHigh[2]; ++z)
                        {
                            const auto itRange = aRanges.find(CellGrid::Key(x, y, z));
                            if (itRange == aRanges.end())
                                continue;
                            for (uint32_t i = itRange->second.first; i < itRange->second.second; ++i)
                            {
                                const uint32_t f = aCells[i].second;
                                // Faces beyond the best one so far cannot win; nor can the same
                                // face with a later rotation.
                                if (f > cBest.m_iTargetFace || (f == cBest.m_iTargetFace && r >= cBest.m_iRotation))
                                    break;
                                bool bMatch = true;
                                for (unsigned k = 0; k < n && bMatch; ++k)
                                {
                                    const Vector *p = CornerPosition(cTarget, n, f, k);
                                    bMatch = p && SquaredDistance(*aSource[(k + r) % n], *p) <= fLimit;
                                }
                                if (bMatch)
                                {
                                    cBest.m_iTargetFace = f;
                                    cBest.m_iRotation = r;
                                    break;
                                }
                            }
                        }
            }
        }
        return aMatches;
    }
    catch (const std::bad_alloc &)
    {
        Error::ThrowBadAlloc();
    }
}

} // namespace kalvex::detail
