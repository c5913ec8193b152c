#pragma once
/// \file RingBleed.h
/// Growing the covered texels of a tile outwards one ring at a time.

#include <cstdint>
#include <functional>
#include <vector>

namespace kalvex {

/// A mask of covered texels of a width × height tile, grown in passes: each pass visits, in
/// row order, the empty texels that have a neighbour covered before the pass, hands each one
/// with its covered neighbours to a callback, and marks it covered for the next pass. The
/// neighbours come in the order (−1, 0), (0, +1), (0, −1), (+1, 0), (+1, −1), (+1, +1),
/// (−1, −1), (−1, +1) (column, row offsets). A pass works on its ring only, so the work grows
/// with the texels filled, not with the tile; finding the first ring reads the mask once.
/// Thread-safety: one object per thread; `Run` may hand a ring's texels to the callback from
/// several threads.
class RingBleed
{
public:
    struct Offset
    {
        int8_t dx, dy;
    };
    /// The neighbour order.
    static const Offset s_aNeighbours[8];

    /// Called before each pass with the pass number (from 0) and the ring's texel count.
    using PassStart = std::function<void(int iPass, size_t iRingSize)>;
    /// Called for each texel of a ring with its covered neighbours' offsets (indices into
    /// the neighbour order, in that order) and their count (1 to 8).
    using Fill = std::function<void(int x, int y, const uint8_t *aNeighbours, int iCount)>;

    /// A tile with nothing covered.
    RingBleed(int iWidth, int iHeight);

    int Width() const { return m_iWidth; }
    int Height() const { return m_iHeight; }
    void Cover(int x, int y) { m_aMask[Index(x, y)] = 1; }
    /// Covers the texels x0 ≤ x < x1 of row y (a run of the coverage rasteriser).
    void CoverRun(int y, int x0, int x1);
    bool IsCovered(int x, int y) const { return m_aMask[Index(x, y)] != 0; }

    /// Runs at most iPasses passes (a negative count: until no empty texel is left, or no
    /// ring remains) and answers the number run. With bThreaded the texels of a ring large
    /// enough are handed to fFill from several threads, otherwise in row order on the
    /// calling thread; the mask afterwards is the same either way, and so is every call's
    /// content, since a ring reads only texels covered before it.
    int Run(int iPasses, bool bThreaded, const PassStart &fStart, const Fill &fFill);

private:
    size_t Index(int x, int y) const { return size_t(y) * size_t(m_iWidth) + size_t(x); }
    /// The texel's covered neighbours, in order; their count.
    int CoveredNeighbours(int x, int y, uint8_t *aOut) const;
    /// The empty texels next to the given covered ones, each once, in row order.
    std::vector<uint32_t> NextRing(const std::vector<uint32_t> &aFrom);

    int m_iWidth;
    int m_iHeight;
    std::vector<uint8_t> m_aMask;
    /// The pass that last queued each texel, so a ring lists it once.
    std::vector<int32_t> m_aQueued;
    int32_t m_iStamp = 0;
};

} // namespace kalvex
