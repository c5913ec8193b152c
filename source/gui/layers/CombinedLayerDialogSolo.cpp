// The solo of a paint layer: its row is marked, the other rows of the material can be hidden
// with their visibility saved, and in the as-colour form every geometry of the material is
// drawn with a solo material that shows only that layer.
#include "gui/layers/CombinedLayerDialog.h"

#include "ClassDesc.h"
#include "Kernel.h"
#include "Layer.h"
#include "Preferences.h"
#include "ScriptWriter.h"
#include "brush/Operations/PaintLayerOperation.h"
#include "gui/layers/LayerItemKind.h"
#include "gui/layers/LayerModel.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/SceneServices.h"

namespace GUI {
namespace {

using Operations::LayerOperation;
using Operations::PaintLayerOperation;

/// Every geometry of the scene, in list order.
template <class Visit>
void ForEachGeometry(Visit fVisit)
{
    const kalvex::detail::SceneServices &cScene = kalvex::detail::SceneServices::Current();
    // The walk ends at the first index for which the scene returns null, so no count is needed.
    for (int g = 0; kalvex::Geometry *pGeometry = cScene.GeometryAt(g); ++g)
        fVisit(*pGeometry);
}

// Gives -1 for a missing node; UnsoloPaintLayers relies on this negative value to skip saved rows
// that had no node.
int NodeID(const kalvex::Node *pNode)
{
    return pNode ? pNode->ID() : -1;
}

} // namespace

// Finds the state by material, of which SoloPaintLayer keeps at most one per material; null means
// that nothing is soloed there.
CombinedLayerDialog::SoloState *CombinedLayerDialog::SoloStateOf(const kalvex::Material *pMaterial) const
{
    for (SoloState *pState : soloStates)
        if (pState->m_pMaterial == pMaterial)
            return pState;
    return nullptr;
}

bool CombinedLayerDialog::SoloAsColourPreferred()
{
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    return pPreferences && pPreferences->soloLayerVisibility.Value() != 0;
}

void CombinedLayerDialog::RemoveSoloOverrides()
{
    if (!soloMaterial)
        return;
    ForEachGeometry([this](kalvex::Geometry &cGeometry) {
        // The comparison keeps overrides that use some other material in place.
        if (cGeometry.MaterialOverride() == soloMaterial)
            cGeometry.SetMaterialOverride(nullptr);
    });
}

// Creates the material at the first request and hands out the same one afterwards. It returns null
// when the class is absent or its instance is not a material, and the next call then tries again.
kalvex::Material *CombinedLayerDialog::SoloMaterial()
{
    if (!soloMaterial)
    {
        // The solo material comes from a plug-in that may be absent.
        const kalvex::ClassDesc *pClass = kalvex::ClassDesc::ByName(QStringLiteral("Mattecoat"));
        kalvex::Node *pNode = pClass ? pClass->CreateInstances(1) : nullptr;
        soloMaterial = dynamic_cast<kalvex::Material *>(pNode);
        // An instance of the wrong type is not kept anywhere, so it has to be deleted here.
        if (pNode && !soloMaterial)
            delete pNode;
        if (soloMaterial)
            soloMaterial->SetName(QStringLiteral("Solo Material"));
    }
    return soloMaterial;
}

// Needs a non-null layer whose row SoloPaintLayer has already marked. Rows are saved from parent
// to child with their depth: 0 for a channel, 1 for a layer, 2 for a mask.
void CombinedLayerDialog::HideForSolo(SoloState &cState, kalvex::Layer *pSoloed)
{
    cState.m_aSaved.clear();
    const auto Save = [&](const QModelIndex &cCell, int iDepth, int iRow, int iChild, int iGrandchild, int iID) {
        // The visibility cell holds 0 for hidden, 1 for shown and 2 for soloed; saving it as "not
        // 0" turns both 1 and 2 into visible.
        cState.m_aSaved.append({paintModel->data(cCell, Qt::EditRole).toInt() != 0, iDepth, iRow, iChild, iGrandchild, iID});
    };
    for (int r = 0; r < paintModel->rowCount(); ++r)
    {
        const QModelIndex cChannelRow = paintModel->index(r, 0);
        kalvex::TexturePool *pChannel = paintModel->channel(cChannelRow);
        Save(cChannelRow.siblingAtColumn(2), 0, r, -1, -1, NodeID(pChannel));
        paintModel->setData(cChannelRow.siblingAtColumn(2), 0, Qt::EditRole);
        if (auto *pStack = dynamic_cast<kalvex::LayerContainer *>(pChannel))
            pStack->SetVisible(false);
        for (int c = 0; c < paintModel->rowCount(cChannelRow); ++c)
        {
            const QModelIndex cLayerRow = paintModel->index(c, 0, cChannelRow);
            kalvex::Layer *pLayer = paintModel->layer(cLayerRow);
            // The soloed layer is saved too, before the skip below. Its cell holds 2 at this point
            // and is saved as visible, so a restoring unsolo writes it back as plain visible and
            // the mark goes away.
            Save(cLayerRow.siblingAtColumn(2), 1, r, c, -1, NodeID(pLayer));
            // Skipping the soloed layer also skips its masks, which therefore are not hidden.
            if (pLayer == pSoloed)
                continue;
            paintModel->setData(cLayerRow.siblingAtColumn(2), 0, Qt::EditRole);
            for (int m = 0; m < paintModel->rowCount(cLayerRow); ++m)
            {
                const QModelIndex cMaskRow = paintModel->index(m, 0, cLayerRow);
                kalvex::Layer *pMask = paintModel->layer(cMaskRow);
                if (pMask == pSoloed)
                    continue;
                Save(cMaskRow.siblingAtColumn(2), 2, r, c, m, NodeID(pMask));
                paintModel->setData(cMaskRow.siblingAtColumn(2), 0, Qt::EditRole);
            }
            // A row without a layer has only its cell to change; the operation below needs the
            // layer's container.
            if (!pLayer)
                continue;
            kalvex::ScriptWriter::SetPaintLayerVisibility(false);
            PaintLayerOperation cHide(material.Value(), pLayer->Container(), pLayer, LayerOperation::kindSetVisibility,
                                      QString(), false, 1.0f);
            StoreQuiet(cHide, true);
            if (kalvex::TexturePool *pLayerChannel = ChannelOf(pLayer))
                pLayerChannel->SetDirty(true);
        }
    }
    const QModelIndex cSoloed = FindVisibilityIndex(paintModel, pSoloed);
    if (cSoloed.isValid())
    {
        paintModel->setData(cSoloed, 2, Qt::EditRole);
        const QModelIndex cSoloedRow = cSoloed.siblingAtColumn(0);
        // Masks directly below the soloed row are shown as plain visible; only the soloed row
        // itself carries the 2.
        for (int m = 0; m < paintModel->rowCount(cSoloedRow); ++m)
            paintModel->setData(paintModel->index(m, 2, cSoloedRow), 1, Qt::EditRole);
    }
    kalvex::ScriptWriter::SetPaintLayerVisibility(true);
    PaintLayerOperation cShow(material.Value(), pSoloed->Container(), pSoloed, LayerOperation::kindSetVisibility,
                              QString(), true, 1.0f);
    StoreQuiet(cShow, true);
    if (kalvex::TexturePool *pChannel = ChannelOf(pSoloed))
        pChannel->SetDirty(true);
}

// Marks the row first, then sets or clears the material overrides, then selects and shows the
// layer, and hides the other rows last. Models other than the paint model are ignored.
void CombinedLayerDialog::SoloPaintLayer(LayerModel *model, const QModelIndex &index, bool asColour, bool hideOthers)
{
    if (!model || model != paintModel)
        return;
    // While this flag is set UnsoloPaintLayers returns at once, so a call that reaches it during
    // the row changes cannot delete the state in use here. Each return below this line has to
    // clear the flag again.
    soloBusy = true;
    SoloState *pState = SoloStateOf(material.Value());
    if (pState)
    {
        // Within one material the solo moves from layer to layer: the row marked before goes from
        // 2 back to 1 before the new one is marked.
        const QModelIndex cPrevious = FindVisibilityIndex(paintModel, pState->m_pLayer);
        if (pState->m_pLayer && cPrevious.isValid())
            paintModel->setData(cPrevious, 1, Qt::EditRole);
    }
    else
    {
        // The list holds this state until UnsoloPaintLayers takes it out and deletes it.
        pState = new SoloState;
        pState->m_pModel = model;
        pState->m_pMaterial = material.Value();
        soloStates.append(pState);
    }
    paintModel->setData(index.siblingAtColumn(2), 2, Qt::EditRole);
    kalvex::Layer *pLayer = paintModel->layer(index);
    if (!pLayer)
    {
        soloBusy = false;
        return;
    }

    kalvex::Material *pSoloMaterial = SoloMaterial();
    // Without the solo material the command still goes on; the user is told, and the geometries
    // take the branch that clears the override.
    if (asColour && !pSoloMaterial)
        kalvex::detail::ApplicationServices::Current().SetStatus(
            tr("The solo material is not available: the layer is soloed without its colour view."), 1);
    kalvex::Material *pMaterial = material.Value();
    ForEachGeometry([&](kalvex::Geometry &cGeometry) {
        // Only geometries that use the dialog's current material change; the others keep the
        // override they have.
        if (cGeometry.Material() != pMaterial)
            return;
        // All these geometries share the one solo material, whose attribute is pointed at the
        // soloed layer. A solo without colour clears the override instead, so the colour view of
        // an earlier solo does not stay on.
        if (asColour && pSoloMaterial)
        {
            if (kalvex::Attribute *pSoloLayer = pSoloMaterial->AttributeByName(QStringLiteral("SoloLayer")))
            {
                auto *pPool = dynamic_cast<kalvex::TexturePool *>(pLayer);
                // The typed pointer attribute is set silently; an attribute of another type gets
                // the same pool through the general node pointer.
                if (auto *pPointer = dynamic_cast<kalvex::AttributePointer<kalvex::TexturePool> *>(pSoloLayer))
                    pPointer->SetValue(pPool, kalvex::Attribute::tfSilent);
                else
                    pSoloLayer->SetPointerValue(dynamic_cast<kalvex::Node *>(pPool), true);
            }
            cGeometry.SetMaterialOverride(pSoloMaterial);
        }
        else
            cGeometry.SetMaterialOverride(nullptr);
    });
    // Remembered so that the next solo in this material can find and unmark this row.
    pState->m_pLayer = pLayer;

    // The script line names the layer together with its container; the container's name is empty
    // when it is not a node.
    const auto *pContainer = dynamic_cast<const kalvex::Node *>(pLayer->Container());
    kalvex::ScriptWriter::SelectPaintLayer(pLayer->Name(), pContainer ? pContainer->Name() : QString());
    PaintLayerOperation cSelect(pMaterial, pLayer->Container(), pLayer, LayerOperation::kindSelect, QString(), true, 1.0f);
    kalvex::detail::InterfaceServices::Current().StoreOperation(&cSelect, true, false, true);
    kalvex::ScriptWriter::SetPaintLayerVisibility(true);
    PaintLayerOperation cShow(pMaterial, pLayer->Container(), pLayer, LayerOperation::kindSetVisibility, QString(), true,
                              1.0f);
    StoreQuiet(cShow, true);
    if (hideOthers)
        HideForSolo(*pState, pLayer);
    soloBusy = false;
}

// Returns the visibility cell of the saved node, or an invalid index when no row has it. Only
// depth and node ID are compared; the saved row numbers play no part. An entry of depth 1 that was
// in row 3 and now sits in row 5 is still found.
QModelIndex CombinedLayerDialog::FindSavedRow(const SavedVisibility &cEntry) const
{
    // Rows are found again by the identity of their node: rows may have come or gone since.
    if (cEntry.m_iDepth == 0)
    {
        for (int r = 0; r < paintModel->rowCount(); ++r)
        {
            const QModelIndex cRow = paintModel->index(r, 0);
            if (NodeID(dynamic_cast<const kalvex::Node *>(paintModel->channel(cRow))) == cEntry.m_iNodeID)
                return cRow.siblingAtColumn(2);
        }
        return QModelIndex();
    }
    for (int r = 0; r < paintModel->rowCount(); ++r)
    {
        const QModelIndex cTop = paintModel->index(r, 0);
        for (int c = 0; c < paintModel->rowCount(cTop); ++c)
        {
            const QModelIndex cChild = paintModel->index(c, 0, cTop);
            if (cEntry.m_iDepth == 1 && NodeID(paintModel->layer(cChild)) == cEntry.m_iNodeID)
                return FindVisibilityIndex(paintModel, paintModel->layer(cChild));
            // The depth test in the loop condition keeps this search from running for layer
            // entries, whose masks need no look.
            for (int m = 0; cEntry.m_iDepth == 2 && m < paintModel->rowCount(cChild); ++m)
            {
                const QModelIndex cMask = paintModel->index(m, 0, cChild);
                if (NodeID(paintModel->layer(cMask)) == cEntry.m_iNodeID)
                    return FindVisibilityIndex(paintModel, paintModel->layer(cMask));
            }
        }
    }
    return QModelIndex();
}

// Does nothing while a solo is being set up. Otherwise it ends the colour view and, if the current
// material has a state, restores the saved rows on request and deletes the state.
void CombinedLayerDialog::UnsoloPaintLayers(LayerModel *model, bool restoreVisibility)
{
    if (!model || model != paintModel || soloBusy)
        return;
    // This comes before the state lookup, so the solo material is taken off every geometry of the
    // scene even when the current material has no state.
    RemoveSoloOverrides();
    SoloState *pState = SoloStateOf(material.Value());
    if (!pState)
        return;
    // The state leaves the list before any row is written, so a nested call for this material
    // finds none and cannot delete it a second time.
    soloStates.removeOne(pState);
    for (const SavedVisibility &cEntry : std::as_const(pState->m_aSaved))
    {
        // Without restoring, the saved values are dropped and the rows stay as the solo left them.
        if (!restoreVisibility)
            break;
        // An entry whose node is gone has no row to restore.
        const QModelIndex cCell = cEntry.m_iNodeID < 0 ? QModelIndex() : FindSavedRow(cEntry);
        if (!cCell.isValid())
            continue;
        paintModel->setData(cCell, cEntry.m_bVisible, Qt::EditRole);
        const int iKind = paintModel->data(cCell, Qt::UserRole).toInt();
        kalvex::Layer *pLayer = paintModel->layer(cCell);
        // Layers and masks are restored through a stored operation with its script line, while a
        // channel gets its visibility set directly on its container.
        if ((iKind == KindLayer || iKind == KindMask) && pLayer)
        {
            kalvex::ScriptWriter::SetPaintLayerVisibility(cEntry.m_bVisible);
            PaintLayerOperation cRestore(material.Value(), pLayer->Container(), pLayer, LayerOperation::kindSetVisibility,
                                         QString(), cEntry.m_bVisible, 1.0f);
            StoreQuiet(cRestore, false);
            if (kalvex::TexturePool *pChannel = ChannelOf(pLayer))
                pChannel->SetDirty(true);
        }
        else if (iKind == KindChannel)
            if (auto *pStack = dynamic_cast<kalvex::LayerContainer *>(paintModel->channel(cCell)))
                pStack->SetVisible(cEntry.m_bVisible);
    }
    delete pState;
}

// Without an active paint layer that has a row, the index is invalid and nothing happens. This
// path always hides the other rows.
void CombinedLayerDialog::SoloActivePaintLayer(bool bAsColour)
{
    const QModelIndex cRow = FindVisibilityIndex(paintModel, kalvex::detail::InterfaceServices::Current().ActivePaintLayer());
    if (cRow.isValid())
        SoloPaintLayer(paintModel, cRow, bAsColour, true);
}

void CombinedLayerDialog::OnSoloSelected()
{
    // The solo commands act only while the paint model is the current one; otherwise not even the
    // script line is written.
    if (currentModel != paintModel)
        return;
    kalvex::ScriptWriter::SoloSelected();
    SoloActivePaintLayer(false);
}

void CombinedLayerDialog::OnSoloAsColor()
{
    if (currentModel != paintModel)
        return;
    kalvex::ScriptWriter::SoloAsColor();
    SoloActivePaintLayer(true);
}

void CombinedLayerDialog::OnUnsoloSelected()
{
    if (currentModel != paintModel)
        return;
    kalvex::ScriptWriter::UnsoloSelected();
    UnsoloPaintLayers(paintModel, true);
}

} // namespace GUI
