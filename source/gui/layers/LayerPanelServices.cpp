#include "objectmodel/LayerPanelServices.h"
#include "gui/layers/CombinedLayerDialog.h"
#include "objectmodel/ServiceSlot.h"

#include <utility>

namespace kalvex::detail {
namespace {

constinit LayerPanelServices *s_pInstalledLayerPanelServices = nullptr;

} // namespace

LayerPanelServices::~LayerPanelServices() = default;

void LayerPanelServices::RebuildLayerLists()
{
}

void LayerPanelServices::RefreshLayerLists(bool)
{
    RebuildLayerLists();
}

bool LayerPanelServices::HasLayerLists() const
{
    return GUI::CombinedLayerDialog::Current() != nullptr;
}

void LayerPanelServices::RefreshCombinedLayerDialog(int iMode)
{
    GUI::CombinedLayerDialog::RefreshAll(iMode);
}

LayerPanelServices &LayerPanelServices::Current()
{
    return CurrentService(s_pInstalledLayerPanelServices);
}

LayerPanelServices *LayerPanelServices::Install(LayerPanelServices *pServices)
{
    return std::exchange(s_pInstalledLayerPanelServices, pServices);
}

} // namespace kalvex::detail
