/*
 * Performs one sculpt layer change per run and rewrites the record into its reverse, so undo and
 * redo share ExecuteAndInvert. Perform picks the case by m_iKind: deleting, flattening and merging
 * first copy the layer's settings and vertex records, and the reverse kinds rebuild the layer from
 * that copy through CreateFromRecord. For these kinds m_pLayer changes meaning, from the layer
 * itself before the removal to its predecessor afterwards. Each run also says through outRedraw
 * whether the view needs redrawing, which ExecuteAndInvert acts on after success. Serialize stores
 * the pointers as scene indices.
 */
#include "brush/Operations/SculptLayerOperation.h"

#include "Kernel.h"
#include "LogFile.h"
#include "Preferences.h"
#include "Stream.h"
#include "mesh/Layer3D.h"
#include "mesh/XGeometry.h"
#include "objectmodel/LayerPanelServices.h"
#include "objectmodel/SceneServices.h"
#include "subdivision/XSubdivisionLevel.h"

namespace Operations {

namespace {

// Missing preferences count as the mask being off, so a Redraw::ShowLayerMask request then draws
// nothing.
bool ShowsLayerMask()
{
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    return pPreferences && pPreferences->showlayermask.Value();
}

} // namespace

// The other constructors delegate here and then overwrite at most one value, so whatever they do
// not set is transparency 1 and visible.
SculptLayerOperation::SculptLayerOperation(kalvex::XGeometry *pGeometry, int iKind, Layer3D *pLayer)
    : m_pLayer(pLayer), m_pGeometry(pGeometry)
{
    m_fTransparency = 1.0f;
    m_bVisible = true;
    m_iKind = iKind;
}

// The fourth argument selects the float overload. Without geometry and layer, running kindDelete
// changes nothing, so the empty record is harmless to execute before Serialize has filled it.
SculptLayerOperation::SculptLayerOperation() : SculptLayerOperation(nullptr, kindDelete, nullptr, 1.0f) {}

SculptLayerOperation::SculptLayerOperation(kalvex::XGeometry *pGeometry, int iKind, Layer3D *pLayer, float fTransparency)
    : SculptLayerOperation(pGeometry, iKind, pLayer)
{
    m_fTransparency = fTransparency;
}

SculptLayerOperation::SculptLayerOperation(kalvex::XGeometry *pGeometry, int iKind, Layer3D *pLayer, bool bVisible)
    : SculptLayerOperation(pGeometry, iKind, pLayer)
{
    m_bVisible = bVisible;
}

SculptLayerOperation::SculptLayerOperation(kalvex::XGeometry *pGeometry, int iKind, Layer3D *pLayer, const QString &sName)
    : SculptLayerOperation(pGeometry, iKind, pLayer)
{
    m_sName = sName;
}

SculptLayerOperation::~SculptLayerOperation() = default;

// Must run while the layer is still in the geometry, because it reads the neighbour and the level
// data from it. Afterwards m_pLayer is the layer before this one, or null if there is none, which
// is the place where CreateFromRecord inserts the rebuilt layer.
void SculptLayerOperation::Remember(Layer3D &cLayer, bool bVisibility)
{
    m_sName = cLayer.Name();
    m_pLayer = dynamic_cast<Layer3D *>(cLayer.m_pPrevious);
    m_fTransparency = cLayer.Transparency();
    if (bVisibility)
        m_bVisible = cLayer.Visible();
    m_pLockedLevel = cLayer.m_pLock.Value();
    m_cLayerData.StoreFrom(cLayer, *m_pGeometry);
}

// Copies the layer before calling fRemove, since nothing can be read from it once it is gone. If
// fRemove returns false, the record gets its former values back and drops the copied data, so it
// describes the same change as before the attempt. fRemove may return false only while the layer
// still exists, because m_pLayer then points to it again.
template <class Action>
bool SculptLayerOperation::RemoveRemembered(Layer3D &cLayer, bool bVisibility, Action fRemove)
{
    const QString sName = m_sName;
    const float fTransparency = m_fTransparency;
    const bool bVisible = m_bVisible;
    XSubdivisionLevel *pLockedLevel = m_pLockedLevel;
    Remember(cLayer, bVisibility);
    if (!fRemove())
    {
        m_sName = sName;
        m_pLayer = &cLayer;
        m_fTransparency = fTransparency;
        m_bVisible = bVisible;
        m_pLockedLevel = pLockedLevel;
        m_cLayerData.Clear();
        return false;
    }
    return true;
}

// Here m_pLayer is the predecessor, not the layer to build. The caller must store the returned
// layer in m_pLayer itself, and on null the record is unchanged.
Layer3D *SculptLayerOperation::CreateFromRecord(bool bHideFirst)
{
    Layer3D *pLayer = m_pGeometry->CreateSculptLayer(m_pLayer, nullptr);
    if (!pLayer)
        return nullptr;
    // Hiding comes before the data is filled in, so that a later SetVisible(true) by the caller
    // brings the complete, restored offsets into the mesh.
    if (bHideFirst)
        pLayer->SetVisible(false);
    pLayer->m_pLock.SetValue(m_pLockedLevel, kalvex::Attribute::tfSilent);
    m_cLayerData.RestoreInto(*pLayer, *m_pGeometry);
    pLayer->ChangeTransparency(m_fTransparency, false, false);
    // An empty remembered name leaves the new layer with the name it was created with.
    if (!m_sName.isEmpty())
        pLayer->SetName(m_sName);
    return pLayer;
}

// Returning true does not mean that something changed: a kind whose geometry or layer is missing
// returns true and leaves the record as it is. False means that nothing may be recorded. outRedraw
// is written only where a redraw is wanted, so the caller must initialise it.
bool SculptLayerOperation::Perform(Redraw &outRedraw)
{
    kalvex::XGeometry *g = m_pGeometry;
    Layer3D *pLayer = m_pLayer;
    switch (m_iKind)
    {
    case 0:
        return false;
    case kindDelete:
        if (!g || !pLayer)
            return true;
        kalvex::utils::LogFile::Log(LogText(m_iKind));
        // The geometry refuses a layer locked to another level than the active one: then
        // nothing was deleted and nothing may be recorded.
        if (!RemoveRemembered(*pLayer, true, [&] {
                // An index of ~0u means that the geometry no longer lists the layer; this is how a
                // refused deletion is told from a completed one.
                g->DeleteSculptLayer(pLayer);
                return g->LayerIndex(pLayer) == ~0u;
            }))
            return false;
        m_iKind = kindInsert;
        outRedraw = Redraw::Always;
        return true;
    case kindInsert:
    {
        if (!g)
            return true;
        kalvex::utils::LogFile::Log(LogText(m_iKind));
        // The layer is built hidden and then shown only if it was visible when deleted, so a
        // hidden layer comes back without its offsets entering the mesh.
        Layer3D *pNew = CreateFromRecord(true);
        if (!pNew)
            return false;
        if (m_bVisible)
            pNew->SetVisible(true);
        m_pLayer = pNew;
        m_iKind = kindDelete;
        return true;
    }
    case kindFlatten:
        if (!g || !pLayer)
            return true;
        kalvex::utils::LogFile::Log(LogText(m_iKind));
        // The copy must precede DiscardLayer, which takes the layer away but leaves its offsets in
        // the mesh; kindUnflatten needs the stored records to know which part of the mesh belonged
        // to the layer.
        Remember(*pLayer, true);
        g->DiscardLayer(pLayer);
        m_iKind = kindUnflatten;
        outRedraw = Redraw::ShowLayerMask;
        return true;
    case kindUnflatten:
    {
        if (!g)
            return true;
        kalvex::utils::LogFile::Log(LogText(m_iKind));
        // The layer is not hidden first, unlike in kindInsert: showing it afterwards would add
        // offsets that the mesh already contains.
        Layer3D *pNew = CreateFromRecord(false);
        if (!pNew)
            return false;
        // The flattened offsets are still in the mesh: the layer takes them over as they are.
        pNew->TreeNode::SetVisible(m_bVisible);
        m_pLayer = pNew;
        m_iKind = kindFlatten;
        outRedraw = Redraw::ShowLayerMask;
        return true;
    }
    case kindMerge:
    {
        if (!g || !pLayer)
            return true;
        kalvex::utils::LogFile::Log(LogText(m_iKind));
        // The merge goes into whichever layer is active at this moment. Visibility is not
        // remembered, because kindUnmerge shows the rebuilt layer in any case.
        auto *pTarget = dynamic_cast<Layer3D *>(g->ActiveLayer());
        bool bMerged = false;
        // A merge that keeps the layer (no other active layer to take it) has nothing to undo.
        if (!RemoveRemembered(*pLayer, false, [&] {
                bMerged = g->MergeLayers(pLayer, pTarget);
                return bMerged && g->LayerIndex(pLayer) == ~0u;
            }))
            return false;
        m_iKind = kindUnmerge;
        outRedraw = Redraw::ShowLayerMask;
        return true;
    }
    case kindUnmerge:
    {
        if (!g)
            return true;
        outRedraw = Redraw::ShowLayerMask;
        // The target is fetched before the layer is rebuilt and made active again at the end, so
        // the active layer after the undo does not depend on what creating a layer does to it.
        auto *pTarget = dynamic_cast<Layer3D *>(g->ActiveLayer());
        Layer3D *pNew = CreateFromRecord(true);
        if (!pNew)
            return true;
        pNew->SetVisible(true);
        kalvex::utils::LogFile::Log(LogText(m_iKind));
        // The negative factor takes back the share that the merge added: a layer of transparency
        // 0.5 goes into the target with -0.5. The target is hidden around this step so that its
        // old offsets leave the mesh and the reduced ones enter it.
        if (pTarget)
        {
            // The target's own offsets come off the mesh while its data loses the merged share.
            pTarget->SetVisible(false);
            pTarget->MergeFrom(pNew, -pNew->Transparency());
            pTarget->SetVisible(true);
        }
        g->SetActiveSculptLayer(pTarget);
        m_pLayer = pNew;
        m_iKind = kindMerge;
        return true;
    }
    case kindDuplicate:
    {
        if (!g || !pLayer)
            return true;
        kalvex::utils::LogFile::Log(LogText(m_iKind));
        // The copy, not the source, becomes the record's layer, and the reverse is a plain
        // deletion. Redoing therefore runs kindInsert from the stored data and does not duplicate
        // the source a second time.
        Layer3D *pCopy = g->CreateSculptLayer(pLayer, pLayer);
        m_pLayer = pCopy;
        m_iKind = kindDelete;
        outRedraw = Redraw::Always;
        return true;
    }
    case kindSelect:
    {
        if (!g)
            return true;
        kalvex::utils::LogFile::Log(LogText(m_iKind));
        // Selecting is its own reverse, so the kind stays. With A active and B in the record, a
        // run activates B and keeps A for the next run. A null layer is passed on as well, which
        // allows for a state without an active layer.
        auto *pPrevious = dynamic_cast<Layer3D *>(g->ActiveLayer());
        g->SetActiveSculptLayer(pLayer);
        m_pLayer = pPrevious;
        outRedraw = Redraw::ShowLayerMask;
        return true;
    }
    case kindSetTransparency:
    {
        if (!pLayer)
            return true;
        kalvex::utils::LogFile::Log(LogText(m_iKind));
        // The value is swapped and the kind stays: a layer at 0.3 with 0.8 in the record ends at
        // 0.8 with 0.3 in the record. Visibility and name below work the same way.
        const float fPrevious = pLayer->Transparency();
        pLayer->ChangeTransparency(m_fTransparency, true, false);
        m_fTransparency = fPrevious;
        outRedraw = Redraw::Always;
        return true;
    }
    case kindSetVisibility:
    {
        if (!pLayer)
            return true;
        kalvex::utils::LogFile::Log(LogText(m_iKind));
        const bool bPrevious = pLayer->Visible();
        pLayer->SetVisible(m_bVisible);
        m_bVisible = bPrevious;
        outRedraw = Redraw::Always;
        return true;
    }
    case kindRename:
    {
        if (!pLayer)
            return true;
        kalvex::utils::LogFile::Log(LogText(m_iKind));
        const QString sPrevious = pLayer->Name();
        pLayer->SetName(m_sName);
        m_sName = sPrevious;
        return true;
    }
    case kindResetTransparency:
        if (!g || !pLayer)
            return true;
        kalvex::utils::LogFile::Log(LogText(m_iKind));
        // Records and transparency are both saved before BakeTransparency changes the layer. The
        // layer itself survives, so m_pLayer keeps pointing to it and does not become the
        // predecessor.
        m_cLayerData.StoreFrom(*pLayer, *g);
        m_fTransparency = pLayer->Transparency();
        pLayer->BakeTransparency();
        m_iKind = kindRestoreTransparency;
        outRedraw = Redraw::ShowLayerMask;
        return true;
    case kindRestoreTransparency:
        if (!g || !pLayer)
            return true;
        kalvex::utils::LogFile::Log(LogText(m_iKind));
        // The records go back together with the transparency they were saved with; restoring just
        // one of the two would give the layer a different effect on the mesh.
        m_cLayerData.RestoreInto(*pLayer, *g);
        pLayer->ChangeTransparency(m_fTransparency, false, false);
        m_iKind = kindResetTransparency;
        outRedraw = Redraw::ShowLayerMask;
        return true;
    default:
        return true;
    }
}

// When Perform returns false, the view and the panels are left alone as well, since nothing was
// recorded.
bool SculptLayerOperation::ExecuteAndInvert()
{
    Redraw eRedraw = Redraw::Never;
    if (!Perform(eRedraw))
        return false;
    if (eRedraw == Redraw::Always || (eRedraw == Redraw::ShowLayerMask && ShowsLayerMask()))
        kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
    kalvex::detail::LayerPanelServices &cPanels = kalvex::detail::LayerPanelServices::Current();
    // The geometry is told of the change before the lists are rebuilt. This also happens after a
    // run that changed nothing, because Perform returns true for it.
    if (m_bAnnounce && cPanels.HasLayerLists())
    {
        if (m_pGeometry)
            m_pGeometry->ContentChanged();
        cPanels.RebuildLayerLists();
    }
    return true;
}

} // namespace Operations

