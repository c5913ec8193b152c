#include "gui/layers/LayerPanelServices.h"

namespace kalvex::detail {
namespace {

constinit LayerPanelServices *s_pInstalled = nullptr;

} // namespace

LayerPanelServices::~LayerPanelServices() = default;

void LayerPanelServices::RebuildLayerLists()
{
}

void LayerPanelServices::RefreshCombinedLayerDialog(int)
{
}

LayerPanelServices &LayerPanelServices::Current()
{
    static LayerPanelServices s_cBuiltIn;
    return s_pInstalled ? *s_pInstalled : s_cBuiltIn;
}

LayerPanelServices *LayerPanelServices::Install(LayerPanelServices *pServices)
{
    LayerPanelServices *pPrevious = s_pInstalled;
    s_pInstalled = pServices;
    return pPrevious;
}

} // namespace kalvex::detail
