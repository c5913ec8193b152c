#pragma once
// The face kernel: the dab step run over every vertex of one patch. Kernel I is this loop
// with the switches of index I fixed at compile time (FaceKernelTable.h fills the table).

#include "DabStep.h"

namespace kalvex {

template <class S>
bool Briskcarve::PatchLoop(const S &cSwitches, unsigned iFace, PatchScratch &cScratch)
{
    const int k = m_iGridLevel;
    const int n = (1 << k) + 1;
    const unsigned a = iFace * unsigned(m_iPatchFaceCount);
    const unsigned *pCorners = SubdivisionLevel::QuadVertexIndexTable(unsigned(k)).Items();
    const int iStride = cScratch.m_iStride;
    bool bAffected = false;
    for (int j = 0; j < n * n; ++j)
    {
        // Four corners per face: entry 4 × offset + corner counted from face a.
        const unsigned iCorner = pCorners[j];
        const unsigned v = m_pLevel->QuadIndex(a + iCorner / 4, iCorner % 4);
        const int g = (j / n + 1) * iStride + j % n + 1;
        bAffected |= DabStep(cSwitches, cScratch, v, a, g);
    }
    return bAffected;
}

template <unsigned I>
bool Briskcarve::FaceKernel(unsigned iFace, PatchScratch &cScratch)
{
    return PatchLoop(FaceKernelSwitches<I>(), iFace, cScratch);
}

} // namespace kalvex
