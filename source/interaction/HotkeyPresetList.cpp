/*
 * Defines the accessor whose function-local static is shared by its callers.
 */
#include "interaction/HotkeyPresetList.h"

namespace kalvex::detail {

HotkeyPresetList &HotkeyPresetList::Instance()
{
    static HotkeyPresetList s_cList;
    return s_cList;
}

} // namespace kalvex::detail
