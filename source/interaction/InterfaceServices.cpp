#include "objectmodel/InterfaceServices.h"

#include "objectmodel/InternalOperation.h"
#include "objectmodel/ServiceSlot.h"

#include <utility>

namespace kalvex::detail {
namespace {

constinit InterfaceServices *s_pInstalledInterfaceServices = nullptr;

} // namespace

InterfaceServices::~InterfaceServices() = default;

bool InterfaceServices::StoreOperation(Operations::Operation *pOperation, bool, bool, bool bExecute)
{
    if (pOperation && bExecute)
        pOperation->ExecuteAndInvert();
    return false;
}

void InterfaceServices::SelectGeometry(Geometry *, bool, bool)
{
}

void InterfaceServices::SetActiveGeometry(Geometry *)
{
}

Geometry *InterfaceServices::ActiveGeometry() const
{
    return nullptr;
}

void InterfaceServices::ShowHUDMessage(int, const QString &, const QString &, const QString &)
{
}

void InterfaceServices::SetMouseButtonHeld(bool bHeld)
{
    m_bMouseButtonHeld = bHeld;
}

bool InterfaceServices::IsMouseButtonHeld() const
{
    return m_bMouseButtonHeld;
}

void InterfaceServices::SetSceneChanged(bool bChanged)
{
    m_bSceneChanged = bChanged;
}

bool InterfaceServices::IsSceneChanged() const
{
    return m_bSceneChanged;
}

InterfaceServices &InterfaceServices::Current()
{
    return CurrentService(s_pInstalledInterfaceServices);
}

InterfaceServices *InterfaceServices::Install(InterfaceServices *pServices)
{
    return std::exchange(s_pInstalledInterfaceServices, pServices);
}

} // namespace kalvex::detail
