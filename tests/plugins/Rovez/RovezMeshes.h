#pragma once
// The posing tests' meshes and weight records, without a scene: the view tests bring their own.

#include "Rovez/MeshBoneData.h"
#include "support/TestLevels.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace kalvex::test {

/// A weight record from (joint, weight) pairs, the remaining slots empty.
inline MeshBoneData::VertexData Record(std::initializer_list<std::pair<int, float>> aSlots)
{
    MeshBoneData::VertexData r;
    r.m_aWeights[0] = 0.0f;
    int i = 0;
    for (const auto &[iBone, fWeight] : aSlots)
    {
        r.m_aBones[i] = uint8_t(iBone);
        r.m_aWeights[i++] = fWeight;
    }
    return r;
}

/// An open cylinder along y: iRings + 1 rings of iSegments vertices (radius 1) at y = 0 to
/// iRings, ring r's vertices at indices r·iSegments on.
inline PlainMesh Cylinder(unsigned iSegments, unsigned iRings)
{
    PlainMesh m;
    for (unsigned r = 0; r <= iRings; ++r)
        for (unsigned i = 0; i < iSegments; ++i)
        {
            const float a = 6.2831853f * float(i) / float(iSegments);
            m.m_aPositions.emplace_back(std::cos(a), float(r), std::sin(a));
        }
    for (unsigned r = 0; r < iRings; ++r)
        for (unsigned i = 0; i < iSegments; ++i)
        {
            const unsigned j = (i + 1) % iSegments;
            m.m_aFaces.push_back({r * iSegments + i, (r + 1) * iSegments + i, (r + 1) * iSegments + j, r * iSegments + j});
        }
    return m;
}

} // namespace kalvex::test
