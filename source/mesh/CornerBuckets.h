#pragma once
// The corners of a face array grouped by vertex, for kernels that add something from every
// face into its vertices (vertex normals, the vertex points of subdivision). Adding from
// faces in parallel would let two threads write one vertex; here the vertices are cut into
// ranges (buckets) and each bucket lists, in ascending order, the corners whose vertex lies
// in its range. A kernel then runs one task per bucket, and every vertex is written by one
// thread only, with its corners visited in exactly the order a single pass over the faces
// visits them: results are bit for bit those of the serial pass, for any thread count.
//
// The grouping is a counting sort split over the threads: the corners are cut into runs (a
// few per thread, taken dynamically so that a thread the system holds back delays little),
// each run counts its buckets, a prefix sum over (bucket, run) gives every run its own write
// positions, and each run writes its corner numbers there. No atomics, no shared counters;
// each run's counts lie in their own cache lines. A bucket spans at most
// `s_iBucketVertices` vertices (more only on meshes of hundreds of millions), so that a kernel can keep a bucket's per-vertex values in
// small buffers of its thread (cache-resident) instead of arrays over all vertices.
//
// Kernels use it only for work above `s_iParallelCorners` and when more than one thread is
// available; below that the serial pass is cheaper and gives the same result.
//
// A grouping depends only on the corners' vertex numbers, so it can be kept from call to call
// while the faces stay. Whether it still fits needs no record of what changed the faces since:
// a complete grouping lists every corner exactly once, ascending within each bucket, so as long
// as the corner count and the vertex range are the same and every listed corner's vertex still
// lies in its bucket's range, it is exactly the grouping `Build` would make now. A kernel that
// reuses one (`Covers`) checks each corner's vertex against its bucket's range as it reads it,
// and regroups when any lies outside.
// Thread-safety: `Build` runs its own parallel region; a built grouping is read-only.

#include "Store.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace kalvex::detail {

class CornerBuckets
{
public:
    /// Corner counts from which grouping and a parallel kernel pay off.
    static constexpr uint64_t s_iParallelCorners = 1u << 16;
    /// The most vertices in one bucket. The faces along the border of two buckets are read by
    /// both; larger buckets have fewer such faces, and at this size a kernel's per-vertex
    /// buffers of a bucket (up to 30 bytes per vertex) still fit a core's second-level cache.
    static constexpr uint32_t s_iBucketVertices = 1u << 13;

    /// Whether a kernel over iCornerCount corners should run in parallel at all.
    static bool Worthwhile(uint64_t iCornerCount);

    /// Groups the corners 0 .. iCornerCount − 1, pVertices[c] being the vertex of corner c,
    /// whose vertex lies in iFirstVertex .. iEndVertex − 1; the others are left out (a
    /// kernel can so take the vertices in slabs and hold the corners of one slab at a time).
    /// False when the memory for the grouping cannot be had (the caller falls back to its
    /// serial pass). The memory of an earlier grouping is reused when large enough.
    /// pAlongside, when given, is called for every corner range [begin, end) of whole groups
    /// of iGroup corners (a face's corners), each once, on the thread that counts the range
    /// right before it does: a kernel's own pass over the faces rides along with the reading
    /// of the corners.
    bool Build(const uint32_t *pVertices, uint32_t iCornerCount, uint32_t iFirstVertex, uint32_t iEndVertex,
               unsigned iGroup = 1, const std::function<void(uint32_t, uint32_t)> *pAlongside = nullptr);

    /// Whether the last `Build` succeeded for iCornerCount corners and the vertex range
    /// iFirstVertex .. iEndVertex − 1 and listed every corner (none had a vertex outside the
    /// range): a grouping a kernel may reuse after checking that each listed corner's vertex
    /// lies in FirstVertex(b) .. EndVertex(b) − 1 of its bucket b.
    bool Covers(uint32_t iCornerCount, uint32_t iFirstVertex, uint32_t iEndVertex) const;
    /// Forgets the grouping and gives its memory back, the pages to the system first (a large
    /// block that goes may be kept for reuse with its pages still taken); the next `Build`
    /// groups anew.
    void Release();

    unsigned BucketCount() const { return m_iBucketCount; }
    /// The most vertices of any bucket.
    uint32_t BucketVertices() const { return uint32_t(1) << m_iShift; }
    /// The vertex range of bucket b: FirstVertex(b) .. EndVertex(b) − 1.
    uint32_t FirstVertex(unsigned b) const;
    uint32_t EndVertex(unsigned b) const;
    /// The corners of bucket b, ascending.
    const uint32_t *Begin(unsigned b) const { return m_aCorners.Items() + m_aBucketStart[b]; }
    const uint32_t *End(unsigned b) const { return m_aCorners.Items() + m_aBucketStart[b + 1]; }

private:
    Store<uint32_t> m_aCorners{"corner buckets"}; ///< every grouped corner once, bucket by bucket
    std::vector<uint32_t> m_aBucketStart;         ///< BucketCount + 1 positions in m_aCorners
    uint32_t m_iFirstVertex = 0;
    uint32_t m_iEndVertex = 0;
    unsigned m_iBucketCount = 0;
    unsigned m_iShift = 0;                        ///< bucket of vertex v: v >> m_iShift
    uint32_t m_iCornerCount = 0;                  ///< the corners the last Build was given
    bool m_bBuilt = false;                        ///< the last Build succeeded
};

} // namespace kalvex::detail
