#pragma once
// The balanced tree of bounding spheres over the faces of one mesh.

#include "DataBlock.h"
#include "NearestFacePoint.h"
#include "FaceInfo.h"
#include "Space.h"
#include "Store.h"
#include "TNode.h"

#include <atomic>
#include <cstdint>

namespace kalvex {
class Mesh;
}

namespace kalvex::rayforest {

struct PickContext;
struct Segment;

/// Every node holds a sphere around the corners of all faces below it; inner nodes split their
/// faces in half at the median along the longest axis, and leaves hold at most five faces, so
/// the depth is about log2(faces / 5). Nodes and face lists are carved out of 100000-byte
/// blocks and freed only with the tree.
///
/// The spheres are computed once from the positions at build time and are not refitted when
/// vertices move: a caller that edits the mesh builds a new tree. The face tests read the
/// positions current at pick time, and faces beyond the current face count are skipped.
///
/// Thread-safety: `Build` runs on one thread and spreads the work over OpenMP threads itself:
/// subtrees become tasks that free threads take, and the corner passes of the largest nodes
/// run in pieces; the tree is the same on any thread count. Once built, `Traverse`, `IsOutside` and `Radius` only read the tree and may run on
/// any number of threads at once; the statistics are atomic counters, in shares per thread.
class Tree : public Space
{
public:
    /// Leaves hold at most this many faces.
    static constexpr uint32_t s_iLeafFaces = 5;
    /// Pending nodes of one search; a tree over 32-bit face counts is at most 33 levels deep.
    static constexpr unsigned s_iStackSize = 200;
    /// Inner nodes near the top of the stack that a search expands together.
    static constexpr unsigned s_iExpandedTogether = 16;

    /// The counters of the picks made on the tree.
    struct Statistics
    {
        uint32_t m_iCheckedNodes;
        uint32_t m_iCheckedFaces;
        uint32_t m_iPickCount;
        uint32_t m_iMaxNodesPerPick;
        uint32_t m_iMaxFacesPerPick;
    };

    Tree() = default;
    /// Frees the pool, then logs the statistics.
    ~Tree() override;

    /// Builds the tree over all faces of the mesh. True for a complete tree, and for a mesh
    /// without faces (no root). When a node or face list cannot be allocated the whole tree is
    /// discarded (no root, pool freed), a line is logged and the answer is false. Raises the
    /// shared out-of-memory error when the face records cannot be allocated.
    bool Build(Mesh *pMesh);
    /// Whether the tree was built, completely, over this mesh as it is now: the same face
    /// count, face type and corner positions, bit for bit, as read at build time. Such a tree
    /// is the one a new build would make. Reads every corner once (on OpenMP threads).
    bool IsBuiltFrom(const Mesh &cMesh) const;
    /// A 64-bit print of the mesh's face count, face type and every face's corner positions
    /// in face and corner order; the same on any thread count.
    static uint64_t CornerPrint(const Mesh &cMesh);
    /// Allocates iBytes from the pool, rounded up to 8 bytes; null when they do not fit into one
    /// block or the block list refuses a new block.
    void *Allocate(unsigned iBytes);

    bool IsOutside(const Vector &cPoint, float fDistance) const override;
    float Radius() const override;

    /// Searches every leaf whose sphere the segment reaches and tests its faces into the pick
    /// context; lowers fMinimum to the smallest radius square met; adds one pick to the
    /// statistics. Does nothing, and counts nothing, without a root.
    void Traverse(const Segment &cSegment, float &fMinimum, PickContext &cContext) const;

    /// The face nearest to the point: smallest squared distance (`NearestFacePoint`, read from
    /// the positions current now) at most fLimit, the lower face index on equal distance.
    /// A subtree is skipped only when its sphere lies strictly farther than the best so far.
    /// False, with outFace unchanged, when no face is that near or there is no root.
    bool Nearest(const Vector &cPoint, float fLimit, uint32_t &outFace, NearestFacePoint &outNearest) const;

    const TNode *Root() const { return m_pRoot; }
    uint32_t LeafFaceCount() const { return m_iLeafFaceCount.load(std::memory_order_relaxed); }
    uint32_t ParallelDepth() const { return m_iParallelDepth; }
    Statistics CurrentStatistics() const;
    /// Bytes reserved by the pool's blocks, and the bytes handed out of them.
    uint64_t PoolBytes() const;
    uint64_t PoolBytesUsed() const;

    /// How often a thread count can be halved while above 1: the tree levels it takes until
    /// every thread of a build has a subtree of its own.
    static uint32_t ParallelDepthFor(int iThreads);

private:
    /// Where one thread of a build takes its pool memory, and the faces it put into leaves.
    struct PoolCursor
    {
        DataBlock *m_pBlock = nullptr;
        uint32_t m_iLeafFaces = 0;
        char m_aApart[64 - sizeof(DataBlock *) - sizeof(uint32_t)] = {}; ///< one cache line per thread
    };
    /// Subtrees over more faces than this are handed to other threads as tasks.
    static constexpr unsigned s_iTaskFaces = 2048;
    /// Nodes over at least twice this many faces read their corners in pieces of this size on
    /// several threads.
    static constexpr unsigned s_iPassPiece = 32768;

    bool BuildNode(TNode *pNode, FaceInfo *pFaces, unsigned iCount, unsigned iDepth, PoolCursor *aCursors);
    /// iBytes, rounded up to 8, from the cursor's block, or from a new block that becomes the
    /// cursor's; null (and the pool failed) when no new block can be had.
    void *AllocateFrom(PoolCursor &cCursor, unsigned iBytes);
    void FreePool();
    void LogStatistics() const;

    std::atomic<uint32_t> m_iLeafFaceCount{0}; ///< summed over the build's threads at its end
    Mesh *m_pMesh = nullptr;
    TNode *m_pRoot = nullptr;
    Store<DataBlock *> m_aBlocks{"unknown"};
    uint32_t m_iParallelDepth = 0;
    /// The corners the tree was built from: set only by a build that completed.
    uint64_t m_iCornerPrint = 0;
    bool m_bPrinted = false;
    bool m_bBuiltOnQuads = false;
    /// One share of the statistics, on a cache line of its own. Each thread adds its picks to
    /// one share, so that threads picking at once rarely write the same line; reading the
    /// statistics sums the counts and takes the largest maxima.
    struct alignas(64) StatisticsShare
    {
        std::atomic<uint32_t> m_iCheckedNodes{0};
        std::atomic<uint32_t> m_iCheckedFaces{0};
        std::atomic<uint32_t> m_iPickCount{0};
        std::atomic<uint32_t> m_iMaxNodesPerPick{0};
        std::atomic<uint32_t> m_iMaxFacesPerPick{0};
    };
    static constexpr unsigned s_iStatisticsShares = 16;
    void AddToStatistics(uint32_t iNodes, uint32_t iFaces) const;

    mutable StatisticsShare m_aStatistics[s_iStatisticsShares];
    /// Set by the first allocation that fails, so that the rest of a failing build stops early.
    std::atomic<bool> m_bPoolFailed{false};
};

} // namespace kalvex::rayforest
