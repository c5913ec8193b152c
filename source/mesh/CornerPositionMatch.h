#pragma once
// Matching the faces of two meshes by the positions of their corners, as the texture-
// coordinate import does: source face s matches target face f with rotation r when every
// corner k of f lies within the tolerance of corner (k + r) mod n of s. For each source face
// the first match counts, searching target faces in order and rotations within a face. The
// plain search compares every pair of faces; this one hashes the target faces by the
// position of their corner 0 into cells of four times the tolerance, so each source face
// and rotation compares only the faces whose corner 0 lies in the cells (usually one) that
// the tolerance box around its corner r touches.
// The answer is the same as the plain search's.

#include <cstdint>
#include <functional>
#include <vector>

namespace kalvex {
class Mesh;
}

namespace kalvex::detail {

/// The match of one source face: the first target face and the rotation, or none.
struct CornerMatch
{
    static constexpr uint32_t s_iNone = 0xFFFFFFFFu;
    uint32_t m_iTargetFace = s_iNone;
    uint32_t m_iRotation = 0;

    bool operator==(const CornerMatch &cOther) const = default;
};

/// One entry per source face, in order. Both meshes must have the same face type (3 or 4
/// corners); a corner whose vertex is not below its mesh's vertex count matches nothing. A
/// corner matches when its squared distance is not above the squared tolerance (so the sign
/// of the tolerance does not matter; a NaN tolerance matches nothing). fStep, when given, is
/// called once before each source face. Raises the shared out-of-memory error when the hash
/// cannot be built.
/// Thread-safety: reads both meshes only.
std::vector<CornerMatch> MatchFacesByPosition(const Mesh &cSource, const Mesh &cTarget, float fTolerance,
                                              const std::function<void()> &fStep = {});

} // namespace kalvex::detail
