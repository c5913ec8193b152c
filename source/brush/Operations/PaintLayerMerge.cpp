// Merging paint layers: a layer with the channel's active layer into a new layer, and a child
// layer into its parent, both tile by tile through the channel's mixer; and their undo.
#include "brush/Operations/PaintLayerOperation.h"
#include "brush/Operations/PaintLayerTree.h"

#include "Color.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "LogFile.h"
#include "Material.h"
#include "Texture.h"
#include "TextureMixer.h"
#include "TexturePool.h"
#include "objectmodel/ApplicationServices.h"

#include <QtCore/QCoreApplication>

#include <algorithm>
#include <memory>

using namespace kalvex;
using Operations::paint::ChildLayer;
using Operations::paint::PreviousSiblingCount;

namespace Operations {

namespace {

/// A tile's place in memory and its live state, put back when the tile is done.
struct MergeTileState
{
    explicit MergeTileState(Texture &cTile) : m_cTile(cTile), m_iLocation(cTile.Location()), m_bLive(cTile.IsLive()) {}
    Texture &m_cTile;
    unsigned m_iLocation;
    bool m_bLive;
};

void MakeTileLive(Texture &cTile)
{
    cTile.SetLive(true);
    cTile.SetLocation(1);
}

/// Ends the progress run however the merge ends.
struct MergeProgress
{
    MergeProgress(const QString &sTitle, int64_t iTotal)
    {
        kalvex::detail::ApplicationServices::Current().ProgressStart(sTitle, iTotal, 1);
    }
    ~MergeProgress() { kalvex::detail::ApplicationServices::Current().ProgressEnd(); }
    MergeProgress(const MergeProgress &) = delete;
    MergeProgress &operator=(const MergeProgress &) = delete;
};

unsigned MergeBitDepth(int iFormat)
{
    return iFormat == Image::e16float ? 16u : iFormat == Image::e32float ? 32u : 8u;
}

} // namespace

void PaintLayerOperation::PutBackAmongChildren(Layer &cLayer, Layer &cParent)
{
    // The sibling that stood at the position is found before the layer joins the list:
    // re-parenting makes it the first child, which would shift every index by one.
    Layer *pAt = ChildLayer(cParent, unsigned(m_iPosition));
    Layer *pLast = nullptr;
    for (unsigned i = 0; Layer *pChild = ChildLayer(cParent, i); ++i)
        pLast = pChild;
    m_pChannel->ReparentLayer(&cLayer, &cParent);
    if (pAt && pAt != &cLayer)
        m_pChannel->MoveLayer(&cLayer, pAt, true);
    else if (!pAt && pLast && pLast != &cLayer)
        m_pChannel->MoveLayer(&cLayer, pLast, false);
}

void PaintLayerOperation::Merge()
{
    Layer *pActive = m_pChannel->ActiveLayer();
    TexturePool *pPool = dynamic_cast<TexturePool *>(m_pLayer);
    TexturePool *pActivePool = dynamic_cast<TexturePool *>(pActive);
    TexturePool *pChannelPool = ChannelPool();
    TextureMixer *pMixer = pChannelPool ? pChannelPool->Mixer() : nullptr;
    // Merging needs a second layer to merge with and a mixer to blend them; without them the
    // record changes nothing, as for any kind whose needs are missing.
    if (!pPool || !pActivePool || pActive == m_pLayer || !pMixer)
        return;
    m_iPosition = m_pLayer->Parent() ? PreviousSiblingCount(*m_pLayer) : int32_t(m_pChannel->LayerIndex(m_pLayer));

    Texture *pFirst = pPool->Tile(0u);
    Texture *pActiveFirst = pActivePool->Tile(0u);
    const unsigned iWidth = std::max(pFirst ? pFirst->Width() : 0u, pActiveFirst ? pActiveFirst->Width() : 0u);
    const unsigned iHeight = std::max(pFirst ? pFirst->Height() : 0u, pActiveFirst ? pActiveFirst->Height() : 0u);
    const auto eOwn = pFirst ? pFirst->Format() : Image::e8integer;
    const auto eActive = pActiveFirst ? pActiveFirst->Format() : Image::e8integer;
    const auto eFormat = eOwn >= eActive ? eOwn : eActive;
    QString sExtension = QStringLiteral("png");
    if (eOwn >= eActive)
    {
        const QString &sFile = pPool->FileName();
        if (!sFile.contains(QLatin1Char('.')))
            sExtension = sFile.section(QLatin1Char(','), 4, 4).chopped(1);
        else
            sExtension = sFile.section(QLatin1Char('.'), 1, 1);
        // A file name of another pattern names no extension: the default one stands in.
        if (sExtension.isEmpty())
            sExtension = QStringLiteral("png");
    }

    Layer *pNew = m_pChannel->CreateLayer();
    TexturePool *pNewPool = dynamic_cast<TexturePool *>(pNew);
    if (!pNewPool)
        return;
    pNewPool->SetFileName(QStringLiteral("<%1,black,transparent,%2,%3>").arg(iWidth).arg(MergeBitDepth(eFormat)).arg(sExtension));
    pMixer->SetLayerCount(2);
    try
    {
        const unsigned iTiles = pChannelPool->TileCount();
        MergeProgress cProgress(QCoreApplication::translate("Operations::PaintLayerOperation", "Merging paint layers..."), iTiles);
        // Top-level layers stack in the channel's order, masks in their layer's child order.
        const auto StackPlace = [this](Layer *pLayer) {
            return pLayer->Parent() ? unsigned(PreviousSiblingCount(*pLayer)) : m_pChannel->LayerIndex(pLayer);
        };
        const bool bOwnIsUpper = StackPlace(m_pLayer) > StackPlace(pActive);
        Layer *pUpper = bOwnIsUpper ? m_pLayer : pActive;
        Layer *pLower = bOwnIsUpper ? pActive : m_pLayer;
        for (unsigned i = 0; i < iTiles; ++i)
        {
            const AxisAlignedBoundingBox cArea = pChannelPool->TileArea(i);
            Texture *pTarget = pNewPool->Tile(cArea, true);
            if (!pTarget)
                continue;
            MakeTileLive(*pTarget);
            const bool bLive = m_pMaterial->IsTextureTileLive(cArea);
            Texture *pOwnTile = pPool->Tile(cArea, true);
            Texture *pActiveTile = pActivePool->Tile(cArea, true);
            if (!pOwnTile || !pActiveTile)
                continue;
            const MergeTileState aSources[2] = {MergeTileState(*pOwnTile), MergeTileState(*pActiveTile)};
            MakeTileLive(*pOwnTile);
            MakeTileLive(*pActiveTile);
            Texture *pUpperTile = bOwnIsUpper ? pOwnTile : pActiveTile;
            Texture *pLowerTile = bOwnIsUpper ? pActiveTile : pOwnTile;
            pMixer->SetLayerData(0, int(pLowerTile->OpenGLName()), pLower->Transparency(), 0, 1.0f);
            pMixer->SetLayerData(1, int(pUpperTile->OpenGLName()), pUpper->Transparency(), 0, 1.0f);
            pMixer->SetBlendMode(dynamic_cast<TexturePool *>(pUpper)->BlendMode());
            pMixer->Mix(pTarget, iWidth, iHeight, eFormat);
            pTarget->AddToDirtyTile(ImgTile(0, 0, int(pTarget->Width()), int(pTarget->Height())));
            // Tiles the material does not keep in graphics memory go back to main memory.
            for (const MergeTileState &cSource : aSources)
            {
                cSource.m_cTile.SetLocation(bLive ? cSource.m_iLocation : 2);
                cSource.m_cTile.SetLive(bLive);
            }
            if (!bLive)
            {
                pTarget->SetLocation(2);
                pTarget->SetLive(false);
            }
            kalvex::detail::ApplicationServices::Current().ProgressSet(int64_t(i) + 1);
        }
    }
    catch (...)
    {
        // A merge that cannot make its pixels leaves the stack as it was: the layer it was
        // filling goes again.
        m_pChannel->UnlinkLayer(pNew);
        delete pNew;
        throw;
    }
    m_pChannel->MoveLayer(pNew, pActive, true);
    m_pChannel->UnlinkLayer(m_pLayer);
    m_pChannel->UnlinkLayer(pActive);
    m_pHeldLayer = m_pLayer;
    m_pSecondHeldLayer = pActive;
    m_pChannel->SetActiveLayer(pNew);
    pNew->SetName(pActive->Name());
    pNewPool->SetDirty(true);
    MarkChannel();
    m_pLayer = pNew;
    m_iKind = kindUnmerge;
}

void PaintLayerOperation::Unmerge()
{
    // Among a layer's masks the merged mask still holds the name of a held one while they
    // go back, which would give the held one another name: both get theirs again at the end.
    const QString sHeldName = m_pHeldLayer ? m_pHeldLayer->Name() : QString();
    const QString sSecondHeldName = m_pSecondHeldLayer ? m_pSecondHeldLayer->Name() : QString();
    if (m_pHeldLayer)
        m_pChannel->AddLayer(m_pHeldLayer);
    if (m_pSecondHeldLayer)
        m_pChannel->AddLayer(m_pSecondHeldLayer);
    Layer *pMerged = m_pLayer;
    if (pMerged && pMerged->Container() == m_pChannel)
    {
        if (m_pHeldLayer)
        {
            if (auto *pParent = dynamic_cast<Layer *>(pMerged->Parent()))
                PutBackAmongChildren(*m_pHeldLayer, *pParent);
            else if (Layer *pAt = m_pChannel->Layer(unsigned(m_iPosition)); pAt && pAt != m_pHeldLayer)
                m_pChannel->MoveLayer(m_pHeldLayer, pAt, true);
        }
        if (m_pSecondHeldLayer)
            m_pChannel->MoveLayer(m_pSecondHeldLayer, pMerged, true);
        // The merged layer goes: it is the record's own layer, which the merge made active.
        if (pMerged != m_pHeldLayer && pMerged != m_pSecondHeldLayer)
        {
            m_pChannel->UnlinkLayer(pMerged);
            delete pMerged;
        }
    }
    if (m_pHeldLayer)
        m_pHeldLayer->SetName(sHeldName);
    if (m_pSecondHeldLayer)
        m_pSecondHeldLayer->SetName(sSecondHeldName);
    m_pChannel->SetActiveLayer(m_pSecondHeldLayer);
    m_pLayer = m_pHeldLayer;
    m_pHeldLayer = nullptr;
    m_pSecondHeldLayer = nullptr;
    m_iKind = kindMerge;
}

void PaintLayerOperation::MergeIntoParent()
{
    Layer *pChild = m_pLayer;
    TexturePool *pChildPool = dynamic_cast<TexturePool *>(pChild);
    TexturePool *pParentPool = pChild ? dynamic_cast<TexturePool *>(pChild->Parent()) : nullptr;
    TexturePool *pChannelPool = ChannelPool();
    TextureMixer *pMixer = pChannelPool ? pChannelPool->Mixer() : nullptr;
    if (!pChildPool || !pParentPool || !pMixer)
        return;
    pMixer->SetLayerCount(1);
    for (unsigned i = 0; i < pParentPool->TileCount(); ++i)
    {
        Texture *pTile = pParentPool->Tile(i);
        if (!pTile)
            continue;
        const AxisAlignedBoundingBox cArea = pParentPool->TileArea(i);
        const MergeTileState cParentState(*pTile);
        MakeTileLive(*pTile);
        pTile->BeginUndoableOperation();
        Texture *pChildTile = pChildPool->Tile(cArea, true);
        if (pChildTile)
        {
            const MergeTileState cChildState(*pChildTile);
            MakeTileLive(*pChildTile);
            std::unique_ptr<Texture> pBlend(dynamic_cast<Texture *>(Kernel()->CreateClassInstance(Texture::StaticClass())));
            if (pBlend)
            {
                const unsigned iWidth = pTile->Width();
                const unsigned iHeight = pTile->Height();
                pBlend->Create(iWidth, iHeight, 4, pTile->Format(), Color(0.0f, 0.0f, 0.0f, 0.0f));
                pMixer->SetLayerData(0, int(pTile->OpenGLName()), 1.0f, int(pChildTile->OpenGLName()), pChild->Transparency());
                pMixer->SetLayerData(1, 0, 0.0f, 0, 1.0f);
                pMixer->Mix(pBlend.get(), iWidth, iHeight, pTile->Format());
                pBlend->CopyTo(*pTile);
                pTile->AddToDirtyTile(0, 0);
                pTile->AddToDirtyTile(int(iWidth) - 1, int(iHeight) - 1);
            }
            pChildTile->SetLocation(cChildState.m_iLocation);
            pChildTile->SetLive(cChildState.m_bLive);
        }
        pTile->EndUndoableOperation();
        pTile->SetLocation(cParentState.m_iLocation);
        pTile->SetLive(cParentState.m_bLive);
    }
    m_iPosition = PreviousSiblingCount(*pChild);
    m_pParent = dynamic_cast<Layer *>(pChild->Parent());
    const Layer *pActive = m_pChannel->ActiveLayer();
    m_bWasActive = pActive && pActive->ID() == pChild->ID();
    m_pChannel->UnlinkLayer(pChild);
    m_pHeldLayer = pChild;
    m_pLayer = nullptr;
    pParentPool->SetDirty(true);
    m_iKind = kindUnmergeFromParent;
}

void PaintLayerOperation::UnmergeFromParent()
{
    TexturePool *pParentPool = dynamic_cast<TexturePool *>(m_pParent);
    if (pParentPool)
    {
        for (unsigned i = 0; i < pParentPool->TileCount(); ++i)
            if (Texture *pTile = pParentPool->Tile(i))
                pTile->PrevVersion();
        pParentPool->SetDirty(true);
    }
    Layer *pChild = m_pHeldLayer;
    if (pChild && m_pChannel)
    {
        m_pChannel->AddLayer(pChild);
        if (auto *pChildPool = dynamic_cast<TexturePool *>(pChild))
        {
            PutBackAmongChildren(*pChild, *m_pParent);
            pChildPool->SetDirty(true);
        }
        if (m_bWasActive)
            m_pChannel->SetActiveLayer(pChild);
    }
    m_pLayer = pChild;
    m_pHeldLayer = nullptr;
    m_iKind = kindMergeIntoParent;
}

} // namespace Operations