namespace Operations {

// The base part must come first: when loading it supplies m_iKind, and the kind decides whether
// layer data follows in the stream. Data is stored only for the kinds that rebuild something from
// it, so a kind added with such a need belongs in this condition too.
void SculptLayerOperation::Serialize(kalvex::Stream &cStream)
{
    kalvex::detail::SceneServices &cScene = kalvex::detail::SceneServices::Current();
    LayerOperation::Serialize(cStream);
    const bool bWithData = m_iKind == kindInsert || m_iKind == kindUnflatten || m_iKind == kindUnmerge ||
                           m_iKind == kindRestoreTransparency;
    if (cStream.IsStoring())
    {
        // The stored index is 0 without a geometry and -1 without a layer. A layer that the
        // geometry does not list yields ~0u, which also becomes -1. When loading, a negative index
        // or a missing geometry gives a null layer.
        const int32_t iLayer = !m_pGeometry ? 0 : m_pLayer ? int32_t(m_pGeometry->LayerIndex(m_pLayer)) : -1;
        cStream << int32_t(m_pGeometry ? cScene.GeometryIndex(m_pGeometry) : -1) << iLayer;
        if (bWithData)
            m_cLayerData.Write(cStream);
        int32_t iLockGeometry = -1;
        int32_t iLockLevel = -1;
        if (m_pLockedLevel)
        {
            // The level is stored as its own geometry's index plus its index there, for example 2
            // and 3 for level 3 of geometry 2; -1 and -1 stand for no locked level.
            iLockGeometry = cScene.GeometryIndex(m_pLockedLevel->Geometry());
            iLockLevel = int32_t(m_pLockedLevel->Index());
        }
        cStream << iLockGeometry << iLockLevel;
        return;
    }
    int32_t iGeometry = -1;
    int32_t iLayer = -1;
    cStream >> iGeometry >> iLayer;
    m_pGeometry = dynamic_cast<kalvex::XGeometry *>(cScene.GeometryAt(iGeometry));
    m_pLayer = m_pGeometry && iLayer >= 0 ? dynamic_cast<Layer3D *>(m_pGeometry->Layer(unsigned(iLayer))) : nullptr;
    // Clearing matters when a record that already holds data is loaded again: without it the old
    // records would stay beside the new kind.
    if (bWithData)
        m_cLayerData.Read(cStream);
    else
        m_cLayerData.Clear();
    int32_t iLockGeometry = -1;
    int32_t iLockLevel = -1;
    cStream >> iLockGeometry >> iLockLevel;
    // Reset first, so that an owner that cannot be found or a negative level index leaves the
    // record without a lock and not with the previous one.
    m_pLockedLevel = nullptr;
    if (kalvex::Geometry *pOwner = cScene.GeometryAt(iLockGeometry); pOwner && iLockLevel >= 0)
        m_pLockedLevel = dynamic_cast<XSubdivisionLevel *>(pOwner->Level(unsigned(iLockLevel)));
}

} // namespace Operations
