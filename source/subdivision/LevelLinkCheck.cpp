/*
 * Tests the finer and coarser links of loaded levels, and can clear them. FindLevelLinkFault goes
 * over the node list twice: first it compares each level with its direct neighbours, then it
 * applies the chain and adjacency tests, stopping at the first fault. The walks are bounded by a
 * step count, so they finish even on circular links. Nodes that are not subdivision levels are
 * passed over.
 */
#include "subdivision/LevelLinkCheck.h"

#include "subdivision/XSubdivisionLevel.h"

namespace kalvex::detail {

bool LevelChainEnds(const XSubdivisionLevel &cLevel)
{
    // Counting the steps is enough: a chain that comes back on itself never ends.
    const auto Finer = [](const XSubdivisionLevel *p) { return dynamic_cast<const XSubdivisionLevel *>(p->m_pNextLevel.Value()); };
    const auto Coarser = [](const XSubdivisionLevel *p) { return dynamic_cast<const XSubdivisionLevel *>(p->m_pPrevLevel.Value()); };
    // One counter serves both directions and starts with the level itself, so 32 levels in total
    // pass and the 33rd fails. A circle of three levels runs up to 33 in the first loop.
    unsigned iLength = 1;
    for (const XSubdivisionLevel *p = Finer(&cLevel); p; p = Finer(p))
        if (++iLength > s_iMaxLevelChain)
            return false;
    for (const XSubdivisionLevel *p = Coarser(&cLevel); p; p = Coarser(p))
        if (++iLength > s_iMaxLevelChain)
            return false;
    return true;
}

bool LevelAdjacencyReadable(const XSubdivisionLevel &cLevel)
{
    // A level whose face components leave out adjacency passes as well, since it has none to
    // derive.
    if (cLevel.FaceCount() == 0 || cLevel.AdjacencyCount() != 0 || !(cLevel.FaceComponents() & Topology::compAdjacency))
        return true;
    const SubdivisionLevel *pBelow = cLevel.m_pPrevLevel.Value();
    return pBelow && (cLevel.Type() != Topology::typeQuad || pBelow->Type() == Topology::typeQuad);
}

qsizetype FindLevelLinkFault(const QVector<Node *> &aNodes)
{
    // Keeps one entry per node, null for other types, so that an index found here is valid in the
    // caller's list.
    QVector<const XSubdivisionLevel *> aLevels(aNodes.size(), nullptr);
    for (qsizetype i = 0; i < aNodes.size(); ++i)
        aLevels[i] = dynamic_cast<const XSubdivisionLevel *>(aNodes[i]);

    // Next and previous name each other, within one parent.
    for (qsizetype i = 0; i < aLevels.size(); ++i)
    {
        const XSubdivisionLevel *pLevel = aLevels[i];
        if (!pLevel)
            continue;
        const auto *pNext = dynamic_cast<const XSubdivisionLevel *>(pLevel->m_pNextLevel.Value());
        const auto *pPrevious = dynamic_cast<const XSubdivisionLevel *>(pLevel->m_pPrevLevel.Value());
        // A link to a node of another type casts to null while the raw link is not null, so the
        // two differ. An unset link is null on both sides and passes.
        if (pNext != pLevel->m_pNextLevel.Value() || pPrevious != pLevel->m_pPrevLevel.Value())
            return i;
        // This also catches two levels naming the same finer level, because that one can name just
        // one of them back.
        if (pNext && (pNext->m_pPrevLevel.Value() != pLevel || pNext->Parent() != pLevel->Parent()))
            return i;
        if (pPrevious && (pPrevious->m_pNextLevel.Value() != pLevel || pPrevious->Parent() != pLevel->Parent()))
            return i;
    }

    // Every chain ends (a circle never does), and every level can read its adjacency.
    for (qsizetype i = 0; i < aLevels.size(); ++i)
        if (aLevels[i] && (!LevelChainEnds(*aLevels[i]) || !LevelAdjacencyReadable(*aLevels[i])))
            return i;
    return -1;
}

void CutLevelLinks(const QVector<Node *> &aNodes)
{
    for (Node *pNode : aNodes)
        if (auto *pLevel = dynamic_cast<XSubdivisionLevel *>(pNode))
        {
            pLevel->m_pNextLevel.SetValue(nullptr, Attribute::tfSilent);
            pLevel->m_pPrevLevel.SetValue(nullptr, Attribute::tfSilent);
        }
}

} // namespace kalvex::detail
