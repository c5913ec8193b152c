#pragma once
// What one thread needs to process patches of a dab: the patch grids, the cells the corner
// correction replaced, and the outputs of the patch last processed (its box and the renderer
// notices it owes), which the dab applies in patch order.

#include "AdjacentVertexEnumerator.h"
#include "HWVector.h"
#include "Vector.h"

#include <memory>
#include <vector>

namespace kalvex {

class Briskcarve;

/// A vertex to announce to the renderers, with the face it was reached through.
struct PatchNotice
{
    unsigned m_iVertex;
    unsigned m_iFace;
};

/// One thread's scratch for patches. The grids hold (2^k + 3)² cells, row-major with row
/// length `m_iStride`; patch vertex (i, j) sits in cell (i + 1, j + 1) and the ring around
/// the patch holds the neighbours' vertices. The storage is kept from dab to dab and only
/// grows. Thread-safety: one thread at a time.
class PatchScratch : public AdjacentVertexEnumerator
{
public:
    PatchScratch() = default;
    PatchScratch(const PatchScratch &) = delete;
    PatchScratch &operator=(const PatchScratch &) = delete;

    /// Sizes the grids for grid level k; the deltas grid only when asked for. A grid that
    /// cannot be allocated raises the shared out-of-memory error before anything changes.
    void Prepare(int k, bool bDeltas);
    /// Starts a patch: the box starts from the dab's box, no notices are owed.
    void BeginPatch(const HWVector &vBoxMin, const HWVector &vBoxMax)
    {
        m_vBoxMin = vBoxMin;
        m_vBoxMax = vBoxMax;
        m_aNotices.clear();
        m_bAffected = false;
    }
    void Notice(unsigned iVertex, unsigned iFace) { m_aNotices.push_back({iVertex, iFace}); }

    /// Adds a neighbour's value to the running sum of `Briskcarve::NeighbourAverage`.
    void ProcessAdjacentVertex(unsigned iVertex, unsigned iFace) override;

    int m_iStride = 0;
    HWVector *m_pPositions = nullptr; ///< stride² cells
    HWVector *m_pDeltas = nullptr;    ///< stride² cells when prepared with deltas, else null

    /// The cells the corner correction replaced, with their previous values: 2 per corner.
    int m_aSavedCells[8] = {};
    HWVector m_aSavedValues[8];
    int m_iSavedCount = 0;

    /// Outputs of the patch: box corners, the notices in the order they arose, the answer.
    HWVector m_vBoxMin;
    HWVector m_vBoxMax;
    std::vector<PatchNotice> m_aNotices;
    bool m_bAffected = false;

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

} // namespace kalvex
