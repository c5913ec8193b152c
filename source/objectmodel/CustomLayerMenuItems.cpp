/*
 * Appends a menu entry to a shared list; an all-ones result from Add means it was not stored,
 * which is only logged.
 */
#include "objectmodel/CustomLayerMenuItems.h"

#include "Kernel.h"
#include "LogFile.h"
#include "objectmodel/KernelState.h"

namespace kalvex::detail {

void registerCustomLayerMenuItem(int iSystem, const QString &sText, void (*pCallback)())
{
    if (s_aCustomLayerMenuItems.Add(CustomLayerMenuItem{iSystem, sText, pCallback}) == ~uint32_t(0))
        utils::LogFile::Log(QStringLiteral("Layer menu entry \"%1\" dropped: its list cannot grow\n").arg(sText));
}

} // namespace kalvex::detail
