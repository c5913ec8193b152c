#pragma once
// The component that turns the offset to the source into a vector-displacement texel.

#include "DisplacementMap.h"

namespace kalvex {

/// Answers its node name from construction on; computes the base's values.
/// Thread-safety: as `Component`.
class VectorDisplacementMap : public DisplacementMap
{
    KALVEX_DECLARE_CLASS(VectorDisplacementMap)

public:
    VectorDisplacementMap();
    ~VectorDisplacementMap() override;
};

} // namespace kalvex
