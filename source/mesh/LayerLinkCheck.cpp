#include "mesh/LayerLinkCheck.h"

#include "Attribute.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "mesh/XGeometry.h"
#include "mesh/XLayerContainer.h"
#include "mesh/XMesh.h"
#include "objectmodel/LoadedLinkRules.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QHash>
#include <QtCore/QSet>

namespace kalvex::detail {
namespace {

/// How an object is owned.
enum class OwnedAs : char
{
    Nothing,
    FirstLayer,  ///< by a stack, as its first layer
    NextSibling, ///< by the layer before it
    FirstChild,  ///< by its parent layer
    FirstEntry,  ///< by a sculpt layer, as the head of its level data
    NextEntry    ///< by the entry before it
};

/// The stacks, layers and level-data entries of one load: the loaded ones first, then those
/// they reach through their links, each with the index of the loaded node it was reached from.
struct LayerGraph
{
    explicit LayerGraph(const QVector<Node *> &aNodes)
    {
        for (qsizetype i = 0; i < aNodes.size(); ++i)
            Add(aNodes[i], i);
        m_iLoaded = m_aMembers.size();
        // The list grows while it is walked: what a member reaches joins it.
        for (qsizetype j = 0; j < m_aMembers.size(); ++j)
        {
            Node *pNode = m_aMembers[j];
            const qsizetype iOrigin = m_aOrigins[j];
            if (auto *pStack = dynamic_cast<XLayerContainer *>(pNode))
            {
                Add(pStack->m_pFirstLayer, iOrigin);
                Add(pStack->m_pActiveLayer, iOrigin);
            }
            if (auto *pLayer = dynamic_cast<XLayer *>(pNode))
            {
                for (XLayer *pLinked : {pLayer->m_pNext, pLayer->m_pPrevious, pLayer->m_pFirstChild, pLayer->m_pParent})
                    Add(pLinked, iOrigin);
                if (auto *pSculpt = dynamic_cast<Layer3D *>(pLayer))
                    Add(pSculpt->m_pLevelData, iOrigin);
            }
            if (auto *pEntry = dynamic_cast<LayerLevel *>(pNode))
            {
                Add(pEntry->m_pNext, iOrigin);
                Add(pEntry->m_pLayer, iOrigin);
            }
        }
    }

    void Add(Node *pNode, qsizetype iOrigin)
    {
        if (!pNode || m_mIndex.contains(pNode))
            return;
        if (!dynamic_cast<XLayerContainer *>(pNode) && !dynamic_cast<XLayer *>(pNode) && !dynamic_cast<LayerLevel *>(pNode))
            return;
        m_mIndex.insert(pNode, m_aMembers.size());
        m_aMembers.push_back(pNode);
        m_aOrigins.push_back(iOrigin);
    }
    qsizetype IndexOf(const Node *pNode) const { return pNode ? m_mIndex.value(pNode, -1) : -1; }
    bool IsLoaded(const Node *pNode) const
    {
        const qsizetype j = IndexOf(pNode);
        return j >= 0 && j < m_iLoaded;
    }

