// The patches of one dab on a quad level, processed on worker threads. The schedule is fixed
// by the mesh and the dab alone (which patches, in which order, in which colour), so the
// result is the same for any number of threads:
//   1. discovery, read only: breadth first over the patch level from the hit patch; a patch
//      joins when one of its vertices passes the distance test on its position before the
//      stroke (every patch in a flood), and the walk spreads only from patches that joined;
//   2. the change records of every vertex of the listed patches are made in list order, so
//      that no record is made, and nothing reallocates, while the workers run;
//   3. colouring in list order, so that no two patches of one colour share a vertex;
//   4. the colours in order, the patches of a colour in parallel, each thread with its own
//      grids; boxes and renderer notices are applied in list order after each colour.
#include "Briskcarve.h"
#include "DabMath.h"
#include "DabStep.h"
#include "PatchScratch.h"
#include "SculptingPreferences.h"

#include "Error.h"
#include "MeshChange.h"
#include "MeshRenderer.h"
#include "SubdivisionLevel.h"

#include <omp.h>

#include <new>

#include <algorithm>
#include <deque>
#include <unordered_map>

namespace kalvex {

namespace {

/// What one patch of a colour leaves for the serial step after the colour.
struct PatchOutput
{
    HWVector m_vBoxMin;
    HWVector m_vBoxMax;
    Store<DirtyNormal> m_aNotices{"brisk carve patch notices"};
    Error *m_pError = nullptr;
};

/// Colours above this many share one group that runs on one thread.
constexpr unsigned s_iColourLimit = 64;
/// Dabs over fewer patch vertices than this run on the calling thread.
constexpr size_t s_iParallelVertices = 1024;

} // namespace

void Briskcarve::WalkPatches(unsigned iStartPatch)
{
    if (s_pPatchWalkOverride)
    {
        s_pPatchWalkOverride(*this, iStartPatch);
        return;
    }
    MeshChange *pChange = CurrentChange();
    if (!pChange || !m_pPatchLevel || iStartPatch >= m_pPatchLevel->FaceCount())
        return;
    const int k = m_iGridLevel;
    const int n = (1 << k) + 1;
    const unsigned iFaceCount = unsigned(m_iPatchFaceCount);
    const unsigned *pCorners = SubdivisionLevel::QuadVertexIndexTable(unsigned(k)).Items();
    const bool bDeltas = m_bSmooth && !SmoothReadsPositions();
    const bool bNonUniform = m_bNonUniformScale;
    m_bRenderPatches = SculptingPreferences::RenderBriskCarve();
    const unsigned iIndex = FaceKernelIndex();

    // 1. Discovery.
    auto Reaches = [&](unsigned iPatch) {
        if (m_bFlooding)
            return true;
        const unsigned a = iPatch * iFaceCount;
        for (int j = 0; j < n * n; ++j)
        {
            const unsigned iCorner = pCorners[j];
            // The dab step's own distance test, on the position before the stroke.
            Vector q = pChange->OriginalPosition(m_pLevel->QuadIndex(a + iCorner / 4, iCorner % 4));
            if (bNonUniform)
                q = Vector(detail::TimesRows(q, m_pDab + 11));
            if ((Vector(m_pDab[0]) - q).LengthSquare() <= m_fRadiusSquared)
                return true;
        }
        return false;
    };
    std::vector<unsigned> aList;
    {
        std::unordered_map<unsigned, bool> aSeen;
        std::deque<unsigned> aQueue{iStartPatch};
        aSeen[iStartPatch] = true;
        while (!aQueue.empty())
        {
            const unsigned F = aQueue.front();
            aQueue.pop_front();
            if (!Reaches(F))
                continue;
            aList.push_back(F);
            for (unsigned s = 0; s < 4; ++s)
            {
                const unsigned r = m_pPatchLevel->QuadAdjacency(F, s);
                if (r & Topology::s_iNoNeighbour)
                    continue;
                if (aSeen.emplace(r / 4, true).second)
                    aQueue.push_back(r / 4);
            }
        }
    }

    // Grids for every thread before any vertex moves. With k = 0 the ring of a patch reaches
    // past its neighbours, and a smoothed layer reads offsets of vertices outside the listed
    // patches; such dabs run on one thread.
    const bool bColoured = k > 0 && !bDeltas;
    const int iThreads = bColoured ? std::max(1, omp_get_max_threads()) : 1;
    while (m_aScratch.size() < size_t(iThreads))
        m_aScratch.push_back(std::make_unique<PatchScratch>());
    for (int t = 0; t < iThreads; ++t)
        m_aScratch[size_t(t)]->Prepare(k, bDeltas);

    // 2. Records, in list order, with the face value of the first listed patch.
    for (const unsigned F : aList)
    {
        const unsigned a = F * iFaceCount;
        for (int j = 0; j < n * n; ++j)
        {
            const unsigned iCorner = pCorners[j];
            pChange->Add(m_pLevel->QuadIndex(a + iCorner / 4, iCorner % 4), a, m_bActiveLayer);
        }
    }
    // The dab identifiers beside the records, grown now so that no worker grows them.
    if (pChange->RecordCount() > 0)
        DabIDOf(pChange->RecordCount() - 1);

    // 3. Colours: the smallest not used by a listed patch that shares a corner of the patch
    // level (patches that share a vertex share one of those). A patch that finds every colour
    // taken joins the last group, which runs on one thread. Dabs that run on one thread keep
    // the list as one group.
    std::vector<std::vector<unsigned>> aColours;
    if (!bColoured)
        aColours.push_back(aList);
    else
    {
        std::unordered_map<unsigned, uint64_t> aUsed;
        for (const unsigned F : aList)
        {
            uint64_t iTaken = 0;
            for (unsigned c = 0; c < 4; ++c)
                iTaken |= aUsed[m_pPatchLevel->QuadIndex(F, c)];
            unsigned iColour = 0;
            while (iColour < s_iColourLimit && (iTaken >> iColour) & 1u)
                ++iColour;
            if (iColour < s_iColourLimit)
                for (unsigned c = 0; c < 4; ++c)
                    aUsed[m_pPatchLevel->QuadIndex(F, c)] |= uint64_t(1) << iColour;
            if (aColours.size() <= iColour)
                aColours.resize(iColour + 1);
            aColours[iColour].push_back(F);
        }
    }

    // 4. The colours in order; outputs applied in list order after each colour. One team of
    // threads serves the whole dab; it runs the same patches in the same groups as one thread.
    std::vector<size_t> aFirst(aColours.size() + 1, 0);
    for (size_t c = 0; c < aColours.size(); ++c)
        aFirst[c + 1] = aFirst[c] + aColours[c].size();
    std::vector<PatchOutput> aOutputs(aList.size());
    Error *pFirstError = nullptr;

    auto RunPatch = [&](size_t iColour, size_t i, int iThread) {
        PatchScratch &c = ThreadScratch(iThread);
        PatchOutput &cOutput = aOutputs[aFirst[iColour] + i];
        try
        {
            ProcessPatch(aColours[iColour][i], iIndex, c);
        }
        catch (Error *pError)
        {
            cOutput.m_pError = pError;
        }
        catch (const std::bad_alloc &)
        {
            cOutput.m_pError = &Error::s_cBadAlloc;
        }
        cOutput.m_vBoxMin = c.m_vBoxMin;
        cOutput.m_vBoxMax = c.m_vBoxMax;
        cOutput.m_aNotices = c.m_aNotices;
    };
    auto ApplyColour = [&](size_t iColour) {
        const unsigned iRenderers = m_aRenderers.ItemCount();
        for (size_t i = aFirst[iColour]; i < aFirst[iColour + 1]; ++i)
        {
            PatchOutput &cOutput = aOutputs[i];
            if (cOutput.m_pError)
            {
                if (pFirstError)
                    cOutput.m_pError->Discard();
                else
                    pFirstError = cOutput.m_pError;
                continue;
            }
            m_pDab[2] = m_pDab[2].Minimum(cOutput.m_vBoxMin);
            m_pDab[3] = m_pDab[3].Maximum(cOutput.m_vBoxMax);
            try
            {
                for (unsigned j = 0; j < cOutput.m_aNotices.ItemCount(); ++j)
                    for (unsigned r = 0; r < iRenderers; ++r)
                        m_aRenderers[r]->OnVertexPositionChange(cOutput.m_aNotices[j].m_iVertex, cOutput.m_aNotices[j].m_iFace);
            }
            catch (Error *pError)
            {
                if (pFirstError)
                    pError->Discard();
                else
                    pFirstError = pError;
            }
        }
    };

    // Starting a team costs more than a small dab saves: those run on the calling thread.
    const size_t iVertices = aList.size() * size_t(n) * size_t(n);
    const int iTeam = iVertices < s_iParallelVertices ? 1 : int(std::min<size_t>(size_t(iThreads), aList.size()));
    if (iTeam <= 1)
    {
        for (size_t c = 0; c < aColours.size() && !pFirstError; ++c)
        {
            for (size_t i = 0; i < aColours[c].size(); ++i)
                RunPatch(c, i, 0);
            ApplyColour(c);
        }
    }
    else
    {
#pragma omp parallel num_threads(iTeam)
        {
            const int iThread = omp_get_thread_num();
            for (size_t c = 0; c < aColours.size(); ++c)
            {
                // Every thread reads the error after the barrier that ends the last step.
                if (pFirstError)
                    break;
                const int iCount = int(aColours[c].size());
                if (c == s_iColourLimit)
                {
#pragma omp single
                    for (int i = 0; i < iCount; ++i)
                        RunPatch(c, size_t(i), iThread);
                }
                else
                {
#pragma omp for schedule(dynamic, 1)
                    for (int i = 0; i < iCount; ++i)
                        RunPatch(c, size_t(i), iThread);
                }
#pragma omp single
                ApplyColour(c);
            }
        }
    }
    if (pFirstError)
        throw pFirstError;
}

} // namespace kalvex
