/*
 * Keeps a channel's layer stack, its active layer and its cached composites in step. Top-level
 * layers stand in m_aLayers, while masks are found only as tree children of their layer, so most
 * edits must handle two places. Moving, reparenting and unlinking change those places first and
 * then end in StructureChanged, which derives the active layer and index again through MakeActive
 * and requests a remix. The composite pool is made in the constructor and carries the channel's
 * name and mixed tiles.
 */
#include "TextureChannel.h"

#include "ClassDesc.h"
#include "Error.h"
#include "PaintBuffer.h"
#include "PaintPreferences.h"
#include "TextureSet.h"
#include "TextureSetMixer.h"

#include <vector>

namespace kalvex {

namespace {
TextureSetMixer *s_pMixer = nullptr;
} // namespace

TextureChannel::TextureChannel()
{
    PaintPreferences::Register();
    const ClassDesc *pClass = ClassDesc::ByName(QStringLiteral("KalvexTexturePool"));
    m_pCompositePool = pClass ? dynamic_cast<TexturePool *>(pClass->CreateInstances(1)) : nullptr;
    // A missing class and an instance of the wrong type both end here. Throwing lets Name, Reload,
    // TileCount and others use the pool without a null check.
    if (!m_pCompositePool)
        throw new Error(QStringLiteral("Class %1 is not registered").arg(QStringLiteral("KalvexTexturePool")),
                        Error::ecGeneral, "TextureChannel::TextureChannel", "TextureChannel", 0);
    CreateLayer();
}

TextureChannel::~TextureChannel()
{
    delete m_pCompositePool;
    ClearComposites();
    DeleteLayers();
    getTextureTileArray()->dropAll();
}

void TextureChannel::DeleteLayers()
{
    // The active pointers refer to layers of the stack or their masks, so they are cleared before
    // those are freed.
    m_pActiveLayer = m_pActiveChild = nullptr;
    for (TextureSet *pLayer : m_aLayers)
        delete pLayer;
    m_aLayers.Clear();
}

void TextureChannel::ClearComposites()
{
    for (TextureSet *pComposite : m_aComposites)
        delete pComposite;
    m_aComposites.clear();
    // The mix list can hold the composites just deleted, so it must be emptied with them.
    m_aMixList.Clear();
}

TextureSetMixer *TextureChannel::ExistingMixer()
{
    return s_pMixer;
}

TextureMixer *TextureChannel::Mixer() const
{
    if (!s_pMixer)
        s_pMixer = new TextureSetMixer();
    return s_pMixer;
}

kalvex::Layer *TextureChannel::Layer(unsigned iIndex) const
{
    return iIndex < m_aLayers.ItemCount() ? m_aLayers[iIndex] : nullptr;
}

kalvex::Layer *TextureChannel::BaseLayer() const
{
    return m_aLayers.ItemCount() ? m_aLayers[0] : nullptr;
}

kalvex::Layer *TextureChannel::ActiveLayer() const
{
    return m_pActiveChild;
}

void TextureChannel::AddLayer(kalvex::Layer *pLayer)
{
    auto *pSet = dynamic_cast<TextureSet *>(pLayer);
    if (!pSet)
        return;
    pSet->SetOwnerChannel(this);
    m_aLayers.Add(pSet);
    pSet->SetUsage(static_cast<enum Usage>(0));
    // The first layer of an empty stack becomes active directly; later layers are added without
    // changing the active one.
    if (m_aLayers.ItemCount() == 1)
    {
        m_pActiveLayer = m_pActiveChild = pSet;
        m_iActiveIndex = 0;
    }
    m_bNeedsRemix = true;
    ContentChanged();
}

kalvex::Layer *TextureChannel::CreateLayer()
{
    auto *pLayer = new TextureSet(this);
    pLayer->Initialize();
    AddLayer(pLayer);
    return pLayer;
}

void TextureChannel::SetActiveLayer(kalvex::Layer *pLayer)
{
    auto *pSet = dynamic_cast<TextureSet *>(pLayer);
    // Choosing the active child again returns early, which spares its paint buffer a reload and
    // the channel a remix.
    if (!pSet || (m_pActiveChild && pSet->ID() == m_pActiveChild->ID()))
        return;
    MakeActive(pSet);
    m_bNeedsRemix = true;
}

// Switches the paint buffers from the old child to the new one, then derives the active layer and
// index. It also runs with the child that is already active, after a structure change; the buffer
// is then stopped and started again. With a mask of the third layer, the child is the mask, the
// active layer is that third layer and the index is 2.
void TextureChannel::MakeActive(TextureSet *pLayer)
{
    if (m_pActiveChild)
        if (auto *pBuffer = dynamic_cast<PaintBuffer *>(m_pActiveChild->Buffer()))
        {
            pBuffer->Reload();
            pBuffer->Deactivate();
        }
    m_pActiveChild = pLayer;
    // The base layer's paint buffer is not activated here, even when the base layer is the active
    // child.
    if (pLayer && m_aLayers.ItemCount() && pLayer->ID() != m_aLayers[0]->ID())
        if (auto *pBuffer = dynamic_cast<PaintBuffer *>(pLayer->Buffer()))
            pBuffer->Activate();
    // The active mask is reset on every top-level layer first, so that afterwards only the parent
    // of the new child has one set.
    for (TextureSet *pTop : m_aLayers)
        pTop->ResetActiveMask();
    auto *pParent = pLayer ? dynamic_cast<TextureSet *>(pLayer->Parent()) : nullptr;
    if (pParent)
    {
        pParent->SetActiveMask(pLayer);
        m_pActiveLayer = pParent;
    }
    else
        m_pActiveLayer = pLayer;
    // The index stays 0 when the active layer is null or not in the stack.
    m_iActiveIndex = 0;
    for (uint32_t i = 0; i < m_aLayers.ItemCount(); ++i)
        if (m_aLayers[i] == m_pActiveLayer)
            m_iActiveIndex = i;
}

void TextureChannel::StructureChanged()
{
    // The child stays the same, but its parent or position may have changed, so the active layer
    // and index are worked out again.
    MakeActive(m_pActiveChild);
    m_bNeedsRemix = true;
    ContentChanged();
    SetDirty(true);
}

bool TextureChannel::Holds(const TextureSet *pLayer) const
{
    if (!pLayer)
        return false;
    // Looking one level up is enough, because ReparentLayer does not put a mask under a mask.
    const auto *pParent = dynamic_cast<const TextureSet *>(pLayer->Parent());
    const TextureSet *pTop = pParent ? pParent : pLayer;
    for (const TextureSet *pEntry : m_aLayers)
        if (pEntry == pTop)
            return true;
    return false;
}

// Grows the store by one entry, then shifts the tail up from the end. Inserting X at 1 into A, B,
// C gives A, B, C, X, then A, B, B, C, and finally A, X, B, C. iPosition must not exceed the count
// before the call. If the store cannot take the entry, nothing changes.
void TextureChannel::InsertLayer(uint32_t iPosition, TextureSet *pLayer)
{
    if (m_aLayers.Add(pLayer) == ~0u)
        return;
    for (uint32_t i = m_aLayers.ItemCount() - 1; i > iPosition; --i)
        m_aLayers[i] = m_aLayers[i - 1];
    m_aLayers[iPosition] = pLayer;
}

void TextureChannel::ReparentLayer(kalvex::Layer *pLayer, kalvex::Layer *pNewParent)
{
    auto *pSet = dynamic_cast<TextureSet *>(pLayer);
    auto *pParentSet = dynamic_cast<TextureSet *>(pNewParent);
    // A mask cannot carry masks, and a layer cannot hang under itself.
    if (!pSet || pSet == pParentSet || (pNewParent && pNewParent->Parent()))
        return;
    // The old parent decides the case: a mask goes to another layer or out to the top of the
    // stack, and a top-level layer becomes a mask. A top-level layer with no new parent keeps its
    // place, and only StructureChanged runs.
    if (auto *pOldParent = dynamic_cast<TextureSet *>(pSet->Parent()))
    {
        pOldParent->RemoveChild(pSet);
        if (pParentSet)
        {
            pParentSet->AddChild(pSet, false);
            pSet->SetUsage(static_cast<enum Usage>(1));
        }
        else
        {
            m_aLayers.Add(pSet);
            pSet->SetUsage(static_cast<enum Usage>(0));
        }
    }
    else if (pParentSet)
    {
        pParentSet->AddChild(pSet, false);
        m_aLayers.Remove(pSet);
        pSet->SetUsage(static_cast<enum Usage>(1));
    }
    StructureChanged();
}

void TextureChannel::MoveLayer(kalvex::Layer *pLayer, kalvex::Layer *pTarget, bool bBefore)
{
    auto *pSet = dynamic_cast<TextureSet *>(pLayer);
    auto *pTargetSet = dynamic_cast<TextureSet *>(pTarget);
    // A layer of another stack, or a target outside this one, would be half moved: refuse.
    if (!pSet || !pTargetSet || pSet == pTargetSet || pSet->Container() != this || !Holds(pTargetSet))
        return;
    auto *pGroup = dynamic_cast<TextureSet *>(pTargetSet->Parent());
    ReparentLayer(pSet, pGroup);
    std::vector<TextureSet *> aSequence;
    if (pGroup)
    {
        for (TreeNode *pChild = pGroup->FirstChild(); pChild; pChild = pChild->NextSibling())
            if (auto *pMask = dynamic_cast<TextureSet *>(pChild))
                aSequence.push_back(pMask);
    }
    else
        aSequence.assign(m_aLayers.begin(), m_aLayers.end());
    // The moved layer is taken out before the target is looked up, so the position counts without
    // it. Moving A above C in A, B, C leaves B, C with the target at 1; the position is 2 and the
    // result B, C, A. With bBefore it is 1 and the result B, A, C.
    std::erase(aSequence, pSet);
    size_t iPosition = aSequence.size();
    for (size_t i = 0; i < aSequence.size(); ++i)
        if (aSequence[i] == pTargetSet)
            iPosition = bBefore ? i : i + 1;
    if (iPosition > aSequence.size())
        return;
    aSequence.insert(aSequence.begin() + std::ptrdiff_t(iPosition), pSet);
    if (pGroup)
    {
        for (TextureSet *pMask : aSequence)
            pGroup->RemoveChild(pMask);
        for (TextureSet *pMask : aSequence)
            pGroup->AddChild(pMask, false);
    }
    else
    {
        m_aLayers.Clear();
        for (TextureSet *pEntry : aSequence)
            m_aLayers.Add(pEntry);
    }
    // ReparentLayer has already run this once, but on the interim order; the active index has to
    // be found again in the final one.
    StructureChanged();
}

// Takes the layer out without deleting it, so the caller has to free it or put it elsewhere. The
// active state is tested against both the child and the top-level layer, because unlinking a layer
// whose mask is active also has to move the activation.
void TextureChannel::UnlinkLayer(kalvex::Layer *pLayer)
{
    auto *pSet = dynamic_cast<TextureSet *>(pLayer);
    if (!pSet || pLayer == BaseLayer())
        return;
    // The mix list may name the layer that is leaving, so it is emptied before the caller can
    // delete that layer.
    ClearComposites();
    if (TreeNode *pParent = pSet->Parent(); dynamic_cast<TextureSet *>(pParent))
        pParent->RemoveChild(pSet);
    else
        m_aLayers.Remove(pSet);
    pSet->SetOwnerChannel(nullptr);
    // The base layer takes over from an unlinked active layer; its paint buffer stops.
    if (pSet == m_pActiveChild || pSet == m_pActiveLayer)
        MakeActive(dynamic_cast<TextureSet *>(BaseLayer()));
    StructureChanged();
}

QString TextureChannel::Name()
{
    return m_pCompositePool->Name();
}

void TextureChannel::SetFileName(const QString &sFileName)
{
    if (!m_aLayers.ItemCount())
    {
        auto *pLayer = new TextureSet(this);
        pLayer->Initialize();
        pLayer->SetUsage(static_cast<enum Usage>(0));
        m_aLayers.Add(pLayer);
    }
    TextureSet *pBase = m_aLayers[0];
    pBase->SetFileName(sFileName);
    pBase->SetDirty(true);
    // Name() reads the composite pool, so a channel named "Wood" gives "Wood Background".
    pBase->SetName(QStringLiteral("%1 Background").arg(Name()));
    m_bNeedsRemix = true;
    m_pCompositePool->Reload();
}

void TextureChannel::Save(const QString &sFileName, const QString &sFormat, Material *pMaterial, bool)
{
    // With an empty stack nothing is written.
    if (m_aLayers.ItemCount())
        m_aLayers[0]->Save(sFileName, sFormat, pMaterial, false);
}

void TextureChannel::Reload()
{
    m_pCompositePool->Reload();
    for (TextureSet *pLayer : m_aLayers)
        pLayer->Reload();
}

unsigned TextureChannel::TileCount() const
{
    return m_pCompositePool->TileCount();
}

AxisAlignedBoundingBox TextureChannel::TileArea(unsigned iIndex)
{
    // A single layer needs no mixing, so the area comes from that layer's own pool.
    if (m_aLayers.ItemCount() == 1)
        return m_aLayers[0]->OwnPool()->TileArea(iIndex);
    return m_pCompositePool->TileArea(iIndex);
}

long long TextureChannel::GPUMemoryUsageInBytes() const
{
    if (m_iRenderMode != 1)
        return 0;
    long long iBytes = m_pCompositePool->GPUMemoryUsageInBytes();
    // Only entries of the mix list are counted: a layer that takes part just through a composite
    // adds nothing of its own.
    for (const TextureSet *pEntry : m_aMixList)
        iBytes += pEntry->GPUMemoryUsageInBytes();
    return iBytes;
}

void TextureChannel::SetName(const QString &sName)
{
    if (m_aLayers.ItemCount())
        m_aLayers[0]->SetName(QStringLiteral("%1 Background").arg(sName));
    // Name() answers from the pool, so the pool and the tree node must be renamed together or the
    // two names drift apart.
    m_pCompositePool->SetName(sName);
    TreeNode::SetName(sName);
}

void TextureChannel::SetVisible(bool bVisible)
{
    TreeNode::SetVisible(bVisible);
    // The loop starts at 1 to leave out the base layer, and it reaches top-level layers only;
    // masks are not in m_aLayers.
    for (uint32_t i = 1; i < m_aLayers.ItemCount(); ++i)
        m_aLayers[i]->SetVisible(bVisible);
    m_bNeedsRemix = true;
}

} // namespace kalvex
