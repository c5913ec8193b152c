#include "BTPicker.h"
#include "PickContext.h"
#include "Tree.h"

#include "Kernel.h"
#include "Mesh.h"

namespace kalvex::rayforest {

namespace {

void RaiseTo(std::atomic<uint32_t> &iMaximum, uint32_t iValue)
{
    uint32_t iCurrent = iMaximum.load(std::memory_order_relaxed);
    while (iCurrent < iValue && !iMaximum.compare_exchange_weak(iCurrent, iValue, std::memory_order_relaxed))
    {
    }
}

} // namespace

void Tree::Traverse(const Segment &cSegment, float &fMinimum, PickContext &cContext) const
{
    if (!m_pRoot)
        return;
    // Depth first; the second child is pushed last and so searched first. Every reached leaf
    // is searched: the hit nearest to the reference may lie in any of them.
    const TNode *aStack[s_iStackSize];
    unsigned n = 0;
    aStack[n++] = m_pRoot;
    const unsigned iFaceCount = m_pMesh->FaceCount();
    uint32_t iNodes = 0, iFaces = 0;
    while (n > 0)
    {
        const TNode *pNode = aStack[--n];
        if (pNode->m_fRadiusSquare < fMinimum)
            fMinimum = pNode->m_fRadiusSquare;
        ++iNodes;
        if (pNode->IsLeaf())
        {
            for (const uint32_t *pFace = pNode->Faces(); *pFace != TNode::s_iEndOfList; ++pFace)
            {
                // The mesh may have lost faces since the build.
                if (*pFace >= iFaceCount)
                    continue;
                BTPicker::TestFace(*pFace, cContext);
                ++iFaces;
            }
            continue;
        }
        for (const TNode *pChild : {pNode->FirstChild(), static_cast<const TNode *>(pNode->m_pSecond)})
        {
            const Vector cCenter(pChild->m_fCenter[0], pChild->m_fCenter[1], pChild->m_fCenter[2]);
            if (cSegment.DistanceSquare(cCenter) > pChild->m_fRadiusSquare)
                continue;
            if (n < s_iStackSize)
            {
                aStack[n++] = pChild;
                if (n == s_iStackSize)
                    Kernel()->Log(QStringLiteral("Balanced tree stack is full!\n"));
            }
        }
    }
    m_iPickCount.fetch_add(1, std::memory_order_relaxed);
    m_iCheckedNodes.fetch_add(iNodes, std::memory_order_relaxed);
    m_iCheckedFaces.fetch_add(iFaces, std::memory_order_relaxed);
    RaiseTo(m_iMaxNodesPerPick, iNodes);
    RaiseTo(m_iMaxFacesPerPick, iFaces);
}

} // namespace kalvex::rayforest
