#pragma once
// The records an extraction run keeps per queued target location and per source point found.

#include <cstdint>

namespace kalvex {

class Mesh;

/// One target location as the layout handed it over: the point on the target, its weight,
/// the first three layout words and its UV face.
struct LocationRecord
{
    Mesh *m_pMesh;
    uint32_t m_iFace;
    float m_fU, m_fV;
    float m_fWeight;
    uint32_t m_aLayoutWords[3];
    int32_t m_iUVFace;
    float m_aUVFaceCoordinates[2];
};

/// The source point found for a location; no mesh when none was found.
struct SourceRecord
{
    Mesh *m_pMesh;
    uint32_t m_iFace;
    float m_fU, m_fV;
};

static_assert(sizeof(LocationRecord) == 48, "a million records stay within 48 MB");
static_assert(sizeof(SourceRecord) == 24, "a million records stay within 24 MB");

} // namespace kalvex
