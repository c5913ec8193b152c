/*
 * Gives code outside the panel one access point for rebuilding layer lists and refreshing combined
 * layer dialogs. List calls go to the first list in the chain and do nothing while none exists.
 * Current serves whatever Install registered last.
 */
#include "objectmodel/LayerPanelServices.h"
#include "gui/layers/CombinedLayerDialog.h"
#include "gui/layers/LayerList.h"
#include "objectmodel/ServiceSlot.h"

#include <utility>

namespace kalvex::detail {
namespace {

constinit LayerPanelServices *s_pInstalledLayerPanelServices = nullptr;

} // namespace

LayerPanelServices::~LayerPanelServices() = default;

void LayerPanelServices::RebuildLayerLists()
{
    // The first list passes the rebuild down the chain.
    if (GUI::LayerList *pFirst = GUI::LayerList::s_pFirst)
        pFirst->Rebuild(true);
}

void LayerPanelServices::RefreshLayerLists(bool bFlag)
{
    if (GUI::LayerList *pFirst = GUI::LayerList::s_pFirst)
        pFirst->Rebuild(bFlag);
}

bool LayerPanelServices::HasLayerLists() const
{
    return GUI::LayerList::s_pFirst != nullptr;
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
    // The previous pointer is handed back so that a caller can restore it later; nothing is freed
    // here.
    return std::exchange(s_pInstalledLayerPanelServices, pServices);
}

} // namespace kalvex::detail
