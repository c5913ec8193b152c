// The sculpt page's commands: new, delete, duplicate, merge visible, flatten, flip, mirror and
// the move after a drop. Every record of one command joins one undo step: the first starts it,
// the others are chained to it.
#include "gui/layers/CombinedLayerDialog.h"

#include "ApplicationResources.h"
#include "Error.h"
#include "Kernel.h"
#include "ScriptWriter.h"
#include "brush/Operations/SculptLayerOperation.h"
#include "brush/Operations/VertexOperation.h"
#include "gui/layers/LayerItemKind.h"
#include "gui/layers/LayerModel.h"
#include "gui/layers/LayerPanelSupport.h"
#include "gui/layers/LayerView.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "mesh/XGeometry.h"
#include "objectmodel/ApplicationServices.h"
#include "objectmodel/InterfaceServices.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtGui/QGuiApplication>
#include <QtGui/QAction>
#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QMessageBox>

namespace GUI {
namespace {

using Operations::LayerOperation;
using Operations::SculptLayerOperation;

using LayerPanel::PanelServices;
using LayerPanel::Status;
using LayerPanel::UndoLastStep;

/// Executes and stores the record: the first of a command starts its undo step, every
/// further one is chained to it.
bool StoreRecord(Operations::Operation &cRecord, bool bChained)
{
    // Unlike StoreQuiet this leaves m_bAnnounce as it is, so a command that wants a silent record
    // switches it off before the call.
    return PanelServices().StoreOperation(&cRecord, true, bChained, true);
}

/// Gives a layer the panel made the name its new layers carry: the stack's "Layer N" with
/// "Sculpt " in front. The change of name is no undo record of its own.
void NameAsSculptLayer(kalvex::Layer *pLayer)
{
    // "Layer 3" becomes "Sculpt Layer 3". Null is ignored, so callers can pass the result of a
    // cast unchecked.
    if (pLayer)
        pLayer->SetName(QStringLiteral("Sculpt ") + pLayer->Name());
}

/// The finest level of the geometry that shows at least one face; null when none does.
XSubdivisionLevel *FinestShownLevel(const kalvex::XGeometry &cGeometry)
{
    // The walk goes from the coarsest level to the finest and keeps the last hit. If all faces of
    // the third of three levels are hidden, the second is returned.
    XSubdivisionLevel *pFound = nullptr;
    for (XSubdivisionLevel *pLevel = cGeometry.GetLowestLevel(); pLevel; pLevel = pLevel->NextLevel(false))
        if (pLevel->FaceCount() != pLevel->m_iHiddenFaceCount)
            pFound = pLevel;
    return pFound;
}

/// Restores the cursor when the command ends, whichever way.
class BusyCursor
{
public:
    BusyCursor()
    {
        if (m_bShown)
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    }
    ~BusyCursor()
    {
        if (m_bShown)
            QGuiApplication::restoreOverrideCursor();
    }
    // A copy would take an override cursor off the stack that it had not put there.
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;

private:
    // Set before the constructor body runs and constant afterwards, so each override that is set
    // is matched by one restore. It is false when the application object is no GUI application,
    // and no cursor is touched then.
    const bool m_bShown = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
};

} // namespace

// Goes by the current row, not by the selection. The result is null when that row names no sculpt
// layer.
Layer3D *CombinedLayerDialog::CurrentSculptLayer() const
{
    return dynamic_cast<Layer3D *>(sculptModel->layer(sculptView->currentIndex()));
}

// Inserts a layer above the current one, or at the bottom when there is none, names it and selects
// it. The insert is silent, so the announcement comes with the select record, when the layer
// already has its final name.
void CombinedLayerDialog::OnNewLayerSculpt()
{
    kalvex::ScriptWriter::NewSculptLayer();
    auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(geometry.Value());
    if (!pGeometry)
        return;
    Layer3D *pCurrent = CurrentSculptLayer();
    SculptLayerOperation cInsert(pGeometry, LayerOperation::kindInsert, pCurrent, 1.0f);
    cInsert.m_bAnnounce = false;
    if (!StoreRecord(cInsert, false))
        return;
    // The insert does not hand the new layer back here, so it is found by its place: directly
    // after the current layer, or first in the stack.
    auto *pNew = dynamic_cast<Layer3D *>(pCurrent ? pCurrent->Next() : pGeometry->Layer(0));
    NameAsSculptLayer(pNew);
    SculptLayerOperation cSelect(pGeometry, LayerOperation::kindSelect, pNew, 1.0f);
    StoreRecord(cSelect, true);
    PanelServices().HideHUDMessage(kalvex::detail::InterfaceServices::s_iHUDLockedLayer);
}

void CombinedLayerDialog::OnDeleteItemSculpt()
{
    Layer3D *pLayer = CurrentSculptLayer();
    auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(geometry.Value());
    if (!pLayer || !pGeometry)
        return;
    kalvex::ScriptWriter::DeleteSculptLayer();
    // The open name editor and the rows are cleared before the layer goes, so that neither refers
    // to a deleted layer.
    sculptView->closeCurrentEditor();
    ClearModel(0);
    SculptLayerOperation cSelect(pGeometry, LayerOperation::kindSelect, nullptr, 1.0f);
    cSelect.m_bAnnounce = false;
    // Kept because the delete may be chained only to a select that was really stored; otherwise it
    // has to start the undo step itself.
    const bool bSelected = StoreRecord(cSelect, false);
    SculptLayerOperation cDelete(pGeometry, LayerOperation::kindDelete, pLayer, 1.0f);
    if (!StoreRecord(cDelete, bSelected))
    {
        // The geometry kept the layer: it stays the active one.
        if (bSelected)
            UndoLastStep();
        // The rows were cleared above, so after a failed delete they have to be built again.
        RefreshAll(0);
    }
}

void CombinedLayerDialog::OnDuplicateSculpt()
{
    kalvex::ScriptWriter::DuplicateSculptLayers();
    auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(geometry.Value());
    if (!pGeometry)
        return;
    // The layers are collected before the first copy is made, since new layers shift the rows. A
    // row without a sculpt layer, such as the geometry row, puts a null into the list.
    QList<Layer3D *> aSelected;
    for (const QModelIndex &cRow : sculptView->selectionModel()->selectedRows())
        aSelected.append(dynamic_cast<Layer3D *>(sculptModel->layer(cRow)));
    bool bStored = false;
    for (Layer3D *pLayer : std::as_const(aSelected))
    {
        if (!pLayer)
            continue;
        SculptLayerOperation cDuplicate(pGeometry, LayerOperation::kindDuplicate, pLayer, 1.0f);
        // The first copy is silent and later ones announce themselves, as bStored turns true once
        // a copy has been stored.
        cDuplicate.m_bAnnounce = bStored;
        // The copy goes directly above its source.
        if (StoreRecord(cDuplicate, bStored))
        {
            NameAsSculptLayer(pLayer->Next());
            bStored = true;
        }
    }
    // Selects the copy of the first selected layer, which sits right above it. With nothing
    // selected, or with a first row that names no sculpt layer, the bottom layer is selected.
    kalvex::Layer *pSelect = !aSelected.isEmpty() && aSelected.first() ? aSelected.first()->Next() : pGeometry->Layer(0);
    if (auto *pSelectLayer = dynamic_cast<Layer3D *>(pSelect))
    {
        SculptLayerOperation cSelect(pGeometry, LayerOperation::kindSelect, pSelectLayer, 1.0f);
        // Joins the step of the copies, or starts its own when no copy was stored.
        StoreRecord(cSelect, bStored);
    }
    RefreshAll(0);
}

// Merges the other visible layers with the same lock into the active one, within one undo step. A
// hidden active layer is shown for the duration. That change has no record, so both ways out have
// to hide the layer again themselves.
void CombinedLayerDialog::OnMergeVisibleSculpt()
{
    kalvex::ScriptWriter::MergeVisibleSculptLayers();
    auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(geometry.Value());
    auto *pActive = pGeometry ? dynamic_cast<Layer3D *>(pGeometry->ActiveLayer()) : nullptr;
    if (!pActive)
        return;
    XSubdivisionLevel *pLock = pActive->m_pLock.Value();
    // A layer without a lock passes; one that is locked to another level than the active one is
    // refused.
    if (pLock && pLock != pGeometry->GetActiveLevel())
    {
        LayerPanel::ShowLockWarning(tr("Locked layers can be adjusted on the active level only!"));
        return;
    }
    XSubdivisionLevel *pActiveLevel = pGeometry->GetActiveLevel();
    const bool bWasHidden = !pActive->Visible();
    if (bWasHidden)
        pActive->SetVisible(true);

    // Resetting the strength of the active layer is the first record and starts the undo step that
    // the merges are chained to.
    SculptLayerOperation cReset(pGeometry, LayerOperation::kindResetTransparency, pActive, 1.0f);
    cReset.m_bAnnounce = false;
    bool bStored = StoreRecord(cReset, false);
    bool bShortage = false;
    // Every merge removes a layer, so the walk starts again at the bottom after each.
    for (kalvex::Layer *p = pGeometry->Layer(0); p && !bShortage;)
    {
        auto *pLayer = dynamic_cast<Layer3D *>(p);
        // Two layers without a lock also match, as both pointers are null. A layer locked to a
        // different level than the active layer is left in the stack.
        const bool bCandidate = pLayer && pLayer != pActive && pLayer->Visible() && pLayer->m_pLock.Value() == pLock;
        // A layer without data on the active layer's level would merge nothing: it is passed
        // over instead of being taken for a refused merge.
        if (!bCandidate || (pActiveLevel && !pLayer->FindLayerLevel(pActiveLevel)))
        {
            p = p->Next();
            continue;
        }
        SculptLayerOperation cMerge(pGeometry, LayerOperation::kindMerge, pLayer, 1.0f);
        // A failed store alone does not mean a shortage. If the layer is still in the stack the
        // merge was refused and the walk stops; if it has gone, the walk starts again at the
        // bottom as after a success.
        if (StoreRecord(cMerge, bStored))
        {
            bStored = true;
            p = pGeometry->Layer(0);
        }
        else if (pGeometry->LayerIndex(pLayer) != ~0u)
            bShortage = true;
        else
            p = pGeometry->Layer(0);
    }
    if (bShortage)
    {
        // Nothing of a half-done merge stays: the step so far is taken back.
        if (bStored)
            UndoLastStep();
        // The undo does not cover the visibility, which was changed outside the records.
        if (bWasHidden)
            pActive->SetVisible(false);
        RefreshAll(0);
        kalvex::Kernel()->MessageBox(kalvex::Kernel::mtCritical, kalvex::ApplicationTitle(),
                                     tr("ERROR: Unable to complete operation due to memory shortage"), int(QMessageBox::Ok));
        PanelServices().SetMouseButtonHeld(false);
        return;
    }
    if (bWasHidden)
    {
        pActive->SetVisible(false);
        RefreshAll(0);
    }
}

// Works the stack off from the bottom, all within one undo step that begins by leaving no layer
// active.
void CombinedLayerDialog::OnFlattenSculpt()
{
    kalvex::ScriptWriter::FlattenSculptLayers();
    auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(geometry.Value());
    if (!pGeometry)
        return;
    SculptLayerOperation cSelect(pGeometry, LayerOperation::kindSelect, nullptr, 1.0f);
    bool bStored = StoreRecord(cSelect, false);
    // Each flatten takes the first layer out of the stack, so the next one moves to index 0 and
    // the loop ends when none is left.
    while (auto *pFirst = dynamic_cast<Layer3D *>(pGeometry->Layer(0)))
    {
        SculptLayerOperation cFlatten(pGeometry, LayerOperation::kindFlatten, pFirst, 1.0f);
        // Without this exit a refused flatten would find the same first layer again and again.
        // Layers flattened so far stay flattened.
        if (!StoreRecord(cFlatten, bStored))
            break;
        bStored = true;
    }
}

void CombinedLayerDialog::OnFlipSculpt(QAction *pAction)
{
    // The menu entry carries the axis; a call without an action means axis 0.
    const int iAxis = pAction ? pAction->data().toInt() : 0;
    kalvex::ScriptWriter::FlipSculpt(iAxis);
    auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(geometry.Value());
    XSubdivisionLevel *pLevel = pGeometry ? FinestShownLevel(*pGeometry) : nullptr;
    if (!pLevel)
        return;
    const BusyCursor cBusy;
    // Mirroring needs the pairing of the two sides, so without symmetry data the command ends with
    // a hint before a record is made.
    if (!pLevel->PrepareTangentMirror())
    {
        Status(SymmetryMissingText(), 1);
        return;
    }
    // Null when the level has no data of an active layer.
    auto *pData = dynamic_cast<LayerLevel *>(pLevel->m_pActiveLayer);
    Operations::VertexOperation cMirror(pLevel, pData);
    try
    {
        // 2 is passed where OnMirrorSculpt passes the source side 0 or 1. An error ends the
        // command before the record is stored, so no undo step remains.
        pLevel->Mirror(cMirror, pData, pData, 2, iAxis);
    }
    catch (kalvex::Error *pError)
    {
        pError->Report();
        return;
    }
    StoreRecord(cMirror, false);
}

// Carries the selected side over to the other one. The selected faces only tell which side is the
// source, so they must all lie on the same side.
void CombinedLayerDialog::OnMirrorSculpt(QAction *pAction)
{
    const int iAxis = pAction ? pAction->data().toInt() : 0;
    kalvex::ScriptWriter::MirrorSculpt(iAxis);
    auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(geometry.Value());
    if (!pGeometry)
        return;
    // Stricter than the merge: an active layer without a lock is refused too, as its null differs
    // from the active level. With no active layer at all the test is passed.
    if (auto *pActive = dynamic_cast<Layer3D *>(pGeometry->ActiveLayer());
        pActive && pActive->m_pLock.Value() != pGeometry->GetActiveLevel())
    {
        LayerPanel::ShowLockWarning(tr("Layer must be locked to the active level for Mirroring."));
        return;
    }
    XSubdivisionLevel *pLevel = FinestShownLevel(*pGeometry);
    if (!pLevel)
        return;
    if (!pLevel->PrepareTangentMirror())
    {
        Status(SymmetryMissingText(), 1);
        return;
    }
    if (pLevel->SelectedFaceCount() == 0)
    {
        Status(tr("Please select faces on the source side first."), 2);
        return;
    }
    // -1 means that no selected face has been seen yet; the first one sets the side and the others
    // are compared with it.
    int iSide = -1;
    for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
    {
        if (!pLevel->IsFaceSelected(f))
            continue;
        // The highest bit of a face's symmetry entry tells its side: 0x80000004 gives side 0 and
        // 0x00000004 gives side 1. A face beyond the end of the table counts as side 1 without
        // being read.
        const bool bMarked = f < pLevel->m_aSymmetry.ItemCount() && (pLevel->m_aSymmetry[f] & 0x80000000u) != 0;
        const int iFaceSide = bMarked ? 0 : 1;
        if (iSide < 0)
            iSide = iFaceSide;
        else if (iSide != iFaceSide)
        {
            Status(tr("Faces are selected on both sides, please refine selection."), 2);
            return;
        }
    }
    // From here on iSide is 0 or 1, because the empty selection was turned away above.
    auto *pData = dynamic_cast<LayerLevel *>(pLevel->m_pActiveLayer);
    Operations::VertexOperation cMirror(pLevel, pData);
    try
    {
        pLevel->Mirror(cMirror, pData, pData, iSide, iAxis);
    }
    catch (kalvex::Error *pError)
    {
        pError->Report();
        return;
    }
    StoreRecord(cMirror, false);
}

QString CombinedLayerDialog::SymmetryMissingText()
{
    return tr("Symmetry not yet initialized. Select two adjacent faces which are on opposite sides of the mesh's "
              "topological axis and use Mesh|Set Topological Axis");
}

void CombinedLayerDialog::OnSculptDrop(const QModelIndex &idx, int iPos)
{
    // A drop counts only above or below a layer row. Drops on the geometry row, on empty space or
    // onto an item are ignored.
    if (!idx.isValid() || sculptModel->data(idx, Qt::UserRole).toInt() != KindLayer ||
        (iPos != LayerView::DropAbove && iPos != LayerView::DropBelow))
        return;
    kalvex::Layer *pTarget = sculptModel->layer(idx);
    kalvex::LayerContainer *pStack = pTarget ? pTarget->Container() : nullptr;
    if (!pStack)
        return;
    // The layers are taken first: a move may rebuild the rows.
    QList<kalvex::Layer *> aLayers;
    for (const QModelIndex &cRow : sculptView->selectionModel()->selectedRows())
        aLayers.append(sculptModel->layer(cRow));
    // Runs from the last selected layer to the first. The target itself is skipped, since it is
    // the fixed point the others are placed against.
    for (auto it = aLayers.crbegin(); it != aLayers.crend(); ++it)
    {
        kalvex::Layer *pLayer = *it;
        // Only layers of the target's own stack move.
        if (pLayer && pLayer != pTarget && pLayer->Container() == pStack)
            pStack->MoveLayer(pLayer, pTarget, iPos == LayerView::DropBelow);
    }
    // One refresh after all moves, also when nothing moved, so the rows match the stack again.
    RefreshAll(0);
}

} // namespace GUI
