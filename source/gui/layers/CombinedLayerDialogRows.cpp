// Work in the rows of the layer panel: making a row current, the strength of the selected
// layers, clicks on the visibility and lock cells, the mask button and renaming in place.
// Each change goes through an undo record that announces nothing; the panel refreshes the
// other panels itself, since its own rows already show the change.
#include "gui/layers/CombinedLayerDialog.h"

#include "Kernel.h"
#include "Layer.h"
#include "MeshRenderer.h"
#include "Preferences.h"
#include "ScriptWriter.h"
#include "brush/Operations/PaintLayerOperation.h"
#include "brush/Operations/SculptLayerOperation.h"
#include "gui/dialogs/UVView.h"
#include "gui/layers/LayerItemKind.h"
#include "gui/layers/LayerModel.h"
#include "gui/layers/LayerPanelSupport.h"
#include "gui/layers/LayerView.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "mesh/XGeometry.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/SceneServices.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QRegularExpression>
#include <QtWidgets/QComboBox>
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QToolButton>

namespace GUI {
namespace {

using Operations::LayerOperation;
using Operations::PaintLayerOperation;
using Operations::SculptLayerOperation;

using LayerPanel::PanelServices;
using LayerPanel::ShowLayerMask;

} // namespace

// Runs and stores a record with its announcement switched off. With bChained the record joins the
// undo step before it, otherwise it starts its own. Callers refresh the other panels themselves.
bool CombinedLayerDialog::StoreQuiet(Operations::LayerOperation &cRecord, bool bChained)
{
    cRecord.m_bAnnounce = false;
    return PanelServices().StoreOperation(&cRecord, true, bChained, true);
}

// Uses the limit of IsVideoMemoryShort, but looks at the memory already in use and shows a message
// in the view instead of asking. It stops nothing, so it is called after a layer or channel has
// been shown.
void CombinedLayerDialog::CheckVideoMemory()
{
    const auto *pKernel = kalvex::Kernel();
    const long long iUsed = pKernel->VideoMemoryUsage();
    const long long iTotal = pKernel->TotalVideoMemory();
    // A total of 1 MiB or less is passed over for 512 MiB.
    const long long iLimit = iTotal > 1048576 ? iTotal : 536870912;
    if (iUsed > iLimit)
        pKernel->HUDMessageShow(tr("The video memory usage is above the physical memory size.\nThis may cause a performance "
                                   "drop so it is strongly recommended to hide or delete some texture layers to free up "
                                   "memory."),
                                kalvex::Kernel::hmMessage);
}

void CombinedLayerDialog::OnSelectSculpt(const QModelIndex &current, const QModelIndex &)
{
    auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(geometry.Value());
    if (!pGeometry || !current.isValid())
        return;
    // Rows list the stack top first; the geometry row, one past the last layer, names none.
    const int n = int(pGeometry->LayerCount()) - current.row() - 1;
    // With three layers, row 0 gives 3 - 0 - 1 = 2, the top of the stack, and row 2 gives 0, the
    // bottom. The geometry row 3 gives -1, which must be caught before the conversion to unsigned.
    auto *pLayer = n >= 0 ? dynamic_cast<Layer3D *>(pGeometry->Layer(unsigned(n))) : nullptr;
    // Also true for the geometry row while no layer is active, as both sides are then null.
    // Selecting what is already active thus adds no undo record.
    if (pLayer == pGeometry->ActiveLayer())
        return;
    // A null layer is passed on purpose: it stands for the geometry row and leaves no sculpt layer
    // active.
    SculptLayerOperation cSelect(pGeometry, LayerOperation::kindSelect, pLayer, 1.0f);
    StoreQuiet(cSelect, false);
    deleteSculptLayerButton->setEnabled(pLayer != nullptr);
    sculptMaskButton->setEnabled(pLayer != nullptr);
    if (pLayer)
    {
        // Without the blocker, setting the button to the stored state would send its toggle signal
        // as if the user had pressed it.
        const QSignalBlocker cBlock(sculptMaskButton);
        sculptMaskButton->setChecked(ShowLayerMask());
        kalvex::ScriptWriter::SelectSculptLayer(pLayer->Name());
    }
    else
        kalvex::ScriptWriter::SelectSculptLayer(QString());
    RefreshOtherPanels(0);
}

void CombinedLayerDialog::OnSelectPaint(const QModelIndex &current, const QModelIndex &)
{
    // An invalid index has no model, so this cast also filters out the case of no current row.
    const auto *pModel = qobject_cast<const LayerModel *>(current.model());
    if (!pModel)
        return;
    // A channel row only changes which channel the panel works on; the active layer stays and no
    // undo record is made.
    if (kalvex::TexturePool *pChannel = pModel->channel(current))
    {
        paintChannel = dynamic_cast<kalvex::LayerContainer *>(pChannel);
        return;
    }
    kalvex::Layer *pLayer = pModel->layer(current);
    // Rows without a layer and the layer that is already active end here, before a script line or
    // an undo record is written.
    if (!pLayer || pLayer == PanelServices().ActivePaintLayer())
        return;
    kalvex::TexturePool *pChannel = ChannelOf(pLayer);
    kalvex::ScriptWriter::SelectPaintLayer(pLayer->Name(), pChannel ? pChannel->Name() : QString());
    paintChannel = dynamic_cast<kalvex::LayerContainer *>(pChannel);
    PaintLayerOperation cSelect(material.Value(), paintChannel.Value(), pLayer, LayerOperation::kindSelect, QString(),
                                true, 1.0f);
    StoreQuiet(cSelect, false);
    // The UV view is repainted directly, and only when one exists and is not hidden.
    if (UVView *pUVView = UVView::Current(); pUVView && !pUVView->isHidden())
        pUVView->repaint();
    if (pChannel && pChannel->RenderMode() != 1)
        pChannel->SetRenderMode(1);
    {
        // The box is only following the selection here, so its signal must not be taken for a
        // blend mode chosen by the user.
        const QSignalBlocker cBlock(modeBox);
        // A mode that the box does not list gives the index -1, which shows the box without a
        // choice.
        modeBox->setCurrentIndex(
            modeBox->findData(BlendModeNameOf(pLayer), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
    }
    RefreshOtherPanels(1);
}

// The strength arrives as a percentage, while layers and records hold a fraction: 50 is stored as
// 0.5. All selected rows get the same value, and rows that already have it are left out so that
// they add no undo record.
void CombinedLayerDialog::OnOpacityChangedSculpt(float i)
{
    auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(geometry.Value());
    if (pGeometry)
        for (const QModelIndex &cRow : sculptView->selectionModel()->selectedRows())
        {
            auto *pLayer = dynamic_cast<Layer3D *>(sculptModel->layer(cRow));
            // A NaN on either side counts as a change.
            if (!pLayer || pLayer->Transparency() * 100.0f == i)
                continue;
            SculptLayerOperation cStrength(pGeometry, LayerOperation::kindSetTransparency, pLayer, i / 100.0f);
            StoreQuiet(cStrength, false);
        }
    // The script line is written once for the whole selection, and also when no row needed a
    // change.
    kalvex::ScriptWriter::SetSculptLayerOpacity(i);
    RefreshOtherPanels(0);
}

void CombinedLayerDialog::OnOpacityChangedPaint(float i)
{
    for (const QModelIndex &cRow : paintView->selectionModel()->selectedRows())
    {
        kalvex::Layer *pLayer = paintModel->layer(cRow);
        // Channel rows can be part of the selection but have no strength to set here, so they are
        // skipped together with rows that name no layer.
        if (!pLayer || paintModel->data(cRow, Qt::UserRole).toInt() == KindChannel ||
            pLayer->Transparency() * 100.0f == i)
            continue;
        // The container comes from the layer itself and not from paintChannel, because the
        // selected rows may belong to different channels.
        PaintLayerOperation cStrength(material.Value(), pLayer->Container(), pLayer, LayerOperation::kindSetTransparency,
                                      QString(), true, i / 100.0f);
        StoreQuiet(cStrength, false);
    }
    kalvex::ScriptWriter::SetPaintLayerOpacity(i);
    RefreshOtherPanels(1);
}

// Handles a click by the kind of row and the column: column 2 is visibility, column 1 is the lock.
// The value is read from the cell, which already holds the new state when the click gets here, so
// a refused click has to turn the cell back.
void CombinedLayerDialog::Clicked(const QModelIndex &index)
{
    // The index hands out its model as const, but a refused click below writes to it.
    auto *pModel = const_cast<LayerModel *>(qobject_cast<const LayerModel *>(index.model()));
    if (!pModel)
        return;
    // 0 is off and any other value is on; on the paint page 2 marks a click with a modifier key,
    // which ClickPaintVisibility takes apart.
    int v = pModel->data(index, Qt::DisplayRole).toInt();
    const int iKind = pModel->data(index, Qt::UserRole).toInt();
    const int iColumn = index.column();

    if (iKind == KindChannel)
    {
        auto *pStack = dynamic_cast<kalvex::LayerContainer *>(pModel->channel(index));
        if (!pStack)
            return;
        if (iColumn == 2)
        {
            // Solo is ended before the channel changes its visibility, so the click acts on the
            // ordinary state of the layers.
            if (SoloStateOf(material.Value()))
                UnsoloPaintLayers(paintModel, false);
            pStack->SetVisible(v != 0);
            // Only showing a channel can need more memory, so hiding one skips the check.
            if (CurrentSystem() == 1 && v != 0)
                CheckVideoMemory();
        }
        RefreshAll(1);
        return;
    }

    if ((iKind == KindLayer || iKind == KindMask) && pModel->layer(index))
    {
        kalvex::Layer *pLayer = pModel->layer(index);
        // Mask rows take this way too; the kind is passed along because a mask cannot be soloed.
        if (iColumn == 2 && pModel == paintModel)
        {
            ClickPaintVisibility(index, pLayer, v, iKind);
            RefreshAll(1);
        }
        else if (iColumn == 2)
        {
            auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(geometry.Value());
            auto *pSculptLayer = dynamic_cast<Layer3D *>(pLayer);
            // The level this layer is locked to, or null for a layer without a lock and for one
            // that is no sculpt layer.
            const XSubdivisionLevel *pLocked = pSculptLayer ? pSculptLayer->m_pLock.Value() : nullptr;
            // A layer locked to a level other than the active one keeps its visibility. The cell
            // is flipped back, the message names the locked level, and neither a script line nor
            // an undo record is made. A layer without a lock goes on.
            if (pLocked && pGeometry && pLocked != pGeometry->GetActiveLevel())
            {
                pModel->setData(index, !pModel->data(index, Qt::DisplayRole).toBool(), Qt::DisplayRole);
                PanelServices().ShowHUDMessage(13, QString::number(int(pSculptLayer->LockedLevelIndex())), QString(), QString());
                return;
            }
            kalvex::ScriptWriter::SetSculptLayerVisibility(v);
            if (pGeometry)
            {
                SculptLayerOperation cVisibility(pGeometry, LayerOperation::kindSetVisibility, pSculptLayer, v != 0);
                StoreQuiet(cVisibility, false);
            }
        }
        else if (iColumn == 1)
            pLayer->SetLocked(v != 0);
        // The message about a locked layer belongs to the sculpt page, so paint clicks leave it
        // alone.
        if (CurrentSystem() == 0)
            PanelServices().HideHUDMessage(kalvex::detail::InterfaceServices::s_iHUDLockedLayer);
        return;
    }

    if (iKind == KindGeometry && geometry.Value())
    {
        kalvex::Geometry *pGeometry = geometry.Value();
        // The geometry takes its visibility and lock directly, without a record through
        // StoreQuiet.
        if (iColumn == 2)
            pGeometry->SetVisible(v != 0);
        else if (iColumn == 1)
        {
            pGeometry->SetLocked(v != 0);
            // After a change of the lock the renderers of the active level are told as well; a
            // geometry of another class has no such level and gets the redraw alone.
            if (auto *pXGeometry = dynamic_cast<kalvex::XGeometry *>(pGeometry))
                if (XSubdivisionLevel *pLevel = pXGeometry->GetActiveLevel())
                    for (kalvex::MeshRenderer *pRenderer : pLevel->m_aRenderers)
                        pRenderer->OnMeshChange();
        }
        kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
        PanelServices().HideHUDMessage(kalvex::detail::InterfaceServices::s_iHUDLockedLayer);
    }
}

// Decides between solo and plain visibility. A value of 2 on a layer row starts, ends or moves the
// solo; everything else sets the visibility, after a running solo has been ended. Clicked
// refreshes the panel afterwards.
void CombinedLayerDialog::ClickPaintVisibility(const QModelIndex &index, kalvex::Layer *pLayer, int v, int iKind)
{
    SoloState *pState = SoloStateOf(material.Value());
    const bool bAsColour = SoloAsColourPreferred();
    // A modifier click on a mask falls through to the plain case, where 2 counts as shown like any
    // value but 0.
    if (v == 2 && iKind != KindMask)
    {
        // A click with a modifier key solos the layer, ends its solo or moves the solo here.
        if (!pState)
            SoloPaintLayer(paintModel, index, bAsColour, true);
        else if (pState->m_pLayer == pLayer)
            UnsoloPaintLayers(paintModel, true);
        else
        {
            kalvex::Layer *pOld = pState->m_pLayer;
            const QModelIndex cOld = FindVisibilityIndex(paintModel, pOld);
            // The old row is switched off and its layer hidden before the solo moves on, so that
            // the former solo layer does not stay visible beside the new one.
            if (cOld.isValid())
                paintModel->setData(cOld, 0, Qt::EditRole);
            kalvex::ScriptWriter::SetPaintLayerVisibility(false);
            if (pOld)
            {
                PaintLayerOperation cHide(material.Value(), pOld->Container(), pOld, LayerOperation::kindSetVisibility,
                                          QString(), false, 1.0f);
                StoreQuiet(cHide, false);
            }
            SoloPaintLayer(paintModel, index, bAsColour, false);
        }
        return;
    }
    if (pState)
    {
        // The soloed layer has to be read from the state before UnsoloPaintLayers ends the solo
        // below.
        const QModelIndex cSoloed = FindVisibilityIndex(paintModel, pState->m_pLayer);
        if (cSoloed.isValid())
        {
            // A plain click on the soloed layer itself just ends the solo. Its cell may have
            // turned to 0 with the click, and without this line the layer would be hidden by the
            // record below.
            if (cSoloed == index.siblingAtColumn(2))
                v = 1;
            // Puts the cell of the soloed layer back to the ordinary shown state.
            paintModel->setData(cSoloed, 1, Qt::EditRole);
        }
        UnsoloPaintLayers(paintModel, false);
    }
    kalvex::ScriptWriter::SetPaintLayerVisibility(v != 0);
    // Made after the solo has ended, so the record sets the visibility the user sees in the
    // ordinary state.
    PaintLayerOperation cVisibility(material.Value(), pLayer->Container(), pLayer, LayerOperation::kindSetVisibility,
                                    QString(), v != 0, 1.0f);
    StoreQuiet(cVisibility, false);
    // The channel is marked as changed because the set of layers that make up its picture is now
    // different.
    if (kalvex::TexturePool *pChannel = ChannelOf(pLayer))
        pChannel->SetDirty(true);
    if (v != 0)
        CheckVideoMemory();
}

// The mask setting is one preference for the whole program, so every geometry in the scene is
// brought up to date and not just the one in the panel.
void CombinedLayerDialog::OnShowToggled()
{
    if (kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences())
        pPreferences->showlayermask.SetValue(sculptMaskButton->isChecked(), 0);
    const kalvex::detail::SceneServices &cScene = kalvex::detail::SceneServices::Current();
    // GeometryAt gives null past the last geometry, which ends the loop.
    for (int g = 0; kalvex::Geometry *pGeometry = cScene.GeometryAt(g); ++g)
    {
        auto *pXGeometry = dynamic_cast<kalvex::XGeometry *>(pGeometry);
        // A geometry of another class starts with a null level, so the inner loop does not run for
        // it.
        for (XSubdivisionLevel *pLevel = pXGeometry ? pXGeometry->GetLowestLevel() : nullptr; pLevel;
             pLevel = pLevel->NextLevel(false))
        {
            // The mask of the active layer is updated first and the renderers of that level are
            // told afterwards, so they pick up the new state. Levels without layer data skip the
            // first part.
            if (auto *pData = dynamic_cast<LayerLevel *>(pLevel->m_pActiveLayer))
                pData->ShowMaskOnLevel();
            for (kalvex::MeshRenderer *pRenderer : pLevel->m_aRenderers)
                pRenderer->OnMeshChange();
        }
    }
    kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
    RefreshOtherPanels(CurrentSystem());
}

void CombinedLayerDialog::OnUpdateItemName(const QModelIndex &idx, const QString &name, bool &accept)
{
    // Refusal is the starting point: each return before accept is set leaves the old name in the
    // row.
    accept = false;
    // An unchanged name makes no undo record, and as this test comes first it does not bring up
    // the warning about names in use either.
    if (currentModel->data(idx, Qt::EditRole).toString() == name)
        return;
    const int iKind = currentModel->data(idx, Qt::UserRole).toInt();
    kalvex::Layer *pLayer = currentModel->layer(idx);
    if ((iKind == KindLayer || iKind == KindMask) && pLayer)
    {
        if (currentModel->hasLayerNamed(name, QModelIndex()))
        {
            kalvex::Kernel()->MessageBox(kalvex::Kernel::mtWarning, tr("Warning"),
                                         tr("A layer with this name already exists. Please enter a different name."));
            return;
        }
        // Names become file names and script arguments: no path or quoting characters, no
        // trailing full stop, and never blank.
        static const QRegularExpression s_cInvalid(QStringLiteral("[/\\\\?*\"|:<>]"));
        // The same rule as in IsValidLayerName, which checks the names of new paint layers; the
        // two have to be changed together.
        if (name.contains(s_cInvalid) || name.endsWith(QLatin1Char('.')) || name.trimmed().isEmpty())
        {
            kalvex::Kernel()->MessageBox(kalvex::Kernel::mtCritical, tr("Error"), tr("The name contains invalid characters."));
            return;
        }
        if (CurrentSystem() == 1)
        {
            // A rename can come before any channel has been chosen, and the record needs one, so
            // the container of the layer is used.
            if (!paintChannel.Value())
                paintChannel = pLayer->Container();
            kalvex::ScriptWriter::RenamePaintLayer(name);
            PaintLayerOperation cRename(material.Value(), paintChannel.Value(), pLayer, LayerOperation::kindRename,
                                        name.trimmed(), true, 1.0f);
            StoreQuiet(cRename, false);
        }
        else
        {
            auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(geometry.Value());
            if (!pGeometry)
                return;
            SculptLayerOperation cRename(pGeometry, LayerOperation::kindRename, dynamic_cast<Layer3D *>(pLayer), name);
            StoreQuiet(cRename, false);
        }
        accept = true;
        RefreshOtherPanels(CurrentSystem());
        return;
    }
    // The geometry row can be renamed on the sculpt page alone. Its name goes straight to the
    // geometry, without the checks for layer names above and without a layer record.
    if (iKind == KindGeometry && geometry.Value() && CurrentSystem() == 0)
    {
        geometry.Value()->SetName(name);
        accept = true;
        RefreshOtherPanels(CurrentSystem());
    }
}

} // namespace GUI
