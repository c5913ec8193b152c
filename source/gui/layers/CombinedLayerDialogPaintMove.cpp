// The paint page's blend mode choice and the move of dragged layers after a drop in the view.
#include "gui/layers/CombinedLayerDialog.h"

#include "Kernel.h"
#include "Layer.h"
#include "ScriptWriter.h"
#include "TextureMixer.h"
#include "brush/Operations/PaintLayerOperation.h"
#include "gui/layers/LayerItemKind.h"
#include "gui/layers/LayerModel.h"
#include "gui/layers/LayerPanelSupport.h"
#include "gui/layers/LayerView.h"
#include "objectmodel/SceneServices.h"
#include "render/SceneView.h"

#include <QtCore/QItemSelectionModel>

namespace GUI {
namespace {

using Operations::PaintLayerOperation;

using LayerPanel::PanelServices;

// The scene view is optional and may be null; the active camera is redrawn either way.
void RedrawView()
{
    if (kalvex::SceneView *pView = kalvex::SceneView::Current())
        pView->updateGL();
    kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
}

/// Whether the node is the layer or lies under it.
bool IsAtOrUnder(const kalvex::TreeNode *pNode, const kalvex::Layer &cLayer)
{
    // The walk starts at the node itself, so a layer counts as being under itself. A null node
    // gives false.
    for (; pNode; pNode = pNode->Parent())
        if (pNode == &cLayer)
            return true;
    return false;
}

} // namespace

// Finds the mode by its displayed name. The mixer that knows the names belongs to the layer's
// container, while the mode itself is kept on the layer.
void CombinedLayerDialog::OnPaintModeChanged(const QString &sMode)
{
    kalvex::Layer *pLayer = PanelServices().ActivePaintLayer();
    auto *pChannel = pLayer ? dynamic_cast<kalvex::TexturePool *>(pLayer->Container()) : nullptr;
    // Casting a null layer gives null, so the single check below also covers the case of no active
    // layer.
    auto *pPool = dynamic_cast<kalvex::TexturePool *>(pLayer);
    kalvex::TextureMixer *pMixer = pChannel ? pChannel->Mixer() : nullptr;
    if (!pPool || !pMixer)
        return;
    // Stays -1 when no name matches; the first match ends the search.
    int iMode = -1;
    for (unsigned i = 0; i < pMixer->BlendModeCount() && iMode < 0; ++i)
        if (pMixer->BlendModeName(int(i)) == sMode)
            iMode = int(i);
    // Choosing the mode already in use causes no redraw and no script line.
    if (iMode < 0 || iMode == pPool->BlendMode())
        return;
    pPool->SetBlendMode(iMode);
    RedrawView();
    kalvex::ScriptWriter::PaintLayerSetBlendMode(pMixer->BlendModeName(iMode));
}

// Turns the drop position into a parent and an anchor layer, then moves each selected layer there.
// Without a usable target nothing is moved, but the view and the panel are still refreshed.
void CombinedLayerDialog::OnPaintDrop(const QModelIndex &idx, int iPos)
{
    UnsoloPaintLayers(currentModel, false);
    if (!idx.isValid() || iPos == LayerView::DropAtEnd)
        return;
    const int iKind = paintModel->data(idx, Qt::UserRole).toInt();
    if (iKind != KindLayer && iKind != KindMask)
        return;
    // The drop may have hit any column, but layers are looked up through column 0.
    const QModelIndex cTargetRow = idx.siblingAtColumn(0);
    kalvex::Layer *pTarget = paintModel->layer(cTargetRow);
    kalvex::LayerContainer *pContainer = pTarget ? pTarget->Container() : nullptr;
    auto *pTargetParent = pTarget ? dynamic_cast<kalvex::Layer *>(pTarget->Parent()) : nullptr;
    // Start values for a drop above the row: the moved layer gets the target's parent, null for a
    // top-level layer, and the target as its anchor.
    kalvex::Layer *pParent = pTargetParent;
    kalvex::Layer *pAnchor = pTarget;
    if (iPos == LayerView::DropOnItem)
        pParent = pTarget;
    else if (iPos == LayerView::DropBelow)
    {
        // Dropping below row 2 makes row 3 under the same parent the anchor. Below the last row
        // there is none, and the anchor is null.
        const QModelIndex cBelow = cTargetRow.sibling(cTargetRow.row() + 1, 0);
        pAnchor = cBelow.isValid() ? paintModel->layer(cBelow) : nullptr;
    }
    // The layers are taken first: every move may rebuild the rows.
    QList<kalvex::Layer *> aLayers;
    for (const QModelIndex &cRow : paintView->selectionModel()->selectedRows(0))
        aLayers.append(paintModel->layer(cRow));
    if (pContainer)
        for (auto it = aLayers.crbegin(); it != aLayers.crend(); ++it)
        {
            // The selection is walked from last to first, and every layer is given the same
            // anchor.
            kalvex::Layer *pLayer = *it;
            // A layer never becomes its own neighbour, nor goes under itself or its masks.
            if (!pLayer || pLayer == pAnchor || (pParent && IsAtOrUnder(pParent, *pLayer)))
                continue;
            PaintLayerOperation cMove(material.Value(), pLayer->Container(), pLayer, pContainer, pAnchor, pParent);
            PanelServices().StoreOperation(&cMove, true, false, true);
            const kalvex::Material *pMaterial = material.Value();
            // The script names the layers by text, so a missing material or anchor is written as
            // an empty name.
            kalvex::ScriptWriter::MovePaintLayer(pMaterial ? pMaterial->Name() : QString(), pContainer->Name(),
                                                 pAnchor ? pAnchor->Name() : QString());
        }
    RedrawView();
    RefreshAll(1);
}

} // namespace GUI
