#include "mesh/XLayerContainer.h"

#include "mesh/Layer3D.h"

#include "Stream.h"

#include <QtCore/QSet>

#include <vector>

namespace {

/// The layers reached from the head in enumeration order: a layer, then the rest of its list
/// with everything below it, then its own children. A layer met again (links read from a
/// damaged file may run in a circle) ends that branch.
std::vector<XLayer *> EnumerationOrder(XLayer *pHead)
{
    std::vector<XLayer *> aOrder;
    std::vector<XLayer *> aPending;
    QSet<const XLayer *> aSeen;
    if (pHead)
        aPending.push_back(pHead);
    while (!aPending.empty())
    {
        XLayer *pLayer = aPending.back();
        aPending.pop_back();
        if (aSeen.contains(pLayer))
            continue;
        aSeen.insert(pLayer);
        aOrder.push_back(pLayer);
        // Last in, first out: the following sibling's branch comes before the children.
        if (pLayer->m_pFirstChild)
            aPending.push_back(pLayer->m_pFirstChild);
        if (pLayer->m_pNext)
            aPending.push_back(pLayer->m_pNext);
    }
    return aOrder;
}

/// True when the candidate is the layer or lies anywhere below it.
bool IsWithin(const XLayer *pCandidate, XLayer *pLayer)
{
    if (pCandidate == pLayer)
        return true;
    for (const XLayer *pDescendant : EnumerationOrder(pLayer->m_pFirstChild))
        if (pDescendant == pCandidate)
            return true;
    return false;
}

XLayer *AsXLayer(kalvex::Layer *pLayer)
{
    return dynamic_cast<XLayer *>(pLayer);
}

} // namespace

XLayerContainer::XLayerContainer() = default;

XLayerContainer::~XLayerContainer() = default;

unsigned XLayerContainer::LayerCount() const
{
    return unsigned(EnumerationOrder(m_pFirstLayer).size());
}

XLayer *XLayerContainer::Layer(unsigned iIndex) const
{
    const std::vector<XLayer *> aOrder = EnumerationOrder(m_pFirstLayer);
    return iIndex < aOrder.size() ? aOrder[iIndex] : nullptr;
}

unsigned XLayerContainer::LayerIndex(kalvex::Layer *pLayer) const
{
    if (!pLayer)
        return ~0u;
    const std::vector<XLayer *> aOrder = EnumerationOrder(m_pFirstLayer);
    for (size_t i = 0; i < aOrder.size(); ++i)
        if (static_cast<kalvex::Layer *>(aOrder[i]) == pLayer)
            return unsigned(i);
    return ~0u;
}

void XLayerContainer::DetachFromList(XLayer *pLayer)
{
    // Whoever pointed at it as the head of a list now points past it.
    if (pLayer->m_pPrevious)
        pLayer->m_pPrevious->m_pNext = pLayer->m_pNext;
    if (pLayer->m_pNext)
        pLayer->m_pNext->m_pPrevious = pLayer->m_pPrevious;
    if (m_pFirstLayer == pLayer)
        m_pFirstLayer = pLayer->m_pNext;
    if (pLayer->m_pParent && pLayer->m_pParent->m_pFirstChild == pLayer)
        pLayer->m_pParent->m_pFirstChild = pLayer->m_pNext;
}

void XLayerContainer::UnlinkLayer(kalvex::Layer *pGiven)
{
    XLayer *pLayer = AsXLayer(pGiven);
    if (!pLayer)
        return;
    DetachFromList(pLayer);
    pLayer->m_pParent = nullptr;
    pLayer->m_pPrevious = nullptr;
    pLayer->m_pNext = nullptr;
}

XLayer *XLayerContainer::ActiveLayer() const
{
    return m_pActiveLayer;
}

void XLayerContainer::SetActiveLayer(kalvex::Layer *pLayer)
{
    m_pActiveLayer = AsXLayer(pLayer);
}

void XLayerContainer::MoveLayer(kalvex::Layer *pGiven, kalvex::Layer *pGivenTarget, bool bBefore)
{
    XLayer *pLayer = AsXLayer(pGiven);
    XLayer *pTarget = AsXLayer(pGivenTarget);
    // Next to itself or to one of its descendants the layer would become its own ancestor; a
    // layer or target of another stack would tie two stacks' lists together. A layer of this
    // stack taken out of every list comes back by a move.
    if (!pLayer || (pTarget && IsWithin(pTarget, pLayer)))
        return;
    if (pGivenTarget && LayerIndex(pGivenTarget) == ~0u)
        return;
    if (const auto *pSculptLayer = dynamic_cast<const Layer3D *>(pGiven);
        pSculptLayer && LayerIndex(pGiven) == ~0u && pSculptLayer->Container() != this)
        return;

    DetachFromList(pLayer);

    if (!pTarget)
        pTarget = m_pFirstLayer;
    // The layer joins the target's list; with no target, the (otherwise empty) top level.
    pLayer->m_pParent = pTarget ? pTarget->m_pParent : nullptr;

    if (bBefore)
    {
        pLayer->m_pNext = pTarget;
        pLayer->m_pPrevious = nullptr;
        if (pTarget)
        {
            pLayer->m_pPrevious = pTarget->m_pPrevious;
            if (pTarget->m_pPrevious)
                pTarget->m_pPrevious->m_pNext = pLayer;
            pTarget->m_pPrevious = pLayer;
            if (pTarget->m_pParent && pTarget->m_pParent->m_pFirstChild == pTarget)
                pTarget->m_pParent->m_pFirstChild = pLayer;
        }
        if (pTarget == m_pFirstLayer)
            m_pFirstLayer = pLayer;
    }
    else
    {
        pLayer->m_pPrevious = pTarget;
        if (pTarget)
        {
            pLayer->m_pNext = pTarget->m_pNext;
            pTarget->m_pNext = pLayer;
        }
        else
        {
            pLayer->m_pNext = m_pFirstLayer;
            m_pFirstLayer = pLayer;
        }
        if (pLayer->m_pNext)
            pLayer->m_pNext->m_pPrevious = pLayer;
    }
}

