#include "LeafBatch.h"
#include "PickContext.h"
#include "Tree.h"

#include "Kernel.h"
#include "Mesh.h"

#include <algorithm>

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
    // Depth first, second child before first; every reached leaf is searched, since the hit
    // nearest to the reference may lie in any of them. The stack holds the pending subtrees in
    // that order, the next one on top. Each node's children and each leaf's face list are
    // fetched ahead when the node is pushed, and the inner nodes among the topmost few are
    // expanded together, so that their fetches overlap; replacing each by its reached children
    // in place keeps the order. Leaves are taken only from the top, so they reach the leaf
    // batch, and their faces the face tests, in depth-first order.
    const TNode *aStack[s_iStackSize];
    unsigned n = 0;
    uint32_t iNodes = 0;
    float fSmallest = fMinimum;
    auto fVisit = [&](const TNode *pNode) {
        if (pNode->m_fRadiusSquare < fSmallest)
            fSmallest = pNode->m_fRadiusSquare;
        ++iNodes;
    };
    auto fPush = [&](const TNode *pNode) {
        if (n >= s_iStackSize)
            return;
        __builtin_prefetch(pNode->m_pFirst);
        aStack[n++] = pNode;
        if (n == s_iStackSize)
            Kernel()->Log(QStringLiteral("Balanced tree stack is full!\n"));
    };
    fPush(m_pRoot);
    LeafBatch cLeaves(*m_pMesh, cContext);
    while (n > 0)
    {
        if (aStack[n - 1]->IsLeaf())
        {
            const TNode *pLeaf = aStack[--n];
            fVisit(pLeaf);
            cLeaves.Add(pLeaf);
            continue;
        }
        // Expanding k entries adds at most k: the stack never fills unless a single
        // expansion of a nearly full stack does.
        const unsigned iRoom = n < s_iStackSize - 1 ? s_iStackSize - 1 - n : 0;
        const unsigned k = std::max(1u, std::min({s_iExpandedTogether, n, iRoom}));
        const TNode *aWindow[s_iExpandedTogether];
        n -= k;
        std::copy(aStack + n, aStack + n + k, aWindow);
        for (unsigned i = 0; i < k; ++i)
        {
            const TNode *pNode = aWindow[i];
            if (pNode->IsLeaf())
            {
                aStack[n++] = pNode;
                continue;
            }
            fVisit(pNode);
            for (const TNode *pChild : {pNode->FirstChild(), static_cast<const TNode *>(pNode->m_pSecond)})
            {
                const Vector cCenter(pChild->m_fCenter[0], pChild->m_fCenter[1], pChild->m_fCenter[2]);
                if (!(cSegment.DistanceSquare(cCenter) > pChild->m_fRadiusSquare))
                    fPush(pChild);
            }
        }
    }
    cLeaves.Flush();
    fMinimum = fSmallest;
    AddToStatistics(iNodes, cLeaves.TestedFaces());
}

void Tree::AddToStatistics(uint32_t iNodes, uint32_t iFaces) const
{
    // Threads take their shares in turn as they make their first pick.
    static std::atomic<unsigned> s_iNextShare{0};
    thread_local const unsigned s_iShare = s_iNextShare.fetch_add(1, std::memory_order_relaxed) % s_iStatisticsShares;
    StatisticsShare &cShare = m_aStatistics[s_iShare];
    cShare.m_iPickCount.fetch_add(1, std::memory_order_relaxed);
    cShare.m_iCheckedNodes.fetch_add(iNodes, std::memory_order_relaxed);
    cShare.m_iCheckedFaces.fetch_add(iFaces, std::memory_order_relaxed);
    RaiseTo(cShare.m_iMaxNodesPerPick, iNodes);
    RaiseTo(cShare.m_iMaxFacesPerPick, iFaces);
}

} // namespace kalvex::rayforest
