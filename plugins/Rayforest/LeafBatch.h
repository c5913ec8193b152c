#pragma once
// The leaves one search reaches, tested in the order reached, a batch at a time.

#include "BTPicker.h"
#include "PickContext.h"
#include "TNode.h"
#include "Tree.h"
#include "TriangleFilter.h"

#include "Mesh.h"

#include <cstdint>

namespace kalvex::rayforest {

/// The faces of a leaf need three reads that each wait for the one before: the leaf's face
/// list, the faces' corner indices, then the corners' vertex records, usually far apart in
/// memory. Taken leaf by leaf, a search waits for each in turn. The batch gathers the leaves
/// reached and handles them a step at a time over all of them: it reads every face list, then
/// every face's corner indices, fetches every corner's vertex record ahead, runs the float
/// filter over all their triangles at once, and only then runs the exact tests on what the
/// filter left open, so that the reads of one step overlap instead of following one another. Faces
/// are tested leaf after leaf in the order the leaves were reached, which decides among equally
/// near hits, and the tests read the mesh as it is when they run.
///
/// Thread-safety: one batch serves one search on one thread.
class LeafBatch
{
public:
    LeafBatch(const Mesh &cMesh, PickContext &cContext)
        : m_cMesh(cMesh), m_cContext(cContext), m_iFaceCount(cMesh.FaceCount()),
          m_iSides(cMesh.Type() == Topology::typeQuad ? 4u : 3u)
    {
    }
    LeafBatch(const LeafBatch &) = delete;
    LeafBatch &operator=(const LeafBatch &) = delete;

    /// Takes the next leaf reached; tests the batch when it is full.
    void Add(const TNode *pLeaf)
    {
        m_aLeaf[m_iLeafCount++] = pLeaf;
        if (m_iLeafCount == s_iLeaves)
            Flush();
    }

    /// Tests the faces of every leaf taken and not yet tested.
    void Flush()
    {
        // Face lists, fetched ahead when the leaves were pushed. The mesh may have lost faces
        // since the build: those beyond its face count are skipped, and not counted.
        unsigned iFaces = 0;
        for (unsigned i = 0; i < m_iLeafCount; ++i)
        {
            // The build makes no list longer than s_iLeafFaces.
            const uint32_t *pFace = m_aLeaf[i]->Faces();
            for (unsigned j = 0; j < Tree::s_iLeafFaces && pFace[j] != TNode::s_iEndOfList; ++j)
                if (pFace[j] < m_iFaceCount)
                    m_aFace[iFaces++] = pFace[j];
        }
        m_iLeafCount = 0;
        // Corner indices: independent reads that the processor overlaps.
        for (unsigned i = 0; i < iFaces; ++i)
            for (unsigned k = 0; k < m_iSides; ++k)
                m_aCorner[i][k] = m_iSides == 4 ? m_cMesh.QuadIndex(m_aFace[i], k)
                                                : m_cMesh.TriangleIndex(m_aFace[i], k);
        // Vertex records fetched ahead; a position may straddle two cache lines.
        const Vertex *pVertices = m_cMesh.VertexArray();
        for (unsigned i = 0; i < iFaces; ++i)
            for (unsigned k = 0; k < m_iSides; ++k)
            {
                const Vertex *pVertex = pVertices + m_aCorner[i][k];
                __builtin_prefetch(&pVertex->x);
                __builtin_prefetch(&pVertex->z);
            }
        // Corners, and the float filter over all triangles (two per quad, split as the exact
        // test splits them).
        m_cFilter.Clear();
        for (unsigned i = 0; i < iFaces; ++i)
        {
            Vector *c = m_aPosition[i];
            for (unsigned k = 0; k < m_iSides; ++k)
                c[k] = pVertices[m_aCorner[i][k]].Position();
            if (m_iSides == 4)
            {
                m_cFilter.Add(c[0], c[1] - c[0], c[3] - c[0]);
                m_cFilter.Add(c[2], c[3] - c[2], c[1] - c[2]);
            }
            else
                m_cFilter.Add(c[0], c[1] - c[0], c[2] - c[0]);
        }
        m_cFilter.Run(m_cContext.m_cFrom, m_cContext.m_cTo, m_cContext.m_cFloatDirection);
        // The exact tests, in the order reached, on the sides the filter left open.
        const unsigned iStep = m_iSides == 4 ? 2 : 1;
        for (unsigned i = 0; i < iFaces; ++i)
        {
            const unsigned iFirst = m_cFilter.Sides(iStep * i);
            const unsigned iSecond = iStep == 2 ? m_cFilter.Sides(iStep * i + 1) : 0u;
            const unsigned iOpen = (iFirst & TriangleFilter::s_iFront ? BTPicker::s_iFirstFront : 0u) |
                                   (iSecond & TriangleFilter::s_iFront ? BTPicker::s_iSecondFront : 0u) |
                                   (iFirst & TriangleFilter::s_iBack ? BTPicker::s_iFirstBack : 0u) |
                                   (iSecond & TriangleFilter::s_iBack ? BTPicker::s_iSecondBack : 0u);
            if (iOpen)
                BTPicker::TestFace(m_aFace[i], m_aPosition[i], iOpen, m_cContext);
        }
        m_iTestedFaces += iFaces;
    }

    /// The faces tested so far.
    uint32_t TestedFaces() const { return m_iTestedFaces; }

private:
    static constexpr unsigned s_iLeaves = 32;
    static_assert(s_iLeaves * Tree::s_iLeafFaces * 2 <= TriangleFilter::s_iCapacity);

    const Mesh &m_cMesh;
    PickContext &m_cContext;
    const unsigned m_iFaceCount;
    const unsigned m_iSides;
    const TNode *m_aLeaf[s_iLeaves];
    unsigned m_iLeafCount = 0;
    uint32_t m_iTestedFaces = 0;
    uint32_t m_aFace[s_iLeaves * Tree::s_iLeafFaces];
    uint32_t m_aCorner[s_iLeaves * Tree::s_iLeafFaces][4]; ///< vertex indices, SideCount per face
    Vector m_aPosition[s_iLeaves * Tree::s_iLeafFaces][4]; ///< corner positions, SideCount per face
    TriangleFilter m_cFilter;
};

} // namespace kalvex::rayforest
