#pragma once
// The component that turns the distance to the source into a displacement-map texel.

#include "Component.h"

namespace kalvex {

/// Answers its node name from construction on; computes the base's values.
/// Thread-safety: as `Component`.
class DisplacementMap : public Component
{
    KALVEX_DECLARE_CLASS(DisplacementMap)

public:
    DisplacementMap();
    ~DisplacementMap() override;
};

} // namespace kalvex
