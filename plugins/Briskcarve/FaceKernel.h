#pragma once
// The face kernel: the dab step run over every vertex of one patch. Kernel I is this loop
// with the switches of index I fixed at compile time (FaceKernelTable.h fills the table).

#include "DabStep.h"
#include "DabSwitches.h"

namespace kalvex {

template <class Switches>
bool Briskcarve::PatchLoop(const Switches &cSwitches, unsigned iFace, DabTarget &cTarget)
{
    const int k = m_iGridLevel;
    const int n = (1 << k) + 1;
    const unsigned a = iFace * unsigned(m_iPatchFaceCount);
    const unsigned *pCorners = SubdivisionLevel::QuadVertexIndexTable(unsigned(k)).Items();
    const int iStride = cTarget.m_iGridStride;
    bool bAffected = false;
    const uint8_t *pSkipped = cTarget.m_pSkipped;
    // Patch vertex j = iRow × n + iColumn, row by row; its grid cell lies inside the ring.
    for (int iRow = 0, j = 0; iRow < n; ++iRow)
        for (int iColumn = 0; iColumn < n; ++iColumn, ++j)
        {
            if (pSkipped && pSkipped[j])
                continue;
            // Entry j is 4 × (face offset from a) + corner.
            const unsigned iCorner = pCorners[j];
            const unsigned v = m_pLevel->QuadIndex(a + iCorner / 4, iCorner % 4);
            const int g = (iRow + 1) * iStride + iColumn + 1;
            bAffected |= DabStep(cSwitches, cTarget, v, a, g);
        }
    return bAffected;
}

template <unsigned I>
bool Briskcarve::FaceKernel(unsigned iFace, DabTarget &cTarget)
{
    return PatchLoop(FixedDabSwitches<I>(), iFace, cTarget);
}

} // namespace kalvex
