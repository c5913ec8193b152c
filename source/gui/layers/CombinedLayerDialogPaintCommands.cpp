// The paint page's delete and duplicate of the current row's layer. Each command is one undo
// step: its first record starts the step and the others are chained to it.
#include "gui/layers/CombinedLayerDialog.h"

#include "Error.h"
#include "Kernel.h"
#include "Layer.h"
#include "ScriptWriter.h"
#include "brush/Operations/PaintLayerOperation.h"
#include "gui/layers/LayerModel.h"
#include "gui/layers/LayerPanelSupport.h"
#include "gui/layers/LayerView.h"

namespace GUI {
namespace {

using Operations::LayerOperation;
using Operations::PaintLayerOperation;

using LayerPanel::PanelServices;
using LayerPanel::Status;

// Deletes or duplicates the layer at the paint view's current row, each as a chain of
// PaintLayerOperation records. A delete first moves the selection if the layer is the active one,
// using NextPaintRowAfterDelete while the rows are still in place, then removes the masks and last
// the layer. A duplicate finds a free name, stores the copy and then a selection of it. The flag
// given with each record tells whether it joins the running undo step, so the order of the records
// matters.
constexpr int s_iMaxCopyNumber = 99998;

/// The first child layer of the layer; null when it has none.
kalvex::Layer *FirstChildLayer(const kalvex::Layer &cLayer)
{
    // Index 0 is asked for each time, so a caller that deletes the result gets the next mask on
    // its next call.
    return dynamic_cast<kalvex::Layer *>(cLayer.ChildByClass(kalvex::Layer::StaticClass(), 0u));
}

/// Whether the layer is the one deleted or lies below it (one of its masks).
bool IsDeletedOrBelow(const kalvex::Layer *pLayer, const kalvex::Layer &cDeleted)
{
    // The walk starts at the layer itself, so the deleted layer counts too; a null layer gives
    // false.
    for (const kalvex::TreeNode *p = pLayer; p; p = p->Parent())
        if (p == &cDeleted)
            return true;
    return false;
}

} // namespace

// Must run before the delete, since it reads the deleted row's siblings and parent from the model.
// An invalid result means that no row qualifies, and the caller then falls back to a base layer.
QModelIndex CombinedLayerDialog::NextPaintRowAfterDelete(const LayerModel &cModel, const QModelIndex &cDeleted)
{
    const kalvex::Layer *pDeleted = cModel.layer(cDeleted);
    auto *pPool = dynamic_cast<kalvex::TexturePool *>(cModel.layer(cDeleted));
    if (!pDeleted || !pPool)
        return QModelIndex();
    const QModelIndex cParent = cDeleted.parent();
    const int iSiblings = cModel.rowCount(cParent);
    QModelIndex cChosen;
    int k = 0;
    if (iSiblings == 1)
    {
        if (pPool->Usage() == 1)
        {
            // The only mask hands the selection to its layer. With k at -1, a search among that
            // layer's siblings would begin at row 0.
            cChosen = cParent;
            k = -1;
        }
        else if (pPool->Usage() == 0)
        {
            const QModelIndex cTop = cParent.parent();
            const int iTops = cModel.rowCount(cTop);
            // The only layer of a channel passes on to the first row of the next top row, wrapping
            // at the end: from row 2 of 3, (2 + 1) % 3 gives row 0. With a single top row this
            // leads back to the deleted row, which the check below turns down.
            cChosen = iTops > 0 ? cModel.index(0, 0, cModel.index((cParent.row() + 1) % iTops, 0, cTop)) : QModelIndex();
        }
        else
            throw (new kalvex::Error(QString(), kalvex::Error::ecGeneral, "GUI::CombinedLayerDialog::OnDeleteItemPaint",
                                     "CombinedLayerDialogPaintCommands", __LINE__))
                ->Format(QStringLiteral("Not Implement yet."));
    }
    else
        cChosen = cDeleted.sibling(cDeleted.row() == iSiblings - 1 ? cDeleted.row() - 1 : cDeleted.row() + 1, 0);
    if (k == 0 && cChosen.isValid())
        k = cChosen.row();

    const auto qualifies = [&](const QModelIndex &cRow) {
        const kalvex::Layer *pLayer = cRow.isValid() ? cModel.layer(cRow) : nullptr;
        return pLayer && !IsDeletedOrBelow(pLayer, *pDeleted);
    };
    if (qualifies(cChosen))
        return cChosen;
    if (!cChosen.isValid())
        return QModelIndex();
    const QModelIndex cTrialParent = cChosen.parent();
    const int iRows = cModel.rowCount(cTrialParent);
    for (int j = 1; j <= iRows; ++j)
    {
        // Goes round the siblings once, starting after the chosen row and ending on it: with k = 2
        // and 4 rows it tries 3, 0, 1, 2.
        const QModelIndex cRow = cModel.index(((k + j) % iRows + iRows) % iRows, 0, cTrialParent);
        if (qualifies(cRow))
            return cRow;
    }
    return QModelIndex();
}

void CombinedLayerDialog::OnDeleteItemPaint()
{
    UnsoloPaintLayers(currentModel, false);
    const QModelIndex cCurrent = paintView->currentIndex().siblingAtColumn(0);
    kalvex::Layer *pLayer = cCurrent.isValid() ? currentModel->layer(cCurrent) : nullptr;
    if (!pLayer)
        return;
    kalvex::LayerContainer *pChannel = pLayer->Container();
    paintChannel = pChannel;
    paintView->closeCurrentEditor();
    // Taken before anything is deleted, while the count and the parent still describe the channel
    // as it was. A mask has a layer as its parent and so never triggers the reset.
    const bool bResetChannel =
        pChannel && pChannel->LayerCount() == 2 && !dynamic_cast<kalvex::Layer *>(pLayer->Parent());

    bool bStored = false;
    if (pLayer == PanelServices().ActivePaintLayer())
    {
        kalvex::ScriptWriter::DeletePaintLayer();
        const QModelIndex cNext = NextPaintRowAfterDelete(*currentModel, cCurrent);
        kalvex::Layer *pNext = cNext.isValid() ? currentModel->layer(cNext) : nullptr;
        // When no row qualifies, every channel falls back to its base layer.
        kalvex::LayerContainer *pNextChannel = pNext ? pNext->Container() : pChannel;
        if (!pNext && pNextChannel)
            pNext = pNextChannel->BaseLayer();
        PaintLayerOperation cSelect(material.Value(), pNextChannel, pNext, LayerOperation::kindSelect, QString(), true, 1.0f);
        StoreQuiet(cSelect, false);
        bStored = true;
    }
    // A delete that was carried out leaves its record turned into an insert, ready for undo. Any
    // other outcome must end the loop, because the same mask would still be the first child and be
    // fetched for ever.
    while (kalvex::Layer *pMask = FirstChildLayer(*pLayer))
    {
        PaintLayerOperation cDelete(material.Value(), pChannel, pMask, LayerOperation::kindDelete, QString(), true, 1.0f);
        if (!StoreQuiet(cDelete, bStored) || cDelete.m_iKind != LayerOperation::kindInsert)
            break;
        bStored = true;
    }
    // bStored is still false here if the layer was not active and no mask was removed; this record
    // then starts the undo step itself.
    PaintLayerOperation cDelete(material.Value(), pChannel, pLayer, LayerOperation::kindDelete, QString(), true, 1.0f);
    StoreQuiet(cDelete, bStored);
    if (bResetChannel)
        if (auto *pPool = dynamic_cast<kalvex::TexturePool *>(pChannel))
        {
            pPool->SetRenderMode(0);
            pPool->Reload();
        }
}

void CombinedLayerDialog::OnDuplicatePaint()
{
    UnsoloPaintLayers(currentModel, false);
    kalvex::ScriptWriter::DuplicatePaintLayers();
    const QModelIndex cCurrent = paintView->currentIndex().siblingAtColumn(0);
    kalvex::Layer *pSource = cCurrent.isValid() ? currentModel->layer(cCurrent) : nullptr;
    if (!pSource)
        return;
    kalvex::Material *pMaterial = material.Value();
    // Without a current channel the material's first texture serves, provided it is a layer
    // container.
    if (!paintChannel.Value() && pMaterial && pMaterial->TextureCount() > 0)
        paintChannel = dynamic_cast<kalvex::LayerContainer *>(pMaterial->Texture(0));
    QString sName = pSource->Name() + QStringLiteral(" copy");
    if (paintModel->hasLayerNamed(sName, QModelIndex()))
    {
        const QString sBase = sName;
        sName.clear();
        // An empty sName means that nothing free has been found yet. With "Skin copy" and "Skin
        // copy 2" taken, the loop stops at "Skin copy 3".
        for (int n = 2; n <= s_iMaxCopyNumber && sName.isEmpty(); ++n)
            if (const QString sTry = sBase + QStringLiteral(" %1").arg(n); !paintModel->hasLayerNamed(sTry, QModelIndex()))
                sName = sTry;
        if (sName.isEmpty())
        {
            Status(tr("Cannot duplicate layer"), kalvex::Kernel::stError);
            return;
        }
    }
    PaintLayerOperation cDuplicate(pMaterial, paintChannel.Value(), pSource, nullptr, sName);
    // A record that still holds the source, or no layer, made no copy, so there is nothing new to
    // select.
    if (PanelServices().StoreOperation(&cDuplicate, true, false, true) && cDuplicate.m_pLayer != pSource &&
        cDuplicate.m_pLayer)
    {
        PaintLayerOperation cSelect(pMaterial, cDuplicate.m_pLayer->Container(), cDuplicate.m_pLayer,
                                    LayerOperation::kindSelect, QString(), true, 1.0f);
        PanelServices().StoreOperation(&cSelect, true, true, true);
    }
    RefreshAll(1);
}

} // namespace GUI
