#pragma once
// The component that turns the source's surface normal into a normal-map texel.

#include "Component.h"

namespace kalvex {

/// Answers its node name from construction on; computes the base's values.
/// Thread-safety: as `Component`.
class NormalMap : public Component
{
    KALVEX_DECLARE_CLASS(NormalMap)

public:
    NormalMap();
    ~NormalMap() override;
};

} // namespace kalvex
