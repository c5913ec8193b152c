#include "mesh/SubdivisionProblemCheck.h"

#include "mesh/StoreGrowth.h"
#include "mesh/XMesh.h"

#include <algorithm>
#include <atomic>

namespace kalvex::detail {

namespace {

/// Face and vertex counts from which the counting loops start threads.
constexpr unsigned s_iParallelFaces = 16384;
constexpr unsigned s_iParallelVertices = 65536;

/// A table of iCount entries, all iValue; the shared out-of-memory error when refused.
template <class T>
void FillTable(Store<T> &aTable, uint32_t iCount, const T &iValue)
{
    if (!GrowStore(aTable, iCount, false))
        Error::ThrowBadAlloc();
    std::fill(aTable.begin(), aTable.end(), iValue);
}

void Append(Store<unsigned int> &aList, unsigned iValue)
{
    if (aList.Add(iValue) == ~0u)
        Error::ThrowBadAlloc();
}

/// Whether some vertex of a quad or triangle mesh may be one the check lists: used by
/// exactly two corners and on no open side. Counted on the threads; only a yes needs the
/// ordered pass that finds the vertices and their last corners.
bool MayHaveProblems(const XMesh &cMesh, unsigned iSides)
{
    const unsigned V = cMesh.VertexCount();
    const unsigned F = cMesh.FaceCount();
    Store<unsigned int> aValence("vertex valences");
    FillTable(aValence, V, 0u);
    // A vertex on an open side gets a count no corner count reaches.
    constexpr unsigned iOpen = 0x80000000u;
    unsigned *pValence = aValence.Items();
    const uint64_t iLimit = uint64_t(iSides) * F;
    const bool bQuads = iSides == 4;
    // A quad mesh storing a link for every side is read directly, as its own reads would.
    const bool bDirect = bQuads && cMesh.AdjacencyCount() != 0 && cMesh.AdjacencyCount() >= iLimit;
#pragma omp parallel for schedule(static) if (F >= s_iParallelFaces)
    for (int f = 0; f < int(F); ++f)
        for (unsigned k = 0; k < iSides; ++k)
        {
            const unsigned i = unsigned(f), kNext = (k + 1) % iSides;
            const unsigned v = bQuads ? cMesh.QuadIndex(i, k) : cMesh.TriangleIndex(i, k);
            const unsigned iLink = bDirect ? cMesh.QuadAdjacency_ForcedInline(i, k)
                                   : bQuads ? cMesh.QuadAdjacency(i, k)
                                            : cMesh.TriangleAdjacency(i, k);
            const bool bOpen = iLink >= iLimit;
            if (v < V)
                std::atomic_ref<unsigned>(pValence[v]).fetch_add(1, std::memory_order_relaxed);
            if (!bOpen)
                continue;
            const unsigned w = bQuads ? cMesh.QuadIndex(i, kNext) : cMesh.TriangleIndex(i, kNext);
            if (v < V)
                std::atomic_ref<unsigned>(pValence[v]).fetch_or(iOpen, std::memory_order_relaxed);
            if (w < V)
                std::atomic_ref<unsigned>(pValence[w]).fetch_or(iOpen, std::memory_order_relaxed);
        }
    unsigned iFound = 0;
#pragma omp parallel for schedule(static) reduction(| : iFound) if (V >= s_iParallelVertices)
    for (int v = 0; v < int(V); ++v)
        iFound |= pValence[v] == 2 ? 1u : 0u;
    return iFound != 0;
}

} // namespace

bool FindSubdivisionProblems(const XMesh &cMesh, Store<unsigned int> &outVertices, Store<unsigned int> &outFaces,
                             Store<unsigned int> &outCorners)
{
    outVertices.Clear();
    outFaces.Clear();
    outCorners.Clear();

    const bool bPolygons = cMesh.Type() != Topology::typeQuad && cMesh.m_aGenericFaces.ItemCount() != 0;
    if (!bPolygons && !MayHaveProblems(cMesh, cMesh.Type() == Topology::typeQuad ? 4 : 3))
        return false;

    const unsigned V = cMesh.VertexCount();
    const unsigned F = cMesh.FaceCount();
    Store<bool> aBorder("unknown");
    Store<unsigned int> aValence("vertex valences");
    Store<unsigned int> aCornerFace("vertex out face");
    Store<unsigned int> aCornerNumber("vertex out side");
    FillTable(aBorder, V, false);
    FillTable(aValence, V, 0u);
    FillTable(aCornerFace, V, 0xFFFFFFFFu);
    FillTable(aCornerNumber, V, 0xFFFFFFFFu);

    // One corner: v is used by face f at corner k; the side from k to the next corner has
    // no neighbour when bOpen. Indices outside the vertex range are skipped, not written.
    const auto Visit = [&](unsigned f, unsigned k, unsigned v, unsigned iNext, bool bOpen) {
        if (bOpen)
        {
            if (v < V)
                aBorder[v] = true;
            if (iNext < V)
                aBorder[iNext] = true;
        }
        if (v >= V)
            return;
        ++aValence[v];
        aCornerFace[v] = f;
        aCornerNumber[v] = k;
    };

    if (cMesh.Type() == Topology::typeQuad)
    {
        const uint64_t iLimit = 4ull * F;
        for (unsigned f = 0; f < F; ++f)
            for (unsigned k = 0; k < 4; ++k)
                Visit(f, k, cMesh.QuadIndex(f, k), cMesh.QuadIndex(f, (k + 1) % 4), cMesh.QuadAdjacency(f, k) >= iLimit);
    }
    else if (cMesh.m_aGenericFaces.ItemCount() != 0)
    {
        const unsigned iPolygons = std::min(cMesh.m_iGenericFaceCount, cMesh.m_aGenericFaces.ItemCount());
        for (unsigned p = 0; p < iPolygons; ++p)
        {
            const GenericFace &cPolygon = cMesh.m_aGenericFaces[p];
            const unsigned n = cPolygon.CornerCount();
            for (unsigned k = 0; k < n; ++k)
            {
                const bool bOpen = k >= cPolygon.m_aNeighbours.ItemCount() ||
                                   cPolygon.m_aNeighbours[k] == GenericFace::s_iNoNeighbour;
                Visit(p, k, cPolygon.m_aCorners[k], cPolygon.m_aCorners[(k + 1) % n], bOpen);
            }
        }
    }
    else
    {
        const uint64_t iLimit = 3ull * F;
        for (unsigned f = 0; f < F; ++f)
            for (unsigned k = 0; k < 3; ++k)
                Visit(f, k, cMesh.TriangleIndex(f, k), cMesh.TriangleIndex(f, (k + 1) % 3),
                      cMesh.TriangleAdjacency(f, k) >= iLimit);
    }

    for (unsigned v = 0; v < V; ++v)
    {
        if (aBorder[v] || aValence[v] != 2)
            continue;
        Append(outVertices, v);
        Append(outFaces, aCornerFace[v]);
        Append(outCorners, aCornerNumber[v]);
    }
    return outVertices.ItemCount() != 0;
}

} // namespace kalvex::detail
