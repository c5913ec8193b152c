// How a texture channel turns its layer stack into the tiles the material shows.
#include "LayerMixing.h"
#include "PaintBuffer.h"
#include "TextureChannel.h"
#include "TextureSet.h"

namespace kalvex {

Texture *TextureChannel::Tile(const AxisAlignedBoundingBox &cArea, bool bCreate)
{
    if (cArea.high.x < cArea.low.x || !m_aLayers.ItemCount())
        return nullptr;
    bool bMixing = false;
    for (uint32_t i = 1; i < m_aLayers.ItemCount(); ++i)
        bMixing = bMixing || m_aLayers[i]->Visible();
    if (!bMixing)
    {
        if (!m_bPassThrough)
        {
            m_bNeedsRemix = true;
            m_pCompositePool->Reload();
            ClearComposites();
            m_bPassThrough = true;
        }
        return m_aLayers[0]->Tile(cArea, true);
    }
    m_bPassThrough = false;
    // Every layer and mask gets the tile, so that the loop finds them all.
    for (TextureSet *pLayer : m_aLayers)
    {
        pLayer->Tile(cArea, bCreate);
        for (TextureSet *pMask : pLayer->Masks())
            pMask->Tile(cArea, bCreate);
        if (pLayer->OwnPool()->IsDirty())
        {
            pLayer->OwnPool()->SetDirty(false);
            m_bNeedsRemix = true;
        }
    }
    UpdateComposite();
    return m_pCompositePool->Tile(cArea, true);
}

Texture *TextureChannel::Tile(unsigned iIndex)
{
    if (m_aLayers.ItemCount() == 1)
    {
        m_pCompositePool->Reload();
        return m_aLayers[0]->Tile(iIndex);
    }
    UpdateComposite();
    return m_pCompositePool->Tile(iIndex);
}

TextureSet *TextureChannel::MixedComposite(unsigned iFirst, unsigned iLast)
{
    auto *pComposite = new TextureSet();
    pComposite->Initialize();
    pComposite->SetName(QStringLiteral("Composite of: %1 - %2").arg(iFirst).arg(iLast));
    m_aComposites.insert(pComposite);
    MixSwitches cSwitches;
    cSwitches.bRelease = true;
    MixLayerRange(pComposite, iFirst, iLast, m_aLayers, m_pMaterial, this, AxisAlignedBoundingBox(), cSwitches);
    return pComposite;
}

void TextureChannel::RebuildMixList()
{
    ClearComposites();
    m_pCompositePool->Reload();
    if (m_iActiveIndex != 0)
        BuildMixList(m_aLayers, m_iActiveIndex, m_aMixList,
                     [this](unsigned iFirst, unsigned iLast) { return MixedComposite(iFirst, iLast); });
}

void TextureChannel::UpdateComposite()
{
    Mixer();
    for (TextureSet *pLayer : m_aLayers)
        if (pLayer != m_pActiveLayer && pLayer->IsDirty())
        {
            pLayer->ClearDirtyArea();
            m_bNeedsRemix = true;
        }
    if (m_bNeedsRemix && m_aLayers.ItemCount() >= 2)
        RebuildMixList();
    if (!m_pActiveChild)
        return;
    auto *pBuffer = dynamic_cast<PaintBuffer *>(m_pActiveChild->Buffer());
    const bool bBufferDirty = pBuffer && pBuffer->IsDirty();
    if (!m_bNeedsRemix && !m_pActiveChild->IsDirty() && !bBufferDirty)
        return;
    AxisAlignedBoundingBox cArea = m_pActiveChild->DirtyArea();
    if (bBufferDirty)
        cArea.Extend(pBuffer->DirtyArea());

    MixSwitches cSwitches;
    cSwitches.bFull = m_bNeedsRemix;
    if (m_iActiveIndex == 0)
    {
        cSwitches.bRelease = true;
        MixLayerRange(m_pCompositePool, 0, m_aLayers.ItemCount() - 1, m_aLayers, m_pMaterial, this, cArea, cSwitches);
    }
    else if (m_aMixList.ItemCount())
    {
        cSwitches.bUsePaintBuffer = true;
        cSwitches.iPaintBufferEntry = 1;
        cSwitches.bBufferOnMask = dynamic_cast<TextureSet *>(m_pActiveChild->Parent()) != nullptr;
        MixLayerRange(m_pCompositePool, 0, m_aMixList.ItemCount() - 1, m_aMixList, m_pMaterial, this, cArea,
                      cSwitches);
    }
    if (pBuffer)
        pBuffer->ClearDirtyArea();
    m_pActiveChild->ClearDirtyArea();
    m_bNeedsRemix = false;
}

} // namespace kalvex
