/*
 * Checks the links of loaded nodes, and cuts them on request, by running TreeNode's own check and
 * then a small table of added rules. The last helpers serve such rules.
 */
#include "objectmodel/LoadedLinkRules.h"

#include "TreeNode.h"


namespace kalvex::detail {
namespace {

// Room for the framework's rules and a few of plug-ins; constant-initialised, so that any
// static initialiser may add one.
constexpr int s_iMaxRules = 8;
constinit LoadedLinkRule s_aRules[s_iMaxRules];
constinit int s_iRuleCount = 0;

} // namespace

bool AddLoadedLinkRule(const LoadedLinkRule &cRule)
{
    // Both functions are required because the loops below call them unchecked.
    if (s_iRuleCount >= s_iMaxRules || !cRule.m_pFindFault || !cRule.m_pCut)
        return false;
    s_aRules[s_iRuleCount++] = cRule;
    return true;
}

qsizetype FindLoadedLinkFault(const QVector<Node *> &aNodes)
{
    qsizetype iFirst = TreeNode::CheckLoadedLinks(aNodes);
    for (int i = 0; i < s_iRuleCount; ++i)
    {
        const qsizetype iFault = s_aRules[i].m_pFindFault(aNodes);
        // Keeps the lowest index: 7 from the tree and 3 from a rule give 3, while -1 is passed
        // over.
        if (iFault >= 0 && (iFirst < 0 || iFault < iFirst))
            iFirst = iFault;
    }
    return iFirst;
}

QSet<const Node *> LoadedNodeSet(const QVector<Node *> &aNodes)
{
    QSet<const Node *> aSet;
    aSet.reserve(aNodes.size());
    for (const Node *pNode : aNodes)
        aSet.insert(pNode);
    return aSet;
}

// With owners {1, 2, 1} the walk from 0 marks 0, 1 and 2, meets 1 again and returns 1. An index
// out of range ends a chain like -1.
qsizetype FindOwnerLoop(const QVector<qsizetype> &aOwners)
{
    // 0 unvisited, 1 on the chain being walked, 2 known to end.
    QVector<char> aState(aOwners.size(), 0);
    QVector<qsizetype> aChain;
    for (qsizetype iStart = 0; iStart < aOwners.size(); ++iStart)
    {
        aChain.clear();
        qsizetype i = iStart;
        while (i >= 0 && i < aOwners.size() && aState[i] == 0)
        {
            aState[i] = 1;
            aChain.push_back(i);
            i = aOwners[i];
        }
        if (i >= 0 && i < aOwners.size() && aState[i] == 1)
            return i;
        // Later walks stop at these elements, which keeps the work linear.
        for (qsizetype iOnChain : std::as_const(aChain))
            aState[iOnChain] = 2;
    }
    return -1;
}

void CutLoadedLinks(const QVector<Node *> &aNodes)
{
    TreeNode::CutLoadedLinks(aNodes);
    for (int i = 0; i < s_iRuleCount; ++i)
        s_aRules[i].m_pCut(aNodes);
}

} // namespace kalvex::detail
