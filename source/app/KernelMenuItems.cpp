// The kernel's record of the menu entries that plug-ins request.
#include "Kernel.h"

#include "app/MenuTitleFromKey.h"
#include "objectmodel/KernelState.h"

namespace kalvex {

void Kernel::AddClassMenuItem(const QString &sMenu, const QString &sTitle, const ClassDesc *pClass,
                              const QString &sNewNodeText, const int &iPosition, const int &iSubMenuPosition,
                              bool bSeparator)
{
    // A refused allocation has been logged by the block registry; the request is dropped.
    detail::s_aCustomMenuItems.Add(CustomMenuItem{detail::MenuTitleFromKey(sMenu), sTitle, pClass, nullptr, QString(),
                                                  sNewNodeText, iPosition, iSubMenuPosition, bSeparator});
}

void Kernel::AddCallbackMenuItem(const QString &sMenu, const QString &sSubMenuTitle, const QString &sText,
                                 void (*pCallback)(), const QString &sWhatsThis, const int &iPosition,
                                 const int &iSubMenuPosition, bool bSeparator)
{
    detail::s_aCustomMenuItems.Add(CustomMenuItem{detail::MenuTitleFromKey(sMenu), sSubMenuTitle, nullptr, pCallback,
                                                  sWhatsThis, sText, iPosition, iSubMenuPosition, bSeparator});
}

} // namespace kalvex
