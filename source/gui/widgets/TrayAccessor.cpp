/*
 * Offers one shared node, created on first use and reached through the kernel, for adding tray
 * items and selecting them.
 */
#include "TrayAccessor.h"

#include "Kernel.h"
#include "gui/widgets/MTray.h"

namespace kalvex {

TrayAccessor *TrayAccessor::s_pThis = nullptr;

TrayAccessor::TrayAccessor() : Node(QString(), QString())
{
}

TrayAccessor::TrayAccessor(const TrayAccessor &) : Node(QString(), QString())
{
}

TrayAccessor &TrayAccessor::operator=(const TrayAccessor &)
{
    return *this;
}

TrayAccessor::~TrayAccessor() = default;

TrayAccessor *TrayAccessor::GetInstance()
{
    // A null result is not remembered: the next call tries to create the instance again.
    if (!s_pThis)
        s_pThis = dynamic_cast<TrayAccessor *>(CreateInstances(1));
    return s_pThis;
}

void TrayAccessor::AddAndSelectTrayItem(QString sKind, QString sItemName, QString sImagePath)
{
    // Added first, so that the selection by kind and name can find the item.
    GUI::MTray::AddToTraysOfKind(sKind, sItemName, sImagePath);
    GUI::MTray::SelectItem(sKind, sItemName, true);
}

TrayAccessor *Kernel::TrayAccessor() const
{
    return kalvex::TrayAccessor::GetInstance();
}

} // namespace kalvex
