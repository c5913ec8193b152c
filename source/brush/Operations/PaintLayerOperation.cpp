/*
 * Carries out one edit of a material's paint layers and rewrites the record so that the next run
 * takes the edit back. ExecuteAndInvert provides the view context, lets Perform choose the step by
 * m_iKind, then redraws and announces the result. The steps share the record's fields, whose
 * meaning follows the kind: m_pLayer is the layer to remove for a delete, but the layer to stand
 * after for an insert. A layer taken out by Delete waits in m_pHeldLayer until Insert puts it
 * back.
 */
#include "brush/Operations/PaintLayerOperation.h"
#include "brush/Operations/PaintLayerTree.h"

#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "LogFile.h"
#include "Material.h"
#include "TexturePool.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/SceneServices.h"
#include "render/ViewContextScope.h"

using namespace kalvex;

namespace Operations {

using paint::ChildLayer;
using paint::PoolOf;

PaintLayerOperation::PaintLayerOperation(Material *pMaterial, LayerContainer *pChannel, Layer *pLayer, const QString &sName,
                                         int iKind, const AxisAlignedBoundingBox &cTileArea)
    : m_pLayer(pLayer), m_pMaterial(pMaterial), m_pChannel(pChannel), m_cTileArea(cTileArea)
{
    SetPrefix(iKind, sName, true, 1.0f);
}

// The layer given here is the neighbour the new one goes after, not the one inserted; m_pHeldLayer
// is still empty, so Insert creates the layer itself.
PaintLayerOperation::PaintLayerOperation(Material *pMaterial, LayerContainer *pChannel, Layer *pLayer, const QString &sName,
                                         const QString &sFileName, Layer *pParent)
    : m_sFileName(sFileName), m_pLayer(pLayer), m_pParent(pParent), m_pMaterial(pMaterial), m_pChannel(pChannel)
{
    SetPrefix(kindInsert, sName, true, 1.0f);
}

PaintLayerOperation::PaintLayerOperation(Material *pMaterial, LayerContainer *pChannel, Layer *pLayer, int iKind,
                                         const QString &sName, bool bVisible, float fTransparency)
    : m_pLayer(pLayer), m_pMaterial(pMaterial), m_pChannel(pChannel)
{
    SetPrefix(iKind, sName, bVisible, fTransparency);
}

PaintLayerOperation::PaintLayerOperation(Material *pMaterial, LayerContainer *pChannel, Layer *pLayer, Layer *pSecondLayer,
                                         const QString &sName)
    : m_pLayer(pLayer), m_pMovedLayer(pSecondLayer), m_pMaterial(pMaterial), m_pChannel(pChannel)
{
    // The copy gets the visibility and transparency the source has when the record is made, not
    // when it runs.
    SetPrefix(kindDuplicate, sName, pLayer && pLayer->Visible(), pLayer ? pLayer->Transparency() : 0.0f);
}

// m_pSecondChannel is the channel the layer stands in and m_pChannel the one it goes to; each
// completed move swaps the two.
PaintLayerOperation::PaintLayerOperation(Material *pMaterial, LayerContainer *pSecondChannel, Layer *pMovedLayer,
                                         LayerContainer *pChannel, Layer *pLayer, Layer *pParent)
    : m_pLayer(pLayer), m_pParent(pParent), m_pMovedLayer(pMovedLayer), m_pMaterial(pMaterial), m_pChannel(pChannel),
      m_pSecondChannel(pSecondChannel)
{
    SetPrefix(kindMoveBetweenChannels, QString(), true, 1.0f);
}

void PaintLayerOperation::SetPrefix(int iKind, const QString &sName, bool bVisible, float fTransparency)
{
    m_iKind = iKind;
    m_sName = sName.trimmed();
    m_bVisible = bVisible;
    m_fTransparency = fTransparency;
}

PaintLayerOperation::~PaintLayerOperation() = default;

TexturePool *PaintLayerOperation::ChannelPool() const
{
    // Null both for no channel and for a channel that is not a texture pool, so callers test the
    // result.
    return dynamic_cast<TexturePool *>(m_pChannel);
}

void PaintLayerOperation::MarkChannel() const
{
    if (TexturePool *pPool = ChannelPool())
    {
        pPool->SetDirty(true);
        if (pPool->RenderMode() != 1)
            pPool->SetRenderMode(1);
    }
}

bool PaintLayerOperation::ExecuteAndInvert()
{
    // Kept because Perform rewrites m_iKind: a finished insert already reads kindDelete, and the
    // events below would announce a removal.
    const int iEntryKind = m_iKind;
    {
        // The merges draw through the layer mixer, whose programs and framebuffer belong to
        // the view's context; a command may come while the window's context is current, or none.
        const kalvex::detail::ViewContextScope cContext;
        if (!Perform())
            return false;
    }
    kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
    // Setting the transparency leaves the kind as it was, so m_iKind can still be tested after
    // Perform.
    if (m_bAnnounce && m_iKind != kindSetTransparency)
    {
        if (m_pMaterial)
            m_pMaterial->ContentChanged();
        kalvex::detail::DialogServices::Current().RefreshSceneInfo();
    }
    // A merge puts one layer in place of two and so counts as a removal; its undo counts as an
    // addition.
    if (iEntryKind == kindDelete || iEntryKind == kindMerge)
        Kernel()->m_ePaintLayerRemoved.Trigger();
    else if (iEntryKind == kindInsert || iEntryKind == kindUnmerge || iEntryKind == kindDuplicate)
        Kernel()->m_ePaintLayerAdded.Trigger();
    return true;
}

// False comes only from kind 0 and from a move that lacks a layer or channel. The other kinds
// answer true even when a null check skips their work, so true does not prove that the stack
// changed.
bool PaintLayerOperation::Perform()
{
    // Every kind that acts on the stack needs the channel as well: a record whose channel
    // name no longer resolves changes nothing.
    const bool bStack = m_pMaterial && m_pChannel;
    switch (m_iKind)
    {
    case 0:
        return false;
    case kindDelete:
        if (bStack && m_pLayer)
        {
            // Logged before the step runs, because Delete changes m_iKind and the text would then
            // name the inverse.
            utils::LogFile::Log(LogText(m_iKind));
            Delete();
        }
        return true;
    case kindInsert:
        if (bStack)
        {
            utils::LogFile::Log(QStringLiteral("PaintLayerOperation: Execute Insert new layer\n"));
            Insert();
        }
        return true;
    case kindFlatten:
        if (m_pMaterial && m_pLayer)
            utils::LogFile::Log(LogText(m_iKind));
        return true;
    case kindUnflatten:
        if (m_pMaterial)
            utils::LogFile::Log(LogText(m_iKind));
        return true;
    case kindMerge:
        if (bStack && m_pLayer)
        {
            utils::LogFile::Log(LogText(m_iKind));
            Merge();
        }
        return true;
    case kindUnmerge:
        if (m_pChannel)
        {
            utils::LogFile::Log(LogText(m_iKind));
            Unmerge();
        }
        return true;
    case kindDuplicate:
        if (bStack && m_pLayer)
        {
            utils::LogFile::Log(LogText(m_iKind));
            Duplicate();
        }
        return true;
    case kindSelect:
        if (bStack && m_pLayer)
        {
            utils::LogFile::Log(LogText(m_iKind));
            Select();
        }
        return true;
    case kindSetTransparency:
        if (m_pLayer)
        {
            utils::LogFile::Log(LogText(m_iKind));
            // A swap that is its own inverse, so the kind stays: with the layer at 1.0 and 0.4
            // stored, the layer gets 0.4 and the record keeps 1.0 for the next run. Visibility and
            // name work the same way.
            const float fPrevious = m_pLayer->Transparency();
            m_pLayer->SetTransparency(m_fTransparency);
            m_fTransparency = fPrevious;
        }
        return true;
    case kindSetVisibility:
        if (m_pLayer)
        {
            utils::LogFile::Log(LogText(m_iKind));
            const bool bPrevious = m_pLayer->Visible();
            m_pLayer->SetVisible(m_bVisible);
            m_bVisible = bPrevious;
        }
        return true;
    case kindRename:
        if (m_pLayer)
        {
            utils::LogFile::Log(LogText(m_iKind));
            const QString sPrevious = m_pLayer->Name();
            m_pLayer->SetName(m_sName);
            m_sName = sPrevious;
        }
        return true;
    case kindResetTransparency:
        if (m_pMaterial && m_pLayer)
            utils::LogFile::Log(LogText(m_iKind));
        return true;
    case kindRestoreTransparency:
        utils::LogFile::Log(LogText(m_iKind));
        return true;
    case kindMoveBetweenChannels:
        if (!bStack || !m_pSecondChannel || !m_pMovedLayer)
            return false;
        MoveBetweenChannels();
        return true;
    case kindSaveTile:
        if (m_pMaterial && m_pLayer)
        {
            utils::LogFile::Log(QStringLiteral("Save Layer Tile to temp file\n"));
            SaveTile();
        }
        return true;
    case kindRestoreTile:
        if (m_pMaterial && m_pLayer)
        {
            utils::LogFile::Log(QStringLiteral("Restore Layer Tile from temp file\n"));
            RestoreTile();
        }
        return true;
    case kindMergeIntoParent:
        MergeIntoParent();
        return true;
    case kindUnmergeFromParent:
        // UnmergeFromParent dereferences the parent when it puts the child back, so a record
        // without one must stop here.
        if (m_pParent)
            UnmergeFromParent();
        return true;
    default:
        return true;
    }
}

void PaintLayerOperation::Delete()
{
    Layer *pLayer = m_pLayer;
    m_iKind = kindInsert;
    m_sName = pLayer->Name();
    m_fTransparency = pLayer->Transparency();
    m_bVisible = pLayer->Visible();
    // The old place is recorded as a neighbour or a parent, not as an index. This has to happen
    // before UnlinkLayer, while the layer can still be found in the list or among its siblings.
    if (TexturePool *pPool = PoolOf(pLayer))
    {
        if (pPool->Usage() == 0)
        {
            const unsigned iIndex = m_pChannel->LayerIndex(pLayer);
            // A layer at index 3 is remembered by the layer at 2, which Insert puts it after.
            // Index 0 and the not-found value ~0u give null, since neither has a layer before it.
            m_pLayer = iIndex != ~0u && iIndex > 0 ? m_pChannel->Layer(iIndex - 1) : nullptr;
            m_pParent = nullptr;
        }
        else if (pPool->Usage() == 1)
        {
            m_pParent = dynamic_cast<Layer *>(pLayer->Parent());
            m_pLayer = nullptr;
            // Stops at the layer itself, leaving its previous sibling in m_pLayer. For children A,
            // B, C and a delete of C that is B; for A it stays null, which tells Insert to use the
            // first place under m_pParent.
            for (unsigned i = 0; m_pParent; ++i)
            {
                Layer *pChild = ChildLayer(*m_pParent, i);
                if (!pChild || pChild == pLayer)
                    break;
                m_pLayer = pChild;
            }
        }
    }
    m_sFileName.clear();
    m_pChannel->UnlinkLayer(pLayer);
    // Unlinked but not destroyed: Insert brings back this same object with its content.
    m_pHeldLayer = pLayer;
    if (TexturePool *pChannel = ChannelPool())
        pChannel->SetDirty(true);
}

void PaintLayerOperation::Insert()
{
    // A held layer means an earlier Delete is being undone; without one this is a first insert and
    // a layer is created.
    Layer *pLayer = m_pHeldLayer;
    const bool bNew = !pLayer;
    if (pLayer)
        m_pChannel->AddLayer(pLayer);
    else
        pLayer = m_pChannel->CreateLayer();
    TexturePool *pPool = PoolOf(pLayer);
    if (!pPool)
        return;
    pLayer->SetTransparency(m_fTransparency);
    pLayer->SetVisible(m_bVisible);
    // A parent or neighbour that has left this channel is ignored. Re-parenting comes before the
    // move because it makes the layer the first child, which would undo a place already chosen.
    if (m_pParent && m_pParent->Container() == m_pChannel)
        m_pChannel->ReparentLayer(pLayer, m_pParent);
    if (m_pLayer && m_pLayer->Container() == m_pChannel)
        m_pChannel->MoveLayer(pLayer, m_pLayer, false);
    else if (!m_pLayer && m_pParent)
        if (auto *pFirst = dynamic_cast<Layer *>(m_pParent->ChildByClass(Layer::StaticClass(), false)); pFirst && pFirst != pLayer)
            m_pChannel->MoveLayer(pLayer, pFirst, true);
    // Only a created layer needs these; one that was held still has its own file, name and blend
    // mode.
    if (bNew)
    {
        pPool->SetFileName(m_sFileName);
        pLayer->SetName(m_sName);
        pPool->SetBlendMode(m_iBlendMode);
    }
    pPool->SetDirty(true);
    MarkChannel();
    m_pLayer = pLayer;
    m_iKind = kindDelete;
    // The stack has the layer again, and m_pLayer names it for the next Delete.
    m_pHeldLayer = nullptr;
}

void PaintLayerOperation::Duplicate()
{
    Layer *pCopy = m_pChannel->CreateLayer();
    TexturePool *pCopyPool = PoolOf(pCopy);
    if (!pCopyPool)
        return;
    TexturePool *pSource = PoolOf(m_pLayer);
    // The whole pool is assigned first, so that the single properties set below are the ones that
    // last.
    if (pSource)
        *pCopyPool = *pSource;
    pCopy->SetTransparency(m_fTransparency);
    pCopy->SetVisible(m_bVisible);
    pCopy->SetLocked(m_pLayer->Locked());
    if (pSource)
        pCopyPool->SetBlendMode(pSource->BlendMode());
    if (m_pLayer->Container() == m_pChannel)
        m_pChannel->MoveLayer(pCopy, m_pLayer, false);
    pCopy->SetName(m_sName);
    pCopyPool->SetDirty(true);
    MarkChannel();
    m_pLayer = pCopy;
    // The undo is a plain delete, which in turn becomes an insert of the held copy. A redo
    // therefore returns the same copy and does not duplicate the source again.
    m_iKind = kindDelete;
}

void PaintLayerOperation::Select()
{
    // Read before the loop, which may reset this channel's active layer along with those of the
    // material's other layer containers.
    Layer *pPrevious = m_pChannel->ActiveLayer();
    for (unsigned i = 0; i < m_pMaterial->TextureCount(); ++i)
        if (auto *pStack = dynamic_cast<LayerContainer *>(m_pMaterial->Texture(i)))
            pStack->SetActiveLayer(pStack->BaseLayer());
    m_pChannel->SetActiveLayer(m_pLayer);
    m_pLayer = pPrevious;
}

void PaintLayerOperation::MoveBetweenChannels()
{
    Layer *pMoved = m_pMovedLayer;
    Layer *pNeighbour = nullptr;
    const unsigned iCount = m_pSecondChannel->LayerCount();
    // Starts at 1 because index 0 has no layer before it. A layer not found here falls back on its
    // previous sibling in the tree; both lookups must come before the layer is detached.
    for (unsigned i = 1; iCount > 1 && i < iCount && !pNeighbour; ++i)
        if (m_pSecondChannel->Layer(i) == pMoved)
            pNeighbour = m_pSecondChannel->Layer(i - 1);
    if (!pNeighbour)
        pNeighbour = dynamic_cast<Layer *>(pMoved->PrevSibling());
    auto *pPreviousParent = dynamic_cast<Layer *>(pMoved->Parent());

    if (m_pChannel != m_pSecondChannel)
    {
        if (TreeNode *pTreeParent = pMoved->Parent())
            pTreeParent->RemoveChild(pMoved);
        else
            m_pSecondChannel->UnlinkLayer(pMoved);
        m_pChannel->AddLayer(pMoved);
    }
    // Four targets: the same layer as neighbour and parent makes the moved one its child, a
    // neighbour alone puts it after that one, neither puts it after layer 0, and a parent alone
    // makes it the first child.
    if (m_pLayer && m_pLayer == m_pParent)
        m_pChannel->ReparentLayer(pMoved, m_pParent);
    else if (m_pLayer)
        m_pChannel->MoveLayer(pMoved, m_pLayer, false);
    else if (!m_pParent)
        m_pChannel->MoveLayer(pMoved, m_pChannel->Layer(0), false);
    else
    {
        m_pChannel->ReparentLayer(pMoved, m_pParent);
        if (Layer *pFirst = ChildLayer(*m_pParent, 0); pFirst && pFirst != pMoved)
            m_pChannel->MoveLayer(pMoved, pFirst, true);
    }
    // After a move from A to B, m_pChannel is A and m_pSecondChannel is B, so with the old
    // neighbour and parent stored below the same kind moves the layer back.
    std::swap(m_pChannel, m_pSecondChannel);
    m_pParent = pPreviousParent;
    m_pLayer = pNeighbour;
}

} // namespace Operations
