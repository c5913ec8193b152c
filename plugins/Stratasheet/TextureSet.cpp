#include "TextureSet.h"

#include "ClassDesc.h"
#include "Error.h"
#include "Kernel.h"
#include "LayerFileNames.h"
#include "LayerMixing.h"
#include "PaintBuffer.h"
#include "Stream.h"
#include "TextureChannel.h"

namespace kalvex {

namespace {

/// A new pool of the named class; raises when the class is not registered.
TexturePool *CreatePool(const char *pClassName)
{
    const ClassDesc *pClass = ClassDesc::ByName(QString::fromLatin1(pClassName));
    TexturePool *pPool = pClass ? dynamic_cast<TexturePool *>(pClass->CreateInstances(1)) : nullptr;
    if (!pPool)
        throw new Error(QStringLiteral("Class %1 is not registered").arg(QString::fromLatin1(pClassName)),
                        Error::ecGeneral, "TextureSet::TextureSet", "TextureSet", 0);
    return pPool;
}

} // namespace

TextureSet::TextureSet()
{
    Construct();
}

TextureSet::TextureSet(TextureChannel *pOwnerChannel)
{
    Construct();
    SetOwnerChannel(pOwnerChannel);
}

void TextureSet::Construct()
{
    m_pOwnPool = CreatePool("KalvexTexturePool");
    m_cAltChannelName.SetVisible(false);
    SetDirty(true);
    m_pPaintBuffer = dynamic_cast<PaintBuffer *>(Kernel()->CreateClassInstance(PaintBuffer::StaticClass()));
    if (m_pPaintBuffer)
        m_pPaintBuffer->SetTargetLayer(this);
}

TextureSet::~TextureSet()
{
    if (TreeNode *pParent = Parent())
        pParent->RemoveChild(this);
    delete m_pOwnPool;
    ClearMaskStack();
    delete m_pCombinedMask;
    delete m_pPaintBuffer;
    getTextureTileArray()->dropAll();
}

void TextureSet::SetTransparency(float fTransparency)
{
    m_fTransparency = fTransparency;
    SetDirty(true);
    Kernel()->Redraw();
}

LayerContainer *TextureSet::Container() const
{
    return m_cOwnerChannel.Value();
}

void TextureSet::SetOwnerChannel(TextureChannel *pChannel)
{
    m_cOwnerChannel = pChannel;
    m_pMaskMaterial = pChannel ? pChannel->GetMaterial() : nullptr;
}

QString TextureSet::Name()
{
    return m_pOwnPool->Name();
}

void TextureSet::SetLocation(unsigned iLocation)
{
    m_pOwnPool->SetLocation(iLocation);
    if (iLocation == 2)
    {
        if (m_pPaintBuffer)
            m_pPaintBuffer->Reload();
        ClearMaskStack();
    }
}

TexturePool &TextureSet::operator=(TexturePool &cSource)
{
    *m_pOwnPool = cSource;
    return *this;
}

void TextureSet::SetFileName(const QString &sFileName)
{
    m_pOwnPool->SetFileName(sFileName);
    SetDirty(true);
    m_bContentChanged = false;
    SetName(LayerNameFromFile(sFileName));
}

QString TextureSet::LayerNameFromFile(const QString &sPath)
{
    return LayerNameFromFileName(sPath);
}

const QString &TextureSet::FileName() const
{
    return m_pOwnPool->FileName();
}

void TextureSet::Save(const QString &sFileName, const QString &sFormat, Material *pMaterial, bool bFlag)
{
    m_pOwnPool->Save(sFileName, sFormat, pMaterial, bFlag);
    m_bContentChanged = false;
}

void TextureSet::Export(const QString &sFileName, const QString &sFormat, Material *pMaterial)
{
    m_pOwnPool->Export(sFileName, sFormat, pMaterial);
}

void TextureSet::SetDirty(bool bDirty)
{
    if (!bDirty)
        return;
    m_cDirtyArea = AxisAlignedBoundingBox(Vector(0.0f, 0.0f, 0.0f), 9999999.0f);
    if (auto *pLayer = dynamic_cast<TextureSet *>(Parent()))
        pLayer->m_bMasksChanged = true;
}

void TextureSet::SetTilesDirty()
{
    m_pOwnPool->SetTilesDirty();
}

void TextureSet::Reload()
{
    SetDirty(true);
    m_bContentChanged = false;
    m_pOwnPool->Reload();
    if (m_pPaintBuffer)
        m_pPaintBuffer->Reload();
}

unsigned TextureSet::TileCount() const
{
    return m_pOwnPool->TileCount();
}

Texture *TextureSet::Tile(const AxisAlignedBoundingBox &cArea, bool bLive)
{
    return m_pOwnPool->Tile(cArea, bLive);
}

Texture *TextureSet::Tile(unsigned iIndex)
{
    return iIndex < TileCount() ? m_pOwnPool->Tile(iIndex) : nullptr;
}

AxisAlignedBoundingBox TextureSet::TileArea(unsigned iIndex)
{
    return m_pOwnPool->TileArea(iIndex);
}

TextureMixer *TextureSet::Mixer() const
{
    return TextureChannel::ExistingMixer();
}

void TextureSet::SetBlendMode(int iMode)
{
    m_iBlendMode = iMode;
    SetDirty(true);
}

Material *TextureSet::GetMaterial() const
{
    TextureChannel *pChannel = OwnerChannel();
    return pChannel ? pChannel->GetMaterial() : nullptr;
}

TexturePool *TextureSet::Buffer() const
{
    return m_pPaintBuffer;
}

long long TextureSet::GPUMemoryUsageInBytes() const
{
    if (!Visible())
        return 0;
    long long iBytes = m_pOwnPool->GPUMemoryUsageInBytes();
    if (m_aMasks.ItemCount() == 1)
        iBytes += m_aMasks[0]->GPUMemoryUsageInBytes();
    else if (m_aMasks.ItemCount() > 1)
        for (const TextureSet *pEntry : m_aMaskMixList)
            iBytes += pEntry->GPUMemoryUsageInBytes();
    return iBytes;
}

void TextureSet::SetName(const QString &sName)
{
    m_pOwnPool->SetName(sName);
    TreeNode::SetName(sName);
}

void TextureSet::CheckValidity(DiagnosticLevel eLevel) const
{
    TreeNode::CheckValidity(eLevel);
}

void TextureSet::AddChild(TreeNode *pChild, bool bAsFirst) const
{
    TreeNode::AddChild(pChild, false);
    if (auto *pMask = dynamic_cast<TextureSet *>(pChild))
    {
        if (m_aMasks.Add(pMask) != ~0u && bAsFirst)
        {
            for (uint32_t i = m_aMasks.ItemCount() - 1; i > 0; --i)
                m_aMasks[i] = m_aMasks[i - 1];
            m_aMasks[0] = pMask;
        }
        m_bMasksChanged = true;
    }
}

void TextureSet::RemoveChild(TreeNode *pChild) const
{
    if (auto *pMask = dynamic_cast<TextureSet *>(pChild))
    {
        m_aMasks.Remove(pMask);
        m_bMasksChanged = true;
    }
    TreeNode::RemoveChild(pChild);
}

void TextureSet::SetVisible(bool bVisible)
{
    TreeNode::SetVisible(bVisible);
    SetLocation(bVisible ? 1 : 2);
    SetDirty(true);
    Kernel()->Redraw();
}

void TextureSet::SetActiveMask(TextureSet *pMask)
{
    if (!pMask)
    {
        m_iActiveMask = s_iNoMask;
        m_bMasksChanged = true;
        return;
    }
    if (!pMask->Parent() || pMask->Parent()->ID() != ID())
        return;
    for (uint32_t i = 0; i < m_aMasks.ItemCount(); ++i)
        if (m_aMasks[i] == pMask)
        {
            if (m_iActiveMask != i)
                m_bMasksChanged = true;
            m_iActiveMask = i;
            return;
        }
}

TextureSet *TextureSet::ActiveMask() const
{
    if (m_iActiveMask == s_iNoMask)
        return nullptr;
    return dynamic_cast<TextureSet *>(ChildByClass(TextureSet::StaticClass(), m_iActiveMask));
}

void TextureSet::ResetActiveMask()
{
    m_iActiveMask = s_iNoMask;
    m_bMasksChanged = true;
}

TextureSet *TextureSet::CombinedMask()
{
    if (m_bMasksChanged)
        ClearMaskStack();
    const unsigned iCount = m_aMasks.ItemCount();
    if (iCount == 0)
        return nullptr;
    if (iCount == 1)
    {
        m_bMasksChanged = false;
        return m_aMasks[0];
    }
    TexturePool *pChannel = OwnerChannel();
    if (m_bMasksChanged)
    {
        if (!m_pCombinedMask)
            m_pCombinedMask = NewComposite();
        m_pCombinedMask->Reload();
        bool bAnyVisible = false;
        for (TextureSet *pMask : m_aMasks)
            bAnyVisible = bAnyVisible || pMask->Visible();
        m_pCombinedMask->TreeNode::SetVisible(bAnyVisible);
        MixSwitches cSwitches;
        cSwitches.bRelease = true;
        if (m_iActiveMask == s_iNoMask || m_iActiveMask >= iCount)
        {
            MixLayerRange(m_pCombinedMask, 0, iCount - 1, m_aMasks, m_pMaskMaterial, pChannel, AxisAlignedBoundingBox(),
                          cSwitches);
            m_bMasksChanged = false;
            return m_pCombinedMask;
        }
        BuildMixList(m_aMasks, m_iActiveMask, m_aMaskMixList, [&](unsigned iFirst, unsigned iLast) {
            TextureSet *pComposite = NewComposite();
            pComposite->SetName(QStringLiteral("Composite of: %1 - %2").arg(iFirst).arg(iLast));
            m_aMaskComposites.Add(pComposite);
            MixLayerRange(pComposite, iFirst, iLast, m_aMasks, m_pMaskMaterial, pChannel, AxisAlignedBoundingBox(),
                          cSwitches);
            return pComposite;
        });
    }
    TextureSet *pActive = m_iActiveMask < iCount ? m_aMasks[m_iActiveMask] : nullptr;
    auto *pBuffer = pActive ? dynamic_cast<PaintBuffer *>(pActive->Buffer()) : nullptr;
    const bool bBufferDirty = pBuffer && pBuffer->IsDirty();
    if (pActive && m_aMaskMixList.ItemCount() && (m_bMasksChanged || pActive->IsDirty() || bBufferDirty))
    {
        AxisAlignedBoundingBox cArea = pActive->DirtyArea();
        if (bBufferDirty)
            cArea.Extend(pBuffer->DirtyArea());
        MixSwitches cSwitches;
        cSwitches.bFull = m_bMasksChanged;
        cSwitches.bUsePaintBuffer = true;
        cSwitches.iPaintBufferEntry = m_iActiveMask == 0 ? 0 : 1;
        MixLayerRange(m_pCombinedMask, 0, m_aMaskMixList.ItemCount() - 1, m_aMaskMixList, m_pMaskMaterial, pChannel,
                      cArea, cSwitches);
        pActive->ClearDirtyArea();
        if (pBuffer)
            pBuffer->ClearDirtyArea();
    }
    m_bMasksChanged = false;
    return m_pCombinedMask;
}

const Store<TextureSet *> &TextureSet::MaskMixList() const
{
    return m_aMaskMixList;
}

TextureSet *TextureSet::NewComposite()
{
    auto *pComposite = dynamic_cast<TextureSet *>(Kernel()->CreateClassInstance(TextureSet::StaticClass()));
    if (!pComposite)
    {
        pComposite = new TextureSet();
        pComposite->Initialize();
    }
    return pComposite;
}

void TextureSet::ClearMaskStack()
{
    for (TextureSet *pComposite : m_aMaskComposites)
        delete pComposite;
    m_aMaskComposites.Clear();
    m_aMaskMixList.Clear();
    if (m_pCombinedMask)
        m_pCombinedMask->Reload();
}

int TextureSet::BlendModeFromOldCode(int iCode)
{
    switch (iCode)
    {
    case 1:
        return 3; // Multiply
    case 2:
        return 10; // Linear Dodge (Add)
    case 3:
        return 8; // Screen
    case 4:
        return 12; // Overlay
    default:
        return 0; // Normal
    }
}

void TextureSet::Serialize(Stream &cStream)
{
    if (cStream.IsOlderThan(332))
        return;
    TreeNode::Serialize(cStream);
    const bool bStoring = cStream.IsStoring();
    const int iClassVersion = bStoring ? s_cMyClass.FileVersion() : cStream.ClassVersion(StaticClass());
    if (!bStoring && iClassVersion < 2)
    {
        int32_t iOldCode = 0;
        cStream >> iOldCode >> m_fTransparency;
        m_iBlendMode = BlendModeFromOldCode(iOldCode);
    }
    else if (bStoring)
        cStream << int32_t(m_iBlendMode) << m_fTransparency;
    else
    {
        int32_t iMode = 0;
        cStream >> iMode >> m_fTransparency;
        m_iBlendMode = iMode;
    }
    if (iClassVersion >= 1)
        m_cAltChannelName.Serialize(cStream);
    m_pOwnPool->Serialize(cStream);
    if (iClassVersion >= 3)
    {
        if (bStoring)
        {
            cStream << int32_t(m_iUsage);
            m_cOwnerChannel.Serialize(cStream);
            cStream << uint32_t(m_iActiveMask) << uint32_t(m_aMasks.ItemCount());
            for (TextureSet *pMask : m_aMasks)
                cStream.WritePointer(pMask);
        }
        else
        {
            int32_t iUsage = 0;
            cStream >> iUsage;
            m_iUsage = iUsage;
            m_cOwnerChannel.Serialize(cStream);
            uint32_t iActive = s_iNoMask, iCount = 0;
            cStream >> iActive >> iCount;
            m_iActiveMask = iActive;
            // Each reference takes at least 4 bytes: a count beyond what is left is corrupt.
            cStream.RequireBytes(uint64_t(iCount) * 4);
            m_aMasks.Clear();
            for (uint32_t i = 0; i < iCount; ++i)
            {
                auto *pMask = dynamic_cast<TextureSet *>(cStream.ReadPointer());
                if (pMask)
                    m_aMasks.Add(pMask);
                else
                    Kernel()->Log(QStringLiteral("Paint layer %1: mask %2 is missing and was dropped")
                                      .arg(Node::Name())
                                      .arg(i));
            }
            m_pMaskMaterial = OwnerChannel() ? OwnerChannel()->GetMaterial() : nullptr;
            m_bMasksChanged = true;
        }
    }
    SetDirty(true);
    m_bContentChanged = false;
}

} // namespace kalvex
