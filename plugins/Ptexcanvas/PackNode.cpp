/*
 * Packs items into a rectangle by cutting it into a binary tree whose nodes carry absolute
 * coordinates. Insert grows the tree, Copy duplicates it so that a trial packing can leave the
 * original untouched, and the other methods walk it. A split node has two parts that exactly tile
 * it, which lets FreeArea count leaves alone.
 */
#include "PackNode.h"

namespace kalvex {

std::unique_ptr<PackNode> PackNode::Copy() const
{
    auto pCopy = std::make_unique<PackNode>(m_fX0, m_fY0, m_fX1, m_fY1);
    pCopy->m_pItem = m_pItem;
    if (m_pFirst)
        pCopy->m_pFirst = m_pFirst->Copy();
    if (m_pSecond)
        pCopy->m_pSecond = m_pSecond->Copy();
    return pCopy;
}

bool PackNode::Insert(const PackRectangle *pItem)
{
    // A split node never takes an item itself; the second part is tried only after the first
    // refuses.
    if (m_pFirst)
        return m_pFirst->Insert(pItem) || m_pSecond->Insert(pItem);
    if (m_pItem)
        return false;
    PackNode *pLeaf = this;
    const float w = float(pItem->m_iWidth), h = float(pItem->m_iHeight);
    for (;;)
    {
        const float W = pLeaf->m_fX1 - pLeaf->m_fX0, H = pLeaf->m_fY1 - pLeaf->m_fY0;
        // Can fail on the first pass only, as later leaves are cut to fit, so a refusal leaves no
        // cuts behind.
        if (w > W || h > H)
            return false;
        if (w == W && h == H)
        {
            pLeaf->m_pItem = pItem;
            return true;
        }
        const unsigned dw = unsigned(W - w), dh = unsigned(H - h);
        // A 64 x 32 item in a 256 x 256 leaf leaves 192 and 224, so the cut goes across at 32; the
        // 256 x 32 part is then cut at 64.
        if (dw > dh)
        {
            pLeaf->m_pFirst = std::make_unique<PackNode>(pLeaf->m_fX0, pLeaf->m_fY0, pLeaf->m_fX0 + w, pLeaf->m_fY1);
            pLeaf->m_pSecond = std::make_unique<PackNode>(pLeaf->m_fX0 + w, pLeaf->m_fY0, pLeaf->m_fX1, pLeaf->m_fY1);
        }
        else
        {
            pLeaf->m_pFirst = std::make_unique<PackNode>(pLeaf->m_fX0, pLeaf->m_fY0, pLeaf->m_fX1, pLeaf->m_fY0 + h);
            pLeaf->m_pSecond = std::make_unique<PackNode>(pLeaf->m_fX0, pLeaf->m_fY0 + h, pLeaf->m_fX1, pLeaf->m_fY1);
        }
        pLeaf = pLeaf->m_pFirst.get();
    }
}

uint64_t PackNode::FreeArea() const
{
    if (m_pFirst)
        return m_pFirst->FreeArea() + m_pSecond->FreeArea();
    return m_pItem ? 0 : Area();
}

void PackNode::ForEachItem(const std::function<void(const PackNode &)> &fVisit) const
{
    if (m_pItem)
        fVisit(*this);
    if (m_pFirst)
        m_pFirst->ForEachItem(fVisit);
    if (m_pSecond)
        m_pSecond->ForEachItem(fVisit);
}

void PackNode::ShiftX(float fAmount)
{
    m_fX0 += fAmount;
    m_fX1 += fAmount;
    if (m_pFirst)
        m_pFirst->ShiftX(fAmount);
    if (m_pSecond)
        m_pSecond->ShiftX(fAmount);
}

} // namespace kalvex
