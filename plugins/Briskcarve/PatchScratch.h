#pragma once
// What one thread needs to process patches of a dab: the patch grids, the cells the corner
// correction replaced, and the outputs of its patches (boxes and the renderer notices they
// owe), which the dab applies in patch order.

#include "AdjacentVertexEnumerator.h"
#include "Briskcarve.h"
#include "DabTarget.h"
#include "Error.h"
#include "HWVector.h"
#include "Store.h"
#include "Vector.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

namespace kalvex {

/// The faces one thread has told in the current dab, as far as a small table keeps them: a
/// thread takes its patches in list order (the table is cleared where it goes on lower down
/// the list), so a face it told already was told by an earlier listed patch, and the dab
/// would pass over it again. A face that left the table is told
/// again, and the dab passes over that.
/// Thread-safety: one thread at a time.
class RecentFaces
{
public:
    /// Forgets every face (at the start of a dab).
    void Clear() { std::fill(std::begin(m_aFaces), std::end(m_aFaces), s_iNone); }
    /// True when the face is in the table; else it goes in.
    bool Seen(unsigned iFace)
    {
        uint32_t &iSlot = m_aFaces[iFace & (s_iSlots - 1)];
        if (iSlot == iFace)
            return true;
        iSlot = iFace;
        return false;
    }

private:
    /// Enough for a few rings of faces around the patches a thread takes at a time.
    static constexpr unsigned s_iSlots = 4096;
    static constexpr uint32_t s_iNone = ~uint32_t(0);
    uint32_t m_aFaces[s_iSlots];
};

/// One thread's scratch for patches. The grids hold (2^k + 3)² cells, row-major with row
/// length 2^k + 3; patch vertex (i, j) sits in cell (i + 1, j + 1) and the ring around the
/// patch holds the neighbours' vertices. The storage is kept from dab to dab and only
/// grows. `m_cTarget` points the dab step at the grids, the box and the notice list.
/// Thread-safety: one thread at a time.
class PatchScratch : public AdjacentVertexEnumerator
{
public:
    PatchScratch() : m_aNotices("brisk carve patch notices") {}
    PatchScratch(const PatchScratch &) = delete;
    PatchScratch &operator=(const PatchScratch &) = delete;

    /// Sizes the grids for grid level k; the deltas grid only when asked for. A grid that
    /// cannot be allocated raises the shared out-of-memory error before anything changes.
    void Prepare(int k, bool bDeltas);
    /// Starts a patch: the box starts from the dab's box; the patch's notices follow those
    /// already owed, from `m_iFirstNotice` on.
    void BeginPatch(const HWVector &vBoxMin, const HWVector &vBoxMax)
    {
        m_vBoxMin = vBoxMin;
        m_vBoxMax = vBoxMax;
        m_iFirstNotice = m_aNotices.ItemCount();
    }
    /// Runs a patch's work on this scratch and ends the patch: an error the work raises is kept
    /// in the output (none may leave a worker thread), which takes the grown box and the
    /// notices the patch added on this thread.
    template <class Work>
    void RunPatch(PatchOutput &cOutput, int iThread, Work &&fWork)
    {
        try
        {
            fWork();
        }
        catch (Error *pError)
        {
            cOutput.m_pError = pError;
        }
        catch (const std::bad_alloc &)
        {
            cOutput.m_pError = &Error::s_cBadAlloc;
        }
        cOutput.m_vBoxMin = m_vBoxMin;
        cOutput.m_vBoxMax = m_vBoxMax;
        cOutput.m_iThread = iThread;
        cOutput.m_iFirstNotice = m_iFirstNotice;
        cOutput.m_iNoticeCount = m_aNotices.ItemCount() - m_iFirstNotice;
        cOutput.m_bDone = true;
    }
    /// Forgets every notice (their storage is kept).
    void ClearNotices()
    {
        m_aNotices.SetItemCount(0);
        m_iFirstNotice = 0;
    }

    /// Adds a neighbour's value to the running sum of `Briskcarve::NeighbourAverage`.
    void ProcessAdjacentVertex(unsigned iVertex, unsigned iFace) override;

    HWVector *Positions() const { return m_cTarget.m_pGridPositions; }
    HWVector *Deltas() const { return m_cTarget.m_pGridDeltas; }
    int Stride() const { return m_cTarget.m_iGridStride; }

    DabTarget m_cTarget;

    /// The cells the corner correction replaced, with their previous values: 2 per corner.
    int m_aSavedCells[8] = {};
    HWVector m_aSavedValues[8];
    int m_iSavedCount = 0;

    /// One entry per patch vertex (row-major): which vertices the patch moves or finishes,
    /// for a walk that shares vertices out among the patches.
    std::vector<uint8_t> m_aVertexMask;

    /// Outputs of the patch: box corners and the (face, vertex) notices in the order they
    /// arose. The notices of every patch this thread processed in the dab stay in the list,
    /// the last patch's from `m_iFirstNotice` on, so that no patch allocates for them.
    HWVector m_vBoxMin;
    HWVector m_vBoxMax;
    Store<DirtyNormal> m_aNotices;
    uint32_t m_iFirstNotice = 0;
    /// The faces whose patch notice this thread listed in the dab.
    RecentFaces m_cToldFaces;

    /// The running neighbour sum: the brush whose values it adds, whether it adds layer
    /// offsets, the sum and the count.
    Briskcarve *m_pBrush = nullptr;
    bool m_bSumDeltas = false;
    Vector m_vSum;
    int m_iCount = 0;

private:
    std::unique_ptr<HWVector[]> m_pPositionsRaw;
    std::unique_ptr<HWVector[]> m_pDeltasRaw;
    unsigned m_iPositionsRoom = 0;
    unsigned m_iDeltasRoom = 0;
};

/// Applies a dab's patch outputs in the order given: each patch that ran without an error
/// grows the dab's box and tells its notices through fNotify(output). The first error, of a
/// patch or of its notices, is raised after the last output; the later ones are discarded.
/// The patches that ran before a failure still report what they moved.
template <class Notify>
void ApplyOutputsInOrder(const std::vector<PatchOutput> &aOutputs, HWVector &vBoxMin, HWVector &vBoxMax, Notify &&fNotify)
{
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
        vBoxMin = vBoxMin.Minimum(cOutput.m_vBoxMin);
        vBoxMax = vBoxMax.Maximum(cOutput.m_vBoxMax);
        try
        {
            fNotify(cOutput);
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
