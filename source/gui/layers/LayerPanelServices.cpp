#include "objectmodel/LayerPanelServices.h"
#include "objectmodel/ServiceSlot.h"

#include <utility>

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
    return CurrentService(s_pInstalled);
}

LayerPanelServices *LayerPanelServices::Install(LayerPanelServices *pServices)
{
    return std::exchange(s_pInstalled, pServices);
}

} // namespace kalvex::detail
