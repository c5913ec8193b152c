/*
 * Scales a box's largest extent by a preference fraction: an extent of 50 with the fallback 0.1
 * gives 5.
 */
#include "scene/FittedToolSize.h"

#include "AxisAlignedBoundingBox.h"
#include "Kernel.h"
#include "Preferences.h"

namespace kalvex::detail {

float FittedToolSize(const AxisAlignedBoundingBox &cBox)
{
    if (cBox.IsEmpty())
        return 0.0f;
    const Preferences *pPreferences = Kernel()->Preferences();
    return cBox.Size() * (pPreferences ? pPreferences->dispareatreshold.Value() : 0.1f);
}

} // namespace kalvex::detail
