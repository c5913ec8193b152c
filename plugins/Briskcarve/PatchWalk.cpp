// The patches of one dab on a quad level, processed on worker threads. The schedule is fixed
// by the mesh and the dab alone (which patches, in which order, in which colour), so the
// result is the same for any number of threads:
//   1. discovery, which moves nothing: breadth first over the patch level from the hit
//      patch; a patch joins when one of its vertices passes the distance test on its position
//      before the stroke (every patch in a flood), and the walk spreads only from patches
//      that joined;
//   2. the change records of every vertex of a patch are made when it joins, so in list
//      order, and no record is made, and nothing reallocates, while the workers run;
//   3. colouring in list order, so that no two patches of one colour share a vertex; the
//      order of work is the colours in order, each colour's patches in list order;
//   4. the patches in that order. Patches that share a vertex share a corner of the patch
//      level (every vertex a patch reads or writes lies in the patches around its corners),
//      so on several threads each patch waits only for the patches before it in the order
//      that share one of its corners, and runs in the same state as on one thread. No thread
//      waits for a whole colour, so a worker the system holds back delays only its
//      neighbours' patches;
//   5. boxes and renderer notices are applied in the order of work after the last patch.
// One-face patches (grid level 0) read the far corners of their edge neighbours, which other
// patches, sharing no corner with them, move. They are not coloured: the order of work takes
// them by tiles of the dab's area instead (tiles of one colour first: no two of its tiles
// touch), each tile's patches in list order, and a tile's task waits for the earlier tasks
// that write a vertex it reads or writes, or read a vertex it writes.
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
#include <array>
#include <atomic>
#include <cmath>

namespace kalvex {

namespace {

/// Colours above this many share one group after the others.
constexpr unsigned s_iColourLimit = 64;
/// Dabs over fewer patch vertices than this run on the calling thread.
constexpr size_t s_iParallelVertices = 1024;
/// One-face patches are grouped in (2 × this + 1)² tiles around the dab's centre.
constexpr int s_iTileRings = 5;

} // namespace

void Briskcarve::OrderByTiles(const std::vector<unsigned> &aList, MeshChange *pChange)
{
    // Tiles of a quarter of the radius across, in the plane of the two axes most across the
    // dab's direction, at the first corner of each patch before the stroke; the outermost
    // tiles take everything beyond. The tiles only group the work: every vertex a patch reads
    // or writes is named in its tile's dependencies, so any grouping gives the same result.
    constexpr int G = s_iTileRings;
    constexpr int iSide = 2 * G + 1;
    const Vector cCentre(m_pDab[0]);
    const Vector cDirection(m_pDab[1]);
    const float aAbs[3] = {std::fabs(cDirection.x), std::fabs(cDirection.y), std::fabs(cDirection.z)};
    const int iDrop = aAbs[0] >= aAbs[1] && aAbs[0] >= aAbs[2] ? 0 : (aAbs[1] >= aAbs[2] ? 1 : 2);
    const int iAxisA = iDrop == 0 ? 1 : 0, iAxisB = iDrop == 2 ? 1 : 2;
    const float fInverseTile = m_fRadius > 0.0f ? float(G - 1) / m_fRadius : 0.0f;
    auto Cell = [&](float f) {
        const float c = std::floor(f * fInverseTile);
        return c > float(G) ? G : (c < float(-G) ? -G : int(c));
    };
    auto Component = [](const Vector &v, int i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); };
    // Rank of each tile: the four colours (column and row parity) in turn, rows within each.
    std::array<uint32_t, iSide * iSide> aRank{};
    {
        uint32_t r = 0;
        for (int iColour = 0; iColour < 4; ++iColour)
            for (int y = 0; y < iSide; ++y)
                for (int x = 0; x < iSide; ++x)
                    if ((x & 1) + 2 * (y & 1) == iColour)
                        aRank[size_t(y * iSide + x)] = r++;
    }
    PatchTiles &cTiles = m_cWalk.m_cTiles;
    std::vector<uint32_t> &aTileOf = cTiles.m_aTileOf;
    aTileOf.resize(aList.size());
    std::array<uint32_t, iSide * iSide + 1> aCount{};
    for (size_t i = 0; i < aList.size(); ++i)
    {
        const Vector q = pChange->OriginalPosition(m_pLevel->QuadIndex(aList[i], 0)) - cCentre;
        const uint32_t r = aRank[size_t((Cell(Component(q, iAxisB)) + G) * iSide + Cell(Component(q, iAxisA)) + G)];
        aTileOf[i] = r;
        ++aCount[r + 1];
    }
    for (size_t r = 0; r < iSide * iSide; ++r)
        aCount[r + 1] += aCount[r];
    std::vector<unsigned> &aOrder = m_cWalk.m_aOrder;
    aOrder.resize(aList.size());
    {
        std::array<uint32_t, iSide * iSide + 1> aNext = aCount;
        for (size_t i = 0; i < aList.size(); ++i)
            aOrder[aNext[aTileOf[i]]++] = aList[i];
    }

