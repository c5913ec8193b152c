#pragma once
/// \file PickHit.h
/// One picked point on a mesh: the record the picker along the stroke keeps per hit.

#include "Vector.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

class XMesh;

namespace kalvex {

/// One hit of a pick under the cursor or along a stroke: the face that was hit, the point in
/// world space, the surface normal in the mesh's own space, and what the picker needs to order
/// and filter hits. 96 bytes, copied as raw bytes along with the picker's list, so the layout
/// is fixed; the reserved members are kept at their initial values by every producer.
/// A default-constructed record is the empty hit: no face, no mesh, distance 1.
/// Thread-safety: a value.
struct PickHit
{
    static constexpr uint32_t s_iNoFace = 0xFFFFFFFFu;

    PickHit() = default;

    /// The hit position in the local space of its mesh: the world position taken back through
    /// the transformation of the mesh's owner (unchanged when the owner has none); (0, 0, 0)
    /// without a mesh.
    Vector LocalPosition() const;
    /// The hit's counterpart on the mirrored face, as the mesh's mirror map gives it
    /// (`XMesh::MirrorHit`): pass −1, same distance; its mesh is null when the face has no
    /// counterpart or this record has no mesh. An independent copy.
    PickHit MirroredHit() const;

    uint32_t m_iFace = s_iNoFace;      ///< the face hit; all ones when unset
    Vector m_cPosition;                ///< world space
    Vector m_cNormal;                  ///< the mesh's local space
    Vector m_aReserved[2];             ///< zero
    float m_fDistance = 1.0f;          ///< orders the picker's list, smaller first
    int32_t m_iReservedIndex = -1;     ///< copied unchanged into mirrored hits
    int32_t m_iPass = 0;               ///< 0 direct, 1 mirrored camera, -1 mirrored across the mesh's symmetry
    int32_t m_iTrianglePart = 0;       ///< which triangle of a quad holds the hit (0 or 1)
    int32_t m_iReservedLevel = -1;
    bool m_bLocked = false;            ///< the hit geometry was locked when the hit was made
    XMesh *m_pMesh = nullptr;          ///< the mesh hit
    uint32_t m_aReservedValues[2] = {0, 0};
};

static_assert(sizeof(PickHit) == 96, "a picked point is a 96-byte record");
static_assert(std::is_trivially_copyable_v<PickHit>, "picked points are copied as raw bytes");
static_assert(offsetof(PickHit, m_fDistance) == 52 && offsetof(PickHit, m_bLocked) == 72 && offsetof(PickHit, m_pMesh) == 80,
              "the fields keep their places in the record");

} // namespace kalvex
