// The paint page's merges: every visible layer into one, a mask into its layer, and a layer's
// masks into one. Each is one undo step; a record that fails or changes nothing takes the
// step back, so the stack is never left half merged.
#include "gui/layers/CombinedLayerDialog.h"

#include "ApplicationResources.h"
#include "Error.h"
#include "Kernel.h"
#include "Layer.h"
#include "ScriptWriter.h"
#include "brush/Operations/PaintLayerOperation.h"
#include "gui/layers/LayerPanelSupport.h"
#include "interaction/GUIInterface.h"

#include <QtWidgets/QMessageBox>

namespace GUI {
namespace {

using Operations::LayerOperation;
using Operations::PaintLayerOperation;

using LayerPanel::PanelServices;
using LayerPanel::Status;

/// The child layers (masks) of the layer, in order.
QList<kalvex::Layer *> ChildLayers(const kalvex::Layer &cLayer)
{
    // The list is a snapshot, so callers can merge or delete masks while they walk it. Its
    // pointers may be out of date after such a change, which is why OnMergeVisiblePaint fetches it
    // again.
    QList<kalvex::Layer *> aChildren;
    for (unsigned i = 0;; ++i)
    {
        auto *pChild = dynamic_cast<kalvex::Layer *>(cLayer.ChildByClass(kalvex::Layer::StaticClass(), i));
        if (!pChild)
            return aChildren;
        aChildren << pChild;
    }
}

/// The kind a record of the kind turns into once it has changed the stack.
int PerformedKind(int iKind)
{
    // StoreMergeRecord compares a stored record with this result. A merge that took effect reads
    // as kindUnmerge afterwards; one that still reads kindMerge changed nothing. Kinds without a
    // case are expected to stay as they are.
    switch (iKind)
    {
    case LayerOperation::kindMerge:
        return LayerOperation::kindUnmerge;
    case LayerOperation::kindDelete:
        return LayerOperation::kindInsert;
    case PaintLayerOperation::kindMergeIntoParent:
        return PaintLayerOperation::kindUnmergeFromParent;
    default:
        return iKind;
    }
}

/// Clears the rebuild guard when the command ends, whichever way.
class RebuildGuard
{
public:
    explicit RebuildGuard(bool &bRebuilding) : m_bRebuilding(bRebuilding) { m_bRebuilding = true; }
    // Sets the flag to false rather than to its earlier value, so guards on the same flag must not
    // be nested.
    ~RebuildGuard() { m_bRebuilding = false; }
    // A copy would clear the flag at its own end while the command is still running.
    RebuildGuard(const RebuildGuard &) = delete;
    RebuildGuard &operator=(const RebuildGuard &) = delete;

private:
    bool &m_bRebuilding;
};

} // namespace

// Stores a silent selection as part of the running command. ioStored says whether the command has
// stored a record yet; it is passed on to StoreOperation and set on success, and a failed
// selection leaves it as it was. A null layer is stored with a null container.
void CombinedLayerDialog::StoreSelect(kalvex::Layer *pLayer, bool &ioStored)
{
    PaintLayerOperation cSelect(material.Value(), pLayer ? pLayer->Container() : nullptr, pLayer,
                                LayerOperation::kindSelect, QString(), true, 1.0f);
    cSelect.m_bAnnounce = false;
    if (PanelServices().StoreOperation(&cSelect, true, ioStored, true))
        ioStored = true;
}

// Stores one merge or delete record and checks that it really took effect. On false the whole
// command has been undone, the panel refreshed and the user told, so the caller must return at
// once and use none of its layer pointers.
bool CombinedLayerDialog::StoreMergeRecord(PaintLayerOperation &cRecord, bool &ioStored)
{
    // Worked out before storing, because a record that takes effect changes its own kind.
    const int iExpected = PerformedKind(cRecord.m_iKind);
    cRecord.m_bAnnounce = false;
    bool bStoredNow = false;
    try
    {
        bStoredNow = PanelServices().StoreOperation(&cRecord, true, ioStored, true);
    }
    catch (kalvex::Error *pError)
    {
        // A merge that cannot make its pixels ends like one that ran out of memory.
        kalvex::Kernel()->Log(pError->Message() + QLatin1Char('\n'));
        // The error arrives as a pointer and is released here, so its message has to be read
        // first. bStoredNow is still false, which leads into the failure path below.
        pError->Discard();
    }
    // Being stored is not enough: the kind must have turned as well, or the record counts as
    // failed.
    if (bStoredNow && cRecord.m_iKind == iExpected)
    {
        ioStored = true;
        return true;
    }
    // Take back what this command changed so far, show the stack as it is again, then say why.
    if (bStoredNow || ioStored)
        LayerPanel::UndoLastStep();
    ioStored = false;
    // The caller's RebuildGuard is still alive at this point, so the flag is cleared by hand to
    // let the refresh run with it off.
    rebuilding = false;
    RefreshAll(1);
    kalvex::Kernel()->MessageBox(kalvex::Kernel::mtCritical, kalvex::ApplicationTitle(),
                                 tr("ERROR: Unable to complete operation due to memory shortage"), int(QMessageBox::Ok));
    if (Interface *pInterface = Interface::Current())
        pInterface->ClearHeldButtons();
    return false;
}

// Keeps one target, the first visible layer, and merges one more visible layer per pass. The
// result of each merge becomes the next target, until no other visible layer is left. The result
// then gets the name of the layer that was active, moves to the nearest hidden layer if there is
// one, and is selected.
void CombinedLayerDialog::OnMergeVisiblePaint()
{
    kalvex::ScriptWriter::MergeVisiblePaint();
    kalvex::Layer *pActive = PanelServices().ActivePaintLayer();
    if (!pActive)
        return;
    UnsoloPaintLayers(currentModel, false);
    bool bStored = false;
    // When a mask is active, its parent layer takes its place, since only whole layers are merged
    // here.
    if (auto *pParent = dynamic_cast<kalvex::Layer *>(pActive->Parent()))
    {
        pActive = pParent;
        StoreSelect(pActive, bStored);
    }
    kalvex::LayerContainer *pChannel = pActive->Container();
    if (!pChannel)
        return;
    // Finds the nearest hidden layer from the active one down to index 2, the active one included.
    // With the active layer at 5 and layers 4 and 2 hidden, 4 is taken. An index of ~0u means the
    // layer was not found. The merge loop passes over hidden layers, so the pointer can still be
    // used afterwards.
    kalvex::Layer *pMoveTarget = nullptr;
    for (unsigned i = pChannel->LayerIndex(pActive); i != ~0u && i > 1 && !pMoveTarget; --i)
        if (kalvex::Layer *pLayer = pChannel->Layer(i); pLayer && !pLayer->Visible())
            pMoveTarget = pLayer;
    // Copied now, because the active layer may be merged away before the rename.
    const QString sKeptName = pActive->Name();

    kalvex::Layer *pTarget = nullptr;
    // Starts at 1, as the merge loop does, so the layer at index 0 takes no part.
    for (unsigned i = 1; i < pChannel->LayerCount() && !pTarget; ++i)
        if (kalvex::Layer *pLayer = pChannel->Layer(i); pLayer && pLayer->Visible())
            pTarget = pLayer;
    if (!pTarget)
        return;
    StoreSelect(pTarget, bStored);

    {
        RebuildGuard cGuard(rebuilding);
        bool bAsk = true;
        for (;;)
        {
            // Fetched anew in each pass, because pTarget is replaced by the result of the last
            // merge.
            pChannel = pTarget->Container();
            paintChannel = pChannel;
            if (!pChannel || pChannel->LayerCount() < 2)
                break;
            kalvex::Layer *pNext = nullptr;
            // Stops at the first visible layer that is not the target. Every visible layer met on
            // the way, the target included, first has its masks merged into it, so the layer merge
            // below works on layers without masks.
            for (unsigned i = 1; i < pChannel->LayerCount() && !pNext; ++i)
            {
                kalvex::Layer *p = pChannel->Layer(i);
                if (!p || !p->Visible())
                    continue;
                // Working on the masks moves the selection, so the active layer is remembered and
                // selected again afterwards.
                kalvex::Layer *pRemembered = pChannel->ActiveLayer();
                const QList<kalvex::Layer *> aMasks = ChildLayers(*p);
                if (!aMasks.isEmpty())
                {
                    StoreSelect(aMasks.front(), bStored);
                    for (qsizetype m = 1; m < aMasks.size(); ++m)
                    {
                        // Visible masks are merged; hidden ones are deleted, so they leave no
                        // trace in the result.
                        PaintLayerOperation cRecord(material.Value(), pChannel, aMasks[m],
                                                    aMasks[m]->Visible() ? LayerOperation::kindMerge
                                                                         : LayerOperation::kindDelete,
                                                    QString(), true, 1.0f);
                        if (!StoreMergeRecord(cRecord, bStored))
                            return;
                    }
                    // The masks are listed again because the merges above may have replaced the
                    // ones in aMasks.
                    if (const QList<kalvex::Layer *> aLeft = ChildLayers(*p); !aLeft.isEmpty())
                    {
                        PaintLayerOperation cApply(material.Value(), pChannel, aLeft.front(),
                                                   PaintLayerOperation::kindMergeIntoParent, QString(), true, 1.0f);
                        if (!StoreMergeRecord(cApply, bStored))
                            return;
                    }
                    StoreSelect(pRemembered, bStored);
                }
                if (p != pTarget)
                    pNext = p;
            }
            if (!pNext)
                break;
            PaintLayerOperation cMerge(material.Value(), pChannel, pNext, LayerOperation::kindMerge, QString(), true, 1.0f);
            if (!StoreMergeRecord(cMerge, bStored))
                return;
            // Asked after a merge, when there is a step to take back, and at most once: a Yes
            // clears bAsk for the remaining passes.
            if (bAsk && IsVideoMemoryShort(0))
            {
                if (kalvex::Kernel()->MessageBox(kalvex::Kernel::mtWarning, tr("Warning"),
                                                 tr("Video memory is running low. If you choose to continue, the merge "
                                                    "operation may be slow.Tip: Hide layers in other paint channels "
                                                    "before merging layers.\nContinue with merge?"),
                                                 int(QMessageBox::Yes | QMessageBox::No)) != QMessageBox::Yes)
                {
                    // cGuard is still in scope, so the flag is cleared by hand before the refresh.
                    // The undo drops all merges made so far, not just the last.
                    rebuilding = false;
                    LayerPanel::UndoLastStep();
                    RefreshAll(1);
                    return;
                }
                bAsk = false;
            }
            // The record hands back the merged layer. The earlier target and pNext must not be
            // used after this.
            pTarget = cMerge.m_pLayer;
        }
    }

    PaintLayerOperation cRename(material.Value(), pTarget->Container(), pTarget, LayerOperation::kindRename, sKeptName,
                                true, 1.0f);
    cRename.m_bAnnounce = false;
    PanelServices().StoreOperation(&cRename, true, bStored, true);
    bStored = true;
    if (pMoveTarget && pMoveTarget->Container())
    {
        // The null parent makes the result a layer of its own rather than a mask under another
        // layer.
        PaintLayerOperation cMove(material.Value(), pTarget->Container(), pTarget, pMoveTarget->Container(), pMoveTarget,
                                  nullptr);
        cMove.m_bAnnounce = false;
        PanelServices().StoreOperation(&cMove, true, true, true);
    }
    StoreSelect(pTarget, bStored);
    RefreshAll(1);
}

void CombinedLayerDialog::OnMergeIntoParentPaint()
{
    kalvex::Layer *pActive = PanelServices().ActivePaintLayer();
    // Only a mask has a layer as its parent, so for an ordinary layer the command ends here.
    auto *pParent = pActive ? dynamic_cast<kalvex::Layer *>(pActive->Parent()) : nullptr;
    if (!pParent)
        return;
    UnsoloPaintLayers(currentModel, false);
    PaintLayerOperation cApply(material.Value(), pActive->Container(), pActive, PaintLayerOperation::kindMergeIntoParent,
                               QString(), true, 1.0f);
    if (!PanelServices().StoreOperation(&cApply, true, false, true))
        return;
    // The merged mask is gone, so the parent is selected. Passing true as the third argument joins
    // this record to the merge, which passed false to begin the step.
    PaintLayerOperation cSelect(material.Value(), pParent->Container(), pParent, LayerOperation::kindSelect, QString(),
                                true, 1.0f);
    PanelServices().StoreOperation(&cSelect, true, true, true);
    RefreshAll(1);
}

// Takes the first visible mask as the result, works through the masks after it, then deletes those
// before it. With A hidden, B visible, C hidden and D visible: B is chosen, C deleted, D merged,
// and A deleted last.
void CombinedLayerDialog::OnMergeMaskLayersPaint()
{
    kalvex::Layer *pLayer = PanelServices().ActivePaintLayer();
    if (!pLayer)
        return;
    // Usage 1 marks a mask here, so the work moves up to the layer that owns it. A mask without
    // such a parent gives null and leads to the message below.
    if (auto *pTexture = dynamic_cast<kalvex::TexturePool *>(pLayer); pTexture && pTexture->Usage() == 1)
        pLayer = dynamic_cast<kalvex::Layer *>(pLayer->Parent());
    if (!pLayer)
    {
        Status(tr("Please select a paint layer or a layer mask first."), kalvex::Kernel::stError);
        return;
    }
    UnsoloPaintLayers(currentModel, false);
    kalvex::Layer *pResult = nullptr;
    for (kalvex::Layer *pMask : ChildLayers(*pLayer))
        if (pMask->Visible())
        {
            pResult = pMask;
            break;
        }
    if (!pResult)
    {
        Status(tr("Please select a visible layer mask first."), kalvex::Kernel::stError);
        return;
    }
    {
        RebuildGuard cGuard(rebuilding);
        bool bStored = false;
        StoreSelect(pResult, bStored);
        kalvex::LayerContainer *pChannel = pResult->Container();
        // Each successful record takes the sibling out of the row, which is what brings the loop
        // to its end; a failure returns.
        while (auto *pSibling = dynamic_cast<kalvex::Layer *>(pResult->NextSibling()))
        {
            PaintLayerOperation cRecord(material.Value(), pChannel, pSibling,
                                        pSibling->Visible() ? LayerOperation::kindMerge : LayerOperation::kindDelete,
                                        QString(), true, 1.0f);
            // Read before storing, because a merge that succeeds no longer has kindMerge
            // afterwards.
            const bool bMerge = cRecord.m_iKind == LayerOperation::kindMerge;
            if (!StoreMergeRecord(cRecord, bStored))
                return;
            // A merge yields a new result layer, and the next sibling must be asked of that one. A
            // deletion leaves pResult as it is.
            if (bMerge)
                pResult = cRecord.m_pLayer;
            if (!pResult)
                return;
        }
        // pResult was the first visible mask, so all masks before it were hidden and can be
        // deleted without losing visible paint.
        while (auto *pSibling = dynamic_cast<kalvex::Layer *>(pResult->PrevSibling()))
        {
            PaintLayerOperation cDelete(material.Value(), pChannel, pSibling, LayerOperation::kindDelete, QString(), true,
                                        1.0f);
            if (!StoreMergeRecord(cDelete, bStored))
                return;
        }
    }
    // Runs after the guard's block has closed, so the rebuild flag is already off.
    RefreshAll(1);
}

} // namespace GUI
