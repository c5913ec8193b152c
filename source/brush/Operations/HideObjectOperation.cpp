/*
 * Supplies the visibility getter and setter for the state swap in the base class, and refreshes
 * the interface after it.
 */
#include "brush/Operations/HideObjectOperation.h"

#include "mesh/XGeometry.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/SceneServices.h"

namespace Operations {

HideObjectOperation::HideObjectOperation() : ObjectStateOperation("hide object operation")
{
}

HideObjectOperation::~HideObjectOperation() = default;

bool HideObjectOperation::ExecuteAndInvert()
{
    // The swap comes first, so that the redraw and the scene information below show the new
    // visibility.
    SwapStates();
    kalvex::detail::SceneServices::Current().RedrawActiveCamera(0);
    kalvex::detail::DialogServices::Current().RefreshSceneInfo();
    return true;
}

bool HideObjectOperation::CurrentState(const kalvex::XGeometry &cGeometry) const
{
    return cGeometry.Visible();
}

void HideObjectOperation::SetState(kalvex::XGeometry &cGeometry, bool bState)
{
    cGeometry.SetVisible(bState);
}

} // namespace Operations
