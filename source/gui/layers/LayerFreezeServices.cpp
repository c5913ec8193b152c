// The freeze hand-overs of the layer panels' services: the first layer panel freezes, nothing
// happens while none is open.
#include "objectmodel/LayerPanelServices.h"

#include "gui/layers/CombinedLayerDialog.h"

namespace kalvex::detail {

void LayerPanelServices::FreezeFromSculptLayer(float fMidpoint, float fContrast)
{
    if (GUI::CombinedLayerDialog *pPanel = GUI::CombinedLayerDialog::Current())
        pPanel->OnFreezeFromSculpt(fContrast, fMidpoint);
}

void LayerPanelServices::FreezeFromPaintLayer()
{
    if (GUI::CombinedLayerDialog *pPanel = GUI::CombinedLayerDialog::Current())
        pPanel->OnFreezeFromPaint();
}

} // namespace kalvex::detail
