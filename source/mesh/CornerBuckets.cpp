#include "mesh/CornerBuckets.h"

#include "Error.h"
#include "mesh/ParallelFill.h"

#include <omp.h>

#include <algorithm>

namespace kalvex::detail {

bool CornerBuckets::Worthwhile(uint64_t iCornerCount)
{
    return iCornerCount >= s_iParallelCorners && omp_get_max_threads() > 1;
}

uint32_t CornerBuckets::FirstVertex(unsigned b) const
{
    return uint32_t(std::min<uint64_t>(m_iFirstVertex + (uint64_t(b) << m_iShift), m_iEndVertex));
}

uint32_t CornerBuckets::EndVertex(unsigned b) const
{
    return uint32_t(std::min<uint64_t>(m_iFirstVertex + (uint64_t(b + 1) << m_iShift), m_iEndVertex));
}

bool CornerBuckets::Covers(uint32_t iCornerCount, uint32_t iFirstVertex, uint32_t iEndVertex) const
{
    return m_bBuilt && m_iCornerCount == iCornerCount && m_iFirstVertex == iFirstVertex &&
           m_iEndVertex == std::max(iFirstVertex, iEndVertex) && m_aBucketStart.size() == size_t(m_iBucketCount) + 1 &&
           m_aBucketStart.back() == iCornerCount;
}

void CornerBuckets::Release()
{
    if (m_aCorners.Capacity() != 0)
        GiveBackPages(m_aCorners.Items(), size_t(m_aCorners.Capacity()) * sizeof(uint32_t));
    m_aCorners.Clear();
    std::vector<uint32_t>().swap(m_aBucketStart);
    m_iFirstVertex = m_iEndVertex = 0;
    m_iBucketCount = 0;
    m_iShift = 0;
    m_iCornerCount = 0;
    m_bBuilt = false;
}

bool CornerBuckets::Build(const uint32_t *pVertices, uint32_t iCornerCount, uint32_t iFirstVertex, uint32_t iEndVertex,
                          unsigned iGroup, const std::function<void(uint32_t, uint32_t)> *pAlongside)
{
    m_bBuilt = false;
    m_iCornerCount = iCornerCount;
    m_iFirstVertex = iFirstVertex;
    m_iEndVertex = std::max(iFirstVertex, iEndVertex);
    const uint32_t iVertexCount = m_iEndVertex - m_iFirstVertex;
    // A few runs per thread; a bucket spans a power of two of vertices so that finding it is
    // a shift, at most s_iBucketVertices and no less than needed to keep the counts small.
    const unsigned iRuns = unsigned(std::max(1, omp_get_max_threads())) * 4;
    m_iShift = 0;
    while ((uint64_t(1) << m_iShift) < s_iBucketVertices && (uint64_t(iVertexCount) >> m_iShift) > 64)
        ++m_iShift;
    while ((uint64_t(iVertexCount) >> m_iShift) > (uint64_t(1) << 16))
        ++m_iShift;
    m_iBucketCount = unsigned(iVertexCount == 0 ? 0 : ((uint64_t(iVertexCount) - 1) >> m_iShift) + 1);
    const unsigned K = m_iBucketCount;
    // One row of counts per run, padded to whole cache lines.
    const size_t iStride = (size_t(K) + 15) & ~size_t(15);
    std::vector<uint32_t> aCounts;
    try
    {
        aCounts.assign(iStride * iRuns, 0u);
        m_aBucketStart.assign(size_t(K) + 1, 0u);
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }

    // Runs of whole groups; the last takes the corners after the last whole group.
    iGroup = std::max(iGroup, 1u);
    const uint32_t iGroups = iCornerCount / iGroup;
    auto RunBegin = [&](unsigned r) {
        return r == iRuns ? iCornerCount : uint32_t(uint64_t(iGroups) * r / iRuns * iGroup);
    };
    const unsigned iShift = m_iShift;
    const uint32_t iFirst = m_iFirstVertex;
    // Blocks of a run: what the kernel read alongside is still in the cache when counted.
    const uint32_t iBlock = 4096 * iGroup;
#pragma omp parallel for schedule(dynamic, 1)
    for (int r = 0; r < int(iRuns); ++r)
    {
        uint32_t *pCounts = aCounts.data() + iStride * size_t(r);
        const uint32_t iEnd = RunBegin(unsigned(r) + 1);
        for (uint32_t iBegin = RunBegin(unsigned(r)), iBlockEnd; iBegin < iEnd; iBegin = iBlockEnd)
        {
            iBlockEnd = iBegin + std::min(iBlock, iEnd - iBegin);
            if (pAlongside)
                (*pAlongside)(iBegin, iBlockEnd);
            for (uint32_t c = iBegin; c < iBlockEnd; ++c)
            {
                // Unsigned: vertices below the first wrap round to large values and drop out.
                const uint32_t v = pVertices[c] - iFirst;
                if (v < iVertexCount)
                    ++pCounts[v >> iShift];
            }
        }
    }

    // Bucket by bucket, run by run: each run's corners follow those of the runs before it.
    uint32_t iPosition = 0;
    for (unsigned b = 0; b < K; ++b)
    {
        m_aBucketStart[b] = iPosition;
        for (unsigned r = 0; r < iRuns; ++r)
        {
            const uint32_t iCount = aCounts[iStride * r + b];
            aCounts[iStride * r + b] = iPosition;
            iPosition += iCount;
        }
    }
    m_aBucketStart[K] = iPosition;
    try
    {
        if (m_aCorners.ItemCount() < iPosition && !m_aCorners.SetItemCount(iPosition, false))
            return false;
    }
    catch (Error *pError)
    {
        if (pError->Code() != Error::ecOutOfMemory)
            throw;
        pError->Discard();
        return false;
    }

    uint32_t *pOut = m_aCorners.Items();
#pragma omp parallel for schedule(dynamic, 1)
    for (int r = 0; r < int(iRuns); ++r)
    {
        uint32_t *pNext = aCounts.data() + iStride * size_t(r);
        const uint32_t iEnd = RunBegin(unsigned(r) + 1);
        for (uint32_t c = RunBegin(unsigned(r)); c < iEnd; ++c)
        {
            const uint32_t v = pVertices[c] - iFirst;
            if (v < iVertexCount)
                pOut[pNext[v >> iShift]++] = c;
        }
    }
    m_bBuilt = true;
    return true;
}

} // namespace kalvex::detail
