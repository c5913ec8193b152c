#include "objectmodel/DialogServices.h"
#include "objectmodel/ServiceSlot.h"

#include <utility>

namespace kalvex::detail {
namespace {

constinit DialogServices *s_pInstalledDialogServices = nullptr;

} // namespace

DialogServices::~DialogServices() = default;

void DialogServices::RemovePropertiesTarget(Node *)
{
}

void DialogServices::RefreshSceneInfo()
{
}

void DialogServices::ShowBadGeometry(const QString &, const QString &)
{
}

void DialogServices::ShowType(const QString &, Node *)
{
}

DialogServices &DialogServices::Current()
{
    return CurrentService(s_pInstalledDialogServices);
}

DialogServices *DialogServices::Install(DialogServices *pServices)
{
    return std::exchange(s_pInstalledDialogServices, pServices);
}

} // namespace kalvex::detail