void XLayerContainer::ReparentLayer(kalvex::Layer *pGiven, kalvex::Layer *pGivenParent)
{
    XLayer *pLayer = AsXLayer(pGiven);
    XLayer *pNewParent = AsXLayer(pGivenParent);
    if (!pLayer || (pNewParent && IsWithin(pNewParent, pLayer)))
        return;

    DetachFromList(pLayer);

    pLayer->m_pPrevious = nullptr;
    if (!pNewParent)
    {
        // Out of every list, as after UnlinkLayer; a later move puts it back.
        pLayer->m_pNext = nullptr;
        pLayer->m_pParent = nullptr;
        return;
    }
    pLayer->m_pNext = pNewParent->m_pFirstChild;
    if (pNewParent->m_pFirstChild)
        pNewParent->m_pFirstChild->m_pPrevious = pLayer;
    pNewParent->m_pFirstChild = pLayer;
    pLayer->m_pParent = pNewParent;
}

XLayer *XLayerContainer::InsertLayer(XLayer *pLayer, XLayer *pAfter)
{
    if (!m_pFirstLayer)
        m_pFirstLayer = pLayer;
    else if (pAfter)
    {
        if (pAfter->m_pNext)
            pAfter->m_pNext->m_pPrevious = pLayer;
        pLayer->m_pNext = pAfter->m_pNext;
        pAfter->m_pNext = pLayer;
        pLayer->m_pPrevious = pAfter;
        pLayer->m_pParent = pAfter->m_pParent;
    }
    else
    {
        pLayer->m_pNext = m_pFirstLayer;
        pLayer->m_pPrevious = nullptr;
        m_pFirstLayer->m_pPrevious = pLayer;
        m_pFirstLayer = pLayer;
    }
    ++m_iNameCounter;
    pLayer->SetName(QStringLiteral("Layer %1").arg(m_iNameCounter));
    return pLayer;
}

void XLayerContainer::DeleteLayer(XLayer *pLayer)
{
    if (!pLayer)
        return;
    pLayer->SetVisible(false);
    UnlinkLayer(pLayer);
    ForgetActiveWithin(pLayer);
    delete pLayer;
}

bool XLayerContainer::MergeLayers(XLayer *pSource, XLayer *pTarget)
{
    if (!pSource || !pTarget || pSource == pTarget)
        return true;
    const bool bMerged = pTarget->MergeFrom(pSource, pSource->Transparency());
    if (bMerged)
    {
        UnlinkLayer(pSource);
        ForgetActiveWithin(pSource);
        delete pSource;
    }
    return bMerged;
}

void XLayerContainer::DiscardLayer(XLayer *pLayer)
{
    if (!pLayer)
        return;
    UnlinkLayer(pLayer);
    ForgetActiveWithin(pLayer);
    delete pLayer;
}

void XLayerContainer::ForgetActiveWithin(const XLayer *pLayer)
{
    if (m_pActiveLayer && IsWithin(m_pActiveLayer, const_cast<XLayer *>(pLayer)))
        SetActiveLayer(nullptr);
}

void XLayerContainer::Serialize(kalvex::Stream &cStream)
{
    LayerContainer::Serialize(cStream);
    if (!cStream.IsNewerThan(502))
        return;
    if (cStream.IsStoring())
        cStream << static_cast<kalvex::Layer *>(m_pActiveLayer) << static_cast<kalvex::Layer *>(m_pFirstLayer);
    else
    {
        // A reference that names a stored node which is not a layer is damage, not an empty
        // link: the load's link check refuses it (a stack may well have no active layer).
        kalvex::Node *pActive = cStream.ReadPointer();
        kalvex::Node *pFirst = cStream.ReadPointer();
        m_pActiveLayer = AsXLayer(dynamic_cast<kalvex::Layer *>(pActive));
        m_pFirstLayer = AsXLayer(dynamic_cast<kalvex::Layer *>(pFirst));
        m_bReadLinkNotALayer = (pActive && !m_pActiveLayer) || (pFirst && !m_pFirstLayer);
    }
    if (cStream.ClassVersion(StaticClass()) >= 1)
        cStream == m_iNameCounter;
}
