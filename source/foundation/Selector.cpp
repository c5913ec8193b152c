/*
 * Loads a template on construction and leaves the touch test for subclasses to override.
 */
#include "Selector.h"

namespace kalvex {

Selector::Selector()
{
    LoadTemplate(QString(), false);
}
Selector::~Selector() = default;

Selector::EState Selector::IsTouchedBy(const AxisAlignedBoundingBox &) const
{
    ThrowNotOverridden("kalvex::Selector::IsTouchedBy");
}

} // namespace kalvex
