#pragma once
// Blending a skeleton's live joint transformations per vertex.

#include "DualQuaternion.h"
#include "Matrix.h"

#include <array>
#include <cstdint>

namespace kalvex {
class Skeleton;
}

namespace kalvex::detail {

/// A snapshot of a skeleton's live transformations, one per joint index a weight record can
/// name, blended for one vertex at a time. Indices naming a free slot or lying beyond the
/// table act as the identity (a joint deleted while weights still name it, or an index read
/// from a file).
///
/// The blend of weights w0..w3 gives the rest 1 − Σw to the identity. When a named joint is in
/// matrix mode (the skeleton itself too, for empty places, which name joint 0) it is the
/// linear blend of matrices. Otherwise it is the dual-quaternion blend: every term, the
/// identity's included, is first turned to the hemisphere of the heaviest term (negated when
/// the dot product of their real parts is negative), so that joints turned past 180° from one
/// another do not cancel; a blend whose real part is shorter than 1e-8 falls back to the
/// matrix blend. The skinning programs blend by the same rule.
/// Thread-safety: a value; Blend may run on any number of threads at once.
class PaletteBlend
{
public:
    explicit PaletteBlend(const Skeleton &cSkeleton);

    /// The blended transformation of a vertex with these joints and weights; the weights are
    /// normalised first when the skeleton normalises.
    Matrix Blend(const uint8_t aBones[4], const float aWeights[4]) const;
    /// Both hold the same transformations bit for bit, so they blend every vertex alike.
    bool operator==(const PaletteBlend &cOther) const;

private:
    struct Slot
    {
        Matrix m_mTransformation;
        DualQuaternion m_cRigid;
        bool m_bMatrix = false; ///< the joint is in matrix mode
    };

    std::array<Slot, 256> m_aSlots;
    bool m_bNormalize = false;
};

} // namespace kalvex::detail
