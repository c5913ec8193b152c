#pragma once
// Which level's faces serve as the patches of a dab, and how finely each patch is gridded.

namespace kalvex {

/// Grid level k (a patch covers 2^k × 2^k faces of the sculpted level) and patch level p.
struct PatchLevel
{
    int m_iGridLevel;
    int m_iPatchLevel;
};

/// The patch level of a dab of the radius on level t whose faces measure fFaceSize across:
/// u = trunc(factor × log2(radius / (2 × face size))), held to [0, t]; k = u and p = t − u.
/// A geometry whose lowest level is not made of quads cannot use it as patch level, so a
/// patch level 0 moves up one (p = 1, k − 1). A face size that is not positive and finite,
/// and a radius of 0 (a flood), give u = 0: every patch is one face.
PatchLevel ChoosePatchLevel(int iLevelIndex, float fLevelFactor, float fRadius, float fFaceSize, bool bLowestIsQuads);

} // namespace kalvex
