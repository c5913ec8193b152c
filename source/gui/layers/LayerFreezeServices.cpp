// The freeze hand-overs of the layer panels' services. The combined layer dialog has no
// freeze panel yet, so the built-in services have nothing to hand the request to.
#include "objectmodel/LayerPanelServices.h"

namespace kalvex::detail {

void LayerPanelServices::FreezeFromSculptLayer(float, float)
{
}

void LayerPanelServices::FreezeFromPaintLayer()
{
}

} // namespace kalvex::detail
