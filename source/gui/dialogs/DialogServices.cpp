#include "gui/dialogs/DialogServices.h"

namespace kalvex::detail {
namespace {

constinit DialogServices *s_pInstalled = nullptr;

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

DialogServices &DialogServices::Current()
{
    static DialogServices s_cBuiltIn;
    return s_pInstalled ? *s_pInstalled : s_cBuiltIn;
}

DialogServices *DialogServices::Install(DialogServices *pServices)
{
    DialogServices *pPrevious = s_pInstalled;
    s_pInstalled = pServices;
    return pPrevious;
}

} // namespace kalvex::detail
