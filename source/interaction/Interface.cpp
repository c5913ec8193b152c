// The user-interface facade: every call goes to the installed interface services, whose
// built-in form has no layer panel.
#include "Interface.h"

#include "Kernel.h"
#include "objectmodel/InterfaceServices.h"

namespace kalvex {

Interface::~Interface() = default;

void Interface::ActivateLayerSystem(int iLayerSystem)
{
    detail::InterfaceServices::Current().ActivateLayerSystem(iLayerSystem);
}

void Interface::ShowProperties(Node *pNode, bool)
{
    // The interface services choose the panel; the flag goes no further.
    detail::InterfaceServices::Current().ShowProperties(pNode);
}

kalvex::Interface *Kernel::Interface() const
{
    static kalvex::Interface s_cInterface;
    return &s_cInterface;
}

namespace detail {

void InterfaceServices::ActivateLayerSystem(int)
{
}

} // namespace detail

} // namespace kalvex
