#pragma once
// The scratch memory of the large parallel mesh kernels (vertex normals, subdivision
// positions), kept from call to call. These kernels run after every stroke on the same
// meshes, and touching fresh memory (the system clears every new page) costs more than the
// kernels themselves; kept memory is only rewritten.
//
// One set is kept for the process and lent to one call at a time; a call that finds it lent
// (a kernel on another thread, or nested) gets a set of its own for that call only. The kept
// memory is registered like every store (block report, memory limit) and released as a whole
// when one of the meshes it served since it was last released is destroyed, so it never
// outlives the large meshes it was sized for.
// Thread-safety: lending and releasing are safe from any thread.

#include "Store.h"
#include "Vector.h"
#include "mesh/CornerBuckets.h"
#include "mesh/StoreGrowth.h"

#include <memory>
#include <utility>
#include <vector>

namespace kalvex::detail {

struct KernelScratch
{
    Store<Vector> m_aFaceNormals{"mesh face normals"};
    Store<Vector> m_aSums{"mesh normal sums"};
    Store<uint32_t> m_aAdjacency{"kernel flat adjacency"};
    /// Selecting a list of faces: the faces that changed, then one entry per vertex.
    Store<uint32_t> m_aSelection{"selection scratch"};
    CornerBuckets m_cBuckets;
    /// The serial subdivision positions of a level computed more than once, one entry per
    /// vertex of the level below: its number on the level above, what its faces add to its
    /// vertex point, the sum of its original neighbours and its face count. As for the
    /// groupings, a level's first computation keeps none.
    Store<uint32_t> m_aConversion{"vertexconv"};
    Store<float> m_aVertexSums{"vertexsums"}; ///< four floats per vertex
    Store<Vector> m_aOriginals{"originals"};
    Store<uint16_t> m_aVertexFaces{"facespervertex"};
    /// One note per position of the level above: written by a rule.
    Store<uint8_t> m_aWritten{"ccwritten"};
    std::vector<const void *> m_aComputedLevels;
    /// The grouped corners of the level below of each level whose subdivision positions were
    /// computed more than once, kept for the next update of the same level (they depend on
    /// its topology only; a reused grouping is checked against the corners as it is read).
    /// A level's first computation (when it is made) keeps none: most levels made are not
    /// sculpted at once, and making a dense level is when memory is tightest.
    std::vector<std::pair<const void *, std::unique_ptr<CornerBuckets>>> m_aLevelBuckets;

    /// The grouping kept for the level pLevel, empty when made; null the first time the level
    /// asks (the caller then groups into m_cBuckets, which the next kernel may take over).
    CornerBuckets *LevelBuckets(const void *pLevel);
    /// Whether the serial positions of the level pLevel were computed before with this set;
    /// notes the level when not.
    bool ComputedBefore(const void *pLevel);
};

/// The scratch for one kernel call on the mesh pOwner.
class KernelScratchLease
{
public:
    explicit KernelScratchLease(const void *pOwner);
    ~KernelScratchLease();
    KernelScratchLease(const KernelScratchLease &) = delete;
    KernelScratchLease &operator=(const KernelScratchLease &) = delete;

    KernelScratch &operator*() const { return *m_pScratch; }
    KernelScratch *operator->() const { return m_pScratch; }

    /// Frees the kept set when it served pOwner since it was last released (the destructor
    /// of every mesh calls this).
    static void Release(const void *pOwner);
    /// Gives back the shared grouping (m_cBuckets) of the kept set when the set is not lent: a
    /// grouping made for a one-off pass, which the next kernel that needs one makes again.
    static void ReleaseSharedGrouping();
    /// Whether a kept set exists (for tests).
    static bool IsHeld();

private:
    KernelScratch *m_pScratch = nullptr;
    std::unique_ptr<KernelScratch> m_pOwn; ///< the call's own set when the kept one was lent
};

/// Makes the store hold at least iCount items, reusing its memory when it does (the count
/// never shrinks, so that kept memory is not given back and taken anew). False when the
/// memory cannot be had.
template <class T>
bool EnsureItems(Store<T> &aStore, uint32_t iCount)
{
    return aStore.ItemCount() >= iCount || GrowStore(aStore, iCount, false);
}

} // namespace kalvex::detail
