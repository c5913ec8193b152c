#include "interaction/InterfaceServices.h"

#include "brush/Operations/Operation.h"

namespace kalvex::detail {
namespace {

constinit InterfaceServices *s_pInstalled = nullptr;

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
    static InterfaceServices s_cBuiltIn;
    return s_pInstalled ? *s_pInstalled : s_cBuiltIn;
}

InterfaceServices *InterfaceServices::Install(InterfaceServices *pServices)
{
    InterfaceServices *pPrevious = s_pInstalled;
    s_pInstalled = pServices;
    return pPrevious;
}

} // namespace kalvex::detail
