#pragma once
// The locator that finds the source point for a target location by casting a ray.

#include "Locator.h"

namespace kalvex {

/// Registered under the locate method "Ray Casting". Thread-safety: as `Locator`.
class RayCaster : public Locator
{
    KALVEX_DECLARE_CLASS(RayCaster)
};

} // namespace kalvex
