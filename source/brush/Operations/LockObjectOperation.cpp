/*
 * Supplies the lock getter and setter for the state swap in the base class, then notifies
 * renderers and panels. The swap hands back the geometries to be notified.
 */
#include "brush/Operations/LockObjectOperation.h"

#include "MeshRenderer.h"
#include "mesh/XGeometry.h"
#include "mesh/XMesh.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/LayerPanelServices.h"
#include "objectmodel/SceneServices.h"

namespace Operations {

LockObjectOperation::LockObjectOperation() : ObjectStateOperation("lock object operation")
{
}

LockObjectOperation::~LockObjectOperation() = default;

bool LockObjectOperation::ExecuteAndInvert()
{
    // SwapStates runs once, before the loop body, so renderers are told only after the states have
    // changed. A geometry whose active level is missing or is not an XMesh is passed over.
    for (kalvex::XGeometry *pGeometry : SwapStates())
        if (auto *pLevel = dynamic_cast<XMesh *>(pGeometry->ActiveLevel()))
            for (uint32_t r = 0; r < pLevel->m_aRenderers.ItemCount(); ++r)
                pLevel->m_aRenderers[r]->OnMeshChange();
    kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
    kalvex::detail::DialogServices::Current().RefreshSceneInfo();
    // The layer lists and the property panel are refreshed last, when the new lock states are in
    // place.
    kalvex::detail::LayerPanelServices::Current().RefreshLayerLists(true);
    kalvex::detail::DialogServices::Current().ShowType(QStringLiteral("Geometry"), nullptr);
    return true;
}

bool LockObjectOperation::CurrentState(const kalvex::XGeometry &cGeometry) const
{
    return cGeometry.Locked();
}

void LockObjectOperation::SetState(kalvex::XGeometry &cGeometry, bool bState)
{
    cGeometry.SetLocked(bState);
}

} // namespace Operations
