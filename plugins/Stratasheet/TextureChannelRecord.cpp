// The texture channel's structure checks and its scene record.
#include "TextureChannel.h"

#include "Error.h"
#include "Kernel.h"
#include "Material.h"
#include "Stream.h"
#include "Texture.h"
#include "TextureSet.h"

namespace kalvex {

namespace {

[[noreturn]] void Fail(const char *pMessage)
{
    throw new Error(QString::fromLatin1(pMessage), Error::ecGeneral, "TextureChannel::CheckValidity", "TextureChannel", 0);
}

/// Whether every tile of the layer over the area that has pixels is live as the material says.
bool TileLiveMatches(TextureSet *pLayer, const AxisAlignedBoundingBox &cArea, bool bLive)
{
    Texture *pTile = pLayer->Tile(cArea, false);
    return !pTile || (pTile->Width() == 0 && pTile->Height() == 0) || pTile->IsLive() == bLive;
}

} // namespace

void TextureChannel::CheckValidity(DiagnosticLevel eLevel) const
{
    TreeNode::CheckValidity(eLevel);
    Node::CheckValidity(eLevel);
    if (m_pMaterial)
    {
        unsigned iFound = 0;
        for (unsigned i = 0; i < m_pMaterial->TextureCount(); ++i)
            if (TexturePool *pPool = m_pMaterial->Texture(i); pPool && pPool->ID() == ID())
                ++iFound;
        if (iFound == 0)
            Fail("Texture channel not found in material");
        if (iFound > 1)
            Fail("Texture channel referenced twice");
        for (unsigned t = 0; t < m_pMaterial->TextureTileCount(); ++t)
        {
            const AxisAlignedBoundingBox cArea = m_pMaterial->TextureTileArea(t);
            const bool bLive = m_pMaterial->IsTextureTileLive(cArea);
            for (TextureSet *pLayer : m_aLayers)
            {
                bool bMatches = TileLiveMatches(pLayer, cArea, bLive);
                for (TextureSet *pMask : pLayer->Masks())
                    bMatches = bMatches && TileLiveMatches(pMask, cArea, bLive);
                if (!bMatches)
                    Fail("Tile live states do not match");
            }
        }
    }
    if (m_iActiveIndex >= m_aLayers.ItemCount())
        Fail("Bad active index");
    if (!m_pActiveLayer || m_aLayers[m_iActiveIndex]->ID() != m_pActiveLayer->ID())
        Fail("Bad active pointer");
    if (m_pActiveChild && !m_pActiveChild->Parent() && m_pActiveChild != m_pActiveLayer)
        Fail("Bad active child pointer");
    TextureSet *pActiveMask = nullptr;
    for (TextureSet *pLayer : m_aLayers)
        if (pLayer->ActiveMaskIndex() != TextureSet::s_iNoMask && pLayer->ActiveMaskIndex() < pLayer->Masks().ItemCount())
        {
            if (pActiveMask)
                Fail("multiple active children");
            pActiveMask = pLayer->Masks()[pLayer->ActiveMaskIndex()];
        }
    if (pActiveMask && pActiveMask != m_pActiveChild)
        Fail("Bad active child pointer in layer");
    for (TextureSet *pLayer : m_aLayers)
        if (pLayer->Usage() != 0)
            Fail("Wrong usage type");
    for (TextureSet *pLayer : m_aLayers)
        for (TextureSet *pMask : pLayer->Masks())
            if (pMask->FirstChild())
                Fail("Heirarchy is too deep");
    for (TextureSet *pLayer : m_aLayers)
        for (TextureSet *pMask : pLayer->Masks())
            if (pMask->Usage() != 1)
                Fail("Wrong child layer type");
}

TextureSet *TextureChannel::ReadLayerReference(Stream &cStream, const char *pWhat)
{
    Node *pNode = cStream.ReadPointer();
    auto *pLayer = dynamic_cast<TextureSet *>(pNode);
    if (!pLayer)
        Kernel()->Log(QStringLiteral("Texture channel %1: a %2 is missing and was dropped")
                          .arg(Node::Name(), QString::fromLatin1(pWhat)));
    return pLayer;
}

void TextureChannel::Serialize(Stream &cStream)
{
    if (cStream.IsOlderThan(332))
        return;
    LayerContainer::Serialize(cStream);
    const bool bStoring = cStream.IsStoring();
    if (bStoring)
        cStream << m_iRenderMode;
    else
        cStream >> m_iRenderMode;
    const int iClassVersion = bStoring ? s_cMyClass.FileVersion() : cStream.ClassVersion(StaticClass());
    if (iClassVersion < 2)
    {
        uint32_t iCount = m_aLayers.ItemCount();
        if (bStoring)
            cStream << iCount;
        else
        {
            cStream >> iCount;
            cStream.RequireBytes(uint64_t(iCount) * 4);
            DeleteLayers();
            for (uint32_t i = 0; i < iCount; ++i)
                CreateLayer();
        }
        for (TextureSet *pLayer : m_aLayers)
            pLayer->Serialize(cStream);
        m_pCompositePool->Serialize(cStream);
        if (!cStream.IsOlderThan(362))
        {
            uint32_t iIndex = m_iActiveIndex;
            if (bStoring)
                cStream << iIndex;
            else
            {
                cStream >> iIndex;
                if (iIndex < m_aLayers.ItemCount())
                    MakeActive(m_aLayers[iIndex]);
            }
        }
        if (iClassVersion == 1)
        {
            if (bStoring)
                cStream.WritePointer(m_pActiveChild);
            else if (TextureSet *pChild = ReadLayerReference(cStream, "active child"))
                MakeActive(pChild);
        }
    }
    else if (bStoring)
    {
        cStream << m_pCompositePool->Name() << uint32_t(m_aLayers.ItemCount());
        for (TextureSet *pLayer : m_aLayers)
            cStream.WritePointer(pLayer);
        cStream.WritePointer(m_pActiveChild);
        cStream.WritePointer(m_pActiveLayer);
        cStream << uint32_t(m_iActiveIndex);
        cStream.WritePointer(dynamic_cast<Node *>(m_pMaterial));
    }
    else
    {
        QString sName;
        uint32_t iCount = 0;
        cStream >> sName >> iCount;
        SetName(sName);
        // A reference takes at least 4 bytes; a count beyond what is left reports corruption
        // before the stack is touched, so it keeps its layers.
        cStream.RequireBytes(uint64_t(iCount) * 4);
        Store<TextureSet *> aRead;
        for (uint32_t i = 0; i < iCount; ++i)
            if (TextureSet *pLayer = ReadLayerReference(cStream, "layer"))
                aRead.Add(pLayer);
        DeleteLayers();
        for (TextureSet *pLayer : aRead)
            m_aLayers.Add(pLayer);
        m_pActiveChild = ReadLayerReference(cStream, "active child");
        m_pActiveLayer = ReadLayerReference(cStream, "active layer");
        uint32_t iIndex = 0;
        cStream >> iIndex;
        m_iActiveIndex = iIndex;
        m_pMaterial = dynamic_cast<Material *>(cStream.ReadPointer());
    }
    m_bNeedsRemix = true;
}

} // namespace kalvex