    // Per tile that holds patches: the slots of the vertices its patches write (their
    // corners), then of those they only read (the corners of their edge neighbours).
    PatchWalkMarks &cMarks = m_cWalk.m_cMarks;
    cTiles.m_aFirstPatch.clear();
    cTiles.m_aFirstSlot.clear();
    cTiles.m_aWriteCount.clear();
    cTiles.m_aSlots.clear();
    std::vector<uint32_t> &aSeen = cTiles.m_aSeen;
    uint32_t iStamp = 0;
    auto Slot = [&](unsigned v) {
        const uint32_t iSlot = cMarks.CornerOf(v).m_iSlot;
        if (aSeen.size() <= iSlot)
            aSeen.resize(std::max<size_t>(2 * aSeen.size(), iSlot + 1), 0u);
        return iSlot;
    };
    for (size_t r = 0; r < iSide * iSide; ++r)
    {
        if (aCount[r] == aCount[r + 1])
            continue;
        cTiles.m_aFirstPatch.push_back(aCount[r]);
        cTiles.m_aFirstSlot.push_back(uint32_t(cTiles.m_aSlots.size()));
        // Stamps 2s + 1 and 2s + 2 mark the slots this tile writes and reads.
        const uint32_t iWrite = 2 * iStamp + 1, iRead = 2 * iStamp + 2;
        ++iStamp;
        for (uint32_t i = aCount[r]; i < aCount[r + 1]; ++i)
            for (unsigned c = 0; c < 4; ++c)
            {
                const uint32_t iSlot = Slot(m_pLevel->QuadIndex(aOrder[i], c));
                if (aSeen[iSlot] != iWrite)
                {
                    aSeen[iSlot] = iWrite;
                    cTiles.m_aSlots.push_back(iSlot);
                }
            }
        cTiles.m_aWriteCount.push_back(uint32_t(cTiles.m_aSlots.size()) - cTiles.m_aFirstSlot.back());
        for (uint32_t i = aCount[r]; i < aCount[r + 1]; ++i)
            for (unsigned s = 0; s < 4; ++s)
            {
                const unsigned e = m_pPatchLevel->QuadAdjacency(aOrder[i], s);
                if (e & Topology::s_iNoNeighbour)
                    continue;
                for (unsigned c = 0; c < 4; ++c)
                {
                    const uint32_t iSlot = Slot(m_pLevel->QuadIndex(e / 4, c));
                    if (aSeen[iSlot] != iWrite && aSeen[iSlot] != iRead)
                    {
                        aSeen[iSlot] = iRead;
                        cTiles.m_aSlots.push_back(iSlot);
                    }
                }
            }
    }
    cTiles.m_aFirstPatch.push_back(uint32_t(aOrder.size()));
    cTiles.m_aFirstSlot.push_back(uint32_t(cTiles.m_aSlots.size()));
    // The stamps restart with the next dab.
    std::fill(aSeen.begin(), aSeen.end(), 0u);
}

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

    // Grids for every thread before any vertex moves. A smoothed layer reads offsets of
    // vertices outside the listed patches, and one-face patches that smooth read the
    // neighbours of their corners, or flood the whole level: such dabs run on one thread.
    const bool bColoured = k > 0 && !bDeltas;
    const bool bTiled = k == 0 && !m_bSmooth && !m_bFlooding;
    const int iThreads = bColoured || bTiled ? std::max(1, omp_get_max_threads()) : 1;
    while (m_aScratch.size() < size_t(iThreads))
        m_aScratch.push_back(std::make_unique<PatchScratch>());
    for (int t = 0; t < iThreads; ++t)
    {
        m_aScratch[size_t(t)]->Prepare(k, bDeltas);
        m_aScratch[size_t(t)]->ClearNotices();
    }
    PatchWalkMarks &cMarks = m_cWalk.m_cMarks;
    cMarks.Begin(m_pPatchLevel->FaceCount(), bColoured || bTiled ? m_pPatchLevel->VertexCount() : 0u);

    // 1. Discovery, and 2. the records of a patch as soon as it joins, while its vertices are
    // fresh in the cache. A record keeps the position the vertex has now, which is what the
    // distance test of later patches reads for it either way, so the list is the same as
    // without the records; the records come in list order.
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
    std::vector<unsigned> &aList = m_cWalk.m_aList;
    aList.clear();
    {
        // The queue of patches met, in the order met; the walk reads it from iNext on.
        std::vector<unsigned> &aQueue = m_cWalk.m_aQueue;
        aQueue.assign(1, iStartPatch);
        cMarks.FirstVisit(iStartPatch);
        for (size_t iNext = 0; iNext < aQueue.size(); ++iNext)
        {
            const unsigned F = aQueue[iNext];
            if (!Reaches(F))
                continue;
            aList.push_back(F);
            const unsigned a = F * iFaceCount;
            for (int j = 0; j < n * n; ++j)
            {
                const unsigned iCorner = pCorners[j];
                pChange->Add(m_pLevel->QuadIndex(a + iCorner / 4, iCorner % 4), a, m_bActiveLayer);
            }
            for (unsigned s = 0; s < 4; ++s)
            {
                const unsigned r = m_pPatchLevel->QuadAdjacency(F, s);
                if (!(r & Topology::s_iNoNeighbour) && cMarks.FirstVisit(r / 4))
                    aQueue.push_back(r / 4);
            }
        }
    }

    // The dab identifiers beside the records, grown now so that no worker grows them.
    if (pChange->RecordCount() > 0)
        DabIDOf(pChange->RecordCount() - 1);

    // 3. Colours: the smallest not used by a listed patch that shares a corner of the patch
    // level (patches that share a vertex share one of those). A patch that finds every colour
    // taken joins the last group. Dabs that run on one thread keep the list as it is.
    // aOrder is the order of work; aSlots holds each patch's four corner slots.
    std::vector<unsigned> &aOrder = m_cWalk.m_aOrder;
    std::vector<uint32_t> &aSlots = m_cWalk.m_aSlots;
    if (bTiled)
        OrderByTiles(aList, pChange);
    else if (!bColoured)
        aOrder = aList;
    else
    {
        std::vector<uint8_t> &aColourOf = m_cWalk.m_aColourOf;
        aColourOf.resize(aList.size());
        std::vector<size_t> aCount(s_iColourLimit + 1, 0);
        for (size_t i = 0; i < aList.size(); ++i)
        {
            const unsigned F = aList[i];
            uint64_t iTaken = 0;
            for (unsigned c = 0; c < 4; ++c)
                iTaken |= cMarks.CornerOf(m_pPatchLevel->QuadIndex(F, c)).m_iColours;
            unsigned iColour = 0;
            while (iColour < s_iColourLimit && (iTaken >> iColour) & 1u)
                ++iColour;
            if (iColour < s_iColourLimit)
                for (unsigned c = 0; c < 4; ++c)
                    cMarks.CornerOf(m_pPatchLevel->QuadIndex(F, c)).m_iColours |= uint64_t(1) << iColour;
            aColourOf[i] = uint8_t(iColour);
            ++aCount[iColour];
        }
        std::vector<size_t> aFirst(s_iColourLimit + 2, 0);
        for (unsigned c = 0; c <= s_iColourLimit; ++c)
            aFirst[c + 1] = aFirst[c] + aCount[c];
        aOrder.resize(aList.size());
        aSlots.resize(4 * aList.size());
        for (size_t i = 0; i < aList.size(); ++i)
        {
            const size_t o = aFirst[aColourOf[i]]++;
            aOrder[o] = aList[i];
            for (unsigned c = 0; c < 4; ++c)
                aSlots[4 * o + c] = cMarks.CornerOf(m_pPatchLevel->QuadIndex(aList[i], c)).m_iSlot;
        }
    }

    // 4. The patches in the order of work. Each starts its box from the dab's box as it was
    // before the walk; boxes only grow, so their union is the same in any grouping.
    std::vector<PatchOutput> &aOutputs = m_cWalk.m_aOutputs;
    aOutputs.assign(aOrder.size(), PatchOutput{});
    std::atomic<bool> bFailed{false};
    auto RunPatch = [&](size_t i, int iThread) {
        PatchOutput &cOutput = aOutputs[i];
        // After a failure the dab is abandoned: the patches not yet begun are skipped.
        if (bFailed.load(std::memory_order_relaxed))
            return;
        PatchScratch &c = ThreadScratch(iThread);
        try
        {
            ProcessPatch(aOrder[i], iIndex, c);
        }
        catch (Error *pError)
        {
            cOutput.m_pError = pError;
        }
        catch (const std::bad_alloc &)
        {
            cOutput.m_pError = &Error::s_cBadAlloc;
        }
        if (cOutput.m_pError)
            bFailed.store(true, std::memory_order_relaxed);
        cOutput.m_vBoxMin = c.m_vBoxMin;
        cOutput.m_vBoxMax = c.m_vBoxMax;
        cOutput.m_iThread = iThread;
        cOutput.m_iFirstNotice = c.m_iFirstNotice;
        cOutput.m_iNoticeCount = c.m_aNotices.ItemCount() - c.m_iFirstNotice;
        cOutput.m_bDone = true;
    };

    // Starting a team costs more than a small dab saves: those run on the calling thread.
    const size_t iVertices = aOrder.size() * size_t(n) * size_t(n);
    const int iTeam = iVertices < s_iParallelVertices ? 1 : int(std::min<size_t>(size_t(iThreads), aOrder.size()));
    if (iTeam <= 1)
    {
        for (size_t i = 0; i < aOrder.size(); ++i)
            RunPatch(i, 0);
    }
    else if (bTiled)
    {
        const PatchTiles &cTiles = m_cWalk.m_cTiles;
        std::vector<char> &aDependencies = m_cWalk.m_aDependencies;
        aDependencies.resize(std::max<size_t>(1, cMarks.CornerCount()));
        // Named only in the depend clauses, which g++ does not count as a use.
        [[maybe_unused]] char *d = aDependencies.data();
#pragma omp parallel num_threads(iTeam)
#pragma omp single
        for (size_t t = 0; t + 1 < cTiles.m_aFirstPatch.size(); ++t)
        {
            [[maybe_unused]] const uint32_t *pWrites = cTiles.m_aSlots.data() + cTiles.m_aFirstSlot[t];
            [[maybe_unused]] const uint32_t *pReads = pWrites + cTiles.m_aWriteCount[t];
            [[maybe_unused]] const int iWrites = int(cTiles.m_aWriteCount[t]);
            [[maybe_unused]] const int iReads = int(cTiles.m_aFirstSlot[t + 1] - cTiles.m_aFirstSlot[t]) - iWrites;
#pragma omp task default(shared) firstprivate(t) depend(iterator(j = 0 : iWrites), inout : d[pWrites[j]]) \
    depend(iterator(j = 0 : iReads), in : d[pReads[j]])
            for (size_t i = cTiles.m_aFirstPatch[t]; i < cTiles.m_aFirstPatch[t + 1]; ++i)
                RunPatch(i, omp_get_thread_num());
        }
    }
    else
    {
        // One dependency object per corner met, plus three spare ones per patch that stand in
        // for a corner a degenerate patch repeats. A patch's task names its corners as
        // "inout", so it starts only after every earlier task that names one of them has ended.
        const size_t iSlots = cMarks.CornerCount();
        std::vector<char> &aDependencies = m_cWalk.m_aDependencies;
        aDependencies.resize(iSlots + 3 * aOrder.size());
        // Named only in the depend clauses, which g++ does not count as a use.
        [[maybe_unused]] char *d = aDependencies.data();
        for (size_t i = 0; i < aOrder.size(); ++i)
        {
            uint32_t *pSlots = &aSlots[4 * i];
            for (unsigned c = 1; c < 4; ++c)
                for (unsigned e = 0; e < c; ++e)
                    if (pSlots[c] == pSlots[e])
                        pSlots[c] = uint32_t(iSlots + 3 * i + c - 1);
        }
#pragma omp parallel num_threads(iTeam)
#pragma omp single
        for (size_t i = 0; i < aOrder.size(); ++i)
        {
            const uint32_t *pSlots = &aSlots[4 * i];
#pragma omp task default(shared) firstprivate(i) \
    depend(inout : d[pSlots[0]], d[pSlots[1]], d[pSlots[2]], d[pSlots[3]])
            RunPatch(i, omp_get_thread_num());
        }
    }

    // 5. Boxes, notices and the first error, in the order of work; the patches that ran
    // before a failure still report what they moved.
    Error *pFirstError = nullptr;
    auto Keep = [&pFirstError](Error *pError) {
        if (pFirstError)
            pError->Discard();
        else
            pFirstError = pError;
    };
    for (const PatchOutput &cOutput : aOutputs)
    {
        if (cOutput.m_pError)
            Keep(cOutput.m_pError);
        if (!cOutput.m_bDone || cOutput.m_pError)
            continue;
        m_pDab[2] = m_pDab[2].Minimum(cOutput.m_vBoxMin);
        m_pDab[3] = m_pDab[3].Maximum(cOutput.m_vBoxMax);
        try
        {
            NotifyRenderers(ThreadScratch(cOutput.m_iThread).m_aNotices, cOutput.m_iFirstNotice, cOutput.m_iNoticeCount);
        }
        catch (Error *pError)
        {
            Keep(pError);
        }
    }
    if (pFirstError)
        throw pFirstError;
}

} // namespace kalvex