    QVector<Node *> m_aMembers;
    QVector<qsizetype> m_aOrigins;
    QHash<const Node *, qsizetype> m_mIndex;
    qsizetype m_iLoaded = 0;
};

/// Follows each member's owners up to the top of its chain (which must end) and answers, per
/// member, the top's index; path compression keeps it linear.
QVector<qsizetype> TopOwners(const QVector<qsizetype> &aOwners)
{
    QVector<qsizetype> aTop(aOwners.size(), -1);
    QVector<qsizetype> aPath;
    for (qsizetype iStart = 0; iStart < aOwners.size(); ++iStart)
    {
        aPath.clear();
        qsizetype j = iStart;
        while (aTop[j] < 0 && aOwners[j] >= 0)
        {
            aPath.push_back(j);
            j = aOwners[j];
        }
        const qsizetype iTop = aTop[j] >= 0 ? aTop[j] : j;
        aTop[j] = iTop;
        for (qsizetype iOnPath : std::as_const(aPath))
            aTop[iOnPath] = iTop;
    }
    return aTop;
}

} // namespace

qsizetype FindLayerLinkFault(const QVector<Node *> &aNodes)
{
    const LayerGraph g(aNodes);
    const qsizetype iCount = g.m_aMembers.size();
    QVector<qsizetype> aOwners(iCount, -1);
    QVector<OwnedAs> aOwnedAs(iCount, OwnedAs::Nothing);

    // One owner each.
    qsizetype iFault = -1;
    const auto Own = [&](qsizetype iOwner, const Node *pTarget, OwnedAs eAs) {
        const qsizetype j = g.IndexOf(pTarget);
        if (j < 0 || iFault >= 0)
            return;
        if (aOwners[j] >= 0)
        {
            iFault = iOwner;
            return;
        }
        aOwners[j] = iOwner;
        aOwnedAs[j] = eAs;
    };
    for (qsizetype j = 0; j < iCount; ++j)
    {
        Node *pNode = g.m_aMembers[j];
        if (auto *pStack = dynamic_cast<XLayerContainer *>(pNode))
            Own(j, pStack->m_pFirstLayer, OwnedAs::FirstLayer);
        if (auto *pLayer = dynamic_cast<XLayer *>(pNode))
        {
            Own(j, pLayer->m_pNext, OwnedAs::NextSibling);
            Own(j, pLayer->m_pFirstChild, OwnedAs::FirstChild);
            if (auto *pSculpt = dynamic_cast<Layer3D *>(pLayer))
                Own(j, pSculpt->m_pLevelData, OwnedAs::FirstEntry);
        }
        if (auto *pEntry = dynamic_cast<LayerLevel *>(pNode))
            Own(j, pEntry->m_pNext, OwnedAs::NextEntry);
    }
    if (iFault >= 0)
        return g.m_aOrigins[iFault];
    if (const qsizetype iLoop = FindOwnerLoop(aOwners); iLoop >= 0)
        return g.m_aOrigins[iLoop];

    // The top of each chain of owners: a stack for the layers in it; and, through the entry
    // links alone, a sculpt layer for its entries.
    const QVector<qsizetype> aTop = TopOwners(aOwners);
    QVector<qsizetype> aEntryOwners(iCount, -1);
    for (qsizetype j = 0; j < iCount; ++j)
        if (aOwnedAs[j] == OwnedAs::FirstEntry || aOwnedAs[j] == OwnedAs::NextEntry)
            aEntryOwners[j] = aOwners[j];
    const QVector<qsizetype> aEntryTop = TopOwners(aEntryOwners);
    const auto TopOf = [&](const Node *pNode) { return aTop[g.IndexOf(pNode)]; };
    for (qsizetype j = 0; j < iCount; ++j)
    {
        Node *pNode = g.m_aMembers[j];
        bool bSound = true;
        if (auto *pStack = dynamic_cast<XLayerContainer *>(pNode))
            bSound = !pStack->m_bReadLinkNotALayer && (!pStack->m_pActiveLayer || TopOf(pStack->m_pActiveLayer) == j);
        if (auto *pLayer = dynamic_cast<XLayer *>(pNode); pLayer && bSound)
        {
            const XLayer *pOwner = dynamic_cast<const XLayer *>(aOwners[j] >= 0 ? g.m_aMembers[aOwners[j]] : nullptr);
            switch (aOwnedAs[j])
            {
            case OwnedAs::NextSibling: bSound = pOwner && pLayer->m_pParent == pOwner->m_pParent; break;
            case OwnedAs::FirstChild: bSound = pLayer->m_pParent == pOwner; break;
            default: bSound = !pLayer->m_pParent; break;
            }
            bSound = bSound && (!pLayer->m_pNext || pLayer->m_pNext->m_pPrevious == pLayer) &&
                     (!pLayer->m_pPrevious || pLayer->m_pPrevious->m_pNext == pLayer) &&
                     (!pLayer->m_pFirstChild || !pLayer->m_pFirstChild->m_pPrevious);
            // A sculpt layer names the geometry whose stack holds it, and none outside a stack;
            // the entries of its level data name distinct levels.
            if (auto *pSculpt = dynamic_cast<Layer3D *>(pLayer); pSculpt && bSound)
            {
                const qsizetype iTop = aTop[j];
                const Node *pStack = iTop != j && aOwnedAs[j] != OwnedAs::Nothing ? g.m_aMembers[iTop] : nullptr;
                bSound = static_cast<const Node *>(pSculpt->m_pGeometry) == dynamic_cast<const XGeometry *>(pStack) &&
                         (!pSculpt->m_pGeometry || pStack);
                QSet<const XSubdivisionLevel *> aLevels;
                for (const LayerLevel *pEntry = pSculpt->m_pLevelData; bSound && pEntry; pEntry = pEntry->m_pNext)
                {
                    bSound = pEntry->m_pLevel && !aLevels.contains(pEntry->m_pLevel);
                    aLevels.insert(pEntry->m_pLevel);
                }
            }
        }
        if (auto *pEntry = dynamic_cast<LayerLevel *>(pNode); pEntry && bSound)
        {
            const qsizetype iTop = aEntryTop[j];
            bSound = pEntry->m_pLayer ? iTop != j && g.m_aMembers[iTop] == static_cast<Node *>(pEntry->m_pLayer)
                                      : aOwners[j] < 0;
        }
        if (!bSound)
            return g.m_aOrigins[j];
    }
    return -1;
}

void CutLayerLinks(const QVector<Node *> &aNodes)
{
    const LayerGraph g(aNodes);
    // Owning links to what the load made for one owner alone stay, so that the owner takes it
    // with it; every other link goes.
    const auto Keep = [&](auto *pTarget) { return g.IsLoaded(pTarget) ? nullptr : pTarget; };
    for (Node *pNode : g.m_aMembers)
    {
        if (auto *pStack = dynamic_cast<XLayerContainer *>(pNode))
        {
            pStack->m_pFirstLayer = Keep(pStack->m_pFirstLayer);
            pStack->m_pActiveLayer = nullptr;
        }
        if (auto *pGeometry = dynamic_cast<XGeometry *>(pNode))
            pGeometry->m_pMirrorLayer = nullptr;
        if (auto *pLayer = dynamic_cast<XLayer *>(pNode))
        {
            pLayer->m_pNext = Keep(pLayer->m_pNext);
            pLayer->m_pFirstChild = Keep(pLayer->m_pFirstChild);
            pLayer->m_pPrevious = nullptr;
            pLayer->m_pParent = nullptr;
            if (auto *pSculpt = dynamic_cast<Layer3D *>(pLayer))
            {
                pSculpt->m_pLevelData = Keep(pSculpt->m_pLevelData);
                pSculpt->m_pGeometry = nullptr;
                pSculpt->m_pLock.SetValue(nullptr, Attribute::tfSilent);
            }
        }
        if (auto *pEntry = dynamic_cast<LayerLevel *>(pNode))
        {
            pEntry->m_pNext = Keep(pEntry->m_pNext);
            pEntry->m_pLayer = nullptr;
            pEntry->m_pLevel = nullptr;
        }
    }
    // A level's destructor walks its geometry's layers, and a mesh names its active entry.
    for (Node *pNode : aNodes)
    {
        if (auto *pMesh = dynamic_cast<XMesh *>(pNode))
            pMesh->m_pActiveLayer = nullptr;
        if (auto *pLevel = dynamic_cast<XSubdivisionLevel *>(pNode))
            pLevel->m_pGeometry = nullptr;
    }
}

} // namespace kalvex::detail
