#include "Selector.h"

namespace kalvex {

Selector::Selector() = default;
Selector::~Selector() = default;

Selector::EState Selector::IsTouchedBy(const AxisAlignedBoundingBox &) const
{
    ThrowNotOverridden("kalvex::Selector::IsTouchedBy");
}

} // namespace kalvex
