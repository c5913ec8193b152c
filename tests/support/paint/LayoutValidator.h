#pragma once
// An independent check of a per-face layout: it reads only the mesh's texture coordinates and
// the generator's recorded positions and knows nothing of how the layout was packed.

#include "Mesh.h"

#include <QtCore/QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kalvex::test {

/// One polygon's written rectangle in layout texels and where its generator recorded it.
struct LaidOutPolygon
{
    unsigned m_iFace = 0;
    unsigned m_iCorners = 0;
    float m_aLow[2] = {0, 0};
    float m_aHigh[2] = {0, 0};
};

/// The polygons of the mesh (a triangle and the fake triangles after it are one polygon)
/// with the box of their texture coordinates times the tile size.
inline std::vector<LaidOutPolygon> LaidOutPolygons(const Mesh &cMesh, float fTile)
{
    std::vector<LaidOutPolygon> a;
    const bool bQuads = cMesh.Type() == Topology::typeQuad;
    for (unsigned f = 0; f < cMesh.FaceCount(); ++f)
    {
        if (!bQuads && cMesh.IsFakeTriangle(f))
        {
            if (a.empty())
                continue;
            ++a.back().m_iCorners;
        }
        else
        {
            a.push_back({f, bQuads ? 4u : 3u, {1e30f, 1e30f}, {-1e30f, -1e30f}});
        }
        LaidOutPolygon &p = a.back();
        for (unsigned k = 0; k < (bQuads ? 4u : 3u); ++k)
        {
            const TC &t = bQuads ? cMesh.QuadVertexTC(f, k) : cMesh.TriangleVertexTC(f, k);
            const float aPoint[2] = {t.u * fTile, t.v * fTile};
            for (int d = 0; d < 2; ++d)
            {
                p.m_aLow[d] = std::min(p.m_aLow[d], aPoint[d]);
                p.m_aHigh[d] = std::max(p.m_aHigh[d], aPoint[d]);
            }
        }
    }
    return a;
}

/// Empty when every polygon lies inside one tile at least the border away from its edges,
/// no two polygons overlap, and each polygon's recorded position (aPositions[face], global
/// texels) is its written lower-left point (for a fan of five or more corners: at or below
/// and left of it, the corner of its cell); without positions (a layout read from a file)
/// that part is left out. Otherwise what is wrong, for the first fault.
inline QString ValidateLayout(const Mesh &cMesh, unsigned iTile, unsigned iBorder,
                              const std::vector<std::pair<int32_t, int32_t>> &aPositions)
{
    constexpr float e = 1e-2f;
    const float T = float(iTile);
    std::vector<LaidOutPolygon> a = LaidOutPolygons(cMesh, T);
    for (const LaidOutPolygon &p : a)
    {
        for (int d = 0; d < 2; ++d)
        {
            const float fTileLow = std::floor((p.m_aLow[d] + p.m_aHigh[d]) * 0.5f / T) * T;
            if (p.m_aLow[d] < fTileLow + float(iBorder) - e || p.m_aHigh[d] > fTileLow + T - float(iBorder) + e)
                return QStringLiteral("face %1 leaves its tile or its border on axis %2").arg(p.m_iFace).arg(d);
        }
        if (aPositions.empty())
            continue;
        if (p.m_iFace >= aPositions.size())
            return QStringLiteral("face %1 has no recorded position").arg(p.m_iFace);
        const float x = float(aPositions[p.m_iFace].first), y = float(aPositions[p.m_iFace].second);
        const bool bFan = p.m_iCorners >= 5;
        const bool bAt = std::fabs(x - p.m_aLow[0]) <= e && std::fabs(y - p.m_aLow[1]) <= e;
        if (bFan ? (x > p.m_aLow[0] + e || y > p.m_aLow[1] + e) : !bAt)
            return QStringLiteral("face %1 is recorded at (%2, %3), written from (%4, %5)")
                .arg(p.m_iFace)
                .arg(x)
                .arg(y)
                .arg(p.m_aLow[0])
                .arg(p.m_aLow[1]);
    }
    std::sort(a.begin(), a.end(), [](const LaidOutPolygon &l, const LaidOutPolygon &r) { return l.m_aLow[0] < r.m_aLow[0]; });
    for (size_t i = 0; i < a.size(); ++i)
        for (size_t j = i + 1; j < a.size() && a[j].m_aLow[0] < a[i].m_aHigh[0] - e; ++j)
            if (a[j].m_aLow[1] < a[i].m_aHigh[1] - e && a[i].m_aLow[1] < a[j].m_aHigh[1] - e)
                return QStringLiteral("faces %1 and %2 overlap").arg(a[i].m_iFace).arg(a[j].m_iFace);
    return QString();
}

} // namespace kalvex::test
